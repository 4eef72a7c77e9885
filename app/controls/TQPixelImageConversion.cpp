/*
 * Copies pictures between Qt's images and the program's pixel images, both ways through
 * premultiplied 32-bit ARGB, and lets the clipboard hook read images through the same conversion.
 */
#include "app/controls/TQPixelImageConversion.h"

#include "model/content/TQImageData.h"

#include <QMimeData>

#include <cstring>

namespace kavrit {

QImage TQQImageOfPixels(const TQPixelImage& pixels) {
    if (pixels.isNull()) return {};
    QImage image(pixels.width(), pixels.height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // Copied row by row, 4 bytes a pixel, so the two images may pad their rows differently.
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(image.scanLine(y), pixels.constRow(y), std::size_t(pixels.width()) * 4);
    image.setDotsPerMeterX(pixels.dotsPerMeterX());
    image.setDotsPerMeterY(pixels.dotsPerMeterY());
    return image;
}

TQPixelImage TQPixelsOfQImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TQPixelImage pixels(argb.width(), argb.height());
    if (pixels.isNull()) return {};
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.row(y), argb.constScanLine(y), std::size_t(argb.width()) * 4);
    pixels.setDotsPerMeter(image.dotsPerMeterX(), image.dotsPerMeterY());
    // Asked of the source image, because the converted copy has an alpha channel whatever the
    // source had.
    pixels.setAlphaChannel(image.hasAlphaChannel());
    return pixels;
}

void bindPixelImageHooks() {
    // Data without an image casts to a null QImage, which comes back as a null pixel image.
    TQMimeDataImageHook.bind(
        [](const QMimeData& data) { return TQPixelsOfQImage(qvariant_cast<QImage>(data.imageData())); });
}

}  // namespace kavrit
