/*
 * Runs flows one after another, handing each the map and refresh ranges of the one before, until a
 * map has no changed items or the limit is reached.
 */
#include "maps/TQXRefFlowCycle.h"

#include <algorithm>

namespace kavrit {

TQXRefFlowCycleResult TQXRefRunFlowCycle(const TQXRefMapOwner& owner, const TQXRefFlowStep& step, int mostFlows,
                                         Ref<TQXRefMapConcrete> previous) {
    TQXRefFlowCycleResult result;
    mostFlows = std::max(mostFlows, 1);
    Ref<TQRefreshRangeArray> refresh;
    while (result.flows < mostFlows) {
        auto map = makeRef<TQXRefMapConcrete>(&owner, previous ? previous->bookmarksMap().count() : 0);
        map->startKimboa();
        step(previous.get(), refresh.get(), *map);
        map->finishKimboa();
        // Comes before the hasChangedItems test because it can add to the changed list.
        if (previous) map->markTargetsGoneSince(*previous);
        ++result.flows;
        previous = map;
        if (!map->hasChangedItems()) {
            result.settled = true;
            break;
        }
        // No flow follows, so no ranges are made: five flows without settling leave four entries
        // in refreshRanges.
        if (result.flows == mostFlows) {
            map->markChangedReferencesAsPotentiallyProblematic();
            break;
        }
        const AttributedString* text = owner.documentAttributedString();
        refresh = text ? map->processChangedItemsWithString(*text) : makeRef<TQRefreshRangeArray>(0);
        result.refreshRanges.push_back(refresh);
    }
    result.map = std::move(previous);
    return result;
}

}  // namespace kavrit
