#pragma once
// Where a relayout may stop and take the rest of the previous plan whole. The layout loop records,
// on every page whose first line opens a paragraph and stands alone in the page's first column
// (no notes, no leftover note chunks), the state it continues from after that line
// (TQPageStartState): the offset, the line's identity, the note state and list status, the keep
// counts, the endnotes gathered so far (count and a hash of their records), the section's start
// offset, the next page number and the state saved at the flachta's start. From such a point the
// rest of the run depends only on that state and on the text after it, because no keep rule reaches
// back into a paragraph that began before the page.
//
// TQPlanSplice holds the previous plan with the damage that separates it from the new text. When a
// page of the new run records a state equal to the previous run's page of the same index (offsets
// mapped through the damage), past the damage and past every refresh range, and no autotitle after
// it numbers differently, the new run takes the previous run's pages from that index on, their
// offsets moved by the damage's length change, instead of laying them out again.
//
// The same states let a relayout start late: the new run begins from the last previous page whose
// state lies before the damage, with the pages before it taken as they were.
//
// One splice serves one layout run on one thread; the previous pages are shared with the line cache
// and must not change until the splice has taken them.

#include "layout/TQListSymbol.h"
#include "layout/TQNoteChunkArray.h"
#include "layout/TQNoteState.h"

#include "base/TQRefreshRangeArray.h"
#include "base/TQValueTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQAutotitleResolver;
class TQLineStrike;
class TQPlannedPage;
using TQPlannedPages = std::vector<Ref<TQPlannedPage>>;

struct TQPageStartState {
    std::uint64_t offset = 0;  // where the loop continues
    const TQLineStrike* firstLine = nullptr;
    const TQLineStrike* lineBeforeFlachta = nullptr;
    const void* pageModel = nullptr;  // identity
    TQNoteState noteState{std::vector<TQNoteStateRecord>{}};
    TQNoteState flachtaNoteState{std::vector<TQNoteStateRecord>{}};
    TQListCounters listCounters{};
    TQListCounters flachtaListCounters{};
    bool listDirty = false;
    bool flachtaListDirty = false;
    std::uint64_t keepFirstCount = 0;
    std::uint64_t keepLastCount = 0;
    std::uint64_t keepWithNumber = 0;
    std::uint64_t lastKeepWithNumber = 0;
    bool reloadKeepOptions = false;
    std::uint64_t lastWrappableInlineOffsetPlusOne = 0;
    std::uint64_t endnoteCount = 0;
    std::uint64_t endnoteHash = 0;
    // The endnote records of the run in the order gathered (the first endnoteCount are this
    // state's); shared by the states of one run.
    std::shared_ptr<const std::vector<TQEndnoteRecord>> endnotes;
    std::uint64_t sectionStart = 0;
    std::int64_t nextPageNumber = 0;
};

bool TQNoteStatesEqual(const TQNoteState& a, const TQNoteState& b);

// The page's state, when its first line is still the one it was recorded with (a later keep rule
// of the run may have moved it away); null otherwise.
const TQPageStartState* TQPageStartStateInPlace(const TQPlannedPage& page);

struct TQPlanSpliceSpec {
    const TQPlannedPages* previousPages = nullptr;
    // The damage in the new text (end exclusive) and the length change; no damage: 0, 0, 0.
    std::uint64_t demageStart = 0;
    std::uint64_t demageEnd = 0;
    std::int64_t delta = 0;
    // Null for none.
    Ref<TQRefreshRangeArray> refreshRanges;
    TQAutotitleResolver* autotitleResolver = nullptr;
};

class TQPlanSplice final {
public:
    explicit TQPlanSplice(TQPlanSpliceSpec spec);

    // The previous page the new run may start from (its recorded state lies before the damage and
    // every refresh range); 0 when the run starts at the beginning.
    std::uint64_t resumePage() const;
    const TQPlannedPages& previousPages() const { return *spec_.previousPages; }
    // True when the new run's page at the index, in this state, continues as the previous run's did.
    bool matches(std::uint64_t pageIndex, const TQPageStartState& state);
    // The previous pages from the index on, their offsets moved, appended to pages.
    void appendRest(TQPlannedPages& pages, std::uint64_t fromIndex) const;
    std::int64_t delta() const { return spec_.delta; }

private:
    // The old offset of a new one; false inside the damage.
    bool oldOffset(std::uint64_t offset, std::uint64_t* old) const;

    TQPlanSpliceSpec spec_;
    // Splicing starts at or after this new offset.
    std::uint64_t earliest_ = 0;
    // An autotitle numbers differently at or before this new offset: no splice up to it.
    std::uint64_t staleAutotitleAt_ = 0;
    bool staleAutotitle_ = false;
};

}  // namespace kavrit
