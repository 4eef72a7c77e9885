#pragma once
// The geometry of popovers, in a y-up space (screen space, or the frame view's own): where a
// rectangle goes beside an anchor, which edge carries the arrow and where along it, and the
// rounded frame with its arrow. Side codes name both a placement beside the anchor and the edge of
// the arrow, always opposite: a popover below its anchor carries its arrow on its top edge.
//
// An arrow position runs along its edge in the frame's counter-clockwise direction: the bottom
// edge from its left end, the right edge from its bottom end, the top edge from its right end, the
// left edge from its top end. A negative position means no arrow.
#include "platform/foundation/Geometry.h"

#include <QPainterPath>

namespace kavrit {

enum class TQPopoverSide : int { none = 0, top = 1, bottom = 2, left = 3, right = 4 };

inline constexpr double kTQPopoverGap = 10;
inline constexpr double kTQPopoverFrameMargin = 10;
inline constexpr double kTQPopoverCornerRadius = 10;
inline constexpr double kTQPopoverArrowSize = 10;
// The least distance of an arrow from its edge's ends at which the frame draws it.
inline constexpr double kTQPopoverArrowLeastDistance = kTQPopoverCornerRadius + kTQPopoverArrowSize / 2;

// The w x h rectangle beside the anchor on the side with the greatest room ratio (the room on that
// side over the thickness plus the gap), the preferred side whenever its ratio reaches 1 and on
// ties, else the lowest side code among the tied; centred on the anchor's side and clamped into
// the area (the right and top edges win over the left and bottom).
Rect TQPopoverRectBesideRect(double width, double height, double gap, TQPopoverSide preferred, const Rect& area,
                             const Rect& anchor);
// Where a popover's w x h content goes beside the anchor, kTQPopoverGap from it, so that its whole
// frame (kTQPopoverFrameMargin around the content, the arrow inside that margin) stays in the
// area: flipped to the roomiest side or slid along the area's edge as above.
Rect TQPopoverContentRect(double width, double height, TQPopoverSide preferred, const Rect& area, const Rect& anchor);
// The same for a strip: every ratio uses the preferred orientation's thickness, and a strip moved
// to a side of the other orientation turns a quarter (width and height swapped).
Rect TQRectBesideRect(double width, double height, double gap, TQPopoverSide preferred, const Rect& area,
                      const Rect& anchor);

struct TQPopoverArrow {
    TQPopoverSide edge = TQPopoverSide::top;
    double position = -1;
    friend bool operator==(const TQPopoverArrow&, const TQPopoverArrow&) = default;
};
// The arrow of a popover rectangle pointing at the anchor, kept leastDistance from the edge's ends;
// position -1 when the point it would reach is off the anchor or the two overlap.
TQPopoverArrow TQPopoverArrowForRect(double leastDistance, const Rect& popover, const Rect& anchor);

// The frame: a rounded rectangle, with the arrow on its edge when the position is at least
// radius + arrowSize / 2 from both ends of the edge.
QPainterPath TQPopoverFramePath(TQPopoverArrow arrow, double cornerRadius, double arrowSize, const Rect& rect);
// Appends to a path whose current point lies on the edge an arrow arrowHeight high and baseWidth
// wide with rounded shoulders; edgeStart is the coordinate the position counts from.
void TQPopoverAppendArrow(QPainterPath& path, TQPopoverSide edge, double edgeStart, double position, double arrowHeight,
                          double baseWidth);

}  // namespace kavrit
