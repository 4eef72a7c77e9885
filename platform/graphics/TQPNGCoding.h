#pragma once
// PNG pictures to pixels and back through libpng. Decoding gives every form (palette, grey, 16
// bits, interlaced) as premultiplied ARGB with the resolution the file declares in dots per metre
// (kTQDefaultDotsPerMeter when it declares none); encoding writes eight-bit RGB, or RGBA for an
// image with an alpha channel, with the image's resolution. Stateless; any thread.

#include "platform/graphics/TQPixelImage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace kavrit {

struct TQImageDecodeLimits {
    // The most bytes the decoded pixels may take (as the decoder holds them); 0 for no limit.
    std::int64_t mostBytes = 0;
    // Asked with the picture's size and the bytes its pixels take before anything is decoded;
    // false refuses the picture. None admits every picture.
    std::function<bool(int width, int height, double bytes)> admit{};
};

bool TQIsPNG(const QByteArray& bytes);

// Null, with the reason in error, for data that is not PNG, is damaged or passes the limits.
TQPixelImage TQDecodePNG(const QByteArray& bytes, const TQImageDecodeLimits& limits = {}, QString* error = nullptr);

// Empty, with the reason in error, for a null image.
QByteArray TQEncodePNG(const TQPixelImage& image, QString* error = nullptr);

}  // namespace kavrit
