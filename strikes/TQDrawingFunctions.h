#pragma once
// Small drawing functions of the renderer and the interface views: the lollipop marker of
// bookmarks and index marks, two-colour axial gradients in rectangles and round rectangles, the
// round-rectangle path and the overflow mark drawn around a point. They keep no state; each draws
// into the context it is given (nothing for a null one) and may run on any thread with its own
// context.

#include "platform/graphics/TQGraphicsContext.h"

#include "platform/fonts/TQFontMetrics.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

namespace kavrit {

// The lollipop of a glyph origin (x, y) at a scale (the font size; metrics of size 1): a stem of
// height h - d ending in a circle of diameter d, h = ascent x scale, d = h - xHeight x scale.
// Writes d and the hit rectangle (x - d - 2, y + h - d - 2, d + 4, d + 4) when asked; answers h.
double Lollypop_GetHeightAndCircleDiameter(double* diameter, Rect* hitRect, double scale, double x, double y,
                                           const TQFontMetrics& metrics);
// Fills and strokes the lollipop (the context's line width) in the colour with alpha 1.
void Lollypop_DrawInContext(TQGraphicsContext* context, double x, double y, double scale, const TQFontMetrics& metrics,
                            TQRGBColor color);

// The shading function of the gradients: info holds colour 1 then colour 2 (four components
// each), in the one input t; out receives colour2 x t + colour1 x (1 - t), component by component.
void InterpolateWithAlpha(const double* info, const double* in, double* out);

// An axial gradient clipped to the rectangle: horizontal from colour 1 at the left to colour 2 at
// the right, vertical from colour 1 at the top to colour 2 at the bottom; nothing beyond the
// rectangle. The context's state is as before.
void MYCGContextDrawAlphaGradientInRect(TQGraphicsContext* context, bool horizontal, const Rect& rect,
                                        TQRGBAColor color1, TQRGBAColor color2);
void MYCGContextDrawGradientInRect(TQGraphicsContext* context, bool horizontal, const Rect& rect, TQRGBColor color1,
                                   TQRGBColor color2);
// Adds a round-rectangle subpath of the radius (not clamped to the rectangle) to the current
// path, starting at (x, y + r), corners by arcs through each corner.
void TQContextSetPathToRoundRect(TQGraphicsContext* context, double radius, const Rect& rect);
// The gradients clipped to the round rectangle; the opaque form is vertical.
void MYCGContextDrawAlphaGradientInRoundRect(TQGraphicsContext* context, bool horizontal, double radius,
                                             const Rect& rect, TQRGBAColor color1, TQRGBAColor color2);
void MYCGContextDrawGradientInRoundRect(TQGraphicsContext* context, double radius, const Rect& rect, TQRGBColor color1,
                                        TQRGBColor color2);

// The overflow mark around a point: the square of 10 points about it and a plus of 7, stroked in
// (0.498, 0.37, 0.38) at alpha 0.56 with the context's line width (the stroke colour stays set).
void DrawOverflowIndicatorAroundPoint(TQGraphicsContext* context, Point point);

}  // namespace kavrit
