#include "strikes/TQBaseImageAdditions.h"

#include "base/Log.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Cairo's image surfaces are at most this many pixels a side; a larger picture is reduced to
// kReducedSide, well inside the range of the fixed-point coordinates pixman samples with.
constexpr int kMaxSurfaceSide = 32767;
constexpr int kReducedSide = 16384;

// The pixels within Cairo's surface size: a larger picture as a reduced copy, its sides in the
// same ratio (its size in points unchanged, so it lands where the whole one would).
TQPixelImage withinSurfaceSize(const TQPixelImage& pixels) {
    if (pixels.width() <= kMaxSurfaceSide && pixels.height() <= kMaxSurfaceSide) return pixels;
    TQLog_imp(2, QStringLiteral("drawInRect: a picture of %1 x %2 pixels drawn from a reduced copy"), pixels.width(),
              pixels.height());
    const double ratio = std::min(double(kReducedSide) / pixels.width(), double(kReducedSide) / pixels.height());
    return pixels.scaled(std::max(1, int(std::lround(pixels.width() * ratio))),
                         std::max(1, int(std::lround(pixels.height() * ratio))));
}

}  // namespace

void drawInRectAlpha(const TQImage& image, TQGraphicsContext* context, const Rect& rect, double alpha) {
    drawInRectFromRectAlpha(image, context, rect, Rect{{0, 0}, image.size()}, alpha);
}

void drawInRectFromRectAlpha(const TQImage& image, TQGraphicsContext* context, const Rect& destination,
                             const Rect& source, double alpha) {
    const Size size = image.size();
    if (!context || image.pixels().isNull() || !(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) ||
        !std::isfinite(size.height))
        return;
    const TQPixelImage argb = withinSurfaceSize(image.pixels());
    if (argb.isNull()) return;
    // Points of the picture to its pixels.
    const double kx = argb.width() / size.width, ky = argb.height() / size.height;
    const Rect sourcePixels =
        MakeRect(source.origin.x * kx, source.origin.y * ky, source.size.width * kx, source.size.height * ky);
    context->drawImage(argb.pixels(), destination, sourcePixels, alpha);
}

TQFillPattern fillPatternWithImage(const TQImage& image, const Rect& cell) {
    if (image.pixels().isNull()) return {.image = nullptr, .cell = cell};
    const TQPixelImage argb = withinSurfaceSize(image.pixels());
    return {.image = TQGraphicsImage::copyOf(argb.pixels()), .cell = cell};
}

}  // namespace kavrit
