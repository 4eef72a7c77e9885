/*
 * Turns stroke type numbers into line settings on a context or a path, and draws single straight
 * lines with them. The dash tables hold unit patterns, and DashBufferForType scales one of them by
 * the line width into a fresh value, which the context setter, the path setter and the line drawer
 * all use. Each of those three asks for a dash only for types 2 to 9, so the logged fallback is
 * reached only by a direct call with 0 or 1.
 */
#include "strikes/TQStrokeDrawing.h"

#include "base/Log.h"

#include <QtGlobal>

#include <span>

namespace kavrit {

namespace {

// The patterns of values 2 to 9, in multiples of the line width.
std::span<const double> patternOfType(std::int32_t strokeType) {
    static constexpr double kDash1[] = {0.5, 0.5};
    static constexpr double kDash2[] = {1, 1};
    static constexpr double kDash3[] = {2, 1};
    static constexpr double kDash4[] = {1, 2};
    static constexpr double kDash5[] = {4, 1};
    static constexpr double kDash6[] = {4, 1, 1, 1};
    static constexpr double kDash7[] = {4, 1, 1, 1, 1, 1};
    static constexpr double kDash8[] = {8, 1};
    static constexpr std::span<const double> kPatterns[] = {kDash1, kDash2, kDash3, kDash4,
                                                            kDash5, kDash6, kDash7, kDash8};
    // The index is unchecked, so callers must have limited the type to 2 to 9. Type 7 reads entry
    // 5, which is 4 1 1 1.
    return kPatterns[strokeType - 2];
}

bool isDashed(std::int32_t strokeType) { return strokeType >= 2 && strokeType <= 9; }

}  // namespace

TQDashPattern DashBufferForType(std::int32_t strokeType, double lineWidth) {
    TQDashPattern out;
    if (strokeType < 0 || strokeType > 9) return out;
    if (strokeType < 2) {
        TQLog_imp(1, QStringLiteral("DashBufferForType: bad type"));
        strokeType = 2;
    }
    const std::span<const double> pattern = patternOfType(strokeType);
    out.count = int(pattern.size());
    // Type 4 at width 3 becomes 6 3 with count 2. The longest pattern has six entries, just what
    // lengths can hold.
    for (std::size_t i = 0; i < pattern.size(); ++i) out.lengths[i] = pattern[i] * lineWidth;
    return out;
}

void TQCGContextSetStrokeType(TQGraphicsContext* context, std::int32_t strokeType, double lineWidth) {
    if (!context || strokeType < 1 || strokeType > 9) return;
    context->setLineCap(TQLineCap::butt);
    context->setLineWidth(lineWidth);
    // Type 1 sets an empty dash, which clears a pattern left by an earlier stroke.
    context->setLineDash(isDashed(strokeType) ? DashBufferForType(strokeType, lineWidth).lineDash() : TQLineDash{});
}

void TQDrawStroke(TQGraphicsContext* context, std::int32_t strokeType, const TQRGBColor& color,
                  const TQStrokeDrawingOptions& options, double lineWidth, Point start, Point end) {
    if (!context) return;
    if (strokeType >= 1 && strokeType <= 9) {
        TQRGBColorSetStrokeColor(context, color);
        // Square caps run half the width past each end, so a solid border 2 wide reaches 1 beyond
        // start and end.
        context->setLineCap(strokeType == 1 && options.border ? TQLineCap::square : TQLineCap::butt);
        context->setLineWidth(lineWidth);
        context->setLineDash(isDashed(strokeType) ? DashBufferForType(strokeType, lineWidth).lineDash() : TQLineDash{});
    } else if (strokeType == 0 && options.border && options.onScreen &&
               (options.documentViewOptions & kTQDocumentViewInvisibleTableLines)) {
        // The guide ignores the colour and lineWidth passed in.
        context->setStrokeColor({0, 0, 1, 1});
        context->setLineWidth(0.2);
    } else {
        return;
    }
    context->beginPath();
    context->moveTo(start);
    context->lineTo(end);
    context->strokePath();
}

TQPixelImage TQMenuImageForStrokeType(std::int32_t strokeType, double scale) {
    if (strokeType == 0) return {};
    // The negated test also catches NaN. The largest picture, at scale 16, is 1440 x 192 pixels.
    if (!(scale > 0) || scale > 16) scale = 1;
    TQPixelImage image(qRound(90 * scale), qRound(12 * scale));
    auto context = image.drawingContext(scale);
    if (!context) return {};
    context->setTextMatrix({});
    TQDrawStroke(context.get(), strokeType, TQRGBColor{0, 0, 0}, {.onScreen = true, .documentViewOptions = 0}, 2,
                 {2, 6}, {88, 6});
    (void)context->finish();
    context.reset();
    return image;
}

void setStrokeTypeWidth(TQGraphicsPath& path, std::int32_t strokeType, double width) {
    if (strokeType < 1 || strokeType > 9) return;
    path.setLineCap(TQLineCap::butt);
    path.setLineWidth(width);
    path.setLineDash(isDashed(strokeType) ? DashBufferForType(strokeType, width).lineDash() : TQLineDash{});
}

}  // namespace kavrit
