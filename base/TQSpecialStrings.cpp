/*
 * Builds marker and symbol strings and provides helpers over UTF-16 text: conversion from codes
 * and code points, end-of-text marks, number trimming, splitting and surrogate checks. Offsets
 * into a string count UTF-16 units, so a character above 0xFFFF takes up two of them. The
 * functions share no changing state; the strings returned by reference are built once, on the
 * first call.
 */
#include "base/TQSpecialStrings.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace kavrit {

namespace {

QString one(char16_t unit) { return QString(QChar(unit)); }

// The upper half of Mac Roman; the lower half is ASCII.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The high and low surrogate ranges don't overlap, so a single unit tells which half of a pair it
// is.
bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The converter's result says how many units count: both when it is true, only units[0] when it is
// false.
void append_unilong(QString& out, std::uint32_t codePoint) {
    char16_t units[2];
    if (TQConvertUnicodeScalarToSurrogatePair(codePoint, units)) {
        out.append(QChar(units[0]));
        out.append(QChar(units[1]));
    } else {
        out.append(QChar(units[0]));
    }
}

}  // namespace

// 0xF600 lies in Unicode's private use area, like the other 0xF4xx to 0xF6xx units below, so it
// can't be confused with an assigned character. The static outlives the call, which is why a
// reference can be returned.
const QString& noteString() {
    static const QString s = one(0xF600);
    return s;
}
const QString& tableString() {
    static const QString s = one(0xF400);
    return s;
}
const QString& externalCitationString() {
    static const QString s = one(0xF6FE);
    return s;
}
const QString& referenceString() {
    static const QString s = one(0xF6FA);
    return s;
}
const QString& autotitleString() {
    static const QString s = one(0xF6FD);
    return s;
}
const QString& tabString() {
    static const QString s = one(0x0009);
    return s;
}
const QString& eotString() {
    static const QString s = one(kTQEndOfTextUnit);
    return s;
}
const QString& spaceString() {
    static const QString s = one(0x0020);
    return s;
}
const QString& returnString() {
    static const QString s = one(0x000D);
    return s;
}
const QString& blackDiamondString() {
    static const QString s = one(0x25C6);
    return s;
}
const QString& pageStyleBreakString() {
    static const QString s = one(0xF501);
    return s;
}
// From here on the strings are returned by value and built anew on each call.
QString sectionBreakString() { return one(0xF502); }
QString columnBreakString() { return one(0xF503); }
QString commandString() { return one(0x2318); }
QString optionString() { return one(0x2325); }
QString daggerString() { return one(0x2020); }
QString doubleDaggerString() { return one(0x2021); }
QString sectionSignString() { return one(0x00A7); }

// Reads the code from its highest byte down, one character per byte, so the result has four units
// even when bytes are zero. 0x666F6762 gives "fogb"; a byte of 0x80 takes the first entry of the
// Mac Roman table, 0x00C4.
QString stringWithFourCharCode(std::uint32_t code) {
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(code >> shift);
        s.append(QChar(byte < 0x80 ? char16_t(byte) : kMacRomanHigh[byte - 0x80]));
    }
    return s;
}

// The length is in bytes, so zero bytes inside it don't end the text. Qt puts replacement
// characters in place of invalid sequences.
QString stringWithUTF8Bytes(const char* bytes, std::uint64_t length) {
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
}

QString stringWithSingleUnicode(char16_t unit) { return one(unit); }

QString stringWithUnicode(char16_t unit, std::uint64_t length) {
    return QString(static_cast<qsizetype>(length), QChar(unit));
}

QString stringWithSingleUnilong(std::uint32_t codePoint) {
    QString s;
    append_unilong(s, codePoint);
    return s;
}

QString stringWithUnilongString(const std::uint32_t* codePoints, std::uint64_t length) {
    QString s;
    // This is only a lower bound: a code point that needs a surrogate pair adds two units, and the
    // string then grows by itself.
    s.reserve(static_cast<qsizetype>(length));
    for (std::uint64_t i = 0; i < length; ++i) append_unilong(s, codePoints[i]);
    return s;
}

QString stringByAppendingEOT(const QString& s) { return s + eotString(); }

// Calling this twice adds no second mark, and an empty string becomes the mark alone.
QString stringByAppendingEOTIfNeeded(const QString& s) {
    return s.endsWith(QChar(kTQEndOfTextUnit)) ? s : stringByAppendingEOT(s);
}

// Removes one mark at most; of two at the end, one stays.
QString stringByDeletingEOTIfNeeded(const QString& s) {
    return s.endsWith(QChar(kTQEndOfTextUnit)) ? s.left(s.size() - 1) : s;
}

QString substringByRemovingTrailingZerosAndDecimalPoint(const QString& s) {
    const qsizetype separator = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    if (separator < 0) return s;
    // Anything but digits after the last separator leaves the text as it is, so "1.50pt" comes
    // back unchanged.
    for (qsizetype i = separator + 1; i < s.size(); ++i)
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return s;
    qsizetype end = s.size();
    while (end > separator + 1 && s[end - 1] == QLatin1Char('0')) --end;
    // With no digits left after the separator, it goes too: "3.00" becomes "3", while "2.50" stops
    // at "2.5".
    if (end == separator + 1) end = separator;
    return s.left(end);
}

// Splits at the first match only: "a-b-c" by "-" gives "a" and "b-c". An empty separator would
// match at position 0, so it counts as not found and the whole string comes back as the single
// element.
QStringList splitStringByString(const QString& s, const QString& separator) {
    const qsizetype at = separator.isEmpty() ? -1 : s.indexOf(separator);
    if (at < 0) return {s};
    return {s.left(at), s.mid(at + separator.size())};
}

bool offsetBetweenSurrogates(const QString& s, std::uint64_t offset) {
    // The start and the end of the string never split a pair, and this test also keeps both s[i -
    // 1] and s[i] in range.
    if (offset == 0 || offset >= static_cast<std::uint64_t>(s.size())) return false;
    const auto i = static_cast<qsizetype>(offset);
    return is_high_surrogate(s[i - 1].unicode()) && is_low_surrogate(s[i].unicode());
}

// Raises for an offset at or past the end, so an empty string raises for every offset. The length
// pointer may be null; otherwise it receives the number of units to step over to reach the next
// character.
std::uint32_t unilongAtOffset(const QString& s, std::uint64_t offset, std::uint64_t* length) {
    if (offset >= static_cast<std::uint64_t>(s.size()))
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("unilongAtOffset: offset %1 out of bounds %2"), offset, s.size()));
    const auto i = static_cast<qsizetype>(offset);
    const char16_t unit = s[i].unicode();
    // The units 0xD83D 0xDE00 give 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600. A surrogate without
    // its partner, or an offset on the low half of a pair, falls through and returns that unit
    // alone with length 1.
    if (is_high_surrogate(unit) && i + 1 < s.size() && is_low_surrogate(s[i + 1].unicode())) {
        if (length) *length = 2;
        return (static_cast<std::uint32_t>(unit) - 0xD800) * 0x400 +
               (static_cast<std::uint32_t>(s[i + 1].unicode()) - 0xDC00) + 0x10000;
    }
    if (length) *length = 1;
    return unit;
}

}  // namespace kavrit
