#pragma once
// Small string helpers of the windows: geometry descriptions for log lines, the text of a
// plain-text file in one of the program's encodings, and one-line drawing that truncates or kerns
// to fit a rectangle.

#include "platform/foundation/Geometry.h"

#include <QByteArray>
#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

namespace kavrit {

// "x: 1.000, y:2.000", "width: 3.000, height:4.000", "origin: <point>, size:<size>" (C locale).
QString describePoint(const Point& point);
QString describeSize(const Size& size);
QString describeRect(const Rect& rect);

// The text of plain-text file data: UTF-16 with a byte-order mark (either order; the mark
// skipped), else for encoding 0 UTF-16 in the machine's order (kept whole: data without a mark
// loses nothing), else the 8-bit or multibyte encoding with line ends made CR and the Mac Hebrew
// and Arabic fixes. Fewer than two bytes read as UTF-16 give the empty string.
QString stringWithFileDataEncoding(const QByteArray& data, std::int32_t encoding);

// The letter spacing and placement that make a one-line text of the measured width span the
// rectangle (when too wide, or when widening is allowed); a text of fewer than two characters is
// only centred.
struct TQKernedPlacement {
    double kern = 0;
    QRectF rect;
};
TQKernedPlacement TQKernedPlacementForText(const QRectF& rect, double width, double height, qsizetype length,
                                           bool allowPositiveKern);

// Draws the text on one line, vertically centred, cut with an ellipsis when too wide.
void drawInRectAndTruncateIfNeeded(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font);
// Draws the text centred, kerned to span the rectangle as above.
void drawInRectAndKernIfNeeded(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                               bool allowPositiveKern);

}  // namespace kavrit
