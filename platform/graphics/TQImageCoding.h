#pragma once
// Pictures of any kind to pixels and back: PNG through TQPNGCoding.h, every other kind (JPEG,
// TIFF, GIF, BMP, ...) through the image coding plug-in of coding/, loaded on first use (beside
// the code that loads it, in the library folder beside the program's folder, and for the programs
// of the build tree where the build puts it). Without the plug-in those kinds fail (logged once).
// Any thread.

#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

// "png", "jpeg" or "tiff" by the data's signature; empty for anything else.
QByteArray TQImageFormatOfBytes(const QByteArray& bytes);

// The picture of the format ("png", "jpeg", "tiff", ...; empty: told by the content); null with
// the reason in error when it cannot be read or passes the limits.
TQPixelImage TQDecodeImage(const QByteArray& bytes, const QByteArray& format, const TQImageDecodeLimits& limits = {},
                           QString* error = nullptr);

// The image in the format at the quality (0-100, -1 for the writer's own; PNG takes none); empty
// with the reason in error.
QByteArray TQEncodeImage(const TQPixelImage& image, const QByteArray& format, int quality = -1,
                         QString* error = nullptr);

}  // namespace kavrit
