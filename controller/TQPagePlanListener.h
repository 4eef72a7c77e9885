#pragma once
// What the document model tells the view of its pages after every flow: the plan of the flow and
// the part of it that changed. The pages before the first changed index are the objects the last
// report gave at the same indexes and offsets (the flow took them over from the last plan); every
// page from there to the new count is to be taken again, whether laid out anew or taken over with
// its offsets moved.
//
// Main thread only.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQPlannedPage;
using TQPlannedPages = std::vector<Ref<TQPlannedPage>>;

struct TQPagePlanChange {
    // At most the smaller of the old and the new count.
    std::uint64_t firstChangedIndex = 0;
    std::uint64_t pageCount = 0;
};

class TQPagePlanListener {
public:
    virtual ~TQPagePlanListener() = default;
    // pages holds the whole plan (change.pageCount pages).
    virtual void pagePlansChanged(const TQPlannedPages& pages, TQPagePlanChange change) = 0;
};

}  // namespace kavrit
