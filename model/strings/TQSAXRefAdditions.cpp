/*
 * Finds cross-reference items in the main text and its notes, collects their identifiers and
 * renames those that collide. A search object made for one call switches between two texts: when a
 * note's character comes before the next item, the note is worked through before the main text
 * goes on. A range walk repeats that search from just past the last hit and hands each hit to a
 * visitor, which either collects or renames. Renaming changes attributes and no characters, so
 * locations stay valid, and the changes to one note gather in a copy that is written back once the
 * walk has left it.
 */
#include "model/strings/TQSAXRefAdditions.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQStringCleanup.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>

namespace kavrit {

namespace {

constexpr TQTextLocation notFound() { return TQTextLocationMakePlain(kNotFound); }

const TQCharacterSet& referenceCharacterSet() {
    static const TQCharacterSet set{TQReferenceCharacter};
    return set;
}

// The item at a location: its character, the object under the character's key and its
// identifier.
struct XRefItem {
    char16_t character = 0;
    ObjectRef object;
    QString identifier;
};

// Needs both the character and an object of the matching class under its key; a placeholder
// character alone gives the empty item. The identifier is passed on unchecked, so callers test it
// for being empty.
XRefItem xrefItemAt(const AttributedString& text, TQTextLocation location) {
    const char16_t c = characterAtTextLocation(text, location);
    const Ref<const Dictionary> attributes = attributesAtTextLocation(text, location);
    if (!attributes) return {};
    switch (c) {
    case TQReferenceCharacter:
        if (const auto* reference = attributes->valueForKey<TQReference>(kInlineReferenceKey))
            return {c, ObjectRef(reference), reference->uniqueID()};
        break;
    case TQBookmarkCharacter:
        if (const auto* bookmark = attributes->valueForKey<TQBookmark>(kInlineBookmarkKey))
            return {c, ObjectRef(bookmark), bookmark->xRefTargetID()};
        break;
    case TQAutotitleCharacter:
        if (const auto* autotitle = attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey))
            return {c, ObjectRef(autotitle), autotitle->xRefTargetID()};
        break;
    case TQGraphicObjectCharacter:
        // The identifier comes from the image the graphic names as its target, but the object kept
        // is the graphic, the value stored under the key. A graphic without an image target is no
        // item.
        if (const auto* graphic = attributes->valueForKey<TQGraphicObject>(kInlineElementObjectKey))
            if (const auto* image = objectCast<const TQInlineImage>(graphic->xrefTarget()))
                return {c, ObjectRef(graphic), image->xRefTargetID()};
        break;
    default: break;
    }
    return {};
}

// The quantum holding the character at location: forwards the quantum from it, backwards the one
// ending just after it.
TQTextLocationRange itemRange(const Ref<const AttributedString>& text, TQTextLocation location, bool backwards) {
    return backwards
               ? getQuantizedLocationRangeForTextLocationBackwards(text, TQTextLocationStepOneCharacter(location), true)
               : getQuantizedLocationRangeForTextLocationBackwards(text, location, false);
}

// The search keeps its main location in the backward-search form when going backwards, and
// compares the positions just after the characters found, so that the later of a note and an
// item comes first.
class XRefItemSearch {
public:
    XRefItemSearch(const Ref<const AttributedString>& mainText, bool lookForTargets, bool backwards)
        : mainText_(mainText), set_(lookForTargets ? xrefItemsCharacterSet() : referenceCharacterSet()),
          backwards_(backwards), length_(mainText ? mainText->length() : 0) {}

    TQTextLocationRange run(TQTextLocation start, const TQDocumentPart& part, Ref<const TQDocumentPart>* foundPart,
                            TQTextLocation* mainFlow) {
        if (!mainText_) return TQTextLocationRangeMakeEmpty();
        if (part.type() == kDP_Note && part.note()) {
            note_ = part.note();
            const TQTextLocation place = findNoteTextLocationWithDocumentPart(*mainText_, part);
            if (TQTextLocationNotFound(place)) return TQTextLocationRangeMakeEmpty();
            // The main location is parked at the note's character, so that the search can resume
            // beside it when the note is used up. Backwards that is the position just after the
            // character, the form stepInMainText also leaves. The start location counts in the
            // note's own text here.
            main_ = backwards_ ? TQTextLocationStepOneCharacter(TQTextLocationAdaptToBackwards(place)) : place;
            noteLocation_ = backwards_ ? TQTextLocationAdaptToBackwards(start) : start;
        } else if (part.isMainColumn()) {
            main_ = backwards_ ? TQTextLocationAdaptToBackwards(start) : start;
        } else {
            main_ = TQTextLocationMakePlain(backwards_ ? length_ : 0);
        }
        while (mainLocationInMainText()) {
            const bool done = note_ ? stepInNote(foundPart, mainFlow) : stepInMainText(foundPart, mainFlow);
            if (done) return result_;
        }
        return TQTextLocationRangeMakeEmpty();
    }

private:
    // Forwards the character at the main location is still to be searched, backwards the one
    // before it.
    bool mainLocationInMainText() const {
        // Backwards nothing lies before 0, and forwards nothing lies at the length. The not-found
        // location fails both tests, which is how stepInMainText ends the loop in run.
        const std::uint64_t root = main_.rootOffset;
        return backwards_ ? root > 0 && root <= length_ : root < length_;
    }

    // The note's character, in the ordinary form.
    TQTextLocation noteCharacterLocation() const {
        return backwards_ ? TQTextLocationStepCharacters(-1, TQTextLocationAdaptFromBackwards(main_)) : main_;
    }

    bool stepInNote(Ref<const TQDocumentPart>* foundPart, TQTextLocation* mainFlow) {
        const Ref<const AttributedString> noteText = note_->text();
        const TQTextLocation found = searchForNextCharacterFromSet(*noteText, set_, noteLocation_, backwards_);
        if (TQTextLocationNotFound(found)) {
            // The note is used up: with note_ cleared the next step reads the main text, and the
            // step across the note's character keeps the same note from being entered again.
            note_ = nullptr;
            main_ = TQTextLocationStepCharacters(backwards_ ? -1 : 1, main_);
            return false;
        }
        const TQTextLocation at = backwards_ ? TQTextLocationAdaptFromBackwards(found) : found;
        const TQTextLocationRange range = itemRange(noteText, at, backwards_);
        if (!xrefItemAt(*noteText, at).identifier.isEmpty()) {
            const TQTextLocation place = noteCharacterLocation();
            if (foundPart) *foundPart = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note_, place);
            if (mainFlow) *mainFlow = place;
            result_ = range;
            return true;
        }
        noteLocation_ = continueFrom(range, at);
        return false;
    }

    // Takes whichever comes first in the search's direction, the next note or the next item.
    // Forwards, with a note at 20 and an item at 35, the note is entered first and the main text
    // goes on from 21. Backwards from the end the positions compared are 21 and 36, and the item
    // wins.
    bool stepInMainText(Ref<const TQDocumentPart>* foundPart, TQTextLocation* mainFlow) {
        // Stands in for whichever of the two was not found, at the far end of the search.
        // Backwards a character at 0 is compared as 1, so it still differs from this 0.
        const TQTextLocation missing = TQTextLocationMakePlain(backwards_ ? 0 : length_);
        TQTextLocation n = searchForNextNoteStartingAt(*mainText_, main_, nullptr, backwards_);
        TQTextLocation i = searchForNextCharacterFromSet(*mainText_, set_, main_, backwards_);
        const TQTextLocation foundItem = i;
        if (TQTextLocationNotFound(n))
            n = missing;
        else if (backwards_)
            n = TQTextLocationStepOneCharacter(n);
        if (TQTextLocationNotFound(i))
            i = missing;
        else if (backwards_)
            i = TQTextLocationStepOneCharacter(i);
        int order = TQTextLocationsCompare(n, i);
        // One character cannot be both a note and an item, so equal positions mean that neither
        // was found and the search is over.
        if (order == 0) {
            main_ = notFound();
            return false;
        }
        if (backwards_) order = -order;
        if (order < 0) {
            main_ = n;
            // The note is entered at its start, or backwards at its end. A note character without
            // a note object is stepped over, since the next step would otherwise find it again.
            note_ = noteAtTextLocation(*mainText_, noteCharacterLocation());
            noteLocation_ = TQTextLocationMakePlain(backwards_ && note_ ? note_->text()->length() : 0);
            if (!note_) main_ = TQTextLocationStepCharacters(backwards_ ? -1 : 1, main_);
            return false;
        }
        const TQTextLocation at = backwards_ ? TQTextLocationAdaptFromBackwards(foundItem) : foundItem;
        const TQTextLocationRange range = itemRange(mainText_, at, backwards_);
        if (!xrefItemAt(*mainText_, at).identifier.isEmpty()) {
            if (foundPart) *foundPart = TQDocumentPart::mainColumnPart();
            if (mainFlow) *mainFlow = at;
            result_ = range;
            return true;
        }
        main_ = continueFrom(range, at);
        return false;
    }

    // Past the range in the search's direction; at least one character past the item.
    TQTextLocation continueFrom(TQTextLocationRange range, TQTextLocation at) const {
        // The fallback of one character keeps the search moving: an empty range for an item at 12
        // becomes one character long, and forwards the search goes on at 13.
        if (range.length == 0 || TQTextLocationNotFound(range.location)) range = TQTextLocationRange{at, 1};
        return backwards_ ? TQTextLocationAdaptToBackwards(range.location) : TQTextLocationRangeGetLocationAfter(range);
    }

    Ref<const AttributedString> mainText_;
    const TQCharacterSet& set_;
    bool backwards_;
    std::uint64_t length_;
    TQTextLocation main_{};
    // Set while the search is inside a note; noteLocation_ has a meaning only then.
    Ref<const TQNote> note_;
    TQTextLocation noteLocation_{};
    TQTextLocationRange result_{};
};

// The item walk of the collection and of the uniqueness pass: forwards with targets over the
// items whose place in the main text lies before the range's end.
template <class Visit>
void forEachXRefItemInRange(const Ref<const AttributedString>& mainText, Range range, Visit visit) {
    // The bound is compared with places in the main text. For a range from 10 to 30, a note whose
    // character stands at 29 has its items visited, and an item at 30 ends the walk.
    const TQTextLocation end = TQTextLocationMakePlain(range.end());
    TQTextLocation location = TQTextLocationMakePlain(range.location);
    TQTextLocation mainFlow = location;
    Ref<const TQDocumentPart> part = TQDocumentPart::mainColumnPart();
    while (TQTextLocationsCompare(mainFlow, end) < 0) {
        Ref<const TQDocumentPart> foundPart;
        TQTextLocation foundMainFlow = notFound();
        const TQTextLocationRange found =
            findNextXRefItemStartingAt(mainText, location, *part, &foundPart, true, &foundMainFlow, false);
        if (TQTextLocationNotFound(found.location) || !foundPart) return;
        if (TQTextLocationsCompare(foundMainFlow, end) >= 0) return;
        visit(found, foundPart);
        // The next search starts in the part of the item just found, so the rest of a note is read
        // before the main text goes on. An empty range would give the same location again, hence
        // the extra character.
        location = TQTextLocationRangeGetLocationAfter(found);
        if (found.length == 0) location = TQTextLocationStepOneCharacter(location);
        part = foundPart;
        // Inside a note the location counts in the note's text and cannot be compared with the
        // range's end, so the place of the note's character is used.
        mainFlow = foundPart->type() == kDP_Note ? foundMainFlow : location;
    }
}

Ref<const AttributedString> textOfPart(const Ref<const AttributedString>& mainText, const TQDocumentPart& part) {
    return part.type() == kDP_Note && part.note() ? Ref<const AttributedString>(part.note()->text()) : mainText;
}

// The changed copy of the item's object under its new identifier; null for no item.
ObjectRef itemWithIdentifier(const XRefItem& item, const QString& identifier) {
    switch (item.character) {
    case TQReferenceCharacter: return refCast<const TQReference>(item.object)->referenceWithNewUniqueID(identifier);
    case TQBookmarkCharacter: return refCast<const TQBookmark>(item.object)->bookmarkWithNewXrefTargetID(identifier);
    case TQAutotitleCharacter:
        return refCast<const TQAutotitle>(item.object)->autotitleByReplacingXRefTargetID(identifier);
    case TQGraphicObjectCharacter:
        // The new copy is made when the graphic is itself an inline image. For another graphic the
        // null answer makes the caller leave the item as it is.
        if (const auto* image = objectCast<const TQInlineImage>(item.object.get()))
            return image->indlineImageWithNewXRefTargetID(identifier);
        return nullptr;
    default: return nullptr;
    }
}

// Has to name the same key that xrefItemAt reads for the character, or a renamed object would be
// stored where the search does not look.
const QString& itemKey(char16_t character) {
    switch (character) {
    case TQReferenceCharacter: return kInlineReferenceKey;
    case TQBookmarkCharacter: return kInlineBookmarkKey;
    case TQAutotitleCharacter: return kInlineAutotitleKey;
    default: return kInlineElementObjectKey;
    }
}

bool contains(const std::vector<QString>& list, const QString& identifier) {
    return std::find(list.begin(), list.end(), identifier) != list.end();
}

}  // namespace

const TQCharacterSet& xrefItemsCharacterSet() {
    static const TQCharacterSet set{TQReferenceCharacter, TQBookmarkCharacter, TQGraphicObjectCharacter,
                                    TQAutotitleCharacter};
    return set;
}

QString xrefItemIdentifierAtTextLocation(const AttributedString& text, TQTextLocation location) {
    return xrefItemAt(text, location).identifier;
}

TQTextLocationRange findNextXRefItemStartingAt(const Ref<const AttributedString>& mainText, TQTextLocation start,
                                               const TQDocumentPart& part, Ref<const TQDocumentPart>* foundDocumentPart,
                                               bool lookForTargets, TQTextLocation* textLocationInMainFlow,
                                               bool backwards) {
    // The part may be the one the out argument holds.
    const Ref<const TQDocumentPart> held(&part);
    // Reset first, because the steps write the out arguments on a hit and leave them alone
    // otherwise.
    if (foundDocumentPart) *foundDocumentPart = nullptr;
    if (textLocationInMainFlow) *textLocationInMainFlow = notFound();
    XRefItemSearch search(mainText, lookForTargets, backwards);
    return search.run(start, part, foundDocumentPart, textLocationInMainFlow);
}

TQTextLocationRange findNextReferenceStartingAt(const Ref<const AttributedString>& mainText, TQTextLocation start,
                                                const TQDocumentPart& part,
                                                Ref<const TQDocumentPart>* foundDocumentPart, bool backwards) {
    return findNextXRefItemStartingAt(mainText, start, part, foundDocumentPart, false, nullptr, backwards);
}

void scanForXRefElementsIDsInRange(const Ref<const AttributedString>& mainText, Range range,
                                   std::vector<QString>& collectedIDs) {
    forEachXRefItemInRange(mainText, range, [&](TQTextLocationRange found, const Ref<const TQDocumentPart>& part) {
        const QString identifier = xrefItemIdentifierAtTextLocation(*textOfPart(mainText, *part), found.location);
        if (!identifier.isEmpty()) collectedIDs.push_back(identifier);
    });
}

void ensureUniquenessInRange(const Ref<AttributedString>& mainText, Range range, const TQXRefMap& xrefMap,
                             const std::vector<QString>& allowedIDs) {
    if (!mainText) return;
    // The identifiers items of this pass hold.
    std::vector<QString> assigned;
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    // The note whose items changed, the copy of its text holding the changes and its place.
    Ref<const TQNote> pendingNote;
    Ref<AttributedString> pendingText;
    TQTextLocation pendingPlace = notFound();

    // Puts the gathered changes back as one new note and forgets them; with nothing pending it
    // does nothing. The note may stand in a table cell, so the range uses the offset within the
    // enclosing string.
    const auto writePendingNote = [&] {
        if (!pendingNote) return;
        const Ref<AttributedString> target =
            mutableAttributedStringEnclosingTextLocation(mainText, pendingPlace, &cache);
        if (target) {
            const Ref<TQNoteStream> stream(pendingNote->stream());
            const Ref<TQNote> note = TQNote::noteWithTextStream(*pendingText, stream);
            target->addAttributeValueRange(kInlineNoteKey, note, Range{TQTextLocationGetFineOffset(pendingPlace), 1});
        }
        pendingNote = nullptr;
        pendingText = nullptr;
    };
    // The map answers for the document, and assigned for the identifiers kept or given during this
    // pass, which are not entered in the map here.
    const auto isUnused = [&](const QString& identifier) {
        return xrefMap.xRefItemIDIsUnique(identifier) && !contains(assigned, identifier);
    };

    const Ref<const AttributedString> text(mainText);
    forEachXRefItemInRange(text, range, [&](TQTextLocationRange found, const Ref<const TQDocumentPart>& part) {
        const bool inNote = part->type() == kDP_Note && part->note();
        // The old note stays in the main text until an item outside it turns up, because a search
        // that starts in a note first looks up the note's place there.
        if (pendingNote && (!inNote || part->note().get() != pendingNote.get())) writePendingNote();

        const XRefItem item = xrefItemAt(*textOfPart(text, *part), found.location);
        // Allowed identifiers are not added to assigned, so repeats of them in the range all stay.
        if (item.identifier.isEmpty() || contains(allowedIDs, item.identifier)) return;
        // A kept identifier is taken too, so that a second item of the range with it changes.
        if (isUnused(item.identifier)) {
            assigned.push_back(item.identifier);
            return;
        }

        QString identifier;
        if (item.character == TQReferenceCharacter) {
            do identifier = TQReference::generateReferenceUniqueID();
            while (xrefMap.xRefItemForKey(identifier));
        } else {
            const QString prefix = QStringLiteral(" copy ");
            std::int64_t number = 0;
            const QString base =
                stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(item.identifier, prefix, &number);
            // Counting goes on from the number taken off the name. With the base "Fig" and an
            // extracted 2 the candidates are "Fig copy 3", "Fig copy 4" and so on; with the number
            // still 0 the first is "Fig copy 1".
            do identifier = base + prefix + QString::number(++number);
            while (!isUnused(identifier));
        }
        const ObjectRef changed = itemWithIdentifier(item, identifier);
        if (!changed) return;

        Ref<AttributedString> holder = mainText;
        if (inNote) {
            if (!pendingNote) {
                // The first change in a note copies its text and looks up its place; later items
                // of the note change the same copy. The walk goes on reading the old text, whose
                // locations fit the copy because its characters are the same.
                pendingNote = part->note();
                pendingText = makeRef<AttributedString>(*pendingNote->text());
                pendingPlace = findNoteTextLocationWithDocumentPart(*mainText, *part);
            }
            holder = pendingText;
        }
        const Ref<AttributedString> target =
            mutableAttributedStringEnclosingTextLocation(holder, found.location, &cache);
        if (target)
            target->addAttributeValueRange(itemKey(item.character), changed,
                                           Range{TQTextLocationGetFineOffset(found.location), found.length});
        // Makes a later item with the same old name move on to the next number.
        assigned.push_back(identifier);
    });
    // After the last note no further item comes along to trigger its write.
    writePendingNote();
}

// Works through the name one UTF-16 unit at a time. "Fig 1" becomes "Fig_1", "1st" becomes "A1st",
// and "a-b" becomes "a2Db", since the hyphen is U+002D.
QString stringByConveringToLegalWordBookmarkName(const QString& s) {
    constexpr qsizetype kLimit = 40;
    QString out;
    bool changed = false;
    qsizetype i = 0;
    for (; i < s.size() && out.size() < kLimit; ++i) {
        const char16_t c = s[i].unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_') {
            out += QChar(c);
        } else if (c >= u'0' && c <= u'9') {
            if (out.isEmpty()) out += QLatin1Char('A');
            out += QChar(c);
            changed = true;
        } else if (c == u' ') {
            out += QLatin1Char('_');
            changed = true;
        } else {
            if (out.isEmpty()) out += QLatin1Char('A');
            // The code is not padded, so a tab gives "9" and a hyphen "2D". A character outside
            // the basic plane arrives as two surrogate units and gives two codes.
            const QString hex = QString::number(static_cast<uint>(c), 16).toUpper();
            for (const QChar digit : hex) {
                // The limit can fall inside a code: with 39 characters already written, "2D" adds
                // just its "2".
                if (out.size() >= kLimit) break;
                out += digit;
            }
            changed = true;
        }
    }
    // The loop can also stop at the limit. For 41 plain letters changed is still false but i is
    // 40, so the shortened copy is returned and not the input.
    if (!changed && i == s.size()) return s;
    return out;
}

}  // namespace kavrit
