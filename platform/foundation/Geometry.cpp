/*
 * Computes unions and intersections of offset ranges and rectangles, plus rectangle insets. Ranges
 * work on half-open ends, rectangles on their min and max edges, so a negative width or height is
 * normalised in computed results.
 */
#include "platform/foundation/Geometry.h"

#include <algorithm>

namespace kavrit {

Range IntersectionRange(Range a, Range b) {
    const std::uint64_t lo = std::max(a.location, b.location);
    const std::uint64_t hi = std::min(a.end(), b.end());
    // Touching ranges count as disjoint, and returning here keeps the unsigned subtraction below
    // from wrapping: {0, 5} and {5, 3} give lo 5, hi 5.
    if (hi <= lo) return Range{0, 0};
    return Range{lo, hi - lo};
}

Range UnionRange(Range a, Range b) {
    const std::uint64_t lo = std::min(a.location, b.location);
    // A gap between the ranges is covered too: {2, 3} and {10, 4} give {2, 12}.
    const std::uint64_t hi = std::max(a.end(), b.end());
    return Range{lo, hi - lo};
}

QString StringFromRange(Range r) { return QStringLiteral("{%1, %2}").arg(r.location).arg(r.length); }

Rect RectUnion(const Rect& a, const Rect& b) {
    // An empty rectangle adds nothing, not even its origin; the other one is returned unchanged.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    const double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

Rect RectIntersection(const Rect& a, const Rect& b) {
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

bool RectIntersectsRect(const Rect& a, const Rect& b) { return !RectIntersection(a, b).isEmpty(); }

// Negative insets grow the rectangle: x from 0 to 10 with dx -2 becomes -2 to 12.
Rect RectInset(const Rect& r, double dx, double dy) {
    return MakeRect(r.minX() + dx, r.minY() + dy, r.width() - 2 * dx, r.height() - 2 * dy);
}

}  // namespace kavrit
