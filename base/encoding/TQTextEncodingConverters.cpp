/*
 * Converts text between UTF-16 and the document encodings, and tidies imported bytes. The two
 * 8-bit entry points choose UTF-8, the multibyte converters or a 256-entry table by the encoding's
 * number. Reading indexes the table directly, while writing searches a sorted reverse index that
 * is built on first use and shared by all callers. A null output buffer asks for the size only.
 * The import fixes work in place on the raw Mac bytes, so they have to run before those bytes are
 * turned into Unicode.
 */
#include "base/encoding/TQTextEncodingConverters.h"

#include "base/encoding/TQEncodingTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace kavrit {

namespace N = TQEncodingNumber;

// In Apple's Mac Hebrew table the right-to-left brackets are mirrored: 0xFB is "}", 0xFD "{",
// 0xFC "]" and 0xFE "[" (as 0xA8 is ")" and 0xA9 "("); the pairs follow the table so that
// exported text reads back unchanged.
const TQRTLSpacial gMacHebrewSpacials[] = {
    {0xA0, u' '},  {0xA1, u'!'},   {0xA2, u'"'},   {0xA3, u'#'},   {0xA4, u'$'}, {0xA5, u'%'}, {0xA6, 0x20AA},
    {0xA7, u'\''}, {0xA9, u'('},   {0xA8, u')'},   {0xAA, u'*'},   {0xAB, u'+'}, {0xAC, u','}, {0xAD, u'-'},
    {0xAE, u'.'},  {0xAF, u'/'},   {0xBA, u':'},   {0xBB, u';'},   {0xBC, u'<'}, {0xBD, u'='}, {0xBE, u'>'},
    {0xBF, u'?'},  {0xC9, 0x2026}, {0xD0, 0x2013}, {0xD1, 0x2014}, {0xFD, u'{'}, {0xFB, u'}'}, {0xFE, u'['},
    {0xFC, u']'},  {0xFF, u'|'},   {0, 0},
};

// Unlike the Hebrew list, the brackets here are not mirrored: 0xA8 is "(" and 0xDB is "[". The
// pair of zeros ends the list for RTLSpacialLookup.
const TQRTLSpacial gMacArabicSpacials[] = {
    {0x81, 0x00A0}, {0x8C, 0x00AB}, {0x93, 0x2026}, {0x98, 0x00BB}, {0x9B, 0x00F7}, {0xA0, u' '}, {0xA1, u'!'},
    {0xA2, u'"'},   {0xA3, u'#'},   {0xA4, u'$'},   {0xA6, u'&'},   {0xA7, u'\''},  {0xA8, u'('}, {0xA9, u')'},
    {0xAA, u'*'},   {0xAB, u'+'},   {0xAD, u'-'},   {0xAE, u'.'},   {0xAF, u'/'},   {0xBA, u':'}, {0xBC, u'<'},
    {0xBD, u'='},   {0xBE, u'>'},   {0xC0, 0x274A}, {0xDB, u'['},   {0xDC, u'\\'},  {0xDD, u']'}, {0xDE, u'^'},
    {0xDF, u'_'},   {0xFB, u'{'},   {0xFC, u'|'},   {0xFD, u'}'},   {0, 0},
};

// Holds the right-to-left forms of the separators as well as the ASCII ones, since either may
// stand inside a number. The zero ends the list.
const uint8_t gMacRTLNumberSeparators[] = {0xAD, 0xAB, 0xAE, 0xAC, 0xAF, 0xBD, '-', '.', ',', '/', 0};

namespace {

// Marks a byte that has no character in its table.
constexpr char16_t kUndefined = 0xFFFD;

// A table's position here also picks its reverse index and its once flag. A table that is missing
// still converts, but by a scan of its 256 entries for each character.
const char16_t* const kAllTables[] = {
    gRomanMacTable,
    gRomanISOTable,
    gRomanWindowsTable,
    gHebrewMacTable,
    gHebrewISOTable,
    gHebrewWindowsTable,
    gGreekMacTable,
    gGreekISOTable,
    gGreekWindowsTable,
    gCyrillicMacTable,
    gCyrillicISOTable,
    gCyrillicWindowsTable,
    gCentralEuropeanMacTable,
    gCentralEuropeanISOTable,
    gCentralEuropeanWindowsTable,
    gArabicMacTable,
    gArabicISOTable,
    gArabicWindowsTable,
    gFarsiMacTable,
    gSymbolTable,
    gTurkishMacTable,
    gTurkishISOTable,
    gTurkishWindowsTable,
    gBalticISOTable,
    gBalticWindowsTable,
    gCroatianMacTable,
    gIcelandicMacTable,
    gRomanianMacTable,
    gUkrainianISOTable,
    gDingbatsTable,
};
constexpr size_t kTableCount = std::size(kAllTables);

// Characters of a table sorted, each with the first byte that maps to it.
struct ReverseIndex {
    // Only the first count entries of both arrays are filled, and bytes[k] belongs to units[k].
    std::array<char16_t, 256> units;
    std::array<uint8_t, 256> bytes;
    size_t count = 0;
};

void buildReverse(const char16_t* table, ReverseIndex& index) {
    std::array<std::pair<char16_t, uint8_t>, 256> pairs;
    size_t n = 0;
    for (int b = 0; b < 256; ++b) {
        if (table[b] == kUndefined) continue;
        bool seen = false;
        // Bytes are visited upwards, so when two of them share a character the lower one is kept
        // for writing. The search is quadratic, but over 256 entries at most and once for each
        // table.
        for (size_t k = 0; k < n && !seen; ++k) seen = pairs[k].first == table[b];
        if (!seen) pairs[n++] = {table[b], uint8_t(b)};
    }
    // The characters are unique by now, so the byte never decides the order.
    std::sort(pairs.begin(), pairs.begin() + n);
    for (size_t k = 0; k < n; ++k) {
        index.units[k] = pairs[k].first;
        index.bytes[k] = pairs[k].second;
    }
    index.count = n;
}

// Finds the index by comparing addresses, so a copy of a table gets null. The result is static and
// stays valid for the rest of the run.
const ReverseIndex* reverseIndexFor(const char16_t* table) {
    static ReverseIndex indexes[kTableCount];
    static std::once_flag flags[kTableCount];
    for (size_t i = 0; i < kTableCount; ++i) {
        if (kAllTables[i] == table) {
            // Threads that ask for the same table at once wait until the first has built its
            // index; after that it is only read.
            std::call_once(flags[i], [&] { buildReverse(table, indexes[i]); });
            return &indexes[i];
        }
    }
    return nullptr;
}

// The first byte whose entry is the unit; -1 when none.
int byteForUnit(const char16_t* table, const ReverseIndex* index, char16_t unit) {
    // Without this, the scan below would take U+FFFD for a match at the first byte that has no
    // character.
    if (unit == kUndefined) return -1;
    if (index) {
        auto end = index->units.begin() + index->count;
        auto it = std::lower_bound(index->units.begin(), end, unit);
        return it != end && *it == unit ? index->bytes[it - index->units.begin()] : -1;
    }
    for (int b = 0; b < 256; ++b) {
        if (table[b] == unit) return b;
    }
    return -1;
}

// Not every table has a bullet; those without one get an asterisk.
uint8_t bulletByte(const char16_t* table) {
    int b = byteForUnit(table, reverseIndexFor(table), 0x2022);
    return b >= 0 ? uint8_t(b) : uint8_t('*');
}

// Zero means that a character without a mapping is dropped.
uint8_t replacementForKind(int kind, const char16_t* table) {
    switch (kind) {
    case kTQNoMappingQuestion: return '?';
    case kTQNoMappingBullet: return bulletByte(table);
    case kTQNoMappingSpace: return ' ';
    default: return 0;
    }
}

// Appends bytes while the whole group fits; the count goes on regardless.
struct ByteSink {
    uint8_t* out;
    size_t capacity;
    size_t count = 0;
    bool full = false;
    void put(const uint8_t* bytes, size_t n) {
        // With a capacity of 3 and 2 bytes stored, a group of two is not stored and the count goes
        // to 4; a single byte after it is not stored either. The output never ends with half a
        // group.
        if (out && !full && count + n <= capacity) {
            std::memcpy(out + count, bytes, n);
        } else {
            full = true;
        }
        // A final count above the capacity tells the caller how large the buffer has to be.
        count += n;
    }
    void put(uint8_t byte) { put(&byte, 1); }
};

}  // namespace

// Null means that the encoding is not converted through a table. Callers must test for those
// encodings first or supply a table of their own.
const char16_t* TQSimpleTableForEncodingValue(int32_t encoding) {
    switch (encoding) {
    case N::Unicode:
    case N::UTF8: return nullptr;
    case N::RomanMac: return gRomanMacTable;
    case N::RomanISO: return gRomanISOTable;
    case N::RomanWindows: return gRomanWindowsTable;
    case N::HebrewMac: return gHebrewMacTable;
    case N::HebrewISO: return gHebrewISOTable;
    case N::HebrewWindows: return gHebrewWindowsTable;
    case N::GreekMac: return gGreekMacTable;
    case N::GreekISO: return gGreekISOTable;
    case N::GreekWindows: return gGreekWindowsTable;
    case N::CyrillicMac: return gCyrillicMacTable;
    case N::CyrillicISO: return gCyrillicISOTable;
    case N::CyrillicWindows: return gCyrillicWindowsTable;
    case N::CentralEuropeanMac: return gCentralEuropeanMacTable;
    case N::CentralEuropeanISO: return gCentralEuropeanISOTable;
    case N::CentralEuropeanWindows: return gCentralEuropeanWindowsTable;
    case N::ArabicMac: return gArabicMacTable;
    case N::ArabicISO: return gArabicISOTable;
    case N::ArabicWindows: return gArabicWindowsTable;
    case N::FarsiMac: return gFarsiMacTable;
    case N::Symbol: return gSymbolTable;
    case N::TurkishMac: return gTurkishMacTable;
    case N::TurkishISO: return gTurkishISOTable;
    case N::TurkishWindows: return gTurkishWindowsTable;
    case N::BalticISO: return gBalticISOTable;
    case N::BalticWindows: return gBalticWindowsTable;
    case N::CroatianMac: return gCroatianMacTable;
    case N::IcelandicMac: return gIcelandicMacTable;
    case N::RomanianMac: return gRomanianMacTable;
    case N::UkrainianISO: return gUkrainianISOTable;
    case N::Dingbats: return gDingbatsTable;
    default:
        // This range is tested before the fallback, so that a multibyte encoding is not taken for
        // Mac Roman.
        if (encoding >= N::FirstMultibyte && encoding <= N::LastMultibyte) return nullptr;
        return gRomanMacTable;  // ASCII, Auto-Detect and unknown values
    }
}

// True for the single-byte Windows encodings only; the multibyte Windows ones answer false, and
// their converters do not consult this.
bool TQEncodingWritesCRLF(int32_t encoding) {
    switch (encoding) {
    case N::RomanWindows:
    case N::HebrewWindows:
    case N::GreekWindows:
    case N::CyrillicWindows:
    case N::CentralEuropeanWindows:
    case N::ArabicWindows:
    case N::TurkishWindows:
    case N::BalticWindows: return true;
    default: return false;
    }
}

// One byte gives one unit, so the size is the count itself. Bytes without a character come out as
// U+FFFD, and a short buffer cuts the text.
size_t TQConvertToUnicodeWithSimpleTable(const char16_t* table, const uint8_t* bytes, size_t count, char16_t* out,
                                         size_t capacity) {
    if (!out) return count;
    size_t n = std::min(count, capacity);
    for (size_t i = 0; i < n; ++i) out[i] = table[bytes[i]];
    return n;
}

// A replacement of 0 drops characters that the table lacks. The answer is the full size even when
// the buffer was too small, so it may exceed the capacity.
size_t TQConvertFromUnicodeWithSimpleTable(const char16_t* table, uint8_t replacement, const char16_t* units,
                                           size_t count, uint8_t* out, size_t capacity, bool crAsCRLF) {
    const ReverseIndex* index = reverseIndexFor(table);
    ByteSink sink{out, capacity};
    for (size_t i = 0; i < count; ++i) {
        char16_t unit = units[i];
        // Tested before the look-up, because the table would write the return alone. Both bytes go
        // in as one group, so a full buffer does not separate them.
        if (crAsCRLF && unit == u'\r') {
            const uint8_t crlf[2] = {'\r', '\n'};
            sink.put(crlf, 2);
            continue;
        }
        int b = byteForUnit(table, index, unit);
        if (b >= 0) {
            sink.put(uint8_t(b));
        } else if (replacement) {
            sink.put(replacement);
        }
    }
    return sink.count;
}

size_t TQConvertFrom8BitToUnicode(int32_t encoding, const uint8_t* bytes, size_t count, char16_t* out,
                                  size_t capacity) {
    if (encoding == N::Unicode) {
        if (!out) return count;
        // Two bytes make a unit, in the machine's own byte order; an odd last byte is left out, so
        // 7 bytes give 3 units.
        size_t n = std::min(count / 2, capacity);
        std::memcpy(out, bytes, n * sizeof(char16_t));
        return n;
    }
    if (encoding == N::UTF8) return TQConvertFromUTF8ToUnicode(bytes, count, out, capacity);
    if (encoding >= N::FirstMultibyte && encoding <= N::LastMultibyte)
        return TQConvertFromMultibyteToUnicode(encoding, bytes, count, out, capacity);
    // ASCII reads through the Mac Roman table, as it is written: bytes above 0x7F stay
    // characters of that code page.
    return TQConvertToUnicodeWithSimpleTable(TQSimpleTableForEncodingValue(encoding), bytes, count, out, capacity);
}

// The kind of replacement and the CR LF line ends apply to table encodings only; UTF-8 and the
// multibyte encodings use fallbacks of their own.
size_t TQConvertFromUnicodeTo8Bit(int32_t encoding, int kind, const char16_t* units, size_t count, uint8_t* out,
                                  size_t capacity) {
    if (encoding == N::UTF8) return TQConvertFromUnicodeToUTF8(units, count, out, capacity);
    if (encoding >= N::FirstMultibyte && encoding <= N::LastMultibyte)
        return TQConvertFromUnicodeToMultibyte(encoding, units, count, out, capacity);
    const char16_t* table = TQSimpleTableForEncodingValue(encoding);
    if (!table) table = gRomanMacTable;  // Unicode is import only
    return TQConvertFromUnicodeWithSimpleTable(table, replacementForKind(kind, table), units, count, out, capacity,
                                               TQEncodingWritesCRLF(encoding));
}

// ---------------------------------------------------------------- UTF-8

size_t TQConvertFromUnicodeToUTF8(const char16_t* units, size_t count, uint8_t* out, size_t capacity) {
    ByteSink sink{out, capacity};
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Joins the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
        }
        uint8_t seq[4];
        size_t n;
        if (c < 0x80) {
            seq[0] = uint8_t(c);
            n = 1;
        } else if (c < 0x800) {
            seq[0] = uint8_t(0xC0 | (c >> 6));
            seq[1] = uint8_t(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: the top four bits go into the lead byte and six bits into
            // each of the other two.
            seq[0] = uint8_t(0xE0 | (c >> 12));
            seq[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            seq[2] = uint8_t(0x80 | (c & 0x3F));
            n = 3;
        } else {
            seq[0] = uint8_t(0xF0 | (c >> 18));
            seq[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
            seq[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
            seq[3] = uint8_t(0x80 | (c & 0x3F));
            n = 4;
        }
        // The sequence goes in as one group, so a buffer that is too small ends between
        // characters.
        sink.put(seq, n);
    }
    return sink.count;
}

// Stops at the first character that does not fit and answers the units written, unlike the encoder
// above, whose count goes on past the capacity.
size_t TQConvertFromUTF8ToUnicode(const uint8_t* bytes, size_t count, char16_t* out, size_t capacity) {
    size_t written = 0;
    auto put = [&](const char16_t* u, size_t n) {
        if (out) {
            if (written + n > capacity) return false;
            std::memcpy(out + written, u, n * sizeof(char16_t));
        }
        written += n;
        return true;
    };
    size_t i = 0;
    while (i < count) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            char16_t u = b;
            if (!put(&u, 1)) break;
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (Unicode's table of well-formed
        // sequences); a lead byte outside it is ill-formed on its own.
        size_t need = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        uint32_t c = 0;
        // C0 and C1 are left out because they could only start an overlong form of an ASCII
        // character. They keep need at 0, as do stray continuation bytes and F5 upwards.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            c = b & 0x0F;
            // The narrower ranges rule out whole groups of values: after E0 and F0 the overlong
            // forms, after ED the surrogates, and after F4 everything above U+10FFFF.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            c = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        size_t j = i + 1;
        bool ok = need > 0;
        for (size_t k = 0; ok && k < need; ++k, ++j) {
            if (j >= count) {
                ok = false;
                break;
            }
            uint8_t t = bytes[j];
            // Only the first continuation byte has the special range; later ones run from 80 to
            // BF.
            uint8_t tlo = k == 0 ? lo : 0x80, thi = k == 0 ? hi : 0xBF;
            if (t < tlo || t > thi) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok) {
            // U+FFFD for the maximal subpart read so far (at least the lead byte).
            char16_t u = 0xFFFD;
            if (!put(&u, 1)) break;
            // Reading resumes at the byte that broke the sequence, so that it is not lost: E2 82
            // 41 gives one U+FFFD and then "A".
            i = std::max(j, i + 1);
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            // For 0x1F600 the remainder is 0xF600: its upper ten bits give D83D and its lower ten
            // DE00.
            char16_t pair[2] = {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
            if (!put(pair, 2)) break;
        } else {
            char16_t u = char16_t(c);
            if (!put(&u, 1)) break;
        }
        i = j;
    }
    return written;
}

// ---------------------------------------------------------------- right-to-left Mac export

uint8_t RTLSpacialLookup(char16_t character, const TQRTLSpacial* table) {
    // The zero character ends the list, so U+0000 is not found here and is left to the ordinary
    // table.
    for (; table->character; ++table) {
        if (table->character == character) return table->byte;
    }
    return 0;
}

// Writes text whose characters carry embedding levels, an odd level meaning right to left. A null
// levels array makes every character use the ordinary table. Return characters are not expanded,
// and as in the table export the answer may exceed the capacity.
size_t TQConvertFromUnicodeToMacRTL(int kind, const char16_t* units, const uint16_t* levels, size_t count, uint8_t* out,
                                    size_t capacity, const char16_t* table, const TQRTLSpacial* spacials) {
    uint8_t replacement = 0;
    switch (kind) {
    case kTQNoMappingQuestion: replacement = '?'; break;
    // The bullet kind is a plain asterisk here, whatever the table holds.
    case kTQNoMappingBullet: replacement = '*'; break;
    case kTQNoMappingSpace: replacement = ' '; break;
    default: break;
    }
    const ReverseIndex* index = reverseIndexFor(table);
    ByteSink sink{out, capacity};
    for (size_t i = 0; i < count; ++i) {
        if (levels && (levels[i] & 1)) {
            // The list is asked first because the ordinary table also has these characters: a
            // space at level 1 is written as 0xA0 from the Hebrew list, while at level 0 it is
            // left to the table.
            if (uint8_t b = RTLSpacialLookup(units[i], spacials)) {
                sink.put(b);
                continue;
            }
        }
        int b = byteForUnit(table, index, units[i]);
        if (b >= 0) {
            sink.put(uint8_t(b));
        } else if (replacement) {
            sink.put(replacement);
        }
    }
    return sink.count;
}

// The table and the list of right-to-left forms must belong to the same script.
size_t TQConvertFromUnicodeToMacHebrew(int kind, const char16_t* units, const uint16_t* levels, size_t count,
                                       uint8_t* out, size_t capacity) {
    return TQConvertFromUnicodeToMacRTL(kind, units, levels, count, out, capacity, gHebrewMacTable, gMacHebrewSpacials);
}

size_t TQConvertFromUnicodeToMacArabic(int kind, const char16_t* units, const uint16_t* levels, size_t count,
                                       uint8_t* out, size_t capacity) {
    return TQConvertFromUnicodeToMacRTL(kind, units, levels, count, out, capacity, gArabicMacTable, gMacArabicSpacials);
}

// ---------------------------------------------------------------- import fixes

size_t TQFix8BitLineEndsForKavrit(uint8_t* buffer, size_t length) {
    // The write position stays at or behind the read position, so no byte is overwritten before it
    // is read. The caller must use the length that is returned, as old bytes remain after it.
    size_t w = 0;
    uint8_t previous = 0;
    for (size_t r = 0; r < length; ++r) {
        uint8_t b = buffer[r];
        // CR LF LF becomes two returns: the first line feed is dropped, and the second follows a
        // line feed, so it is a line end of its own.
        bool dropped = b == '\n' && previous == '\r';  // the LF of CR LF
        previous = b;
        if (dropped) continue;
        buffer[w++] = b == '\n' ? uint8_t('\r') : b;
    }
    return w;
}

// The list ends at zero, so a zero byte in the text is never a separator.
bool IsDigitSeperator(uint8_t byte, const uint8_t* separators) {
    for (; *separators; ++separators) {
        if (*separators == byte) return true;
    }
    return false;
}

namespace {
bool isRTLDigit(uint8_t b) { return b >= 0xB0 && b <= 0xB9; }
bool isASCIIDigit(uint8_t b) { return b >= '0' && b <= '9'; }
}  // namespace

// Turns round each run of right-to-left digits, with the separators between them, so that B3 AE B1
// B4 becomes B4 B1 AE B3. ASCII digits are left as they are.
void TQFlipMacRTLNumbers(uint8_t* buffer, size_t length, const uint8_t* separators) {
    size_t i = 0;
    while (i < length) {
        if (!isRTLDigit(buffer[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < length) {
            if (isRTLDigit(buffer[end])) {
                // A separator belongs to the number only when a digit follows, which keeps a full
                // stop at the end of a sentence out of the run.
                ++end;
            } else if (IsDigitSeperator(buffer[end], separators) && end + 1 < length && isRTLDigit(buffer[end + 1])) {
                end += 2;
            } else {
                break;
            }
        }
        if (end - i > 1) std::reverse(buffer + i, buffer + end);
        i = end;
    }
}

// Moves a right-to-left percent sign from before an ASCII number to after it: A5 31 32 2E 35
// becomes 31 32 2E 35 A5. The length stays the same.
void TQRepositionMacHebrewPercent(uint8_t* buffer, size_t length) {
    size_t i = 0;
    // Written with i + 1 because length - 1 would wrap round for an empty buffer.
    while (i + 1 < length) {
        if (buffer[i] != 0xA5 || !isASCIIDigit(buffer[i + 1])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < length) {
            if (isASCIIDigit(buffer[end])) {
                ++end;
            } else if ((buffer[end] == '.' || buffer[end] == ',') && end + 1 < length &&
                       isASCIIDigit(buffer[end + 1])) {
                end += 2;
            } else {
                break;
            }
        }
        // The number moves one place forward and the percent sign follows it.
        std::memmove(buffer + i, buffer + i + 1, end - i - 1);
        buffer[end - 1] = 0xA5;
        i = end;
    }
}

// The two steps work on different digits: the first on B0 to B9, the second on ASCII digits after
// 0xA5.
void TQFixMacHebrewForKavrit(uint8_t* buffer, size_t length) {
    TQFlipMacRTLNumbers(buffer, length, gMacRTLNumberSeparators);
    TQRepositionMacHebrewPercent(buffer, length);
}

void TQFixMacArabicForKavrit(uint8_t* buffer, size_t length) {
    TQFlipMacRTLNumbers(buffer, length, gMacRTLNumberSeparators);
}

// ---------------------------------------------------------------- code pages and character sets

int32_t TQConvertANSICodepageToEncodingValue(int32_t codepage) {
    switch (codepage) {
    case 932: return N::JapaneseWindows;
    case 936: return N::SimplifiedChineseWindows;
    case 949: return N::KoreanWindows;
    case 950: return N::TraditionalChineseWindows;
    case 1250: return N::CentralEuropeanWindows;
    case 1251: return N::CyrillicWindows;
    case 1252: return N::RomanWindows;
    case 1253: return N::GreekWindows;
    case 1254: return N::TurkishWindows;
    case 1255: return N::HebrewWindows;
    case 1256: return N::ArabicWindows;
    case 1257: return N::BalticWindows;
    case 5200:
    case 10000: return N::RomanMac;
    case 10001: return N::JapaneseMac;
    case 10004: return N::ArabicMac;
    case 10005: return N::HebrewMac;
    case 10006: return N::GreekMac;
    // Unknown code pages become ASCII, whose bytes are then read through the Mac Roman table.
    default: return N::ASCII;
    }
}

// Not the inverse of the function above: every value outside the single-byte Windows encodings
// answers 10000, so code page 932 read in and turned back gives 10000.
int32_t TQConvertEncodingValueToANSICodepage(int32_t encoding) {
    switch (encoding) {
    case N::RomanWindows: return 1252;
    case N::HebrewWindows: return 1255;
    case N::GreekWindows: return 1253;
    case N::CyrillicWindows: return 1251;
    case N::CentralEuropeanWindows: return 1250;
    case N::ArabicWindows: return 1256;
    case N::TurkishWindows: return 1254;
    case N::BalticWindows: return 1257;
    default: return 10000;
    }
}

// Several character sets can share an encoding, as 178 to 180 do, so the number cannot be
// recovered from the result. The caller chooses what an unlisted one means.
int32_t TQConvertCharsetToEncodingValue(int32_t charset, int32_t defaultValue) {
    switch (charset) {
    case 0: return N::RomanWindows;
    case 2: return N::Symbol;
    case 77: return N::RomanMac;
    case 78: return N::JapaneseMac;
    case 79: return N::TraditionalChineseMac;
    case 80: return N::KoreanMac;
    case 81: return N::ArabicMac;
    case 82: return N::HebrewMac;
    case 83: return N::GreekMac;
    case 84: return N::CyrillicMac;
    case 102: return N::SimplifiedChineseMac;
    case 106: return N::CentralEuropeanMac;
    case 128: return N::JapaneseShiftJIS;
    case 129: return N::KoreanWindows;
    case 134: return N::SimplifiedChineseWindows;
    case 136: return N::TraditionalChineseDOS;
    case 161: return N::GreekWindows;
    case 162: return N::TurkishWindows;
    case 177:
    case 181: return N::HebrewWindows;
    case 178:
    case 179:
    case 180: return N::ArabicWindows;
    case 186: return N::BalticWindows;
    case 204: return N::CyrillicWindows;
    case 238: return N::CentralEuropeanWindows;
    default: return defaultValue;
    }
}

int32_t TQConvertEncodingValueToCharset(int32_t encoding) {
    switch (encoding) {
    case N::RomanWindows: return 0;
    case N::RomanMac: return 77;
    // The value 1 is not listed in the function above, so reading it back gives that caller's
    // default.
    default: return 1;
    }
}

// True only when the character becomes exactly one byte that stands for it. The output byte is
// optional and is written only on success.
bool ConvertUnambiguouslyTo8Bit(char16_t character, uint8_t* outByte, int32_t encoding) {
    if (encoding == N::RomanMac && (character == 0x03A9 || character == 0x03C0 || character == 0x2022)) return false;
    uint8_t bytes[8];
    size_t n = TQConvertFromUnicodeTo8Bit(encoding, kTQNoMappingDrop, &character, 1, bytes, sizeof bytes);
    // Zero bytes mean that the table lacks the character, since the drop kind writes no
    // replacement. More than one byte also fails, as for a two-byte code, or a return in a Windows
    // encoding that becomes CR LF.
    if (n != 1) return false;
    // The multibyte converters write "?" for a character they lack.
    bool multibyte = encoding >= N::FirstMultibyte && encoding <= N::LastMultibyte;
    if (multibyte && bytes[0] == '?' && character != u'?') return false;
    if (outByte) *outByte = bytes[0];
    return true;
}

// Maps a character to 0xF000 plus its Mac Roman byte, so "A" becomes 0xF041. Characters already in
// that range, or not in Mac Roman, are returned unchanged.
char16_t TQConvertToSymbolEncoding(char16_t character) {
    if (character >= 0xF000 && character <= 0xF0FF) return character;
    int b = byteForUnit(gRomanMacTable, reverseIndexFor(gRomanMacTable), character);
    return b >= 0 ? char16_t(0xF000 + b) : character;
}

}  // namespace kavrit
