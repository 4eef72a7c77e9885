/*
 * Replaces inline elements with running text inside the string it is given, and edits the
 * annotation sets over a range. flattenDiggingPlaces hands the string to flattenInlines, which
 * searches forward for the next wanted element and lets flattenDiggingPlaceAt swap it for text;
 * the copied text of tables and notes goes through flattenInlines itself before it is put in.
 * Deleting leftover inline characters and turning paragraph breaks into spaces come afterwards, so
 * both also reach the text just put in. The annotation function shares no state with the
 * flattening and changes attributes only, no characters.
 */
#include "model/strings/TQFlattening.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTableRows.h"

#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQAttributedStringAdditions.h"

#include <QDateTime>

namespace kavrit {

namespace {

Range wholeString(const AttributedString& s) { return Range{0, s.length()}; }

// A copy whose end-of-text character is a space; a text without one gets the space appended.
Ref<AttributedString> copyWithEndOfTextAsSpace(const AttributedString& text) {
    // A copy, because the text still belongs to the note or text box it came from; replacing the
    // character in place would alter that element.
    auto copy = makeRef<AttributedString>(text);
    replaceEOTWithString(*copy, QStringLiteral(" "));
    return copy;
}

// A copy without the character that ends the text (U+0003, U+F41A or U+F41B); a text that does
// not end with one is copied whole.
Ref<AttributedString> copyWithoutEndOfText(const AttributedString& text) {
    auto copy = makeRef<AttributedString>(text);
    // hasEOT answers false for an empty text, so the length - 1 here cannot wrap around.
    if (hasEOT(*copy)) copy->deleteCharactersInRange(Range{copy->length() - 1, 1});
    return copy;
}

Ref<AttributedString> plainText(const QString& text, const Ref<Dictionary>& attributes) {
    return AttributedString::make(text, attributes);
}

// The part of an inline's range from offset on (the search only ever meets an inline's start).
Range fromOffset(Range range, std::uint64_t offset) {
    // The answer starts at offset and is at least one character long, which the search needs to
    // get ahead. With offset 5, {3, 4} ends at 7 and gives {5, 2}; {3, 2} ends at 5, so nothing is
    // left and {5, 1} is given.
    const std::uint64_t end = range.location + range.length;
    return end > offset ? Range{offset, end - offset} : Range{offset, 1};
}

template <class T>
Ref<const T> objectUnderKey(const Dictionary& attributes, const QString& key) {
    // The reference keeps the object alive after the caller strips the key from its attribute
    // copy.
    return Ref<const T>(attributes.valueForKey<T>(key));
}

// Replaces range by the text; answers where the search goes on: after the inserted text.
std::uint64_t replaceRange(AttributedString& s, Range range, const AttributedString& with) {
    s.replaceCharactersInRangeWithAttributedString(range, with);
    // The inserted text is not searched again, so a placeholder left inside it cannot be met
    // twice. An empty replacement answers range.location, where the text that followed the element
    // now begins.
    return range.location + with.length();
}

// Tables and notes are flattened inside tables and notes down to this depth; deeper ones (only
// corrupt text nests so far, e.g. a note holding itself) are left.
constexpr int kMaxNesting = 64;

// Declared ahead because it and flattenDiggingPlaceAt call each other for nested tables and notes.
void flattenInlines(AttributedString& s, std::uint32_t diggingPlaces, int depth);

// Flattens the digging place at offset; answers where the search goes on.
std::uint64_t flattenDiggingPlaceAt(AttributedString& s, std::uint64_t at, std::uint32_t diggingPlaces, int depth) {
    const char16_t c = s.unitAtIndex(at);
    // A private copy: the cases strip keys from it to make the attributes of the replacement,
    // while the run in s keeps its own until it is replaced.
    const auto attributes = makeRef<Dictionary>(*s.attributesAtIndex(at));
    const std::uint64_t next = at + 1;
    const auto pastRange = [&](Range range) { return range.location + range.length; };

    // The character alone picks the case, and the object under the matching key confirms it.
    // Without that object the search moves on by one character (next); an element that is there
    // but has nothing to show is stepped over whole (pastRange).
    switch (TQDiggingPlaceTypeWithCharacter(c)) {
    case TQDiggingPlaceTable: {
        const auto table = objectUnderKey<TQTable>(*attributes, kInlineTableKey);
        // Depth 0 is the caller's own string, so elements met at depths 0 to 63 are replaced and
        // those at 64 stay. This is what ends the recursion for an element that contains itself.
        if (!table || depth >= kMaxNesting) return next;
        const Range range = fromOffset(
            rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(s, at, kInlineTableKey, TQTableCharacter),
            at);
        auto flat = kavritAttributedStringWithRowArray(rowStringsArrayFromCellArray(table->cells()));
        removeCharacterAttributes(*attributes);
        // The table's own inline keys must go before the attributes are added below: they would
        // otherwise overwrite the key of a table nested in a cell, and the recursion would find
        // the outer table again.
        removeInlineAttributes(*attributes, true);
        flat->addAttributesRange(*attributes, wholeString(*flat));
        // Nested elements are flattened in the detached copy, so offsets in s stay valid until the
        // single replacement below.
        flattenInlines(*flat, diggingPlaces, depth + 1);
        return replaceRange(s, range, *flat);
    }
    case TQDiggingPlaceNote: {
        const auto note = objectUnderKey<TQNote>(*attributes, kInlineNoteKey);
        // A note without a text object is treated like a placeholder without a note.
        const Ref<AttributedString> noteText = note ? note->text() : Ref<AttributedString>();
        if (!noteText || depth >= kMaxNesting) return next;
        auto flat = copyWithEndOfTextAsSpace(*noteText);
        // Paragraph and character attributes are dropped from the copy so that adding it does not
        // overwrite those of the note's text, while what is left of the run's attributes is laid
        // over it.
        removeParagraphAttributes(*attributes);
        removeCharacterAttributes(*attributes);
        removeInlineAttributes(*attributes, true);
        flat->addAttributesRange(*attributes, wholeString(*flat));
        flattenInlines(*flat, diggingPlaces, depth + 1);
        return replaceRange(s, Range{at, 1}, *flat);
    }
    case TQDiggingPlaceAutotitle: {
        const auto autotitle = objectUnderKey<TQAutotitle>(*attributes, kInlineAutotitleKey);
        if (!autotitle) return next;
        const Range range = fromOffset(getAutotitleRangeAtOffset(s, at), at);
        const auto title = autotitle->attributedTitle();
        if (!title || title->length() == 0) return pastRange(range);
        auto flat = copyWithoutEndOfText(*title);
        // Only inline keys are stripped, so the character attributes of the run are laid over the
        // title; citations and hyperlinks strip those as well and keep the look of their rendered
        // text.
        removeInlineAttributes(*attributes, true);
        flat->addAttributesRange(*attributes, wholeString(*flat));
        return replaceRange(s, range, *flat);
    }
    case TQDiggingPlaceCitation: {
        const auto citation = objectUnderKey<TQExternalCitation>(*attributes, kInlineExternalCitationKey);
        if (!citation) return next;
        // The range is looked up before s is edited, and covers the stretch of the citation from
        // at on, not just one character.
        const Range range = fromOffset(getCitationRangeAtOffset(s, at), at);
        const auto rendered = citation->renderedString();
        if (!rendered || rendered->length() == 0) return pastRange(range);
        auto flat = copyWithoutEndOfText(*rendered);
        removeInlineAttributes(*attributes, true);
        removeCharacterAttributes(*attributes);
        flat->addAttributesRange(*attributes, wholeString(*flat));
        return replaceRange(s, range, *flat);
    }
    case TQDiggingPlaceHyperlink: {
        const auto hyperlink = objectUnderKey<TQHyperlink>(*attributes, kHyperlinkKey);
        if (!hyperlink) return next;
        const Range range = fromOffset(getHyperlinkRangeAtOffset(s, at), at);
        const auto rendered = hyperlink->renderedString();
        if (hyperlink->displayText()->length() == 0) return pastRange(range);
        auto flat = copyWithoutEndOfText(*rendered);
        removeInlineAttributes(*attributes, true);
        removeCharacterAttributes(*attributes);
        flat->addAttributesRange(*attributes, wholeString(*flat));
        return replaceRange(s, range, *flat);
    }
    case TQDiggingPlaceLiveLocator: {
        const auto locator = objectUnderKey<TQLiveLocator>(*attributes, xml_live_locator);
        if (!locator) return next;
        const Range range = fromOffset(getLiveLocatorRangeAtOffset(s, at), at);
        const QString shown = locator->displayText();
        if (shown.isEmpty()) return pastRange(range);
        // The locator's text is a bare string with no attributes of its own, so it takes those of
        // the run, character ones included.
        return replaceRange(s, range, *plainText(shown, dictionaryByRemovingInlineAttributes(*attributes, false)));
    }
    case TQDiggingPlaceDate: {
        const auto date = objectUnderKey<TQInlineDate>(*attributes, kInlineDateKey);
        if (!date) return next;
        removeInlineAttributes(*attributes, true);
        // The text depends on the clock at the time of the call, so flattening the same string on
        // another day can give another result.
        const QString shown = date->getStringForDate(QDateTime::currentDateTime());
        return replaceRange(s, Range{at, 1}, *plainText(shown, attributes));
    }
    case TQDiggingPlaceCrossReference: {
        // Only the presence of an object matters, not its type, since the replacement is a fixed
        // word.
        if (!attributes->rawObjectForKey(kInlineReferenceKey)) return next;
        const Range range = fromOffset(getReferenceRangeAtOffset(s, at), at);
        removeInlineAttributes(*attributes, true);
        return replaceRange(s, range, *plainText(QStringLiteral("<ref>"), attributes));
    }
    case TQDiggingPlaceStoryPoint: {
        const auto storyPoint = objectUnderKey<TQStoryPoint>(*attributes, kInlineStoryPointKey);
        if (!storyPoint) return next;
        const Range range = fromOffset(getStoryPointRangeAtOffset(s, at), at);
        const QString name = storyPoint->name();
        if (name.isEmpty()) return pastRange(range);
        return replaceRange(s, range, *plainText(name, dictionaryByRemovingInlineAttributes(*attributes, false)));
    }
    case TQDiggingPlaceGraphicObject: {
        const ObjectRef graphic = attributes->objectForKey(kInlineElementObjectKey);
        if (!graphic) return next;
        // A text box without a text object keeps its placeholder; it does not fall through to the
        // word used for other graphics.
        if (const auto* textBox = objectCast<const TQTextBox>(graphic.get())) {
            const auto boxText = textBox->text();
            if (!boxText) return next;
            return replaceRange(s, Range{at, 1}, *copyWithEndOfTextAsSpace(*boxText));
        }
        return replaceRange(
            s, Range{at, 1},
            *plainText(QStringLiteral("<graphic>"), dictionaryByRemovingInlineAttributes(*attributes, false)));
    }
    // Kinds not handled above stay in the text, and the search goes on behind them.
    default: return next;
    }
}

void flattenInlines(AttributedString& s, std::uint32_t diggingPlaces, int depth) {
    if (diggingPlaces == 0) return;
    std::uint64_t position = 0;
    // The length is read afresh on each round because replacements change it. The loop ends
    // because the text still ahead of position shrinks each time: either position moves on, or a
    // range of at least one character is replaced and position lands behind the new text.
    while (position < s.length()) {
        const std::uint64_t at = searchForNextDigginingPlace(s, diggingPlaces, position, false);
        if (at == kNotFound || at >= s.length()) break;
        position = flattenDiggingPlaceAt(s, at, diggingPlaces, depth);
    }
}

void deleteCharactersInSet(AttributedString& s, const TQCharacterSet& set) {
    // Works from the end to the start, so a deletion moves only characters already looked at.
    // Whole stretches go at once: with X in the set, "aXXbX" loses {4, 1}, then {1, 2}, and "ab"
    // is left.
    std::uint64_t end = s.length();
    while (end > 0) {
        if (!set.contains(s.unitAtIndex(end - 1))) {
            --end;
            continue;
        }
        std::uint64_t start = end - 1;
        while (start > 0 && set.contains(s.unitAtIndex(start - 1))) --start;
        s.deleteCharactersInRange(Range{start, end - start});
        end = start;
    }
}

}  // namespace

void flattenDiggingPlaces(AttributedString& s, std::uint32_t diggingPlaces, const TQFlatteningOptions& options) {
    // Must come before the deletions: a story point whose kind is in the mask has by now become
    // its name, and only those still standing as characters are deleted below. With a mask of 0
    // this does nothing, but the options still apply.
    flattenInlines(s, diggingPlaces, 0);

    if (options.removeNormalInlines || options.removeCustomInlines) {
        TQCharacterSet removed;
        if (options.removeNormalInlines)
            for (const char16_t c : {TQBookmarkCharacter, TQIndexMarkCharacter, TQStoryPointCharacter})
                removed.addCharacter(c);
        if (options.removeCustomInlines) removed.addCharacter(TQCustomInlineCharacter);
        // Looks at the whole string, so such characters brought in by a table or note go too.
        deleteCharactersInSet(s, removed);
    }

    if (options.flattenParagraphs) {
        // Each break is swapped for exactly one character, so the length and the later offsets
        // hold, and the search can go on at at + 1. This runs last so that breaks inside inserted
        // text are caught as well.
        for (std::uint64_t at = getNextParagraphBreakOffset(s, 0); at != kNotFound;
             at = getNextParagraphBreakOffset(s, at + 1))
            s.replaceCharactersInRangeWithString(Range{at, 1}, QStringLiteral(" "));
    }
}

void flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesFlattenParagraphs(AttributedString& s,
                                                                                 std::uint32_t diggingPlaces,
                                                                                 bool removeNormalInlines,
                                                                                 bool removeCustomInlines,
                                                                                 bool flattenParagraphs) {
    flattenDiggingPlaces(s, diggingPlaces,
                         {.removeNormalInlines = removeNormalInlines,
                          .removeCustomInlines = removeCustomInlines,
                          .flattenParagraphs = flattenParagraphs});
}

void annotationBottleneckWithAnnotationOperationRange(AttributedString& s, const Ref<const TQAnnotation>& annotation,
                                                      int operation, Range range) {
    if (!annotation) return;
    // Runs without the attribute are visited too, with a null value; adding relies on that to
    // reach text that has no annotations yet. The callback edits only the run it was handed and
    // leaves the length alone.
    s.enumerateAttributeInRange(kAnnotationsKey, range, [&](const ObjectRef& value, Range run, bool&) {
        const Set* set = objectCast<const Set>(value.get());
        Ref<const Set> result;
        switch (operation) {
        case kTQAnnotationOperationAdd: {
            // The stored set is copied, not changed, since other runs may hold the same set
            // object. Adding an annotation that is already a member leaves the members as they
            // were.
            auto added = set ? makeRef<Set>(*set) : Set::make();
            added->addObject(annotation);
            result = added;
            break;
        }
        case kTQAnnotationOperationRemove: {
            if (!set || !set->containsObject(*annotation)) {
                TQLog_imp(1, QStringLiteral("_annotationBottleneckWithAnnotationID:annotation:operation:range: no "
                                            "attribute to remove"));
                // Leaves this run only; the enumeration goes on with the next one.
                return;
            }
            // With a single member, result stays null and the attribute is removed below: {a, b}
            // less a becomes {b}, while {a} less a leaves no set at all.
            if (set->count() >= 2) {
                auto fewer = makeRef<Set>(*set);
                fewer->removeObject(*annotation);
                result = fewer;
            }
            break;
        }
        case kTQAnnotationOperationUpdate: {
            // Only runs the comment covers take its new version.
            const auto previous = set ? annotationWithID(*set, annotation->annotationID()) : nullptr;
            // The old version is found by identifier because its content may differ from the new
            // one, so a test for equality could miss it.
            if (!previous) return;
            auto updated = makeRef<Set>(*set);
            // The old version must be taken out explicitly; adding alone would leave both versions
            // in the set when they are not equal.
            updated->removeObject(*previous);
            updated->addObject(annotation);
            result = updated;
            break;
        }
        default: return;
        }
        // Keeps the rule that a stored set has at least one member, so the presence of the
        // attribute means the run is annotated.
        if (result && result->count() > 0)
            s.addAttributeValueRange(kAnnotationsKey, result, run);
        else
            s.removeAttributeRange(kAnnotationsKey, run);
    });
}

}  // namespace kavrit
