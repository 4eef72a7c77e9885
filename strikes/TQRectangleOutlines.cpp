/*
 * Turns rectangles into an outline path. CreateUnionPathFromRectArray sorts out empty and isolated
 * rectangles and passes the rest to CreateUnionPathFromRects, which draws the polyline built by
 * UnionOutlinePointsFromRects. For each side that polyline goes through sorted segments, cutting
 * and points, and ConcatPoints then joins the four runs. The steps depend on each other's order:
 * cutting needs the outermost segment first, while making points sorts the segments again by
 * start.
 */
#include "strikes/TQRectangleOutlines.h"

#include <algorithm>

namespace kavrit {

int ReverseCompareLineSegmentPositions(const LineSegment& a, const LineSegment& b) {
    if (a.position < b.position) return 1;
    if (a.position > b.position) return -1;
    return 0;
}

int CompareLineSegments(const LineSegment& a, const LineSegment& b) {
    if (a.start < b.start) return -1;
    if (a.start > b.start) return 1;
    return 0;
}

std::vector<LineSegment> NewSegmentsFromRects(const std::vector<Rect>& rects, int side) {
    std::vector<LineSegment> segments;
    segments.reserve(rects.size());
    for (const Rect& r : rects) {
        switch (side) {
        case kTQOutlineTop: segments.push_back({r.minX(), r.maxX(), r.maxY()}); break;
        // Negated so that one descending sort serves all sides: bottom edges at y 10 and 30 become
        // -10 and -30, and the lower edge comes first. MakePointsFromSegments negates them back.
        case kTQOutlineBottom: segments.push_back({r.minX(), r.maxX(), -r.minY()}); break;
        case kTQOutlineLeft: segments.push_back({r.minY(), r.maxY(), -r.minX()}); break;
        case kTQOutlineRight: segments.push_back({r.minY(), r.maxY(), r.maxX()}); break;
        default: return {};
        }
    }
    std::stable_sort(segments.begin(), segments.end(), [](const LineSegment& a, const LineSegment& b) {
        return ReverseCompareLineSegmentPositions(a, b) < 0;
    });
    return segments;
}

void ProcessSegementObscuring(std::vector<LineSegment>& segments) {
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        // A copy, since inserting or erasing below moves elements and may reallocate the vector.
        const LineSegment s = segments[i];
        std::size_t k = i + 1;
        while (k < segments.size()) {
            LineSegment& other = segments[k];
            // Spans that merely meet end to start hide nothing of each other.
            if (other.position == s.position || other.start >= s.end || s.start >= other.end) {
                ++k;
            } else if (s.start > other.start && other.end > s.end) {
                // The outer segment covers the middle: 10..20 over 0..30 leaves 0..10 and 20..30.
                // Both changes are made before the insert, which invalidates the reference other.
                const LineSegment right{s.end, other.end, other.position};
                other.end = s.start;
                segments.insert(segments.begin() + std::ptrdiff_t(k) + 1, right);
                // Steps over both pieces, as neither overlaps s any more.
                k += 2;
            } else if (s.start > other.start) {
                other.end = s.start;
                ++k;
            } else if (other.end > s.end) {
                other.start = s.end;
                ++k;
            } else {
                // Wholly hidden. k stays, because the next segment has moved into its place.
                segments.erase(segments.begin() + std::ptrdiff_t(k));
            }
        }
    }
}

std::vector<Point> MakePointsFromSegments(std::vector<LineSegment>& segments, int side) {
    std::stable_sort(segments.begin(), segments.end(),
                     [](const LineSegment& a, const LineSegment& b) { return CompareLineSegments(a, b) < 0; });
    std::vector<Point> points;
    points.reserve(segments.size() * 2);
    for (const LineSegment& s : segments) {
        switch (side) {
        case kTQOutlineTop: points.insert(points.end(), {{s.start, s.position}, {s.end, s.position}}); break;
        case kTQOutlineBottom: points.insert(points.end(), {{s.start, -s.position}, {s.end, -s.position}}); break;
        case kTQOutlineLeft: points.insert(points.end(), {{-s.position, s.start}, {-s.position, s.end}}); break;
        case kTQOutlineRight: points.insert(points.end(), {{s.position, s.start}, {s.position, s.end}}); break;
        default: return {};
        }
    }
    // Reversing the whole list turns round both the order of the segments and the two points of
    // each: bottom spans 0..10 and 10..30 give x 0, 10, 10, 30 and then 30, 10, 10, 0.
    if (side == kTQOutlineRight || side == kTQOutlineBottom) std::reverse(points.begin(), points.end());
    return points;
}

std::vector<Point> NewEdgePointsFromRects(const std::vector<Rect>& rects, int side) {
    std::vector<LineSegment> segments = NewSegmentsFromRects(rects, side);
    ProcessSegementObscuring(segments);
    return MakePointsFromSegments(segments, side);
}

void ConcatPoints(std::vector<Point>& points, const std::vector<Point>& newPoints) {
    if (!newPoints.empty()) {
        // The match may lie well before the last point, because two sides can both trace the same
        // notch. For squares (0,0)-(10,10) and (5,5)-(15,15) the right side ends (15,5), (10,5),
        // (10,0) and the bottom begins with the same three points, so all three are dropped before
        // appending. Exact comparison works because coordinates are copied from the rectangles,
        // not computed.
        for (std::size_t j = points.size(); j-- > 0;) {
            if (points[j] == newPoints.front()) {
                points.resize(j);
                break;
            }
        }
    }
    points.insert(points.end(), newPoints.begin(), newPoints.end());
}

std::vector<Point> UnionOutlinePointsFromRects(const std::vector<Rect>& rects) {
    if (rects.size() < 2) {
        const Rect r = rects.empty() ? Rect{} : rects.front();
        // These corners run the opposite way round to the walk below.
        return {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    }
    std::vector<Point> points = NewEdgePointsFromRects(rects, kTQOutlineTop);
    for (int side : {kTQOutlineRight, kTQOutlineBottom, kTQOutlineLeft})
        ConcatPoints(points, NewEdgePointsFromRects(rects, side));
    // The end joins the start the same way.
    for (std::size_t j = points.size(); j-- > 1;) {
        // The left side may trace the first points of the top again. Cutting at the last match
        // removes them all; the search stops at index 1 so that the first point does not match
        // itself.
        if (points[j] == points.front()) {
            points.resize(j);
            break;
        }
    }
    return points;
}

TQGraphicsPath CreateUnionPathFromRects(const std::vector<Rect>& rects) {
    TQGraphicsPath path;
    if (rects.size() < 2) {
        path.appendRect(rects.empty() ? Rect{} : rects.front());
        return path;
    }
    const std::vector<Point> points = UnionOutlinePointsFromRects(rects);
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    path.closePath();
    return path;
}

bool RectsOverlap(const Rect& a, const Rect& b) {
    return !(b.minX() > a.maxX() || a.minX() > b.maxX() || b.minY() > a.maxY() || a.minY() > b.maxY());
}

TQGraphicsPath CreateUnionPathFromRectArray(const std::vector<Rect>& rects) {
    std::vector<Rect> kept;
    // Empty rectangles go first: one lying on another's edge would count as touching it and send
    // both into the union.
    for (const Rect& r : rects)
        if (r.size.width > 0 && r.size.height > 0) kept.push_back(r);
    std::vector<Rect> loners;
    std::size_t k = 0;
    while (k < kept.size()) {
        bool overlaps = false;
        for (std::size_t j = 0; j < kept.size() && !overlaps; ++j) overlaps = j != k && RectsOverlap(kept[k], kept[j]);
        if (overlaps) {
            ++k;
        } else {
            loners.push_back(kept[k]);
            // A loner touches no other rectangle, so removing it changes no earlier answer and one
            // pass is enough. k stays, as the next rectangle moves into its place.
            kept.erase(kept.begin() + std::ptrdiff_t(k));
        }
    }
    TQGraphicsPath path = CreateUnionPathFromRects(kept);
    // Each loner becomes a closed shape of its own in the same path.
    for (const Rect& r : loners) path.appendRect(r);
    return path;
}

}  // namespace kavrit
