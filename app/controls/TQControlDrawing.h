#pragma once
// The drawing functions the views share: the backing scale of a context, rounded rectangles, the
// ticks and numbers of a ruler level and the text badges of tags and named elements. They draw
// into the context given, in its user space, with its current stroke settings unless said
// otherwise. Main thread only (ruler numbers reuse one glyph buffer).
#include "app/services/TQInterfaceImage.h"

#include "platform/fonts/TQFontMetrics.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQGlypher;

// The height in device pixels of a 1 x 1 rectangle of user space: 2 on a double-density image,
// times any scale of the transform.
double TQContextBackingScale(const TQGraphicsContext& context);

// The round rectangle of the render tree's path (corners by arcs through each corner), stroked or
// filled in the context's current colours.
void TQStrokeRoundedRect(TQGraphicsContext& context, const Rect& rect, double radius);
void TQFillRoundedRect(TQGraphicsContext& context, const Rect& rect, double radius);

// One level of a ruler: ticks from zero in both directions until both limits are passed, every
// skipPeriod + 1-th one left out (a longer tick of a coarser level stands there; 0: none), and,
// with a number increment, every numberPeriod-th forward tick numbered 0, n, 2n...
struct TQRulerTicks {
    double zeroLeftToRight = 0;  // the zero of left-to-right rulers
    double zeroRightToLeft = 0;  // and of right-to-left ones
    double tickLength = 0;
    double offset = 0;  // of the first tick from zero
    double step = 0;    // between ticks; nothing is drawn unless it is above 0
    double fontSize = 0;
    double baseline = 0;  // y where the ticks start; they run down by tickLength
    double numberY = 0;
    int skipPeriod = 0;
    std::uint32_t numberIncrement = 0;  // 0: no numbers
    int numberPeriod = 1;
    bool rightToLeft = false;
    const TQGlypher* glypher = nullptr;  // of the numbers, drawn in the context's font
    double leftLimit = 0;
    double rightLimit = 0;
};
void TQDrawRulerTicks(TQGraphicsContext& context, const TQRulerTicks& ticks);
// The number's digits as glyphs of the context's font at its size, at (x, y), ending there when
// right to left; nothing when they are not narrower than the width available.
void TQDrawRulerNumber(std::uint32_t number, TQGraphicsContext& context, const TQGlypher& glypher, bool rightToLeft,
                       double x, double y, double availableWidth, double fontSize);

// The metrics of badge glyphers, in multiples of the font size.
TQFontMetrics TQBadgeMetricsDefault();
// The width of a badge in multiples of its font size: the string at 100 points over 100, plus
// 0.97, plus 0.6 with arrows, plus 1.07 with an image.
double TQBadgeWidth(const QString& string, bool arrows, const TQInterfaceImage* image = nullptr);

struct TQBadgeOptions {
    bool arrows = false;
    const TQInterfaceImage* image = nullptr;  // drawn tinted black before the text
    bool rightToLeft = false;
    double fontSize = 12;
    Point baselineOrigin{};
};
// The blue-grey round box, the image, the grey string and the up and down arrows.
void TQDrawBadge(TQGraphicsContext& context, const QString& string, const TQBadgeOptions& options);

}  // namespace kavrit
