#pragma once
// PNG decoded straight to a smaller size: the rows are read one at a time and averaged into the
// result, so a picture far larger than it is drawn never holds its whole pixels. Used by the image
// data for drawing (TQImageData::imageForDrawingAtScale).
//
// Failures: an empty header (width 0) or a null image for data that is not PNG, is interlaced (its
// rows do not come in order) or is damaged. Stateless; any thread.

#include "platform/graphics/TQPixelImage.h"

#include <QByteArray>
#include <QSize>

namespace kavrit {

struct TQPNGHeader {
    QSize pixels;
    // Dots per meter as the file gives them (pHYs in meters), when it gives them.
    bool hasResolution = false;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
    bool interlaced = false;
};

TQPNGHeader readPNGHeader(const QByteArray& bytes);

// The picture at size (each side at least 1, at most the picture's own) as premultiplied ARGB32,
// each pixel the mean of the source pixels it covers.
TQPixelImage readPNGScaledTo(const QByteArray& bytes, QSize size);

}  // namespace kavrit
