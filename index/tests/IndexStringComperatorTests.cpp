// The order of sort texts: slices, numbers by value, escapes, and the locale comparison.

#include "index/TQIndexStringComperator.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// One row of the table. The expected value is matched exactly, so a comparison must return -1, 0
// or 1 and not just the right sign.
struct Order {
    const char16_t* first;
    const char16_t* second;
    std::int32_t sortingType;
    bool escapes;
    int expected;
};

// The escapes flag fills both remaining options of the braced argument, so rows turn them on or
// off together.
int compare(const Order& c, const TQIndexLocaleComparator& root) {
    return TQIndexCompareSortStrings(QString::fromUtf16(c.first), QString::fromUtf16(c.second),
                                     {c.sortingType, c.escapes, c.escapes}, root.comparison());
}

}  // namespace

TEST(IndexSortStrings, SlicesOrderTextsLetterByLetterAndWordByWord) {
    const TQIndexLocaleComparator root(std::nullopt);
    constexpr std::int32_t simple = 0, letters = 1, words = 2;
    // The first pair shows the difference between the types. By letters the space is ignored, and
    // "Newark" precedes "NewYork" because a comes before y. By words "New" ends first and sorts
    // ahead of "Newark", which gives 1.
    const Order cases[] = {
        {u"Newark", u"New York", letters, false, -1},
        {u"Newark", u"New York", words, false, 1},
        {u"Chapter 2", u"Chapter 10", letters, false, -1},
        {u"Chapter 2", u"Chapter 10", words, false, -1},
        {u"007", u"7", letters, false, 0},
        {u"Smith, John", u"Smith John", letters, false, -1},
        {u"Smith, John", u"Smith John", words, false, -1},
        {u"/.NET", u"Apple", letters, true, -1},
        {u"/.NET", u"NET", letters, false, 0},
        {u"A-level", u"Alevel", letters, false, 0},
        {u"(note)", u"Apple", letters, false, -1},
        {u"7 Samurai", u"Apple", letters, false, -1},
        {u"", u"", letters, false, 0},
        {u"", u"a", letters, false, -1},
        {u"-b", u"a", simple, false, -1},
        // Digit runs past any integer compare by value; Arabic-Indic and Persian digits by theirs.
        {u"99999999999999999999999", u"100000000000000000000000", letters, false, -1},
        {u"000000000000000000000000012", u"12", letters, false, 0},
        {u"٣", u"12", letters, false, -1},
        {u"۱۲", u"12", letters, false, 0},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // texts and type tell which row failed.
    for (const Order& c : cases)
        EXPECT_EQ(compare(c, root), c.expected)
            << QString::fromUtf16(c.first).toStdString() << " / " << QString::fromUtf16(c.second).toStdString()
            << " type " << c.sortingType;
}

TEST(IndexSortStrings, TheLocaleComparisonIgnoresCaseFirstAndIsTotal) {
    const TQIndexLocaleComparator root(std::nullopt);
    // The accent outweighs case: both the small and the capital plain spelling must come before
    // the accented one.
    EXPECT_LT(root.compare(QStringLiteral("emile"), QStringLiteral("Émile")), 0);
    EXPECT_LT(root.compare(QStringLiteral("Emile"), QStringLiteral("Émile")), 0);
    EXPECT_LT(root.compare(QStringLiteral("apple"), QStringLiteral("Art")), 0);
    // Texts that differ only in case are ordered, not equal.
    EXPECT_NE(root.compare(QStringLiteral("emile"), QStringLiteral("Emile")), 0);
    EXPECT_EQ(root.compare(QStringLiteral("emile"), QStringLiteral("emile")), 0);
    // Swapping the arguments must negate the result exactly, which a sort needs for a consistent
    // order.
    EXPECT_EQ(root.compare(QStringLiteral("emile"), QStringLiteral("Emile")),
              -root.compare(QStringLiteral("Emile"), QStringLiteral("emile")));
}

TEST(IndexSortStrings, TheLocaleOrdersScripts) {
    const QString latin = QStringLiteral("Zebra");
    const QString hebrew = QStringLiteral(u"אבא");
    const QString arabic = QStringLiteral(u"باب");
    const TQIndexLocaleComparator root(std::nullopt);
    EXPECT_LT(root.compare(latin, hebrew), 0);
    EXPECT_LT(root.compare(hebrew, arabic), 0);
    // The same three words are compared again under another locale. Arabic now has to precede both
    // Latin and Hebrew, although the root order puts it last.
    const TQIndexLocaleComparator ar(QLocale(QStringLiteral("ar")));
    EXPECT_LT(ar.compare(arabic, latin), 0);
    EXPECT_LT(ar.compare(arabic, hebrew), 0);
    // Hebrew moves ahead of Latin here but keeps its root place before Arabic.
    const TQIndexLocaleComparator he(QLocale(QStringLiteral("he")));
    EXPECT_LT(he.compare(hebrew, latin), 0);
    EXPECT_LT(he.compare(hebrew, arabic), 0);
}

}  // namespace kavrit
