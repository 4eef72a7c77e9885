/*
 * Shows one of several views with a row of tab buttons above it, or along the bottom in the second
 * variant. Rectangles are kept in widget coordinates with the origin at the bottom left and y
 * going up; qtRect flips them for drawing, and mouse points are converted before hit testing.
 * Drawing and hit testing use the rectangles stored in the items, so positionItemButtons has to
 * run after a change of the tabs, their visibility or the widget's size. Selecting in code is
 * silent; a click on another tab also tells the delegate.
 */
#include "app/controls/TQTabView.h"

#include "app/services/TQPainterStateScope.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

double roundPoint(double value) { return std::round(static_cast<float>(value)); }

QColor grey(int value, double alpha = 1) {
    return QColor::fromRgbF(value / 255.0, value / 255.0, value / 255.0, alpha);
}

// Top to bottom.
QLinearGradient vertical(const QRectF& qtRect, int top, int bottom) {
    QLinearGradient gradient(qtRect.topLeft(), qtRect.bottomLeft());
    gradient.setColorAt(0, grey(top));
    gradient.setColorAt(1, grey(bottom));
    return gradient;
}

QFont captionFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    font.setBold(false);
    return font;
}

}  // namespace

TQTabViewItem::TQTabViewItem(Init init, TQTabView* owner)
    : owner_(owner), view_(init.view), name_(std::move(init.name)), identifier_(std::move(init.identifier)),
      icon_(std::move(init.icon)), altIcon_(std::move(init.altIcon)) {}

void TQTabViewItem::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (owner_) owner_->tabItemChangedVisibility(this, visible);
}

void TQTabViewItem::setIcons(const QImage& icon, const QImage& altIcon) {
    if (icon == icon_ && altIcon == altIcon_) return;
    icon_ = icon;
    altIcon_ = altIcon;
    if (owner_) owner_->tabItemNeedsDisplay(this);
}

void TQTabViewItem::setButtonRect(const Rect& rect, bool firstTab) {
    buttonRect_ = rect;
    firstTab_ = firstTab;
}

bool TQTabViewItem::hitTestButton(Point point) const { return buttonRect_.containsPoint(point); }

// The size in points: a 64 by 64 image with a device pixel ratio of 2 gives 32 by 32. A ratio
// below 1 counts as 1.
QSizeF TQTabViewItem::iconSize() const { return QSizeF(icon_.size()) / std::max(icon_.devicePixelRatio(), 1.0); }

QRectF TQTabViewItem::qtRect(const Rect& rect) const { return owner_ ? owner_->qtRect(rect) : QRectF(); }

void TQTabViewItem::drawCaption(QPainter& painter, const QColor& color) const {
    if (name_.isEmpty()) return;
    const Rect& b = buttonRect_;
    painter.setFont(captionFont());
    painter.setPen(color);
    painter.drawText(qtRect(MakeRect(b.minX(), b.minY() + 6, b.width(), 14)), Qt::AlignHCenter | Qt::AlignVCenter,
                     name_);
}

void TQTabViewItem::drawButton(QPainter& painter, bool selected, bool enabled) const {
    const QSizeF size = iconSize();
    const Rect& b = buttonRect_;
    // Centred, with its top edge on the button's: a 32 wide icon on a button centred at 144.5
    // would start at 128.5, which rounds to 129.
    const Rect iconRect =
        MakeRect(roundPoint(b.midX() - size.width() / 2), b.maxY() - size.height(), size.width(), size.height());
    {
        const TQPainterStateScope state(painter);
        painter.setOpacity(enabled ? 1.0 : 0.5);
        painter.drawImage(qtRect(iconRect), iconFor(selected));
    }
    drawCaption(painter, QApplication::palette().color(QPalette::WindowText));
}

void TQBottomControlTabViewItem::drawButton(QPainter& painter, bool selected, bool enabled) const {
    const double a = enabled ? 1.0 : 0.5;
    const Rect& b = buttonRect();
    const Rect body = MakeRect(b.minX(), b.minY() + 1, b.width(), b.height() - 1);
    if (selected && enabled)
        painter.fillRect(qtRect(body), vertical(qtRect(body), 239, 183));
    else
        painter.fillRect(qtRect(body), grey(238, a));
    if (!isFirstTab()) painter.fillRect(qtRect(MakeRect(b.minX(), b.minY() + 1, 1, b.height() - 1)), grey(179, a));
    // The shade rows start one to the right of the separator line just drawn, which they would
    // otherwise paint over; the first tab has no such line.
    const double d = isFirstTab() ? 0 : 1;
    const int rows[] = {215, 224, 230};
    for (int i = 0; i < 3; ++i)
        painter.fillRect(qtRect(MakeRect(b.minX() + d, b.maxY() - 1 - i, b.width() - d, 1)), grey(rows[i], a));
    const QSizeF size = iconSize();
    {
        const TQPainterStateScope state(painter);
        painter.setOpacity(a);
        // The 24 counts from the widget's bottom, not the button's. With the button at y 1 the
        // caption fills 7 to 21, so the icon stays 3 above it.
        painter.drawImage(qtRect(MakeRect(roundPoint(b.midX() - size.width() / 2), 24, size.width(), size.height())),
                          iconFor(selected));
    }
    drawCaption(painter, enabled ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::gray));
}

TQTabView::TQTabView(QWidget* parent) : QWidget(parent) {}

TQTabView::~TQTabView() = default;

void TQTabView::setDelegate(QObject* owner, TQTabViewDelegate* delegate) {
    delegateOwner_ = owner;
    delegate_ = delegate;
}

// Flips y: in a widget 200 high, a rectangle from y 10 to 30 gets its Qt top at 200 - 30 = 170.
QRectF TQTabView::qtRect(const Rect& rect) const {
    return {rect.minX(), height() - rect.maxY(), rect.width(), rect.height()};
}

std::unique_ptr<TQTabViewItem> TQTabView::makeItem(TQTabViewItem::Init init) {
    return std::make_unique<TQTabViewItem>(std::move(init), this);
}

// Takes the view over as a child that stays hidden until its tab is selected. The first tab is
// selected at once, without telling the delegate. The returned pointer stays valid as the list
// grows, because items_ holds the items by pointer.
TQTabViewItem* TQTabView::addTab(TQTabViewItem::Init init) {
    if (init.view) {
        init.view->setParent(this);
        init.view->hide();
    }
    items_.push_back(makeItem(std::move(init)));
    TQTabViewItem* item = items_.back().get();
    positionItemButtons();
    if (items_.size() == 1) selectItem(item);
    update();
    return item;
}

TQTabViewItem* TQTabView::itemWithIdentifier(const QString& identifier) const {
    for (const auto& item : items_)
        if (item->identifier() == identifier) return item.get();
    return nullptr;
}

void TQTabView::selectItemWithIdentifier(const QString& identifier) {
    TQTabViewItem* item = itemWithIdentifier(identifier);
    if (item && item->isVisible()) selectItem(item);
}

// Null clears the selection. The new view is placed before it is shown, so it does not appear at
// an old position first.
void TQTabView::selectItem(TQTabViewItem* item) {
    if (item == selected_) return;
    if (selected_ && selected_->view()) selected_->view()->hide();
    selected_ = item;
    if (item && item->view()) {
        placeSelectedView();
        item->view()->show();
    }
    update();
}

void TQTabView::placeSelectedView() {
    if (!selected_ || !selected_->view()) return;
    // Its origin (bottom left, y-up) at the content rectangle's, its size its own.
    QWidget* view = selected_->view();
    const Rect content = contentRect();
    // Qt wants the top edge: in a widget 300 high, a view 200 high at content y 1 goes to 300 - 1
    // - 200 = 99. The result depends on the height, hence the call on resize.
    view->move(static_cast<int>(content.minX()), static_cast<int>(height() - content.minY() - view->height()));
}

// Makes room for the largest view of all tabs and for all buttons, hidden ones included, so
// revealing a tab needs no larger minimum.
QSize TQTabView::minimumSizeHint() const {
    QSize views(0, 0);
    for (const auto& item : items_)
        if (const QWidget* view = item->view()) views = views.expandedTo(view->size());
    const Size button = buttonSize();
    // At least 1, because n - 1 below is unsigned and would wrap for an empty list.
    const std::size_t n = std::max<std::size_t>(items_.size(), 1);
    const int buttons = int(std::ceil(double(n) * button.width + double(n - 1) * buttonGap()));
    return QSize(std::max(views.width() + 2, buttons), views.height() + int(std::ceil(button.height)) + 1);
}

std::vector<TQTabViewItem*> TQTabView::visibleItems() const {
    std::vector<TQTabViewItem*> visible;
    for (const auto& item : items_)
        if (item->isVisible()) visible.push_back(item.get());
    return visible;
}

void TQTabView::setButtonsEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    update();
}

// The order matters: a hidden tab gives up the selection first, and the first visible tab then
// takes it over. The same step selects a tab that appears while none is selected. With no visible
// tab the selection stays null.
void TQTabView::tabItemChangedVisibility(TQTabViewItem* item, bool visible) {
    positionItemButtons();
    if (!visible && item == selected_) selectItem(nullptr);
    const std::vector<TQTabViewItem*> visibleNow = visibleItems();
    if (!selected_ && !visibleNow.empty()) selectItem(visibleNow.front());
    update();
}

Rect TQTabView::buttonsRect() const {
    const std::size_t n = visibleItems().size();
    const Size size = buttonSize();
    // Three buttons 80 wide with gaps of 10 take 260; in a widget 400 wide the row starts at 70.
    // The test for n keeps the unsigned n - 1 from wrapping.
    const double width = n * size.width + (n > 0 ? (n - 1) * buttonGap() : 0);
    const Rect b = bounds();
    return MakeRect(roundPoint(b.midX() - width / 2), b.maxY() - size.height, width, size.height);
}

Rect TQTabView::buttonRectForButtonIndex(std::size_t index, std::size_t) const {
    const Rect row = buttonsRect();
    const Size size = buttonSize();
    return MakeRect(row.minX() + index * (size.width + buttonGap()), row.minY(), size.width, size.height);
}

Rect TQTabView::contentRect() const { return MakeRect(1, 1, width() - 2, height() - buttonSize().height); }

// Hidden items keep their last rectangle, so code that draws or looks for a button has to go
// through visibleItems.
void TQTabView::positionItemButtons() {
    const std::vector<TQTabViewItem*> visible = visibleItems();
    for (std::size_t i = 0; i < visible.size(); ++i)
        visible[i]->setButtonRect(buttonRectForButtonIndex(i, visible.size()), i == 0);
}

TQTabViewItem* TQTabView::hitTestItemButton(Point point) const {
    for (TQTabViewItem* item : visibleItems())
        if (item->hitTestButton(point)) return item;
    return nullptr;
}

void TQTabView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    positionItemButtons();
    placeSelectedView();
}

// The frame starts left of the buttons at half their height, runs down, along the bottom and up
// again, and stops right of them, so the buttons sit in its open top edge.
void TQTabView::willDrawTabItems(QPainter& painter) {
    const Rect row = buttonsRect();
    const Rect b = bounds();
    const double m = row.minY() + row.height() / 2;
    const double g = buttonGap();
    const auto at = [this](double x, double y) { return QPointF(x, height() - y); };
    QPainterPath frame;
    frame.moveTo(at(row.minX() - g, m));
    frame.lineTo(at(b.minX(), m));
    frame.lineTo(at(b.minX(), b.minY()));
    frame.lineTo(at(b.maxX(), b.minY()));
    frame.lineTo(at(b.maxX(), m));
    frame.lineTo(at(row.maxX() + g, m));
    painter.strokePath(frame, QPen(grey(137), 1));
}

// The frame goes below the buttons and didDrawTabItems above them, which lets the bottom variant
// lay its selection mark over a button.
void TQTabView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    willDrawTabItems(painter);
    for (TQTabViewItem* item : visibleItems()) item->drawButton(painter, item == selected_, enabled_);
    didDrawTabItems(painter);
}

void TQTabView::mousePressEvent(QMouseEvent* event) {
    pressed_ = hitTestItemButton(viewPoint(event->position()));
    pressedInside_ = pressed_ != nullptr;
    if (!pressed_) QWidget::mousePressEvent(event);
}

void TQTabView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) pressedInside_ = pressed_->hitTestButton(viewPoint(event->position()));
}

void TQTabView::mouseReleaseEvent(QMouseEvent*) {
    TQTabViewItem* item = pressed_;
    // Cleared before the delegate runs, so no press is pending during its call. The tab is
    // selected first, so the delegate sees the new selection; clicking the selected tab reports
    // nothing.
    pressed_ = nullptr;
    if (!item || !pressedInside_ || item == selected_) return;
    selectItem(item);
    if (delegateOwner_ && delegate_) delegate_->tabViewDidSelectItem(this, item);
}

std::unique_ptr<TQTabViewItem> TQBottomControlTabView::makeItem(TQTabViewItem::Init init) {
    return std::make_unique<TQBottomControlTabViewItem>(std::move(init), this);
}

Rect TQBottomControlTabView::buttonsBounds() const {
    const double width = 89.0 * visibleItems().size() - 1;
    return MakeRect(roundPoint(bounds().midX() - width / 2), 1, width, 68);
}

// The first button is 88 wide, the later ones 89 with their separator line at the left. Three tabs
// span 0 to 88, 88 to 177 and 177 to 266 from left, matching the 3 * 89 - 1 of buttonsBounds. The
// total has to be the number of visible tabs, or the row is off centre.
Rect TQBottomControlTabView::buttonRectForButtonIndex(std::size_t index, std::size_t total) const {
    const double left = roundPoint(bounds().midX() - (total * 89.0 - 1) / 2);
    if (index == 0) return MakeRect(left, 1, 88, 68);
    return MakeRect(left + 89.0 * index - 1, 1, 89, 68);
}

Rect TQBottomControlTabView::contentRect() const {
    const Rect b = bounds();
    // Leaves 4 at each side, 70 below for the button strip and 8 above: in a widget 300 high it
    // spans y 70 to 292.
    return MakeRect(b.minX() + 4, b.minY() + 70, b.width() - 8, b.height() - 78);
}

void TQBottomControlTabView::willDrawTabItems(QPainter& painter) {
    const Rect b = bounds();
    // The bottom row is left out of the panel; the light line at r.minY() - 1 is painted there.
    const Rect r = MakeRect(b.minX(), b.minY() + 1, b.width(), b.height() - 1);
    const QRectF q = qtRect(r);
    {
        const TQPainterStateScope state(painter);
        // Antialiasing is meant for the rounded outline alone; the one-point lines after this
        // block are plain filled rectangles.
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(q, 11, 11);
        painter.fillPath(panel, vertical(q, 254, 237));
        painter.strokePath(panel, QPen(grey(140), 1));
    }
    const auto row = [&](double x, double y, double w, int value) {
        painter.fillRect(qtRect(MakeRect(x, y, w, 1)), grey(value));
    };
    row(r.minX() + 8, r.maxY() - 1, r.width() - 16, 172);
    row(r.minX() + 7, r.maxY() - 2, r.width() - 14, 204);
    row(r.minX() + 8, r.minY(), r.width() - 16, 150);
    row(r.minX() + 9, r.minY() - 1, r.width() - 18, 215);
    painter.fillRect(qtRect(MakeRect(r.minX(), r.minY() + 8, 1, r.height() - 16)), grey(173));
    const QRectF innerLeft = qtRect(MakeRect(r.minX() + 1, r.minY() + 7, 1, r.height() - 14));
    painter.fillRect(innerLeft, vertical(innerLeft, 202, 192));
    painter.fillRect(qtRect(MakeRect(r.maxX() - 1, r.minY() + 8, 1, r.height() - 16)), grey(140));
    const QRectF innerRight = qtRect(MakeRect(r.maxX() - 2, r.minY() + 7, 1, r.height() - 14));
    painter.fillRect(innerRight, vertical(innerRight, 241, 225));
}

void TQBottomControlTabView::didDrawTabItems(QPainter& painter) {
    const Rect b = bounds();
    painter.fillRect(qtRect(MakeRect(b.minX() + 2, b.minY() + 69, b.width() - 4, 1)), grey(198));
    painter.fillRect(qtRect(MakeRect(b.minX() + 2, b.minY() + 70, b.width() - 4, 1)), grey(254));
    if (TQTabViewItem* item = selectedItem()) {
        // The selection mark: a small triangle pointing down onto the selected button.
        const double mid = roundPoint(item->buttonRect().midX());
        // The base is at 71 and the tip at 64, so the mark reaches 5 into the button, whose top is
        // at 69.
        const double top = b.minY() + 71;
        QPainterPath triangle;
        triangle.moveTo(qtRect(MakeRect(mid - 7, top, 0, 0)).topLeft());
        triangle.lineTo(qtRect(MakeRect(mid + 7, top, 0, 0)).topLeft());
        triangle.lineTo(qtRect(MakeRect(mid, top - 7, 0, 0)).topLeft());
        triangle.closeSubpath();
        painter.fillPath(triangle, grey(140));
    }
    const Rect g = buttonsBounds();
    // Both lines lie just outside the row, so they cover no button.
    painter.fillRect(qtRect(MakeRect(g.minX() - 1, g.minY() + 1, 1, g.height() - 1)), grey(196));
    painter.fillRect(qtRect(MakeRect(g.maxX(), g.minY() + 1, 1, g.height() - 1)), grey(196));
}

}  // namespace kavrit
