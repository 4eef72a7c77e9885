/*
 * Walks and measures strike containers on behalf of callers that know only their interfaces. The
 * table query steps through offsets and asks the provider for a container when the last one no
 * longer covers the offset. The hit test converts each container's bounds into the view, picks one
 * by containment or edge distance, and hands it the point in its own coordinates. The image query
 * builds on the selection region, whose rectangles serve both as its clip and as its size.
 */
#include "render/TQRenderTreeQueries.h"

#include "strikes/TQRenderOptions.h"

#include "base/Log.h"

#include <cmath>
#include <limits>

namespace kavrit {

namespace {

// Half-open, as a point belongs to one of two touching rectangles.
bool holds(double a, double length, double v) { return a <= v && v < a + length; }

// With a rectangle from 0 to 10 on both axes, the point (0, 5) is held and (10, 5) is not.
bool rectHoldsPoint(const Rect& r, Point p) {
    return holds(r.origin.x, r.size.width, p.x) && holds(r.origin.y, r.size.height, p.y);
}

}  // namespace

std::vector<Ref<const TQRenderedTable>>
TQRenderedTablesInRangeInStrikeContainerProvider(Range range, const TQStrikeContainerProvider& provider) {
    std::vector<Ref<const TQRenderedTable>> tables;
    const TQStrikeContainer* container = nullptr;
    for (std::uint64_t offset = range.location; offset < range.end(); ++offset) {
        // The container is kept while its logical range covers the offset, so the provider is
        // asked once for a run of offsets in one container.
        if (!container || !container->logicalRange().contains(offset)) {
            container = provider.strikeContainerProviderGetContainerForOffset(offset);
            if (!container) {
                TQLog_imp(1, QStringLiteral("%1 found no container at offset %2"),
                          QStringLiteral("TQRenderedTablesInRangeInStrikeContainerProvider"), offset);
                // The tables found before the gap are still returned.
                break;
            }
        }
        const auto* table = dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(container->strikeAtOffset(offset)));
        if (!table) {
            TQLog_imp(1, QStringLiteral("%1 found non rendered table at offset %2"),
                      QStringLiteral("TQRenderedTablesInRangeInStrikeContainerProvider"), offset);
            continue;
        }
        tables.emplace_back(table);
    }
    return tables;
}

std::vector<Ref<const TQRenderedTable>> TQStrikeContainerProvider::renderedTablesInRange(Range range) const {
    return TQRenderedTablesInRangeInStrikeContainerProvider(range, *this);
}

double TQClosestEdgeDelta(Point point, const Rect& rect) {
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // For a rectangle 100 wide and 20 high at the origin, the point (50, 30) gives 10, (50, 10)
    // gives -10 and (103, 24) gives 5, the distance to the corner (100, 20).
    if (holds(x, w, point.x)) return y > point.y ? y - point.y : point.y - (y + h);
    if (holds(y, h, point.y)) return x > point.x ? x - point.x : point.x - (x + w);
    double nearest = std::numeric_limits<double>::max();
    for (const Point corner : {Point{x, y}, Point{x, y + h}, Point{x + w, y + h}, Point{x + w, y}})
        nearest = std::min(nearest, std::hypot(point.x - corner.x, point.y - corner.y));
    return nearest;
}

TQCharacterEdge TQHitTestPointInContainersWithParentView(const std::vector<const TQStrikeContainer*>& containers,
                                                         const TQRenderingView* parentView, Point point) {
    const TQStrikeContainer* taken = nullptr;
    double nearest = 0;
    for (const TQStrikeContainer* container : containers) {
        if (!container || (parentView && !container->getView())) continue;
        const Rect r = container->transRectToView({{0, 0}, container->getBounds()}, parentView);
        if (rectHoldsPoint(r, point)) {
            taken = container;
            break;
        }
        const double delta = TQClosestEdgeDelta(point, r);
        // The first candidate is taken whatever its distance, as nearest holds no distance until
        // then; the strict comparison keeps the earlier of two equals.
        if (!taken || delta < nearest) {
            taken = container;
            nearest = delta;
        }
    }
    if (!taken) return {kNotFound, true};
    // The point may lie outside the container taken, whose own hit test then chooses the character
    // edge.
    return taken->hitTestContainerPoint(taken->transPointFromView(point, parentView));
}

std::vector<Rect> TQSelectionRegionForRangeInContainer(Range range, const TQStrikeContainer& container,
                                                       Rect* boundingRect) {
    Rect bounds{};
    std::vector<Rect> region;
    if (IntersectionRange(range, container.logicalRange()).length > 0) {
        region = container.getSelectionRectsForRange(range, {.leadingEdge = true, .unifyHeight = true});
        // The union starts from the first rectangle, not from the zero one.
        for (std::size_t i = 0; i < region.size(); ++i) bounds = i == 0 ? region[i] : RectUnion(bounds, region[i]);
    }
    if (boundingRect) *boundingRect = bounds;
    return region;
}

Ref<const TQGraphicsImage> TQImageForRangeInContainer(Range range, const TQStrikeContainer& container, Point* point,
                                                      double scale) {
    Rect bounds{};
    const std::vector<Rect> region = TQSelectionRegionForRangeInContainer(range, container, &bounds);
    // The point is written even when no image follows, and is then the converted zero origin.
    if (point) *point = container.transPointToView(bounds.origin, container.getView());
    // Rounded up so that a part of a pixel gets a whole one: 10.2 points at scale 2 make 21
    // pixels.
    const int width = int(std::ceil(bounds.size.width * scale));
    const int height = int(std::ceil(bounds.size.height * scale));
    if (!(width > 0 && height > 0)) return {};

    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    {
        // The context lives in a block of its own so that it is gone before its pixels are copied.
        const std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImageOnPixels(
            {.data = pixels.data(), .width = width, .height = height, .bytesPerRow = std::ptrdiff_t(width) * 4});
        if (!context) return {};
        context->setTextMatrix(AffineTransform{});
        if (scale != 1) context->scaleCTM(scale, scale);
        // The order matters: the bounding rectangle's corner goes to the picture's origin first,
        // the clip is then set in the container's coordinates, and only after that is the
        // container's origin taken off, because the container is drawn at that origin.
        context->translateCTM(-bounds.origin.x, -bounds.origin.y);
        if (!region.empty()) context->clipToRects(region.data(), region.size());
        const Point origin = container.getOrigin();
        context->translateCTM(-origin.x, -origin.y);
        context->setAlpha(0.7);
        container.renderInRect({origin, container.getBounds()}, context.get(),
                               kTQRenderContent | kTQRenderOnScreen | kTQRenderAnnotationMarkup, nullptr);
    }
    return TQGraphicsImage::copyOf({pixels.data(), width, height, std::ptrdiff_t(width) * 4});
}

}  // namespace kavrit
