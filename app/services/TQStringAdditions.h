#pragma once
// Small string helpers of the windows: geometry descriptions for log lines and one-line drawing
// that truncates or kerns to fit a rectangle.

#include "platform/foundation/Geometry.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace kavrit {

// "x: 1.000, y:2.000", "width: 3.000, height:4.000", "origin: <point>, size:<size>" (C locale).
QString describePoint(const Point& point);
QString describeSize(const Size& size);
QString describeRect(const Rect& rect);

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
