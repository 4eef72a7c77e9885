#pragma once
// Questions editors and views ask of laid-out text through the strike-container interfaces,
// without knowing the render tree's classes: the rendered tables a range of table characters
// holds, the distance from a point to a rectangle's nearest edge, the container a point in a view
// falls in (and the character edge under it), the selection region of a range in a container, and
// the picture of a selected range (the image dragged with a selection).
//
// Failures: a strike of the range that is not a table band is logged (level 1) and skipped, and
// the walk ends where the provider has no container; a hit test with no container to test
// answers offset kNotFound; a range outside the container gives no region, a zero bounding
// rectangle and no image. The functions keep no state; each call reads its containers on the
// calling thread.

#include "render/TQRenderedTable.h"

#include "strikes/TQStrikeContainer.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <cstdint>
#include <vector>

namespace kavrit {

// What shows a text in strike containers (the document view, the header and footer view, the
// preview field and the editors' providers adopt it). Editors find containers for offsets
// through it, draw selections and marks only into the containers it calls relevant, and read
// the rendered tables of a range through the shared function below.
class TQStrikeContainerProvider {
public:
    virtual ~TQStrikeContainerProvider() = default;
    // The container that shows the offset of the provider's text; null for none.
    virtual const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const = 0;
    // The container of the wrappable inline element at the offset; null for none.
    virtual const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const = 0;
    // A container being drawn belongs to the provider's text.
    virtual bool isRelevantContainer(const TQStrikeContainer& container) const = 0;
    virtual std::vector<const TQStrikeContainer*> allContainers() const = 0;
    // TQRenderedTablesInRangeInStrikeContainerProvider over the provider itself.
    virtual std::vector<Ref<const TQRenderedTable>> renderedTablesInRange(Range range) const;
};

// One entry for every offset of the range: the caller passes a range of table characters, and
// a band holding several of them appears as often.
std::vector<Ref<const TQRenderedTable>>
TQRenderedTablesInRangeInStrikeContainerProvider(Range range, const TQStrikeContainerProvider& provider);

// Over or under the rectangle the vertical gap, beside it the horizontal gap (zero or less inside
// it), otherwise the distance to the nearest corner.
double TQClosestEdgeDelta(Point point, const Rect& rect);

// The first container holding the point, else the one with the nearest edge (the earlier of
// equals), answers its hit test for it. With a parent view, containers shown in no view are
// skipped; the point is in the parent view (null: the window).
TQCharacterEdge TQHitTestPointInContainersWithParentView(const std::vector<const TQStrikeContainer*>& containers,
                                                         const TQRenderingView* parentView, Point point);

// The container's selection rectangles of a range overlapping its text (leading edge, unified
// height), with their union written through boundingRect when given; empty and a zero rectangle
// for a range that does not overlap it.
std::vector<Rect> TQSelectionRegionForRangeInContainer(Range range, const TQStrikeContainer& container,
                                                       Rect* boundingRect);

// The selected text drawn at 0.7 opacity, clipped to its selection rectangles, into a picture of
// the bounding rectangle's size times scale (render options 0xC4, no delegate); point receives
// the bounding rectangle's origin in the container's view. Null when the region is empty.
Ref<const TQGraphicsImage> TQImageForRangeInContainer(Range range, const TQStrikeContainer& container, Point* point,
                                                      double scale);

}  // namespace kavrit
