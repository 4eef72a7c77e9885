/*
 * Checks how a text run's attributes, its character style and the chosen variation of that style
 * are merged into one record. The fixture builds a style whose variation 2 departs from the base
 * in font, ligatures, OpenType features and line type, and wraps it in a run dictionary to which
 * tests add overrides. A record is built either resolved, with gaps filled from the style, or from
 * the run alone when the second constructor argument is true. Keys passed as mixed stay empty in
 * both modes.
 */
#include "model/styles/TQAppliedCharacterAttributes.h"

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace charstyletest;

namespace {

class AppliedCharacterAttributesTest : public ::testing::Test {
protected:
    // Installs the test fonts before SetUp builds the style. It is declared before the style, so
    // it is also destroyed after it.
    const TestFonts fonts_;
    void SetUp() override {
        style = makeRef<TQCharacterStyle>();
        // Variation 2 differs from the base in four attributes, so a test can tell whether a value
        // came from the variation or from the base.
        style->setMainFontInVariation(font(QStringLiteral("Helvetica Neue"), QStringLiteral("Bold")), 2);
        style->setLigaturesInVariation(TQBool::no(), 2);
        style->setOpentypeFeaturesInVariation(TQOpenTypeFeatures::featuresWithValue(6), 2);
        style->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 2);
    }
    // Returns a fresh dictionary on each call, so a test may add overrides to it freely, but the
    // style inside is the shared one. With the default of -1 the variation key is left out, which
    // a resolved record reads as variation 0.
    Ref<Dictionary> run(int variation = -1) const {
        auto d = makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, style}});
        if (variation >= 0)
            d->setObjectForKey(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(variation)),
                               kCharacterStyleVariationKey);
        return d;
    }
    // Every field of a resolved record against the style's values in a variation.
    static void expectFromStyle(const TQAppliedCharacterAttributes& a, const TQCharacterStyle& s, int v) {
        // Both sides are dereferenced, so this helper suits resolved records only. A record of the
        // run alone would have a null font here.
        EXPECT_TRUE(a.mainFont()->isEqual(*s.mainFontInVariation(v)));
        EXPECT_TRUE(a.mainFontSize()->isEqual(*s.mainFontSizeInVariation(v)));
        EXPECT_TRUE(a.secondaryFont()->isEqual(*s.secondaryFontInVariation(v)));
        // Enum values are compared directly, whereas fonts, numbers and colours go through isEqual
        // because equal values may sit in different objects.
        EXPECT_EQ(a.secondaryFontScript(), s.secondaryFontScriptInVariation(v));
        EXPECT_TRUE(a.secondaryFontScale()->isEqual(*s.secondaryFontScaleInVariation(v)));
        EXPECT_EQ(a.direction(), s.directionInVariation(v));
        EXPECT_EQ(a.fillType(), s.fillTypeInVariation(v));
        EXPECT_TRUE(a.fillColor()->isEqual(*s.fillColorInVariation(v)));
        EXPECT_EQ(a.strokeType(), s.strokeTypeInVariation(v));
        EXPECT_TRUE(a.strokeColor()->isEqual(*s.strokeColorInVariation(v)));
        EXPECT_TRUE(a.strokeWeight()->isEqual(*s.strokeWeightInVariation(v)));
        EXPECT_EQ(a.lineType(), s.lineTypeInVariation(v));
        EXPECT_EQ(a.lineStrokeType(), s.lineStrokeTypeInVariation(v));
        EXPECT_TRUE(a.lineStrokeColor()->isEqual(*s.lineStrokeColorInVariation(v)));
        EXPECT_TRUE(a.lineStrokeWeight()->isEqual(*s.lineStrokeWeightInVariation(v)));
        EXPECT_EQ(a.backgroundType(), s.backgroundTypeInVariation(v));
        EXPECT_TRUE(a.backgroundColor()->isEqual(*s.backgroundColorInVariation(v)));
        EXPECT_EQ(a.supersubType(), s.supersubTypeInVariation(v));
        EXPECT_TRUE(a.baselineShift()->isEqual(*s.baselineShiftInVariation(v)));
        EXPECT_TRUE(a.tracking()->isEqual(*s.trackingInVariation(v)));
        // The record keeps ligatures, kashida and the OpenType features as plain values while the
        // style keeps objects, hence the unwrapping on the style's side. Plain values have no null
        // state, so "absent" reads as false or 0.
        EXPECT_EQ(a.ligatures(), s.ligaturesInVariation(v)->boolValue());
        EXPECT_EQ(a.kashida(), s.kashidaInVariation(v)->boolValue());
        EXPECT_EQ(a.opentypeFeatures(), s.opentypeFeaturesInVariation(v)->value());
        EXPECT_EQ(a.caseType(), s.caseTypeInVariation(v));
    }

    Ref<TQCharacterStyle> style;
};

TEST_F(AppliedCharacterAttributesTest, ResolvesFromTheStyleAndItsVariation) {
    const auto base = TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*run());
    EXPECT_EQ(base->characterStyle().get(), style.get());
    // The run names no variation, yet the resolved record reports variation 0 and not null.
    EXPECT_EQ(base->styleVariation(), TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    expectFromStyle(*base, *style, 0);
    EXPECT_TRUE(base->ligatures());

    const auto alternate = TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*run(2));
    expectFromStyle(*alternate, *style, 2);
    // Literal values back up the comparison above, which would also pass if the style's own
    // getters wrongly returned the base for variation 2.
    EXPECT_EQ(alternate->mainFont()->face(), QStringLiteral("Bold"));
    EXPECT_FALSE(alternate->ligatures());
    EXPECT_EQ(alternate->opentypeFeatures(), 6u);
}

TEST_F(AppliedCharacterAttributesTest, OverridesWinOverTheStyle) {
    auto attributes = run(2);
    // The run says 20 where the style gives 12, and turns ligatures on where variation 2 turns
    // them off.
    attributes->setObjectForKey(Number::withDouble(20), kCharacterMainSizeKey);
    attributes->setObjectForKey(ObjectRef(TQBool::yes()), kCharacterLigaturesKey);
    attributes->setObjectForKey(TQColorValue::withRGBA(1, 0, 0), kCharacterBackgroundColorKey);
    const auto a = TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*attributes);
    EXPECT_EQ(a->mainFontSize()->doubleValue(), 20);
    EXPECT_TRUE(a->ligatures());
    EXPECT_EQ(a->backgroundColor()->rgba().Red, 1);
    // An override displaces its own key only: the bold face and line type 1 still come from
    // variation 2.
    EXPECT_EQ(a->mainFont()->face(), QStringLiteral("Bold"));
    EXPECT_EQ(a->lineType(), TQLineType::lineTypeWithValue(1));
}

TEST_F(AppliedCharacterAttributesTest, WithNilAttributesAllowedOnlyTheRunCounts) {
    auto attributes = run();
    attributes->setObjectForKey(ObjectRef(TQBool::yes()), kCharacterLigaturesKey);
    attributes->setObjectForKey(TQOpenTypeFeatures::featuresWithValue(1), kCharacterOpenTypeFeatureKey);
    attributes->setObjectForKey(Number::withInt(7), kCharacterTrackingKey);
    // The second argument switches off filling from the style. The style itself is still recorded,
    // but its font and fill type are not read.
    const TQAppliedCharacterAttributes a(*attributes, true);
    EXPECT_EQ(a.characterStyle().get(), style.get());
    // Without a variation key the field stays null in this mode, where a resolved record would
    // give variation 0.
    EXPECT_EQ(a.styleVariation(), nullptr);
    EXPECT_EQ(a.mainFont(), nullptr);
    EXPECT_EQ(a.fillType(), nullptr);
    EXPECT_EQ(a.tracking()->intValue(), 7);
    // The run sets ligatures to yes and the features to 1, yet these two stay at false and 0 in
    // this mode, while the tracking of 7 is taken over.
    EXPECT_FALSE(a.ligatures());
    EXPECT_EQ(a.opentypeFeatures(), 0u);

    // Without a style, nothing is resolved.
    const auto empty = TQAppliedCharacterAttributes::appliedAttributesWithAttributes(Dictionary());
    EXPECT_EQ(empty->mainFont(), nullptr);
    EXPECT_FALSE(empty->kashida());
}

TEST_F(AppliedCharacterAttributesTest, MixedKeysStayEmptyAndAreToldFromKeysNotSet) {
    // The third argument lists the mixed keys. Variation 2 has a bold main font, but a mixed key
    // blocks the fallback for that key alone, so the size is still filled in.
    const TQAppliedCharacterAttributes resolved(*run(2), false, {kCharacterMainFontKey});
    EXPECT_EQ(resolved.mainFont(), nullptr) << "not taken from the style";
    EXPECT_TRUE(resolved.mainFontSize());
    EXPECT_TRUE(resolved.isMixed(kCharacterMainFontKey));
    EXPECT_FALSE(resolved.isNotSet(kCharacterMainSizeKey)) << "no key is not set when resolved";

    auto attributes = run();
    attributes->setObjectForKey(Number::withInt(7), kCharacterTrackingKey);
    attributes->setObjectForKey(Number::withDouble(12), kCharacterMainSizeKey);
    // Three states meet here. The size is present as 12 but mixed, so its field is null without
    // counting as not set; tracking is set; baseline shift is neither set nor mixed, so it alone
    // is not set.
    const TQAppliedCharacterAttributes partial(*attributes, true, {kCharacterMainSizeKey});
    EXPECT_EQ(partial.mainFontSize(), nullptr);
    EXPECT_FALSE(partial.isNotSet(kCharacterMainSizeKey));
    EXPECT_FALSE(partial.isNotSet(kCharacterTrackingKey));
    EXPECT_TRUE(partial.isNotSet(kCharacterBaselineShiftKey));

    // Mixed and not set differ.
    const TQAppliedCharacterAttributes notSet(*run(), true);
    const TQAppliedCharacterAttributes mixed(*run(), true, {kCharacterMainSizeKey});
    // Both records have a null size, so comparing the fields alone would call them equal. The
    // mixed keys have to take part in the comparison.
    EXPECT_FALSE(notSet.isEqualToAppliedCharacterAttributes(&mixed));
    EXPECT_TRUE(mixed.isEqualToAppliedCharacterAttributes(
        makeRef<const TQAppliedCharacterAttributes>(*run(), true, QSet<QString>{kCharacterMainSizeKey}).get()));
}

TEST_F(AppliedCharacterAttributesTest, Equality) {
    const auto attributes = run(2);
    const auto a = TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*attributes);
    EXPECT_TRUE(a->isEqualToAppliedCharacterAttributes(
        TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*attributes).get()));
    EXPECT_FALSE(a->isEqualToAppliedCharacterAttributes(nullptr));

    struct Change {
        const char* what;
        QString key;
        ObjectRef value;
    };
    // Each entry alters one key of the run with variation 2: features 6 to 7, variation 2 to 3,
    // size 12 to 13, shift 0 to 1. The last one swaps in a copy of the same style, which must
    // still make the records differ.
    const Change changes[] = {
        {"opentype", kCharacterOpenTypeFeatureKey, TQOpenTypeFeatures::featuresWithValue(7)},
        {"variation", kCharacterStyleVariationKey,
         ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(3))},
        {"size", kCharacterMainSizeKey, Number::withDouble(13)},
        {"baseline", kCharacterBaselineShiftKey, TQFloat::floatWithNumber(1)},
        {"style", kCharacterStyleKey, makeRef<TQCharacterStyle>(*style, false)},
    };
    for (const Change& c : changes) {
        // Starting from a new copy keeps the changes from piling up, so a failure points to the
        // one key named by the message.
        auto changed = makeRef<Dictionary>(*attributes);
        changed->setObjectForKey(c.value, c.key);
        EXPECT_FALSE(a->isEqualToAppliedCharacterAttributes(
            TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*changed).get()))
            << c.what;
    }
    // Equal values in other objects are equal.
    auto sameValues = makeRef<Dictionary>(*attributes);
    // A shift of 0 and a size of 12 are what variation 2 already yields. The dictionary gains two
    // keys, but the resolved record must not differ.
    sameValues->setObjectForKey(TQFloat::floatWithNumber(0), kCharacterBaselineShiftKey);
    sameValues->setObjectForKey(Number::withInt(12), kCharacterMainSizeKey);
    EXPECT_TRUE(a->isEqualToAppliedCharacterAttributes(
        TQAppliedCharacterAttributes::appliedAttributesWithAttributes(*sameValues).get()));

    // Records of the run alone: missing fields on both sides are equal.
    const TQAppliedCharacterAttributes left(*attributes, true);
    const TQAppliedCharacterAttributes right(*attributes, true);
    EXPECT_TRUE(left.isEqualToAppliedCharacterAttributes(&right));
    // Same dictionary, different mode: one record has empty fields where the other was filled from
    // the style.
    EXPECT_FALSE(left.isEqualToAppliedCharacterAttributes(a.get()));
}

}  // namespace

}  // namespace kavrit
