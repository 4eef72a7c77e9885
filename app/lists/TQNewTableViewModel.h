#pragma once
// The own table view's rows as an item model: one column, a row for each row of the data source,
// the display and decoration roles and the indent level asked of it, and the drag data of its
// rows. The view keeps it: a reload resets it, a reload of rows tells their change. Its row
// count is the one of the last reset, so it stays what the view lays out between reloads. Main
// thread only.

#include "base/TQFoundationAdditions.h"

#include <QAbstractListModel>

#include <cstddef>

namespace kavrit {

class TQNewTableView;

class TQNewTableViewModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // The row's indent level (a std::size_t as qulonglong).
    static constexpr int IndentLevelRole = Qt::UserRole + 1;

    explicit TQNewTableViewModel(TQNewTableView& table);

    // The row count asked again; a reset.
    void reload();
    // A reset only when the data source's row count is not the model's.
    void reloadIfCountChanged();
    // The rows' data changed (a reset when the count changed meanwhile).
    void rowsChanged(const TQIndexSet& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The data source's drag data of the rows, owned by the caller; null when it gives none.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    std::size_t sourceCount() const;

    TQNewTableView& table_;
    std::size_t count_ = 0;
};

}  // namespace kavrit
