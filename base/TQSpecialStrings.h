#pragma once
// Strings of one special character (the placeholders of inline elements and breaks, the
// end-of-text character that ends every model string, a few interface signs), end-of-text
// handling, code points beyond 16 bits, and splitting.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kavrit {

inline constexpr char16_t kTQEndOfTextUnit = 0x0003;

// One-character strings.
const QString& noteString();              // U+F600
const QString& tableString();             // U+F400
const QString& externalCitationString();  // U+F6FE
const QString& referenceString();         // U+F6FA
const QString& autotitleString();         // U+F6FD
const QString& tabString();               // U+0009
const QString& eotString();               // U+0003
const QString& spaceString();             // U+0020
const QString& returnString();            // U+000D, the paragraph break
const QString& blackDiamondString();      // U+25C6
const QString& pageStyleBreakString();    // U+F501
QString sectionBreakString();             // U+F502
QString columnBreakString();              // U+F503
QString commandString();                  // U+2318
QString optionString();                   // U+2325
QString daggerString();                   // U+2020
QString doubleDaggerString();             // U+2021
QString sectionSignString();              // U+00A7

// The four bytes of a 32-bit code, most significant first, read as Mac Roman text.
QString stringWithFourCharCode(std::uint32_t code);
QString stringWithUTF8Bytes(const char* bytes, std::uint64_t length);
QString stringWithSingleUnicode(char16_t unit);
// One unit repeated length times.
QString stringWithUnicode(char16_t unit, std::uint64_t length);
// One code point; a surrogate pair above U+FFFF, U+FFFD above U+10FFFF.
QString stringWithSingleUnilong(std::uint32_t codePoint);
QString stringWithUnilongString(const std::uint32_t* codePoints, std::uint64_t length);

// End of text (U+0003 only).
QString stringByAppendingEOT(const QString& s);
QString stringByAppendingEOTIfNeeded(const QString& s);
QString stringByDeletingEOTIfNeeded(const QString& s);

// Number text with a decimal separator ("." or ",") loses its trailing zeros, then a separator left
// at the end: "1.50" gives "1.5", "2.00" gives "2". Text without a separator, or with anything but
// digits after it, is returned unchanged ("100" stays "100").
QString substringByRemovingTrailingZerosAndDecimalPoint(const QString& s);

// The text before and after the first occurrence of the separator; the text alone without one.
QStringList splitStringByString(const QString& s, const QString& separator);

// The offset lies inside the string between a high and a low surrogate.
bool offsetBetweenSurrogates(const QString& s, std::uint64_t offset);
// The code point at the offset, with its length (1 or 2) in UTF-16 units; an unpaired surrogate is
// returned alone. Raises a range exception for an offset not inside the string.
std::uint32_t unilongAtOffset(const QString& s, std::uint64_t offset, std::uint64_t* length = nullptr);

}  // namespace kavrit
