/*
 * Walks model text for comments, which are stored as sets under one attribute key, so a comment
 * starts where a set holds it and the set one character earlier does not. The forward walk carries
 * a document part and a text location, and at a stop it looks for comments starting there before
 * it enters a table or note at the same place. A note is left by finding its place in the main
 * text again. The caret lookup and the cutting of split comments read the same sets, and measure a
 * comment by its covered range around an offset.
 */
#include "model/strings/TQAnnotationSearch.h"

#include "model/strings/TQFlattening.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

using DTR = TQDocumentTextRange;

// The pointer is borrowed from the string's attributes, so it must not be used once those change.
// An offset at or past the end gives null, which lets callers ask about an empty text.
const Set* annotationSetAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return nullptr;
    return s.attributesAtIndex(offset)->valueForKey<Set>(kAnnotationsKey);
}

}  // namespace

std::vector<Ref<const TQAnnotation>> annotationsStartingAtOffset(const AttributedString& s, std::uint64_t offset) {
    std::vector<Ref<const TQAnnotation>> out;
    const Set* here = annotationSetAt(s, offset);
    if (here == nullptr) return out;
    // At offset 0 there is no character before, so the whole set counts as starting there.
    // Elsewhere a comment over 4 to 9 is reported at 4, since the set at 3 lacks it, and not at 5,
    // since the set at 4 has it.
    const Set* before = offset > 0 ? annotationSetAt(s, offset - 1) : nullptr;
    for (const auto& member : *here) {
        const auto* annotation = objectCast<const TQAnnotation>(member.get());
        if (annotation == nullptr || (before != nullptr && before->containsObject(*annotation))) continue;
        out.emplace_back(annotation);
    }
    // findNextAnnotation takes the first entry above its bound, so it relies on this order to hand
    // out comments that share a start one after another.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->compareToAnnotation(*b) < 0; });
    return out;
}

// Each turn of the loop returns or moves part and location on; s is the text holding the location
// and fine the offset in it. To step through comments, call again with the range handed back and
// the identifier found: with 3 and 7 starting at one place, bound 0 gives 3, bound 3 gives 7, and
// bound 7 goes on to later text.
Ref<const TQAnnotation> findNextAnnotation(const AttributedString& mainText, Ref<const TQDocumentTextRange>& range,
                                           std::uint64_t annotationID) {
    Ref<const TQDocumentPart> part = range->documentPart();
    TQTextLocation location = range->startLocation()->location();
    std::uint64_t lowest = annotationID;
    // Cleared once part and location are read from it, so that a return without a hit leaves the
    // caller a null range.
    range = nullptr;
    const Ref<const AttributedString> main(&mainText);
    while (true) {
        const bool inNote = part->type() == kDP_Note;
        Ref<const AttributedString> root = main;
        if (inNote) {
            if (!part->note() || !part->note()->text()) {
                TQLog_imp(1, QStringLiteral("findNextAnnotation - bum note document part"));
                return {};
            }
            root = part->note()->text();
        }
        if (location.rootOffset >= root->length()) return {};
        const Ref<const AttributedString> s = attributedStringEnclosingTextLocation(root, location);
        if (!s) {
            location = TQTextLocationMakePlain(location.rootOffset + 1);
            continue;
        }
        const std::uint64_t fine = TQTextLocationGetFineOffset(location);
        const std::uint64_t length = s->length();
        std::uint64_t dig = length;
        std::uint64_t end = length;
        if (fine < length) {
            for (const auto& annotation : annotationsStartingAtOffset(*s, fine)) {
                if (annotation->annotationID() <= lowest) continue;
                const Range covered = rangeOfAnnotationWithIDAtOffset(*s, annotation->annotationID(), fine);
                range = DTR::documentTextRangeWithDocumentPartRange(part,
                                                                    TQTextLocationRangeMake(covered.length, location));
                return annotation;
            }
            // A cell is not searched for tables, nor a note for notes. In a cell of a note the
            // mask is 0 and dig stays at the text's end.
            const std::uint32_t mask =
                (location.inTableCell ? 0u : TQDiggingPlaceTable) | (inNote ? 0u : TQDiggingPlaceNote);
            if (mask != 0) {
                const std::uint64_t found = searchForNextDigginingPlace(*s, mask, fine, false);
                if (found != kNotFound) dig = found;
            }
            // Read no further than the next digging place: where the comments' run goes on past it
            // does not matter there, and reading to the text's end at every note is quadratic.
            Range run{fine, 0};
            // With a table or note at fine itself, dig equals fine, and the range must still be
            // one character long. An empty run would leave end at fine, and the step below would
            // set the same location for ever.
            s->attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, fine, &run,
                                                            Range{fine, std::max(dig, fine + 1) - fine});
            end = run.location + run.length;
            lowest = 0;
        }
        // Moves to the next change of comments, or to the digging place so that comments starting
        // on its character are seen first. With fine 10, dig 14 and a run ending at 12, the walk
        // stops at 12, then at 14; there the run ends at 15, past dig, and the table or note is
        // entered.
        if (end < dig || (end == dig && end < length)) {
            location = TQTextLocationMakeByChangingFineOffset(end, location);
            continue;
        }
        if (dig < end) {
            const char16_t c = s->unitAtIndex(dig);
            if (c == TQNoteCharacter) {
                const auto* note = s->attributesAtIndex(dig)->valueForKey<TQNote>(kInlineNoteKey);
                if (note == nullptr) {
                    location = TQTextLocationMakeByChangingFineOffset(dig + 1, location);
                    continue;
                }
                // The part keeps the place of the note's character, cell included, as a hint for
                // finding the way back.
                part = TQDocumentPart::documentPartWithNoteNoteTextLocationHint(
                    Ref<const TQNote>(note), TQTextLocationMakeByChangingFineOffset(dig, location));
                location = TQTextLocationMakePlain(0);
            } else {
                location = TQTextLocationMakeTableCell(dig, 0, 0);
            }
            continue;
        }
        // The cell's text is used up. Cells are taken by ascending index: in a table of four, cell
        // 2 leads to cell 3, and after that the walk leaves the table.
        if (location.inTableCell) {
            const Ref<const TQTable> table = tableAtTextLocation(*root, location);
            const std::uint64_t tableOffset = location.rootOffset;
            const std::uint64_t cell = location.locationInTableCell.cellIndex;
            if (table && cell + 1 < table->cells().size()) {
                location = TQTextLocationMakeTableCell(tableOffset, cell + 1, 0);
            } else if (tableOffset + 1 < root->length() && root->unitAtIndex(tableOffset + 1) == TQTableCharacter &&
                       root->attributesAtIndex(tableOffset + 1)->valueForKey<TQTable>(kInlineTableKey)) {
                location = TQTextLocationMakeTableCell(tableOffset + 1, 0, 0);
            } else {
                location = TQTextLocationMakePlain(tableOffset + 1);
            }
            continue;
        }
        if (inNote) {
            const TQTextLocation at = findNoteTextLocationWithDocumentPart(mainText, *part);
            if (TQTextLocationNotFound(at)) return {};
            // Steps past the note's character; going back to the character itself would enter the
            // same note again without end.
            location = TQTextLocationStepCharacters(1, at);
            part = TQDocumentPart::mainColumnPart();
            continue;
        }
        return {};
    }
}

// Stops at the first comment, so the whole text is walked only when there is none.
bool probeForAnnotations(const AttributedString& mainText) {
    Ref<const DTR> range =
        DTR::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(), TQTextLocationMakePlain(0));
    return findNextAnnotation(mainText, range, 0) != nullptr;
}

Ref<const TQAnnotation> getMostRelevantAnnotationForOffset(const AttributedString& s, std::uint64_t offset) {
    const Set* here = annotationSetAt(s, offset);
    if (here == nullptr) return {};
    Ref<const TQAnnotation> best;
    std::uint64_t bestDistance = 0;
    for (const auto& member : *here) {
        const auto* annotation = objectCast<const TQAnnotation>(member.get());
        if (annotation == nullptr) continue;
        const Range covered = rangeOfAnnotationWithIDAtOffset(s, annotation->annotationID(), offset);
        if (covered.location == kNotFound) continue;
        // For offset 10 and comments starting at 2 and 7 the distances are 8 and 3, so the second
        // wins. The unsigned subtraction relies on the covered range starting no later than
        // offset.
        const std::uint64_t distance = offset - covered.location;
        if (!best || distance < bestDistance ||
            (distance == bestDistance && annotation->annotationID() > best->annotationID())) {
            best = Ref<const TQAnnotation>(annotation);
            bestDistance = distance;
        }
    }
    return best;
}

// Copies on the first real removal, so the given string is never changed and an untouched one
// costs no copy.
Ref<const AttributedString>
stringByRemovingSplitAnnotationsAtStartEnd(const Ref<const AttributedString>& s,
                                           const std::vector<Ref<const TQAnnotation>>& atStart,
                                           const std::vector<Ref<const TQAnnotation>>& atEnd) {
    Ref<AttributedString> copy;
    const auto removeAround = [&](const std::vector<Ref<const TQAnnotation>>& annotations, std::uint64_t offset) {
        for (const auto& annotation : annotations) {
            const AttributedString& current = copy ? *copy : *s;
            const Range covered = rangeOfAnnotationWithIDAtOffset(current, annotation->annotationID(), offset);
            if (covered.location == kNotFound || covered.length == 0) continue;
            if (!copy) copy = makeRef<AttributedString>(*s);
            // The member is looked up by identifier, as the caller's object need not be the one
            // stored in this text. It is held by reference before the removal changes the sets.
            const Set* set = annotationSetAt(*copy, offset);
            Ref<const TQAnnotation> member;
            if (set != nullptr)
                for (const auto& m : *set)
                    if (const auto* a = objectCast<const TQAnnotation>(m.get());
                        a && a->annotationID() == annotation->annotationID())
                        member = Ref<const TQAnnotation>(a);
            if (member)
                annotationBottleneckWithAnnotationOperationRange(*copy, member, kTQAnnotationOperationRemove, covered);
        }
    };
    // Without this the last index, length minus 1, would wrap round for an empty text.
    if (s->length() == 0) return s;
    removeAround(atStart, 0);
    removeAround(atEnd, s->length() - 1);
    return copy ? Ref<const AttributedString>(copy) : s;
}

}  // namespace kavrit
