/*
 * Resolves a text location in steps: first the enclosing string, which is the top string or a
 * cell's contents, then the text of an inline object sitting in it, and last the offset that
 * counts there. The public lookups differ mainly in how far down they go and what they read at the
 * place reached. The strings found on the way are passed between the helpers together with the
 * reference that keeps them alive. A step that fails gives an empty result, which the later steps
 * test before they read anything. No state is kept between calls, and the strings are only read.
 */
#include "model/strings/TQTextLocationResolving.h"

#include "model/strings/TQAttributeExtraction.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

// Joins adjacent string literals at compile time, so name has to be a literal and not a variable.
#define TQ_LOCATION_METHOD(name) "-[NSAttributedString(TQTextLocation) " name "]"

void logBadType(const char* method, TQTextLocation l) {
    TQLog_imp(1, QStringLiteral("%1: bad location type (%2)"), method, TQTextLocationDescription(l));
}

void logBadLocation(const char* method, TQTextLocation l) {
    TQLog_imp(1, QStringLiteral("%1: bad text location (%2)"), method, TQTextLocationDescription(l));
}

// A location inside a cell counts whatever its inline type is, because its rootOffset then names
// the table character.
bool isTableLocation(TQTextLocation l) { return l.inTableCell || l.inlineLocationType == Type::Table; }

// The offset to use in the string enclosingString answers. With rootOffset 40 and offsetInsideCell
// 3, a location in a cell gives 3 and one outside gives 40, so the result must not be applied to
// the top string for a cell location.
std::uint64_t enclosingOffset(TQTextLocation l) {
    return l.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
}

// A string and what keeps it alive when it is not the top string.
struct Located {
    // Borrowed. For the top string nothing here keeps it alive, so a Located must not outlive the
    // caller's string.
    const AttributedString* string = nullptr;
    Ref<const AttributedString> holder;

    static Located top(const AttributedString& s) { return Located{&s, {}}; }
    static Located held(Ref<const AttributedString> s) {
        Located l;
        // The pointer has to be read before the move below empties s.
        l.string = s.get();
        l.holder = std::move(s);
        return l;
    }
    explicit operator bool() const { return string != nullptr; }
};

Ref<const TQTable> tableAt(const AttributedString& s, std::uint64_t rootOffset) {
    if (rootOffset >= s.length()) return {};
    return refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, rootOffset));
}

// Logs nothing itself: validTextLocation probes with it silently, and the other callers add their
// own message.
Ref<const TQTableCell> cellAt(const AttributedString& s, TQTextLocation l) {
    const Ref<const TQTable> table = tableAt(s, l.rootOffset);
    // The index is checked before the table is asked for the cell: a table with 6 cells accepts 0
    // to 5.
    if (!table || TQTextLocationGetCellIndex(l) >= table->cells().size()) return {};
    return table->cellAtTextLocation(l);
}

// The top string outside cells, else the cell's contents; nothing (logged with message) when the
// location names no cell there.
Located enclosingString(const AttributedString& s, TQTextLocation l, const char* message) {
    if (!l.inTableCell) return Located::top(s);
    const Ref<const TQTableCell> cell = cellAt(s, l);
    // A missing cell and a cell without contents take the same path from here on.
    Ref<const AttributedString> contents = cell ? Ref<const AttributedString>(cell->contents()) : nullptr;
    if (!contents) {
        TQLog_imp(1, QString::fromUtf8(message));
        return {};
    }
    return Located::held(std::move(contents));
}

// The attributes at offset, or nothing (logged) when offset lies outside the string.
Ref<const Dictionary> attributesIn(const AttributedString& s, std::uint64_t offset, const char* method,
                                   TQTextLocation l) {
    // An offset equal to the length is refused too, since no character there carries attributes;
    // an empty string therefore refuses even 0.
    if (offset >= s.length()) {
        logBadLocation(method, l);
        return {};
    }
    return s.attributesAtIndex(offset);
}

// The text of the inline at the location's enclosing offset in base; nothing (logged) when the
// type carries no text or the object has none.
Ref<const AttributedString> inlineText(const AttributedString& base, TQTextLocation l) {
    Ref<const AttributedString> text;
    const std::uint64_t offset = enclosingOffset(l);
    // base is already the enclosing string, so for a location in a cell the offset counts in the
    // cell's contents. An offset past its end skips the lookup and ends in the log line below.
    if (offset < base.length()) {
        const Ref<const Dictionary> attributes = base.attributesAtIndex(offset);
        switch (l.inlineLocationType) {
        case Type::Annotation:
            // Annotations are picked by identifier, while the other types are found under one
            // fixed key.
            if (auto annotation = annotationWithID(*attributes, l.annotationID)) text = annotation->content();
            break;
        case Type::Autotitle:
            if (auto* autotitle = attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey))
                text = autotitle->attributedTitle();
            break;
        case Type::Citation:
            if (auto* citation = attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey))
                text = citation->renderedString();
            break;
        case Type::Hyperlink:
            if (auto* hyperlink = attributes->valueForKey<TQHyperlink>(kHyperlinkKey))
                text = hyperlink->renderedString();
            break;
        case Type::TextBox:
            if (auto* textBox = attributes->valueForKey<TQTextBox>(kInlineElementObjectKey)) text = textBox->text();
            break;
        default: break;
        }
    }
    // One message covers all the failures: an offset past the end, a type without text, no object
    // at the place, or an object whose text is null.
    if (!text) TQLog_imp(1, QStringLiteral("attributedStringAtTextLocation return nil!"));
    return text;
}

Located stringAt(const AttributedString& s, TQTextLocation l) {
    // base stays in scope until the inline text has been fetched, because it may hold the only
    // reference taken here to the cell's contents.
    Located base = enclosingString(s, l, "attributedStringEnclosingTextLocation:bad text location");
    if (!base || l.inlineLocationType == Type::Plain) return base;
    Ref<const AttributedString> text = inlineText(*base.string, l);
    return text ? Located::held(std::move(text)) : Located();
}

Ref<const AttributedString> asRef(const Ref<const AttributedString>& top, const Located& located) {
    if (!located) return {};
    // A top Located has no holder, so the caller's own reference is returned for it; returning
    // holder in both cases would turn every location outside cells into null.
    return located.string == top.get() ? top : located.holder;
}

// The value of key in the (not deep) attributes at the location, for the types allowed.
template <class T>
Ref<const T> inlineObject(const AttributedString& s, TQTextLocation l, Type type, const QString& key,
                          const char* method) {
    if (l.inlineLocationType != type) {
        logBadType(method, l);
        return {};
    }
    // The attributes are the ones in the enclosing string, where the inline object is attached,
    // and not those inside the object's own text.
    const Ref<const Dictionary> attributes = attributesAtTextLocation(s, l);
    if (!attributes) return {};
    return Ref<const T>(attributes->valueForKey<T>(key));
}

}  // namespace

bool validTextLocation(const AttributedString& s, TQTextLocation l) {
    // Needed for locations in cells as well, since the table is looked up at rootOffset.
    if (l.rootOffset == kNotFound || l.rootOffset >= s.length()) return false;
    Located located = Located::top(s);
    if (l.inTableCell) {
        const Ref<const TQTableCell> cell = cellAt(s, l);
        Ref<const AttributedString> contents = cell ? Ref<const AttributedString>(cell->contents()) : nullptr;
        if (!contents) return false;
        located = Located::held(std::move(contents));
    }
    if (l.inlineLocationType != Type::Plain) {
        // Tested before inlineText, which would log for such an offset; here it just answers
        // false.
        if (enclosingOffset(l) >= located.string->length()) return false;
        Ref<const AttributedString> text = inlineText(*located.string, l);
        if (!text) return false;
        located = Located::held(std::move(text));
    }
    // Strictly less: in a string of length 5 the offsets 0 to 4 are valid, and an empty string has
    // no valid location.
    return TQTextLocationGetFineOffset(l) < located.string->length();
}

Ref<const TQTable> tableAtTextLocation(const AttributedString& s, TQTextLocation l) {
    static const char* const method = TQ_LOCATION_METHOD("tableAtTextLocation:");
    // The type is tested first, so the log tells a location of the wrong kind from one where no
    // table is found.
    if (!isTableLocation(l)) {
        logBadType(method, l);
        return {};
    }
    Ref<const TQTable> table = tableAt(s, l.rootOffset);
    if (!table) logBadLocation(method, l);
    return table;
}

Ref<const TQTableCell> tableCellAtTextLocation(const AttributedString& s, TQTextLocation l) {
    static const char* const method = TQ_LOCATION_METHOD("tableCellAtTextLocation:");
    if (!isTableLocation(l)) {
        logBadType(method, l);
        return {};
    }
    Ref<const TQTableCell> cell = cellAt(s, l);
    if (!cell) logBadLocation(method, l);
    return cell;
}

Ref<const TQNote> noteAtTextLocation(const AttributedString& s, TQTextLocation l) {
    // A place without a note answers null without a log; only a location that cannot be resolved
    // logs.
    const Ref<const Dictionary> attributes = attributesAtTextLocation(s, l);
    return attributes ? Ref<const TQNote>(attributes->valueForKey<TQNote>(kInlineNoteKey)) : nullptr;
}

Ref<const TQAutotitle> autotitleAtTextLocation(const AttributedString& s, TQTextLocation l) {
    static const char* const method = TQ_LOCATION_METHOD("autotitleAtTextLocation:");
    if (l.inlineLocationType != Type::Autotitle) {
        logBadType(method, l);
        return {};
    }
    // Reads s at rootOffset even when the location is in a cell, which is the table's character
    // and not a place in the cell's contents.
    const Ref<const Dictionary> attributes = attributesIn(s, l.rootOffset, method, l);
    return attributes ? Ref<const TQAutotitle>(attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey)) : nullptr;
}

Ref<const TQExternalCitation> citationAtTextLocation(const AttributedString& s, TQTextLocation l) {
    return inlineObject<TQExternalCitation>(s, l, Type::Citation, kInlineExternalCitationKey,
                                            TQ_LOCATION_METHOD("citationAtTextLocation:"));
}

Ref<const TQHyperlink> hyperlinkAtTextLocation(const AttributedString& s, TQTextLocation l) {
    return inlineObject<TQHyperlink>(s, l, Type::Hyperlink, kHyperlinkKey,
                                     TQ_LOCATION_METHOD("hyperlinkAtTextLocation:"));
}

Ref<const TQTextBox> textBoxAtTextLocation(const AttributedString& s, TQTextLocation l) {
    return inlineObject<TQTextBox>(s, l, Type::TextBox, kInlineElementObjectKey,
                                   TQ_LOCATION_METHOD("textBoxAtTextLocation:"));
}

ObjectRef inlineAtTextLocationMarker(const AttributedString& s, TQTextLocation l, const TQMarkerType** marker) {
    // Cleared first, so the caller never reads an old value after an early return.
    if (marker) *marker = nullptr;
    const Ref<const Dictionary> attributes = attributesAtTextLocation(s, l);
    if (!attributes) return {};
    if (marker) *marker = attributes->valueForKey<TQMarkerType>(kMarkerKey);
    if (l.inlineLocationType == Type::Annotation) return annotationWithID(*attributes, l.annotationID);
    const QString key = TQInlineLocationTypeAttributeKey(l.inlineLocationType);
    return key.isNull() ? ObjectRef() : attributes->objectForKey(key);
}

ObjectRef inlineAtTextLocation(const AttributedString& s, TQTextLocation l) {
    return inlineAtTextLocationMarker(s, l, nullptr);
}

char16_t characterAtTextLocation(const AttributedString& s, TQTextLocation l) {
    static const char* const method = TQ_LOCATION_METHOD("characterAtTextLocation:");
    const Located base = enclosingString(s, l, "attributesAtTextLocation:bad text location");
    if (!base) return 0;
    // For an inline location this is the character that carries the object in the enclosing
    // string, not one from the object's text.
    const std::uint64_t offset = enclosingOffset(l);
    if (offset >= base.string->length()) {
        logBadLocation(method, l);
        return 0;
    }
    return base.string->unitAtIndex(offset);
}

Ref<const Dictionary> attributesAtTextLocationDeep(const AttributedString& s, TQTextLocation l, bool deep) {
    static const char* const method = TQ_LOCATION_METHOD("attributesAtTextLocation:deep:");
    // For a hyperlink outside cells at rootOffset 12 with fine offset 3, deep reads index 3 of the
    // hyperlink's text, while the other branch reads index 12 of s.
    if (deep) {
        const Located located = stringAt(s, l);
        return located ? attributesIn(*located.string, TQTextLocationGetFineOffset(l), method, l) : nullptr;
    }
    const Located base = enclosingString(s, l, "attributesAtTextLocation:bad text location");
    return base ? attributesIn(*base.string, enclosingOffset(l), method, l) : nullptr;
}

Ref<const Dictionary> attributesAtTextLocation(const AttributedString& s, TQTextLocation l) {
    return attributesAtTextLocationDeep(s, l, false);
}

Ref<const AttributedString> attributedStringEnclosingTextLocation(const Ref<const AttributedString>& s,
                                                                  TQTextLocation l) {
    // A null string answers null without a log.
    if (!s) return {};
    return asRef(s, enclosingString(*s, l, "attributedStringEnclosingTextLocation:bad text location"));
}

Ref<const AttributedString> attributedStringAtTextLocation(const Ref<const AttributedString>& s, TQTextLocation l) {
    if (!s) return {};
    return asRef(s, stringAt(*s, l));
}

Ref<AttributedString> attributedSubstringFromTextLocationRange(const AttributedString& s, TQTextLocationRange r) {
    static const char* const method = TQ_LOCATION_METHOD("attributedSubstringFromTextLocationRange:");
    const Located located = stringAt(s, r.location);
    if (!located) return {};
    const Range range = TQTextLocationRangeGetRange(r);
    const std::uint64_t length = located.string->length();
    // Written as a subtraction because location plus length could wrap around. The first test
    // keeps the subtraction from going below zero. With length 10, a range at 8 of length 3 fails
    // as 3 exceeds 2, while an empty range at 10 passes.
    if (range.location > length || range.length > length - range.location) {
        logBadLocation(method, r.location);
        return {};
    }
    return located.string->attributedSubstringFromRange(range);
}

QString stringAtTextLocation(const AttributedString& s, TQTextLocation l) {
    const Located located = stringAt(s, l);
    // A failed lookup gives a null QString, which isNull tells apart from an empty one.
    return located ? located.string->string() : QString();
}

}  // namespace kavrit
