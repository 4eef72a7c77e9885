#pragma once
// The trackers of a press on a table's border line. The edge tracker works out which grid line of
// the combined grid (the table's bands shown in one container) was hit and hands the drag to a
// grid tracker (the height of the row above a row line, or the width of the column before a
// column line, the next column giving or taking the difference) or to a leading-space tracker
// (the table's leading edge). During the drag only a private copy of the grid changes, drawn over
// the view as a tracking grid, with a tracking line on the ruler; when the button goes up the
// owner gets the column widths with the leading space, or the new row height counted from the
// table's first row, and writes them into the table.
//
// Geometry: container coordinates with y growing upward; a combined grid hangs from the bottom-left
// corner of its last band (TQTableGrid::pointFromGridPoint). Main thread only.

#include "editing/TQTracker.h"

#include "model/content/TQTableGrid.h"

#include "strikes/TQTableHitTestResult.h"

#include <memory>
#include <vector>

namespace kavrit {

class TQStrikeContainer;
class TQStrikeContainerProvider;

// A ruler that shows a vertical line while a column line is dragged; x in the view's coordinates.
class TQTrackingRuler {
public:
    virtual ~TQTrackingRuler() = default;
    virtual void trackingRulerStartTracking(TQTrackingView& view, double x) = 0;
    virtual void trackingRulerUpdatePosition(double x) = 0;
    virtual void trackingRulerFinishTracking() = 0;
};

class TQTableEdgeTrackerOwner {
public:
    virtual ~TQTableEdgeTrackerOwner() = default;
    virtual void setTableColumnsLeadingSpace(const std::vector<double>& widths, double leadingSpace,
                                             Range tableRange) = 0;
    // The row index counts from the table's first row, rows in earlier containers included.
    virtual void setTableRowHeightIndex(double height, std::uint64_t index, Range tableRange) = 0;
    virtual void blockDrawingHandlesForTracker(TQTracker&) {}
    virtual void unblockDrawingHandlesForTracker(TQTracker&) {}
};

struct TQTableEdgeTrackerSetup {
    const TQStrikeContainerProvider* provider = nullptr;
    // The offsets of the table's characters and the one whose band was hit.
    Range tableRange;
    std::uint64_t tableOffset = 0;
    TQTableHitTestResult hit;
    TQTableEdgeTrackerOwner* owner = nullptr;
    TQTrackingRuler* ruler = nullptr;
};

// What the inner trackers work on.
struct TQTableTrackingGrid {
    const TQStrikeContainer* container = nullptr;
    Ref<TQTableGrid> grid;
    Point gridOriginInContainer;
    // The container's width less the table's bleed.
    double maxTableWidth = 0;
    TQTrackingRuler* ruler = nullptr;
};

class TQTableEdgeTracker final : public TQTracker {
public:
    explicit TQTableEdgeTracker(TQTableEdgeTrackerSetup setup);
    ~TQTableEdgeTracker() override;

    // The bands of the table in the container, joined; null when none is shown there.
    static Ref<TQTableGrid> combinedTableGridFromContainer(const TQStrikeContainer& container, Range tableRange,
                                                           Point* gridOrigin, double* totalBleed);
    // The grid's lines, 2 points wide in the tracking colour at half opacity, in the context of
    // the grid's container.
    static void drawTrackingGrid(const TQTableGrid& grid, Point gridOrigin, TQGraphicsContext& context);

    // ---- Grid handles (TQTableGridHandles.cpp): circles 20 points across on the table's lines
    // in one container, for views that show them. Types: the leading edge (column line 0), the
    // other column lines (along the top edge) and the row lines from 1 (along the trailing edge).
    enum GridHandleType : int { LeadingSpaceHandle = 0, ColumnHandle = 1, RowHandle = 2 };
    // In the context of the container; nothing when it shows none of the table.
    static void drawTableGridHandlesInContext(TQGraphicsContext& context, const TQStrikeContainer& container,
                                              Range tableRange);
    // A white disc ringed in the tracking colour; the leading-space handle adds a dot, column and
    // row handles a disc with an upright or a lying white bar. Other types draw only the ring.
    static void drawTableGridHandleAtPoint(Point centre, TQGraphicsContext& context, int type);
    // The closest handle nearer than 20 points to the view point, column handles before row
    // handles (a later one only when strictly closer): a column handle as the leading edge of
    // cell (c, 0) with the offset of the container's first table character, a row handle as the
    // top edge of its row in the band that holds it with that band's offset. No handle: no part
    // and offset 0.
    struct GridHandleHit {
        TQTableHitTestResult hit;
        std::uint64_t tableOffset = 0;
    };
    static GridHandleHit hitTestTableGridHandles(Point viewPoint, const TQStrikeContainer& container, Range tableRange);

    void startTrackingWithViewPoint(Point point) override;
    void trackToViewPoint(Point point) override;
    void stopTracking() override;
    TQTrackingView* view() const override { return view_; }

private:
    TQTableEdgeTrackerSetup setup_;
    TQTrackingView* view_ = nullptr;
    std::unique_ptr<TQTracker> inner_;
    std::int64_t line_ = 0;
    bool trackingRow_ = false;
    std::uint64_t rowsBeforeContainer_ = 0;
};

// A row line (the height of row line - 1) or a column line (the width of column line - 1).
class TQTableGridTracker final : public TQTracker, public TQExtraDrawingHandler {
public:
    TQTableGridTracker(TQTableTrackingGrid grid, bool trackingRow, std::int64_t line);
    ~TQTableGridTracker() override;

    void startTrackingWithViewPoint(Point point) override;
    void trackToViewPoint(Point point) override;
    void stopTracking() override;
    TQTrackingView* view() const override;
    void extraDrawingHandlerDrawInContext(TQGraphicsContext& context) override;
    // The dragged row's height or column's width now.
    double result() const;
    const TQTableGrid& grid() const { return *g_.grid; }
    Rect gridRectInContainer() const { return {g_.gridOriginInContainer, g_.grid->pixelSize()}; }

private:
    Point linePosition() const;
    void refresh(const Rect& inContainer, double grow) const;

    TQTableTrackingGrid g_;
    bool trackingRow_;
    std::int64_t line_;
    Point deltaInView_;
    double constantHorizontalSum_ = 0;
    TQExtraDrawingView* drawing_ = nullptr;
};

// The table's leading edge: the leading space, at least 0 and within the maximum width.
class TQTableLeadingSpaceTracker final : public TQTracker, public TQExtraDrawingHandler {
public:
    explicit TQTableLeadingSpaceTracker(TQTableTrackingGrid grid);
    ~TQTableLeadingSpaceTracker() override;

    void startTrackingWithViewPoint(Point point) override;
    void trackToViewPoint(Point point) override;
    void stopTracking() override;
    TQTrackingView* view() const override;
    void extraDrawingHandlerDrawInContext(TQGraphicsContext& context) override;
    const TQTableGrid& grid() const { return *g_.grid; }
    Rect gridRectInContainer() const { return {g_.gridOriginInContainer, g_.grid->pixelSize()}; }

private:
    void refresh(const Rect& inContainer) const;

    TQTableTrackingGrid g_;
    Point deltaInView_;
    double edgePosition_ = 0;
    double gridSizeWithoutLeadingSpace_ = 0;
    TQExtraDrawingView* drawing_ = nullptr;
};

}  // namespace kavrit
