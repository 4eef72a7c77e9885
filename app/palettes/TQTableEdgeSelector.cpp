/*
 * Keeps eight line segments, each with a visible and a selected flag, paints them and turns left
 * clicks into changes of the selected flags. The owner sets the visibility for a new cell
 * selection; a click is then tested against the visible edges, the flags change, and edgesChanged
 * tells the owner to read the result as a border set. setVisibleHorizontalVertical and hideAll
 * repaint but emit nothing, so an owner can call them from its edgesChanged handler without a
 * loop.
 */
#include "app/palettes/TQTableEdgeSelector.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kavrit {

void TQSelectorEdge::setVisible(bool visible, bool autoselect) {
    // The early return lets an owner repeat the same visibility at each refresh without resetting
    // what the user clicked.
    if (visible == visible_) return;
    visible_ = visible;
    selected_ = visible && autoselect;
}

bool TQSelectorEdge::isPointNearLine(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // A segment of no length has no direction to project on, and the division below would be by
    // zero.
    if (lengthSquared == 0) return false;
    // t is the place of p's projection along the segment, 0 at a and 1 at b. In a 64 by 64
    // selector the top edge runs from (6, 58) to (58, 58): a click at (30, 56) gives t = 24 / 52,
    // about 0.46, and a distance of 2, a hit. The 0.05 allowed past each end is 2.6 points there.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared;
    if (t < -0.05 || t > 1.05) return false;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= 3.0;
}

void TQSelectorEdge::draw(QPainter& painter, double height, bool mustDrawDisabled) const {
    if (!visible_ && !mustDrawDisabled) return;
    const QColor color =
        !mustDrawDisabled && selected_ ? QColor::fromRgbF(0.18f, 0.45f, 0.77f) : QColor::fromRgbF(0.76f, 0.76f, 0.76f);
    // The stored y grows upwards and QPainter's downwards, so 58 in a height of 64 is painted at
    // 6.
    const QPointF from(start_.x, height - start_.y);
    const QPointF to(end_.x, height - end_.y);
    painter.setPen(QPen(color, 2.0));
    painter.drawLine(from, to);
    for (const QPointF& end : {from, to}) painter.fillRect(QRectF(end.x() - 2, end.y() - 2, 4, 4), color);
}

TQTableEdgeSelector::TQTableEdgeSelector(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
    setAttribute(Qt::WA_TranslucentBackground);
    positionEdges();
}

void TQTableEdgeSelector::positionEdges() {
    // The inset of 6 leaves room inside the widget for the end squares, which reach 2 past an end,
    // and for the hit tolerance of 3. A size of 64 gives w = h = 52 and inner lines at 6 + 26 =
    // 32.
    const double x = 6;
    const double y = 6;
    const double w = width() - 12.0;
    const double h = height() - 12.0;
    const double hm = std::round(h / 2);
    const double wm = std::round(w / 2);
    edges_[Top].setStartEnd({x, y + h}, {x + w, y + h});
    edges_[Bottom].setStartEnd({x, y}, {x + w, y});
    edges_[Left].setStartEnd({x, y}, {x, y + h});
    edges_[Right].setStartEnd({x + w, y}, {x + w, y + h});
    edges_[Horizontal].setStartEnd({x, y + hm}, {x + w, y + hm});
    edges_[Vertical].setStartEnd({x + wm, y}, {x + wm, y + h});
    edges_[DiagonalLTR].setStartEnd({x, y}, {x + w, y + h});
    edges_[DiagonalRTL].setStartEnd({x, y + h}, {x + w, y});
}

void TQTableEdgeSelector::setVisibleHorizontalVertical(bool horizontal, bool vertical) {
    for (Edge outer : {Top, Bottom, Left, Right}) edges_[outer].setVisible(true, true);
    edges_[Horizontal].setVisible(horizontal, true);
    edges_[Vertical].setVisible(vertical, true);
    const bool singleCell = !horizontal && !vertical;
    edges_[DiagonalLTR].setVisible(singleCell, false);
    edges_[DiagonalRTL].setVisible(singleCell, false);
    update();
}

void TQTableEdgeSelector::hideAll() {
    // Hiding a visible edge drops its choice, so the next setVisibleHorizontalVertical finds the
    // outer edges newly visible and chooses all four again.
    for (TQSelectorEdge& e : edges_) e.setVisible(false, false);
    update();
}

bool TQTableEdgeSelector::hasSelectedBorders() const {
    for (const TQSelectorEdge& e : edges_)
        if (e.visibleAndSelected()) return true;
    return false;
}

TQTableBorderSet TQTableEdgeSelector::selectedBorders() const {
    // Designated initializers must follow the member order of TQTableBorderSet, so a reordering
    // there has to be matched here.
    return {.top = edges_[Top].visibleAndSelected(),
            .bottom = edges_[Bottom].visibleAndSelected(),
            .left = edges_[Left].visibleAndSelected(),
            .right = edges_[Right].visibleAndSelected(),
            .horizontal = edges_[Horizontal].visibleAndSelected(),
            .vertical = edges_[Vertical].visibleAndSelected(),
            .diagonalLTR = edges_[DiagonalLTR].visibleAndSelected(),
            .diagonalRTL = edges_[DiagonalRTL].visibleAndSelected()};
}

void TQTableEdgeSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    if (isEnabled()) {
        // The chosen edges lie on top.
        for (const TQSelectorEdge& e : edges_)
            if (!e.visibleAndSelected()) e.draw(painter, h, false);
        for (const TQSelectorEdge& e : edges_)
            if (e.visibleAndSelected()) e.draw(painter, h, false);
    } else {
        // Passing true paints hidden edges as well: after hideAll a disabled selector still shows
        // the whole figure in grey.
        for (const TQSelectorEdge& e : edges_)
            if (!e.visibleAndSelected()) e.draw(painter, h, true);
    }
}

void TQTableEdgeSelector::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void TQTableEdgeSelector::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const Point p{event->position().x(), height() - event->position().y()};
    std::array<bool, EdgeCount> hit{};
    bool anyHit = false;
    // The loop does not stop at the first hit, because a click near a corner such as (6, 58)
    // touches Top and Left, and both change together.
    for (int i = 0; i < EdgeCount; ++i) anyHit |= (hit[i] = edges_[i].hitTest(p));
    if (!anyHit) return;
    bool changed = false;
    if (event->modifiers() & Qt::AltModifier) {
        // Hidden edges are neither hit nor counted as chosen, so they stay as they are. Alt on the
        // edge that is already the only chosen one changes nothing and emits nothing.
        for (int i = 0; i < EdgeCount; ++i) {
            TQSelectorEdge& e = edges_[i];
            if (hit[i] && !e.selected()) {
                e.setSelected(true);
                changed = true;
            } else if (!hit[i] && e.visibleAndSelected()) {
                e.setSelected(false);
                changed = true;
            }
        }
    } else {
        for (int i = 0; i < EdgeCount; ++i)
            if (hit[i]) {
                edges_[i].toggleState();
                changed = true;
            }
    }
    if (!changed) return;
    update();
    emit edgesChanged();
}

}  // namespace kavrit
