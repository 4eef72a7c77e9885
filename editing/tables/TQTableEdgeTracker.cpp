/*
 * Turns a press on a table's border line into a drag that resizes a row or column, or moves the
 * leading edge. The edge tracker joins the table's bands in the pressed container into one grid,
 * numbers the pressed line within it and builds an inner tracker, which holds that grid until the
 * drag ends. Moves are forwarded to the inner tracker, which edits the grid, shifts its origin and
 * repaints through the view's extra drawing handler. The order is start, any number of moves, then
 * stop, where the result is read out before the inner tracker is destroyed.
 */
#include "editing/tables/TQTableEdgeTracker.h"

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedTable.h"

#include "strikes/TQStrikeContainer.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>

namespace kavrit {

namespace {

// The alpha of 1 is not used by drawTrackingGrid, which takes the three colour parts and sets its
// own 0.5.
constexpr TQContextColor kTrackingColor{99 / 255.0, 134 / 255.0, 139 / 255.0, 1};
// Lower limits for a drag, so that a pointer pulled past the opposite border cannot give a zero or
// negative size.
constexpr double kMinimumRowHeight = 2.0;
constexpr double kMinimumColumnWidth = 4.0;

// Null when the glyph at the offset is not a rendered table, so callers can walk any range of
// offsets and skip what is no band.
const TQRenderedTable* bandAt(const TQStrikeContainer& container, std::uint64_t offset) {
    return dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(container.strikeAtOffset(offset)));
}

// The part of the table run the container shows.
Range runInContainer(const TQStrikeContainer& container, Range tableRange) {
    // Empty when the container shows none of the table; loops over the result then do nothing.
    return IntersectionRange(tableRange, container.logicalRange());
}

// Accepts a null container, and gives null as well when the container's view is not a tracking
// view.
TQTrackingView* trackingViewOf(const TQStrikeContainer* container) {
    return container ? dynamic_cast<TQTrackingView*>(container->getView()) : nullptr;
}

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// The rectangle in the view's coordinates, grown on every side.
Rect viewRect(const TQStrikeContainer& container, const Rect& inContainer, double grow) {
    // A negative inset enlarges the rectangle. The growth happens before the transform, so it is
    // in container units and scales with the view.
    return container.transRectToView(RectInset(inContainer, -grow, -grow), container.getView());
}

}  // namespace

Ref<TQTableGrid> TQTableEdgeTracker::combinedTableGridFromContainer(const TQStrikeContainer& container,
                                                                    Range tableRange, Point* gridOrigin,
                                                                    double* totalBleed) {
    // Offsets outside the container are left out, so line numbers in the joined grid count from
    // the container's first band, not from the table's.
    const Range shown = runInContainer(container, tableRange);
    Ref<TQTableGrid> grid;
    const TQRenderedTable* last = nullptr;
    for (std::uint64_t offset = shown.location; offset < MaxRange(shown); ++offset) {
        const TQRenderedTable* band = bandAt(container, offset);
        if (!band) continue;
        // The first band's grid is copied because addGrid and the later drag change the result,
        // and the band's own grid must stay as laid out.
        if (!grid)
            grid = band->grid().copy();
        else
            grid->addGrid(band->grid());
        last = band;
        // Overwritten for each band, so the last one's origin remains, which is the corner a
        // combined grid hangs from. The bleed is likewise that of the last band, not a sum. Both
        // outputs are left untouched when no band is found.
        if (gridOrigin) *gridOrigin = add(container.getGlyphOriginAtOffset(offset), band->gridOrigin());
        if (totalBleed) *totalBleed = band->leadingBleed() + band->trailingBleed();
    }
    return last ? grid : nullptr;
}

// The scope restores the context's state on return, so the translation, colour and width set here
// do not leak into the caller's drawing.
void TQTableEdgeTracker::drawTrackingGrid(const TQTableGrid& grid, Point gridOrigin, TQGraphicsContext& context) {
    TQGraphicsStateScope scope(context);
    context.translateCTM(gridOrigin.x, gridOrigin.y);
    context.setStrokeColor({kTrackingColor.red, kTrackingColor.green, kTrackingColor.blue, 0.5});
    context.setLineWidth(2.0);
    const auto columns = static_cast<std::int64_t>(grid.columns().size());
    const auto rows = static_cast<std::int64_t>(grid.rows().size());
    // The bound is inclusive because n columns have n + 1 lines: a grid of 3 columns and 2 rows
    // gets 4 upright and 3 lying lines, all stroked as one path.
    for (std::int64_t c = 0; c <= columns; ++c) {
        context.moveTo(grid.pointFromGridPoint({c, 0}));
        context.lineTo(grid.pointFromGridPoint({c, rows}));
    }
    for (std::int64_t r = 0; r <= rows; ++r) {
        context.moveTo(grid.pointFromGridPoint({0, r}));
        context.lineTo(grid.pointFromGridPoint({columns, r}));
    }
    context.strokePath();
}

// ---- the edge tracker

TQTableEdgeTracker::TQTableEdgeTracker(TQTableEdgeTrackerSetup setup) : setup_(std::move(setup)) {
    // The container is looked up here just to answer view(); nothing is tracked until
    // startTrackingWithViewPoint, which looks it up again.
    const TQStrikeContainer* container =
        setup_.provider ? setup_.provider->strikeContainerProviderGetContainerForOffset(setup_.tableOffset) : nullptr;
    view_ = trackingViewOf(container);
}

TQTableEdgeTracker::~TQTableEdgeTracker() = default;

// When the container or the grid can't be had, this returns before inner_ is set. Moves and the
// stop then do nothing, and the owner is neither blocked nor unblocked.
void TQTableEdgeTracker::startTrackingWithViewPoint(Point point) {
    // Cleared because the loop below adds to it, and a second start must not count the same rows
    // twice.
    rowsBeforeContainer_ = 0;
    const TQStrikeContainer* container =
        setup_.provider ? setup_.provider->strikeContainerProviderGetContainerForOffset(setup_.tableOffset) : nullptr;
    if (!container) return;
    TQTableTrackingGrid g{.container = container, .ruler = setup_.ruler};
    double bleed = 0;
    g.grid = combinedTableGridFromContainer(*container, setup_.tableRange, &g.gridOriginInContainer, &bleed);
    if (!g.grid) return;
    // The bleed lies outside the grid but inside the container, so it is taken off the room the
    // grid may fill.
    g.maxTableWidth = container->getBounds().width - bleed;
    const Range shown = runInContainer(*container, setup_.tableRange);
    const TQGridRect cell = setup_.hit.cellGridRect;
    if (setup_.hit.tablePart == kTQTablePartColumnEdge) {
        trackingRow_ = false;
        line_ = cell.origin.x + (setup_.hit.leadingEdge ? 0 : cell.size.width);
    } else {
        trackingRow_ = true;
        // The rows of the bands in earlier containers, each read where it is shown.
        for (std::uint64_t offset = setup_.tableRange.location; offset < shown.location; ++offset) {
            // An offset may belong to no container, in which case its band adds no rows.
            const TQStrikeContainer* other = setup_.provider->strikeContainerProviderGetContainerForOffset(offset);
            if (const TQRenderedTable* band = other ? bandAt(*other, offset) : nullptr)
                rowsBeforeContainer_ += band->grid().rows().size();
        }
        std::int64_t rowsBefore = 0;
        for (std::uint64_t offset = shown.location; offset < setup_.tableOffset; ++offset)
            if (const TQRenderedTable* band = bandAt(*container, offset))
                rowsBefore += static_cast<std::int64_t>(band->grid().rows().size());
        // The hit cell's row counts within its own band, so the rows of the container's earlier
        // bands are added. With 5 such rows, a cell at row 1 of height 1 and its far edge pressed,
        // the line is 1 + 5 + 1 = 7.
        line_ = cell.origin.y + rowsBefore + (setup_.hit.leadingEdge ? 0 : cell.size.height);
    }
    if (line_ != 0)
        inner_ = std::make_unique<TQTableGridTracker>(std::move(g), trackingRow_, line_);
    else
        inner_ = std::make_unique<TQTableLeadingSpaceTracker>(std::move(g));
    inner_->startTrackingWithViewPoint(point);
    // Done last, once the inner tracker is running; stopTracking makes the matching unblock call.
    if (setup_.owner) setup_.owner->blockDrawingHandlesForTracker(*this);
}

void TQTableEdgeTracker::trackToViewPoint(Point point) {
    if (inner_) inner_->trackToViewPoint(point);
}

void TQTableEdgeTracker::stopTracking() {
    if (!inner_) return;
    // Ends the drawing and the ruler line first; the inner tracker keeps its grid, which is still
    // read below.
    inner_->stopTracking();
    if (setup_.owner) {
        // The casts below rely on line_ being unchanged since the start, as the test against 0
        // there chose the inner tracker's type.
        if (trackingRow_ && line_ != 0) {
            const auto& rows = static_cast<TQTableGridTracker&>(*inner_);
            setup_.owner->setTableRowHeightIndex(rows.result(), rowsBeforeContainer_ + std::uint64_t(line_) - 1,
                                                 setup_.tableRange);
        } else {
            // All column widths are sent, since moving an inner line changes two of them.
            const TQTableGrid& grid = line_ != 0 ? static_cast<TQTableGridTracker&>(*inner_).grid()
                                                 : static_cast<TQTableLeadingSpaceTracker&>(*inner_).grid();
            setup_.owner->setTableColumnsLeadingSpace(grid.columns(), grid.leadingSpace(), setup_.tableRange);
        }
    }
    // Must come after the owner's calls, because the height, widths and leading space are read
    // from the inner tracker's grid.
    inner_.reset();
    if (setup_.owner) setup_.owner->unblockDrawingHandlesForTracker(*this);
}

// ---- rows and columns

TQTableGridTracker::TQTableGridTracker(TQTableTrackingGrid grid, bool trackingRow, std::int64_t line)
    : g_(std::move(grid)), trackingRow_(trackingRow), line_(line) {}

// Covers destruction in the middle of a drag, when the view would keep a dangling handler. After
// stopTracking drawing_ is null and nothing is left to do.
TQTableGridTracker::~TQTableGridTracker() {
    if (drawing_) drawing_->removeExtraDrwingHandler(this);
}

TQTrackingView* TQTableGridTracker::view() const { return trackingViewOf(g_.container); }

// Just one coordinate is meaningful: y for a row line, x for a column line. The other is simply
// the grid origin's.
Point TQTableGridTracker::linePosition() const {
    const TQTableGrid& grid = *g_.grid;
    if (trackingRow_) return add(g_.gridOriginInContainer, {0, grid.pointFromGridPoint({0, line_}).y});
    return add(g_.gridOriginInContainer, {grid.pointFromGridPoint({line_, 0}).x, 0});
}

// Does nothing before the start, after the stop, or when the view has no extra drawing.
void TQTableGridTracker::refresh(const Rect& inContainer, double grow) const {
    if (drawing_) drawing_->refreshExtraDrawingInRect(viewRect(*g_.container, inContainer, grow));
}

void TQTableGridTracker::startTrackingWithViewPoint(Point point) {
    drawing_ = dynamic_cast<TQExtraDrawingView*>(g_.container->getView());
    if (drawing_) drawing_->setExtraDrawingHandler(this);
    const Point line = g_.container->transPointToView(linePosition(), g_.container->getView());
    // Keeps the line from jumping to the pointer. If the line is at x 200 and the press at 203,
    // the offset is -3, and a move to 250 puts the line at 247.
    deltaInView_ = {line.x - point.x, line.y - point.y};
    const TQTableGrid& grid = *g_.grid;
    const auto columns = static_cast<std::int64_t>(grid.columns().size());
    if (!trackingRow_) {
        if (line_ < columns) {
            constantHorizontalSum_ = grid.columns()[line_ - 1] + grid.columns()[line_];
        } else {
            // The last line has no column after it, so this is the part that stays fixed: the
            // leading space plus the columns but the last.
            constantHorizontalSum_ = grid.leadingSpace();
            for (std::int64_t c = 0; c + 1 < columns; ++c) constantHorizontalSum_ += grid.columns()[c];
        }
    }
    refresh(gridRectInContainer(), 10);
    if (!trackingRow_ && g_.ruler)
        if (TQTrackingView* v = view()) g_.ruler->trackingRulerStartTracking(*v, line.x);
}

void TQTableGridTracker::trackToViewPoint(Point point) {
    TQTableGrid& grid = *g_.grid;
    const Point q =
        g_.container->transPointFromView({point.x + deltaInView_.x, point.y + deltaInView_.y}, g_.container->getView());
    // Taken before the grid changes; its edges anchor the new origin, and its area has to be
    // repainted.
    const Rect before = gridRectInContainer();
    if (trackingRow_) {
        const double top = g_.gridOriginInContainer.y + grid.pointFromGridPoint({0, line_ - 1}).y;
        // y grows upward, so the height is the row's top less the pointer's y.
        grid.setRowToHeight(std::uint64_t(line_ - 1), std::max(top - q.y, kMinimumRowHeight));
        // Holds the top edge still. With the origin at y 100 and a height of 60, a row made 10
        // higher moves the origin to 90.
        g_.gridOriginInContainer.y = before.maxY() - grid.pixelSize().height;
    } else {
        const double leading = g_.gridOriginInContainer.x + grid.pointFromGridPoint({line_ - 1, 0}).x;
        // In a right-to-left grid columns extend to the left, so the distance is measured the
        // other way round.
        double w = std::max(grid.isRTL() ? leading - q.x : q.x - leading, kMinimumColumnWidth);
        const auto columns = static_cast<std::int64_t>(grid.columns().size());
        if (line_ < columns) {
            // Leaves the next column its minimum: with a sum of 130, a width of 128 becomes 126
            // and the neighbour gets 4.
            if (constantHorizontalSum_ - w < kMinimumColumnWidth) w = constantHorizontalSum_ - kMinimumColumnWidth;
            grid.setColumnToWidth(std::uint64_t(line_ - 1), w);
            grid.setColumnToWidth(std::uint64_t(line_), constantHorizontalSum_ - w);
        } else {
            // The last column grows into free room until the grid reaches the maximum width: with
            // 400 allowed and 130 fixed, it stops at 270.
            if (constantHorizontalSum_ + w > g_.maxTableWidth) w = g_.maxTableWidth - constantHorizontalSum_;
            grid.setColumnToWidth(std::uint64_t(line_ - 1), w);
        }
        // The right edge is the fixed one here, so a change in width has to move the origin.
        if (grid.isRTL()) g_.gridOriginInContainer.x = before.maxX() - grid.pixelSize().width;
        if (g_.ruler)
            g_.ruler->trackingRulerUpdatePosition(
                g_.container->transPointToView(linePosition(), g_.container->getView()).x);
    }
    // Joins the old and new areas, since a shrinking grid would otherwise leave its old lines on
    // screen. The margin covers the stroke, which reaches past the grid's edge.
    refresh(RectUnion(RectInset(before, -12, -12), RectInset(gridRectInContainer(), -12, -12)), 0);
}

void TQTableGridTracker::stopTracking() {
    if (!trackingRow_ && g_.ruler) g_.ruler->trackingRulerFinishTracking();
    // The handler goes before the repaint, so that the view is drawn without the tracking grid;
    // drawing_ is cleared last because refresh needs it.
    if (drawing_) drawing_->removeExtraDrwingHandler(this);
    refresh(gridRectInContainer(), 12);
    drawing_ = nullptr;
}

// Still valid after stopTracking, which leaves the grid in place.
double TQTableGridTracker::result() const {
    const TQTableGrid& grid = *g_.grid;
    return trackingRow_ ? grid.rows()[line_ - 1] : grid.columns()[line_ - 1];
}

void TQTableGridTracker::extraDrawingHandlerDrawInContext(TQGraphicsContext& context) {
    TQGraphicsStateScope scope(context);
    // Brings the context from view to container coordinates, in which the grid origin is kept.
    context.concatCTM(g_.container->fetchTransformAndView(nullptr));
    TQTableEdgeTracker::drawTrackingGrid(*g_.grid, g_.gridOriginInContainer, context);
}

// ---- the leading space

TQTableLeadingSpaceTracker::TQTableLeadingSpaceTracker(TQTableTrackingGrid grid) : g_(std::move(grid)) {}

TQTableLeadingSpaceTracker::~TQTableLeadingSpaceTracker() {
    if (drawing_) drawing_->removeExtraDrwingHandler(this);
}

TQTrackingView* TQTableLeadingSpaceTracker::view() const { return trackingViewOf(g_.container); }

void TQTableLeadingSpaceTracker::refresh(const Rect& inContainer) const {
    if (drawing_) drawing_->refreshExtraDrawingInRect(viewRect(*g_.container, inContainer, 10));
}

void TQTableLeadingSpaceTracker::startTrackingWithViewPoint(Point point) {
    drawing_ = dynamic_cast<TQExtraDrawingView*>(g_.container->getView());
    if (drawing_) drawing_->setExtraDrawingHandler(this);
    const TQTableGrid& grid = *g_.grid;
    // The fixed edge from which the space is measured: left, or right in a right-to-left grid. It
    // stays valid for the whole drag because moves keep that edge in place.
    edgePosition_ = g_.gridOriginInContainer.x + (grid.isRTL() ? grid.pixelSize().width : 0);
    // The columns' share of the width, which this drag does not change.
    gridSizeWithoutLeadingSpace_ = grid.pixelSize().width - grid.leadingSpace();
    const Point line = g_.container->transPointToView(
        {g_.gridOriginInContainer.x + grid.pointFromGridPoint({0, 0}).x, g_.gridOriginInContainer.y},
        g_.container->getView());
    deltaInView_ = {line.x - point.x, line.y - point.y};
    refresh(gridRectInContainer());
    if (g_.ruler)
        if (TQTrackingView* v = view()) g_.ruler->trackingRulerStartTracking(*v, line.x);
}

void TQTableLeadingSpaceTracker::trackToViewPoint(Point point) {
    TQTableGrid& grid = *g_.grid;
    const Point q =
        g_.container->transPointFromView({point.x + deltaInView_.x, point.y + deltaInView_.y}, g_.container->getView());
    const Rect before = gridRectInContainer();
    double space = std::max(grid.isRTL() ? edgePosition_ - q.x : q.x - edgePosition_, 0.0);
    if (gridSizeWithoutLeadingSpace_ + space > g_.maxTableWidth)
        space = g_.maxTableWidth - gridSizeWithoutLeadingSpace_;
    // The second clamp is for columns that alone exceed the maximum. With 400 allowed, columns of
    // 350 limit the space to 50, while columns of 420 would give -20 and get 0.
    grid.setLeadingSpace(std::max(space, 0.0));
    // Must precede the ruler update and the repaint, which both use the new origin.
    if (grid.isRTL()) g_.gridOriginInContainer.x = before.maxX() - grid.pixelSize().width;
    if (g_.ruler)
        g_.ruler->trackingRulerUpdatePosition(
            g_.container
                ->transPointToView({g_.gridOriginInContainer.x + grid.pointFromGridPoint({0, 0}).x, 0},
                                   g_.container->getView())
                .x);
    refresh(RectUnion(before, gridRectInContainer()));
}

void TQTableLeadingSpaceTracker::stopTracking() {
    if (g_.ruler) g_.ruler->trackingRulerFinishTracking();
    // Same order as in the grid tracker: handler off, repaint, then forget the view.
    if (drawing_) drawing_->removeExtraDrwingHandler(this);
    refresh(gridRectInContainer());
    drawing_ = nullptr;
}

void TQTableLeadingSpaceTracker::extraDrawingHandlerDrawInContext(TQGraphicsContext& context) {
    TQGraphicsStateScope scope(context);
    context.concatCTM(g_.container->fetchTransformAndView(nullptr));
    TQTableEdgeTracker::drawTrackingGrid(*g_.grid, g_.gridOriginInContainer, context);
}

}  // namespace kavrit
