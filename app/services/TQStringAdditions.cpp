#include "app/services/TQStringAdditions.h"

#include "app/services/TQPainterStateScope.h"

#include "base/TQValueTypes.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstring>
#include <vector>

namespace kavrit {

namespace {

QString utf16Units(const char* bytes, qsizetype count) {
    const qsizetype units = count / 2;
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), bytes, static_cast<std::size_t>(units) * 2);
    return text;
}

}  // namespace

QString describePoint(const Point& point) { return QString::asprintf("x: %.3f, y:%.3f", point.x, point.y); }

QString describeSize(const Size& size) {
    return QString::asprintf("width: %.3f, height:%.3f", size.width, size.height);
}

QString describeRect(const Rect& rect) {
    return QStringLiteral("origin: %1, size:%2").arg(describePoint(rect.origin), describeSize(rect.size));
}

QString stringWithFileDataEncoding(const QByteArray& data, std::int32_t encoding) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    if (data.size() >= 3 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        QByteArray units = data.mid(2);
        const bool littleEndianData = bytes[0] == 0xFF;
        if (littleEndianData != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
            Buffer16FlipEndianess(reinterpret_cast<std::uint16_t*>(units.data()),
                                  static_cast<std::uint64_t>(units.size() / 2));
        return utf16Units(units.constData(), units.size());
    }
    if (encoding == TQEncodingNumber::Unicode) return utf16Units(data.constData(), data.size());
    QByteArray copy = data;
    auto* buffer = reinterpret_cast<std::uint8_t*>(copy.data());
    std::size_t length = TQFix8BitLineEndsForKavrit(buffer, static_cast<std::size_t>(copy.size()));
    if (encoding == TQEncodingNumber::ArabicMac) TQFixMacArabicForKavrit(buffer, length);
    if (encoding == TQEncodingNumber::HebrewMac) TQFixMacHebrewForKavrit(buffer, length);
    const std::size_t needed = TQConvertFrom8BitToUnicode(encoding, buffer, length, nullptr, 0);
    std::vector<char16_t> units(needed);
    const std::size_t written = TQConvertFrom8BitToUnicode(encoding, buffer, length, units.data(), units.size());
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(written));
}

TQKernedPlacement TQKernedPlacementForText(const QRectF& rect, double width, double height, qsizetype length,
                                           bool allowPositiveKern) {
    TQKernedPlacement placement;
    double kernedWidth = width;
    if (length > 1 && (width > rect.width() || allowPositiveKern)) {
        placement.kern = static_cast<float>((rect.width() - width) / static_cast<double>(length - 1));
        kernedWidth = width + placement.kern * static_cast<double>(length);
    }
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
    kerned.setLetterSpacing(QFont::AbsoluteSpacing, placement.kern);
    const TQPainterStateScope state(painter);
    painter.setFont(kerned);
    painter.drawText(placement.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace kavrit
