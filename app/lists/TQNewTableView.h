#pragma once
// The own single-column list: every row has its own height, asked of the data source, and is a
// cell view that the data source makes and the table places, indents and selects. It lies in a
// scroll area (or any parent widget, its "superview"): its width follows the parent's, its height
// is the sum of the row heights. Views exist only for the rows near the visible area (half a
// visible height above and below) and are reused by row while the user scrolls; a cell leaving
// them goes back to the data source's `cellRemoved`. Changes of row heights animate for 0.2 s;
// a reload asked for meanwhile runs once the animation ends. The selection is a set of rows with
// an anchor and a moving end for extension; presses become selection, soft clicks (a delayed click
// on the only selected row), double clicks and context menus; rows drag out and drops land by
// sixths of a row, with spring-loaded opening after 0.8 s. Row positions come from the running
// sums of the heights (`TQRowHeights`). The rows are also an item model (`model()`, its row count
// the one laid out, reset by every reload), which the layout counts its rows by, drags take their
// data from and the accessible list of the rows reads (`TQNewTableViewAccessible`). Main thread
// only.

#include "app/lists/TQNewTableViewDataSource.h"
#include "app/lists/TQRowHeights.h"

#include "app/controls/TQNewTableViewCellView.h"

#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QParallelAnimationGroup;

namespace kavrit {

class TQNewTableViewDragIndicatorView;
class TQNewTableViewModel;

// One row that has a view: its frame in table coordinates.
struct TQNewTableViewLayoutData {
    std::size_t rowIndex = 0;
    QRectF frame;
    QPointer<TQNewTableViewCellView> view;
};

class TQNewTableView final : public TQNewTableViewWidget {
    Q_OBJECT
public:
    static constexpr double kDisclosureAnimationDuration = 0.2;
    static constexpr double kSoftClickDelay = 0.3;
    static constexpr double kMinimumDragDistance = 3.0;
    static constexpr double kSpringLoadedFirstDelay = 0.5;
    static constexpr double kSpringLoadedStepDelay = 0.1;
    static constexpr int kSpringLoadedSteps = 4;

    explicit TQNewTableView(QWidget* parent = nullptr);
    ~TQNewTableView() override;

    TQNewTableViewDataSource* dataSource() const { return dataSource_; }
    // The model follows at once; the layout at the next reload.
    void setDataSource(TQNewTableViewDataSource* dataSource);

    // These take effect at the next layout.
    double separatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(double width) { separatorWidth_ = width; }
    std::optional<TQContextColor> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<TQContextColor> color) { separatorColor_ = color; }
    double leadingCellMargin() const { return leadingCellMargin_; }
    void setLeadingCellMargin(double margin) { leadingCellMargin_ = margin; }
    double indentLevelWidth() const { return indentLevelWidth_; }
    void setIndentLevelWidth(double width) { indentLevelWidth_ = width; }
    bool alternateCellBackgroundColor() const { return alternateBackground_; }
    void setAlternateCellBackgroundColor(bool on) { alternateBackground_ = on; }
    // Off reduces a selection of two or more rows to its first, notified.
    bool allowMultipleSelection() const { return allowMultipleSelection_; }
    void setAllowMultipleSelection(bool on);
    // A change reloads.
    bool isRTL() const { return rtl_; }
    void setIsRTL(bool rtl);
    // The drag data formats the table accepts drops of.
    void setAcceptedDropFormats(QStringList formats) { dropFormats_ = std::move(formats); }
    const QStringList& acceptedDropFormats() const { return dropFormats_; }

    // The rows as an item model over the data source.
    TQNewTableViewModel& model() const { return *model_; }

    // Heights, size and fresh views asked again; the selection applied again unnotified.
    void reloadData();
    // Animated new layout after the heights or contents of the rows changed; the row count must
    // be the one of the last layout. During an animation both only ask for one reload at its end
    // (the completion is then not run).
    void reloadRows(const TQIndexSet& rows, std::function<void()> completion = {});
    // Fresh views for the visible rows, no change of heights.
    void reloadLayout();
    // The visible rows placed again after a scroll or resize, views reused.
    void refreshLayout();
    void sizeToFit();

    const TQIndexSet& selection() const { return selection_; }
    void setSelection(const TQIndexSet& rows) { setSelection(rows, false); }
    void setSelection(const TQIndexSet& rows, bool notify);
    // These three notify.
    void addSelectionRange(std::size_t first, std::size_t count);
    void removeSelectionRange(std::size_t first, std::size_t count);
    void setSelectionRange(std::size_t first, std::size_t count);
    std::int64_t lastSelectionStart() const { return lastSelectionStart_; }
    std::int64_t lastSelectionEnd() const { return lastSelectionEnd_; }
    void setLastSelection(std::int64_t start, std::int64_t end);
    // From the smaller to the larger end; the length is their difference.
    std::pair<std::int64_t, std::int64_t> lastSelectionRange() const;
    // The selected row the keys move from: the moving end of the last selection when selected,
    // else the first selected row; none without selection.
    std::optional<std::size_t> focusRow() const;

    std::size_t rowCount() const { return heights_.count(); }
    const TQRowHeights& rowHeights() const { return heights_; }
    // The cell laid out for the row, or none when the row has no view now.
    TQNewTableViewCellView* cellForRowIndex(std::size_t row) const;
    std::size_t rowIndexForPosition(double y) const { return heights_.rowAt(y); }
    QRectF rowRectForRowIndex(std::size_t row) const;
    // The union of the rectangles of the first and last row.
    QRectF rectForRows(const TQIndexSet& rows) const;
    // First row and count.
    std::pair<std::size_t, std::size_t> visibleRowRange() const;
    // The parent's bounds in table coordinates.
    QRectF visibleLayoutRect() const;
    const std::vector<TQNewTableViewLayoutData>& visibleLayoutData() const { return layout_; }
    bool inTransition() const { return inTransition_; }

    void scrollToShowRowAtIndex(std::size_t row);
    void scrollToShowSelection();

    // The rows' pictures as drawn, one below the other in the size of `rectForRows`.
    QImage imageForRows(const TQIndexSet& rows);

    // Drag and drop.
    TQNewTableViewDragPosition dragPosition() const { return dragPosition_; }
    TQNewTableViewDragPosition dragPositionForPoint(QPointF point) const;
    void setDragPosition(TQNewTableViewDragPosition position);
    void clearDragPosition() { setDragPosition(TQMakeEmptyDragPosition()); }
    TQNewTableViewDragIndicatorView* dragIndicatorView() const { return indicator_; }
    // The drop position for drag data at a point; whether it is a drop.
    bool processDrag(QPointF point, const QMimeData& data);
    // The drop at the stored position; false when refused.
    bool performDrop(const QMimeData& data);
    // The data of the drag a press and move would start (none: no drag), for the rows that
    // would drag. Used by the move handler, which then runs it as a `QDrag`.
    std::unique_ptr<QMimeData> dragDataForPendingClick(TQIndexSet* rows = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct PendingClick {
        std::size_t row;
        TQTableMouseEvent event;
    };

    float fetchRowHeights();
    TQNewTableViewCellView* fetchRowView(std::size_t row, bool forceReload);
    std::vector<TQNewTableViewLayoutData> fetchLayoutData(std::pair<std::size_t, std::size_t> range,
                                                          const TQIndexSet& forced, bool forceAll);
    void applyLayout(std::vector<TQNewTableViewLayoutData> layout, float totalHeight);
    void applyLayoutAnimated(std::vector<TQNewTableViewLayoutData> layout, float totalHeight,
                             std::function<void()> completion);
    void removeCell(TQNewTableViewCellView* cell);
    bool cellForRowIndexIsView(const TQNewTableViewCellView* view) const;
    void refreshVisibleSelection();
    void selectOnly(std::size_t row);
    void extendSelectionTo(std::int64_t end);
    void cancelDelayedRequests();
    void softClick();
    void springOpenItemStep();
    void updateDragIndicator();
    void watchSuperview();
    double superviewWidth() const;
    TQTableMouseEvent tableEvent(const QMouseEvent& event, int clickCount) const;
    bool acceptsDrag(const QMimeData* data) const;
    // Tells assistive tools of the rows the selection gained and lost.
    void notifyAccessibleSelection(const TQIndexSet& from);

    TQNewTableViewDataSource* dataSource_ = nullptr;
    TQNewTableViewModel* model_ = nullptr;
    double separatorWidth_ = 0;
    std::optional<TQContextColor> separatorColor_;
    bool allowMultipleSelection_ = false;
    double leadingCellMargin_ = 10;
    double indentLevelWidth_ = 10;
    bool rtl_ = false;
    bool alternateBackground_ = false;
    QStringList dropFormats_;

    TQRowHeights heights_;
    std::vector<TQNewTableViewLayoutData> layout_;
    bool inTransition_ = false;
    bool triggerReload_ = false;
    QPointer<QParallelAnimationGroup> animation_;
    TQIndexSet selection_;
    std::int64_t lastSelectionStart_ = -1;
    std::int64_t lastSelectionEnd_ = -1;
    std::optional<PendingClick> pendingClick_;

    QTimer softClickTimer_;
    std::optional<PendingClick> softClick_;

    TQNewTableViewDragPosition dragPosition_;
    TQNewTableViewDragIndicatorView* indicator_ = nullptr;
    int springStep_ = 0;
    QTimer springTimer_;
    QPointer<QMimeData> lastDragData_;
    QPointF lastDragPoint_;
    QPointer<QWidget> superview_;
};

}  // namespace kavrit
