/*
 * Paints a row of segments and turns mouse and key input into a selection. Painting, hit testing
 * and title layout take their geometry from rectForItemIndex, so the segment hit is the segment
 * drawn. Three indices hold the state: the selected segment, the hilited one and the one a mouse
 * press began on, with kNotFound for none. A press, its moves and its release work through these
 * indices in turn. A completed click and an arrow key both end in setSelectedItemIndex, which
 * redraws and can emit selectionChanged.
 */
#include "app/controls/TQSegmentedControl.h"

#include "app/controls/TQInterfaceColors.h"
#include "app/services/TQMainWindowTracker.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kavrit {
namespace {

QColor qColor(const TQContextColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

// SourceIn keeps the alpha already in the image and takes the colour of the fill, so the icon's
// shape survives in white. The conversion provides an alpha channel and leaves the item's own icon
// unchanged.
QImage tintedWhite(const QImage& icon) {
    QImage tinted = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), Qt::white);
    return tinted;
}

// Each segment draws its own left side; only the last its right side.
QPainterPath segmentPath(const QRectF& r, bool first, bool last) {
    // The half-unit insets put a line one unit wide on whole pixels instead of spreading it over
    // two. Open sides run to r.right() without an inset, so the fill meets the next segment.
    const double left = r.left() + 0.5, right = r.right() - 0.5, top = r.top() + 0.5, bottom = r.bottom() - 0.5;
    const double radius = 4;
    QPainterPath path;
    if (first) {
        path.moveTo(r.right(), top);
        path.arcTo(QRectF(left, top, 2 * radius, 2 * radius), 90, 90);
        path.arcTo(QRectF(left, bottom - 2 * radius, 2 * radius, 2 * radius), 180, 90);
        path.lineTo(last ? right - radius : r.right(), bottom);
        if (last) {
            path.arcTo(QRectF(right - 2 * radius, bottom - 2 * radius, 2 * radius, 2 * radius), 270, 90);
            path.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 0, 90);
            path.closeSubpath();
        }
    } else if (last) {
        path.moveTo(left, bottom);
        path.lineTo(left, top);
        path.arcTo(QRectF(right - 2 * radius, top, 2 * radius, 2 * radius), 90, -90);
        path.arcTo(QRectF(right - 2 * radius, bottom - 2 * radius, 2 * radius, 2 * radius), 0, -90);
        path.closeSubpath();
    } else {
        // The path stays open on the right: filling closes it implicitly, but stroking draws no
        // line there, and the next segment's left side becomes the divider.
        path.moveTo(r.right(), top);
        path.lineTo(left, top);
        path.lineTo(left, bottom);
        path.lineTo(r.right(), bottom);
    }
    return path;
}

}  // namespace

TQSegmentedControl::TQSegmentedControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent picks the icon's opacity and the title's colour by the window's main state, so a
    // change of that state needs a repaint.
    TQMainWindowTracker::redrawOnMainChanges(this);
}

void TQSegmentedControl::addItem(const QString& identification, const QString& title, const QImage& icon) {
    items_.push_back({identification, title, icon});
    update();
}

// With duplicate identifications the first item added wins.
std::size_t TQSegmentedControl::indexOfItemWithIdentification(const QString& identification) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].identification == identification) return i;
    return kNotFound;
}

// The index is stored as given, and kNotFound clears the selection. The signal comes last, so a
// receiver already reads the new index.
void TQSegmentedControl::setSelectedItemIndex(std::size_t index, bool notify) {
    if (index == selected_) return;
    selected_ = index;
    update();
    if (notify) emit selectionChanged();
}

void TQSegmentedControl::selectItemWithIdentification(const QString& identification) {
    setSelectedItemIndex(indexOfItemWithIdentification(identification), false);
}

QString TQSegmentedControl::selectedItemIdentification() const {
    // kNotFound is the largest size_t, so this one comparison also covers having no selection.
    return selected_ < items_.size() ? items_[selected_].identification : QString();
}

void TQSegmentedControl::setHilitedItemIndex(std::size_t index) {
    if (index == hilited_) return;
    hilited_ = index;
    update();
}

QRectF TQSegmentedControl::rectForItemIndex(std::size_t index) const {
    if (items_.empty()) return {};
    // A width of 200 with three items gives floor(66.67) = 66: the segments start at 0, 66 and
    // 132, and the last takes the remainder, 200 - 132 = 68.
    const double w = std::floor(static_cast<float>(width()) / static_cast<float>(items_.size()));
    const double x = index * w;
    const double segmentWidth = index + 1 == items_.size() ? width() - x : w;
    return {x, 0, segmentWidth, static_cast<double>(height())};
}

std::size_t TQSegmentedControl::hitTestItem(QPointF point) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const QRectF r = rectForItemIndex(i);
        // The right and bottom edges are excluded, so a point on the border of two segments hits
        // only the right one.
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom()) return i;
    }
    return kNotFound;
}

// Both layoutItem and paintEvent use this font; measuring with another one would cut titles at the
// wrong place.
QFont TQSegmentedControl::titleFont() const {
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    return font;
}

// The index must be valid. Icon and title are centred as one block with gaps of 4 before, between
// and after them. In a segment from 0 to 100, an icon of 16 and a title of 40 make 68: the icon
// starts at 50 - 34 + 4 = 20 and the title at 50 + 34 - 4 - 40 = 40.
TQSegmentedControl::ItemLayout TQSegmentedControl::layoutItem(std::size_t index) const {
    const Item& item = items_[index];
    const QRectF r = rectForItemIndex(index);
    const QFontMetricsF metrics(titleFont());
    // Turns pixels into logical units: a 32-pixel icon with a ratio of 2 takes up 16.
    const QSizeF icon = QSizeF(item.icon.size()) / std::max(item.icon.devicePixelRatio(), 1.0);
    double titleWidth = std::ceil(static_cast<float>(metrics.horizontalAdvance(item.title)));
    double contentWidth = icon.width() + 4 + 4 + titleWidth + 4;
    QString title = item.title;
    if (r.width() < contentWidth) {
        // The 12 is the three gaps. A segment of 60 with an icon of 16 leaves 32 for the title;
        // the lower bound keeps the width from going negative.
        titleWidth = std::max(0.0, r.width() - 12 - icon.width());
        contentWidth = r.width();
        title = metrics.elidedText(item.title, Qt::ElideRight, titleWidth);
    }
    const QPointF centre = r.center();
    const QRectF iconRect(std::round(centre.x() - contentWidth / 2 + 4), std::round(centre.y() - icon.height() / 2),
                          icon.width(), icon.height());
    const QRectF titleRect(centre.x() + contentWidth / 2 - 4 - titleWidth, centre.y() - metrics.height() / 2,
                           titleWidth, metrics.height());
    return {iconRect, titleRect, title};
}

QString TQSegmentedControl::displayedTitle(std::size_t index) const {
    return index < items_.size() ? layoutItem(index).title : QString();
}

void TQSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool main = !TQIsInBackgroundWindow(this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const bool selected = i == selected_;
        const QRectF r = rectForItemIndex(i);
        const QPainterPath outline = segmentPath(r, i == 0, i + 1 == items_.size());
        // Selection takes precedence over the hilite.
        const QColor fill = selected        ? qColor(kavritTableSelectionBackgroundColor())
                            : i == hilited_ ? QColor(Qt::lightGray)
                                            : QColor(Qt::white);
        painter.fillPath(outline, fill);
        painter.strokePath(outline, QPen(qColor(rulerSeperatorColor()), 1));
        const ItemLayout layout = layoutItem(i);
        painter.setOpacity(main ? 1.0 : 0.5);
        painter.drawImage(layout.iconRect, selected ? tintedWhite(items_[i].icon) : items_[i].icon);
        // Restored before the title is drawn, which shows a background window by its grey pen and
        // not by fading.
        painter.setOpacity(1.0);
        painter.setFont(titleFont());
        painter.setPen(selected ? QColor(Qt::white) : main ? QColor(Qt::black) : QColor(Qt::lightGray));
        painter.drawText(layout.titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.title);
    }
}

void TQSegmentedControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = hitTestItem(event->position());
    if (pressed_ != kNotFound) setHilitedItemIndex(pressed_);
}

void TQSegmentedControl::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ == kNotFound) return;
    // Dragging back onto the pressed segment hilites it again, so the click can still complete.
    setHilitedItemIndex(hitTestItem(event->position()) == pressed_ ? pressed_ : kNotFound);
}

void TQSegmentedControl::mouseReleaseEvent(QMouseEvent*) {
    if (pressed_ == kNotFound) return;
    // Must run before the hilite is cleared, since the hilite tells whether the mouse is still on
    // the pressed segment.
    if (hilited_ == pressed_) setSelectedItemIndex(pressed_, true);
    setHilitedItemIndex(kNotFound);
    pressed_ = kNotFound;
}

void TQSegmentedControl::keyPressEvent(QKeyEvent* event) {
    if (items_.empty() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected, either arrow selects the first segment. At the ends the index stays
    // put, and setSelectedItemIndex then emits nothing.
    const bool none = selected_ == kNotFound;
    std::size_t next = 0;
    if (event->key() == Qt::Key_Left)
        next = none || selected_ == 0 ? 0 : selected_ - 1;
    else
        next = none ? 0 : std::min(selected_ + 1, items_.size() - 1);
    setSelectedItemIndex(next, true);
}

}  // namespace kavrit
