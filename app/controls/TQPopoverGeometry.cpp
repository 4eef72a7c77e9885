/*
 * Places a rectangle beside an anchor and builds the rounded outline whose arrow points back at
 * it, keeping no state between calls. Placement has two steps: chooseSide compares the room around
 * the anchor, then placeAndClamp centres the rectangle on that side and pushes it into the area.
 * The arrow is worked out afterwards from the finished rectangle, since clamping may have slid it
 * off the anchor's centre. The outline is walked in one fixed direction, and arrow positions count
 * along that same walk.
 */
#include "app/controls/TQPopoverGeometry.h"

#include <algorithm>
#include <array>

namespace kavrit {
namespace {

bool isHorizontalSide(TQPopoverSide side) { return side == TQPopoverSide::left || side == TQPopoverSide::right; }

struct Thickness {
    double vertical;    // of sides above and below
    double horizontal;  // of sides left and right
};

TQPopoverSide chooseSide(Thickness thickness, TQPopoverSide preferred, const Rect& area, const Rect& anchor) {
    // The index is the side's enum value, so the order must follow TQPopoverSide. Slot 0 stands
    // for none, and its -1 loses to a side whose ratio is larger, even one with no room at all.
    const std::array<double, 5> ratio = {
        -1,
        (area.maxY() - anchor.maxY()) / thickness.vertical,
        (anchor.minY() - area.minY()) / thickness.vertical,
        (anchor.minX() - area.minX()) / thickness.horizontal,
        (area.maxX() - anchor.maxX()) / thickness.horizontal,
    };
    const int preferredCode = static_cast<int>(preferred);
    if (ratio[preferredCode] >= 1) return preferred;
    // Starting from the preferred side and comparing strictly is what settles ties. With an area 0
    // to 100 high, an anchor from 70 to 80 and a thickness of 40, top gets 20/40 = 0.5 and bottom
    // 70/40 = 1.75, so a preferred top flips to bottom.
    int chosen = preferredCode;
    for (int side = 1; side <= 4; ++side)
        if (ratio[side] > ratio[chosen]) chosen = side;
    return static_cast<TQPopoverSide>(chosen);
}

Rect placeAndClamp(double w, double h, double gap, TQPopoverSide side, const Rect& area, const Rect& anchor) {
    double x = 0, y = 0;
    switch (side) {
    case TQPopoverSide::top:
        x = anchor.midX() - w / 2;
        y = anchor.maxY() + gap;
        break;
    case TQPopoverSide::none:
    case TQPopoverSide::bottom:
        x = anchor.midX() - w / 2;
        y = anchor.minY() - gap - h;
        break;
    case TQPopoverSide::left:
        x = anchor.minX() - gap - w;
        y = anchor.midY() - h / 2;
        break;
    case TQPopoverSide::right:
        x = anchor.maxX() + gap;
        y = anchor.midY() - h / 2;
        break;
    }
    // The order decides what happens to a rectangle larger than the area: 120 wide in an area from
    // 0 to 100, it is first moved to x = 0 and then to x = -20, so its right edge is the one that
    // fits.
    if (x < area.minX()) x = area.minX();
    if (x + w > area.maxX()) x = area.maxX() - w;
    if (y < area.minY()) y = area.minY();
    if (y + h > area.maxY()) y = area.maxY() - h;
    return MakeRect(x, y, w, h);
}

}  // namespace

Rect TQPopoverRectBesideRect(double width, double height, double gap, TQPopoverSide preferred, const Rect& area,
                             const Rect& anchor) {
    const TQPopoverSide side = chooseSide({height + gap, width + gap}, preferred, area, anchor);
    return placeAndClamp(width, height, gap, side, area, anchor);
}

Rect TQPopoverContentRect(double width, double height, TQPopoverSide preferred, const Rect& area, const Rect& anchor) {
    // Only the content is placed, so the area shrinks by the frame's margin on each side first;
    // the frame around the result then ends at the real area's edge at the furthest.
    const Rect inner = RectInset(area, kTQPopoverFrameMargin, kTQPopoverFrameMargin);
    return TQPopoverRectBesideRect(width, height, kTQPopoverGap, preferred, inner, anchor);
}

Rect TQRectBesideRect(double width, double height, double gap, TQPopoverSide preferred, const Rect& area,
                      const Rect& anchor) {
    const double thickness = isHorizontalSide(preferred) ? width + gap : height + gap;
    const TQPopoverSide side = chooseSide({thickness, thickness}, preferred, area, anchor);
    // Swapped only after the side is chosen, so the comparison used one thickness throughout. A
    // 200 x 30 strip preferred at the bottom becomes 30 x 200 when it lands on the left or right.
    if (isHorizontalSide(side) != isHorizontalSide(preferred)) std::swap(width, height);
    return placeAndClamp(width, height, gap, side, area, anchor);
}

TQPopoverArrow TQPopoverArrowForRect(double m, const Rect& p, const Rect& a) {
    const auto along = [m](double wanted, double length) { return std::min(std::max(m, wanted), length - m); };
    // Checks the clamped position against the anchor. For a popover spanning x 100 to 300 below
    // its anchor, with a least distance of 15, an anchor at 120 to 140 gives 300 - 130 = 170,
    // which reaches x = 130 and stands. An anchor at 100 to 104 wants 198, is clamped to 185,
    // reaches x = 115 and gives -1.
    const auto standing = [](double position, double reached, double low, double high) {
        return low <= reached && reached <= high ? position : -1.0;
    };
    if (a.minX() >= p.maxX()) {
        const double q = along(a.midY() - p.minY(), p.height());
        return {TQPopoverSide::right, standing(q, p.minY() + q, a.minY(), a.maxY())};
    }
    if (p.minX() >= a.maxX()) {
        const double q = along(p.maxY() - a.midY(), p.height());
        return {TQPopoverSide::left, standing(q, p.maxY() - q, a.minY(), a.maxY())};
    }
    if (a.minY() >= p.maxY()) {
        const double q = along(p.maxX() - a.midX(), p.width());
        return {TQPopoverSide::top, standing(q, p.maxX() - q, a.minX(), a.maxX())};
    }
    if (p.minY() >= a.maxY()) {
        const double q = along(a.midX() - p.minX(), p.width());
        return {TQPopoverSide::bottom, standing(q, p.minX() + q, a.minX(), a.maxX())};
    }
    return {TQPopoverSide::top, -1};
}

void TQPopoverAppendArrow(QPainterPath& path, TQPopoverSide edge, double edgeStart, double position, double arrowHeight,
                          double baseWidth) {
    // The foot takes its coordinate across the edge from the current point, so the path must
    // already be on that edge.
    const QPointF current = path.currentPosition();
    QPointF foot, direction, outward;
    switch (edge) {
    case TQPopoverSide::bottom:
        foot = {edgeStart + position, current.y()};
        direction = {1, 0};
        outward = {0, -1};
        break;
    case TQPopoverSide::right:
        foot = {current.x(), edgeStart + position};
        direction = {0, 1};
        outward = {1, 0};
        break;
    case TQPopoverSide::top:
        foot = {edgeStart - position, current.y()};
        direction = {-1, 0};
        outward = {0, 1};
        break;
    case TQPopoverSide::left:
        foot = {current.x(), edgeStart - position};
        direction = {0, -1};
        outward = {-1, 0};
        break;
    case TQPopoverSide::none: return;
    }
    const QPointF tip = foot + outward * arrowHeight;
    const QPointF first = foot - direction * (baseWidth / 2);
    const QPointF second = foot + direction * (baseWidth / 2);
    path.lineTo(first - direction * (baseWidth / 4));
    // Both control points sit on the corner being rounded, so the curve bends towards it without
    // touching it. Around the tip, an arrow height of 10 therefore peaks at 8.75.
    path.cubicTo(first, first, (first + tip) / 2);
    path.cubicTo(tip, tip, (tip + second) / 2);
    path.cubicTo(second, second, second + direction * (baseWidth / 4));
}

QPainterPath TQPopoverFramePath(TQPopoverArrow arrow, double r, double arrowSize, const Rect& rect) {
    const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    const bool alongX = arrow.edge == TQPopoverSide::top || arrow.edge == TQPopoverSide::bottom;
    const double length = alongX ? w : h;
    const double least = r + arrowSize / 2;
    // A position of -1 fails this test too, so an absent arrow needs no case of its own.
    const bool drawn = arrow.position >= least && arrow.position <= length - least;
    const auto arrowOn = [&](QPainterPath& path, TQPopoverSide edge, double start) {
        if (drawn && arrow.edge == edge)
            TQPopoverAppendArrow(path, edge, start, arrow.position, arrowSize, 2 * arrowSize);
    };
    // Runs bottom, right, top, left. Each arrow must be added before the lineTo that finishes its
    // edge, and its start value is the end of the edge where the walk enters.
    QPainterPath path;
    path.moveTo(x + r, y);
    arrowOn(path, TQPopoverSide::bottom, x);
    path.lineTo(x + w - r, y);
    path.cubicTo(x + w, y, x + w, y, x + w, y + r);
    arrowOn(path, TQPopoverSide::right, y);
    path.lineTo(x + w, y + h - r);
    path.cubicTo(x + w, y + h, x + w, y + h, x + w - r, y + h);
    arrowOn(path, TQPopoverSide::top, x + w);
    path.lineTo(x + r, y + h);
    path.cubicTo(x, y + h, x, y + h, x, y + h - r);
    arrowOn(path, TQPopoverSide::left, y + h);
    path.lineTo(x, y + r);
    path.cubicTo(x, y, x, y, x + r, y);
    return path;
}

}  // namespace kavrit
