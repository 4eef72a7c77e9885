#pragma once
// Ranges of offsets and plane geometry: the plain values that pass between every layer.

#include <QString>

#include <cstdint>
#include <limits>

namespace kavrit {

// "Not found" for locations and indexes: the largest signed 64-bit value.
inline constexpr std::uint64_t kNotFound = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

struct Range {
    std::uint64_t location = 0;
    std::uint64_t length = 0;

    constexpr std::uint64_t end() const { return location + length; }
    constexpr bool contains(std::uint64_t i) const { return i >= location && i < location + length; }
    constexpr bool isNotFound() const { return location == kNotFound; }
    friend constexpr bool operator==(const Range&, const Range&) = default;
};

constexpr Range MakeRange(std::uint64_t location, std::uint64_t length) { return Range{location, length}; }
constexpr Range NotFoundRange() { return Range{kNotFound, 0}; }
constexpr std::uint64_t MaxRange(Range r) { return r.location + r.length; }
constexpr bool LocationInRange(std::uint64_t i, Range r) { return r.contains(i); }
// The overlap of two ranges; length 0 (at location 0) when they do not overlap.
Range IntersectionRange(Range a, Range b);
// The smallest range holding both.
Range UnionRange(Range a, Range b);
QString StringFromRange(Range r);

struct Point {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};
struct Size {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};
// Origin at the minimum corner; y grows upwards in page coordinates.
struct Rect {
    Point origin;
    Size size;

    constexpr double minX() const { return size.width < 0 ? origin.x + size.width : origin.x; }
    constexpr double maxX() const { return size.width < 0 ? origin.x : origin.x + size.width; }
    constexpr double minY() const { return size.height < 0 ? origin.y + size.height : origin.y; }
    constexpr double maxY() const { return size.height < 0 ? origin.y : origin.y + size.height; }
    constexpr double midX() const { return (minX() + maxX()) / 2; }
    constexpr double midY() const { return (minY() + maxY()) / 2; }
    constexpr double width() const { return size.width < 0 ? -size.width : size.width; }
    constexpr double height() const { return size.height < 0 ? -size.height : size.height; }
    constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open containment: min edges inside, max edges outside.
    constexpr bool containsPoint(Point p) const {
        return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Point MakePoint(double x, double y) { return Point{x, y}; }
constexpr Size MakeSize(double w, double h) { return Size{w, h}; }
constexpr Rect MakeRect(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }
Rect RectUnion(const Rect& a, const Rect& b);
Rect RectIntersection(const Rect& a, const Rect& b);
bool RectIntersectsRect(const Rect& a, const Rect& b);
Rect RectInset(const Rect& r, double dx, double dy);

// 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace kavrit
