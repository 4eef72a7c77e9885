/*
 * Formats geometry as text and draws single lines of text fitted to a rectangle. Both drawing
 * functions measure with the given font, centre the line by the font's height and restore the
 * painter afterwards; one shortens the string, the other keeps it whole and changes the letter
 * spacing computed by TQKernedPlacementForText.
 */
#include "app/services/TQStringAdditions.h"

#include "app/services/TQPainterStateScope.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kavrit {

QString describePoint(const Point& point) { return QString::asprintf("x: %.3f, y:%.3f", point.x, point.y); }

QString describeSize(const Size& size) {
    return QString::asprintf("width: %.3f, height:%.3f", size.width, size.height);
}

QString describeRect(const Rect& rect) {
    return QStringLiteral("origin: %1, size:%2").arg(describePoint(rect.origin), describeSize(rect.size));
}

TQKernedPlacement TQKernedPlacementForText(const QRectF& rect, double width, double height, qsizetype length,
                                           bool allowPositiveKern) {
    TQKernedPlacement placement;
    double kernedWidth = width;
    if (length > 1 && (width > rect.width() || allowPositiveKern)) {
        // The difference is spread over the gaps between characters, one fewer than the
        // characters, which is why a single character is excluded: it would divide by zero. A text
        // 120 wide with 11 characters in a rectangle 100 wide gets -20 / 10 = -2.
        placement.kern = static_cast<float>((rect.width() - width) / static_cast<double>(length - 1));
        kernedWidth = width + placement.kern * static_cast<double>(length);
    }
    // Letter spacing also follows the last character, so kernedWidth counts one kern too many and
    // centring takes it off: 120 - 2 * 11 = 98, and 98 + 2 = 100 fills the rectangle exactly.
    placement.rect = QRectF(rect.x() + rect.width() / 2 - (kernedWidth - placement.kern) / 2,
                            rect.y() + rect.height() / 2 - height / 2, kernedWidth + 1, height);
    return placement;
}

void drawInRectAndTruncateIfNeeded(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    const TQPainterStateScope state(painter);
    painter.setFont(font);
    const double height = metrics.height();
    painter.drawText(QRectF(rect.x(), rect.y() + rect.height() / 2 - height / 2, rect.width(), height),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void drawInRectAndKernIfNeeded(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                               bool allowPositiveKern) {
    const QFontMetricsF metrics(font);
    const TQKernedPlacement placement = TQKernedPlacementForText(rect, metrics.horizontalAdvance(text),
                                                                 metrics.height(), text.size(), allowPositiveKern);
    QFont kerned = font;
    // This replaces any spacing set in the font, on a copy, so the caller's font is unchanged.
    kerned.setLetterSpacing(QFont::AbsoluteSpacing, placement.kern);
    const TQPainterStateScope state(painter);
    painter.setFont(kerned);
    painter.drawText(placement.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace kavrit
