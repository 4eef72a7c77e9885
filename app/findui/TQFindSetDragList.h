#pragma once
// The find sets window's two lists as drag sources and drop targets: the window makes the drag data
// of the dragged rows and judges each drop by its row and whether it lands between rows or onto
// one; the list shows the indicator only where the window would take the drop. Main thread only.

#include <QListWidget>

#include <functional>

namespace kavrit {

class TQFindSetDragList final : public QListWidget {
    Q_OBJECT
public:
    using MakeData = std::function<QMimeData*(const QList<QListWidgetItem*>& items)>;
    using Judge = std::function<Qt::DropAction(const QMimeData* data, int row, bool onto)>;
    using Drop = std::function<bool(const QMimeData* data, int row, bool onto)>;

    TQFindSetDragList(QStringList types, QWidget* parent = nullptr);
    void setHandlers(MakeData makeData, Judge judge, Drop drop);

protected:
    QStringList mimeTypes() const override { return types_; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The row and whether the drop lands onto it, from the indicator the move left.
    std::pair<int, bool> dropPlace(const QPoint& at) const;

    QStringList types_;
    MakeData makeData_;
    Judge judge_;
    Drop drop_;
};

}  // namespace kavrit
