#include "strikes/TQBaseImageAdditions.h"

#include "base/Log.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Cairo's image surfaces are at most this many pixels a side; a larger picture is reduced to
// kReducedSide, well inside the range of the fixed-point coordinates pixman samples with.
constexpr int kMaxSurfaceSide = 32767;
constexpr int kReducedSide = 16384;

// Premultiplied ARGB within Cairo's surface size: a larger picture as a reduced copy (its size in
// points unchanged, so it lands where the whole one would).
QImage premultiplied(const QImage& pixels) {
    QImage argb = pixels.format() == QImage::Format_ARGB32_Premultiplied
                      ? pixels
                      : pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (argb.width() <= kMaxSurfaceSide && argb.height() <= kMaxSurfaceSide) return argb;
    TQLog_imp(2, QStringLiteral("drawInRect: a picture of %1 x %2 pixels drawn from a reduced copy"), argb.width(),
              argb.height());
    return argb.scaled(std::min(argb.width(), kReducedSide), std::min(argb.height(), kReducedSide), Qt::KeepAspectRatio,
                       Qt::SmoothTransformation);
}

TQGraphicsPixels pixelsOf(const QImage& argb) {
    return {reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(), argb.height(),
            std::ptrdiff_t(argb.bytesPerLine())};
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
    const QImage argb = premultiplied(image.pixels());
    if (argb.isNull()) return;
    // Points of the picture to its pixels.
    const double kx = argb.width() / size.width, ky = argb.height() / size.height;
    const Rect sourcePixels =
        MakeRect(source.origin.x * kx, source.origin.y * ky, source.size.width * kx, source.size.height * ky);
    context->drawImage(pixelsOf(argb), destination, sourcePixels, alpha);
}

TQFillPattern fillPatternWithImage(const TQImage& image, const Rect& cell) {
    if (image.pixels().isNull()) return {.image = nullptr, .cell = cell};
    const QImage argb = premultiplied(image.pixels());
    return {.image = TQGraphicsImage::copyOf(pixelsOf(argb)), .cell = cell};
}

}  // namespace kavrit
