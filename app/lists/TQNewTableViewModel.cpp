// The own table view's rows as an item model.

#include "app/lists/TQNewTableViewModel.h"

#include "app/lists/TQNewTableView.h"

#include <QMimeData>

namespace kavrit {

// Answers Qt's model calls by asking the table's data source at the time of each call, and stores
// nothing but the row count. The three reload methods compare or renew that count, and every index
// is checked against it. The table is the QObject parent, and without a data source the model is
// empty after a reload.
TQNewTableViewModel::TQNewTableViewModel(TQNewTableView& table) : QAbstractListModel(&table), table_(table) {}

std::size_t TQNewTableViewModel::sourceCount() const {
    TQNewTableViewDataSource* source = table_.dataSource();
    return source ? source->rowCount(table_) : 0;
}

void TQNewTableViewModel::reload() {
    beginResetModel();
    // The new count is taken between the two reset signals, so listeners never see it change
    // outside a reset.
    count_ = sourceCount();
    endResetModel();
}

void TQNewTableViewModel::reloadIfCountChanged() {
    if (sourceCount() != count_) reload();
}

void TQNewTableViewModel::rowsChanged(const TQIndexSet& rows) {
    if (sourceCount() != count_) return reload();
    // Past this line the count is at least 1, so the subtraction below cannot wrap.
    if (rows.empty() || *rows.begin() >= count_) return;
    // One signal covers the span from the first to the last row, gaps included. With rows 2 and 9
    // and a count of 6 it reports 2 to 5.
    const int last = static_cast<int>(std::min<std::uint64_t>(*rows.rbegin(), count_ - 1));
    emit dataChanged(index(static_cast<int>(*rows.begin())), index(last));
}

int TQNewTableViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant TQNewTableViewModel::data(const QModelIndex& index, int role) const {
    TQNewTableViewDataSource* source = table_.dataSource();
    // Refuses invalid indexes, those of another model and rows beyond the stored count, so the
    // data source is not asked about them.
    if (!source || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return source->displayTextForRow(row, table_);
    case Qt::DecorationRole: return source->decorationForRow(row, table_);
    case IndentLevelRole: return QVariant::fromValue<qulonglong>(source->indentLevelForRow(row, table_));
    default: return {};
    }
}

Qt::ItemFlags TQNewTableViewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (TQNewTableViewDataSource* source = table_.dataSource()) {
        if (source->canDragRows()) flags |= Qt::ItemIsDragEnabled;
        if (source->acceptsDrops()) flags |= Qt::ItemIsDropEnabled;
    }
    return flags;
}

QStringList TQNewTableViewModel::mimeTypes() const { return table_.acceptedDropFormats(); }

QMimeData* TQNewTableViewModel::mimeData(const QModelIndexList& indexes) const {
    TQNewTableViewDataSource* source = table_.dataSource();
    if (!source || !source->canDragRows()) return nullptr;
    TQIndexSet rows;
    // The set puts the rows in order and drops duplicates; foreign and outdated indexes are
    // skipped.
    for (const QModelIndex& i : indexes)
        if (i.isValid() && i.model() == this && static_cast<std::size_t>(i.row()) < count_) rows.insert(i.row());
    if (rows.empty()) return nullptr;
    // The caller takes over the raw pointer, as Qt expects of this method; it may be null.
    return source->dragDataForRows(table_, rows).release();
}

}  // namespace kavrit
