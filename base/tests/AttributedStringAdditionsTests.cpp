/*
 * Checks helpers that edit and inspect an AttributedString: adding and removing a closing U+0003,
 * splitting text into ranges at a separator, and testing or rewriting attributes run by run.
 */
#include "base/TQAttributedStringAdditions.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {
Ref<const Dictionary> attrs(const char* key, int value) {
    return makeRef<Dictionary>(Dictionary{{QString::fromLatin1(key), boxInt(value)}});
}
}  // namespace

TEST(AttributedStringAdditions, EndOfText) {
    AttributedString s(QStringLiteral("ab"), attrs("k", 1));
    appendEOTIfNeeded(s);
    // The second call finds U+0003 at the end and adds nothing. The added character takes the
    // attributes of the one before it.
    appendEOTIfNeeded(s);
    ASSERT_EQ(s.string(), QStringLiteral("ab\u0003"));
    EXPECT_TRUE(s.attributesAtIndex(2)->isEqual(*attrs("k", 1)));
    // This variant drops the last character whatever it is, while deleteEOTifNeeded looks first,
    // so its second call below leaves "ab" alone.
    EXPECT_EQ(attributedStringByDeletingEOT(AttributedString(QStringLiteral("xy")))->string(), QStringLiteral("x"));
    EXPECT_EQ(attributedStringByDeletingEOT(AttributedString())->length(), 0u);
    deleteEOTifNeeded(s);
    deleteEOTifNeeded(s);
    EXPECT_EQ(s.string(), QStringLiteral("ab"));
    AttributedString empty;
    appendEOT(empty);
    EXPECT_EQ(empty.attributesAtIndex(0)->count(), 0u);
}

TEST(AttributedStringAdditions, RangesOfComponents) {
    // Two separators give three ranges, empty ones included: "a,b," ends with {4, 0}, at the
    // text's length.
    struct Case {
        const char* text;
        std::vector<Range> ranges;
    } cases[] = {
        {"a,b,", {{0, 1}, {2, 1}, {4, 0}}},
        {"abc", {{0, 3}}},
        {"", {{0, 0}}},
        {",,", {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            rangesOfComponantsSeperatedByString(AttributedString(QString::fromLatin1(c.text)), QStringLiteral(",")),
            c.ranges)
            << c.text;
    // With no separator in the text, the result holds the very object passed in, not a copy.
    auto whole = makeRef<const AttributedString>(QStringLiteral("abc"));
    EXPECT_EQ(componentsSeparatedByString(whole, QStringLiteral(","))[0].get(), whole.get());
}

TEST(AttributedStringAdditions, AttributeStartingAtOffsetAndMapping) {
    AttributedString s(QStringLiteral("aaabbb"), attrs("k", 1));
    s.setAttributesRange(attrs("k", 2), Range{3, 3});
    EXPECT_TRUE(attributeStartingAtOffset(s, QStringLiteral("k"), 0));
    EXPECT_FALSE(attributeStartingAtOffset(s, QStringLiteral("k"), 1));
    EXPECT_TRUE(attributeStartingAtOffset(s, QStringLiteral("k"), 3));
    EXPECT_FALSE(attributeStartingAtOffset(s, QStringLiteral("missing"), 3));

    std::vector<Range> seen;
    // Runs reach the callback clipped to the range: 0 to 2 arrives as {1, 2} and 3 to 5 as {3, 2}.
    // A null result leaves the run as it was.
    mapAttributesInRange(s, Range{1, 4}, [&](const Dictionary& d, Range r) -> Ref<const Dictionary> {
        seen.push_back(r);
        return d.intForKey(QStringLiteral("k")) == 2 ? attrs("k", 1) : Ref<const Dictionary>();
    });
    EXPECT_EQ(seen, (std::vector<Range>{{1, 2}, {3, 2}}));
    Range run;
    // Indexes 3 and 4 now have k = 1 in a separate but equal dictionary, and equal neighbours join
    // into one run. Index 5 keeps k = 2.
    s.attributesAtIndex(0, &run);
    EXPECT_EQ(run, (Range{0, 5}));
}

}  // namespace kavrit
