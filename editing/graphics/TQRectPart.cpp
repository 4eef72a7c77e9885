/*
 * Computes the geometry of resizing a rect by its handles: which handle a point hits, which edge a
 * handle moves, and the rect that results from a drag or from a snapped edge position. The
 * functions share no state and return new values, so they can be called in any order. Two y
 * directions are in use: handle points and hit testing put the top at the minimum y, while edges,
 * snapping and resizing put it at the maximum. Points must be in the matching space before they
 * are passed from one group to the other.
 */
#include "editing/graphics/TQRectPart.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// A corner satisfies one horizontal and one vertical predicate, a side handle just one, and the
// centre none. The resize code relies on this to treat both axes of a corner independently.
constexpr bool isLeftPart(std::int32_t p) {
    return p == kTQRectPartTopLeft || p == kTQRectPartBottomLeft || p == kTQRectPartLeft;
}
constexpr bool isRightPart(std::int32_t p) {
    return p == kTQRectPartTopRight || p == kTQRectPartRight || p == kTQRectPartBottomRight;
}
// Page space: the top is the maximum y.
constexpr bool isTopPart(std::int32_t p) {
    return p == kTQRectPartTopLeft || p == kTQRectPartTop || p == kTQRectPartTopRight;
}
constexpr bool isBottomPart(std::int32_t p) {
    return p == kTQRectPartBottomRight || p == kTQRectPartBottom || p == kTQRectPartBottomLeft;
}

// The edges of a rect being resized, as the algorithm moves them.
struct Edges {
    // Edges are kept instead of origin and size so that moving one leaves the opposite one in
    // place. The size is derived at the very end.
    double x, y, maxX, maxY;
};

}  // namespace

// The top here is the smallest y, unlike in isTopPart. A value that names no part gives the zero
// point, which cannot be told from a real position.
Point TQRectPartPoint(std::int32_t part, const Rect& r) {
    switch (part) {
    case kTQRectPartCenter: return {r.midX(), r.midY()};
    case kTQRectPartTopLeft: return {r.minX(), r.minY()};
    case kTQRectPartTop: return {r.midX(), r.minY()};
    case kTQRectPartTopRight: return {r.maxX(), r.minY()};
    case kTQRectPartRight: return {r.maxX(), r.midY()};
    case kTQRectPartBottomRight: return {r.maxX(), r.maxY()};
    case kTQRectPartBottom: return {r.midX(), r.maxY()};
    case kTQRectPartBottomLeft: return {r.minX(), r.maxY()};
    case kTQRectPartLeft: return {r.minX(), r.midY()};
    default: return {};
    }
}

TQRectHandlePointArray TQRectHandlePoints(const Rect& rect) {
    TQRectHandlePointArray points;
    for (std::size_t i = 0; i < kTQRectHandleCount; ++i) {
        // Relies on the handle constants being consecutive from kTQRectPartTopLeft on; reordering
        // the enum would change which handles are returned.
        const auto part = static_cast<TQRectPart>(kTQRectPartTopLeft + std::int32_t(i));
        points[i] = {TQRectPartPoint(part, rect), part};
    }
    return points;
}

// Picks the nearest handle strictly within the tolerance, and on a tie the earlier one. On a small
// rect several can qualify: for (0, 0, 10, 10), tolerance 8 and point (4, 0), the top left is 4
// away but the top middle just 1, so the top wins with a delta of (1, 0).
TQRectPart TQRectHitTestHandle(Point point, double tolerance, const Rect& rect, Point* delta) {
    const TQRectHandlePoint* best = nullptr;
    double bestDistance = 0;
    const TQRectHandlePointArray handles = TQRectHandlePoints(rect);
    for (const TQRectHandlePoint& handle : handles) {
        const double distance = std::hypot(handle.point.x - point.x, handle.point.y - point.y);
        if (distance < tolerance && (!best || distance < bestDistance)) {
            best = &handle;
            bestDistance = distance;
        }
    }
    if (!best) return kTQRectPartNone;
    // Adding delta to the point gives the exact handle position, so a caller can avoid a jump when
    // a drag starts off centre. It is not written on a miss.
    if (delta) *delta = {best->point.x - point.x, best->point.y - point.y};
    return best->part;
}

// The flag names the direction of the edge line, not of the movement. The top left corner gives
// the left edge when vertical is true and the top edge otherwise; the top handle has no vertical
// edge and gives none.
TQRectEdge TQRectPartEdge(std::int32_t part, bool vertical) {
    if (!TQRectPartIsHandle(part)) return kTQRectEdgeNone;
    if (vertical) {
        if (isLeftPart(part)) return kTQRectEdgeLeft;
        if (isRightPart(part)) return kTQRectEdgeRight;
        return kTQRectEdgeNone;
    }
    if (isTopPart(part)) return kTQRectEdgeTop;
    if (isBottomPart(part)) return kTQRectEdgeBottom;
    return kTQRectEdgeNone;
}

// Returns the edge's position across its line and its extent along it. For origin (10, 20) and
// size 100 by 50, the top edge lies at 70 and runs from 10 over a length of 100.
TQRectEdgeSegment TQRectGetEdgeSegment(std::int32_t edge, const Rect& r) {
    switch (edge) {
    case kTQRectEdgeTop: return {r.origin.y + r.size.height, TQFloatRangeMake(r.origin.x, r.size.width)};
    case kTQRectEdgeBottom: return {r.origin.y, TQFloatRangeMake(r.origin.x, r.size.width)};
    case kTQRectEdgeLeft: return {r.origin.x, TQFloatRangeMake(r.origin.y, r.size.height)};
    case kTQRectEdgeRight: return {r.origin.x + r.size.width, TQFloatRangeMake(r.origin.y, r.size.height)};
    default: return {};
    }
}

// Puts one edge at the position and leaves the opposite edge fixed. With proportions kept, the
// other side then follows the ratio. Nothing is clamped to a minimum here: a position beyond the
// opposite edge gives a negative length.
Rect TQRectSnapPartToPosition(std::int32_t part, bool vertical, bool keepProportions, double position,
                              const Rect& rect) {
    const TQRectEdge edge = TQRectPartEdge(part, vertical);
    // Without both sides there is no aspect ratio to keep.
    const bool proportional = keepProportions && rect.size.width != 0 && rect.size.height != 0;
    const double aspect = proportional ? rect.size.width / rect.size.height : 1;
    Rect r = rect;
    const double maxX = r.origin.x + r.size.width, maxY = r.origin.y + r.size.height;
    switch (edge) {
    case kTQRectEdgeTop: r.size.height = position - r.origin.y; break;
    case kTQRectEdgeBottom:
        r.size.height = maxY - position;
        r.origin.y = position;
        break;
    case kTQRectEdgeLeft:
        r.size.width = maxX - position;
        r.origin.x = position;
        break;
    case kTQRectEdgeRight: r.size.width = position - r.origin.x; break;
    default: return r;
    }
    if (!proportional) return r;
    if (vertical) {
        const double height = r.size.width / aspect;
        switch (part) {
        case kTQRectPartTopLeft:
        case kTQRectPartTopRight: r.size.height = height; break;
        case kTQRectPartRight:
        case kTQRectPartLeft:
            // A side handle grows the other axis about its middle. Moving the right edge of (0, 0,
            // 200, 100) to 300 gives a height of 150 and a y of -25. The origin must be set first,
            // as it needs the old height.
            r.origin.y = r.origin.y + 0.5 * r.size.height - 0.5 * height;
            r.size.height = height;
            break;
        case kTQRectPartBottomRight:
        case kTQRectPartBottomLeft:
            // The opposite corner has to stay, so the maximum y is held. In the same example a
            // bottom corner gives a y of -50 and the top remains at 100.
            r.origin.y = r.origin.y + r.size.height - height;
            r.size.height = height;
            break;
        default: break;
        }
    } else {
        const double width = aspect * r.size.height;
        switch (part) {
        case kTQRectPartTopLeft:
        case kTQRectPartBottomLeft:
            // Holds the right edge while the width follows the height. Lowering the top of (0, 0,
            // 200, 100) to 50 by its left corner gives a width of 100 and an x of 100.
            r.origin.x = r.origin.x + r.size.width - width;
            r.size.width = width;
            break;
        case kTQRectPartTop:
        case kTQRectPartBottom:
            r.origin.x = r.origin.x + 0.5 * r.size.width - 0.5 * width;
            r.size.width = width;
            break;
        case kTQRectPartTopRight:
        case kTQRectPartBottomRight: r.size.width = width; break;
        default: break;
        }
    }
    return r;
}

// Limits the point to the minimum size, turns it into scale factors, moves the edges with the
// opposite side or corner fixed, and finally snaps the lengths.
Rect TQRectResizeByPart(const Rect& rect, Point point, std::int32_t part, const TQRectResizeOptions& options,
                        bool* snapped) {
    if (snapped) *snapped = false;
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const double maxX = x + w, maxY = y + h;
    // A side of zero length has no scale: it takes the dragged length, and proportions are not kept.
    const bool proportional = options.keepProportions && w != 0 && h != 0;
    const double m = options.minimumSize;
    // With proportions kept, the shorter side sets the limit. For 200 by 100 and a minimum of 10
    // the width stops at 20 and the height at 10, so neither side falls below the minimum at the
    // fixed ratio.
    const double minWidth = proportional ? std::max(m, m * w / h) : m;
    const double minHeight = proportional ? std::max(m, m * h / w) : m;

    double cx = point.x, cy = point.y;
    // Clamping the point, not the result, stops the dragged edge short of the opposite one, so the
    // rect cannot turn inside out. With x 0 and a minimum width of 20, a point at -50 counts as
    // 20.
    if (isRightPart(part)) cx = std::max(cx, x + minWidth);
    if (isLeftPart(part)) cx = std::min(cx, maxX - minWidth);
    if (isTopPart(part)) cy = std::max(cy, y + minHeight);
    if (isBottomPart(part)) cy = std::min(cy, maxY - minHeight);

    // The new length of a side for a dragged length, through its scale factor.
    const auto factor = [](double length, double original) { return original != 0 ? length / original : 1.0; };
    // Scaling a side of 0 would leave it at 0 for good, so such a side takes the dragged length
    // directly.
    const auto scaled = [](double s, double original, double length) { return original != 0 ? s * original : length; };

    Edges e{x, y, maxX, maxY};
    switch (part) {
    case kTQRectPartTopLeft:
    case kTQRectPartTopRight:
    case kTQRectPartBottomRight:
    case kTQRectPartBottomLeft: {
        const double lx = isLeftPart(part) ? maxX - cx : cx - x;
        const double ly = isTopPart(part) ? cy - y : maxY - cy;
        double sx = factor(lx, w), sy = factor(ly, h);
        // The smaller factor keeps the rect within the dragged point on both axes. Dragging the
        // top right of (0, 0, 200, 100) to (300, 120) gives factors 1.5 and 1.2, hence 240 by 120.
        if (proportional) sx = sy = std::min(sx, sy);
        const double newWidth = scaled(sx, w, lx), newHeight = scaled(sy, h, ly);
        if (isLeftPart(part))
            e.x = maxX - newWidth;
        else
            e.maxX = x + newWidth;
        if (isTopPart(part))
            e.maxY = y + newHeight;
        else
            e.y = maxY - newHeight;
        break;
    }
    case kTQRectPartTop:
    case kTQRectPartBottom: {
        const double ly = part == kTQRectPartTop ? cy - y : maxY - cy;
        const double sy = factor(ly, h);
        const double newHeight = scaled(sy, h, ly);
        if (part == kTQRectPartTop)
            e.maxY = y + newHeight;
        else
            e.y = maxY - newHeight;
        const double other = proportional ? sy : 1.0;
        // The untouched axis scales about its centre. Raising the top of (0, 0, 200, 100) to 150
        // gives a factor of 1.5 and an x range of -50 to 250; with a factor of 1 the range stays
        // as it was.
        e.x = (x + 0.5 * w) - 0.5 * w * other;
        e.maxX = e.x + w * other;
        break;
    }
    case kTQRectPartRight:
    case kTQRectPartLeft: {
        const double lx = part == kTQRectPartRight ? cx - x : maxX - cx;
        const double sx = factor(lx, w);
        const double newWidth = scaled(sx, w, lx);
        if (part == kTQRectPartRight)
            e.maxX = x + newWidth;
        else
            e.x = maxX - newWidth;
        const double other = proportional ? sx : 1.0;
        e.maxY = (y + 0.5 * h) + 0.5 * h * other;
        e.y = e.maxY - h * other;
        break;
    }
    default: break;
    }

    const Size snap = options.snapSize;
    // Snapping comes last and treats each axis alone, so a snapped side may leave the kept ratio.
    // A snap length of 0 turns it off for that axis.
    if (snap.width != 0 && std::abs((e.maxX - e.x) - snap.width) <= options.snapTolerance) {
        if (isLeftPart(part))
            e.x = e.maxX - snap.width;
        else
            e.maxX = e.x + snap.width;
        if (snapped) *snapped = true;
    }
    // Moves the dragged edge, so the fixed one stays put. With a snap height of 46 and a tolerance
    // of 3, a height of 44 becomes 46 and one of 42 is left alone.
    if (snap.height != 0 && std::abs((e.maxY - e.y) - snap.height) <= options.snapTolerance) {
        if (isBottomPart(part))
            e.y = e.maxY - snap.height;
        else
            e.maxY = e.y + snap.height;
        if (snapped) *snapped = true;
    }
    return MakeRect(e.x, e.y, e.maxX - e.x, e.maxY - e.y);
}

}  // namespace kavrit
