// Locator texts: page ranges abbreviated by the three rules, notations that never abbreviate.

#include "index/TQIndexLocatorText.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// One range from first to last, the number of the rule applied to it and the text expected.
struct Abbreviation {
    std::int32_t type;
    std::int64_t first;
    std::int64_t last;
    const char* printed;
};

}  // namespace

TEST(IndexLocatorText, RangesAbbreviateByTheirRule) {
    constexpr std::int32_t chicago = 3, lastTwo = 1, changed = 2, none = 0;
    // Type 3 repeats the last page in full after a multiple of 100 (100-104), cuts 108 to 8 after
    // 101, and keeps two digits in 321-28. Type 1 gives 1536-38 but leaves 98-102 whole, since the
    // hundreds change. Type 2 prints just the part that changes: 1536-8.
    const Abbreviation cases[] = {
        {chicago, 71, 72, "71-72"},         {chicago, 100, 104, "100-104"},       {chicago, 101, 108, "101-8"},
        {chicago, 321, 328, "321-28"},      {chicago, 498, 532, "498-532"},       {chicago, 1536, 1538, "1536-38"},
        {chicago, 1496, 1504, "1496-1504"}, {chicago, 11564, 11615, "11564-615"}, {chicago, 12991, 13001, "12991-3001"},
        {lastTwo, 1536, 1538, "1536-38"},   {lastTwo, 101, 108, "101-8"},         {lastTwo, 98, 102, "98-102"},
        {changed, 1536, 1538, "1536-8"},    {changed, 123, 145, "123-45"},        {none, 1536, 1538, "1536-1538"},
    };
    for (const Abbreviation& c : cases) {
        TQIndexLocator l;
        l.pageNumber = c.first;
        // The count is the distance between the pages, not their number: 101 to 108 gives 7.
        l.pageCount = std::uint64_t(c.last - c.first);
        EXPECT_EQ(TQIndexLocatorString(l, {}, {}, c.type, QStringLiteral("-")), QString::fromLatin1(c.printed))
            << "type " << c.type << ": " << c.first << "-" << c.last;
    }
}

TEST(IndexLocatorText, RomanPrintsInFullWhileArabicIndicAndPersianAbbreviate) {
    TQIndexLocator l;
    l.pageNumber = 101;
    l.pageCount = 7;
    l.pageNumberType = 2;  // lower-case Roman
    // Rule 3 is passed here too, yet the Roman numerals stay whole; the two decimal notations
    // below shorten 108 to its last digit.
    EXPECT_EQ(TQIndexLocatorString(l, {}, {}, 3, QStringLiteral("-")), QStringLiteral("ci-cviii"));
    l.pageNumberType = 6;  // Arabic-Indic
    EXPECT_EQ(TQIndexLocatorString(l, {}, {}, 3, QStringLiteral("-")), QStringLiteral(u"١٠١-٨"));
    l.pageNumberType = 7;  // Persian
    EXPECT_EQ(TQIndexLocatorString(l, {}, {}, 3, QStringLiteral("-")), QStringLiteral(u"۱۰۱-۸"));
}

TEST(IndexLocatorText, PrefixesAndSuffixesFrameThePages) {
    TQIndexLocator l;
    l.pageNumber = 12;
    l.prefix = QStringLiteral("n. ");
    l.suffix = QStringLiteral("*");
    // The locator's own prefix and suffix sit inside the ones passed in: "[", "n. ", 12, "*", "
    // ff". Without a page count there is no range, so rule and dash have no effect.
    EXPECT_EQ(TQIndexLocatorString(l, QStringLiteral("["), QStringLiteral(" ff"), 3, QStringLiteral("-")),
              QStringLiteral("[n. 12* ff"));
}

}  // namespace kavrit
