#pragma once
// A row of equal segments, each with an icon and a title, one of them selected. A click selects
// the segment it is released on (dragging off it selects nothing); Left and Right select the
// neighbours as clicks would. selectionChanged is told only when the selection changes. Main thread
// only.
#include "app/controls/TQRolloverButtons.h"

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace kavrit {

class TQSegmentedControl final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    explicit TQSegmentedControl(QWidget* parent = nullptr);

    void addItem(const QString& identification, const QString& title, const QImage& icon);
    std::size_t count() const { return items_.size(); }
    std::size_t indexOfItemWithIdentification(const QString& identification) const;
    std::size_t selectedItemIndex() const { return selected_; }
    // Tells selectionChanged, when asked, only for a changed index.
    void setSelectedItemIndex(std::size_t index, bool notify);
    // Without notifying; an unknown identification leaves none selected.
    void selectItemWithIdentification(const QString& identification);
    QString selectedItemIdentification() const;
    std::size_t hilitedItemIndex() const { return hilited_; }
    void setHilitedItemIndex(std::size_t index);

    // Equal widths, floored; the last segment ends at the right edge.
    QRectF rectForItemIndex(std::size_t index) const;
    std::size_t hitTestItem(QPointF point) const;
    // The title as drawn: cut at the tail in a segment narrower than its content.
    QString displayedTitle(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void selectionChanged();

private:
    struct Item {
        QString identification, title;
        QImage icon;
    };
    struct ItemLayout {
        QRectF iconRect, titleRect;
        QString title;
    };
    ItemLayout layoutItem(std::size_t index) const;
    QFont titleFont() const;

    std::vector<Item> items_;
    std::size_t selected_ = kNotFound;
    std::size_t hilited_ = kNotFound;
    std::size_t pressed_ = kNotFound;
};

}  // namespace kavrit
