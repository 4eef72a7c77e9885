// The own table view as an accessible list of its rows.

#include "app/lists/TQNewTableViewAccessible.h"

#include "app/lists/TQNewTableView.h"
#include "app/lists/TQNewTableViewModel.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace kavrit {

namespace {

// Presents the table as a list and makes an interface for a row only when a client asks for that
// row. The table's interface registers each one with Qt, keeps its id by row and its pointer by
// address, and answers later requests from these two maps. A row object holds just a guarded table
// pointer and a number, and reads text, place and state from the view and its model at the time of
// the call. A reset of the model drops the made rows, since a number may then stand for other
// content.
class RowAccessible final : public QAccessibleInterface {
public:
    RowAccessible(TQNewTableView* table, int row) : table_(table), row_(row) {}

    // The guarded pointer turns null when the table is destroyed, and the row number may outlast a
    // shrinking model, so the other answers test this before they touch the table.
    bool isValid() const override { return table_ && row_ < table_->model().rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        const QWidget* top = table_ ? table_->window() : nullptr;
        return top ? top->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(table_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return table_->model().data(table_->model().index(row_), Qt::DisplayRole).toString();
    }

    QRect rect() const override {
        if (!isValid()) return {};
        // Aligned outward to whole pixels, so a row with a fractional top or height is still
        // covered entirely.
        const QRect local = table_->rowRectForRowIndex(static_cast<std::size_t>(row_)).toAlignedRect();
        return QRect(table_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const auto row = static_cast<std::size_t>(row_);
        s.selectable = true;
        s.focusable = true;
        s.selected = table_->selection().count(row) > 0;
        // The view has one focus row, so a row counts as focused only while it is also selected
        // and the table itself has the keyboard focus.
        s.focused = s.selected && table_->hasFocus() && table_->focusRow() == std::optional(row);
        if (!table_->visibleLayoutRect().intersects(table_->rowRectForRowIndex(row))) s.offscreen = true;
        if (!table_->isVisible()) s.invisible = true;
        return s;
    }

private:
    QPointer<TQNewTableView> table_;
    int row_;
};

QAccessibleInterface* makeTableAccessible(const QString& key, QObject* object) {
    // Qt asks with a class name and goes on up the class chain while it gets null, so other
    // widgets must be refused here.
    if (key != QLatin1String(TQNewTableView::staticMetaObject.className())) return nullptr;
    auto* table = qobject_cast<TQNewTableView*>(object);
    return table ? new TQNewTableViewAccessible(table) : nullptr;
}

}  // namespace

void TQNewTableViewAccessible::installFactory() {
    // The comma expression gives the static a value, since the Qt call returns nothing; its
    // initialization runs once however often this is called.
    static const bool installed = (QAccessible::installFactory(&makeTableAccessible), true);
    (void)installed;
}

TQNewTableViewAccessible::TQNewTableViewAccessible(TQNewTableView* table)
    : QAccessibleWidget(table, QAccessible::List) {
    // The lambda captures this object, which is no QObject and so cannot end the connection by
    // itself; the handle is kept for the destructor to do so.
    resetConnection_ = QObject::connect(&table->model(), &QAbstractItemModel::modelReset, [this] { dropRows(); });
}

TQNewTableViewAccessible::~TQNewTableViewAccessible() {
    QObject::disconnect(resetConnection_);
    dropRows();
}

TQNewTableView* TQNewTableViewAccessible::table() const { return static_cast<TQNewTableView*>(widget()); }

void TQNewTableViewAccessible::dropRows() {
    // Both maps are emptied before an interface is deleted, so no lookup can meet an id or a
    // pointer whose object is already gone.
    const std::map<int, QAccessible::Id> rows = std::exchange(rows_, {});
    indexes_.clear();
    for (const auto& [row, id] : rows) QAccessible::deleteAccessibleInterface(id);
}

int TQNewTableViewAccessible::childCount() const { return table()->model().rowCount(); }

QAccessibleInterface* TQNewTableViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    // A row asked for twice must give the same interface, or clients would take it for two
    // different elements.
    if (const auto found = rows_.find(index); found != rows_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* row = new RowAccessible(table(), index);
    // Registering hands the interface to Qt's cache, which owns it until dropRows deletes it by
    // this id.
    rows_[index] = QAccessible::registerAccessibleInterface(row);
    indexes_[row] = index;
    return row;
}

int TQNewTableViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Only interfaces made by child() since the last reset are known here; any other pointer gives
    // -1 and is never dereferenced.
    const auto found = indexes_.find(child);
    return found != indexes_.end() ? found->second : -1;
}

QAccessibleInterface* TQNewTableViewAccessible::childAt(int x, int y) const {
    const QPoint local = table()->mapFromGlobal(QPoint(x, y));
    // Without this test a point outside the table, or an empty table, would still be turned into a
    // row index.
    if (!table()->rect().contains(local) || table()->rowCount() == 0) return nullptr;
    return child(static_cast<int>(table()->rowIndexForPosition(local.y())));
}

QAccessibleInterface* TQNewTableViewAccessible::focusChild() const {
    const std::optional<std::size_t> row = table()->hasFocus() ? table()->focusRow() : std::nullopt;
    return row ? child(static_cast<int>(*row)) : nullptr;
}

QAccessible::State TQNewTableViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = true;
    if (table()->allowMultipleSelection()) s.multiSelectable = true;
    return s;
}

}  // namespace kavrit
