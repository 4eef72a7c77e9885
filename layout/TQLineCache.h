#pragma once
// The line cache of the text flow: the lines of the previous layout run, offered again to the line
// provider of the next run. A TQLineCacheImp is made over the previous run's planned pages with the
// damage of the edits since (a TQTextModelDemage taken from the editable text model) or, for a
// flow after cross-reference targets moved, with refresh ranges (the damage is then ignored).
// Asked for the line at a line offset of the new text it answers the old line when that line
// lies outside the damaged range (or starts outside every refresh range), and nothing otherwise;
// offsets at or after the damage end are mapped back into the old text by the damage's length
// change. A cosmetic damage leaves every line to the provider's own checks. Inside the damage it
// offers the provider old lines to compare (linesInsideDemage).
//
// A cursor over the old plan (page, flachta, column, line) makes lookups in text order one step
// each; a jump re-loads the page, the flachta and the column by walking from the cursor. An old
// offset no column holds (past the last page) answers nothing and logs "TQLineCacheImp:
// getLineAtOffset - couldn't load right column for offset %lu,%lu in page %lu". The cache never
// changes the lines it hands out; the provider decides whether to keep them and sets their new
// location.
//
// One cache serves one layout run on one thread; the pages it holds must not change meanwhile
// (the lines handed out may be placed anew: only their lengths and secondary offsets are read),
// except when the run takes the rest of them whole (TQPlanSplice.h) and asks for no line after.

#include "layout/TQLineProvider.h"
#include "layout/TQPlannedPage.h"

#include "base/TQRefreshRangeArray.h"
#include "base/TQValueTypes.h"

#include <cstdint>

namespace kavrit {

// Pairs ordered by text offset, then by secondary offset.
constexpr bool TQLineOffsetLess(TQLineOffset a, TQLineOffset b) {
    return a.location < b.location || (a.location == b.location && a.secondaryOffset < b.secondaryOffset);
}

class TQLineCacheImp final : public TQLineCache {
public:
    // initWithPlannedPages:demage:refreshRanges:. Refresh ranges (may be null) win over the damage.
    // The pages are read in place: they outlive the cache.
    TQLineCacheImp(const TQPlannedPages& plannedPages, TQTextModelDemage demage,
                   Ref<TQRefreshRangeArray> refreshRanges);

    Ref<TQLineStrike> getLineAtOffset(TQLineOffset offset) override;
    // Inside the damaged range (not for a cosmetic damage or refresh ranges): the old lines at the
    // offset and at the offset moved back by the length change, each while it lies in the old
    // damaged range.
    void linesInsideDemage(TQLineOffset offset, Ref<TQLineStrike> (&candidates)[2]) override;
    bool demageTouches(std::uint64_t start, std::uint64_t end, std::uint64_t reach) const override;

    // The damaged range in the new text (end exclusive) and new + reversedDelta = old after it.
    std::uint64_t demageStart() const { return demageStart_; }
    std::uint64_t demageEnd() const { return demageEnd_; }
    std::int64_t reversedDelta() const { return reveresedDelta_; }
    // The cursor (tests): old-text line offset and page index.
    TQLineOffset cursorOffset() const { return currLineOffset_; }
    std::uint64_t cursorPageIndex() const { return page_.index; }

private:
    struct Level {
        TQLineOffset start;
        TQLineOffset end;
        std::uint64_t count = 0;
        std::uint64_t index = 0;
        bool empty() const { return !TQLineOffsetLess(start, end); }
        bool contains(TQLineOffset o) const { return !TQLineOffsetLess(o, start) && TQLineOffsetLess(o, end); }
    };

    void start();
    const TQPlannedPage& plannedPageAtIndex(std::uint64_t index) const { return *(*plannedPages_)[index]; }
    void setPage(std::uint64_t index);
    void setFlachta(std::uint64_t index);
    void setColumn(std::uint64_t index);
    void loadFirstPage();
    void loadFirstFlachta();
    void loadLastFlachta();
    void loadFirstColumn();
    void loadLastColumn();
    void loadFirstLine();
    void loadLastLine();
    void loadPageForOldOffset(TQLineOffset o);
    // The first page from index from on that ends after o, or the last page.
    std::uint64_t pageEndingAfterOldOffset(TQLineOffset o, std::uint64_t from) const;
    void loadFlachtaForOldOffset(TQLineOffset o);
    void loadColumnForOldOffset(TQLineOffset o);
    // The line at the old offset, the lines after it fetched into the caches; the find alone.
    Ref<TQLineStrike> lineAtOldOffset(TQLineOffset o);
    Ref<TQLineStrike> findLineAtOldOffset(TQLineOffset o);

    const TQPlannedPages* plannedPages_;
    std::uint64_t numberOfPlannedPages_ = 0;
    std::uint64_t demageStart_ = 0;
    std::uint64_t demageEnd_ = 0;
    std::int64_t reveresedDelta_ = 0;
    Ref<TQRefreshRangeArray> refreshRanges_;

    TQLineStrike* currLine_ = nullptr;
    TQLineOffset currLineOffset_;
    std::uint64_t currLineIndex_ = 0;
    const TQLayoutLines* currColumnLines_ = nullptr;
    Level column_;
    const TQPlannedColumns* currFlachtaColumns_ = nullptr;
    Level flachta_;
    const std::vector<Ref<TQPlannedFlachta>>* currPageFlachtas_ = nullptr;
    Level page_;
};

}  // namespace kavrit
