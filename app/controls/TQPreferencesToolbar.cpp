/*
 * Draws a row of icon-and-title items and swaps the pane shown beneath it when one is chosen.
 * setItems sizes the window and selects the first item; later choices come from a press and
 * release on the same item. Both go through setSelectedItemIndex, which hides the old pane, fits
 * the window's height to the new one and places it under the bar. Painting and hit testing share
 * getItemRect, whose cached slot widths are dropped when the bar is resized or its items change.
 */
#include "app/controls/TQPreferencesToolbar.h"

#include "app/services/TQPainterStateScope.h"
#include "app/services/TQStringAdditions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr int kFrameAnimationMilliseconds = 200;

QColor whiteAlpha(double white, double alpha) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

}  // namespace

QFont TQPreferencesToolbarItem::titleFont(bool tracked) {
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    font.setBold(tracked);
    return font;
}

// Measured in the bold font used while an item is pressed, so the title's slot need not grow then.
// The 2 added to the title matches the one-unit inset on either side in drawInRect. The cast to
// float drops tiny rounding excess, so 50.0000000001 yields 50 and not 51.
double TQPreferencesToolbarItem::optimalWidth() const {
    const double titleWidth = QFontMetricsF(titleFont(true)).horizontalAdvance(title);
    return std::ceil(static_cast<float>(std::max(icon.size().width + 4, titleWidth + 2)));
}

void TQPreferencesToolbarItem::drawInRect(QPainter& painter, const QRectF& r, bool selected, bool tracked) const {
    const TQPainterStateScope state(painter);
    const Size iconSize = icon.size();
    // y-up: the icon's bottom 19 points above the slot's bottom.
    const QRectF iconRect(r.x() + r.width() / 2 - iconSize.width / 2, r.bottom() - 19 - iconSize.height, iconSize.width,
                          iconSize.height);
    if (selected) {
        // The fill leaves a column free at each side for the edge lines; the colours are
        // translucent and would add up where they overlapped.
        painter.fillRect(r.adjusted(1, 0, -1, 0), whiteAlpha(0.8, 0.6));
        painter.fillRect(QRectF(r.x(), r.y(), 1, r.height()), whiteAlpha(0.5, 0.5));
        painter.fillRect(QRectF(r.right() - 1, r.y(), 1, r.height()), whiteAlpha(0.5, 0.5));
    }
    if (const QImage* pixels = icon.bestRepresentation(painter.device()->devicePixelRatioF())) {
        // Darkens a pressed icon: SourceIn turns a copy of the image black while keeping its
        // transparency, and the icon is then drawn over that silhouette at two-thirds opacity. The
        // copy leaves the icon's own pixels untouched.
        if (tracked) {
            QImage black = pixels->convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter mask(&black);
            mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
            mask.fillRect(black.rect(), Qt::black);
            mask.end();
            painter.drawImage(iconRect, black);
            painter.setOpacity(0.6666);
        }
        painter.drawImage(iconRect, *pixels);
        // Back to full opacity before the title is drawn.
        painter.setOpacity(1);
    }
    painter.setPen(Qt::black);
    drawInRectAndKernIfNeeded(painter, title, QRectF(r.x() + 1, r.bottom() - 18, r.width() - 2, 18), titleFont(tracked),
                              false);
}

// Shares the spare width out over the slots, dividing what is left by the slots still to come so
// that rounding errors don't pile up. For widths 40, 50 and 60 in 164, the spare is 164 - 154 =
// 10; the shares are 3, 4 and 3, giving 43, 54 and 63. In a bar that is too narrow the spare is 0
// and the slots keep their optimal widths, running past the edge.
std::vector<double> TQPreferencesToolbarSlotWidths(const std::vector<double>& optimalWidths, double boundsWidth) {
    // The two units left free at each end of the bar; getItemRect starts at x = 2 to match.
    double optimal = 4;
    for (const double w : optimalWidths) optimal += w;
    double spare = std::max(0.0, boundsWidth - optimal);
    std::vector<double> widths;
    const std::size_t n = optimalWidths.size();
    for (std::size_t i = 0; i < n; ++i) {
        double share = std::round(static_cast<float>(spare / double(n - i)));
        share = std::min(share, spare);
        spare -= share;
        widths.push_back(std::ceil(optimalWidths[i] + share));
    }
    return widths;
}

TQPreferencesToolbar::TQPreferencesToolbar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TQPreferencesToolbar::sizeHint() const {
    // A 32-point icon (or the items' tallest) above the 19 points of the title.
    double icon = 32;
    for (const TQPreferencesToolbarItem& item : items_) icon = std::max(icon, item.icon.size().height);
    const double title = std::max(19.0, QFontMetricsF(TQPreferencesToolbarItem::titleFont(true)).height() + 4);
    return QSize(int(std::ceil(optimalWidth())), int(std::ceil(6 + icon + title)));
}

QSize TQPreferencesToolbar::minimumSizeHint() const { return sizeHint(); }

void TQPreferencesToolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The widths depend on the bar's width, but itemWidths only notices a changed item count, so
    // they have to be cleared here.
    itemWidths_.clear();
    // The pane stays centred under the bar.
    if (selected_ >= 0)
        if (QWidget* view = items_[std::size_t(selected_)].view.data(); view && view->parentWidget())
            view->move(int(x() + width() / 2.0 - view->width() / 2.0), y() + height());
}

void TQPreferencesToolbar::setItems(std::vector<TQPreferencesToolbarItem> items) {
    items_ = std::move(items);
    itemWidths_.clear();
    // Reset before the selection below: otherwise index 0 could count as already selected, or an
    // old index could be looked up among the new items.
    selected_ = -1;
    // As wide as the bar's items and as the widest pane, so that every pane shows whole.
    double wanted = optimalWidth();
    for (const TQPreferencesToolbarItem& item : items_)
        if (item.view) wanted = std::max(wanted, double(item.view->width()));
    if (QWidget* w = window()) {
        // Also when it is shown and sized to its layout.
        w->setMinimumWidth(int(std::ceil(wanted)));
        if (wanted > w->width()) w->resize(int(std::ceil(wanted)), w->height());
    }
    if (!items_.empty()) setSelectedItemIndex(0, false);
}

// Returns null when nothing matches. The pointer leads into items_, so it must not be kept across
// a call to setItems.
const TQPreferencesToolbarItem* TQPreferencesToolbar::itemWithIdentifier(const QString& identifier) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const TQPreferencesToolbarItem& item) { return item.identifier == identifier; });
    return it == items_.end() ? nullptr : &*it;
}

double TQPreferencesToolbar::optimalWidth() const {
    double sum = 4;
    for (const TQPreferencesToolbarItem& item : items_) sum += item.optimalWidth();
    return sum;
}

const std::vector<double>& TQPreferencesToolbar::itemWidths() {
    if (itemWidths_.size() != items_.size()) {
        std::vector<double> optimal;
        for (const TQPreferencesToolbarItem& item : items_) optimal.push_back(item.optimalWidth());
        itemWidths_ = TQPreferencesToolbarSlotWidths(optimal, width());
    }
    return itemWidths_;
}

// The index must be valid. With widths 43, 54 and 63, item 2 starts at 2 + 43 + 54 = 99 and ends
// at 162, two units short of a 164-wide bar.
QRectF TQPreferencesToolbar::getItemRect(int index) {
    const std::vector<double>& widths = itemWidths();
    double x = 2;
    for (int i = 0; i < index; ++i) x += widths[std::size_t(i)];
    return QRectF(x, 0, widths[std::size_t(index)], height());
}

// QRectF::contains includes the edges, so a point on the border between two slots goes to the left
// one. The free ends of the bar give -1.
int TQPreferencesToolbar::hitTestItem(QPointF point) {
    for (int i = 0; i < int(items_.size()); ++i)
        if (getItemRect(i).contains(point)) return i;
    return -1;
}

// Ignores the current index and those out of range. An item without a pane can still be selected:
// the old pane is hidden and the window keeps its size.
void TQPreferencesToolbar::setSelectedItemIndex(int index, bool animate) {
    if (index == selected_ || index < 0 || index >= int(items_.size())) return;
    QWidget* oldView = selected_ >= 0 ? items_[std::size_t(selected_)].view.data() : nullptr;
    QWidget* newView = items_[std::size_t(index)].view;
    selected_ = index;
    // Hidden, not taken out: the window that holds the panes deletes them with it.
    if (oldView) oldView->hide();
    QWidget* superview = parentWidget();
    QWidget* w = window();
    if (newView && superview) {
        // The toolbar lies at the top of the window's content; the top edge stays where it is.
        // The bar's own height, also before the window's layout gave it its frame.
        const int barBottom = y() + std::max(height(), sizeHint().height());
        const QRect target(w->geometry().topLeft(), QSize(w->width(), barBottom + newView->height()));
        if (animate) {
            // With no start value set, the animation begins from the window's geometry at the time
            // it starts. As the window's child it can't outlive it.
            auto* animation = new QPropertyAnimation(w, "geometry", w);
            animation->setDuration(kFrameAnimationMilliseconds);
            animation->setEndValue(target);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            w->setGeometry(target);
        }
        // setParent hides the pane and moves it to (0, 0), so the move and the show have to follow
        // it.
        newView->setParent(superview);
        newView->move(int(x() + width() / 2.0 - newView->width() / 2.0), barBottom);
        newView->show();
    }
    update();
}

void TQPreferencesToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.fillRect(rect(), whiteAlpha(0.3, 0.1));
    // Plus was only for lightening the background; the items need normal blending again.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < int(items_.size()); ++i)
        items_[std::size_t(i)].drawInRect(painter, getItemRect(i), i == selected_, i == tracked_ && inside_);
    // Drawn last so that the line also runs across the selected item's fill.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), whiteAlpha(0.623, 1));
}

void TQPreferencesToolbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int hit = hitTestItem(event->position());
    if (hit < 0) return;
    tracked_ = hit;
    inside_ = true;
    repaint();
}

// Dragging off the pressed item removes its highlight and dragging back restores it; other items
// never take over the press. Repaints only when the pointer crosses the slot's border.
void TQPreferencesToolbar::mouseMoveEvent(QMouseEvent* event) {
    if (tracked_ < 0) return;
    const bool inside = getItemRect(tracked_).contains(event->position());
    if (inside == inside_) return;
    inside_ = inside;
    repaint();
}

void TQPreferencesToolbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracked_ < 0) return;
    // Decided before tracked_ is cleared. A release outside the pressed item selects nothing.
    const int choice = getItemRect(tracked_).contains(event->position()) ? tracked_ : -1;
    tracked_ = -1;
    inside_ = false;
    // Clears the pressed look at once, before the selection starts to resize the window.
    repaint();
    if (choice >= 0) setSelectedItemIndex(choice, true);
}

}  // namespace kavrit
