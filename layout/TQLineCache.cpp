/*
 * Finds lines of the previous layout for offsets in the edited text. An offset is first checked
 * against the refresh ranges or the damage, then mapped to the old text, then sought with a cursor
 * of four levels. Each level takes its range and children from the one above, so the levels must
 * be loaded from page down to line. The cursor stays where a lookup ends, which makes lookups in
 * text order cheap and means that even a failed lookup can move it.
 */
#include "layout/TQLineCache.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// The plan's lines are scattered over the heap and a long plan outgrows the caches: while the
// caller works on one line, the next ones are fetched.
constexpr std::uint64_t kLinesFetchedAhead = 2;

// One prefetch is issued for each 64 bytes of the object. A prefetch is only a hint and changes no
// state of the cache.
void prefetchLine(const TQLineStrike* line) {
    const char* bytes = reinterpret_cast<const char*>(line);
    for (std::size_t at = 0; at < sizeof(TQLineStrike); at += 64) __builtin_prefetch(bytes + at);
}

}  // namespace

TQLineCacheImp::TQLineCacheImp(const TQPlannedPages& plannedPages, TQTextModelDemage demage,
                               Ref<TQRefreshRangeArray> refreshRanges)
    : plannedPages_(&plannedPages), numberOfPlannedPages_(plannedPages.size()),
      refreshRanges_(std::move(refreshRanges)) {
    // With refresh ranges or a cosmetic damage the three damage fields stay 0. No offset then
    // counts as damaged, and each maps to itself.
    if (!refreshRanges_ && !demage.cosmetic) {
        demageStart_ = demage.start;
        // The given end is an old offset; adding the length change makes it a new one. Start 10,
        // end 12 and change +3 give the new range 10 to 15 and a reversed change of -3, so new 15
        // is old 12.
        const std::int64_t end = std::int64_t(demage.end) + demage.delta;
        // The end is held at the start when a deletion leaves nothing. Deleting 10 to 14 gives an
        // empty range at 10, and new 10 maps to old 14.
        demageEnd_ = end > std::int64_t(demageStart_) ? std::uint64_t(end) : demageStart_;
        reveresedDelta_ = -demage.delta;
    }
    start();
}

void TQLineCacheImp::start() {
    loadFirstPage();
    loadFirstFlachta();
    loadFirstColumn();
    loadFirstLine();
}

// ---- loading

void TQLineCacheImp::setPage(std::uint64_t index) {
    const TQPlannedPage& page = plannedPageAtIndex(index);
    page_.index = index;
    page_.start = page.startLineOffset();
    page_.end = page.endLineOffset();
    currPageFlachtas_ = &page.flachtas();
    page_.count = currPageFlachtas_->size();
}

// Relies on flachta_.count, which the callers set from the page beforehand; a stale count could
// let an index past the page's end through.
void TQLineCacheImp::setFlachta(std::uint64_t index) {
    flachta_.index = index;
    if (!currPageFlachtas_ || index >= flachta_.count) {
        // An empty level: an empty range at the start of the level above, no children.
        flachta_.start = flachta_.end = page_.start;
        currFlachtaColumns_ = nullptr;
        column_.count = 0;
        return;
    }
    const TQPlannedFlachta& flachta = *(*currPageFlachtas_)[index];
    currFlachtaColumns_ = &flachta.columns();
    // Without columns there is no line to take an offset from, so the range is an empty one at the
    // page start.
    if (currFlachtaColumns_->empty()) {
        flachta_.start = flachta_.end = page_.start;
    } else {
        flachta_.start = flachta.startLineOffset();
        flachta_.end = flachta.endLineOffset();
    }
}

// Here column_.count becomes the number of lines in the column, not the number of columns; the
// line loaders depend on that.
void TQLineCacheImp::setColumn(std::uint64_t index) {
    column_.index = index;
    if (!currFlachtaColumns_ || index >= currFlachtaColumns_->size()) {
        column_.start = column_.end = flachta_.start;
        currColumnLines_ = nullptr;
        column_.count = 0;
        return;
    }
    const TQPlannedColumn& column = *(*currFlachtaColumns_)[index];
    column_.start = column.startLineOffset();
    column_.end = column.endLineOffset();
    currColumnLines_ = &column.mainFrameLines();
    column_.count = currColumnLines_->size();
}

void TQLineCacheImp::loadFirstPage() {
    // With no pages every level below loads as empty and currLine_ ends up null, so lookups fail
    // without touching a page.
    if (numberOfPlannedPages_ == 0) {
        page_ = Level{};
        currPageFlachtas_ = nullptr;
        return;
    }
    setPage(0);
}

void TQLineCacheImp::loadFirstFlachta() {
    flachta_.count = page_.count;
    setFlachta(0);
}

void TQLineCacheImp::loadLastFlachta() {
    flachta_.count = page_.count;
    setFlachta(page_.count > 0 ? page_.count - 1 : 0);
}

void TQLineCacheImp::loadFirstColumn() {
    column_.count = currFlachtaColumns_ ? currFlachtaColumns_->size() : 0;
    setColumn(0);
}

void TQLineCacheImp::loadLastColumn() {
    const std::uint64_t count = currFlachtaColumns_ ? currFlachtaColumns_->size() : 0;
    setColumn(count > 0 ? count - 1 : 0);
}

void TQLineCacheImp::loadFirstLine() {
    currLineIndex_ = 0;
    currLine_ = column_.count > 0 ? (*currColumnLines_)[0].get() : nullptr;
    currLineOffset_ = column_.start;
}

void TQLineCacheImp::loadLastLine() {
    if (column_.count == 0) {
        currLineIndex_ = 0;
        currLine_ = nullptr;
        currLineOffset_ = column_.start;
        return;
    }
    currLineIndex_ = column_.count - 1;
    currLine_ = (*currColumnLines_)[currLineIndex_].get();
    // The start is counted back from the column's end: an end of 120 and a last line of length 20
    // give 100. The secondary offset comes from the line itself, because lines of length 0 share a
    // location.
    currLineOffset_ = {column_.end.location - currLine_->logicalLength(), currLine_->secondaryOffset()};
}

// Needs at least one page, since the last index is the count minus 1 and would wrap at 0.
// loadPageForOldOffset checks this first.
std::uint64_t TQLineCacheImp::pageEndingAfterOldOffset(TQLineOffset o, std::uint64_t from) const {
    // o lies at or past the end of page i; a page without lines answers as the page before it.
    const auto past = [&](std::uint64_t i) {
        while (i > from && plannedPageAtIndex(i).flachtas().empty()) --i;
        return !TQLineOffsetLess(o, plannedPageAtIndex(i).endLineOffset());
    };
    // The next pages in turn, then a binary search: a jump from the first page to the edit in a
    // long plan visits a few pages, not every page before it.
    std::uint64_t lo = from;
    const std::uint64_t last = numberOfPlannedPages_ - 1;
    for (int step = 0; step < 4; ++step) {
        if (lo >= last || !past(lo)) return lo;
        ++lo;
    }
    // The last page is never tested: it is the answer when no earlier page ends after o, and the
    // later range checks then reject an offset beyond the text.
    std::uint64_t hi = last;
    while (lo < hi) {
        // Rounding down keeps mid below hi, so each turn shrinks the range and the loop ends.
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (past(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TQLineCacheImp::loadPageForOldOffset(TQLineOffset o) {
    if (numberOfPlannedPages_ == 0) return;
    // The levels below are left alone when the page already holds the offset, which keeps the
    // cursor close to its last line.
    if (!page_.empty() && page_.contains(o)) return;
    std::uint64_t index = page_.index;
    // Moving forward, the cursor is put on the page's first line; moving back, on its last. That
    // is the end the walk comes from, and so usually the nearer one.
    if (!TQLineOffsetLess(o, page_.start)) {
        setPage(pageEndingAfterOldOffset(o, index));
        loadFirstFlachta();
        loadFirstColumn();
        loadFirstLine();
    } else {
        TQLineOffset begin = page_.start;
        while (index > 0 && TQLineOffsetLess(o, begin)) begin = plannedPageAtIndex(--index).startLineOffset();
        setPage(index);
        loadLastFlachta();
        loadLastColumn();
        loadLastLine();
    }
}

void TQLineCacheImp::loadFlachtaForOldOffset(TQLineOffset o) {
    if (page_.count == 0) return;
    if (!flachta_.empty() && flachta_.contains(o)) return;
    std::uint64_t index = flachta_.index;
    const auto& flachtas = *currPageFlachtas_;
    // A flachta without columns counts as an empty range at the page start, as in setFlachta, so
    // the forward walk steps over it.
    const auto endOf = [&](std::uint64_t i) {
        return flachtas[i]->columns().empty() ? page_.start : flachtas[i]->endLineOffset();
    };
    const auto startOf = [&](std::uint64_t i) {
        return flachtas[i]->columns().empty() ? page_.start : flachtas[i]->startLineOffset();
    };
    if (!TQLineOffsetLess(o, flachta_.start)) {
        TQLineOffset end = flachta_.end;
        while (index + 1 < page_.count && !TQLineOffsetLess(o, end)) end = endOf(++index);
        setFlachta(index);
        loadFirstColumn();
        loadFirstLine();
    } else {
        TQLineOffset begin = flachta_.start;
        while (index > 0 && TQLineOffsetLess(o, begin)) begin = startOf(--index);
        setFlachta(index);
        loadLastColumn();
        loadLastLine();
    }
}

// The count is read from the flachta because column_.count holds lines. Only the line is reloaded
// below this level.
void TQLineCacheImp::loadColumnForOldOffset(TQLineOffset o) {
    const std::uint64_t count = currFlachtaColumns_ ? currFlachtaColumns_->size() : 0;
    if (count == 0) return;
    if (!column_.empty() && column_.contains(o)) return;
    std::uint64_t index = column_.index;
    const auto& columns = *currFlachtaColumns_;
    if (!TQLineOffsetLess(o, column_.start)) {
        TQLineOffset end = column_.end;
        while (index + 1 < count && !TQLineOffsetLess(o, end)) end = columns[++index]->endLineOffset();
        setColumn(index);
        loadFirstLine();
    } else {
        TQLineOffset begin = column_.start;
        while (index > 0 && TQLineOffsetLess(o, begin)) begin = columns[--index]->startLineOffset();
        setColumn(index);
        loadLastLine();
    }
}

// ---- lookup

Ref<TQLineStrike> TQLineCacheImp::getLineAtOffset(TQLineOffset offset) {
    const std::uint64_t n = offset.location;
    if (refreshRanges_) {
        // The ranges cover the old text as it stands (no length change); nothing lies beyond it.
        if (refreshRanges_->pointCount() == 0 || n >= refreshRanges_->pointAtIndex(refreshRanges_->pointCount() - 1) ||
            refreshRanges_->shouldRefreshLineAtOffset(n))
            return nullptr;
    } else if (n >= demageStart_ && n < demageEnd_) {
        return nullptr;
    }
    // With damage 10 to 15 and a length change of +3, new 20 becomes old 17, while new 5, before
    // the damage, stays 5.
    const std::uint64_t old = n >= demageEnd_ ? std::uint64_t(std::int64_t(n) + reveresedDelta_) : n;
    Ref<TQLineStrike> line = lineAtOldOffset({old, offset.secondaryOffset});
    // A line before the damage that reaches into it changed too.
    if (line && n < demageStart_ && n + line->logicalLength() > demageStart_) return nullptr;
    return line;
}

void TQLineCacheImp::linesInsideDemage(TQLineOffset offset, Ref<TQLineStrike> (&candidates)[2]) {
    // Both slots are cleared before any return, so the caller never sees lines from an earlier
    // call.
    candidates[0].reset();
    candidates[1].reset();
    const std::uint64_t n = offset.location;
    if (refreshRanges_ || n < demageStart_ || n >= demageEnd_) return;
    const std::int64_t oldEnd = std::int64_t(demageEnd_) + reveresedDelta_;
    if (std::int64_t(n) < oldEnd) candidates[0] = lineAtOldOffset(offset);
    // With damage 10 to 15 and a change of +3 the old range ends at 12. New 14 lies past it and
    // gives no first candidate, but moves back to 11, which gives the second. With no length
    // change both would be the same line, so the second is skipped.
    const std::int64_t moved = std::int64_t(n) + reveresedDelta_;
    if (reveresedDelta_ != 0 && moved >= std::int64_t(demageStart_) && moved < oldEnd)
        candidates[1] = lineAtOldOffset({std::uint64_t(moved), offset.secondaryOffset});
}

bool TQLineCacheImp::demageTouches(std::uint64_t start, std::uint64_t end, std::uint64_t reach) const {
    // A deletion can leave an empty range, but its length change is not 0, so it still counts as
    // damage.
    if (refreshRanges_ || (demageEnd_ == demageStart_ && reveresedDelta_ == 0)) return false;
    // Both ends are inclusive, so damage that merely borders the range touches it: with reach 5,
    // damage 10 to 15 touches 15 to 30. Damage longer than reach is never reported.
    return demageEnd_ - demageStart_ <= reach && start <= demageEnd_ && demageStart_ <= end;
}

Ref<TQLineStrike> TQLineCacheImp::lineAtOldOffset(TQLineOffset o) {
    Ref<TQLineStrike> line = findLineAtOldOffset(o);
    if (line)
        for (std::uint64_t ahead = 1; ahead <= kLinesFetchedAhead && currLineIndex_ + ahead < column_.count; ++ahead)
            prefetchLine((*currColumnLines_)[currLineIndex_ + ahead].get());
    return line;
}

// Tries the cursor's line, then the next one, and only then reloads the levels. A line is returned
// only when it starts exactly at o, in both location and secondary offset.
Ref<TQLineStrike> TQLineCacheImp::findLineAtOldOffset(TQLineOffset o) {
    if (currLine_) {
        if (o == currLineOffset_) return Ref<TQLineStrike>(currLine_);
        if (TQLineOffsetLess(currLineOffset_, o) && currLineIndex_ + 1 < column_.count) {
            // The length of the line being left must be added before currLine_ moves on. If the
            // next line does not match either, the cursor stays advanced and the loads start from
            // there.
            currLineOffset_.location += currLine_->logicalLength();
            currLine_ = (*currColumnLines_)[++currLineIndex_].get();
            currLineOffset_.secondaryOffset = currLine_->secondaryOffset();
            if (o == currLineOffset_) return Ref<TQLineStrike>(currLine_);
        }
    }
    // Outer levels come first, since each load reads the children chosen by the one before.
    loadPageForOldOffset(o);
    loadFlachtaForOldOffset(o);
    loadColumnForOldOffset(o);
    if (column_.empty() || !column_.contains(o) || !currLine_) {
        TQLog_imp(
            1,
            QStringLiteral("TQLineCacheImp: getLineAtOffset - couldn't load right column for offset %1,%2 in page %3"),
            o.location, o.secondaryOffset, page_.index);
        return nullptr;
    }
    // Walks back until the line starts at o or before it. Starting before means that o falls
    // inside a line, so no old line can answer.
    while (TQLineOffsetLess(o, currLineOffset_)) {
        if (currLineIndex_ == 0) return nullptr;
        currLine_ = (*currColumnLines_)[--currLineIndex_].get();
        currLineOffset_ = {currLineOffset_.location - currLine_->logicalLength(), currLine_->secondaryOffset()};
        if (o == currLineOffset_) return Ref<TQLineStrike>(currLine_);
        if (TQLineOffsetLess(currLineOffset_, o)) return nullptr;
    }
    // The forward walk mirrors this: stepping over o means that no line begins there.
    while (TQLineOffsetLess(currLineOffset_, o)) {
        if (currLineIndex_ + 1 >= column_.count) return nullptr;
        currLineOffset_.location += currLine_->logicalLength();
        currLine_ = (*currColumnLines_)[++currLineIndex_].get();
        currLineOffset_.secondaryOffset = currLine_->secondaryOffset();
        if (o == currLineOffset_) return Ref<TQLineStrike>(currLine_);
        if (TQLineOffsetLess(o, currLineOffset_)) return nullptr;
    }
    // Reached when neither walk had anything to do or left early, for instance when loading the
    // column put the cursor right on o.
    return o == currLineOffset_ ? Ref<TQLineStrike>(currLine_) : nullptr;
}

}  // namespace kavrit
