/*
 * Splits the bar into equal items, fits icons and titles to the room each has, and swaps the
 * selected item's view into the content pane. Painting and hit testing share rectForItemIndex, so
 * what is drawn is what can be clicked. Mouse and keys both end in setSelectedItemIndex, which
 * does the swap and the notices. Set the content pane before selecting: a view is attached only at
 * the moment the selection changes, and selecting the same index again does nothing.
 */
#include "app/controls/TQDocumentAuxHeader.h"

#include "app/services/TQInterfaceImage.h"
#include "app/services/TQMainWindowTracker.h"
#include "app/services/TQPainterStateScope.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr TQAuxHeaderItemMetrics kFullMetrics{};

// Pixels to points: a picture 32 pixels wide with a ratio of 2 is 16 wide.
QSizeF pointSize(const QImage& image) {
    return image.isNull() ? QSizeF() : QSizeF(image.size()) / std::max(image.devicePixelRatio(), 1.0);
}

// Measures in bold whether or not the item is selected, so the fit of the bar does not change as
// the selection moves.
double titleWidth(const QString& title, double size) {
    return std::ceil(
        static_cast<float>(QFontMetricsF(TQDocumentAuxHeader::titleFont(size, true)).horizontalAdvance(title)));
}

}  // namespace

TQDocumentAuxHeader::TQDocumentAuxHeader(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Left and Right reach keyPressEvent only while the bar has focus, which this policy grants by
    // click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
    TQMainWindowTracker::redrawOnMainChanges(this);
}

TQDocumentAuxHeader::~TQDocumentAuxHeader() {
    // A view that sits in the content pane belongs to that parent and is left to it; the QPointer
    // is null for a view already deleted elsewhere.
    for (const Item& item : items_)
        if (item.view && !item.view->parentWidget()) delete item.view.data();
}

QFont TQDocumentAuxHeader::titleFont(double size, bool selected) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setBold(selected);
    return font;
}

QColor TQDocumentAuxHeader::titleColor(bool hilighted, bool mainWindow) {
    // The blue of the pressed title is 293/255, above full blue: it draws as full blue.
    if (hilighted) return QColor::fromRgbF(149 / 255.0f, 191 / 255.0f, std::min(293 / 255.0f, 1.0f), 1);
    return mainWindow ? QColor(Qt::black) : QColor::fromRgbF(2 / 3.0f, 2 / 3.0f, 2 / 3.0f);
}

void TQDocumentAuxHeader::setFrameColor(const QColor& color) {
    frameColor_ = color;
    update();
}

void TQDocumentAuxHeader::addItem(TQAuxHeaderItem item) {
    if (item.icon.isNull() && !item.iconName.isEmpty())
        if (const QImage* picture = TQInterfaceImage::named(item.iconName).bestRepresentation(1)) item.icon = *picture;
    QWidget* view = item.view;
    // The bar takes the view over. It is kept hidden because a widget without a parent would show
    // as a window of its own. Later code goes by the QPointer in Item, not by the raw pointer in
    // data.
    if (view) {
        view->hide();
        view->setParent(nullptr);
    }
    items_.push_back({std::move(item), view});
    update();
}

// The first notice comes while the old selection still stands, the second once the new view is in
// place. An index outside the items, such as -1, leaves the pane without a view from this bar.
void TQDocumentAuxHeader::setSelectedItemIndex(int index, bool notify) {
    if (index == selected_) return;
    if (delegate_) delegate_->selectedItemWillChangeForDocumentAuxHeader(this);
    if (selected_ >= 0 && selected_ < itemCount())
        if (QWidget* view = items_[selected_].view) {
            view->hide();
            view->setParent(nullptr);
        }
    selected_ = index;
    if (index >= 0 && index < itemCount() && contentPane_)
        if (QWidget* view = items_[index].view) {
            view->setParent(contentPane_);
            view->setGeometry(contentPane_->rect());
            view->show();
        }
    update();
    if (notify && delegate_) delegate_->selectedItemChangedForDocumentAuxHeader(this);
}

QString TQDocumentAuxHeader::selectedItemID() const {
    return selected_ >= 0 && selected_ < itemCount() ? items_[selected_].data.identifier : QString();
}

int TQDocumentAuxHeader::indexOfItemWithID(const QString& identifier) const {
    for (int i = 0; i < itemCount(); ++i)
        if (items_[i].data.identifier == identifier) return i;
    // selectItemWithID therefore falls back to the first item for an unknown identifier.
    return 0;
}

int TQDocumentAuxHeader::hitTestItem(Point point) const {
    for (int i = 0; i < itemCount(); ++i)
        if (rectForItemIndex(i).containsPoint(point)) return i;
    return -1;
}

void TQDocumentAuxHeader::setHilightedItemIndex(int index) {
    if (index == hilited_) return;
    hilited_ = index;
    update();
}

Rect TQDocumentAuxHeader::rectForItemIndex(int index) const {
    if (items_.empty()) return {};
    // Rounded down so that edges fall on whole points; the last item takes the rest. A width of
    // 200 with 3 items gives 66, 66 and 68.
    const double itemWidth = std::floor(static_cast<float>(width()) / static_cast<float>(items_.size()));
    const double x = index * itemWidth;
    const bool last = index == itemCount() - 1;
    return MakeRect(x, 0, last ? width() - x : itemWidth, height());
}

double TQDocumentAuxHeader::iconWidth(const Item& item) const { return pointSize(item.data.icon).width(); }

double TQDocumentAuxHeader::itemWidth(int index, const TQAuxHeaderItemMetrics& metrics) const {
    const Item& item = items_.at(index);
    double width = metrics.marginBefore + metrics.marginAfter + iconWidth(item);
    // A font size of 0 leaves out the title and its gap, so the icon and margins alone count.
    if (metrics.fontSize > 0) width += titleWidth(item.data.localizedName, metrics.fontSize) + metrics.iconTitleGap;
    return width;
}

int TQDocumentAuxHeader::maxWidthItemIndex() const {
    int widest = -1;
    double widestWidth = 0;
    for (int i = 0; i < itemCount(); ++i) {
        const double w = titleWidth(items_[i].data.localizedName, 13);
        // The strict comparison keeps the first of equally wide titles. Icon widths play no part
        // here.
        if (widest < 0 || w > widestWidth) widest = i, widestWidth = w;
    }
    return widest;
}

// One set of metrics serves all items, chosen for the one with the widest title so that fonts and
// margins match along the bar.
TQAuxHeaderItemMetrics TQDocumentAuxHeader::effectiveItemMetrics() const {
    if (items_.empty()) return kFullMetrics;
    const double room = std::floor(static_cast<double>(width()) / itemCount());
    const int widest = maxWidthItemIndex();
    const double needed = itemWidth(widest, kFullMetrics);
    if (room >= needed) return kFullMetrics;
    const double excess = needed - room;
    if (excess <= 15) {
        // Spreads the excess over the three spaces in whole steps, the last taking what remains.
        // An excess of 10 gives a = 4 and b = 1 and leaves 5, so the margins 12, 6, 12 become 8,
        // 5, 7: exactly 10 less.
        const double a = std::floor(excess * 9 / 22);
        const double b = std::floor((excess - a) * 4 / 13);
        return {12 - a, 6 - b, 12 - (excess - a - b), 13};
    }
    // Takes the largest title size that fits with the tight margins.
    for (double size = 12; size >= 9; --size) {
        const TQAuxHeaderItemMetrics metrics{3, 2, 3, size};
        if (itemWidth(widest, metrics) <= room) return metrics;
    }
    return {3, 0, 3, 0};
}

unsigned TQDocumentAuxHeader::minWidthForView() const {
    if (items_.empty()) return 0;
    double widestIcon = 0;
    for (const Item& item : items_) widestIcon = std::max(widestIcon, iconWidth(item));
    const auto n = static_cast<unsigned>(items_.size());
    // Each icon gets 4 points of margin, plus one for each dividing line between items: three
    // icons 16 wide need 3 * 20 + 2 = 62.
    return n * static_cast<unsigned>(widestIcon + 4) + n - 1;
}

bool TQDocumentAuxHeader::isInMainWindow() const {
    // A window that can never be main counts as main, or its bar would stay dimmed for good.
    return !TQMainWindowTracker::canBecomeMain(window()) || TQMainWindowTracker::shared().isMainWindow(this);
}

void TQDocumentAuxHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TQAuxHeaderItemMetrics metrics = effectiveItemMetrics();
    const bool main = isInMainWindow();
    painter.fillRect(rect(), QColor::fromRgbF(236 / 255.0f, 236 / 255.0f, 236 / 255.0f, main ? 1 : 0.5));
    for (int i = 0; i < itemCount(); ++i) drawItem(painter, i, metrics, main);
}

void TQDocumentAuxHeader::drawItem(QPainter& painter, int index, const TQAuxHeaderItemMetrics& metrics,
                                   bool mainWindow) const {
    const Item& item = items_[index];
    const Rect r = rectForItemIndex(index);
    const bool selected = index == selected_, last = index == itemCount() - 1;
    const double x = r.minX(), y = r.minY(), w = r.width(), h = r.height();
    // The selected item has no line along its bottom edge, so it opens onto the pane below. For
    // the others the divider starts one point up, leaving the corner to the bottom line so that no
    // point is painted twice.
    if (selected) {
        if (!last) painter.fillRect(qtRect(MakeRect(x + w - 1, y, 1, h)), frameColor_);
    } else {
        if (!last) painter.fillRect(qtRect(MakeRect(x + w - 1, y + 1, 1, h - 1)), frameColor_);
        painter.fillRect(qtRect(MakeRect(x, y, w, 1)), frameColor_);
    }
    const QSizeF icon = pointSize(item.data.icon);
    // Without a title the icon is centred in the item instead of following the margin.
    const double iconX = metrics.fontSize > 0 ? x + metrics.marginBefore : std::round(r.midX() - icon.width() / 2);
    // y runs up here, so the 2 added raises the icon; the title below is raised by the same
    // amount.
    const double iconY = std::floor(r.midY() - icon.height() / 2) + 2;
    if (!item.data.icon.isNull()) {
        const TQPainterStateScope state(painter);
        // Only the icon is dimmed by opacity; the title shows the window's state through
        // titleColor.
        painter.setOpacity(mainWindow ? 1 : 0.5);
        painter.drawImage(qtRect(MakeRect(iconX, iconY, icon.width(), icon.height())), item.data.icon);
    }
    if (metrics.fontSize <= 0) return;
    const QFont font = titleFont(metrics.fontSize, selected);
    const QFontMetricsF fontMetrics(font);
    const QSizeF title(fontMetrics.horizontalAdvance(item.data.localizedName), fontMetrics.height());
    painter.setFont(font);
    painter.setPen(titleColor(index == hilited_, mainWindow));
    const Rect titleRect = MakeRect(iconX + icon.width() + metrics.iconTitleGap, r.midY() - title.height() / 2 + 2,
                                    title.width(), title.height());
    painter.drawText(qtRect(titleRect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, item.data.localizedName);
}

void TQDocumentAuxHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = hitTestItem(viewPoint(event->position()));
    setHilightedItemIndex(pressed_);
}

void TQDocumentAuxHeader::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ < 0) return;
    // Leaving the pressed item clears the highlight and coming back restores it; other items never
    // light up during the drag.
    setHilightedItemIndex(rectForItemIndex(pressed_).containsPoint(viewPoint(event->position())) ? pressed_ : -1);
}

void TQDocumentAuxHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ < 0) return;
    // Brings the highlight up to date with the release point, so a press on one item released over
    // another selects nothing.
    mouseMoveEvent(event);
    // Copied before the reset, and the press state is cleared before selecting, so the delegate
    // finds the bar at rest.
    const int chosen = hilited_;
    pressed_ = -1;
    setHilightedItemIndex(-1);
    if (chosen >= 0) setSelectedItemIndex(chosen, true);
}

void TQDocumentAuxHeader::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Other keys go to QWidget, which lets them travel on to the parent.
    if (!step) return QWidget::keyPressEvent(event);
    const int next = selected_ + step;
    // There is no wrapping at the ends. With nothing selected (-1), Right picks the first item and
    // Left does nothing.
    if (next >= 0 && next < itemCount()) setSelectedItemIndex(next, true);
}

}  // namespace kavrit
