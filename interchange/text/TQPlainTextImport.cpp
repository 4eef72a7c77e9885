/*
 * Picks an encoding for raw file bytes and turns such bytes into a QString. The two public
 * functions don't depend on each other: the decoder looks for a UTF-16 mark itself, so marked data
 * is read as UTF-16 even when another encoding is passed. Other 8-bit and multibyte data goes
 * through a private copy that is normalized in place and then converted.
 */
#include "interchange/text/TQPlainTextImport.h"

#include "base/TQValueTypes.h"
#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <QByteArrayView>
#include <QSysInfo>

#include <cstring>
#include <vector>

namespace kavrit {

namespace {

const QByteArray kUTF8Mark("\xEF\xBB\xBF", 3);

bool hasUTF16Mark(const QByteArray& data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    return data.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

// The division drops an odd last byte: 5 bytes give 2 units, 1 byte gives the empty string.
QString utf16Units(const char* bytes, qsizetype count) {
    const qsizetype units = count / 2;
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), bytes, static_cast<std::size_t>(units) * 2);
    return text;
}

}  // namespace

std::int32_t plainTextEncodingOfData(const QByteArray& data, std::int32_t chosen, std::int32_t fallback) {
    if (chosen != kTQNoImportEncoding) return chosen;
    if (hasUTF16Mark(data)) return TQEncodingNumber::Unicode;
    if (data.startsWith(kUTF8Mark) || QByteArrayView(data).isValidUtf8()) return TQEncodingNumber::UTF8;
    return fallback;
}

QString stringWithFileDataEncoding(const QByteArray& data, std::int32_t encoding) {
    if (data.size() >= 3 && hasUTF16Mark(data)) {
        QByteArray units = data.mid(2);
        const bool littleEndianData = std::uint8_t(data[0]) == 0xFF;
        // Swapped only when the orders differ: on a little-endian machine FE FF data is flipped
        // and FF FE data is left as it is.
        if (littleEndianData != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
            Buffer16FlipEndianess(reinterpret_cast<std::uint16_t*>(units.data()),
                                  static_cast<std::uint64_t>(units.size() / 2));
        return utf16Units(units.constData(), units.size());
    }
    if (encoding == TQEncodingNumber::Unicode) return utf16Units(data.constData(), data.size());
    QByteArray copy = encoding == TQEncodingNumber::UTF8 && data.startsWith(kUTF8Mark) ? data.mid(3) : data;
    // The non-const data() detaches the copy, so the fixes below don't write into the caller's
    // bytes.
    auto* buffer = reinterpret_cast<std::uint8_t*>(copy.data());
    // The returned length replaces the size from here on, because CR LF becomes one CR: "one\r\n"
    // goes from 5 bytes to 4.
    std::size_t length = TQFix8BitLineEndsForKavrit(buffer, static_cast<std::size_t>(copy.size()));
    if (encoding == TQEncodingNumber::ArabicMac) TQFixMacArabicForKavrit(buffer, length);
    if (encoding == TQEncodingNumber::HebrewMac) TQFixMacHebrewForKavrit(buffer, length);
    // The first call has no output buffer and just measures; the second fills a buffer of that
    // size.
    const std::size_t needed = TQConvertFrom8BitToUnicode(encoding, buffer, length, nullptr, 0);
    std::vector<char16_t> units(needed);
    const std::size_t written = TQConvertFrom8BitToUnicode(encoding, buffer, length, units.data(), units.size());
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(written));
}

}  // namespace kavrit
