/*
 * Checks the text converters against exact byte and UTF-16 values, and many of the 8-bit tables
 * against the system's iconv. Text in most conversion tests goes through exportTo and importFrom,
 * which ask for the size with a null output pointer, allocate, convert, and compare the two
 * answers. Tests of capacity limits and direction levels call the converters directly with small
 * fixed buffers. The in-place import fixes work on raw bytes, so their tests run them before any
 * importFrom. The tests share no changing state and can run in any order.
 */
#include "base/encoding/TQEncodingTables.h"
#include "base/encoding/TQMacCJKTables.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

namespace kavrit {

namespace N = TQEncodingNumber;

namespace {

using Bytes = std::vector<uint8_t>;

// Takes ints so that one list can mix character literals and values above 0x7F, as in {'a', 0xA5,
// 'b'}, without narrowing errors. Each value is cut to its low 8 bits.
Bytes bytes(std::initializer_list<int> list) {
    Bytes b;
    for (int x : list) b.push_back(uint8_t(x));
    return b;
}

// Stops at the first NUL and leaves the terminator out, so data that holds a zero byte needs the
// list form above.
Bytes bytes(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Exports through the size query and then the conversion, which must agree.
Bytes exportTo(int32_t encoding, const std::u16string& text, int kind = kTQNoMappingQuestion) {
    // The null pointer makes this a size query. The buffer made from it is one byte larger than
    // needed, which gives the 0xEE guard a place and also keeps out.data() non-null when the text
    // exports to nothing; a null pointer there would turn the second call into another query.
    size_t need = TQConvertFromUnicodeTo8Bit(encoding, kind, text.data(), text.size(), nullptr, 0);
    Bytes out(need + 1, 0xEE);
    // The capacity passed is the exact need, without the guard byte. The multibyte converters
    // answer what they wrote when given a buffer, so for them equality with the query also proves
    // that everything fitted.
    size_t n = TQConvertFromUnicodeTo8Bit(encoding, kind, text.data(), text.size(), out.data(), need);
    EXPECT_EQ(n, need);
    EXPECT_EQ(out[need], 0xEE);  // nothing beyond the capacity
    out.resize(n);
    return out;
}

// For the table and Unicode encodings the query answers the byte count, which can exceed the units
// produced: 9 bytes of UTF-16 ask for 9 units and give 4. Hence the check is "at most", and the
// string is cut to the count the conversion returns.
std::u16string importFrom(int32_t encoding, const Bytes& in) {
    size_t need = TQConvertFrom8BitToUnicode(encoding, in.data(), in.size(), nullptr, 0);
    std::u16string out(need, u'\0');
    size_t n = TQConvertFrom8BitToUnicode(encoding, in.data(), in.size(), out.data(), out.size());
    EXPECT_LE(n, need);
    out.resize(n);
    return out;
}

// The 256 bytes of a code page through the system's iconv; U+FFFD where it has no mapping.
std::vector<char16_t> iconvTable(const char* name) {
    // Starting from U+FFFD means that a byte iconv refuses, or answers with anything but one
    // UTF-16 unit, needs no further handling.
    std::vector<char16_t> table(256, 0xFFFD);
    // The byte order is named outright because plain "UTF-16" may put a byte order mark before the
    // text, and the result would then no longer be the two bytes tested for below.
    iconv_t cd = iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a table full of U+FFFD goes back to the caller.
        ADD_FAILURE() << "iconv lacks " << name;
        return table;
    }
    for (int b = 0; b < 256; ++b) {
        // Puts the descriptor back into its initial state, so that a failed byte or a letter held
        // back for a later combining mark does not leak into the next byte's result.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {char(b)};
        char16_t out[4] = {};
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        if (r != size_t(-1)) r = iconv(cd, nullptr, nullptr, &outp, &outLeft);  // CP1255 holds back letters
        // outLeft has shrunk by the bytes written by both calls together, so a difference of 2
        // means exactly one UTF-16 unit.
        if (r != size_t(-1) && sizeof out - outLeft == 2) table[b] = out[0];
    }
    iconv_close(cd);
    return table;
}

// ---------------------------------------------------------------- 8-bit tables

TEST(EncodingTables, AgreeWithTheSystemConverter) {
    // One code page to compare. The bytes in differences are required to differ, not merely
    // skipped, so an entry that stops being true fails the test.
    struct Case {
        int32_t encoding;
        const char* iconvName;
        std::vector<int> differences;  // bytes where Apple's current mapping differs from glibc's
    };
    const std::vector<Case> cases = {
        {N::RomanMac, "MACINTOSH", {0xC6, 0xF0}},  // U+2206 increment, the Apple logo
        {N::RomanISO, "ISO-8859-1", {}},
        {N::RomanWindows, "CP1252", {}},
        {N::HebrewISO, "ISO-8859-8", {}},
        {N::HebrewWindows, "CP1255", {}},
        {N::GreekISO, "ISO-8859-7", {}},
        {N::GreekWindows, "CP1253", {}},
        {N::CyrillicMac, "MAC-CYRILLIC", {0xFF}},  // the euro sign
        {N::CyrillicISO, "ISO-8859-5", {}},
        {N::CyrillicWindows, "CP1251", {}},
        {N::CentralEuropeanMac, "MAC-CENTRALEUROPE", {}},
        {N::CentralEuropeanISO, "ISO-8859-2", {}},
        {N::CentralEuropeanWindows, "CP1250", {}},
        {N::ArabicISO, "ISO-8859-6", {}},
        {N::ArabicWindows, "CP1256", {}},
        {N::TurkishISO, "ISO-8859-9", {}},
        {N::TurkishWindows, "CP1254", {}},
        {N::BalticISO, "ISO-8859-13", {}},
        {N::BalticWindows, "CP1257", {}},
        {N::UkrainianISO, "KOI8-U", {}},
    };
    for (const auto& k : cases) {
        const char16_t* table = TQSimpleTableForEncodingValue(k.encoding);
        // Fatal on purpose: the loop below indexes the table, and an encoding value without one
        // answers nullptr.
        ASSERT_NE(table, nullptr);
        const std::vector<char16_t> system = iconvTable(k.iconvName);
        for (int b = 0; b < 256; ++b) {
            bool differs = std::find(k.differences.begin(), k.differences.end(), b) != k.differences.end();
            if (differs) {
                EXPECT_NE(table[b], system[b]) << k.iconvName << " byte " << b;
            } else {
                // This also compares the holes: where iconv has no mapping the program's table
                // must hold U+FFFD, the mark that import and export rely on.
                EXPECT_EQ(table[b], system[b]) << k.iconvName << " byte " << b;
            }
        }
    }
}

TEST(EncodingTables, MacRightToLeftCodePages) {
    // The three tables treat the upper digits differently. Byte 0xB5 reads as a plain "5" in
    // Hebrew, as U+0665 in Arabic and as U+06F5 in Farsi. In the Hebrew table a digit therefore
    // has two bytes, 0x35 and 0xB5, and the character alone does not tell which one it came from.
    for (int b = 0; b < 10; ++b) {
        EXPECT_EQ(gHebrewMacTable[0xB0 + b], u'0' + b);
        EXPECT_EQ(gArabicMacTable[0xB0 + b], 0x0660 + b);
        EXPECT_EQ(gFarsiMacTable[0xB0 + b], 0x06F0 + b);
        EXPECT_EQ(gHebrewMacTable['0' + b], u'0' + b);
        EXPECT_EQ(gArabicMacTable['0' + b], u'0' + b);
    }
    for (int b = 0; b < 0x80; ++b) {
        EXPECT_EQ(gHebrewMacTable[b], b);
        EXPECT_EQ(gArabicMacTable[b], b);
        EXPECT_EQ(gFarsiMacTable[b], b);
    }
    EXPECT_EQ(gHebrewMacTable[0x81], 0xFB1F);
    EXPECT_EQ(gHebrewMacTable[0xC0], 0xF86A);
    EXPECT_EQ(gHebrewMacTable[0xA6], 0x20AA);
    EXPECT_EQ(gArabicMacTable[0xA5], 0x066A);
    EXPECT_EQ(gArabicMacTable[0xC7], 0x0627);
    // Every right-to-left pair reads back as its own character.
    for (auto [table, spacials] :
         {std::pair{gHebrewMacTable, gMacHebrewSpacials}, std::pair{gArabicMacTable, gMacArabicSpacials}}) {
        // The pairs are counted because the loop ends at the first character 0: a terminator put
        // in too early would shorten the walk and leave the remaining pairs unchecked without any
        // failure.
        int pairs = 0;
        for (const TQRTLSpacial* p = spacials; p->character; ++p, ++pairs)
            EXPECT_EQ(table[p->byte], p->character) << int(p->byte);
        // The arrays decay to pointers inside the pair, so this compares addresses to tell which
        // of the two tables is being walked.
        EXPECT_EQ(pairs, table == gHebrewMacTable ? 30 : 32);
    }
}

// Samples each table once below and once above 0x80. The low half is not ASCII here: 0x61 reads as
// Greek alpha, not as "a".
TEST(EncodingTables, SymbolAndDingbats) {
    EXPECT_EQ(gSymbolTable[0x61], 0x03B1);  // a
    EXPECT_EQ(gSymbolTable[0xB7], 0x2022);
    EXPECT_EQ(gDingbatsTable[0x21], 0x2701);
    EXPECT_EQ(gDingbatsTable[0xAC], 0x2460);
}

// ---------------------------------------------------------------- 8-bit export and import

TEST(EncodingConverters, LineEndsOfTheWindowsCodePages) {
    // Text holds CR alone as its line end. For a Windows code page the size query must count the
    // added LF as well: these 7 units need 8 bytes.
    const std::u16string text = u"one\rtwo";
    for (int32_t e : {N::RomanWindows, N::HebrewWindows, N::GreekWindows, N::CyrillicWindows, N::CentralEuropeanWindows,
                      N::ArabicWindows, N::TurkishWindows, N::BalticWindows})
        EXPECT_EQ(exportTo(e, text), bytes("one\r\ntwo")) << e;
    for (int32_t e : {N::RomanMac, N::RomanISO, N::HebrewMac, N::ASCII, N::UkrainianISO})
        EXPECT_EQ(exportTo(e, text), bytes("one\rtwo")) << e;
}

// U+4E00 is in none of the tables used here, so the kind argument alone decides the middle byte.
// The value 1 has no name in the enum and behaves like drop. The bullet is looked up per encoding:
// 0xA5 in Mac Roman, 0x95 in CP1252.
TEST(EncodingConverters, NoMappingBehaviour) {
    const std::u16string text = u"a\u4E00b";
    EXPECT_EQ(exportTo(N::RomanMac, text, kTQNoMappingQuestion), bytes("a?b"));
    EXPECT_EQ(exportTo(N::RomanMac, text, kTQNoMappingBullet), bytes({'a', 0xA5, 'b'}));
    EXPECT_EQ(exportTo(N::RomanMac, text, kTQNoMappingSpace), bytes("a b"));
    EXPECT_EQ(exportTo(N::RomanMac, text, kTQNoMappingDrop), bytes("ab"));
    EXPECT_EQ(exportTo(N::RomanMac, text, 1), bytes("ab"));
    EXPECT_EQ(exportTo(N::RomanWindows, text, kTQNoMappingBullet), bytes({'a', 0x95, 'b'}));
    EXPECT_EQ(exportTo(N::RomanISO, text, kTQNoMappingBullet), bytes("a*b"));  // no bullet in 8859-1
    // U+FFFD never matches an unmapped byte of a table.
    EXPECT_EQ(exportTo(N::HebrewISO, u"\uFFFD", kTQNoMappingDrop), Bytes());
}

// The return value is the full need even when the buffer is too small, so a caller has to compare
// it with the capacity before using it as a length.
TEST(EncodingConverters, ExportCountsBeyondTheCapacity) {
    const std::u16string text = u"abcdef";
    uint8_t out[3] = {};
    EXPECT_EQ(TQConvertFromUnicodeTo8Bit(N::RomanMac, 2, text.data(), text.size(), out, 3), 6u);
    EXPECT_EQ(Bytes(out, out + 3), bytes("abc"));
    // A CR LF that does not fit is not split.
    const std::u16string cr = u"ab\r";
    // The full result is a, b, CR, LF. After "ab" one byte is free, which is too little for the
    // pair, yet the pair still counts towards the 4.
    EXPECT_EQ(TQConvertFromUnicodeTo8Bit(N::RomanWindows, 2, cr.data(), cr.size(), out, 3), 4u);
    EXPECT_EQ(Bytes(out, out + 2), bytes("ab"));
}

TEST(EncodingConverters, TableImportRoundTrips) {
    for (int32_t e = N::RomanMac; e <= N::Dingbats; ++e) {
        // UTF-8 lies inside this range of values but has no 8-bit table, so the lookup below would
        // answer nullptr.
        if (e == N::UTF8) continue;
        const char16_t* table = TQSimpleTableForEncodingValue(e);
        Bytes all;
        for (int b = 0; b < 256; ++b) {
            // Holes are left out because U+FFFD does not export. CR is left out because the
            // Windows code pages turn it into two bytes, and the text read back would then be
            // longer than the original.
            if (table[b] != 0xFFFD && b != '\r') all.push_back(uint8_t(b));
        }
        // The comparison below is made on text, not on bytes, since a table may hold a character
        // twice. In the Hebrew Mac table 0xB5 reads as "5", which exports as 0x35 and reads as "5"
        // again.
        std::u16string text = importFrom(e, all);
        ASSERT_EQ(text.size(), all.size()) << e;
        // Export writes the first byte of a character; reading that back gives the same text.
        EXPECT_EQ(importFrom(e, exportTo(e, text, kTQNoMappingDrop)), text) << e;
    }
}

TEST(EncodingConverters, UnicodeImportCopiesUnits) {
    // The units are viewed as raw bytes in the machine's own order, the order in which Unicode
    // import takes them. The surrogate pair stays two separate units.
    const char16_t units[] = {u'h', 0x05D0, 0xD83D, 0xDE00};
    Bytes in(reinterpret_cast<const uint8_t*>(units), reinterpret_cast<const uint8_t*>(units) + sizeof units);
    in.push_back(0x41);  // an odd byte at the end is not a unit
    EXPECT_EQ(TQConvertFrom8BitToUnicode(N::Unicode, in.data(), in.size(), nullptr, 0), in.size());
    EXPECT_EQ(importFrom(N::Unicode, in), std::u16string(units, 4));
}

// The bound 0xFF80 catches sign extension: a byte such as 0x8E widened through a signed char would
// become 0xFF8E, a halfwidth form, instead of its Mac Roman character.
TEST(EncodingConverters, ASCIIImportNeverGivesHalfwidthForms) {
    Bytes all;
    for (int b = 0; b < 256; ++b) all.push_back(uint8_t(b));
    std::u16string text = importFrom(N::ASCII, all);
    ASSERT_EQ(text.size(), 256u);
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(text[b], b);
    for (char16_t u : text) EXPECT_LT(u, 0xFF80);
    // Bytes above 0x7F read as they are written: through Mac Roman.
    EXPECT_EQ(importFrom(N::ASCII, bytes({'A', 0x8E})), u"A\u00E9");
    EXPECT_EQ(exportTo(N::ASCII, u"A\u00E9"), bytes({'A', 0x8E}));
}

// 47 and -3 lie outside the known values on either side. N::Unicode differs by direction: import
// copies its units, while export through the 8-bit function falls back to Mac Roman.
TEST(EncodingConverters, UnknownValuesUseMacRoman) {
    EXPECT_EQ(importFrom(N::AutoDetect, bytes({0x8E})), u"\u00E9");
    EXPECT_EQ(importFrom(47, bytes({0x8E})), u"\u00E9");
    EXPECT_EQ(exportTo(N::Unicode, u"\u00E9"), bytes({0x8E}));
    EXPECT_EQ(exportTo(-3, u"\u00E9"), bytes({0x8E}));
}

// ---------------------------------------------------------------- UTF-8

TEST(EncodingConverters, UTF8ImportReplacesIllFormedSequencesAndGoesOn) {
    struct Case {
        Bytes in;
        std::u16string out;
    };
    // The number of U+FFFD depends on how far a sequence could still have been valid. E0 must be
    // followed by A0-BF, so in E0 80 80 each byte fails alone and gives three. E2 82 is a good
    // beginning, so together with a wrong third byte it gives one, and that third byte is read
    // again as the "b". ED A0 and F4 90 fail at the second byte in the same way as E0 80. A
    // leading byte order mark is kept as U+FEFF.
    const std::vector<Case> cases = {
        {bytes({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600"},
        {bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), u"a\u00E9\u20AC"},
        {bytes({0xC0, 0x80, 'x'}), u"\uFFFD\uFFFDx"},                    // overlong NUL
        {bytes({0xE0, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD"},              // overlong
        {bytes({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},              // a surrogate
        {bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {bytes({0xF5, 'a'}), u"\uFFFDa"},
        {bytes({0x80, 0xBF}), u"\uFFFD\uFFFD"},  // lone continuation bytes
        {bytes({0xE2, 0x82, 'b'}), u"\uFFFDb"},  // a cut-off sequence is one U+FFFD
        {bytes({'a', 0xF0, 0x9F}), u"a\uFFFD"},  // cut off by the end
        {bytes({0xEF, 0xBB, 0xBF, 'a'}), u"\uFEFFa"},
    };
    for (const auto& k : cases) EXPECT_EQ(importFrom(N::UTF8, k.in), k.out);
}

// The whole text needs 4 units: "a", a surrogate pair and "b". With room for 2, one unit is left
// after "a", so conversion ends there and answers 1. Unlike the UTF-8 export, import into a buffer
// answers what was written.
TEST(EncodingConverters, UTF8ImportStopsAtTheCapacityWithoutSplittingAPair) {
    const Bytes in = bytes({'a', 0xF0, 0x9F, 0x98, 0x80, 'b'});
    EXPECT_EQ(TQConvertFromUTF8ToUnicode(in.data(), in.size(), nullptr, 0), 4u);
    char16_t out[2] = {};
    EXPECT_EQ(TQConvertFromUTF8ToUnicode(in.data(), in.size(), out, 2), 1u);
    EXPECT_EQ(out[0], u'a');
}

TEST(EncodingConverters, UTF8Export) {
    EXPECT_EQ(exportTo(N::UTF8, u"a\u00E9\u20AC\U0001F600"),
              bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}));
    // Unpaired surrogates have no UTF-8 form and are written as U+FFFD.
    EXPECT_EQ(exportTo(N::UTF8, std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
              bytes({'a', 0xEF, 0xBF, 0xBD, 'b', 0xEF, 0xBF, 0xBD}));
    // Sequences are written only while they fit; the count goes on.
    const std::u16string text = u"a\u20ACb";
    // After "a" two bytes are free and U+20AC needs three. The check that out[1] stays 0 also
    // shows that the later "b", which would fit, is not moved up into the gap. The answer is 1 + 3
    // + 1 = 5.
    uint8_t out[3] = {};
    EXPECT_EQ(TQConvertFromUnicodeToUTF8(text.data(), text.size(), out, 3), 5u);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 0);
}

// ---------------------------------------------------------------- right-to-left Mac

TEST(EncodingConverters, MacHebrewExportUsesTheRightToLeftCopiesInsideRightToLeftText) {
    // The same parenthesis stands once at level 0 and once at level 1, so the two bytes differ
    // through direction alone: 0x28 from the 8-bit table, 0xA9 from the direction table. The
    // Arabic table gives 0xA8 for this character, so the two direction tables cannot stand in for
    // each other.
    const std::u16string text = u"(\u05D0(";
    const uint16_t levels[] = {0, 1, 1};
    uint8_t out[8];
    size_t n = TQConvertFromUnicodeToMacHebrew(2, text.data(), levels, text.size(), out, sizeof out);
    EXPECT_EQ(Bytes(out, out + n), bytes({0x28, 0xE0, 0xA9}));
    EXPECT_EQ(TQConvertFromUnicodeToMacHebrew(2, text.data(), levels, text.size(), nullptr, 0), 3u);
    // Without levels everything is left-to-right.
    n = TQConvertFromUnicodeToMacHebrew(2, text.data(), nullptr, text.size(), out, sizeof out);
    EXPECT_EQ(Bytes(out, out + n), bytes({0x28, 0xE0, 0x28}));
    // The no-mapping behaviour of the right-to-left converters: 3 writes "*".
    const std::u16string missing = u"\u4E00";
    // The level is odd, so the direction table is asked first. It does not hold U+4E00, nor does
    // the 8-bit table, and the kind argument then decides.
    const uint16_t rtl[] = {1};
    for (auto [kind, want] : {std::pair{2, '?'}, {3, '*'}, {4, ' '}}) {
        n = TQConvertFromUnicodeToMacArabic(kind, missing.data(), rtl, 1, out, sizeof out);
        EXPECT_EQ(Bytes(out, out + n), Bytes{uint8_t(want)});
    }
    EXPECT_EQ(TQConvertFromUnicodeToMacArabic(0, missing.data(), rtl, 1, out, sizeof out), 0u);
    EXPECT_EQ(RTLSpacialLookup(0x2026, gMacArabicSpacials), 0x93);
    EXPECT_EQ(RTLSpacialLookup(u'a', gMacArabicSpacials), 0);
}

TEST(EncodingConverters, MacArabicRoundTripOfRightToLeftPunctuation) {
    // Parity counts, not whether the level is zero: the digit at level 2 is left-to-right text and
    // keeps its ASCII byte, while the spaces and parentheses at level 1 get their right-to-left
    // bytes. Import reads both forms as the same characters, so the text comes back but the levels
    // do not.
    const std::u16string text = u"\u0627 (1) \u00AB";
    const uint16_t levels[] = {1, 1, 1, 2, 1, 1, 1};
    uint8_t out[16];
    size_t n = TQConvertFromUnicodeToMacArabic(2, text.data(), levels, text.size(), out, sizeof out);
    EXPECT_EQ(Bytes(out, out + n), bytes({0xC7, 0xA0, 0xA8, '1', 0xA9, 0xA0, 0x8C}));
    EXPECT_EQ(importFrom(N::ArabicMac, Bytes(out, out + n)), text);
}

TEST(EncodingConverters, RightToLeftDigitRunsAreReversed) {
    struct Case {
        Bytes in, out;
    };
    // A run starts and ends with a right-to-left digit, and separators inside it are reversed
    // along with the digits: 1 2 . 5 becomes 5 . 2 1. A space ends the run, so the 3 after it
    // stays in place. ASCII digits do not join a run, and a separator before the first digit is
    // not part of it.
    const std::vector<Case> cases = {
        {bytes({0xB1, 0xB2, 0xAE, 0xB5}), bytes({0xB5, 0xAE, 0xB2, 0xB1})},
        {bytes({0xE0, 0xB1, 0xB2, 0xE0}), bytes({0xE0, 0xB2, 0xB1, 0xE0})},
        {bytes({0xB1, '-', 0xB2, ' ', 0xB3}), bytes({0xB2, '-', 0xB1, ' ', 0xB3})},
        {bytes({0xB1, 0xAE, ' ', 0xB2}), bytes({0xB1, 0xAE, ' ', 0xB2})},  // a separator must be followed by a digit
        {bytes({'1', '2', 0xB3}), bytes({'1', '2', 0xB3})},
        {bytes({0xAE, 0xB1}), bytes({0xAE, 0xB1})},
    };
    for (const auto& k : cases) {
        Bytes b = k.in;
        TQFlipMacRTLNumbers(b.data(), b.size(), gMacRTLNumberSeparators);
        EXPECT_EQ(b, k.out);
    }
    // The fix has to run on bytes, ahead of the import. Once converted, the Hebrew bytes 0xB0-0xB9
    // are the same characters as ASCII digits, and the runs to reverse could no longer be found.
    Bytes b = bytes({0xB1, 0xB2, 0xAE, 0xB5});
    TQFixMacHebrewForKavrit(b.data(), b.size());
    EXPECT_EQ(importFrom(N::HebrewMac, b), u"5.21");
    b = bytes({0xB1, 0xB2});
    TQFixMacArabicForKavrit(b.data(), b.size());
    EXPECT_EQ(importFrom(N::ArabicMac, b), u"\u0662\u0661");
    EXPECT_TRUE(IsDigitSeperator(0xBD, gMacRTLNumberSeparators));
    EXPECT_FALSE(IsDigitSeperator(0xBE, gMacRTLNumberSeparators));
}

TEST(EncodingConverters, MacHebrewPercentMovesBehindTheNumber) {
    struct Case {
        Bytes in, out;
    };
    // The number moves one place left and 0xA5 fills the freed byte, so the length stays the same.
    // A "." or "," belongs to the number when a digit follows: in "7,x" the percent sign lands
    // before the comma. A sign that is followed by a space, or already stands behind its number,
    // is not moved.
    const std::vector<Case> cases = {
        {bytes({0xA5, '1', '2', '.', '5', ' '}), bytes({'1', '2', '.', '5', 0xA5, ' '})},
        {bytes({0xE0, 0xA5, '7', ',', 'x'}), bytes({0xE0, '7', 0xA5, ',', 'x'})},
        {bytes({0xA5, ' ', '1'}), bytes({0xA5, ' ', '1'})},
        {bytes({'9', 0xA5}), bytes({'9', 0xA5})},
    };
    for (const auto& k : cases) {
        Bytes b = k.in;
        TQRepositionMacHebrewPercent(b.data(), b.size());
        EXPECT_EQ(b, k.out);
    }
}

TEST(EncodingConverters, LineEndsBecomeCR) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "\n\n" must stay two line ends. If the CR just written for the first LF were taken for the
    // start of a CR LF pair, the second LF would be dropped. "\n\r\n" mixes both rules: a lone LF,
    // then a pair, giving two CRs.
    for (auto [in, out] : {Case{"a\r\nb\nc\rd", "a\rb\rc\rd"}, Case{"\n\n", "\r\r"}, Case{"\r\n\r\n", "\r\r"},
                           Case{"\n\r\n", "\r\r"}, Case{"", ""}}) {
        Bytes b = bytes(in);
        // The text can only keep its length or shrink, so the rewrite works in the same buffer;
        // the returned length replaces the old one. The first case goes from 8 bytes to 7.
        size_t n = TQFix8BitLineEndsForKavrit(b.data(), b.size());
        b.resize(n);
        EXPECT_EQ(b, bytes(out)) << in;
    }
}

// ---------------------------------------------------------------- multibyte

TEST(EncodingConverters, MultibyteRoundTripsThroughTheSystemConverter) {
    struct Case {
        int32_t encoding;
        std::u16string text;
        Bytes encoded;
    };
    // Several second bytes are also ASCII codes, such as 0x7B in Shift-JIS and 0x41 in the Korean
    // Windows page, so bytes cannot be judged one at a time. U+20000 is a surrogate pair that
    // becomes one four-byte GB18030 sequence. ISO-2022-KR opens with a four-byte header and
    // brackets Korean text with 0x0E and 0x0F; its 30 21 is the EUC-KR pair B0 A1 with the high
    // bits cleared.
    const std::vector<Case> cases = {
        {N::JapaneseShiftJIS, u"A\u65E5\u672C", bytes({'A', 0x93, 0xFA, 0x96, 0x7B})},
        {N::JapaneseWindows, u"\u2460", bytes({0x87, 0x40})},
        {N::JapaneseEUC, u"\u65E5", bytes({0xC6, 0xFC})},
        {N::ChineseGB18030, u"\u4E2D\U00020000", bytes({0xD6, 0xD0, 0x95, 0x32, 0x82, 0x36})},
        {N::SimplifiedChineseWindows, u"\u4E2D", bytes({0xD6, 0xD0})},
        {N::TraditionalChineseWindows, u"\u4E2D", bytes({0xA4, 0xA4})},
        {N::TraditionalChineseDOS, u"\u4E2D", bytes({0xA4, 0xA4})},
        {N::KoreanEUC, u"\uAC00", bytes({0xB0, 0xA1})},
        {N::KoreanWindows, u"\uAC02", bytes({0x81, 0x41})},
        {N::KoreanISO2022KR, u"a\uAC00b", bytes({0x1B, '$', ')', 'C', 'a', 0x0E, 0x30, 0x21, 0x0F, 'b'})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.encoding);
        EXPECT_EQ(exportTo(k.encoding, k.text), k.encoded);
        EXPECT_EQ(importFrom(k.encoding, k.encoded), k.text);
    }
}

TEST(EncodingConverters, MultibyteFallbacks) {
    // A character without a mapping is written "?"; in ISO-2022-KR in the right shift state.
    EXPECT_EQ(exportTo(N::JapaneseShiftJIS, u"a\U0001F600b\u0E01"), bytes("a?b?"));
    // The 0x0F must come before the "?". Written while still shifted out, 0x3F would be read as
    // half of a two-byte character.
    EXPECT_EQ(exportTo(N::KoreanISO2022KR, u"\uAC00\u0E01"), bytes({0x1B, '$', ')', 'C', 0x0E, 0x30, 0x21, 0x0F, '?'}));
    // An unpaired surrogate costs one "?" and conversion goes on with the next unit, just as a
    // complete pair without a mapping gives a single "?" above.
    EXPECT_EQ(exportTo(N::KoreanEUC, std::u16string{u'a', char16_t(0xD800), u'b'}), bytes("a?b"));
    // Undecodable bytes read as U+FFFD; a lead byte cut off at the end too.
    EXPECT_EQ(importFrom(N::JapaneseEUC, bytes({'a', 0xFF, 'b', 0xC6})), u"a\uFFFDb\uFFFD");
    // A bad pair the converter takes whole before it fails is one U+FFFD, read no further.
    EXPECT_EQ(importFrom(N::KoreanWindows, bytes({'a', 0xA2, 0xE8})), u"a\uFFFD");
    // With a buffer, what was written; long text through the 64-byte steps.
    std::u16string longText;
    // Each group is 3 bytes in Shift-JIS, so 21 groups fill 63 bytes and byte 64 is the first half
    // of the next U+65E5. The text thus puts a two-byte character across a 64-byte boundary.
    for (int i = 0; i < 100; ++i) longText += u"\u65E5x";
    EXPECT_EQ(exportTo(N::JapaneseShiftJIS, longText).size(), 300u);
    const std::u16string text = u"\u65E5\u672C";
    uint8_t out[3] = {};
    // The second character needs two bytes and one is left, so it is not split, and the answer is
    // the 2 bytes written, not the 4 needed. This differs from the table and UTF-8 exports, which
    // answer the full need.
    EXPECT_EQ(TQConvertFromUnicodeToMultibyte(N::JapaneseShiftJIS, text.data(), text.size(), out, 3), 2u);
    const Bytes sjis = bytes({0x93, 0xFA, 0x96, 0x7B});
    char16_t units[1] = {};
    EXPECT_EQ(TQConvertFromMultibyteToUnicode(N::JapaneseShiftJIS, sjis.data(), sjis.size(), units, 1), 1u);
    EXPECT_EQ(units[0], 0x65E5);
    // Values outside 33-46 convert as Mac Roman.
    EXPECT_EQ(TQConvertFromUnicodeToMultibyte(N::RomanMac, text.data(), text.size(), out, 3), 2u);
    // Neither character has a Mac Roman byte, so each becomes "?" in this fallback as well.
    EXPECT_EQ(out[0], '?');
}

TEST(EncodingConverters, MacCJKCodePages) {
    struct Case {
        int32_t encoding;
        std::u16string text;
        Bytes encoded;
    };
    // The Japanese case mixes one-byte and two-byte codes: U+FF71 is the single byte 0xB1, while
    // the kanji and kana take two bytes each.
    const std::vector<Case> cases = {
        {N::JapaneseMac, u"a\u3042\u65E5\uFF71", bytes({'a', 0x82, 0xA0, 0x93, 0xFA, 0xB1})},
        {N::TraditionalChineseMac, u"\u4E00", bytes({0xA4, 0x40})},
        {N::SimplifiedChineseMac, u"\u554A", bytes({0xB0, 0xA1})},
        {N::KoreanMac, u"\uAC00z", bytes({0xB0, 0xA1, 'z'})},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.encoding);
        EXPECT_EQ(exportTo(k.encoding, k.text), k.encoded);
        EXPECT_EQ(importFrom(k.encoding, k.encoded), k.text);
    }
    // Apple's sequences lose their grouping and variant tags: Roman numeral XIII is "XIII".
    EXPECT_EQ(importFrom(N::JapaneseMac, bytes({0x85, 0xAB})), u"XIII");
    // Import can yield more units than there are bytes, as the two bytes of XIII show with four
    // units, so buffers must be sized by the query and not by the byte count.
    EXPECT_EQ(importFrom(N::JapaneseMac, bytes({0x86, 0x45})), u"\uFF4D");
    EXPECT_EQ(exportTo(N::JapaneseMac, u"\u0E01"), bytes("?"));
    // "a" cannot be a second byte here, so the lead byte alone is replaced and "a" is read as
    // itself.
    EXPECT_EQ(importFrom(N::KoreanMac, bytes({0xB0, 'a'})), u"\uFFFDa");
    // One mapping is filled three times in a row. For a Mac CJK value the table pointer is what
    // selects the converter; for the other values it is the iconv name.
    TQUnicodeMapping mapping;
    InitUnicodeMappingWithEncoding(&mapping, N::KoreanMac);
    EXPECT_EQ(mapping.table, &kMacKoreanTable);
    InitUnicodeMappingWithEncoding(&mapping, N::KoreanEUC);
    EXPECT_STREQ(mapping.otherEncoding, "EUC-KR");
    InitUnicodeMappingWithEncoding(&mapping, N::GreekMac);
    EXPECT_STREQ(mapping.otherEncoding, "MACINTOSH");
    EXPECT_EQ(TQSystemEncodingNameFromTQEncodingValue(N::JapaneseMac), nullptr);
    EXPECT_STREQ(TQSystemEncodingNameFromTQEncodingValue(N::KoreanEUC), "EUC-KR");
    EXPECT_STREQ(TQSystemEncodingNameFromTQEncodingValue(N::TraditionalChineseDOS), "MACINTOSH");
}

// ---------------------------------------------------------------- code pages and characters

TEST(EncodingConverters, CodePagesAndCharacterSets) {
    // Several code pages share an encoding value: 5200 and 10000 both give 1, and 437 and 0 both
    // give 21. The conversion therefore cannot be undone in general.
    const std::vector<std::pair<int32_t, int32_t>> codepages = {{1250, 15},
                                                                {1251, 12},
                                                                {1252, 3},
                                                                {1253, 9},
                                                                {1254, 25},
                                                                {1255, 6},
                                                                {1256, 18},
                                                                {1257, 27},
                                                                {5200, 1},
                                                                {10000, 1},
                                                                {10001, 33},
                                                                {10004, 16},
                                                                {10005, 4},
                                                                {10006, 7},
                                                                {932, N::JapaneseWindows},
                                                                {936, N::SimplifiedChineseWindows},
                                                                {949, N::KoreanWindows},
                                                                {950, N::TraditionalChineseWindows},
                                                                {437, 21},
                                                                {0, 21}};
    for (auto [cp, e] : codepages) EXPECT_EQ(TQConvertANSICodepageToEncodingValue(cp), e) << cp;
    // The eight Windows pages come back unchanged, for instance 1252 to 3 to 1252. Values 1 and 20
    // both answer 10000.
    const std::vector<std::pair<int32_t, int32_t>> back = {{3, 1252},  {6, 1255},  {9, 1253},  {12, 1251}, {15, 1250},
                                                           {18, 1256}, {25, 1254}, {27, 1257}, {1, 10000}, {20, 10000}};
    for (auto [e, cp] : back) EXPECT_EQ(TQConvertEncodingValueToANSICodepage(e), cp) << e;
    const std::vector<std::pair<int32_t, int32_t>> charsets = {
        {0, 3},    {2, 22},   {77, 1},   {78, 33},  {79, 37},  {80, 42},  {81, 16}, {82, 4},   {83, 7},  {84, 10},
        {102, 39}, {106, 13}, {128, 35}, {129, 43}, {134, 40}, {136, 46}, {161, 9}, {162, 25}, {177, 6}, {181, 6},
        {178, 18}, {179, 18}, {180, 18}, {186, 27}, {204, 12}, {238, 15}, {1, 99},  {255, 99}};
    // 99 is the caller's default, not an encoding value of these lists, so seeing it for charsets
    // 1 and 255 proves that they have no mapping of their own.
    for (auto [cs, e] : charsets) EXPECT_EQ(TQConvertCharsetToEncodingValue(cs, 99), e) << cs;
    EXPECT_EQ(TQConvertEncodingValueToCharset(3), 0);
    EXPECT_EQ(TQConvertEncodingValueToCharset(1), 77);
    // Charsets 177 and 181 both read as value 6, but 6 is written as charset 1, and reading 1
    // gives the caller's default. A round trip through the charset loses this encoding.
    EXPECT_EQ(TQConvertEncodingValueToCharset(6), 1);
}

TEST(EncodingConverters, UnambiguousBytes) {
    uint8_t b = 0;
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0x00E9, &b, N::RomanMac));
    EXPECT_EQ(b, 0x8E);
    // The refusal does not mean a missing mapping: U+2022 has the Mac Roman byte 0xA5. It is tied
    // to the encoding, as the same character is accepted for RomanWindows below.
    for (char16_t refused : {char16_t(0x03A9), char16_t(0x03C0), char16_t(0x2022)})
        EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(refused, &b, N::RomanMac));
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0x2022, &b, N::RomanWindows));
    EXPECT_EQ(b, 0x95);
    // CR has a byte in the table but exports as CR LF, two bytes, so it fails the one-byte rule.
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(u'\r', &b, N::RomanWindows));
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0x4E00, &b, N::RomanISO));
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(u'A', &b, N::JapaneseShiftJIS));
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0x65E5, &b, N::JapaneseShiftJIS));
    // Ordinary multibyte export writes "?" for U+0E01, which is also one byte. That substitute
    // must not count as a conversion. U+65E5 above fails for the other reason, because it takes
    // two bytes.
    EXPECT_FALSE(ConvertUnambiguouslyTo8Bit(0x0E01, &b, N::JapaneseShiftJIS));
    EXPECT_TRUE(ConvertUnambiguouslyTo8Bit(0xFF71, &b, N::JapaneseShiftJIS));
    EXPECT_EQ(b, 0xB1);
}

// U+00C4 is byte 0x80 of Mac Roman, so it becomes U+F000 + 0x80 = U+F080. U+F0A5 is already in the
// symbol range and must not be shifted a second time.
TEST(EncodingConverters, SymbolEncoding) {
    EXPECT_EQ(TQConvertToSymbolEncoding(0x00C4), 0xF080);
    EXPECT_EQ(TQConvertToSymbolEncoding(u'A'), 0xF041);
    EXPECT_EQ(TQConvertToSymbolEncoding(0xF0A5), 0xF0A5);
    EXPECT_EQ(TQConvertToSymbolEncoding(0x4E00), 0x4E00);
}

}  // namespace

}  // namespace kavrit
