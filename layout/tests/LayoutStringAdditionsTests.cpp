#include "layout/TQLayoutStringAdditions.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(LayoutStringAdditions, StrippingLineBreaks) {
    const auto plain = makeRef<AttributedString>(QStringLiteral("one line"));
    EXPECT_EQ(attributedStringByStrippingLineBreaks(plain).get(), plain.get());
    const auto broken = makeRef<AttributedString>(QStringLiteral("\u2028two\u2028lines\u2028"));
    EXPECT_EQ(attributedStringByStrippingLineBreaks(broken)->string(), QStringLiteral("twolines"));
    EXPECT_EQ(broken->length(), 11u);
}

TEST(LayoutStringAdditions, ApplyingAttributesKeepsOnlyVariations) {
    const auto variation = [](std::int32_t v) {
        return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(v));
    };
    AttributedString s(QStringLiteral("ab"),
                       makeRef<Dictionary>(Dictionary{{kCharacterColorKey, String::with("red")},
                                                      {kCharacterStyleVariationKey, variation(2)}}));
    s.appendAttributedString(AttributedString(QStringLiteral("cd")));
    const Dictionary applied{{kMarkerKey, Number::withInt(1)}, {kCharacterStyleVariationKey, variation(3)}};
    const Ref<AttributedString> result = attributedStringByApplyingCharacterAttributesAndMappingVariations(s, applied);
    EXPECT_FALSE(result->attributeAtIndex(kCharacterColorKey, 0));
    EXPECT_EQ(result->attributeAtIndex(kCharacterStyleVariationKey, 0).get(), variation(2).get()) << "its own";
    EXPECT_EQ(result->attributeAtIndex(kCharacterStyleVariationKey, 3).get(), variation(3).get()) << "the default";
    EXPECT_TRUE(result->attributeAtIndex(kMarkerKey, 3));
    applyCharacterAttributesAndMapVariations(s, Dictionary());
    EXPECT_FALSE(s.attributeAtIndex(kCharacterStyleVariationKey, 3));
}

}  // namespace kavrit
