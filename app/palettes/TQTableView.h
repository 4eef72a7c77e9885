#pragma once
// The small single-column list of the palettes: rows of 13 points (row 0 at the top) with an
// optional check mark, an optional image and one line of text in the own string drawing at 10
// points, mirrored in a right-to-left interface. One row is selected; a double click and a drag
// of the selected row go to the data source, which answers everything the list shows. The view
// is the widget of a QScrollArea and draws only the exposed rows. Drags run through TQRunDrag
// (app/services/TQDragRun.h). Main thread only.
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <optional>

class QMimeData;
class QMouseEvent;
class QScrollArea;

namespace kavrit {

class TQTableView;

class TQTableViewDataSource {
public:
    virtual ~TQTableViewDataSource() = default;
    virtual std::uint64_t numberOfRowsForTQTableView(TQTableView& view) = 0;
    // The text colour of a row that is neither selected nor in a disabled view.
    virtual TQContextColor colorForRow(std::int64_t row, TQTableView& view) = 0;
    virtual QString stringForRow(std::int64_t row, TQTableView& view) = 0;
    // The empty image for none.
    virtual TQInterfaceImage imageForRow(std::int64_t row, TQTableView& view) = 0;
    // 1 a check mark, -1 a minus mark, anything else none.
    virtual int cellStateForRow(std::int64_t row, TQTableView& view) = 0;
    virtual void tableViewDoubleClickInRowIndex(TQTableView& view, std::int64_t row) = 0;
    virtual void tableViewWriteToDragPasteboard(TQTableView& view, QMimeData& pasteboard, std::int64_t row) = 0;
    virtual bool tableViewCanDragItems(TQTableView& view) = 0;
    // -1 for none.
    virtual void tableViewSelectedRowIndex(TQTableView& view, std::int64_t row) = 0;
    virtual bool tableViewCanSelectRow(TQTableView& view, std::int64_t row) = 0;
    virtual bool tableViewRowEnabled(TQTableView& view, std::int64_t row) = 0;
};

class TQTableView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 13;
    static constexpr double kDragDistance = 3;

    explicit TQTableView(QWidget* parent = nullptr);
    ~TQTableView() override;

    bool isFlipped() const override { return true; }
    // Not retained.
    void setDataSource(TQTableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TQTableViewDataSource* dataSource() const { return dataSource_; }
    // The enclosing scroll area draws white; the view takes its width.
    void awake();

    std::uint64_t numberOfRows() const { return numberOfRows_; }
    void reloadData();
    void adjustSize();
    Rect itemRectForRowIndex(std::int64_t row) const;
    // False, changing nothing, for a row that is not enabled or cannot be selected.
    bool setSelectedRow(std::int64_t row, bool notify);
    // Notifies unless selection changes are blocked.
    void setSelectedRow(std::int64_t row) { setSelectedRow(row, !blocksSelectionChangeWhenReloading_); }
    std::int64_t selectedRow() const { return selectedRow_; }
    void scrollToShowSelection();

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void setDrawsCheckmarks(bool on) { drawsCheckmarks_ = on; }
    void setDrawsImages(bool on) { drawsImages_ = on; }
    void setBlocksSelectionChangeWhenReloading(bool on) { blocksSelectionChangeWhenReloading_ = on; }
    bool blocksSelectionChangeWhenReloading() const { return blocksSelectionChangeWhenReloading_; }

    // Rows from the dirty rectangle's top to its bottom (view coordinates, y down).
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void drawItemInRect(const Rect& rect, std::int64_t row, bool selected, TQGraphicsContext& context);
    // The row drawn unselected on a clear ground, the size of a row.
    QImage dragImageForRow(std::int64_t row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QScrollArea* enclosingScrollArea() const;
    void redrawRow(std::int64_t row);

    TQTableViewDataSource* dataSource_ = nullptr;
    std::uint64_t numberOfRows_ = 0;
    std::int64_t selectedRow_ = -1;
    std::optional<QPointF> mouseDownAt_;
    bool enabled_ = true;
    bool drawsCheckmarks_ = false;
    bool drawsImages_ = false;
    bool blocksSelectionChangeWhenReloading_ = false;
};

}  // namespace kavrit
