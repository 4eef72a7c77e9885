#pragma once
// The page picture's geometry, in view coordinates (points, y up): where the page, its colour well
// and its measure strips go in the view's bounds, which element wins a click, and the roundings the
// picture's parts share. Pure functions; any thread.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <span>

namespace kavrit {

// The nearest whole number in single precision, halves away from zero.
double TQRoundInSinglePrecision(double value);
double TQFloorInSinglePrecision(double value);
// The smallest rectangle of whole coordinates holding the rectangle (origin down, far edges up).
Rect TQIntegralRect(const Rect& rect);

// The paper as the picture shows it: its height and width swapped when turned.
Size TQDisplayedPageSize(Size paperSize, bool landscape);

struct TQPageWidgetPlacement {
    double scale = 0;  // view points a page point; above 0 always
    Rect page;         // empty when the bounds leave no room (or the paper has no size)
    Point colorWellOrigin;
    Rect horizontalMeasures;      // both margin measures, 8 points above the page
    Rect topBottomMeasure;        // beside the page's outer side
    Rect effectiveHeightMeasure;  // further out
};

// The page centred in the bounds less 66 points on each side (10 on a reduced inner side), 18
// below and 36 above it for the horizontal measures. Bounds too small for a page keep a small
// positive scale and give an empty page rectangle.
TQPageWidgetPlacement TQPlacePageWidget(Size bounds, Size displayedPageSize, bool innerSideOnLeft, bool reduceInnerSide,
                                        Size colorWellSize);

// The largest header or footer height the picture shows: a third of the displayed page's content
// height, floored in single precision.
double TQHooterHeightCap(Size displayedPageSize, const TQPageMargins& margins);

// The element a click goes to: the smallest area above 0, the earlier one on equal areas; -1 when
// every element missed.
int TQPickHitElement(std::span<const double> areas);

}  // namespace kavrit
