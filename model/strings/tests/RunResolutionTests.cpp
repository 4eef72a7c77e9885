/*
 * Checks how a run's attribute dictionary is resolved: a value in the run itself wins, and
 * otherwise the run's style is asked in the run's variation. The fixture supplies a character
 * style whose tracking differs by variation, so the value that comes back shows which source
 * answered. Further tests cover override counts, the flag returned along with a style, and the
 * sorting of keys into kinds. The last ones install and remove the global edit delegate through
 * its hook.
 */
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "model/strings/tests/ModelStringTestSupport.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

class RunResolution : public ::testing::Test {
protected:
    // Declared before the style, so it is built first and destroyed last.
    const charstyletest::TestFonts fonts_;
    // Tracking is set in variation 0 and variation 2 with different strings. The test framework
    // makes a new fixture for each test, so a test may change this style without affecting the
    // others.
    Ref<TQCharacterStyle> style = [] {
        auto s = makeRef<TQCharacterStyle>();
        s->setAttributeForKeyInVariation(box("base tracking"), kCharacterTrackingKey, 0);
        s->setAttributeForKeyInVariation(box("bold tracking"), kCharacterTrackingKey, 2);
        return s;
    }();
    ObjectRef variation2 = ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(2));
};

TEST_F(RunResolution, CharacterValuesOverrideFirstThenTheStyleInTheRunsVariation) {
    const ObjectRef override = box("run tracking");
    struct Case {
        const char* what;
        Ref<const Dictionary> attributes;
        const char* expected;  // null for nothing
    };
    // A Null object under the style key is not the same as a missing key, yet both give nothing
    // unless the run has its own value. With no variation key the style answers from variation 0.
    const Case cases[] = {
        {"override", attrs({{kCharacterStyleKey, style}, {kCharacterTrackingKey, override}}), "run tracking"},
        {"style, base variation", attrs({{kCharacterStyleKey, style}}), "base tracking"},
        {"style, variation 2", attrs({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, variation2}}),
         "bold tracking"},
        {"null style, not overridden", attrs({{kCharacterStyleKey, Null::null()}}), nullptr},
        {"null style, overridden", attrs({{kCharacterStyleKey, Null::null()}, {kCharacterTrackingKey, override}}),
         "run tracking"},
        {"no style", AttributedString::emptyAttributes(), nullptr},
    };
    for (const Case& c : cases) {
        const ObjectRef value = resolveCharacterAttribute(*c.attributes, kCharacterTrackingKey);
        // A null expectation means the result itself must be null; the others compare by value.
        if (!c.expected)
            EXPECT_FALSE(value) << c.what;
        else
            EXPECT_TRUE(value && value->isEqual(*box(c.expected))) << c.what;
    }
}

TEST_F(RunResolution, FontsAndTheRestOfTheKinds) {
    // The font is set in variation 2, the one that the styled run below names.
    style->setMainFontInVariation(charstyletest::font(QStringLiteral("Base"), QStringLiteral("Regular")), 2);
    const auto runFont = charstyletest::font(QStringLiteral("Run"), QStringLiteral("Bold"));
    const auto styled = attrs({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, variation2}});
    EXPECT_EQ(resolveMainFont(*styled)->family(), QStringLiteral("Base"));
    // Compares pointers: the run's own font object comes back, not an equal copy.
    EXPECT_EQ(resolveMainFont(*attrs({{kCharacterStyleKey, style}, {kCharacterMainFontKey, runFont}})).get(),
              runFont.get());
    EXPECT_FALSE(resolveSecondaryFont(*AttributedString::emptyAttributes()));
    EXPECT_FALSE(opentypeFeatures(*attrs({{kCharacterStyleKey, Null::null()}})));

    auto section = makeRef<TQSectionStyle>(QStringLiteral("Columns"));
    section->setColumnCount(boxInt(3));
    const auto sectioned = attrs({{kSectionStyleKey, section}});
    EXPECT_TRUE(resolveSectionAttribute(*sectioned, kColumnCountOverride)->isEqual(*boxInt(3)));
    // The run's 2 beats the section style's 3.
    EXPECT_TRUE(resolveSectionAttribute(*attrs({{kSectionStyleKey, section}, {kColumnCountOverride, boxInt(2)}}),
                                        kColumnCountOverride)
                    ->isEqual(*boxInt(2)));
    // The run has a section style but no page or paragraph style. The page lookup finds nothing
    // even for a key that the section style can answer.
    EXPECT_FALSE(resolvePageAttribute(*sectioned, kColumnCountOverride));
    EXPECT_FALSE(resolveParagraphAttribute(*sectioned, xml_alignment));
}

TEST_F(RunResolution, OverrideCountsAndStylesWithTheirFlag) {
    const auto run = attrs({{kCharacterStyleKey, style},
                            {kCharacterTrackingKey, box("t")},
                            {kCharacterColorKey, box("red")},
                            {xml_alignment, box("left")},
                            {kListAttributeOverride_2, box("level 2")},
                            {kListStyleKey, box("list")}});
    // Tracking and color are the two character overrides, and alignment is the one paragraph
    // override. The style keys and the list override add to neither count.
    EXPECT_EQ(countCharacterStyleOverrides(*run), 2u);
    EXPECT_EQ(countParagraphStyleOverrides(*run), 1u);
    EXPECT_FALSE(hasSectionStyleOverrides(*run));
    EXPECT_FALSE(hasPageStyleOverrides(*run));

    // Starts as false, so the true below must have been written by the call. It reports whether
    // the run has overrides of that kind, apart from whether a style was found.
    bool flag = false;
    EXPECT_EQ(getCharacterStyle(*run, flag).get(), style.get());
    EXPECT_TRUE(flag);
    // There is no paragraph style, so the result is null, but the alignment override still makes
    // the flag true.
    EXPECT_FALSE(getParagraphStyle(*run, flag));
    EXPECT_TRUE(flag);
    // Without a list level there is no list style, whatever list keys the run holds.
    flag = true;
    EXPECT_FALSE(getListStyle(*run, flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(hasListStyleOverrides(*run));
    // Works on a copy because run is const. Adding list level 2 is the only change, and it is
    // enough to make the list style visible and, with the level 2 override present, the flag true.
    auto listed = makeRef<Dictionary>(*run);
    listed->setObjectForKey(boxInt(2), kListLevel);
    EXPECT_TRUE(getListStyle(*listed, flag)->isEqual(*box("list")));
    EXPECT_TRUE(flag);
}

TEST(AttributeKeyKinds, ParagraphAndCharacterKeys) {
    EXPECT_TRUE(isParagraphAttributeKey(xml_alignment));
    // The style key itself belongs to the paragraph kind, along with the attributes that override
    // the style.
    EXPECT_TRUE(isParagraphAttributeKey(xml_paragraph_style));
    EXPECT_FALSE(isParagraphAttributeKey(kCharacterColorKey));
    EXPECT_TRUE(isCharacterAttributeKey(kCharacterColorKey));
    EXPECT_TRUE(isCharacterAttributeKey(kMarkerKey));
    EXPECT_FALSE(isCharacterAttributeKey(xml_alignment));
    EXPECT_FALSE(isCharacterAttributeKey(kHyperlinkKey));
}

// Answers what the editing code asks of the application.
class TestDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return QStringLiteral("/tmp/Learned Spellings.xml"); }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return nullptr; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    // Every code maps to the default language, and the reverse lookup below gives 1033 for every
    // language, so the two are not inverses.
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 1033; }
    bool resolveRTFFontTable(Object&, bool, bool) const override { return true; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::withRGBA(0, 0, 1); }
};

TEST(EditGlobalDelegate, AskedBeforeOneIsSetItRaises) {
    {
        // The inner block ends this empty hook before the real delegate is installed further down.
        const ScopedHook<TQEditGlobalDelegate*> none(TQEditGlobalDelegateManager::delegateHook());
        // Caught by hand because the name and reason are checked too. ADD_FAILURE reports the case
        // where nothing is raised.
        try {
            TQEditGlobalDelegateManager::delegate();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kInternalInconsistencyException);
            EXPECT_EQ(e.reason(), QStringLiteral("TQEditGlobalDelegate not set"));
        }
    }
    TestDelegate delegate;
    // The delegate is declared before the hook that points to it, so the hook is destroyed first.
    const ScopedHook<TQEditGlobalDelegate*> installed(TQEditGlobalDelegateManager::delegateHook(), &delegate);
    // Compares addresses: the manager hands back the installed object itself.
    EXPECT_EQ(&TQEditGlobalDelegateManager::delegate(), &delegate);
    EXPECT_EQ(TQEditGlobalDelegateManager::delegate().rtfLanguageCodeForLanguage(*TQTextLanguage::noneLanguage()),
              1033);
    // TestDelegate does not override this one, so the answer comes from the base class.
    EXPECT_FALSE(TQEditGlobalDelegateManager::delegate().characterAttributesUI());
}

}  // namespace

}  // namespace kavrit
