#pragma once
// What jumps between cross references and their targets read of the cross-reference map: the
// item filed under a key and the references to a target in document order, each as its item
// type, text location and document part. TQXRefMapNavigation reads the document's map; tests
// give a map of their own.

#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQTextLocation.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQXRefMapConcrete;
class TQXRefMapItem;

struct TQXRefNavigationItem {
    // kTQXRefItemReference ... kTQXRefItemFloatingElement (layout/TQPostRenderingMaps.h).
    std::int32_t type = 0;
    TQTextLocation location{};
    Ref<const TQDocumentPart> part;
};

class TQXRefNavigationMap {
public:
    virtual ~TQXRefNavigationMap() = default;
    // The item filed under a target or reference identifier; none when nothing is.
    virtual std::optional<TQXRefNavigationItem> xRefItemForKey(const QString& key) const = 0;
    // The references to the target in document order; empty when there are none.
    virtual std::vector<TQXRefNavigationItem> sortedArrayOfReferencesToTarget(const QString& targetID) const = 0;
};

// Over the document's map, which must outlive it.
class TQXRefMapNavigation final : public TQXRefNavigationMap {
public:
    explicit TQXRefMapNavigation(const TQXRefMapConcrete& map) : map_(map) {}
    std::optional<TQXRefNavigationItem> xRefItemForKey(const QString& key) const override;
    std::vector<TQXRefNavigationItem> sortedArrayOfReferencesToTarget(const QString& targetID) const override;

private:
    const TQXRefMapConcrete& map_;
};

}  // namespace kavrit
