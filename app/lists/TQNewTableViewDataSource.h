#pragma once
// What the own table view asks of its owner: the rows, their heights, cells and indent levels
// (required), and the optional answers to the rows' texts and pictures, selection, clicks, menus,
// deletion and drag and drop.
// Each optional answer has a default that means "not answered": the selection taken as it is, no
// menu, a click not consumed, no drag (no drag data), no drop (`acceptsDrops` false). The table
// does not own its data source. Main thread only.

#include "base/TQFoundationAdditions.h"

#include <QPointF>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>

class QMenu;
class QMimeData;

namespace kavrit {

class TQNewTableView;
class TQNewTableViewCellView;

// A press or release on the table as the data source sees it, in table coordinates.
struct TQTableMouseEvent {
    QPointF position;
    QPointF globalPosition;
    Qt::KeyboardModifiers modifiers;
    int clickCount = 1;
};

// Where a drop lands: above, on or below a row (a row equal to the row count means after the last
// row), at an indent level.
struct TQNewTableViewDragPosition {
    enum class Relative : std::int32_t { none = 0, above = 1, on = 2, below = 3 };
    std::size_t row = 0;
    Relative relativePosition = Relative::none;
    std::size_t indentLevel = 0;

    bool isDrop() const { return relativePosition != Relative::none; }
    friend bool operator==(const TQNewTableViewDragPosition&, const TQNewTableViewDragPosition&) = default;
};

// The position that refuses a drop.
constexpr TQNewTableViewDragPosition TQMakeEmptyDragPosition() { return {}; }

class TQNewTableViewDataSource {
public:
    virtual ~TQNewTableViewDataSource() = default;

    virtual std::size_t rowCount(TQNewTableView& table) = 0;
    // Without the separator.
    virtual double rowHeight(std::size_t row, TQNewTableView& table) = 0;
    // The cell of the row; the data source may hand back a cell it keeps. The table parents it.
    virtual TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) = 0;
    virtual std::size_t indentLevelForRow(std::size_t row, TQNewTableView& table) = 0;
    // A cell that no row shows any more, without parent; by default deleted once control returns
    // to the event loop. A data source that keeps its cells takes them back here.
    virtual void cellRemoved(TQNewTableViewCellView* cell);

    // What the row says in words: the table model's display role and the row's name for
    // assistive tools. Empty by default.
    virtual QString displayTextForRow(std::size_t row, TQNewTableView&) {
        (void)row;
        return {};
    }
    // The row's picture (a QImage or QIcon), the model's decoration role; none by default.
    virtual QVariant decorationForRow(std::size_t row, TQNewTableView&) {
        (void)row;
        return {};
    }

    // The rows actually to select.
    virtual TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) { return selection; }
    // After every notified selection change.
    virtual void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) {
        (void)from, (void)to;
    }
    virtual void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) {
        (void)row, (void)event;
    }
    // A delayed click on the only selected row; true when handled (the panes start editing a
    // title hit by it).
    virtual bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
        (void)row, (void)event;
        return false;
    }
    // True when the data source consumed the press; the table then does nothing more with it.
    virtual bool handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
        (void)row, (void)event;
        return false;
    }
    virtual bool wantsSpringLoadedOpenForRow(std::size_t row) {
        (void)row;
        return false;
    }
    virtual void springLoadOpenRow(TQNewTableView&, std::size_t row) { (void)row; }
    // The context menu of the row, owned by the caller, or none.
    virtual std::unique_ptr<QMenu> menuForRow(std::size_t row, TQNewTableView&) {
        (void)row;
        return nullptr;
    }
    // After the visible rows were placed again for a scroll or resize.
    virtual void tableViewDidScroll(TQNewTableView&) {}
    // Ctrl+Backspace on the table.
    virtual void deleteSelectedRows(TQNewTableView&) {}

    // The rows actually to drag.
    virtual TQIndexSet filterDragRows(TQNewTableView&, TQIndexSet rows) { return rows; }
    // Whether the table is a drag source.
    virtual bool canDragRows() const { return false; }
    // The drag data of the rows; none starts no drag.
    virtual std::unique_ptr<QMimeData> dragDataForRows(TQNewTableView&, const TQIndexSet& rows) {
        (void)rows;
        return nullptr;
    }
    // Whether the table is a drop target.
    virtual bool acceptsDrops() const { return false; }
    // The position actually to use; a position without drop refuses.
    virtual TQNewTableViewDragPosition validateDropPosition(TQNewTableViewDragPosition position, const QMimeData&) {
        return position;
    }
    // Performs the drop; false when it did not happen.
    virtual bool acceptDrop(TQNewTableViewDragPosition position, const QMimeData&) {
        (void)position;
        return false;
    }

    virtual void tableViewDidBecomeFirstResponder(TQNewTableView&) {}
    virtual void tableViewDidResignFirstResponder(TQNewTableView&) {}
};

}  // namespace kavrit
