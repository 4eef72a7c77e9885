/*
 * Checks the attributed-string helpers of the layout: removing line separators, laying character
 * attributes over a text, finding the total-pages character and capitalizing the first letter. The
 * tests build short strings and look at text, at attributes by index, or at object identity. Where
 * two get() results are compared, equal contents are not enough: an unchanged input has to come
 * back as the very same object. For style variations the same comparison relies on one shared
 * instance per value.
 */
#include "layout/TQLayoutStringAdditions.h"

#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(LayoutStringAdditions, StrippingLineBreaks) {
    const auto plain = makeRef<AttributedString>(QStringLiteral("one line"));
    EXPECT_EQ(attributedStringByStrippingLineBreaks(plain).get(), plain.get());
    const auto broken = makeRef<AttributedString>(QStringLiteral("\u2028two\u2028lines\u2028"));
    EXPECT_EQ(attributedStringByStrippingLineBreaks(broken)->string(), QStringLiteral("twolines"));
    // The source keeps its 3 + 5 letters and three separators, 11 in all, so stripping works on a
    // copy.
    EXPECT_EQ(broken->length(), 11u);
}

TEST(LayoutStringAdditions, ApplyingAttributesKeepsOnlyVariations) {
    const auto variation = [](std::int32_t v) {
        return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(v));
    };
    AttributedString s(QStringLiteral("ab"),
                       makeRef<Dictionary>(Dictionary{{kCharacterColorKey, String::with("red")},
                                                      {kCharacterStyleVariationKey, variation(2)}}));
    // Indexes 0 and 1 now carry a color and variation 2, while 2 and 3 carry no attributes.
    s.appendAttributedString(AttributedString(QStringLiteral("cd")));
    const Dictionary applied{{kMarkerKey, Number::withInt(1)}, {kCharacterStyleVariationKey, variation(3)}};
    const Ref<AttributedString> result = attributedStringByApplyingCharacterAttributesAndMappingVariations(s, applied);
    // The applied set replaces a run's attributes instead of merging with them, so the color is
    // lost; only the variation survives.
    EXPECT_FALSE(result->attributeAtIndex(kCharacterColorKey, 0));
    EXPECT_EQ(result->attributeAtIndex(kCharacterStyleVariationKey, 0).get(), variation(2).get()) << "its own";
    EXPECT_EQ(result->attributeAtIndex(kCharacterStyleVariationKey, 3).get(), variation(3).get()) << "the default";
    EXPECT_TRUE(result->attributeAtIndex(kMarkerKey, 3));
    // This overload changes s in place. An empty set offers no default, so "cd" stays without a
    // variation; had the earlier call written its 3 into s, that value would be kept here and the
    // check would fail.
    applyCharacterAttributesAndMapVariations(s, Dictionary());
    EXPECT_FALSE(s.attributeAtIndex(kCharacterStyleVariationKey, 3));
}

TEST(LayoutStringAdditions, VariationOfARunIsKept) {
    const auto variation = [](std::int32_t v) {
        return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(v));
    };
    AttributedString s(QStringLiteral("ab"),
                       makeRef<Dictionary>(Dictionary{{kCharacterStyleVariationKey, variation(3)}}));
    s.appendAttributedString(AttributedString(QStringLiteral("cd")));
    // The values are swapped against the test above, own 3 and applied 2, so picking the larger or
    // smaller one cannot pass both.
    applyCharacterAttributesAndMapVariations(s, Dictionary{{kCharacterStyleVariationKey, variation(2)}});
    EXPECT_EQ(s.attributeAtIndex(kCharacterStyleVariationKey, 0).get(), variation(3).get());
    EXPECT_EQ(s.attributeAtIndex(kCharacterStyleVariationKey, 2).get(), variation(2).get());
}

TEST(LayoutStringAdditions, TotalPagesAlsoInCells) {
    EXPECT_TRUE(
        containesTotalNumberOfPagesCharacter(AttributedString(QStringLiteral("of ") + QChar(TQTotalPagesCharacter))));
    EXPECT_FALSE(
        containesTotalNumberOfPagesCharacter(AttributedString(QStringLiteral("page ") + QChar(TQPageNumberCharacter))));
    const auto cellText = makeRef<AttributedString>(QString(QChar(TQTotalPagesCharacter)));
    const auto cell = makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), cellText);
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{cell},
                                        *TQTableGrid::gridWithTotalWidth(50, 1, false), 0, 0, 9);
    AttributedString footer(QStringLiteral("x") + QChar(TQTableCharacter));
    EXPECT_FALSE(containesTotalNumberOfPagesCharacter(footer)) << "a table character without its table";
    // The range is location 1, length 1: just the table character after "x". The search reaches
    // the cell text through this attribute.
    footer.addAttributeValueRange(kInlineTableKey, table, {1, 1});
    EXPECT_TRUE(containesTotalNumberOfPagesCharacter(footer));
}

TEST(LayoutStringAdditions, Capitalizing) {
    const auto plain = makeRef<AttributedString>(QStringLiteral("istanbul"));
    // The locale decides the capital: Turkish maps i to the dotted U+0130, English to a plain I.
    EXPECT_EQ(attributedStringByCapitalizingWithLocale(plain, QLocale(QLocale::Turkish))->string(),
              QStringLiteral("\u0130stanbul"));
    EXPECT_EQ(attributedStringByCapitalizingWithLocale(plain, QLocale(QLocale::English))->string(),
              QStringLiteral("Istanbul"));
    const auto upper = makeRef<AttributedString>(QStringLiteral("Done"));
    EXPECT_EQ(attributedStringByCapitalizingWithLocale(upper, QLocale(QLocale::English)).get(), upper.get());
    // A digit has no capital, and the search does not move on to the "s".
    const auto digit = makeRef<AttributedString>(QStringLiteral("1st"));
    EXPECT_EQ(attributedStringByCapitalizingWithLocale(digit, QLocale(QLocale::English)).get(), digit.get());
    // Two code points but three UTF-16 units; converting only the first unit would see half a pair
    // and miss the letter.
    const auto deseret = makeRef<AttributedString>(QString::fromUcs4(U"\U00010428x", 2));
    EXPECT_EQ(attributedStringByCapitalizingWithLocale(deseret, QLocale(QLocale::English))->string(),
              QString::fromUcs4(U"\U00010400x", 2))
        << "a surrogate pair is one code point";
}

}  // namespace kavrit
