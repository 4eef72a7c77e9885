#pragma once
// Conversion between UTF-16 text and the byte encodings of plain-text import and export, RTF
// and the symbol fonts. Every encoding is named by its value (TQEncodingNumbers.h). 8-bit
// encodings go through the tables of TQEncodingTables.h, UTF-8 through its own coder, the
// Far-East encodings through iconv (and the Mac CJK tables, which iconv lacks).
//
// All lengths are counts. An output pointer of nullptr asks for the size only: the function
// then answers what the full conversion needs. None of the functions reports an error: a
// character without a mapping follows the no-mapping behaviour, ill-formed input becomes
// U+FFFD, and a converter that cannot be created gives 0.

#include "base/encoding/TQEncodingNumbers.h"

#include <cstddef>
#include <cstdint>

namespace kavrit {

// No-mapping behaviour (the kind argument): what an 8-bit export writes for a character
// the encoding lacks.
enum : int {
    kTQNoMappingDrop = 0,      // and any value other than the three below
    kTQNoMappingQuestion = 2,  // "?"
    kTQNoMappingBullet = 3,    // the encoding's bullet, or "*" when it has none
    kTQNoMappingSpace = 4,     // a space
};

// One pair of a right-to-left direction table: the byte written for the character in
// right-to-left text. Tables end with a character 0.
struct TQRTLSpacial {
    uint8_t byte;
    char16_t character;
};
extern const TQRTLSpacial gMacHebrewSpacials[];
extern const TQRTLSpacial gMacArabicSpacials[];

// The separators a right-to-left digit run may hold (0xAD, 0xAB, 0xAE, 0xAC, 0xAF, 0xBD and
// ASCII "-", ".", ",", "/"), ended by 0.
extern const uint8_t gMacRTLNumberSeparators[];

// The 8-bit table of an encoding value, or nullptr for values without one (Unicode, UTF-8,
// the multibyte encodings). ASCII, Auto-Detect and unknown values answer the Mac Roman table.
const char16_t* TQSimpleTableForEncodingValue(int32_t encoding);
// Whether export to the encoding writes CR as CR LF (the Windows code pages).
bool TQEncodingWritesCRLF(int32_t encoding);

// Import. Returns the number of units written (at most capacity), or needed when out is null
// (for the table and Unicode cases: the byte count).
size_t TQConvertFrom8BitToUnicode(int32_t encoding, const uint8_t* bytes, size_t count, char16_t* out, size_t capacity);
// Export. Returns the number of bytes the full conversion needs; bytes are written only
// while they fit.
size_t TQConvertFromUnicodeTo8Bit(int32_t encoding, int kind, const char16_t* units, size_t count, uint8_t* out,
                                  size_t capacity);

// The table paths. replacement 0 drops a character without a mapping.
size_t TQConvertFromUnicodeWithSimpleTable(const char16_t* table, uint8_t replacement, const char16_t* units,
                                           size_t count, uint8_t* out, size_t capacity, bool crAsCRLF);
size_t TQConvertToUnicodeWithSimpleTable(const char16_t* table, const uint8_t* bytes, size_t count, char16_t* out,
                                         size_t capacity);

// UTF-8. Export joins surrogate pairs and writes an unpaired surrogate as U+FFFD; import
// replaces every ill-formed sequence (maximal subpart) with U+FFFD and goes on.
size_t TQConvertFromUnicodeToUTF8(const char16_t* units, size_t count, uint8_t* out, size_t capacity);
size_t TQConvertFromUTF8ToUnicode(const uint8_t* bytes, size_t count, char16_t* out, size_t capacity);

// The Far-East encodings (values 33-46; other values convert as Mac Roman). A character
// without a mapping is written as "?", an undecodable byte read as U+FFFD. With an output
// buffer, answers what was written; without, what the full conversion needs.
size_t TQConvertFromUnicodeToMultibyte(int32_t encoding, const char16_t* units, size_t count, uint8_t* out,
                                       size_t capacity);
size_t TQConvertFromMultibyteToUnicode(int32_t encoding, const uint8_t* bytes, size_t count, char16_t* out,
                                       size_t capacity);

struct TQMacCJKTable;
// The conversion pair of an encoding value: the machine-order UTF-16 name, and either the
// iconv name of the target (cp932, EUC-KR ...) or one of the program's Mac CJK tables.
struct TQUnicodeMapping {
    const char* unicodeEncoding = nullptr;
    const char* otherEncoding = nullptr;
    const TQMacCJKTable* table = nullptr;
};
void InitUnicodeMappingWithEncoding(TQUnicodeMapping* mapping, int32_t encoding);
// The name of the encoding for the system's converters: the iconv name for the values 34-45,
// nullptr for the Mac CJK values (only the program's own tables convert them), "MACINTOSH"
// (Mac Roman) for any other value.
const char* TQSystemEncodingNameFromTQEncodingValue(int32_t encoding);

// Right-to-left Mac export: a unit whose direction level is odd and that the direction table
// holds is written with its right-to-left byte; others go through the 8-bit table. levels
// holds one value per unit (nullptr: all left-to-right).
size_t TQConvertFromUnicodeToMacRTL(int kind, const char16_t* units, const uint16_t* levels, size_t count, uint8_t* out,
                                    size_t capacity, const char16_t* table, const TQRTLSpacial* spacials);
size_t TQConvertFromUnicodeToMacHebrew(int kind, const char16_t* units, const uint16_t* levels, size_t count,
                                       uint8_t* out, size_t capacity);
size_t TQConvertFromUnicodeToMacArabic(int kind, const char16_t* units, const uint16_t* levels, size_t count,
                                       uint8_t* out, size_t capacity);
// The byte of the first pair for the character, 0 when none.
uint8_t RTLSpacialLookup(char16_t character, const TQRTLSpacial* table);

// Import fixes, applied in place to the bytes before conversion.
// Every LF becomes CR, and the LF of a CR LF pair is dropped; answers the new length.
size_t TQFix8BitLineEndsForKavrit(uint8_t* buffer, size_t length);
// Reverses each run of right-to-left digits (0xB0-0xB9, with separators between digits).
void TQFlipMacRTLNumbers(uint8_t* buffer, size_t length, const uint8_t* separators);
// Moves a right-to-left percent sign (0xA5) that stands before an ASCII number behind it.
void TQRepositionMacHebrewPercent(uint8_t* buffer, size_t length);
bool IsDigitSeperator(uint8_t byte, const uint8_t* separators);
void TQFixMacHebrewForKavrit(uint8_t* buffer, size_t length);
void TQFixMacArabicForKavrit(uint8_t* buffer, size_t length);

// Windows code pages and RTF character sets.
int32_t TQConvertANSICodepageToEncodingValue(int32_t codepage);
int32_t TQConvertEncodingValueToANSICodepage(int32_t encoding);
int32_t TQConvertCharsetToEncodingValue(int32_t charset, int32_t defaultValue);
int32_t TQConvertEncodingValueToCharset(int32_t encoding);

// Whether the character converts to exactly one byte of the encoding (characters without a
// mapping dropped); Roman-Mac refuses U+03A9, U+03C0 and U+2022.
bool ConvertUnambiguouslyTo8Bit(char16_t character, uint8_t* outByte, int32_t encoding);

// U+F000-U+F0FF unchanged; a character of the Mac Roman table at byte b becomes U+F000 + b;
// any other character unchanged.
char16_t TQConvertToSymbolEncoding(char16_t character);

}  // namespace kavrit
