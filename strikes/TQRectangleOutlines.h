#pragma once
// The outline of a set of axis-aligned rectangles (the rectangles of a selection region, one per
// line piece) as one closed path around their union, so an annotated range is stroked as one
// shape. Rectangles that touch or overlap others (sharing only a corner counts) form the union;
// a rectangle that touches nothing is outlined on its own; rectangles without width or height are
// ignored.
//
// The union is walked side by side: every rectangle gives its edge on a side as a segment, the
// parts of segments hidden by a more outward edge on that side are cut away, and the remaining
// segments become points, joined top (left to right), right (downwards), bottom (right to left),
// left (upwards) and closed back to the first point. Points repeat where two segments of one side
// meet; no point repeats where two sides join or where the end meets the start.
//
// Plain functions over values; safe from any thread.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsPath.h"

#include <vector>

namespace kavrit {

// One rectangle's edge on a side: its span along the side and where it lies across it, signed so
// that a larger position is further out.
struct LineSegment {
    double start = 0;
    double end = 0;
    double position = 0;
    friend constexpr bool operator==(const LineSegment&, const LineSegment&) = default;
};

enum TQOutlineSide : int {
    kTQOutlineTop = 1,     // x .. maxX at maxY
    kTQOutlineBottom = 2,  // x .. maxX at -y
    kTQOutlineLeft = 3,    // y .. maxY at -x
    kTQOutlineRight = 4,   // y .. maxY at maxX
};

// Sort orders: by position, largest first; by start, smallest first.
int ReverseCompareLineSegmentPositions(const LineSegment& a, const LineSegment& b);
int CompareLineSegments(const LineSegment& a, const LineSegment& b);

// One segment per rectangle on the side, outermost first (a stable order for equal positions).
std::vector<LineSegment> NewSegmentsFromRects(const std::vector<Rect>& rects, int side);
// Cuts away what more outward segments hide (segments sorted outermost first); segments at the
// same position are never cut against each other.
void ProcessSegementObscuring(std::vector<LineSegment>& segments);
// Two points per segment in walking order (the segments are sorted by start in place).
std::vector<Point> MakePointsFromSegments(std::vector<LineSegment>& segments, int side);
std::vector<Point> NewEdgePointsFromRects(const std::vector<Rect>& rects, int side);
// Appends the new points; when an existing point (searched from the last backwards) equals the
// first new point exactly, it and the points after it are dropped first.
void ConcatPoints(std::vector<Point>& points, const std::vector<Point>& newPoints);
// The closed polyline of the union (without the closing point); the zero rectangle's corners for
// no rectangles, the rectangle's for one.
std::vector<Point> UnionOutlinePointsFromRects(const std::vector<Rect>& rects);
TQGraphicsPath CreateUnionPathFromRects(const std::vector<Rect>& rects);
// Touching along an edge or at a corner counts as overlapping.
bool RectsOverlap(const Rect& a, const Rect& b);
// The whole job: empty rectangles dropped, loners outlined apart after the union of the others
// (the zero rectangle's path when none remain for the union).
TQGraphicsPath CreateUnionPathFromRectArray(const std::vector<Rect>& rects);

}  // namespace kavrit
