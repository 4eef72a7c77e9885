/*
 * Answers navigation lookups from the document's cross-reference map by copying type, location and
 * part out of its items, so callers never hold the map's own items.
 */
#include "editing/multipart/TQXRefNavigationMap.h"

#include "maps/TQXRefMapConcrete.h"
#include "maps/TQXRefMapItems.h"

namespace kavrit {

namespace {

TQXRefNavigationItem itemOf(const TQXRefMapItem& item) {
    return {item.xRefItemType(), item.textLocation(), item.documentPart()};
}

}  // namespace

std::optional<TQXRefNavigationItem> TQXRefMapNavigation::xRefItemForKey(const QString& key) const {
    const TQXRefMapItem* item = map_.itemForKey(key);
    if (!item) return std::nullopt;
    return itemOf(*item);
}

// Keeps the order the map delivers; a target without references gives an empty vector.
std::vector<TQXRefNavigationItem> TQXRefMapNavigation::sortedArrayOfReferencesToTarget(const QString& targetID) const {
    std::vector<TQXRefNavigationItem> items;
    for (const Ref<TQXRefMapReferenceItem>& reference : map_.sortedArrayOfReferencesToTarget(targetID))
        items.push_back(itemOf(*reference));
    return items;
}

}  // namespace kavrit
