/*
 * Works out the picture's layout from plain sizes, without any state. One scale fits the page into
 * the space left by the fixed gaps, the page is centred there, and the colour well and measure
 * strips are placed from the page's rounded edges. The other functions are the roundings, the
 * height cap and the choice of the clicked element.
 */
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// What bounds too small for a page keep: finite margins whatever is asked of the picture.
constexpr double kSmallestScale = 1e-4;

}  // namespace

// Narrowed to float before rounding, so a double just short of a half, such as 2.49999999999,
// becomes 2.5 and gives 3.
double TQRoundInSinglePrecision(double value) { return double(std::lround(float(value))); }

double TQFloorInSinglePrecision(double value) { return double(std::floor(float(value))); }

Rect TQIntegralRect(const Rect& rect) {
    // Widening would give an empty rectangle a size: one of width 0 at x 0.5 would run from 0 to
    // 1.
    if (rect.isEmpty()) return rect;
    const double x = std::floor(rect.minX()), y = std::floor(rect.minY());
    return MakeRect(x, y, std::ceil(rect.maxX()) - x, std::ceil(rect.maxY()) - y);
}

Size TQDisplayedPageSize(Size paperSize, bool landscape) {
    return landscape ? MakeSize(paperSize.height, paperSize.width) : paperSize;
}

TQPageWidgetPlacement TQPlacePageWidget(Size bounds, Size page, bool innerSideOnLeft, bool reduceInnerSide,
                                        Size colorWellSize) {
    const double left = innerSideOnLeft && reduceInnerSide ? 10 : 66;
    const double horizontalSpace = reduceInnerSide ? 76 : 132;
    const double availableWidth = bounds.width - horizontalSpace;
    const double availableHeight = bounds.height - 54;
    TQPageWidgetPlacement p;
    double scale = 0;
    // The tighter direction decides. A 600 x 800 page in bounds of 532 x 454 has 400 x 400 left,
    // so the scale is min(0.5, 0.67) = 0.5 and the page is 300 x 400 at (116, 18).
    if (page.width > 0 && page.height > 0) scale = std::min(availableHeight / page.height, availableWidth / page.width);
    p.scale = std::isfinite(scale) && scale > kSmallestScale ? scale : kSmallestScale;
    double width = 0, height = 0;
    if (scale > 0 && std::isfinite(scale)) {
        width = TQRoundInSinglePrecision(page.width * scale);
        height = TQRoundInSinglePrecision(page.height * scale);
    }
    const double px = TQRoundInSinglePrecision(left + availableWidth / 2 - width / 2);
    const double py = TQRoundInSinglePrecision(18 + availableHeight / 2 - height / 2);
    p.page = MakeRect(px, py, width, height);
    p.colorWellOrigin = MakePoint(innerSideOnLeft ? px + 3 : px + width - (colorWellSize.width + 3), py + 3);
    p.horizontalMeasures = MakeRect(px, py + height + 8, width, 12);
    // Both sides leave 11 points between page and strip: on the left the strip's own 9 points are
    // added, making 20. The next strip keeps 18 points from this one in the same way.
    const double outer = innerSideOnLeft ? px + width + 11 : px - 20;
    p.topBottomMeasure = MakeRect(outer, py, 9, height);
    p.effectiveHeightMeasure = MakeRect(innerSideOnLeft ? outer + 9 + 18 : outer - 27, py, 9, height);
    return p;
}

double TQHooterHeightCap(Size page, const TQPageMargins& margins) {
    return TQFloorInSinglePrecision((page.height - (margins.top + margins.bottom)) / 3);
}

int TQPickHitElement(std::span<const double> areas) {
    int found = -1;
    // The strict comparison keeps the earlier element: areas 0, 55, 121, 55 give 1.
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i] > 0 && (found < 0 || areas[i] < areas[std::size_t(found)])) found = int(i);
    return found;
}

}  // namespace kavrit
