#pragma once
// The program's own tab control: a row of icon buttons, one per visible tab, and a content area
// showing the selected tab's view. TQTabView has small buttons centred along its top edge;
// TQBottomControlTabView large labelled buttons in a raised panel at its bottom. The first tab
// added is selected; hiding the selected tab selects the first visible one. Only a click on a tab
// reaches the delegate, never a selection from code. Geometry is y-up in the view's bounds, as
// the drawing is specified; Qt rectangles are converted at the edges. Main thread only.
#include "platform/foundation/Geometry.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace kavrit {

class TQTabView;
class TQTabViewItem;

class TQTabViewDelegate {
public:
    virtual ~TQTabViewDelegate() = default;
    virtual void tabViewDidSelectItem(TQTabView* tabView, TQTabViewItem* item) = 0;
};

class TQTabViewItem {
public:
    struct Init {
        QWidget* view = nullptr;
        QString name, identifier;
        QImage icon, altIcon;  // geometry always from the icon
    };
    TQTabViewItem(Init init, TQTabView* owner);
    virtual ~TQTabViewItem() = default;

    QWidget* view() const { return view_; }
    const QString& identifier() const { return identifier_; }
    const QString& name() const { return name_; }
    bool isVisible() const { return visible_; }
    // Tells the owner when it changed.
    void setVisible(bool visible);
    void setIcons(const QImage& icon, const QImage& altIcon);
    const Rect& buttonRect() const { return buttonRect_; }
    bool isFirstTab() const { return firstTab_; }
    void setButtonRect(const Rect& rect, bool firstTab);
    // Top and right edges outside.
    bool hitTestButton(Point point) const;
    virtual void drawButton(QPainter& painter, bool selected, bool enabled) const;

protected:
    const QImage& iconFor(bool selected) const { return selected && !altIcon_.isNull() ? altIcon_ : icon_; }
    QSizeF iconSize() const;
    // The rectangle, y-up in the owner's bounds, as a Qt rectangle.
    QRectF qtRect(const Rect& rect) const;
    void drawCaption(QPainter& painter, const QColor& color) const;

    QPointer<TQTabView> owner_;

private:
    QPointer<QWidget> view_;
    QString name_, identifier_;
    QImage icon_, altIcon_;
    Rect buttonRect_{};
    bool firstTab_ = false;
    bool visible_ = true;
};

class TQBottomControlTabViewItem final : public TQTabViewItem {
public:
    using TQTabViewItem::TQTabViewItem;
    void drawButton(QPainter& painter, bool selected, bool enabled) const override;
};

class TQTabView : public QWidget {
    Q_OBJECT
public:
    explicit TQTabView(QWidget* parent = nullptr);
    ~TQTabView() override;

    // The delegate reads as none once its owner has gone.
    void setDelegate(QObject* owner, TQTabViewDelegate* delegate);
    // Selects the tab when it is the only one.
    TQTabViewItem* addTab(TQTabViewItem::Init init);
    TQTabViewItem* itemWithIdentifier(const QString& identifier) const;
    // Only a visible tab.
    void selectItemWithIdentifier(const QString& identifier);
    void selectItem(TQTabViewItem* item);
    TQTabViewItem* selectedItem() const { return selected_; }
    std::vector<TQTabViewItem*> visibleItems() const;
    bool buttonsEnabled() const { return enabled_; }
    void setButtonsEnabled(bool enabled);

    void tabItemChangedVisibility(TQTabViewItem* item, bool visible);
    void tabItemNeedsDisplay(TQTabViewItem*) { update(); }

    virtual Size buttonSize() const { return {29, 29}; }
    virtual double buttonGap() const { return 2; }
    virtual Rect buttonRectForButtonIndex(std::size_t index, std::size_t total) const;
    virtual Rect contentRect() const;
    Rect buttonsRect() const;
    TQTabViewItem* hitTestItemButton(Point point) const;
    // Room for the largest tab's view (at its own size) below the buttons, and for the buttons.
    QSize minimumSizeHint() const override;
    // y-up bounds and Qt rectangles.
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }
    QRectF qtRect(const Rect& rect) const;

protected:
    virtual std::unique_ptr<TQTabViewItem> makeItem(TQTabViewItem::Init init);
    virtual void willDrawTabItems(QPainter& painter);
    virtual void didDrawTabItems(QPainter&) {}
    void positionItemButtons();
    // The selected tab's view with its origin at the content rectangle's (also after a resize).
    void placeSelectedView();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Point viewPoint(const QPointF& qtPoint) const { return MakePoint(qtPoint.x(), height() - qtPoint.y()); }

    std::vector<std::unique_ptr<TQTabViewItem>> items_;
    TQTabViewItem* selected_ = nullptr;
    TQTabViewItem* pressed_ = nullptr;
    bool pressedInside_ = false;
    bool enabled_ = false;
    QPointer<QObject> delegateOwner_;
    TQTabViewDelegate* delegate_ = nullptr;
};

class TQBottomControlTabView final : public TQTabView {
    Q_OBJECT
public:
    using TQTabView::TQTabView;

    Size buttonSize() const override { return {89, 68}; }
    Rect buttonRectForButtonIndex(std::size_t index, std::size_t total) const override;
    Rect contentRect() const override;
    Rect buttonsBounds() const;

protected:
    std::unique_ptr<TQTabViewItem> makeItem(TQTabViewItem::Init init) override;
    void willDrawTabItems(QPainter& painter) override;
    void didDrawTabItems(QPainter& painter) override;
};

}  // namespace kavrit
