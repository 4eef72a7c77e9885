#pragma once
// The parts of a graphic element's frame (the centre and the eight resize handles), their points
// and hit test, the edge a handle moves along an axis, and the frame while a handle is dragged.
//
// Two coordinate spaces meet here; each function names its own and none converts. View space is
// the showing view's, y down, so a frame's top is its minimum y; page space is the element's root
// container's, y up, so the top is the maximum y. Lengths are points. Plain values; any thread.

#include "base/TQValueTypes.h"
#include "platform/foundation/Geometry.h"

#include <array>
#include <cstdint>

namespace kavrit {

// 2 to 9 are the handles from the top-left clockwise, always enumerated in that order.
enum TQRectPart : std::int32_t {
    kTQRectPartNone = 0,
    kTQRectPartCenter = 1,
    kTQRectPartTopLeft = 2,
    kTQRectPartTop = 3,
    kTQRectPartTopRight = 4,
    kTQRectPartRight = 5,
    kTQRectPartBottomRight = 6,
    kTQRectPartBottom = 7,
    kTQRectPartBottomLeft = 8,
    kTQRectPartLeft = 9,
};

// 3 and 4 are the vertical edges (constant x).
enum TQRectEdge : std::int32_t {
    kTQRectEdgeNone = 0,
    kTQRectEdgeTop = 1,
    kTQRectEdgeBottom = 2,
    kTQRectEdgeLeft = 3,
    kTQRectEdgeRight = 4,
};

struct TQRectHandlePoint {
    Point point;
    TQRectPart part = kTQRectPartNone;
};

// position: the x of a vertical edge, the y of a horizontal one; extent along the other axis.
struct TQRectEdgeSegment {
    double position = 0;
    TQFloatRange extent{};
};

inline constexpr std::size_t kTQRectHandleCount = 8;
// What the trackers pass: a click within 20 points of a handle centre grabs it; a resized frame is
// at least 2 points a side and snaps to its preferred size within 5.
inline constexpr double kTQRectHandleTolerance = 20.0;
inline constexpr double kTQRectResizeMinimumSize = 2.0;
inline constexpr double kTQRectSizeSnapTolerance = 5.0;
using TQRectHandlePointArray = std::array<TQRectHandlePoint, kTQRectHandleCount>;

constexpr bool TQRectPartIsHandle(std::int32_t part) { return part >= kTQRectPartTopLeft && part <= kTQRectPartLeft; }
constexpr std::size_t TQRectHandleCount() { return kTQRectHandleCount; }
constexpr bool TQRectEdgeIsVertical(std::int32_t edge) { return edge == kTQRectEdgeLeft || edge == kTQRectEdgeRight; }

// View space; (0, 0) for a value outside 1 to 9.
Point TQRectPartPoint(std::int32_t part, const Rect& rect);
// View space; parts 2 to 9 in order.
TQRectHandlePointArray TQRectHandlePoints(const Rect& rect);
// View space: the nearest handle strictly closer than the tolerance (the earlier on a tie), or 0.
// On a hit, delta (when given) is the handle point minus the point; otherwise it is untouched.
TQRectPart TQRectHitTestHandle(Point point, double tolerance, const Rect& rect, Point* delta = nullptr);
// The edge the part moves along x (vertical set) or y (clear); 0 when it moves none.
TQRectEdge TQRectPartEdge(std::int32_t part, bool vertical);
// Page space; position 0 and extent (0, 0) for edge 0.
TQRectEdgeSegment TQRectGetEdgeSegment(std::int32_t edge, const Rect& rect);
// Page space: the part's edge on the axis moved onto the position, the opposite edge kept; with
// keepProportions the other dimension follows the rect's aspect ratio. A rect of zero height
// keeps its other dimension.
Rect TQRectSnapPartToPosition(std::int32_t part, bool vertical, bool keepProportions, double position,
                              const Rect& rect);

struct TQRectResizeOptions {
    bool keepProportions = false;
    double minimumSize = 0;
    Size snapSize{};  // a side of 0 never snaps
    double snapTolerance = 0;
};

// Page space: the rect with the part dragged to the point, never below the minimum size and never
// inverted; snapped (when given) tells whether a side snapped to the snap size. A side of zero
// length keeps its length (its scale factor counts as 1).
Rect TQRectResizeByPart(const Rect& rect, Point point, std::int32_t part, const TQRectResizeOptions& options,
                        bool* snapped = nullptr);

}  // namespace kavrit
