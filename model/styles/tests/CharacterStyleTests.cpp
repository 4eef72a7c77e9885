/*
 * Checks the character style: a full base variation 0 and up to seven alternates that store only
 * their differences and read the rest from the base. The tests go from storage and fallback to
 * change reporting through start and end brackets, matching scores, copying and comparing,
 * built-in styles, the text summary, and archiving. Decoding is fed both by the archiver's output
 * and by hand-written XML with unusual variation lists. The test fonts are installed for the
 * length of each test, since styles create fonts as they are built.
 */
#include "model/styles/TQCharacterStyle.h"

#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/styles/TQCharacterStyleCache.h"
#include "model/styles/TQMappingStyleContext.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"
#include "base/tests/LogCapture.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace charstyletest;

namespace {

class CharacterStyleTest : public ::testing::Test {
protected:
    const TestFonts fonts_;

    static Ref<TQCharacterStyle> style() { return makeRef<TQCharacterStyle>(); }
    static Ref<const TQColorValue> red() { return TQColorValue::withRGBA(1, 0, 0); }
    // Reads through the fallback, so for an alternate without its own size this gives the base
    // size.
    static double size(const TQCharacterStyle& s, int v) { return s.mainFontSizeInVariation(v)->doubleValue(); }
};

TEST_F(CharacterStyleTest, NewStyleHoldsTheDefaultsInTheBaseOnly) {
    const auto s = style();
    EXPECT_EQ(s->name(), QStringLiteral("Helvetica Neue Regular 12"));
    EXPECT_TRUE(s->styleID().startsWith(QStringLiteral("TQCS-")));
    // The base holds an entry for every current attribute; the deprecated language key is the one
    // left out.
    EXPECT_EQ(s->variationDictionary(0).count(), 25u);
    EXPECT_FALSE(s->variationDictionary(0).containsKey(kCharacterLanguageKey_deprecated));
    EXPECT_FALSE(s->hasVariations());
    // Variations 1 to 7 are empty here, so these reads show the fallback to the base.
    for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v) {
        EXPECT_EQ(s->mainFontInVariation(v)->family(), QStringLiteral("Helvetica Neue"));
        EXPECT_EQ(size(*s, v), 12);
        EXPECT_EQ(s->fillTypeInVariation(v), TQFillType::fillTypeWithValue(1));
        EXPECT_EQ(s->ligaturesInVariation(v), TQBool::yes());
        EXPECT_EQ(s->supersubTypeInVariation(v), TQSupersubType::none());
        EXPECT_TRUE(s->textLanguageInVariation(v)->isNone());
        EXPECT_EQ(s->backgroundColorInVariation(v)->whiteComponent(), 1);
        EXPECT_FALSE(s->strokeWeightInVariation(v)->isAbsolute());
    }
    EXPECT_EQ(s->languageInVariation_deprecated(0), nullptr);

    EXPECT_EQ(
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("Times"), QStringLiteral("Bold"), 12.5, red())
            ->name(),
        QStringLiteral("Times Bold 12.5"));
    EXPECT_EQ(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"))->name(), QStringLiteral("Body"));
}

TEST_F(CharacterStyleTest, VariationListsOfAnyLengthGiveEightVariations) {
    auto bold = makeRef<Dictionary>(
        Dictionary{{kCharacterMainFontKey, font(QStringLiteral("Helvetica Neue"), QStringLiteral("Bold"))}});
    // The counts lie on both sides of eight: 0 and 3 must be padded, 12 must be cut.
    for (std::size_t count : {0u, 3u, 8u, 12u}) {
        std::vector<Ref<const Dictionary>> variations(count, bold);
        // A null first entry stands for a base with nothing given, which the constructor fills
        // with the 25 defaults. The guard is needed because a count of 0 has no first element.
        if (count > 0) variations[0] = nullptr;
        TQCharacterStyle s(QStringLiteral("s"), QString(), QString(), variations);
        EXPECT_EQ(s.variationDictionary(0).count(), 25u) << count;
        // Index 7 is reached only by lists of 8 and 12. With 0 or 3 entries variation 7 is empty
        // and its face comes from the base, Regular.
        EXPECT_EQ(s.hasVariation(7), count >= 8) << count;
        EXPECT_EQ(s.mainFontInVariation(7)->face(), count >= 8 ? QStringLiteral("Bold") : QStringLiteral("Regular"))
            << count;
    }
}

TEST_F(CharacterStyleTest, AlternatesKeepOnlyWhatDiffersFromTheBase) {
    const auto s = style();
    // Storing 14 against a base of 12 creates an entry in variation 3. Setting 12 afterwards
    // equals the base, so the entry is removed and the variation counts as empty again.
    s->setMainFontSizeInVariation(14, 3);
    EXPECT_TRUE(s->hasVariation(3));
    EXPECT_EQ(size(*s, 3), 14);
    EXPECT_EQ(size(*s, 2), 12);
    s->setMainFontSizeInVariation(12, 3);
    EXPECT_FALSE(s->hasVariation(3));
    EXPECT_FALSE(s->hasVariations());

    // The base keeps every key; out-of-range variations are logged and ignored.
    s->setAttributeForKeyInVariation(nullptr, kCharacterMainSizeKey, 0);
    EXPECT_EQ(size(*s, 0), 12);
    LogCapture log;
    s->setMainFontSizeInVariation(20, 8);
    s->setMainFontSizeInVariation(20, -1);
    // Index 8 is one past the last variation and -1 lies before the first, so there is one message
    // for each.
    EXPECT_EQ(log.messages(), QStringList(2, QStringLiteral("setAttribute:forKey:inVariation: bad variation")));
    EXPECT_FALSE(s->hasVariations());
    // The base is never counted as a variation, although it holds values.
    EXPECT_FALSE(s->hasVariation(0));
    EXPECT_FALSE(s->hasVariation(8));
}

TEST_F(CharacterStyleTest, ReadsFollowEveryChange) {
    const auto s = style();
    // Values are read before and after each change, so a result remembered from an earlier read
    // would show up as stale.
    s->setFillColorInVariation(red(), 2);
    EXPECT_TRUE(s->fillColorInVariation(2)->isEqual(*red()));
    EXPECT_EQ(s->fillColorInVariation(1)->whiteComponent(), 0);
    // Variation 1 has no colour of its own and turns blue with the base. Variation 2 keeps its red
    // until it is cleared, and then reads blue as well.
    s->setFillColorInVariation(TQColorValue::withRGBA(0, 0, 1), 0);
    EXPECT_EQ(s->fillColorInVariation(1)->rgba().Blue, 1);
    s->clearVariation(2);
    EXPECT_EQ(s->fillColorInVariation(2)->rgba().Blue, 1);
    s->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 4);
    // The score is read once before clearing, so the 0 expected afterwards proves that it is
    // worked out anew.
    EXPECT_EQ(s->variationMatchingScore(4), 4u);
    s->clearAllVariations();
    EXPECT_EQ(s->variationMatchingScore(4), 0u);
    EXPECT_EQ(s->lineTypeInVariation(4), TQLineType::lineTypeWithValue(0));
}

TEST_F(CharacterStyleTest, BaseFamilyChangeMovesAlternatesOfTheOldFamily) {
    const auto s = style();
    s->setMainFontInVariation(font(QStringLiteral("Helvetica Neue"), QStringLiteral("Bold")), 2);
    s->setMainFontInVariation(font(QStringLiteral("Courier"), QStringLiteral("Italic")), 5);
    s->setSecondaryFontInVariation(font(QStringLiteral("Helvetica Neue"), QStringLiteral("Italic")), 6);

    // The base moves from Helvetica Neue to Times. Variation 2 was in the old family, so it
    // becomes Times Bold with its face kept; variation 5 is Courier and stays; variation 1 has no
    // font and simply follows the base.
    s->setMainFontInVariation(font(QStringLiteral("Times"), QStringLiteral("Regular")), 0);
    EXPECT_TRUE(s->mainFontInVariation(2)->isEqual(*font(QStringLiteral("Times"), QStringLiteral("Bold"))));
    EXPECT_TRUE(s->mainFontInVariation(5)->isEqual(*font(QStringLiteral("Courier"), QStringLiteral("Italic"))));
    EXPECT_EQ(s->mainFontInVariation(1)->family(), QStringLiteral("Times"));
    // The secondary font follows only its own base.
    EXPECT_EQ(s->secondaryFontInVariation(6)->family(), QStringLiteral("Helvetica Neue"));

    // Another face of the same family moves nothing.
    s->setMainFontInVariation(font(QStringLiteral("Times"), QStringLiteral("Italic")), 0);
    EXPECT_EQ(s->mainFontInVariation(2)->face(), QStringLiteral("Bold"));
}

TEST_F(CharacterStyleTest, ChangesOutsideABracketAreReportedByTheNextOutermostEnd) {
    const auto s = style();
    // Made before any bracket is open. The change is remembered, the inner end returns false, and
    // the outermost end reports it.
    s->setTrackingInVariation(5, 0);
    s->startModification();
    s->startModification();
    EXPECT_FALSE(s->endModification());
    EXPECT_TRUE(s->endModification());

    // Names, shortcuts, IDs and cleaning do not count.
    s->setName(QStringLiteral("Other"));
    s->setShortcut(QStringLiteral("cmd-1"));
    s->setStyleID(TQCharacterStyle::generateUniqueStyleID());
    s->cleanRedundantVariations();
    // The earlier report also cleared the record of the change, otherwise this bracket would
    // return true because of the tracking set above.
    s->startModification();
    EXPECT_FALSE(s->endModification());
}

TEST_F(CharacterStyleTest, OverridesAreAppliedForTheStyleKeysOnly) {
    const auto s = style();
    // Two of the four entries end up in the variation. The language "none" equals the base value,
    // and the deprecated language key is not taken over.
    auto overrides = makeRef<Dictionary>(Dictionary{
        {kCharacterMainSizeKey, Number::withDouble(18)},
        {kCharacterCaseTypeKey, ObjectRef(TQCaseType::caseTypeWithValue(1))},
        {kTextLanguageKey, ObjectRef(TQTextLanguage::noneLanguage())},
        {kCharacterLanguageKey_deprecated, ObjectRef(TQLanguage::defaultInstance())},
    });
    EXPECT_TRUE(s->applyCharacterOverridesFromDictionaryVariation(*overrides, 1));
    EXPECT_EQ(s->variationDictionary(1).count(), 2u);
    EXPECT_EQ(size(*s, 1), 18);
    EXPECT_EQ(s->caseTypeInVariation(1), TQCaseType::caseTypeWithValue(1));
    // The same overrides a second time change nothing, and the result says whether something
    // changed.
    EXPECT_FALSE(s->applyCharacterOverridesFromDictionaryVariation(*overrides, 1));
}

TEST_F(CharacterStyleTest, CleaningAndClearingVariations) {
    const auto s = style();
    // Variations built with values equal to the base's, as old documents may hold them.
    auto redundant = makeRef<Dictionary>(
        Dictionary{{kCharacterMainSizeKey, Number::withInt(12)}, {kCharacterTrackingKey, Number::withInt(3)}});
    // The constructor keeps the lists as given, unlike the setters, which drop values equal to the
    // base. Size 12 is therefore stored in variations 1 and 2 until cleaning removes it; tracking
    // 3 differs from the base and stays.
    TQCharacterStyle t(QStringLiteral("t"), QString(), QString(), {nullptr, redundant, redundant});
    t.cleanRedundantVariations();
    EXPECT_EQ(t.variationDictionary(1).allKeys(), std::vector<QString>{kCharacterTrackingKey});
    EXPECT_EQ(t.variationDictionary(2).allKeys(), std::vector<QString>{kCharacterTrackingKey});
    t.startModification();
    EXPECT_FALSE(t.endModification());

    // Neither call has an effect: the base cannot be cleared, since the alternates fall back to
    // it, and 8 is out of range.
    t.clearVariation(0);
    t.clearVariation(8);
    EXPECT_EQ(t.variationDictionary(0).count(), 25u);
    t.clearVariation(1);
    EXPECT_FALSE(t.hasVariation(1));
    EXPECT_TRUE(t.hasVariation(2));
    t.clearAllVariations();
    EXPECT_FALSE(t.hasVariations());
    // Clearing counts as a change, unlike cleaning: variation 2 loses its tracking of 3, so reads
    // give another value, whereas cleaning leaves every read the same.
    t.startModification();
    EXPECT_TRUE(t.endModification());
}

TEST_F(CharacterStyleTest, AttributeIndexTable) {
    EXPECT_EQ(TQCharacterStyle::indexForCharacterAttributeKey(kCharacterColorKey), 7);
    EXPECT_EQ(TQCharacterStyle::indexForCharacterAttributeKey(kTextLanguageKey), 25);
    // An unknown key gives 0, the same number the loop below expects for index 0, so a result of 0
    // alone does not show that the key is known.
    EXPECT_EQ(TQCharacterStyle::indexForCharacterAttributeKey(QStringLiteral("paragraph-style")), 0);
    for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
        EXPECT_EQ(TQCharacterStyle::indexForCharacterAttributeKey(TQCharacterStyle::characterAttributeKeyForIndex(i)),
                  i);
    LogCapture log;
    EXPECT_EQ(TQCharacterStyle::characterAttributeKeyForIndex(26), QString());
    EXPECT_EQ(TQCharacterStyle::characterAttributeKeyForIndex(27), QString());
    EXPECT_EQ(TQCharacterStyle::characterAttributeKeyForIndex(-1), QString());
    // Three calls returned an empty key, but one message is expected in total. Callers have to
    // test the returned key and cannot rely on the log.
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("characterAttributeForIndex: unknown index")});
    EXPECT_EQ(style()->attributeAtIndexInVariation(26, 0), nullptr);
}

TEST_F(CharacterStyleTest, MatchingScores) {
    struct Case {
        const char* face;
        std::int32_t lineType;
        std::int32_t supersub;
        std::uint64_t score;
    };
    // The score is a sum of bits: bold adds 1, italic 2, and line type 1 or 17 adds 4, so bold
    // italic with line type 1 gives 7. Superscript or subscript value 2 adds 32, while line type 4
    // adds nothing. Line type 2 together with value 1 gives 24.
    const Case cases[] = {
        {"Regular", 0, 0, 0},  {"Bold", 0, 0, 1},     {"Italic", 0, 0, 2},   {"Bold Italic", 1, 0, 7},
        {"Regular", 17, 0, 4}, {"Regular", 2, 1, 24}, {"Regular", 4, 2, 32},
    };
    for (const Case& c : cases) {
        const auto f = font(QStringLiteral("Helvetica Neue"), QString::fromLatin1(c.face));
        EXPECT_EQ(TQCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(f.get(), c.lineType,
                                                                                                  c.supersub),
                  c.score)
            << c.face << " " << c.lineType << " " << c.supersub;
    }
    // A null font is allowed and adds no bits, which leaves 4 + 32.
    EXPECT_EQ(TQCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(nullptr, 1, 2), 36u);
}

TEST_F(CharacterStyleTest, PicksTheVariationSharingTheLargestBits) {
    const auto s = style();
    s->setMainFontInVariation(font(QStringLiteral("Helvetica Neue"), QStringLiteral("Bold")), 1);
    s->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 2);
    s->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 5);
    // The base scores 0, variation 1 scores 1, and variations 2 and 5 score 4. For a wanted score
    // of 5 the shared bits are 1 with variation 1 and 4 with variation 2; the larger number wins,
    // and the lower variation wins a tie.
    auto pick = [&](std::uint64_t score) { return s->matchVariationWithVariationMatcingValue(score)->value(); };
    EXPECT_EQ(pick(5), 2);  // underline outweighs bold; variation 5 ties with 2
    EXPECT_EQ(pick(1), 1);
    EXPECT_EQ(pick(32), 0);  // no common bits
    EXPECT_EQ(pick(0), 0);
}

TEST_F(CharacterStyleTest, RedundantOverrideKeys) {
    const auto s = style();
    s->setMainFontSizeInVariation(14, 2);
    auto overrides =
        makeRef<Dictionary>(Dictionary{{kCharacterMainSizeKey, Number::withInt(13)}, {kCharacterColorKey, red()}});
    // Without a variation key the overrides are measured against the base. Size 13 and red differ
    // from its 12 and black, so both are needed.
    EXPECT_TRUE(s->collectRedundentOverrideKeys(*overrides).empty());

    overrides->setObjectForKey(Number::withInt(14), kCharacterMainSizeKey);
    overrides->setObjectForKey(ObjectRef(TQBool::yes()), kCharacterKashidaKey);
    overrides->setObjectForKey(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(2)),
                               kCharacterStyleVariationKey);
    // Measured against variation 2, size 14 repeats its own value and kashida repeats what it
    // inherits from the base. Red still differs, and the variation key itself is not reported.
    EXPECT_EQ(s->collectRedundentOverrideKeys(*overrides),
              (std::vector<QString>{kCharacterMainSizeKey, kCharacterKashidaKey}));
    overrides->removeObjectForKey(kCharacterStyleVariationKey);
    // Back against the base, 14 differs from 12 and is needed again.
    EXPECT_EQ(s->collectRedundentOverrideKeys(*overrides), std::vector<QString>{kCharacterKashidaKey});
}

TEST_F(CharacterStyleTest, ApplyCopyAndCompare) {
    const auto a = style();
    a->setShortcut(QStringLiteral("cmd-1"));
    a->setFillColorInVariation(red(), 3);

    // Passing false keeps the style ID in the copy, passing true gives the copy a new one. The
    // comparisons below depend on this.
    const auto same = refCast<TQCharacterStyle>(a->copyStyle(false));
    EXPECT_NE(same.get(), a.get());
    EXPECT_EQ(same->styleID(), a->styleID());
    EXPECT_EQ(same->shortcut(), QStringLiteral("cmd-1"));
    const auto unique = refCast<TQCharacterStyle>(a->copyStyle(true));
    EXPECT_NE(unique->styleID(), a->styleID());

    EXPECT_TRUE(a->isEqualToCharacterStyle(*same, TQStyleComparison{}));
    EXPECT_FALSE(a->isEqualToStyle(*unique, TQStyleComparison{}));
    EXPECT_TRUE(a->isEqualToStyle(*unique, {.ignoreID = true}));
    EXPECT_FALSE(a->isDeeplyEqual(*unique, false));
    EXPECT_TRUE(a->isDeeplyEqual(*unique, true));

    // Shortcuts count for applyStyle only.
    same->setShortcut(QStringLiteral("cmd-2"));
    EXPECT_TRUE(a->isEqualToStyle(*same, TQStyleComparison{}));
    EXPECT_TRUE(a->isDeeplyEqual(*same, false));
    // This comparison includes the shortcut, which the two above leave out. That makes it the one
    // able to confirm a complete apply further down.
    EXPECT_FALSE(a->isEqualToCharacterStyle(*same, TQStyleComparison{}));

    const auto b = style();
    // An empty bracket uses up whatever change was left from building the style, so the later
    // bracket reports only what applyStyle did.
    b->startModification();
    b->endModification();
    EXPECT_TRUE(b->applyStyle(*same));
    EXPECT_TRUE(b->isEqualToCharacterStyle(*same, TQStyleComparison{}));
    EXPECT_TRUE(b->fillColorInVariation(3)->isEqual(*red()));
    b->startModification();
    EXPECT_TRUE(b->endModification());
    // Nothing differs any more, so applying the style again reports no change.
    EXPECT_FALSE(b->applyStyle(*same));

    // Only the shortcut differs: applied, but rendering did not change.
    same->setShortcut(QStringLiteral("cmd-3"));
    EXPECT_TRUE(b->applyStyle(*same));
    EXPECT_EQ(b->shortcut(), QStringLiteral("cmd-3"));
    b->startModification();
    EXPECT_FALSE(b->endModification());
}

TEST_F(CharacterStyleTest, FontsAndSubstitution) {
    // The missing family ends up in both the main and the secondary font, and the test fonts mark
    // it as substituted. Replacing the main font alone therefore does not clear the flag.
    const auto s =
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(kMissingFamily, QStringLiteral("Regular"), 12, red());
    EXPECT_TRUE(s->hasSubstitutedFonts());
    const auto fine = font(QStringLiteral("Times"), QStringLiteral("Regular"));
    s->setMainFontInVariation(fine, 0);
    EXPECT_TRUE(s->hasSubstitutedFonts());
    s->setSecondaryFontInVariation(fine, 0);
    EXPECT_FALSE(s->hasSubstitutedFonts());

    s->setMainFontInVariation(font(QStringLiteral("Times"), QStringLiteral("Bold")), 4);
    const auto fonts = s->getFonts();
    // The base contributes its main and secondary font even though both are the same object here,
    // and variation 4 adds its bold one. Equal fonts are not merged, and alternates without a font
    // of their own add nothing.
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0]->face(), QStringLiteral("Regular"));
    EXPECT_EQ(fonts[2]->face(), QStringLiteral("Bold"));
}

TEST_F(CharacterStyleTest, BuiltInStyles) {
    struct Case {
        Ref<TQCharacterStyle> style;
        const char* face;
        double size;
        double white;
    };
    const Case cases[] = {
        {TQCharacterStyle::systemCharacterStyle(), "Regular", 13, 0},
        {TQCharacterStyle::defaultCharacterStyle(), "Regular", 13, 0},
        {TQCharacterStyle::annotationDefaultCharacterStyle(), "Regular", 9, 0},
        {TQCharacterStyle::storyPointCharacterStyle(), "Regular", 11, 1},
        {TQCharacterStyle::defaultLineNumberingCharactareStyle(), "Bold", 11, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style->mainFontInVariation(0)->face(), QString::fromLatin1(c.face));
        EXPECT_EQ(size(*c.style, 0), c.size);
        EXPECT_EQ(c.style->fillColorInVariation(0)->whiteComponent(), c.white);
        // The built-in styles carry no ID, in contrast to a new style, which gets one with the
        // TQCS- prefix.
        EXPECT_TRUE(c.style->styleID().isEmpty());
    }
    EXPECT_EQ(TQCharacterStyle::storyPointCharacterStyle()->baselineShiftInVariation(0)->number(), 3);
    // These two agree in face, size and colour but must remain separate objects.
    EXPECT_NE(TQCharacterStyle::systemCharacterStyle().get(), TQCharacterStyle::defaultCharacterStyle().get());
    // Repeated calls return one shared object, so changing it would affect every holder.
    EXPECT_EQ(TQCharacterStyle::defaultCharacterStyle().get(), TQCharacterStyle::defaultCharacterStyle().get());
}

TEST_F(CharacterStyleTest, AnnotationStyleIsAChangeableCopy) {
    const auto annotation = TQCharacterStyle::annotationCharacterStyle();
    EXPECT_TRUE(annotation->styleID().startsWith(QStringLiteral("TQCS-")));
    EXPECT_NE(annotation.get(), TQCharacterStyle::annotationDefaultCharacterStyle().get());
    EXPECT_TRUE(annotation->isEqualToStyle(*TQCharacterStyle::annotationDefaultCharacterStyle(), {.ignoreID = true}));
    // The annotation style is shared beyond this test, so its content and ID are saved here and
    // put back at the end.
    const auto original = refCast<TQCharacterStyle>(annotation->copyStyle(false));

    // Declared before the token so that the counter outlives the observer that refers to it.
    int posted = 0;
    ObserverToken token;
    token.observe(TQCharacterStyleAnnotationCharacterStyleChanged, nullptr, [&](const Notification& n) {
        EXPECT_EQ(n.object, nullptr);
        ++posted;
    });
    const auto other = style();
    other->setMainFontSizeInVariation(10, 0);
    TQCharacterStyle::setAnnotationCharacterStyle(*other);
    EXPECT_EQ(posted, 1);
    // The object stays the same and takes over the other style's content and ID, so references
    // already held see the new values.
    EXPECT_EQ(TQCharacterStyle::annotationCharacterStyle().get(), annotation.get());
    EXPECT_EQ(size(*annotation, 0), 10);
    EXPECT_EQ(annotation->styleID(), other->styleID());
    TQCharacterStyle::setAnnotationCharacterStyle(*original);
}

TEST_F(CharacterStyleTest, SummaryOfAVariation) {
    const auto s = style();
    EXPECT_EQ(s->summeryForVariation(0), QStringLiteral("Main font: Helvetica Neue Regular 12.000\n"
                                                        "No secondary font\n"
                                                        "Fill colour: black\n"
                                                        "No stroke\n"
                                                        "No line\n"
                                                        "No background\n"
                                                        "Default direction\n"
                                                        "Position: Normal\n"
                                                        "Baseline shift: 0 pt\n"
                                                        "Ligatures on\n"
                                                        "Kashida on\n"
                                                        "OpenType: All features off\n"
                                                        "Case: None"));
    // Variation 1 changes the lines that the base prints in their "No ..." or default form. Once a
    // line type is set, its stroke gets a line of its own, giving 14 lines in place of 13 and
    // moving the later ones down by one.
    s->setMainFontSizeInVariation(12.5f, 1);
    s->setSecondaryFontScriptInVariation(TQScript::scriptWithValue(1), 1);
    s->setSecondaryFontScaleInVariation(150, 1);
    s->setStrokeTypeInVariation(TQStrokeType::strokeTypeWithValue(1), 1);
    s->setStrokeWeightInVariation(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(2, true), 1);
    s->setLineTypeInVariation(TQLineType::lineTypeWithValue(1), 1);
    s->setLineStrokeTypeInVariation(TQStrokeType::strokeTypeWithValue(1), 1);
    s->setLineStrokeWeightInVariation(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(50, false), 1);
    s->setBaselineShiftInVariation(TQFloat::floatWithNumber(-2.6), 1);
    s->setLigaturesInVariation(TQBool::no(), 1);
    const QStringList lines = s->summeryForVariation(1).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], QStringLiteral("Main font: Helvetica Neue Regular 12.500"));
    // The secondary size is the main size times the scale: 12.5 at 150% is 18.75, shown as 19.
    EXPECT_EQ(lines[1], QStringLiteral("Secondary font: Helvetica Neue Regular 19 (150%), Script: Hebrew"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Stroke type: "))) << lines[3].toStdString();
    // An absolute weight is printed in points, while the relative one of the line stroke is
    // printed as a percentage.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(", Colour: black, Weight: 2.00 pt"))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QStringLiteral("Line: Underline"));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(", Weight: 50.00 %"))) << lines[5].toStdString();
    // The shift of -2.6 is rounded to a whole number and not cut to -2.
    EXPECT_EQ(lines[9], QStringLiteral("Baseline shift: -3 pt"));
    EXPECT_EQ(lines[10], QStringLiteral("Ligatures off"));
}

TEST_F(CharacterStyleTest, ArchiveRoundTrip) {
    const auto a = style();
    // The name holds characters that XML must escape, so the round trip covers escaping too.
    a->setName(QStringLiteral("Emphasis & <more>"));
    a->setShortcut(QStringLiteral("cmd-e"));
    a->setMainFontInVariation(font(QStringLiteral("Helvetica Neue"), QStringLiteral("Italic")), 1);
    // These fractions are exact in binary, so the decoded colour can be compared without a
    // tolerance.
    a->setFillColorInVariation(TQColorValue::withRGBA(0.5, 0.25, 0.125), 7);
    a->setStrokeWeightInVariation(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(1.5, true), 2);
    a->setOpentypeFeaturesInVariation(TQOpenTypeFeatures::featuresWithValue(3), 2);
    a->setBaselineShiftInVariation(TQFloat::floatWithNumber(2), 2);
    a->setTrackingInVariation(-40, 3);
    a->setKashidaInVariation(TQBool::no(), 0);
    const auto b = style();

    // The first style appears twice, to show that the archive stores references and not copies.
    const Ref<FileWrapper> wrapper = archiveStyles({a, b, a});
    const QByteArray xml = mainXML(wrapper);
    EXPECT_TRUE(xml.contains("<character-style")) << xml.constData();
    EXPECT_TRUE(xml.contains("<char-color")) << xml.constData();
    // Two pooled styles with eight variations each make 16; storing the repeated style twice would
    // give 24. Empty variations may be written as a self-closing tag, so both forms are counted.
    EXPECT_EQ(xml.count("<variation>") + xml.count("<variation/>"), 16) << xml.constData();

    const auto decoded = unarchiveStyles(wrapper);
    ASSERT_EQ(decoded.size(), 3u);
    ASSERT_TRUE(decoded[0] && decoded[1]);
    // Both references lead back to a single decoded object.
    EXPECT_EQ(decoded[0].get(), decoded[2].get());
    EXPECT_TRUE(decoded[0]->isEqualToCharacterStyle(*a, TQStyleComparison{}));
    EXPECT_TRUE(decoded[1]->isEqualToCharacterStyle(*b, TQStyleComparison{}));
    {
        LogCapture log;  // every value compares deeply without the logging fallback
        EXPECT_TRUE(decoded[0]->isDeeplyEqual(*a, false));
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(decoded[0]->trackingInVariation(3)->intValue(), -40);
    EXPECT_TRUE(decoded[0]->textLanguageInVariation(0)->isNone());
}

TEST_F(CharacterStyleTest, DecodedStylesAreMatchedInTheInstalledContext) {
    const auto known = style();
    // Archived before the context is installed, so the same data can be decoded in both of its
    // modes.
    const auto wrapper = archiveStyles({known});
    auto context = makeRef<TQMappingStyleContext>();
    context->addStyle(known);
    TQCharacterStyle::setStyleContextOverride(context.get());
    const auto matched = unarchiveStyles(wrapper);
    context->setIsDuplicating(true);
    const auto duplicated = unarchiveStyles(wrapper);
    // The override is a plain pointer to a local context, so it is removed before the assertions,
    // which may leave the test early.
    TQCharacterStyle::setStyleContextOverride(nullptr);
    ASSERT_EQ(matched.size(), 1u);
    // The decoder returns the style already known to the context, not a new equal one.
    EXPECT_EQ(matched[0].get(), known.get());
    ASSERT_EQ(duplicated.size(), 1u);
    EXPECT_EQ(duplicated[0].get(), known.get());  // equal with the ID ignored
}

// An archive of one style "cs-0" with the given variations, and a second style "cs-1" whose
// variations may refer to the first.
QByteArray archiveXML(const QByteArray& variations, const QByteArray& secondVariations = {}) {
    auto style = [](const char* ref, const QByteArray& body) {
        return "<character-style ref='" + QByteArray(ref) +
               "'><name>n</name><shortcut></shortcut><unique-id>TQCS-x</unique-id><variations>" + body +
               "</variations></character-style>";
    };
    // The root names its elements by the refs of the pooled styles, so decoding yields two styles
    // in this order.
    return "<?xml version='1.0' encoding='UTF-8'?>\n"
           "<archive writer-version='20' compatibility-version='18'><pooled-objects>" +
           style("cs-0", variations) + style("cs-1", secondVariations) +
           "</pooled-objects><root><element>cs-0</element><element>cs-1</element></root></archive>";
}

// Puts the XML into a package under the file name the unarchiver reads, so the text takes the same
// path as a real archive.
std::vector<Ref<TQCharacterStyle>> decode(const QByteArray& xml) {
    auto package = FileWrapper::directoryWithFileWrappers();
    package->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    return unarchiveStyles(package);
}

TEST_F(CharacterStyleTest, DecodingPadsAndTrimsTheVariations) {
    for (int count : {0, 3, 10}) {
        QByteArray variations;
        // Each variation gets its own size, 20 plus its index, so a size tells which variation it
        // came from.
        for (int i = 0; i < count; ++i)
            variations += "<variation><main-font-size value='" + QByteArray::number(20 + i) + "'/></variation>";
        const auto decoded = decode(archiveXML(variations));
        ASSERT_EQ(decoded.size(), 2u) << count;
        ASSERT_TRUE(decoded[0]) << count;
        const auto& s = *decoded[0];
        EXPECT_EQ(size(s, 0), count ? 20 : 12) << count;
        // With three entries variation 2 has 22 and variation 7 falls back to the base's 20. With
        // ten, variation 7 has 27, and the last two are dropped. With none, the default of 12
        // applies throughout.
        EXPECT_EQ(size(s, 2), count >= 3 ? 22 : size(s, 0)) << count;
        EXPECT_EQ(size(s, 7), count >= 8 ? 27 : size(s, 0)) << count;
        // The XML gives the base one attribute at most; the other keys are filled in from the
        // defaults.
        EXPECT_EQ(s.variationDictionary(0).count(), 25u) << count;
    }
}

TEST_F(CharacterStyleTest, DecodingDropsValuesOfTheWrongType) {
    // "lang" names a character style instead of a language.
    const auto decoded =
        decode(archiveXML("<variation/>", "<variation><lang>cs-0</lang></variation>"
                                          "<variation><lang>cs-0</lang><tracking value='4'/></variation>"));
    ASSERT_EQ(decoded.size(), 2u);
    ASSERT_TRUE(decoded[1]);
    // The base must not be left without a language, so the default "none" takes the place of the
    // rejected value.
    EXPECT_TRUE(decoded[1]->textLanguageInVariation(0)->isNone());
    // Only the wrong value is dropped; the tracking beside it in the same variation survives.
    EXPECT_EQ(decoded[1]->variationDictionary(1).allKeys(), std::vector<QString>{kCharacterTrackingKey});
}

TEST_F(CharacterStyleTest, CacheKeepsOneStylePerContent) {
    TQCharacterStyleCache cache;
    const auto a = style();
    const auto sameContent = refCast<TQCharacterStyle>(a->copyStyle(true));
    EXPECT_EQ(cache.addOrMatchStyleIgnoreID(a, true).get(), a.get());
    // With false the ID counts, so a copy with a new ID is added although its content is the same.
    EXPECT_EQ(cache.addOrMatchStyleIgnoreID(sameContent, false).get(), sameContent.get());
    EXPECT_EQ(cache.styles().size(), 2u);
    const auto third = refCast<TQCharacterStyle>(a->copyStyle(true));
    // With true the ID is ignored and the style added first is returned. The third style itself
    // does not enter the cache.
    EXPECT_EQ(cache.addOrMatchStyleIgnoreID(third, true).get(), a.get());
    // The name is part of the compared content, so after the renaming no match is found and the
    // style is added as the third entry.
    third->setName(QStringLiteral("Renamed"));
    EXPECT_EQ(cache.addOrMatchStyleIgnoreID(third, true).get(), third.get());
    EXPECT_EQ(cache.styles().size(), 3u);
}

}  // namespace

}  // namespace kavrit
