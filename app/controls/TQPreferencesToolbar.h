#pragma once
// The toolbar of the preferences window: a row of items, an icon above a title, that switch the
// pane shown below it. Selecting an item puts its pane under the toolbar, centred, and resizes
// the window (animated when clicked) to fit the toolbar and the pane, its top edge kept. Slot
// widths share the spare width evenly, the rounding remainder going to the later items; they are
// computed once, at the first drawing or hit test after the items are set. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace kavrit {

struct TQPreferencesToolbarItem {
    QPointer<QWidget> view;
    TQInterfaceImage icon;
    QString title;
    QString identifier;

    // The 11-point system font, bold while pressed.
    static QFont titleFont(bool tracked);
    // The larger of the icon's width + 4 and the bold title's + 2, rounded up.
    double optimalWidth() const;
    void drawInRect(QPainter& painter, const QRectF& slot, bool selected, bool tracked) const;
};

// The slot widths of items of those optimal widths in a toolbar of that width.
std::vector<double> TQPreferencesToolbarSlotWidths(const std::vector<double>& optimalWidths, double boundsWidth);

class TQPreferencesToolbar final : public QWidget {
    Q_OBJECT
public:
    explicit TQPreferencesToolbar(QWidget* parent = nullptr);
    // As wide as its items ask, as high as an icon above its title.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Widens the window when the items or their views need it, then selects the first without
    // animation.
    void setItems(std::vector<TQPreferencesToolbarItem> items);
    const std::vector<TQPreferencesToolbarItem>& items() const { return items_; }
    const TQPreferencesToolbarItem* itemWithIdentifier(const QString& identifier) const;
    double optimalWidth() const;
    const std::vector<double>& itemWidths();
    // Slots in the toolbar's widget coordinates, full height.
    QRectF getItemRect(int index);
    int hitTestItem(QPointF point);
    int selectedItem() const { return selected_; }
    // Nothing when already selected.
    void setSelectedItemIndex(int index, bool animate);
    int trackedItem() const { return tracked_; }
    bool insideTrackedItem() const { return inside_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<TQPreferencesToolbarItem> items_;
    std::vector<double> itemWidths_;
    int selected_ = -1;
    int tracked_ = -1;
    bool inside_ = false;
};

}  // namespace kavrit
