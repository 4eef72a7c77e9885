/*
 * Checks the text encodings and the numbering notations. The encoding tests fix the table order
 * and the default for opening plain text, which is stored as an integer and turned back into an
 * instance when asked for. The notation tests show symbols that ignore the number, numeral systems
 * that convert it, and page number types that write like notations. Failed lookups differ, and
 * callers depend on it: an unknown word gives the first entry, an unknown notation value gives
 * Arabic, but an unknown page number type or stored encoding gives null.
 */
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/TQStringNumerals.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace enumtests;

namespace {

class EnumEncoding : public ::testing::Test {
protected:
    // No stored choice may carry over from another test, since the default test expects the answer
    // for an untouched setting.
    void SetUp() override { privateDefaults().removeObjectForKey(defaultEncodingForPlainTextOpening); }
};

// An unknown value gives notation 0 here instead of null, so a mistyped number in a test would
// silently compare Arabic.
const TQNumericNotationType* notation(std::int32_t v) { return TQNumericNotationType::numericNotationTypeWithValue(v); }

}  // namespace

TEST_F(EnumEncoding, TableOrderPutsAutoDetectAfterUTF8) {
    // Position and value are different things. Auto-Detect has the value 65535 but sits at
    // position 21, which pushes the entry with value 21 to position 22. Code that used a value as
    // an index would be wrong from there on, and far out of range for 65535.
    const auto all = TQEncoding::allInstances();
    ASSERT_EQ(all.size(), 48u);
    EXPECT_EQ(all[20]->tqxmlValue(), QStringLiteral("UTF8"));
    EXPECT_EQ(all[21]->value(), 65535);
    EXPECT_EQ(all[21]->tqxmlValue(), QStringLiteral("Auto-Detect"));
    EXPECT_EQ(all[22]->value(), 21);
    EXPECT_EQ(all[47]->tqxmlValue(), QStringLiteral("Traditional-Chinese-DOS"));
    EXPECT_EQ(TQEncoding::instanceWithXMLValue(std::nullopt)->tqxmlValue(), QStringLiteral("Unicode"));
    EXPECT_EQ(TQEncoding::encodingWithValue(44)->tqxmlValue(), QStringLiteral("Korean-ISO2022-KR"));
    EXPECT_EQ(TQEncoding::encodingWithValue(13)->tqxmlValue(), QStringLiteral("Central-European-Mac"));
}

TEST_F(EnumEncoding, DefaultForOpeningPlainText) {
    // With nothing chosen the answer is Roman-Mac, not the first entry, Unicode, that a missing
    // word gives.
    EXPECT_EQ(TQEncoding::defaultForPlainTextOpen()->tqxmlValue(), QStringLiteral("Roman-Mac"));
    TQEncoding::encodingWithValue(65535)->makeDefaultForPlainTextOpen();
    // The value is stored, not the position 21, so reordering the table would not change a saved
    // choice.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(defaultEncodingForPlainTextOpening), 65535);
    EXPECT_EQ(TQEncoding::defaultForPlainTextOpen(), TQEncoding::encodingWithValue(65535));
}

TEST_F(EnumEncoding, StoredValueWithoutAnEntryGivesNothing) {
    LogCapture log;
    // 47 has no entry; 2^32 + 1 must not wrap onto "Roman-Mac".
    for (std::int64_t stored : {std::int64_t(47), (std::int64_t(1) << 32) + 1}) {
        // Cut to 32 bits, the second number becomes 1, so it has to be compared at full width. The
        // null result tells a caller that the stored value matches no entry; there is no fallback
        // to the usual default.
        UserDefaults::standardUserDefaults().setIntegerForKey(stored, defaultEncodingForPlainTextOpening);
        EXPECT_EQ(TQEncoding::defaultForPlainTextOpen(), nullptr) << stored;
    }
    // One message for each of the two failed lookups.
    EXPECT_EQ(log.messages().count(QStringLiteral("TQEnum:lookupInstance:Can't find instance")), 2);
}

TEST(EnumNotation, SymbolsStandForEveryNumber) {
    EXPECT_EQ(notation(9)->stringWithInt(7), QString(QChar(0x2022)));
    EXPECT_EQ(notation(19)->stringWithInt(7), QStringLiteral(" "));
    // The number has no influence, not even its sign: -100 still gives a bare dash.
    EXPECT_EQ(notation(13)->stringWithInt(-100), QString(QChar(0x2013)));
    EXPECT_EQ(notation(23)->stringWithInt(3), QStringLiteral("*"));
    // The description joins the symbol and its name, but a blank would show nothing, so notation
    // 19 gives its name alone.
    EXPECT_EQ(notation(18)->stringDescription(), QString(QChar(0x27A2)) + QStringLiteral(" Arrow, 3D"));
    EXPECT_EQ(notation(19)->stringDescription(), QStringLiteral("Blank"));
}

TEST(EnumNotation, NumeralSystemsWriteTheNumber) {
    EXPECT_EQ(notation(0)->stringWithInt(-3), QStringLiteral("-3"));
    // This number needs more than 32 bits, so it must not be narrowed on its way to the text.
    EXPECT_EQ(notation(0)->stringWithInt(1234567890123), QStringLiteral("1234567890123"));
    EXPECT_EQ(notation(1)->stringWithInt(14), QStringLiteral("XIV"));
    // Letters go on with two after z: 28 is 26 + 2, which gives "ab".
    EXPECT_EQ(notation(5)->stringWithInt(28), QStringLiteral("ab"));
    EXPECT_EQ(notation(3)->stringWithInt(5), hebrewNumeralsWithInt(5));
    // Notations 8 and 24 use the same function and differ in its flag. Comparing with the function
    // checks that the right one is called, not how it spells the number.
    EXPECT_EQ(notation(8)->stringWithInt(12), greekNumeralsWithInt(12, true));
    EXPECT_EQ(notation(24)->stringWithInt(12), greekNumeralsWithInt(12, false));
    EXPECT_EQ(notation(7)->stringWithInt(10), persianNumeralsWithInt(10));
    EXPECT_EQ(notation(3)->stringDescription(), QStringLiteral("Hebrew (\u05D0, \u05D1, \u05D2)"));
    EXPECT_EQ(notation(8)->stringDescription(), QStringLiteral("Greek (\u03B1\u0374, \u03B2\u0374, \u03B3\u0374)"));
}

TEST(EnumNotation, UnknownValuesFallBackToArabic) {
    LogCapture log;
    EXPECT_EQ(notation(99), notation(0));
    // The full list is compared, so the valid lookup of notation 0 must not have logged anything.
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral("TQEnum:lookupInstance:Can't find instance")));
    // Words fall back to the first entry: the page-number spelling is no notation word.
    EXPECT_EQ(TQNumericNotationType::instanceWithXMLValue(QStringLiteral("latin-small")), notation(0));
    // Notation 5 is written "lain-small" and page number type 5 "latin-small". Changing either
    // word would make files that hold it read as the first entry, with no error.
    EXPECT_EQ(TQNumericNotationType::instanceWithXMLValue(QStringLiteral("lain-small")), notation(5));
    EXPECT_EQ(TQPageNumberType::instanceWithXMLValue(QStringLiteral("latin-small"))->value(), 5);
    // Page numbers have no fallback.
    EXPECT_EQ(TQPageNumberType::pageNumberTypeWithValue(10), nullptr);
}

TEST(EnumNotation, MenuOrders) {
    std::vector<std::int32_t> values;
    for (const auto* n : TQNumericNotationType::allInstances()) values.push_back(n->value());
    // Symbols 13 and 19 come after 22, so a position in the menu cannot be used as a value.
    EXPECT_EQ(values, (std::vector<std::int32_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                 14, 15, 16, 17, 18, 20, 21, 22, 13, 19, 23, 24}));
    values.clear();
    for (const auto* n : TQNumericNotationType::allNumbericInstances()) values.push_back(n->value());
    // The numeral systems are 0 to 8 and 24; the values 9 to 23 are left out.
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 24}));
    values.clear();
    for (const auto* n : TQPageNumberType::allInstances()) values.push_back(n->value());
    // Type 3 comes after 5 here, unlike in the notation list.
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 3, 6, 7, 8, 9}));
}

TEST(EnumNotation, PageNumbersWriteAsTheNotationsOfTheSameValue) {
    for (std::int32_t type = 0; type <= 8; ++type)
        EXPECT_EQ(TQPageNumberType::pageNumberStringWithPageNumber(42, type), notation(type)->stringWithInt(42))
            << type;
    // The numbers agree from 0 to 8 only. Page number type 9 is notation 24, so a value cannot be
    // passed from one class to the other unchecked; 24 itself is no page number type and gives "#"
    // below.
    EXPECT_EQ(TQPageNumberType::pageNumberStringWithPageNumber(42, 9), notation(24)->stringWithInt(42));
    for (std::int32_t other : {10, 12, -1, 24})
        EXPECT_EQ(TQPageNumberType::pageNumberStringWithPageNumber(42, other), QStringLiteral("#")) << other;
    EXPECT_EQ(TQPageNumberType::pageNumberTypeWithValue(9)->stringDescription(), QStringLiteral("Greek (academy)"));
}

}  // namespace kavrit
