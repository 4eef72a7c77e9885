#pragma once
// The toolkit's images and the program's pixel images (TQPixelImage.h) made from each other where
// the interface shows pictures, and the clipboard's images read through TQMimeDataImageHook.

#include "platform/graphics/TQPixelImage.h"

#include <QImage>

namespace kavrit {

// A premultiplied ARGB copy with the image's resolution; null for a null image.
QImage TQQImageOfPixels(const TQPixelImage& pixels);
// The image's pixels premultiplied, with its resolution and whether it has an alpha channel.
TQPixelImage TQPixelsOfQImage(const QImage& image);

// Binds TQMimeDataImageHook to reading the image a clipboard offers.
void bindPixelImageHooks();

}  // namespace kavrit
