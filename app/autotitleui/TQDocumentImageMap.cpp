/*
 * Collects images by jumping from placeholder to placeholder, entering a note's text where its
 * reference stands and then carrying on in the main text. The scan feeds the end and part of one
 * hit back in as the next start, with one note cache shared by the whole run. Floating images are
 * gathered in a second pass over the page ranges, and a stable sort then merges both groups. The
 * index accessors read the resulting entries.
 */
#include "app/autotitleui/TQDocumentImageMap.h"

#include "find/TQAttributedSearch.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// The object under kInlineElementObjectKey at the location in the string that encloses it.
ObjectRef objectAt(const Ref<const AttributedString>& s, TQTextLocation location) {
    const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(s, location);
    const std::uint64_t offset = TQTextLocationGetFineOffset(location);
    // A missing string or an offset at its end gives null, just like a placeholder without an
    // object, so callers need a single test.
    if (!enclosing || offset >= enclosing->length()) return nullptr;
    return enclosing->attributeAtIndex(kInlineElementObjectKey, offset);
}

// Turns "not found" into the end of the text so that two candidates compare as positions: in a
// text of length 100 a missing note counts as 100, and an object at 40 comes before it.
TQTextLocation foundOrEnd(TQTextLocation location, std::uint64_t end) {
    return TQTextLocationNotFound(location) ? TQTextLocationMakePlain(end) : location;
}

// The next placeholder from a plain location when no table comes first: the text is looked at only
// up to it (the segment walk looks for digging places to the end each time). Nothing when a table
// comes first (the walk enters its cells) or the location is not plain.
std::optional<TQTextLocation> nextPlainPlaceholder(const AttributedString& s, TQTextLocation from,
                                                   char16_t placeholder) {
    if (!TQTextLocationIsPlainLocation(from)) return std::nullopt;
    const QString& text = s.string();
    const qsizetype start = qsizetype(std::min<std::uint64_t>(from.rootOffset, s.length()));
    const qsizetype hit = text.indexOf(QChar(placeholder), start);
    const qsizetype table = text.indexOf(QChar(TQTableCharacter), start);
    // From 5, a placeholder at 12 and a table at 30 give 12; with the table at 8 the caller must
    // walk the cells. A table with no placeholder after it also needs the walk, since its cells
    // may hold one.
    if (table >= 0 && (hit < 0 || table < hit)) return std::nullopt;
    // The not-found location is a definite answer here, unlike nullopt, which sends the caller to
    // the slower search.
    return hit < 0 ? TQTextLocationMakePlain(kNotFound) : TQTextLocationMakePlain(std::uint64_t(hit));
}

TQTextLocation nextGraphicObject(const Ref<const AttributedString>& s, TQTextLocation from) {
    if (const std::optional<TQTextLocation> quick = nextPlainPlaceholder(*s, from, TQGraphicObjectCharacter))
        return *quick;
    return searchForNextInlineGraphicObjectStartingAt(s, from, false);
}

TQTextLocation nextNoteReference(const AttributedString& s, TQTextLocation from) {
    if (const std::optional<TQTextLocation> quick = nextPlainPlaceholder(s, from, TQNoteCharacter)) return *quick;
    return searchForNextNoteStartingAt(s, from, nullptr, false);
}

}  // namespace

// Works with two cursors. While note is set, noteCursor moves through the note's text and
// mainCursor stays on the note's reference, so leaving the note is one step forward in the main
// text.
TQTextLocationRange TQFindNextInlineGraphicObject(const Ref<const AttributedString>& s, TQTextLocation start,
                                                  const TQDocumentPart* startPart, Ref<const TQDocumentPart>* foundPart,
                                                  TQNextNoteCache* cache) {
    if (foundPart) *foundPart = nullptr;
    TQNextNoteCache local;
    TQNextNoteCache& notes = cache ? *cache : local;
    const TQTextLocationRange notFound = TQTextLocationRangeMakeEmpty();
    if (!s) return notFound;
    const std::uint64_t length = s->length();
    TQTextLocation mainCursor = TQTextLocationMakePlain(0);
    TQTextLocation noteCursor = TQTextLocationMakePlain(0);
    Ref<const TQNote> note;
    if (startPart && startPart->type() == kDP_Note && startPart->note()) {
        const TQTextLocation reference = findNoteTextLocationWithDocumentPart(*s, *startPart);
        if (!TQTextLocationNotFound(reference)) {
            mainCursor = reference;
            noteCursor = start;
            note = startPart->note();
        }
    } else if (!startPart || startPart->isMainColumn()) {
        mainCursor = start;
    }
    while (mainCursor.rootOffset < length) {
        if (!note) {
            // The cached reference holds until the main cursor passes it: one at 50 is reused at
            // 20 and searched again at 51. Once it is the text's end it stays valid for the rest
            // of the scan. The cache therefore suits one string scanned forwards; moving start
            // back could skip a note.
            if (!notes.known || TQTextLocationsCompare(notes.nextNote, mainCursor) < 0) {
                notes.nextNote = foundOrEnd(nextNoteReference(*s, mainCursor), length);
                notes.known = true;
            }
            const TQTextLocation nextNote = notes.nextNote;
            const TQTextLocation nextObject = foundOrEnd(nextGraphicObject(s, mainCursor), length);
            if (nextObject.rootOffset >= length && nextNote.rootOffset >= length) return notFound;
            if (TQTextLocationsCompare(nextObject, nextNote) < 0) {
                if (objectAt(s, nextObject)) {
                    if (foundPart) *foundPart = TQDocumentPart::mainColumnPart();
                    return TQTextLocationRangeMake(1, nextObject);
                }
                // Without this step a placeholder that carries no object would be found again
                // endlessly.
                mainCursor = TQTextLocationStepOneCharacter(nextObject);
                continue;
            }
            // The note comes first. With a reference at 25 and an object at 40, the note's text is
            // searched, the main cursor moves to 26, and the object at 40 is found on a later
            // pass.
            mainCursor = nextNote;
            // The reference may stand in a table cell, so the note is read from the enclosing
            // string with the fine offset, not from s.
            const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(s, nextNote);
            note = enclosing ? refCast<const TQNote>(
                                   enclosing->attributeAtIndex(kInlineNoteKey, TQTextLocationGetFineOffset(nextNote)))
                             : nullptr;
            noteCursor = TQTextLocationMakePlain(0);
            // A reference without a note or without note text is stepped over like an ordinary
            // character.
            if (!note || !note->text()) {
                note = nullptr;
                mainCursor = TQTextLocationStepOneCharacter(mainCursor);
            }
            continue;
        }
        const Ref<const AttributedString> noteText = note->text();
        // Only graphic objects are looked for inside a note; note references within its text are
        // not followed.
        const TQTextLocation inNote = nextGraphicObject(noteText, noteCursor);
        if (TQTextLocationNotFound(inNote)) {
            mainCursor = TQTextLocationStepOneCharacter(mainCursor);
            note = nullptr;
            continue;
        }
        if (objectAt(noteText, inNote)) {
            // The reference's location goes along as the hint, which scanString() later uses to
            // sort the note's images into the main text.
            if (foundPart) *foundPart = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, mainCursor);
            return TQTextLocationRangeMake(1, inNote);
        }
        noteCursor = TQTextLocationStepOneCharacter(inNote);
    }
    return notFound;
}

TQDocumentImageMap::TQDocumentImageMap(const Ref<const AttributedString>& documentString) {
    scanString(documentString);
}

void TQDocumentImageMap::scanString(const Ref<const AttributedString>& s) {
    if (!s) return;
    TQTextLocation start = TQTextLocationMakePlain(0);
    Ref<const TQDocumentPart> part = TQDocumentPart::mainColumnPart();
    TQNextNoteCache notes;
    for (;;) {
        Ref<const TQDocumentPart> found;
        const TQTextLocationRange hit = TQFindNextInlineGraphicObject(s, start, part.get(), &found, &notes);
        if (TQTextLocationNotFound(hit.location) || !found) break;
        // A hit in a note is counted in the note's own text, so offset 3 there must not be looked
        // up in the document string.
        const Ref<const AttributedString> holder =
            found->type() == kDP_Note && found->note() ? Ref<const AttributedString>(found->note()->text()) : s;
        if (const auto image = refCast<const TQInlineImage>(objectAt(holder, hit.location)))
            addImage(image, hit.location, found);
        // Start and part move on together, because start has meaning only within the text of its
        // part. Graphic objects that are not inline images are passed over in the same way.
        start = TQTextLocationRangeGetLocationAfter(hit);
        part = found;
    }
    const std::uint64_t length = s->length();
    for (std::uint64_t rangeStart = 0; rangeStart < length;) {
        // The container is read at the first character of a page range, which is also the position
        // its floating images receive.
        if (const auto container =
                refCast<const TQFloatingElementsContainer>(s->attributeAtIndex(kFloatingElementsKey, rangeStart)))
            for (const Ref<const TQFloatingElement>& element : container->allElements())
                if (element && objectCast<const TQInlineImage>(element->graphicObject().get()))
                    addFloatingElement(element, rangeStart);
        const std::uint64_t next = findPageRangeEnd(*s, rangeStart);
        // An end that does not advance would repeat the same range forever.
        if (next <= rangeStart) break;
        rangeStart = next;
    }
    if (entries_.size() < 2) return;
    // An image at offset 3 of a note referenced at 120 sorts as 120, not as 3.
    const auto position = [](const Entry& e) {
        return e.part && e.part->type() == kDP_Note ? e.part->noteTextLocationHint() : e.location;
    };
    std::stable_sort(entries_.begin(), entries_.end(), [&position](const Entry& a, const Entry& b) {
        // Images of one note share the reference's position, so their offsets in the note decide.
        const bool sameNote = a.part && b.part && a.part->type() == kDP_Note && b.part->type() == kDP_Note &&
                              a.part->note().get() == b.part->note().get();
        if (sameNote) return TQTextLocationsCompare(a.location, b.location) < 0;
        // Ties keep insertion order: with inline images at 200 and 210 and a floating one in the
        // range starting at 200, the result is inline 200, floating 200, inline 210.
        return TQTextLocationsCompare(position(a), position(b)) < 0;
    });
}

// Appends without sorting, so an entry added after construction stands last whatever its location.
// The image must not be null, as xrefItemTypeOfImageAtIndex() dereferences it.
void TQDocumentImageMap::addImage(Ref<const TQInlineImage> image, TQTextLocation location,
                                  Ref<const TQDocumentPart> part) {
    entries_.push_back({std::move(image), location, std::move(part), false});
}

void TQDocumentImageMap::addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart) {
    if (!element) return;
    // Elements whose graphic object is not an inline image are dropped without an entry, so
    // count() may not grow.
    auto image = refCast<const TQInlineImage>(element->graphicObject());
    if (!image) return;
    entries_.push_back(
        {std::move(image), TQTextLocationMakePlain(pageRangeStart),
         TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart, element->identification()),
         true});
}

const TQInlineImage* TQDocumentImageMap::imageAtIndex(std::uint64_t index) const {
    return index < entries_.size() ? entries_[index].image.get() : nullptr;
}

std::int32_t TQDocumentImageMap::xrefItemTypeOfImageAtIndex(std::uint64_t index) const {
    if (index >= entries_.size()) return 0;
    const Entry& e = entries_[index];
    if (e.floating) return kTQXRefItemFloatingElement;
    const TQWrapAroundType* wrap = e.image->wrapAroundType();
    // A wrap type with value 0 counts the same as having none.
    return wrap && wrap->value() != 0 ? kTQXRefItemWrappableInlineImage : kTQXRefItemInlineImage;
}

TQTextLocation TQDocumentImageMap::textLocationOfImageAtIndex(std::uint64_t index) const {
    return index < entries_.size() ? entries_[index].location : TQTextLocationMakePlain(kNotFound);
}

Ref<const TQDocumentPart> TQDocumentImageMap::documentPartOfImageAtIndex(std::uint64_t index) const {
    return index < entries_.size() ? entries_[index].part : nullptr;
}

}  // namespace kavrit
