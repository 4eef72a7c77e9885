#pragma once
// Drawing pictures (model/content's TQImage) into a drawing context: the whole picture into a
// rectangle, or a part of it, composited over at an alpha (times the context's global alpha),
// upright in the y-up user space; and a picture as a repeating fill pattern. The pixels are
// turned into premultiplied ARGB (a shallow copy when they already are) and the context copies
// what it draws. A picture without pixels or of no size in points draws nothing; one wider or taller
// than Cairo's 32767-pixel surfaces is drawn from a reduced copy (logged, level 2).
//
// The functions keep no state; a TQImage is immutable and may be drawn from several threads at
// once, each into its own context.

#include "platform/graphics/TQGraphicsContext.h"

#include "model/content/TQImageData.h"

#include "platform/foundation/Geometry.h"

namespace kavrit {

// The whole picture scaled into the rectangle (drawInRect:alpha:).
void drawInRectAlpha(const TQImage& image, TQGraphicsContext* context, const Rect& rect, double alpha);
// The part source of the picture, in its points with y up from its bottom edge, scaled into the
// destination (drawInRect:fromRect:alpha:).
void drawInRectFromRectAlpha(const TQImage& image, TQGraphicsContext* context, const Rect& destination,
                             const Rect& source, double alpha);
// The picture as a pattern: one copy fills the cell, the others repeat it; no image for a picture
// without pixels.
TQFillPattern fillPatternWithImage(const TQImage& image, const Rect& cell);

}  // namespace kavrit
