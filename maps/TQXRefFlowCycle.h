#pragma once
// The flow cycle of cross references: a reference's text depends on where its target lands, and
// where things land depends on the references' texts. Each flow lays the text out with the
// previous flow's cross-reference map as resolver, then the pass after layout fills a new map;
// while the new map has changed items, its refresh ranges go to another flow, at most
// kTQXRefMostFlows flows in a row. When the last allowed flow still changes, its changed
// references (and every reference of its changed targets) are flagged as potentially
// problematic.
//
// TQXRefRunFlowCycle drives any flow (a test's, the document flow's); TQDocumentFlow
// (TQDocumentFlow.h) is the cycle over a whole document with the real maps. A cycle runs on the
// calling thread; the owner and what the step uses must outlive it.

#include "maps/TQXRefMapConcrete.h"

#include "base/TQRefreshRangeArray.h"

#include <functional>
#include <vector>

namespace kavrit {

inline constexpr int kTQXRefMostFlows = 5;

// One flow: lay the text out with the previous map as resolver (null in the first flow) over the
// refresh ranges (null in the first flow), then run the pass after layout into the new map.
using TQXRefFlowStep = std::function<void(const TQXRefMapConcrete* previousMap, TQRefreshRangeArray* refreshRanges,
                                          TQXRefMapConcrete& map)>;

struct TQXRefFlowCycleResult {
    // The last flow's map.
    Ref<TQXRefMapConcrete> map;
    int flows = 0;
    // The last flow changed nothing (false when the cycle stopped at its most flows).
    bool settled = false;
    // The refresh ranges each flow after the first was given, in order.
    std::vector<Ref<TQRefreshRangeArray>> refreshRanges;
};

// Runs flows until a map has no changed items or mostFlows (at least 1) have run. previous, when
// given, is the map of an earlier cycle (its items are the first flow's resolver).
TQXRefFlowCycleResult TQXRefRunFlowCycle(const TQXRefMapOwner& owner, const TQXRefFlowStep& step,
                                         int mostFlows = kTQXRefMostFlows, Ref<TQXRefMapConcrete> previous = {});

}  // namespace kavrit
