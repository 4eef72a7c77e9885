/*
 * Draws small decorations and two-colour gradients straight into a graphics context. The opaque
 * gradient functions add an alpha of 1 and forward to the alpha versions, which save the state,
 * clip to a rectangle or rounded rectangle, and then share one routine that paints between two
 * stops. The marker and the overflow sign set colours without saving the state, so those colours
 * stay on the context afterwards. A null context makes the drawing functions return without
 * effect.
 */
#include "strikes/TQDrawingFunctions.h"

#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

TQContextColor contextColor(TQRGBAColor c) { return {c.Red, c.Green, c.Blue, c.Alpha}; }

// The axis of a gradient in the rectangle: left to right, or top to bottom.
std::pair<Point, Point> gradientAxis(bool horizontal, const Rect& r) {
    // The horizontal axis runs at mid-height. The vertical one starts at the larger y, so for a
    // rectangle from y = 10 to 30 the first colour sits at 30 and the second at 10.
    if (horizontal) return {{r.origin.x, r.midY()}, {r.maxX(), r.midY()}};
    return {{r.origin.x, r.origin.y + r.size.height}, {r.origin.x, r.origin.y}};
}

// Only the axis is passed to the context, not the rectangle's extent, so callers must set the clip
// first to confine the colour.
void drawGradient(TQGraphicsContext* context, bool horizontal, const Rect& rect, TQRGBAColor color1,
                  TQRGBAColor color2) {
    const auto [start, end] = gradientAxis(horizontal, rect);
    // The shading function is linear in t, so its two ends are the whole of it.
    double info[8] = {color1.Red, color1.Green, color1.Blue, color1.Alpha,
                      color2.Red, color2.Green, color2.Blue, color2.Alpha};
    std::vector<TQGradientStop> stops;
    for (double t : {0.0, 1.0}) {
        double out[4];
        InterpolateWithAlpha(info, &t, out);
        stops.push_back({t, {out[0], out[1], out[2], out[3]}});
    }
    context->drawLinearGradient(start, end, stops);
}

}  // namespace

double Lollypop_GetHeightAndCircleDiameter(double* diameter, Rect* hitRect, double scale, double x, double y,
                                           const TQFontMetrics& metrics) {
    // With ascent 10, x-height 6 and scale 1.5, the height is 15 and the diameter 15 - 9 = 6, so
    // the circle fills the space between x-height and ascent. Either output pointer may be null
    // when the caller doesn't need it.
    const double h = metrics.ascent * scale;
    const double d = h - scale * metrics.xHeight;
    if (diameter) *diameter = d;
    if (hitRect) *hitRect = MakeRect(x - d - 2, y + h - d - 2, d + 4, d + 4);
    return h;
}

void Lollypop_DrawInContext(TQGraphicsContext* context, double x, double y, double scale, const TQFontMetrics& metrics,
                            TQRGBColor color) {
    if (!context) return;
    double d = 0;
    const double h = Lollypop_GetHeightAndCircleDiameter(&d, nullptr, scale, x, y, metrics);
    context->beginPath();
    context->moveTo({x, y});
    // The stem stops at the underside of the circle, which is y plus the scaled x-height; the
    // circle's top then lies at y + h.
    context->lineTo({x, y + h - d});
    // From the bottom of the circle, where the stem ends, one turn short of 0.000314 radians.
    context->addArc({x, y + h - d / 2}, d / 2, 4.71, 4.709686, TQArcDirection::counterClockwise);
    // The subpath began at the foot of the stem, so closing it runs back down along the stem.
    context->closePath();
    TQRGBColorSetFillColor(context, color, 1);
    TQRGBColorSetStrokeColor(context, color);
    context->drawPath(TQPathDrawingMode::fillStroke);
}

void InterpolateWithAlpha(const double* info, const double* in, double* out) {
    const double t = in[0];
    // The first four values of info are the colour at t = 0 and the next four the colour at t = 1.
    // A channel going from 0.2 to 0.6 gives 0.15 + 0.15 = 0.3 at t = 0.25. t is not clamped.
    for (int i = 0; i < 4; ++i) out[i] = info[4 + i] * t + info[i] * (1 - t);
}

void MYCGContextDrawAlphaGradientInRect(TQGraphicsContext* context, bool horizontal, const Rect& rect,
                                        TQRGBAColor color1, TQRGBAColor color2) {
    if (!context) return;
    // The scope must be opened before the clip, or later drawing by the caller would stay confined
    // to this rectangle.
    const TQGraphicsStateScope state(*context);
    context->clipToRect(rect);
    drawGradient(context, horizontal, rect, color1, color2);
}

void MYCGContextDrawGradientInRect(TQGraphicsContext* context, bool horizontal, const Rect& rect, TQRGBColor color1,
                                   TQRGBColor color2) {
    MYCGContextDrawAlphaGradientInRect(context, horizontal, rect, {color1.Red, color1.Green, color1.Blue, 1},
                                       {color2.Red, color2.Green, color2.Blue, 1});
}

void TQContextSetPathToRoundRect(TQGraphicsContext* context, double radius, const Rect& rect) {
    if (!context) return;
    const double x = rect.origin.x, y = rect.origin.y;
    const double maxX = rect.origin.x + rect.size.width, maxY = rect.origin.y + rect.size.height;
    // The path starts one radius along the left side, and each arc is joined to the previous one
    // by a straight edge. It adds to the current path, so the caller begins a new one first. The
    // radius should be at most half the shorter side, or neighbouring corners run into each other.
    context->moveTo({x, y + radius});
    context->addArcToPoint({x, y}, {x + radius, y}, radius);
    context->addArcToPoint({maxX, y}, {maxX, y + radius}, radius);
    context->addArcToPoint({maxX, maxY}, {maxX - radius, maxY}, radius);
    // The last tangent point only gives the direction of the left side; closing the path draws the
    // rest of it.
    context->addArcToPoint({x, maxY}, {x, y}, radius);
    context->closePath();
}

void MYCGContextDrawAlphaGradientInRoundRect(TQGraphicsContext* context, bool horizontal, double radius,
                                             const Rect& rect, TQRGBAColor color1, TQRGBAColor color2) {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    context->beginPath();
    TQContextSetPathToRoundRect(context, radius, rect);
    context->clipToPath();
    drawGradient(context, horizontal, rect, color1, color2);
}

void MYCGContextDrawGradientInRoundRect(TQGraphicsContext* context, double radius, const Rect& rect, TQRGBColor color1,
                                        TQRGBColor color2) {
    MYCGContextDrawAlphaGradientInRoundRect(context, false, radius, rect, {color1.Red, color1.Green, color1.Blue, 1},
                                            {color2.Red, color2.Green, color2.Blue, 1});
}

void DrawOverflowIndicatorAroundPoint(TQGraphicsContext* context, Point point) {
    if (!context) return;
    const double x = point.x, y = point.y;
    context->setStrokeColor(contextColor({0.498, 0.37, 0.38, 0.56}));
    // The inset turns the 11-unit square into one reaching 5 units from the point on each side, so
    // a stroke one unit wide stays within the original 11. The cross's arms reach 3.5, short of
    // the frame.
    context->strokeRect(RectInset(MakeRect(x - 5.5, y - 5.5, 11, 11), 0.5, 0.5));
    context->beginPath();
    context->moveTo({x - 3.5, y});
    context->lineTo({x + 3.5, y});
    // Both bars go into one path and are stroked together, so the translucent colour is not laid
    // down twice where they cross.
    context->moveTo({x, y - 3.5});
    context->lineTo({x, y + 3.5});
    context->strokePath();
}

}  // namespace kavrit
