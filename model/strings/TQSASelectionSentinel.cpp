/*
 * Marks a selection inside model text with special characters and later turns them back into a
 * text location range. Adding and removing at a known range share one bottleneck, which finds the
 * string to edit (main text, table cell or a copy of a note's text) and puts a changed note back.
 * Scanning needs no range: it collects the marked characters, works out the selection as it lies
 * without them, then deletes them, first in the main text and then in each note. What links the
 * two ways is kSelectionSentinelKey, set on insertion and required by the scan.
 */
#include "model/strings/TQSASelectionSentinel.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQNoteEnumerator.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQNote.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <optional>
#include <vector>

namespace kavrit {

namespace {

const QString kBottleneck = QStringLiteral("removeAddSentinelsBottleneckWithTextLocationRange");
const QString kScan = QStringLiteral("scanAndRemoveSentinelsToTextLocationRange");

// Tests a span of codes, so it relies on the end character lying between the anchor and the
// insertion point character.
bool isSentinel(char16_t c) { return c >= TQSelectionAnchorCharacter && c <= TQSelectionInsertionPointCharacter; }

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// Deletes the sentinel at the index; anything else there is text and stays.
bool deleteSentinelAtIndex(AttributedString& s, std::uint64_t index) {
    if (index >= s.length() || !isSentinel(unitAt(s, index))) return false;
    s.deleteCharactersInRange({index, 1});
    return true;
}

// The range counts in the text without sentinels, for adding and removing alike. Adding {2, 3} to
// "abcdef" puts the anchor at 2 and the end at 6, one further because of the anchor. Removing
// deletes the anchor at 2 first, which moves the end to 5, that is 2 + 3.
void editSentinels(AttributedString& target, Range range, bool remove) {
    if (remove) {
        // If the first sentinel is missing, the second is not tried; a range of length 0 has just
        // the one.
        if (!deleteSentinelAtIndex(target, range.location) ||
            (range.length != 0 && !deleteSentinelAtIndex(target, range.location + range.length)))
            TQLog_imp(1, "%1: no sentinel to remove", kBottleneck);
        return;
    }
    if (range.length == 0) {
        insertSentinelAtIndex(target, TQSelectionInsertionPointCharacter, range.location);
    } else {
        insertSentinelAtIndex(target, TQSelectionAnchorCharacter, range.location);
        insertSentinelAtIndex(target, TQSelectionEndCharacter, range.location + 1 + range.length);
    }
}

// One marked sentinel found by the walk.
struct Mark {
    TQTextLocation location;
    char16_t character;
};

// The marked sentinels of s and its cells, in reading order.
std::vector<Mark> markedSentinels(const AttributedString& s) {
    static const TQCharacterSet set{TQSelectionAnchorCharacter, TQSelectionEndCharacter,
                                    TQSelectionInsertionPointCharacter};
    std::vector<Mark> marks;
    TQTextLocation location = TQTextLocationMakePlain(0);
    while (TQTextLocationRootOffset(location) < s.length()) {
        const TQTextLocation found = searchForNextCharacterFromSet(s, set, location, false);
        if (TQTextLocationNotFound(found)) break;
        // A character with a sentinel's code but without the key is ordinary text: it is neither
        // reported nor removed by the scan.
        const Ref<const Dictionary> attributes = attributesAtTextLocation(s, found);
        if (attributes && attributes->containsKey(kSelectionSentinelKey))
            marks.push_back({found, characterAtTextLocation(s, found)});
        location = TQTextLocationStepCharacters(1, found);
    }
    return marks;
}

// A cell is identified by the root offset of its table and its index there; the offset inside the
// cell plays no part.
bool sameCell(TQTextLocation a, TQTextLocation b) {
    return a.inTableCell && b.inTableCell && a.rootOffset == b.rootOffset &&
           a.locationInTableCell.cellIndex == b.locationInTableCell.cellIndex;
}

// Where a location comes to lie once every mark is removed.
TQTextLocation locationWithoutMarks(TQTextLocation l, const std::vector<Mark>& marks) {
    // Marks in the main text before the location move its root offset, also when that is the place
    // of a table; marks in the same cell move the offset inside it. With marks at 2 and 6,
    // location 2 stays 2 and location 6 becomes 5. A mark does not count for its own place.
    std::uint64_t before = 0, beforeInCell = 0;
    for (const Mark& m : marks) {
        if (!m.location.inTableCell && m.location.rootOffset < l.rootOffset) ++before;
        if (l.inTableCell && sameCell(m.location, l) &&
            m.location.locationInTableCell.offsetInsideCell < l.locationInTableCell.offsetInsideCell)
            ++beforeInCell;
    }
    l.rootOffset -= before;
    if (l.inTableCell) l.locationInTableCell.offsetInsideCell -= beforeInCell;
    return l;
}

// The selection the marks give, in the text without them.
std::optional<TQTextLocationRange> selectionOfMarks(const std::vector<Mark>& marks) {
    // The first end or insertion point in reading order settles the result. An anchor is just
    // remembered, a later one replacing it, and an anchor without an end gives no selection.
    const Mark* anchor = nullptr;
    for (const Mark& m : marks) {
        switch (m.character) {
        case TQSelectionAnchorCharacter: anchor = &m; break;
        case TQSelectionEndCharacter: {
            if (!anchor) {
                TQLog_imp(1, "%1: found end without anchor", kScan);
                return std::nullopt;
            }
            // The offsets are subtracted below, which has a meaning only when both count in the
            // same text.
            if (!TQTextLocationsFit(anchor->location, m.location)) {
                TQLog_imp(1, "%1: anchore and end don't fit", kScan);
                return std::nullopt;
            }
            const std::uint64_t from = TQTextLocationGetFineOffset(anchor->location);
            const std::uint64_t to = TQTextLocationGetFineOffset(m.location);
            std::uint64_t between = 0;
            for (const Mark& other : marks)
                if (TQTextLocationsFit(other.location, anchor->location)) {
                    const std::uint64_t at = TQTextLocationGetFineOffset(other.location);
                    if (at > from && at < to) ++between;
                }
            // The 1 taken off is the anchor itself: an anchor at 2 and an end at 6 give length 3,
            // the length that was marked.
            return TQTextLocationRangeMake(to - 1 - from - between, locationWithoutMarks(anchor->location, marks));
        }
        case TQSelectionInsertionPointCharacter:
            return TQTextLocationRangeMake(0, locationWithoutMarks(m.location, marks));
        default: break;
        }
    }
    return std::nullopt;
}

// Removes the marks, last first, so that the places of the earlier ones stay; cells are changed
// in private copies of their tables, each table copied once.
void removeMarks(const Ref<AttributedString>& s, const std::vector<Mark>& marks) {
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        const Ref<AttributedString> target = mutableAttributedStringEnclosingTextLocation(s, it->location, &cache);
        if (target) deleteSentinelAtIndex(*target, TQTextLocationGetFineOffset(it->location));
    }
}

// The selection of s (and its cells), every marked sentinel removed.
std::optional<TQTextLocationRange> scanString(const Ref<AttributedString>& s) {
    const std::vector<Mark> marks = markedSentinels(*s);
    if (marks.empty()) return std::nullopt;
    std::optional<TQTextLocationRange> selection = selectionOfMarks(marks);
    removeMarks(s, marks);
    return selection;
}

}  // namespace

// An index equal to the length appends.
void insertSentinelAtIndex(AttributedString& s, char16_t sentinel, std::uint64_t index) {
    if (index > s.length()) {
        TQLog_imp(1, "%1: bad text location", kBottleneck);
        return;
    }
    // The sentinel takes the attributes of the character it is put before, or of the last one at
    // the end: in a string of length 5, index 5 reads from 4. This keeps paragraph attributes
    // uniform around it. An empty string has nothing to copy.
    Ref<Dictionary> attributes;
    if (s.length() != 0)
        attributes = makeRef<Dictionary>(*s.attributesAtIndex(index < s.length() ? index : s.length() - 1));
    else
        attributes = Dictionary::make();
    // A sentinel is no part of an inline element standing there.
    for (const QString& key : allInlineAttributes()) attributes->removeObjectForKey(key);
    // Without this key the scan would take the character for text and leave it in place.
    attributes->setObjectForKey(ObjectRef(TQBool::yes()), kSelectionSentinelKey);
    s.insertAttributedStringAtIndex(AttributedString(QString(QChar(sentinel)), attributes), index);
}

// A null part means the main text, as does the main column. Bad input is logged and leaves the
// text unmarked; a null string returns without a log.
void removeAddSentinelsBottleneckWithTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                       const TQDocumentPart* part, bool remove) {
    if (!s) return;
    if (part && part->type() != kDP_MainColumn && part->type() != kDP_Note) {
        TQLog_imp(1, "%1: bad document part", kBottleneck);
        return;
    }
    const TQTextLocation location = range.location;
    // Locations inside an inline element's own text are refused; plain text and table cells go on.
    if (TQTextLocationInlineType(location) != TQInlineLocationType::Plain || TQTextLocationNotFound(location)) {
        TQLog_imp(1, "%1: bad text location", kBottleneck);
        return;
    }
    const bool inNote = part && part->type() == kDP_Note;
    if (inNote && !part->note()) {
        TQLog_imp(1, "%1: bad document part", kBottleneck);
        return;
    }
    // The note is changed in a copy of its text, put into s as a new note at the end.
    const Ref<AttributedString> base = inNote ? makeRef<AttributedString>(*part->note()->text()) : s;
    // For a location in a table cell this is the cell's text, otherwise base itself, so the limits
    // below are those of the string really edited.
    const Ref<AttributedString> target = mutableAttributedStringEnclosingTextLocation(base, location, nullptr);
    const Range fine = TQTextLocationRangeGetRange(range);
    const std::uint64_t last = fine.location + fine.length;
    if (!target || fine.location > target->length() || last > target->length()) {
        TQLog_imp(1, "%1: bad text location", kBottleneck);
        return;
    }
    // Looked up before the edit: a note that is not found in s ends the call with nothing changed
    // and nothing logged.
    std::optional<TQTextLocation> noteLocation;
    if (inNote) {
        const TQTextLocation at = findNoteTextLocationWithDocumentPart(*s, *part);
        if (TQTextLocationNotFound(at)) return;
        noteLocation = at;
    }
    editSentinels(*target, fine, remove);
    if (!noteLocation) return;
    const TQNote& note = *part->note();
    // Built from base and not from target, since target may be just one cell within the note's
    // text. The stream of the old note is kept.
    const Ref<const TQNote> changed = TQNote::noteWithTextStream(*base, Ref<TQNoteStream>(note.stream()));
    // The string holding the note's character may itself be a table cell. The new note replaces
    // the old one on that single character; part is not updated and still refers to the old note.
    if (const Ref<AttributedString> holder = mutableAttributedStringEnclosingTextLocation(s, *noteLocation, nullptr))
        holder->addAttributeValueRange(kInlineNoteKey, changed, {TQTextLocationGetFineOffset(*noteLocation), 1});
}

void insertSelectionSentinelsForTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                  const TQDocumentPart* part) {
    removeAddSentinelsBottleneckWithTextLocationRange(s, range, part, false);
}

// Expects the range that was used for inserting, counted without the sentinels.
void removeSelectionSentinelsForTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange range,
                                                  const TQDocumentPart* part) {
    removeAddSentinelsBottleneckWithTextLocationRange(s, range, part, true);
}

// The result is a copy even when the range or the part is refused; it then carries no sentinels.
Ref<AttributedString> attributedStringByInsertingSelectionSentinels(const AttributedString& s,
                                                                    TQTextLocationRange range,
                                                                    const TQDocumentPart* part) {
    const auto copy = makeRef<AttributedString>(s);
    insertSelectionSentinelsForTextLocationRange(copy, range, part);
    return copy;
}

bool scanAndRemoveSentinelsToTextLocationRange(const Ref<AttributedString>& s, TQTextLocationRange* range,
                                               Ref<const TQDocumentPart>* part, bool digInNotes) {
    // Both results are given defaults up front, so on false they hold an empty range at 0 and the
    // main column.
    if (range) *range = TQTextLocationRangeMake(0, TQTextLocationMakePlain(0));
    if (part) *part = TQDocumentPart::mainColumnPart();
    if (!s) return false;
    std::optional<TQTextLocationRange> selection = scanString(s);
    Ref<const TQNote> selectionNote;
    // Notes are cleared of their marks whether searched or not; a selection counts from the
    // first note that gives one, when the main text gave none.
    const Ref<TQNewNoteEnumerator> notes = TQNewNoteEnumerator::noteEmumeratorWithString(s);
    while (const Ref<const TQNote> note = notes->nextNote()) {
        const std::optional<TQTextLocationRange> inNote = scanString(note->skankyGetMutableAttributedString());
        // With digInNotes false a selection in a note is dropped, though its marks are already
        // gone by then. One from the main text or an earlier note is not replaced.
        if (inNote && digInNotes && !selection) {
            selection = inNote;
            selectionNote = note;
        }
    }
    // False does not mean that s is unchanged: marks that gave no selection have been removed.
    if (!selection) return false;
    if (range) *range = *selection;
    if (part && selectionNote) *part = TQDocumentPart::documentPartWithNote(selectionNote);
    return true;
}

}  // namespace kavrit
