#pragma once
// The bar at the top of a document window's side pane: one item per pane side by side, each an
// icon and a title, and exactly one pane's view in the content pane below. A narrow bar first
// shrinks its margins, then its title font from 13 down to 9 points, then shows icons only. A
// click released on an item selects it and tells the delegate; so do the Left and Right keys for
// the item before or after the selected one. Geometry is y-up in the bar's bounds. The views of
// items not selected are kept without a parent and deleted with the bar. Main thread only.
#include "platform/foundation/Geometry.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace kavrit {

class TQDocumentAuxHeader;

// Both optional.
class TQDocumentAuxHeaderDelegate {
public:
    virtual ~TQDocumentAuxHeaderDelegate() = default;
    virtual void selectedItemWillChangeForDocumentAuxHeader(TQDocumentAuxHeader*) {}
    virtual void selectedItemChangedForDocumentAuxHeader(TQDocumentAuxHeader*) {}
};

// Margin before the icon, gap between icon and title, margin after the title, title font size
// (0: no title).
struct TQAuxHeaderItemMetrics {
    double marginBefore = 12;
    double iconTitleGap = 6;
    double marginAfter = 12;
    double fontSize = 13;
    friend bool operator==(const TQAuxHeaderItemMetrics&, const TQAuxHeaderItemMetrics&) = default;
};

struct TQAuxHeaderItem {
    QString identifier;
    QString iconName;
    QWidget* view = nullptr;
    QString localizedName;
    // The picture of iconName when null.
    QImage icon;
};

class TQDocumentAuxHeader final : public QWidget {
    Q_OBJECT
public:
    explicit TQDocumentAuxHeader(QWidget* parent = nullptr);
    ~TQDocumentAuxHeader() override;

    void setDelegate(TQDocumentAuxHeaderDelegate* delegate) { delegate_ = delegate; }
    void setContentPane(QWidget* contentPane) { contentPane_ = contentPane; }
    void setFrameColor(const QColor& color);

    // Appends; does not select.
    void addItem(TQAuxHeaderItem item);
    int itemCount() const { return static_cast<int>(items_.size()); }
    void setSelectedItemIndex(int index) { setSelectedItemIndex(index, false); }
    // The will-change notice whatever the flag; the changed notice only when notifying.
    void setSelectedItemIndex(int index, bool notify);
    int selectedItemIndex() const { return selected_; }
    void selectItemWithID(const QString& identifier) { setSelectedItemIndex(indexOfItemWithID(identifier)); }
    // Null when nothing is selected.
    QString selectedItemID() const;
    // 0 when no item has the identifier.
    int indexOfItemWithID(const QString& identifier) const;

    int hitTestItem(Point point) const;
    int hilightedItemIndex() const { return hilited_; }
    void setHilightedItemIndex(int index);
    Rect rectForItemIndex(int index) const;
    TQAuxHeaderItemMetrics effectiveItemMetrics() const;
    double itemWidth(int index, const TQAuxHeaderItemMetrics& metrics) const;
    // The item with the widest title in bold 13 points; -1 without items.
    int maxWidthItemIndex() const;
    // The least width that shows every icon.
    unsigned minWidthForView() const;

    // Bold for the selected item; blue for the pressed one, black in a main window, light grey
    // otherwise.
    static QFont titleFont(double size, bool selected);
    static QColor titleColor(bool hilighted, bool mainWindow);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Item {
        TQAuxHeaderItem data;
        QPointer<QWidget> view;
    };
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }
    QRectF qtRect(const Rect& rect) const { return {rect.minX(), height() - rect.maxY(), rect.width(), rect.height()}; }
    Point viewPoint(QPointF p) const { return MakePoint(p.x(), height() - p.y()); }
    bool isInMainWindow() const;
    double iconWidth(const Item& item) const;
    void drawItem(QPainter& painter, int index, const TQAuxHeaderItemMetrics& metrics, bool mainWindow) const;

    std::vector<Item> items_;
    TQDocumentAuxHeaderDelegate* delegate_ = nullptr;
    QPointer<QWidget> contentPane_;
    QColor frameColor_ = Qt::black;
    int selected_ = -1;
    int hilited_ = -1;
    int pressed_ = -1;
};

}  // namespace kavrit
