/*
 * Checks the functions that clean up strings: splitting a numbered suffix from a name, turning
 * newlines into carriage returns while dropping bidirectional controls, testing a prefix without
 * regard to case, and stripping a title. The tests are independent, and the two newline functions,
 * one returning a copy and one working in place, run on the same table and must agree.
 */
#include "model/strings/TQStringCleanup.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {

namespace {

// Spells text as UTF-16 units, so that invisible controls show up as numbers in the tables.
QString chars(std::initializer_list<char16_t> units) {
    QString s;
    for (const char16_t u : units) s.append(QChar(u));
    return s;
}

TEST(StringCleanup, UniquenessSuffix) {
    const QString copy = QStringLiteral(" copy ");
    struct Case {
        QString name;
        QString prefix;
        QString base;
        std::int64_t number;
    };
    // The suffix is the prefix followed by digits up to the end. Just the last one goes: "Target
    // copy 1 copy 2" gives "Target copy 1" and 2. A number too large for 64 bits is still cut off
    // and reported as the maximum, and an empty prefix trims nothing.
    const Case cases[] = {
        {QStringLiteral("Target copy 12"), copy, QStringLiteral("Target"), 12},
        {QStringLiteral("Target copy x"), copy, QStringLiteral("Target copy x"), 0},
        {QStringLiteral("Target"), copy, QStringLiteral("Target"), 0},
        {QStringLiteral("Target copy "), copy, QStringLiteral("Target copy "), 0},
        {QStringLiteral("Target copy 1 copy 2"), copy, QStringLiteral("Target copy 1"), 2},
        {QStringLiteral("Target copy 2x"), copy, QStringLiteral("Target copy 2x"), 0},
        {QStringLiteral("Fig 3"), QStringLiteral(" "), QStringLiteral("Fig"), 3},
        {QStringLiteral("Fig 3"), QString(), QStringLiteral("Fig 3"), 0},
        {QStringLiteral("Target copy 99999999999999999999"), copy, QStringLiteral("Target"),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) {
        // Starts at -1, so an expected 0 proves that the number is written even when nothing is
        // trimmed.
        std::int64_t number = -1;
        EXPECT_EQ(stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(c.name, c.prefix, &number),
                  c.base)
            << qPrintable(c.name);
        EXPECT_EQ(number, c.number) << qPrintable(c.name);
    }
    // The number is optional; a null pointer is accepted.
    EXPECT_EQ(
        stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(QStringLiteral("a copy 4"), copy, nullptr),
        QStringLiteral("a"));
}

TEST(StringCleanup, NewlinesAndBidirectionalControls) {
    struct Case {
        QString in;
        QString out;
    };
    // CR LF becomes one break, LF CR two. A control between CR and LF keeps them from being a
    // pair, so two breaks remain after it is dropped. U+2028 is kept.
    const Case cases[] = {
        {chars({'a', '\r', '\n', 'b', '\n', 'c'}), chars({'a', '\r', 'b', '\r', 'c'})},
        {chars({'a', '\n', '\n', 'b'}), chars({'a', '\r', '\r', 'b'})},
        {chars({'a', '\n', '\r', 'b'}), chars({'a', '\r', '\r', 'b'})},
        {chars({'a', 0x2029, 'b', 0x2028, 'c'}), chars({'a', '\r', 'b', 0x2028, 'c'})},
        {chars({'o', 'n', 'e', 0x200E, ' ', 't', 'w', 'o'}), QStringLiteral("one two")},
        {chars({0x202A, 'a', 0x200F, 0x202B, 0x202C, 0x202D, 0x202E, 'b'}), QStringLiteral("ab")},
        {chars({'\r', 0x200E, '\n'}), chars({'\r', '\r'})},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stringByConvertingNewlinesAndStrippingGarbage(c.in), c.out);
        QString inPlace = c.in;
        convertNewlinesAndStripString(inPlace);
        EXPECT_EQ(inPlace, c.out);
    }
}

TEST(StringCleanup, CaseInsensitivePrefix) {
    EXPECT_TRUE(hasPrefixCaseInsensitive(QStringLiteral("Chapter"), QStringLiteral("ch")));
    EXPECT_TRUE(hasPrefixCaseInsensitive(QStringLiteral("chapter"), QStringLiteral("CHAPTER")));
    EXPECT_FALSE(hasPrefixCaseInsensitive(QStringLiteral("Chapter"), QStringLiteral("hap")));
    EXPECT_FALSE(hasPrefixCaseInsensitive(QStringLiteral("Ch"), QStringLiteral("chapter")));
    // An empty prefix does not match, unlike in QString::startsWith.
    EXPECT_FALSE(hasPrefixCaseInsensitive(QStringLiteral("Chapter"), QString()));
}

TEST(StringCleanup, StrippingForTitles) {
    modelstring_test::initializeCharacterDatabase();
    QString in = QStringLiteral("A\rB");
    for (const char16_t c :
         {TQReferenceCharacter, TQBookmarkCharacter, TQDateCharacter, TQAutotitleCharacter, TQCitationCharacter,
          TQHyperlinkCharacter, TQIndexMarkCharacter, TQStoryPointCharacter, TQLiveLocatorCharacter, TQTableCharacter,
          TQNoteCharacter, TQGraphicObjectCharacter, TQFirstDocumentVariableCharacter, TQLastDocumentVariableCharacter})
        in.append(QChar(c));
    // These inline characters survive the stripping, while the break, the placeholders above and
    // the end-of-text character go without a space in their place.
    const QString kept = chars({TQCustomInlineCharacter, TQPageNumberCharacter, TQTotalPagesCharacter});
    EXPECT_EQ(stringByStrippingForAutotitleTitle(in + QStringLiteral("C") + kept + QChar(TQEndOfTextCharacter)),
              QStringLiteral("ABC") + kept);
}

}  // namespace

}  // namespace kavrit
