/*
 * Places images in frames, picks or derives the pixels for a backing scale, and builds the small
 * paths and tests the views need. Drawing asks TQFittedImageRect for its target, while extraction
 * and tinting both start from TQRepresentationForBackingScale. No state is kept between calls.
 * Tinting and the importance mark write into a fresh premultiplied bitmap and wrap it with its
 * size in points, so the pixel count follows the scale while the point size does not.
 */
#include "app/controls/TQImageAdditions.h"

#include "render/TQStringDrawing.h"

#include "platform/foundation/Exception.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kavrit {

Rect TQFittedImageRect(Size imageSize, const Rect& frame, TQImageFitting fitting) {
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones, before the divisions below.
    if (!(imageSize.width > 0) || !(imageSize.height > 0)) return {};
    const double fx = frame.size.width / imageSize.width, fy = frame.size.height / imageSize.height;
    // A 200 x 100 image in a 100 x 100 frame has ratios 0.5 and 1. Scale takes 0.5 and draws 100 x
    // 50; crop takes 1 and draws 200 x 100, hanging over by 50 on the left and right.
    const double factor = fitting == TQImageFitting::scale ? std::min(fx, fy) : std::max(fx, fy);
    const Size drawn{imageSize.width * factor, imageSize.height * factor};
    return MakeRect(frame.midX() - drawn.width / 2, frame.midY() - drawn.height / 2, drawn.width, drawn.height);
}

void TQDrawImageFitting(TQGraphicsContext& context, const TQInterfaceImage& image, const Rect& frame,
                        TQImageFitting fitting, double alpha) {
    if (image.isEmpty() || frame.isEmpty()) return;
    image.drawInRect(context, TQFittedImageRect(image.size(), frame, fitting), alpha);
}

namespace {

// Scales are compared as whole hundredths, so 1.999 and 2 both give 200 and match despite rounding
// in the division of pixels by points.
long scaleKey(double scale) { return std::lround(float(scale * 100)); }

}  // namespace

const QImage* TQRepresentationForBackingScale(const TQInterfaceImage& image, double scale) {
    for (const QImage& rep : image.representations())
        if (scaleKey(image.scaleOf(rep)) == scaleKey(scale)) return &rep;
    return nullptr;
}

TQInterfaceImage TQImageByExtractingRepresentation(const TQInterfaceImage& image, double scale) {
    const QImage* rep = TQRepresentationForBackingScale(image, scale);
    return rep ? TQInterfaceImage(image.size(), {*rep}) : image;
}

TQInterfaceImage TQImageTintedWithColor(const TQInterfaceImage& image, const TQContextColor& color, double scale) {
    if (image.isEmpty() || !(scale > 0)) return {};
    const QImage* source = TQRepresentationForBackingScale(image, scale);
    if (!source) source = image.bestRepresentation(scale);
    // The conversion cuts fractions off: 15 points at scale 1.5 give 22 pixels, not 22.5. A tiny
    // image can therefore reach 0 here, which the next line turns into an empty result.
    const int width = int(image.size().width * scale), height = int(image.size().height * scale);
    if (width <= 0 || height <= 0) return {};
    const QImage resampled = source->size() == QSize(width, height)
                                 ? *source
                                 : source->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    // Components outside 0 to 1 must be cut off first, because qRgba keeps just the low 8 bits of
    // each channel and a larger value would wrap round.
    const double tint[] = {std::clamp(color.red, 0.0, 1.0), std::clamp(color.green, 0.0, 1.0),
                           std::clamp(color.blue, 0.0, 1.0), std::clamp(color.alpha, 0.0, 1.0)};
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(resampled.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = in[x];
            const double a = qAlpha(p) / 255.0;
            // Premultiplied: the luminance of the unpremultiplied colour is that over the alpha.
            const double luminance =
                a > 0 ? (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255.0 / a : 0;
            // Opaque black has luminance 0 and keeps the full tint alpha; opaque white has
            // luminance 1 and vanishes. Black at alpha 128 gives a mask of about 0.502, so an
            // opaque red tint is stored as (128, 0, 0, 128), with the colour already multiplied by
            // the mask as the format demands.
            const double mask = std::clamp(1 - luminance, 0.0, 1.0) * a * tint[3];
            auto c = [&](double v) { return int(std::lround(v * mask * 255)); };
            to[x] = qRgba(c(tint[0]), c(tint[1]), c(tint[2]), int(std::lround(mask * 255)));
        }
    }
    return TQInterfaceImage(image.size(), {out});
}

TQInterfaceImage TQImportanceImage(unsigned level, double scale, const TQContextColor& color) {
    level = std::min(level, 10u);
    const int pixels = int(16 * scale);
    if (pixels <= 0) return {};
    QImage bitmap(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        // The context draws straight into the bitmap's memory, so it is finished and destroyed at
        // the end of this block, before the bitmap is handed on.
        auto context = TQGraphicsContext::makeImageOnPixels(
            {reinterpret_cast<std::uint32_t*>(bitmap.bits()), pixels, pixels, bitmap.bytesPerLine()}, scale);
        if (!context) return {};
        context->setFillColor(color);
        context->beginPath();
        context->addEllipseInRect(MakeRect(0, 0, 16, 16));
        context->fillPath();
        const QString text = QString::number(level);
        TQInterfaceStringStyle style{.size = 10, .color = TQColorValue::withWhiteAlpha(1)};
        const Size size = sizeWithSystemFont(text, style);
        drawStringAtPoint(text, {8 - size.width / 2, 8 - size.height / 2}, context.get(), style, {});
        (void)context->finish();
    }
    return TQInterfaceImage({16, 16}, {bitmap});
}

void TQAddPartiallyRoundedRect(TQGraphicsContext& context, const Rect& rect, int edge, double radius) {
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    switch (edge) {
    case 4:
        // Each arc names the corner it replaces, then a point on the next side. For a 100 x 20
        // rectangle at the origin with radius 5, the path turns at (100, 0) towards (100, 5) and
        // at (100, 20) towards (95, 20).
        context.moveTo({x, y});
        context.addArcToPoint({x + w, y}, {x + w, y + radius}, radius);
        context.addArcToPoint({x + w, y + h}, {x + w - radius, y + h}, radius);
        context.lineTo({x, y + h});
        break;
    case 1:
        context.moveTo({x, y});
        context.addArcToPoint({x, y + h}, {x + radius, y + h}, radius);
        context.addArcToPoint({x + w, y + h}, {x + w, y + h - radius}, radius);
        context.lineTo({x + w, y});
        break;
    default:
        TQRaise(kGenericException, QStringLiteral("bezierPathWithPartiallyRoundedRect edge value not implemented"));
    }
    context.closePath();
}

bool TQMimeDataContainsFilesWithExtensions(const QMimeData& data, const QStringList& extensions) {
    if (!data.hasUrls()) return false;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        // The suffix is what follows the last dot, lower-cased and without the dot, so "a.b.PNG"
        // is looked up as "png".
        if (extensions.contains(QFileInfo(url.toLocalFile()).suffix().toLower())) return true;
    }
    return false;
}

}  // namespace kavrit
