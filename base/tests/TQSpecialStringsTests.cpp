/*
 * These tests pin down the exact UTF-16 output of the string constants, the string makers, the
 * code point readers and the numeral formatters. Most are tables of inputs and expected results,
 * with the input streamed into the failure message. Expected text that is awkward to type, such as
 * private-use characters and unpaired surrogates, is put together unit by unit with a small
 * helper. The numeral tests concentrate on the limits, where zero, negative or very large numbers
 * must still give a bounded string.
 */
#include "base/TQSpecialStrings.h"
#include "base/TQStringNumerals.h"
#include "base/TQUnilongStringIterator.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kavrit {

namespace {

// Appends raw UTF-16 units without pairing or checking them, so a lone surrogate stays in the
// string as given.
QString units(std::initializer_list<char16_t> u) {
    QString s;
    for (char16_t c : u) s.append(QChar(c));
    return s;
}

}  // namespace

TEST(TQSpecialStrings, OneCharacterStrings) {
    struct Case {
        QString s;
        char16_t unit;
    } cases[] = {
        {noteString(), 0xF600},
        {tableString(), 0xF400},
        {externalCitationString(), 0xF6FE},
        {referenceString(), 0xF6FA},
        {autotitleString(), 0xF6FD},
        {tabString(), 0x09},
        {eotString(), 0x03},
        {spaceString(), 0x20},
        {returnString(), 0x0D},
        {blackDiamondString(), 0x25C6},
        {pageStyleBreakString(), 0xF501},
        {sectionBreakString(), 0xF502},
        {columnBreakString(), 0xF503},
        {commandString(), 0x2318},
        {optionString(), 0x2325},
        {daggerString(), 0x2020},
        {doubleDaggerString(), 0x2021},
        {sectionSignString(), 0x00A7},
    };
    for (const Case& c : cases) EXPECT_EQ(c.s, units({c.unit})) << int(c.unit);
}

TEST(TQSpecialStrings, Makers) {
    // The code is read from its top byte down: 0x66, 0x6F, 0x67, 0x62 give f, o, g, b.
    EXPECT_EQ(stringWithFourCharCode(0x666F6762), QStringLiteral("fogb"));
    // Bytes above 0x7F are read as Mac OS Roman, where 0xA5 is the bullet and 0xDB the euro sign.
    EXPECT_EQ(stringWithFourCharCode(0xA5DBF020), units({0x2022, 0x20AC, 0xF8FF, 0x20}));
    // The length counts bytes, not characters: the two accented letters take two bytes each, so
    // four characters make 6.
    EXPECT_EQ(stringWithUTF8Bytes("d\xC3\xA9j\xC3\xA0", 6), QStringLiteral("d\u00e9j\u00e0"));
    EXPECT_EQ(stringWithUnicode(u'-', 3), QStringLiteral("---"));
    EXPECT_EQ(stringWithSingleUnilong(0x1F600).size(), 2);
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(stringWithSingleUnilong(0x1F600), units({0xD83D, 0xDE00}));
    // 0x110000 is one past the last code point and turns into the replacement character instead of
    // a bad pair.
    EXPECT_EQ(stringWithSingleUnilong(0x110000), units({0xFFFD}));
    const std::uint32_t points[] = {0x61, 0x10000, 0x110000};
    // Three code points give four units, since 0x10000 needs a pair, so the result cannot be sized
    // by the count alone.
    EXPECT_EQ(stringWithUnilongString(points, 3), units({0x61, 0xD800, 0xDC00, 0xFFFD}));
    EXPECT_EQ(stringWithUnilongString(points, 0), QString());
}

TEST(TQSpecialStrings, EndOfText) {
    const QString eot = eotString();
    EXPECT_EQ(stringByAppendingEOT(QStringLiteral("ab")), QStringLiteral("ab") + eot);
    // A mark that is already there is not doubled, while an empty string does receive one.
    EXPECT_EQ(stringByAppendingEOTIfNeeded(QStringLiteral("ab") + eot), QStringLiteral("ab") + eot);
    EXPECT_EQ(stringByAppendingEOTIfNeeded(QString()), eot);
    EXPECT_EQ(stringByDeletingEOTIfNeeded(QStringLiteral("ab") + eot), QStringLiteral("ab"));
    EXPECT_EQ(stringByDeletingEOTIfNeeded(QStringLiteral("ab")), QStringLiteral("ab"));
    // Only U+0003 counts.
    EXPECT_EQ(stringByDeletingEOTIfNeeded(units({u'a', 0xF41A})), units({u'a', 0xF41A}));
}

TEST(TQSpecialStrings, TrailingZeros) {
    const char* cases[][2] = {
        {"1.50", "1.5"}, {"2.00", "2"},  {"0,250", "0,25"}, {"3.14", "3.14"},  {"100", "100"},
        {"100.", "100"}, {"0.000", "0"}, {"", ""},          {"-7.10", "-7.1"}, {"1.5 pt", "1.5 pt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substringByRemovingTrailingZerosAndDecimalPoint(QString::fromLatin1(c[0])), QString::fromLatin1(c[1]))
            << c[0];
}

TEST(TQSpecialStrings, Splitting) {
    // Only the first separator splits, so there are at most two parts and the second may still
    // contain the separator.
    EXPECT_EQ(splitStringByString(QStringLiteral("a::b::c"), QStringLiteral("::")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b::c")}));
    EXPECT_EQ(splitStringByString(QStringLiteral("abc"), QStringLiteral(":")), QStringList{QStringLiteral("abc")});
    // A separator at the very end still yields a second part, an empty one.
    EXPECT_EQ(splitStringByString(QStringLiteral("abc:"), QStringLiteral(":")),
              (QStringList{QStringLiteral("abc"), QString()}));
    // An empty separator matches nothing and the whole string comes back as one part.
    EXPECT_EQ(splitStringByString(QStringLiteral("abc"), QString()), QStringList{QStringLiteral("abc")});
}

TEST(TQSpecialStrings, CodePoints) {
    const QString pair = units({0xD83D, 0xDE00});
    // Only an offset with a high surrogate before it and a low one after it is between surrogates.
    // The two ends of the string never are, nor is the middle of a reversed pair.
    EXPECT_FALSE(offsetBetweenSurrogates(pair, 0));
    EXPECT_TRUE(offsetBetweenSurrogates(pair, 1));
    EXPECT_FALSE(offsetBetweenSurrogates(pair, 2));
    EXPECT_FALSE(offsetBetweenSurrogates(units({0xDE00, 0xD83D}), 1));

    // Offset 1 starts a real pair. Offset 2 lands inside it and reads the low half alone, offset 3
    // is a high surrogate followed by a plain letter, and offset 5 is a low surrogate with no
    // partner.
    const QString s = units({u'a', 0xD83D, 0xDE00, 0xD800, u'b', 0xDC00});
    struct Case {
        std::uint64_t offset;
        std::uint32_t value;
        std::uint64_t length;
    } cases[] = {{0, u'a', 1}, {1, 0x1F600, 2}, {2, 0xDE00, 1}, {3, 0xD800, 1}, {4, u'b', 1}, {5, 0xDC00, 1}};
    for (const Case& c : cases) {
        std::uint64_t length = 0;
        EXPECT_EQ(unilongAtOffset(s, c.offset, &length), c.value) << c.offset;
        EXPECT_EQ(length, c.length) << c.offset;
    }
    // The string has six units, so offset 6 is already past the last one and raises.
    EXPECT_THROW(unilongAtOffset(s, 6), Exception);
}

TEST(TQUnilongStringIterator, ReadsCodePointsAcrossBufferBlocks) {
    // A surrogate pair split between the first and second 64-unit block, an unpaired high
    // surrogate before a plain unit, and a high surrogate at the very end.
    QString s(63, QLatin1Char('x'));
    // The 63 letters fill units 0 to 62, which puts the high surrogate in the last place of the
    // first block and its partner at the start of the next.
    s += units({0xD83D, 0xDE00, 0xD800, u'y', 0xDBFF});
    TQUnilongStringIterator it(s);
    std::vector<std::pair<std::uint32_t, std::uint64_t>> got;
    for (;;) {
        // No read reports 99, so the check at the end proves that the iterator wrote a length of
        // zero itself.
        std::uint64_t length = 99;
        const std::uint32_t c = it.nextUnilong(&length);
        if (c == TQUnilongStringIterator::kEnd) {
            EXPECT_EQ(length, 0u);
            break;
        }
        got.emplace_back(c, length);
    }
    // 68 units make 67 code points, because only one pair is joined. The assertion also guards the
    // indexing below.
    ASSERT_EQ(got.size(), 67u);
    EXPECT_EQ(got[62], std::make_pair(std::uint32_t('x'), std::uint64_t(1)));
    EXPECT_EQ(got[63], std::make_pair(std::uint32_t(0x1F600), std::uint64_t(2)));
    EXPECT_EQ(got[64], std::make_pair(std::uint32_t(0xD800), std::uint64_t(1)));
    EXPECT_EQ(got[65], std::make_pair(std::uint32_t('y'), std::uint64_t(1)));
    EXPECT_EQ(got[66], std::make_pair(std::uint32_t(0xDBFF), std::uint64_t(1)));

    // Braces are needed here: with parentheses this line would declare a function.
    TQUnilongStringIterator empty{QString()};
    std::uint64_t length = 5;
    EXPECT_EQ(empty.nextUnilong(&length), TQUnilongStringIterator::kEnd);
    EXPECT_EQ(length, 0u);
}

// Numbers below 1 are shown as 1. Latin numerals have no zero digit: 26 is z, 27 is 1 * 26 + 1 and
// so aa, and 703 is 676 + 26 + 1 and so aaa. Roman thousands stop at nine letters, so 12345 shows
// nine times m and then its 345.
TEST(TQStringNumerals, RomanAndLatin) {
    struct Case {
        std::int64_t value;
        const char* roman;
        const char* latin;
    } cases[] = {
        {-5, "i", "a"},
        {0, "i", "a"},
        {1, "i", "a"},
        {4, "iv", "d"},
        {26, "xxvi", "z"},
        {27, "xxvii", "aa"},
        {52, "lii", "az"},
        {53, "liii", "ba"},
        {702, "dccii", "zz"},
        {703, "dcciii", "aaa"},
        {1994, "mcmxciv", "bxr"},
        {3999, "mmmcmxcix", "ewu"},
        {12345, "mmmmmmmmmcccxlv", "rfu"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(smallCapsRomanNumeralsWithInt(c.value), QString::fromLatin1(c.roman)) << c.value;
        EXPECT_EQ(capitalRomanNumeralsWithInt(c.value), QString::fromLatin1(c.roman).toUpper()) << c.value;
        EXPECT_EQ(smallCapsLatinNumeralsWithInt(c.value), QString::fromLatin1(c.latin)) << c.value;
        EXPECT_EQ(capitalLatinNumeralsWithInt(c.value), QString::fromLatin1(c.latin).toUpper()) << c.value;
    }
}

// The marked form puts a quotation mark before the last character once there are two or more. 15
// and 16 are written 9 + 6 and 9 + 7 instead of starting from ten. Tav, 400, is the largest
// letter, so 900 is 400 + 400 + 100. Thousands come first, followed by a space, and stop at nine,
// as 12015 shows.
TEST(TQStringNumerals, Hebrew) {
    const char16_t alef = 0x05D0, he = 0x05D4, vav = 0x05D5, zayin = 0x05D6, tet = 0x05D8, yod = 0x05D9, mem = 0x05DE,
                   qof = 0x05E7, shin = 0x05E9, tav = 0x05EA, dalet = 0x05D3, lamed = 0x05DC, resh = 0x05E8;
    struct Case {
        std::int64_t value;
        QString marked, plain;
    } cases[] = {
        {0, units({alef}), units({alef})},
        {5, units({he}), units({he})},
        {11, units({yod, u'"', alef}), units({yod, alef})},
        {15, units({tet, u'"', vav}), units({tet, vav})},
        {16, units({tet, u'"', zayin}), units({tet, zayin})},
        {345, units({shin, mem, u'"', he}), units({shin, mem, he})},
        {900, units({tav, tav, u'"', qof}), units({tav, tav, qof})},
        {1000, units({alef, u'"', u' '}), units({alef, u' '})},
        {1234, units({alef, u' ', resh, lamed, u'"', dalet}), units({alef, u' ', resh, lamed, dalet})},
        {12015, units({tet, u' ', tet, u'"', vav}), units({tet, u' ', tet, vav})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hebrewNumeralsWithInt(c.value), c.marked) << c.value;
        EXPECT_EQ(hebrewNumeralsWithInt(c.value, false), c.plain) << c.value;
    }
}

// In the standard form a sign stands before each thousands letter, and the keraia closes the
// number only if something follows the thousands, so 1000 has none. The plain form drops both
// marks, which makes 0 and 1000 look alike.
TEST(TQStringNumerals, Greek) {
    const char16_t sign = 0x0375, keraia = 0x0374;
    struct Case {
        std::int64_t value;
        QString standard, plain;
    } cases[] = {
        {0, units({0x03B1, keraia}), units({0x03B1})},
        {6, units({0x03DB, keraia}), units({0x03DB})},
        {90, units({0x03DF, keraia}), units({0x03DF})},
        {1000, units({sign, 0x03B1}), units({0x03B1})},
        {1006, units({sign, 0x03B1, 0x03DB, keraia}), units({0x03B1, 0x03DB})},
        {999999, units({sign, 0x03E1, sign, 0x03DF, sign, 0x03B8, 0x03E1, 0x03DF, 0x03B8, keraia}),
         units({0x03E1, 0x03DF, 0x03B8, 0x03E1, 0x03DF, 0x03B8})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(greekNumeralsWithInt(c.value, true), c.standard) << c.value;
        EXPECT_EQ(greekNumeralsWithInt(c.value, false), c.plain) << c.value;
    }
    // Numbers above 999999 are held at that value.
    EXPECT_EQ(greekNumeralsWithInt(1000000, true), greekNumeralsWithInt(999999, true));
}

TEST(TQStringNumerals, DigitsAsterisksAndSymbols) {
    // Here the minus sign is kept, unlike in the letter numerals, which raise a negative number to
    // 1.
    EXPECT_EQ(arabicIndicNumeralsWithInt(-120), units({u'-', 0x0661, 0x0662, 0x0660}));
    EXPECT_EQ(persianNumeralsWithInt(0), units({0x06F0}));
    EXPECT_EQ(persianNumeralsWithInt(95), units({0x06F9, 0x06F5}));

    EXPECT_EQ(asteriskNumeralsWithInt(0), QStringLiteral("*"));
    EXPECT_EQ(asteriskNumeralsWithInt(3), QStringLiteral("***"));
    // The row of asterisks is capped at 100.
    EXPECT_EQ(asteriskNumeralsWithInt(500), QString(100, QLatin1Char('*')));

    // Four symbols take turns and each full round adds one repetition. 5 is the first symbol
    // again, now doubled, 8 is the fourth doubled, and 9 is the first tripled.
    struct Case {
        std::int64_t value;
        QString symbols;
    } cases[] = {
        {0, QStringLiteral("*")}, {1, QStringLiteral("*")},  {2, units({0x2020})},         {3, units({0x2021})},
        {4, units({0x00A7})},     {5, QStringLiteral("**")}, {8, units({0x00A7, 0x00A7})}, {9, QStringLiteral("***")},
    };
    for (const Case& c : cases) EXPECT_EQ(symbolNumeralsWithInt(c.value), c.symbols) << c.value;
    // A huge note number cannot make a huge string.
    EXPECT_EQ(symbolNumeralsWithInt(std::numeric_limits<std::int64_t>::max()).size(), 100);
}

}  // namespace kavrit
