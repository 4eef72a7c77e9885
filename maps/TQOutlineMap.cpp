/*
 * Merges the autotitles and the bookmarks into one list of outline rows in text order, and
 * converts indexes and ranges between that list and its sources. The merge in readNextElement
 * compares only the next entry of each source, which is why addBookmark keeps its items sorted.
 * updateWithAutotitleMap runs the merge through two read cursors, once to compare with the stored
 * rows and again to rebuild them. The lookups afterwards read the stored rows and so answer for
 * the last update.
 */
#include "maps/TQOutlineMap.h"

#include "maps/TQAutotitleMap.h"

#include "model/content/TQBookmark.h"

#include "base/Log.h"

#include "platform/foundation/Invariant.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

// May be followed by normal execution, so callers still return a fallback value after it.
void reportBadIndex(const QString& message) {
    TQLog_imp(1, message);
    if constexpr (kTQCheckInvariants) TQInvariantViolated(message.toUtf8().constData());
}

// The place that decides the order: for a bookmark in a note this is the note's location, not the
// location inside the note's text.
TQTextLocation standingLocation(const TQBookmarksMapItem& item) {
    return item.inNote ? item.noteTextLocation : item.textLocation;
}

bool isStructureRow(const TQOutlineMapElement& e) { return e.fIsAutotitle && e.fSpec.index == 0; }

// Leaves out fIsOpen on purpose of the comparison: freshly read rows come with true, so a closed
// row would otherwise count as changed at every update. Objects are compared by identity, not by
// content.
bool sameRow(const TQOutlineMapElement& a, const TQOutlineMapElement& b) {
    return a.fIsAutotitle == b.fIsAutotitle && a.fOriginalIndex == b.fOriginalIndex &&
           a.fObject.get() == b.fObject.get() && a.marker == b.marker &&
           a.fObjectIdentification == b.fObjectIdentification && a.fGivenNumber == b.fGivenNumber &&
           TQAutotitleFlowSpecsEqual(a.fSpec, b.fSpec);
}

}  // namespace

// Two bookmarks in the same note have equal note locations, so their locations in the text break
// the tie. If only one is in a note, the standing locations alone decide.
int TQBookmarksMapItemCompare(const TQBookmarksMapItem& a, const TQBookmarksMapItem& b) {
    if (a.inNote && b.inNote) {
        const int notes = TQTextLocationsCompare(a.noteTextLocation, b.noteTextLocation);
        return notes != 0 ? notes : TQTextLocationsCompare(a.textLocation, b.textLocation);
    }
    return TQTextLocationsCompare(standingLocation(a), standingLocation(b));
}

int TQBookmarksMapItemCompareWithTextLocation(const TQBookmarksMapItem& item, TQTextLocation location) {
    return TQTextLocationsCompare(standingLocation(item), location);
}

// ---- Bookmarks map

void TQBookmarksMap::addBookmark(ObjectRef rendering, Ref<const TQBookmark> bookmark, TQTextLocation textLocation,
                                 bool inNote, TQTextLocation noteTextLocation, std::int32_t marker) {
    // Empty names would all collide under one target.
    if (!bookmark || bookmark->xRefTargetID().isEmpty()) return;
    TQBookmarksMapItem item{.rendering = std::move(rendering),
                            .bookmark = std::move(bookmark),
                            .marker = marker,
                            .textLocation = textLocation,
                            .inNote = inNote,
                            .noteTextLocation = noteTextLocation};
    if (items_.size() == items_.capacity()) items_.reserve(items_.capacity() + kGrowth);
    // Searches from the back, which ends at once when bookmarks arrive in text order. The strict
    // comparison puts an item after those equal to it, so bookmarks at the same location keep the
    // order in which they were added.
    std::size_t at = items_.size();
    while (at > 0 && TQBookmarksMapItemCompare(item, items_[at - 1]) < 0) --at;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

std::optional<TQBookmarksMapItem> TQBookmarksMap::itemAtIndex(std::uint64_t index) const {
    if (index >= items_.size()) {
        reportBadIndex(TQFormat(QStringLiteral("TQBookmarksMap: index %1 outside bounds"), index));
        return std::nullopt;
    }
    return items_[index];
}

// ---- Outline map

void TQOutlineMap::startReadIteration() {
    autotitleReadIndex_ = 0;
    bookmarkReadIndex_ = 0;
}

// Both sources must be sorted by location. Returns false and leaves the row untouched once both
// are used up.
bool TQOutlineMap::readNextElement(TQOutlineMapElement& row) {
    const std::uint64_t autotitles = autotitleElements_ ? autotitleElements_->size() : 0;
    const std::uint64_t bookmarks = bookmarkItems_ ? bookmarkItems_->size() : 0;
    const bool autotitleLeft = autotitleReadIndex_ < autotitles;
    const bool bookmarkLeft = bookmarkReadIndex_ < bookmarks;
    if (!autotitleLeft && !bookmarkLeft) return false;
    bool takeBookmark = !autotitleLeft;
    if (autotitleLeft && bookmarkLeft)
        takeBookmark = TQBookmarksMapItemCompareWithTextLocation(
                           (*bookmarkItems_)[bookmarkReadIndex_],
                           TQTextLocationMakePlain((*autotitleElements_)[autotitleReadIndex_].offset)) < 0;
    // At equal locations the autotitle goes first: with an autotitle at offset 40, a bookmark at
    // 39 precedes it and one at 40 follows it.
    if (takeBookmark) {
        const TQBookmarksMapItem& item = (*bookmarkItems_)[bookmarkReadIndex_];
        row = TQOutlineMapElement{.fIsAutotitle = false,
                                  .fOriginalIndex = bookmarkReadIndex_,
                                  .fObject = item.rendering,
                                  .marker = item.marker,
                                  .fObjectIdentification = item.bookmark ? item.bookmark->runtimeIdentification() : 0,
                                  .fGivenNumber = 0,
                                  .fSpec = kTQOutlineBookmarkSpec,
                                  .fIsOpen = true};
        ++bookmarkReadIndex_;
    } else {
        const TQAutotitleMapElement& e = (*autotitleElements_)[autotitleReadIndex_];
        row = TQOutlineMapElement{.fIsAutotitle = true,
                                  .fOriginalIndex = autotitleReadIndex_,
                                  .fObject = e.autotitle,
                                  .marker = e.marker,
                                  .fObjectIdentification = e.identification,
                                  .fGivenNumber = e.position,
                                  .fSpec = e.flowSpec,
                                  .fIsOpen = true};
        ++autotitleReadIndex_;
    }
    return true;
}

// Returns true if the rows were rebuilt and false if the stored ones still hold. A forced update
// returns true even when nothing differs.
bool TQOutlineMap::updateWithAutotitleMap(const TQAutotitleMap* autotitleMap, const TQBookmarksMap* bookmarksMap,
                                          bool forceUpdate) {
    // These point into the maps' own lists, so both maps must outlive any further reading through
    // the cursors.
    autotitleElements_ = autotitleMap ? &autotitleMap->elements() : nullptr;
    bookmarkItems_ = bookmarksMap ? &bookmarksMap->items() : nullptr;
    autotitleMapMax_ = autotitleElements_ ? autotitleElements_->size() : 0;
    bookmarkMapMax_ = bookmarkItems_ ? bookmarkItems_->size() : 0;
    const std::uint64_t total = autotitleMapMax_ + bookmarkMapMax_;
    // Besides saving a useless comparison, this keeps elements_[i] below in bounds, because the
    // comparison then runs only with equal counts.
    if (total != elements_.size()) forceUpdate = true;

    TQOutlineMapElement row;
    if (!forceUpdate) {
        startReadIteration();
        bool same = true;
        for (std::size_t i = 0; same && readNextElement(row); ++i) same = sameRow(row, elements_[i]);
        if (same) return false;
    }
    std::vector<TQOutlineMapElement> rows;
    rows.reserve(total);
    // The comparison above may have moved the cursors, so the rebuild has to start again from the
    // beginning.
    startReadIteration();
    while (readNextElement(row)) {
        if (isStructureRow(row)) {
            // The old rows are still in elements_ here, and that is why the new list is built
            // aside and moved in after the loop. The match is by identification, so a closed
            // heading stays closed when rows before it come or go; a heading not found starts
            // open.
            const auto old = std::find_if(elements_.begin(), elements_.end(), [&](const TQOutlineMapElement& e) {
                return e.fIsAutotitle && e.fObjectIdentification == row.fObjectIdentification;
            });
            row.fIsOpen = old == elements_.end() || old->fIsOpen;
        }
        rows.push_back(row);
    }
    elements_ = std::move(rows);
    return true;
}

std::vector<bool> TQOutlineMap::disclosureStates() const {
    std::vector<bool> states;
    states.reserve(elements_.size());
    for (const TQOutlineMapElement& e : elements_) states.push_back(e.fIsOpen);
    return states;
}

// States are matched to rows by position alone, so a list of another size is ignored as a whole.
void TQOutlineMap::setDisclosureStates(const std::vector<bool>& states) {
    if (states.size() != elements_.size()) return;
    for (std::size_t i = 0; i < states.size(); ++i) elements_[i].fIsOpen = states[i];
}

// A row past the end gives the autotitle count of the last update, which works as an end index. A
// bookmark row is logged and gives 0, which is also the index of the first autotitle.
std::uint64_t TQOutlineMap::autotitleMapIndexWithOutlineMapIndex(std::uint64_t row) const {
    if (row >= elements_.size()) return autotitleMapMax_;
    if (elements_[row].fIsAutotitle) return elements_[row].fOriginalIndex;
    TQLog_imp(1, QStringLiteral("autotitleMapIndexWithOutlineMapIndex, not an autotitle element"));
    return 0;
}

std::uint64_t TQOutlineMap::bookmarkMapIndexWithOutlineMapIndex(std::uint64_t row) const {
    if (row >= elements_.size()) return bookmarkMapMax_;
    if (!elements_[row].fIsAutotitle) return elements_[row].fOriginalIndex;
    TQLog_imp(1, QStringLiteral("bookmarkMapIndexWithOutlineMapIndex, not a bookmark element"));
    return 0;
}

// The range must start at an autotitle row and stop before another one or at the end of the list.
// With rows A0, B0, A1, A2, where B0 is a bookmark, rows {0, 2} stop before A1 and give autotitles
// {0, 1}.
Range TQOutlineMap::autotitleMapRangeWithOutlineMapRange(Range rows) const {
    const std::uint64_t n = elements_.size();
    // The first test must come first: it keeps the index in bounds and the subtraction from
    // wrapping.
    if (rows.location < n && elements_[rows.location].fIsAutotitle && rows.length <= n - rows.location) {
        const std::uint64_t first = elements_[rows.location].fOriginalIndex;
        if (rows.end() == n) return Range{first, autotitleMapMax_ - first};
        if (elements_[rows.end()].fIsAutotitle) return Range{first, elements_[rows.end()].fOriginalIndex - first};
    }
    TQLog_imp(1, QStringLiteral("autotitleMapRangeWithOutlineMapRange, bad range"));
    return Range{0, 0};
}

// An unknown index gives the row count, so the index one past the last autotitle maps to one past
// the last row.
std::uint64_t TQOutlineMap::outlineMapIndexWithAutotitleMapIndex(std::uint64_t index) const {
    for (std::uint64_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].fIsAutotitle && elements_[i].fOriginalIndex == index) return i;
    return elements_.size();
}

// Bookmarks between the autotitles are included. With rows A0, B0, A1, A2, autotitles {0, 1} give
// rows {0, 2}, and autotitles {1, 2} give rows {2, 2}.
Range TQOutlineMap::outlineMapRangeWithAutotitleRange(Range range) const {
    const std::uint64_t first = outlineMapIndexWithAutotitleMapIndex(range.location);
    const std::uint64_t last = outlineMapIndexWithAutotitleMapIndex(range.end());
    return Range{first, last > first ? last - first : 0};
}

// Extends a structure row over everything below it, up to the next structure row of the same or a
// lower level number. For structure rows of levels 1, 2, 2, 1, row 0 gives {0, 3} and row 1 gives
// {1, 1}. Bookmarks and other autotitles do not end the range; asked for directly, they stand
// alone.
Range TQOutlineMap::quantizeMapIndex(std::uint64_t row) const {
    const std::uint64_t n = elements_.size();
    if (row >= n) {
        reportBadIndex(TQFormat(QStringLiteral("index %1 out of bounds: %2"), row, n));
        return Range{std::uint64_t(kNotFound), 0};
    }
    const TQOutlineMapElement& heading = elements_[row];
    if (!isStructureRow(heading)) return Range{row, 1};
    std::uint64_t end = row + 1;
    while (end < n && !(isStructureRow(elements_[end]) && elements_[end].fSpec.level <= heading.fSpec.level)) ++end;
    return Range{row, end - row};
}

// The hint only sets where the search begins: first from there to the end, then backwards to the
// start. A wrong hint costs time but misses no row, though it can decide which of several matches
// is found.
std::uint64_t TQOutlineMap::outlineMapIndexWithObjectUniqueID(std::uint64_t identification, bool isAutotitle,
                                                              std::uint64_t hint) const {
    const std::uint64_t n = elements_.size();
    if (hint >= n) hint = 0;
    const auto matches = [&](std::uint64_t i) {
        return elements_[i].fIsAutotitle == isAutotitle && elements_[i].fObjectIdentification == identification;
    };
    for (std::uint64_t i = hint; i < n; ++i)
        if (matches(i)) return i;
    // The test runs before the decrement, so the first row checked is hint - 1, the last is 0, and
    // a hint of 0 skips the loop.
    for (std::uint64_t i = hint; i-- > 0;)
        if (matches(i)) return i;
    return kNotFound;
}

// The marker is not printed, so two dumps can look alike although sameRow sees a difference.
QString TQOutlineMap::description() const {
    QString out;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const TQOutlineMapElement& e = elements_[i];
        out += TQFormat(QStringLiteral("%1\nfIsAutotitle: %2\nfOriginalIndex: %3\nfObject: %4\n"
                                       "fObjectIdentification: %5\nfGivenNumber: %6\nfSpec: %7\nfIsOpen: %8\n"),
                        static_cast<std::uint64_t>(i), e.fIsAutotitle, e.fOriginalIndex, e.fObject,
                        e.fObjectIdentification, e.fGivenNumber, TQAutotitleFlowSpecToString(e.fSpec), e.fIsOpen);
    }
    return out;
}

}  // namespace kavrit
