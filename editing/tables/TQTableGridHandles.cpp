// The circular handles on a table's grid lines: drawing and hit testing over the combined grid of
// the table's bands in one container.

#include "editing/tables/TQTableEdgeTracker.h"

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedTable.h"

#include "strikes/TQStrikeContainer.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <cmath>

namespace kavrit {

namespace {

constexpr TQContextColor kHandleColor{99 / 255.0, 134 / 255.0, 139 / 255.0, 1};
constexpr TQContextColor kWhite{1, 1, 1, 1};
// The drawn circle has a radius of 10, while the reach below is measured from the centre: a point
// up to 10 outside the circle still hits the handle.
constexpr double kHandleDiameter = 20.0;
constexpr double kHandleReach = 20.0;

struct Handle {
    Point centre;  // in the container
    int type;
    // Index of the grid line, counted over the combined grid; the type tells whether it is a
    // column or a row line.
    std::int64_t line;
};

// Column line 0, the other column lines on the top edge, then the row lines from 1 on the trailing
// edge.
std::vector<Handle> handlesOf(const TQTableGrid& grid, Point origin) {
    // For 3 columns and 2 rows this gives 4 column handles and 2 row handles. Drawing and hit
    // testing both use this list, so what is shown and what can be hit agree.
    const auto columns = static_cast<std::int64_t>(grid.columns().size());
    const auto rows = static_cast<std::int64_t>(grid.rows().size());
    std::vector<Handle> handles;
    const auto at = [&](TQGridPoint p) {
        const Point g = grid.pointFromGridPoint(p);
        return Point{origin.x + g.x, origin.y + g.y};
    };
    // The bound is inclusive because n columns have n + 1 lines.
    for (std::int64_t c = 0; c <= columns; ++c)
        handles.push_back(
            {at({c, 0}), c == 0 ? TQTableEdgeTracker::LeadingSpaceHandle : TQTableEdgeTracker::ColumnHandle, c});
    for (std::int64_t r = 1; r <= rows; ++r) handles.push_back({at({columns, r}), TQTableEdgeTracker::RowHandle, r});
    return handles;
}

// Null when the strike at the offset is not a rendered table; callers must test for it.
const TQRenderedTable* renderedBandAt(const TQStrikeContainer& container, std::uint64_t offset) {
    return objectCast<const TQRenderedTable>(TQStrikeGlypher(container.strikeAtOffset(offset)));
}

Rect circleRect(Point centre, double inset) {
    // The inset is taken off on both sides: 0 gives a diameter of 20, 2.5 gives 15 and 4 gives 12.
    const double d = kHandleDiameter - 2 * inset;
    return MakeRect(centre.x - d / 2, centre.y - d / 2, d, d);
}

}  // namespace

// Paints from back to front: white disc, coloured outline, smaller coloured disc, then a white bar
// for column and row handles. The order matters because each step covers part of the one before.
void TQTableEdgeTracker::drawTableGridHandleAtPoint(Point centre, TQGraphicsContext& context, int type) {
    TQGraphicsStateScope scope(context);
    context.setFillColor(kWhite);
    context.addEllipseInRect(circleRect(centre, 0));
    context.fillPath();
    context.setStrokeColor(kHandleColor);
    context.setLineWidth(1.5);
    context.addEllipseInRect(circleRect(centre, 0));
    context.strokePath();
    context.setFillColor(kHandleColor);
    if (type == LeadingSpaceHandle) {
        context.addEllipseInRect(circleRect(centre, 4));
        context.fillPath();
    } else if (type == ColumnHandle || type == RowHandle) {
        context.addEllipseInRect(circleRect(centre, 2.5));
        context.fillPath();
        // The bar runs along the line that the handle stands for: upright for a column, flat for a
        // row.
        const Size bar = type == ColumnHandle ? Size{1.5, 8} : Size{8, 1.5};
        context.setFillColor(kWhite);
        context.fillRect(MakeRect(centre.x - bar.width / 2, centre.y - bar.height / 2, bar.width, bar.height));
    }
}

void TQTableEdgeTracker::drawTableGridHandlesInContext(TQGraphicsContext& context, const TQStrikeContainer& container,
                                                       Range tableRange) {
    Point origin;
    const Ref<TQTableGrid> grid = combinedTableGridFromContainer(container, tableRange, &origin, nullptr);
    if (!grid) return;
    for (const Handle& handle : handlesOf(*grid, origin))
        drawTableGridHandleAtPoint(handle.centre, context, handle.type);
}

// Finds the handle nearest to the point, or answers kTQTablePartNone if there is no grid or no
// handle within reach. Because the comparison is strict, a distance of exactly 20 misses, and of
// two equally near handles the earlier one in the list wins.
TQTableEdgeTracker::GridHandleHit
TQTableEdgeTracker::hitTestTableGridHandles(Point viewPoint, const TQStrikeContainer& container, Range tableRange) {
    GridHandleHit answer;
    answer.hit.tablePart = kTQTablePartNone;
    Point origin;
    const Ref<TQTableGrid> grid = combinedTableGridFromContainer(container, tableRange, &origin, nullptr);
    if (!grid) return answer;
    // The handle centres are in container coordinates, so the point has to be converted before
    // distances are measured.
    const Point p = container.transPointFromView(viewPoint, container.getView());
    const Handle* closest = nullptr;
    double best = kHandleReach;
    // Held in a local because closest points into it until the end of the method.
    const std::vector<Handle> handles = handlesOf(*grid, origin);
    for (const Handle& handle : handles) {
        const double distance = std::hypot(p.x - handle.centre.x, p.y - handle.centre.y);
        if (distance < best) {
            best = distance;
            closest = &handle;
        }
    }
    if (!closest) return answer;
    const Range shown = IntersectionRange(tableRange, container.logicalRange());
    answer.hit.cellIndex = 0;
    answer.hit.leadingEdge = true;
    // Column lines are the same for the whole combined grid, so row 0 and the first table
    // character shown here are enough to name one.
    if (closest->type != RowHandle) {
        answer.hit.tablePart = kTQTablePartColumnEdge;
        answer.hit.cellGridRect = {{closest->line, 0}, {1, 1}};
        answer.tableOffset = shown.location;
        return answer;
    }
    // The band that holds the row line: band heights subtracted until the line falls in one (the
    // last band takes what is left).
    std::int64_t row = closest->line;
    std::uint64_t band = shown.location;
    for (std::uint64_t offset = shown.location; offset < MaxRange(shown); ++offset) {
        const TQRenderedTable* rendered = renderedBandAt(container, offset);
        if (!rendered) continue;
        band = offset;
        const auto height = static_cast<std::int64_t>(rendered->grid().rows().size());
        if (row < height) break;
        // Nothing is subtracted at the last offset, so the table's bottom line keeps a row equal
        // to that band's height.
        if (offset + 1 < MaxRange(shown)) row -= height;
    }
    answer.hit.tablePart = kTQTablePartRowEdge;
    answer.hit.cellGridRect = {{0, row}, {1, 1}};
    answer.tableOffset = band;
    return answer;
}

}  // namespace kavrit
