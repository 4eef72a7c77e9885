/*
 * Exercises the list style model through a googletest fixture: level lookup and filling, change
 * tracking, redundant paragraph overrides, comparison and copying, shared styles, and XML
 * archiving. Most tests start from the nine-level style that mixed() builds over two character
 * styles owned by the fixture, so object identity can be checked as well as equality. The
 * fixture's Services member installs attribute codings, test fonts and an in-memory archive round
 * trip, which the archive and reload tests rely on. Tests that expect a rendering change, or its
 * absence, bracket their edits with startModification() and endModification() and check the
 * latter's result.
 */
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQStyleSet.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "model/styles/tests/ListStyleTestSupport.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace liststyletest;

namespace {

// Returns an owning reference, so callers that pass .get() keep the dictionary alive only until
// the end of the full expression that calls this.
Ref<const Dictionary> attributes(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(Dictionary(entries));
}

// googletest builds a fresh fixture for each test, so the hooks, fonts and both character styles
// are made anew and no test sees another's changes. Members are destroyed in reverse order, so the
// fixture lets go of its styles before the hooks are taken down.
class ListStyleTest : public ::testing::Test {
protected:
    // Services (and the test font kind) before the styles below are made, so their fonts are of that kind.
    const Services services_;

    Ref<TQCharacterStyle> bullets = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Bullets"));
    Ref<TQCharacterStyle> numbers = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Numbers"));

    // Bullets at level 1, numbers in brackets below.
    Ref<TQListStyle> mixed() {
        // Position in the array sets the level number: index 0 is level 1 and index 8 is level 9.
        TQListStyle::LevelArray levels;
        levels.push_back(
            TQListLevelAttributes::make(18, 18, 0, 9, 0, attributes({{kCharacterStyleKey, bullets}}).get()));
        // Margins are 18 times the level and indents 20 times, so level 2 has 36 and 40, level 4
        // has 72 and 80, and level 9 has 162 and 180. Tests below depend on these numbers.
        for (int i = 2; i <= 9; ++i)
            levels.push_back(TQListLevelAttributes::make(18 * i, 20 * i, 4, 0, 4,
                                                         attributes({{kCharacterStyleKey, numbers}}).get()));
        // Each call makes a new style with a new ID, yet all of them share the fixture's bullets
        // and numbers objects.
        return makeRef<TQListStyle>(QStringLiteral("Mixed"), TQListStyle::generateUniqueStyleID(), std::move(levels));
    }
};

}  // namespace

TEST_F(ListStyleTest, DefaultLevelsAreNineAlikeBullets) {
    const auto style = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Plain"), bullets);
    ASSERT_EQ(style->levelAttributes().size(), 9u);
    // The expected attributes are built separately with their own dictionary, so the loop checks
    // equality by value, not identity.
    const auto expected = TQListLevelAttributes::make(9, 9, 0, 9, 0, attributes({{kCharacterStyleKey, bullets}}).get());
    for (const auto& level : style->levelAttributes()) EXPECT_TRUE(level->isEqual(*expected));
    EXPECT_TRUE(style->styleID().startsWith(QStringLiteral("TQLS-")));
    EXPECT_EQ(style->name(), QStringLiteral("Plain"));
    EXPECT_EQ(style->description(), QStringLiteral("Plain:") + style->styleID());
}

// Levels count from 1 while the array counts from 0, so 0 and 10 are the nearest values outside
// the range at either end. Both the getter and the setter must throw for them.
TEST_F(ListStyleTest, LevelsByNumberAndOutOfRange) {
    const auto style = mixed();
    EXPECT_EQ(style->listLevelAttributesForLevel(1), style->levelAttributes().front());
    EXPECT_EQ(style->listLevelAttributesForLevel(9), style->levelAttributes().back());
    for (std::int32_t bad : {0, 10, -1}) {
        EXPECT_THROW(style->listLevelAttributesForLevel(bad), Exception) << bad;
        EXPECT_THROW(style->setListLevelAttributesForLevel(style->levelAttributes()[0], bad), Exception) << bad;
    }
    // The loop above already fails if 10 does not throw, so this block only inspects the
    // exception's name and the start of its reason.
    try {
        style->listLevelAttributesForLevel(10);
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kRangeException);
        EXPECT_TRUE(e.reason().startsWith(QStringLiteral("TQListStyle listLevelAttributesForLevel")));
    }
}

// Covers two gaps at once: a null entry at level 2 and no entries at all for levels 3 to 9. Both
// get default attributes built from the symbol attributes of level 1, here numbers, while level 1
// keeps its own values.
TEST_F(ListStyleTest, ShortLevelArraysAreFilledUp) {
    TQListStyle::LevelArray levels{
        TQListLevelAttributes::make(1, 2, 3, 0, 1, attributes({{kCharacterStyleKey, numbers}}).get()), nullptr};
    const auto style = makeRef<TQListStyle>(QStringLiteral("Short"), QStringLiteral("TQLS-x"), std::move(levels));
    ASSERT_EQ(style->levelAttributes().size(), 9u);
    const auto filler = TQListStyle::defaultLevelAttributes(attributes({{kCharacterStyleKey, numbers}}).get());
    for (std::int32_t level = 2; level <= 9; ++level)
        EXPECT_TRUE(style->listLevelAttributesForLevel(level)->isEqual(*filler));
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->marginPosition(), 1);
}

TEST_F(ListStyleTest, OnlyReplacingTheArrayMarksRendering) {
    const auto style = mixed();
    style->startModification();
    // Replacing one level takes effect, as the null symbol attributes show, but endModification()
    // still returns false. Only the whole-array setter with different contents makes it return
    // true.
    style->setListLevelAttributesForLevel(TQListLevelAttributes::make(0, 0, 0, 0, 0, nullptr), 3);
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(style->listLevelAttributesForLevel(3)->symbolCharacterAttributes(), nullptr);

    style->startModification();
    // Setting the array to what it already holds does not count as a change, and neither do a new
    // name or a new ID.
    style->setLevelAttributes(style->levelAttributes());
    style->setName(QStringLiteral("Renamed"));
    style->setStyleID(TQListStyle::generateUniqueStyleID());
    EXPECT_FALSE(style->endModification());

    style->startModification();
    // Works on a copy of the array, so the style itself still holds the old level 9 when the
    // setter compares the two.
    auto levels = style->levelAttributes();
    levels[8] = TQListLevelAttributes::make(1, 1, 1, 1, 1, nullptr);
    style->setLevelAttributes(levels);
    EXPECT_TRUE(style->endModification());
    EXPECT_EQ(style->listLevelAttributesForLevel(9)->symbolFormat(), 1);
}

TEST_F(ListStyleTest, RedundantOverrideKeysNeedAListLevel) {
    const auto style = mixed();
    // 54 is level 3's own margin in mixed(), 18 * 3, so this override changes nothing at level 3.
    // The 55 below differs by one and must be kept.
    const auto sameMargin =
        TQListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(54);
    const auto otherMargin =
        TQListLevelAttributesOverride::emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(55);

    Dictionary paragraph{{kListAttributeOverride_3, sameMargin},
                         {kListAttributeOverride_1, TQListLevelAttributesOverride::emptyOverride()}};
    // With no list level in the paragraph, not even the empty override is reported.
    EXPECT_TRUE(style->collectRedundentOverrideKeys(paragraph).empty());

    // Once a list level is present, overrides for other levels are examined too: the value is 2,
    // yet keys 1 and 3 are returned. An empty override is redundant at whichever level it sits.
    paragraph.setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(2)), kListLevel);
    EXPECT_EQ(style->collectRedundentOverrideKeys(paragraph),
              (std::vector<QString>{kListAttributeOverride_1, kListAttributeOverride_3}));

    paragraph.setObjectForKey(otherMargin, kListAttributeOverride_3);
    paragraph.setObjectForKey(sameMargin, kListAttributeOverride_4);  // level 4's margin is 72
    EXPECT_EQ(style->collectRedundentOverrideKeys(paragraph), (std::vector<QString>{kListAttributeOverride_1}));
}

TEST_F(ListStyleTest, ComparingApplyingAndCopying) {
    const auto style = mixed();
    // The flag asks for a new ID: false keeps the original's, true generates another. Name and
    // levels are equal in both copies.
    const auto copy = refCast<TQListStyle>(style->copyStyle(false));
    const auto unique = refCast<TQListStyle>(style->copyStyle(true));
    ASSERT_TRUE(copy && unique);
    EXPECT_NE(copy.get(), style.get());
    EXPECT_EQ(copy->styleID(), style->styleID());
    EXPECT_NE(unique->styleID(), style->styleID());
    EXPECT_TRUE(style->isEqualToStyle(*copy, TQStyleComparison{}));
    EXPECT_FALSE(style->isEqualToStyle(*unique, TQStyleComparison{}));
    EXPECT_TRUE(style->isEqualToStyle(*unique, {.ignoreID = true}));
    EXPECT_TRUE(style->isDeeplyEqual(*unique, true));
    EXPECT_FALSE(style->isDeeplyEqual(*unique, false));
    // Same name but default bullet levels, so ignoring the ID is not enough to make the two equal.
    EXPECT_FALSE(style->isEqualToStyle(*TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Mixed"), bullets),
                                       {.ignoreID = true}));

    // applyStyle() returns whether anything changed. Applying an equal style returns false.
    EXPECT_FALSE(copy->applyStyle(*style));
    unique->startModification();
    EXPECT_TRUE(unique->applyStyle(*style));
    EXPECT_FALSE(unique->endModification());  // only the ID differed
    EXPECT_EQ(unique->styleID(), style->styleID());

    // Here the levels differ as well, so the modification does report a rendering change, and
    // afterwards the two are equal with the ID included.
    const auto plain = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Plain"), bullets);
    plain->startModification();
    EXPECT_TRUE(plain->applyStyle(*style));
    EXPECT_TRUE(plain->endModification());
    EXPECT_TRUE(plain->isEqualToStyle(*style, TQStyleComparison{}));
}

TEST_F(ListStyleTest, SharedListStyles) {
    const auto d = TQListStyle::defaultListStyle();
    // Comparing the references checks that repeated calls hand out one shared object, not equal
    // copies.
    EXPECT_EQ(d, TQListStyle::defaultListStyle());
    EXPECT_EQ(d->name(), TQEnumLocalizedString("Default"));
    EXPECT_EQ(d->listLevelAttributesForLevel(5)->symbolCharacterAttributes()->objectForKey(kCharacterStyleKey),
              ObjectRef(TQCharacterStyle::defaultCharacterStyle()));
    const auto a = TQListStyle::annotationListStyle();
    EXPECT_EQ(a, TQListStyle::annotationListStyle());
    EXPECT_EQ(a->name(), QStringLiteral("annotationListStyle"));
    EXPECT_EQ(a->listLevelAttributesForLevel(1)->symbolCharacterAttributes()->objectForKey(kCharacterStyleKey),
              ObjectRef(TQCharacterStyle::annotationCharacterStyle()));
    EXPECT_NE(a->styleID(), d->styleID());
}

TEST_F(ListStyleTest, RelatedStylesAreTheSymbolStyles) {
    const auto style = mixed();
    TQStyleSet set(QStringLiteral("Related"));
    style->addRelatedStylesToStyleSet(set);
    ASSERT_EQ(set.listStyles().size(), 1u);
    EXPECT_EQ(set.listStyles()[0].get(), style.get());
    // Nine levels refer to symbol styles, but numbers, used by eight of them, is added once. The
    // order follows the levels, so bullets from level 1 comes first.
    ASSERT_EQ(set.characterStyles().size(), 2u);
    EXPECT_EQ(set.characterStyles()[0].get(), bullets.get());
    EXPECT_EQ(set.characterStyles()[1].get(), numbers.get());
    EXPECT_EQ(style->uiName(&set), QStringLiteral("Mixed"));
    // Without a style set the name gets a U+25C6 diamond and a space in front; with a set that
    // contains the style it stays plain.
    EXPECT_EQ(style->uiName(nullptr), QString(QChar(0x25C6)) + QStringLiteral(" Mixed"));
}

TEST_F(ListStyleTest, PooledFormRoundTrips) {
    const auto style = mixed();
    const QByteArray xml = mainXML(*styleArray({style}));
    // The ID is generated on each run, so it is spliced into the expected text. The 18 is level
    // 1's margin.
    EXPECT_TRUE(xml.contains("<list-style ref='ls-0'><name>Mixed</name><unique-id>" + style->styleID().toUtf8() +
                             "</unique-id><levels><level-attributes><margin-pos value='18'/>"))
        << xml.constData();
    EXPECT_EQ(xml.count("<level-attributes>"), 9);
    EXPECT_TRUE(xml.contains("<character-style>cs-0</character-style>"));

    const ObjectRef back =
        roundTrip(*styleArray({style}), TQXMLNSArrayBuilder::builderWithElementBuilder(TQListStyle::xmlBuilder()));
    const auto* array = dynamic_cast<const Array*>(back.get());
    ASSERT_TRUE(array && array->count() == 1);
    const auto decoded = TQStyleCast<TQListStyle>(array->objectAtIndex(0));
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded.get(), style.get());
    EXPECT_EQ(decoded->styleID(), style->styleID());
    EXPECT_TRUE(decoded->isDeeplyEqual(*style, true));
    // Without the flag the symbol styles compare as objects, and the decoded ones are new objects.
    EXPECT_FALSE(decoded->isDeeplyEqual(*style, false));
    // The same false passes at this depth: level attributes compare equal although their symbol
    // styles are different objects.
    for (std::int32_t level = 1; level <= 9; ++level)
        EXPECT_TRUE(decoded->listLevelAttributesForLevel(level)->isDeeplyEqual(
            *style->listLevelAttributesForLevel(level), false));
}

TEST_F(ListStyleTest, DecodingMatchesInTheDocumentEnvironment) {
    const auto style = mixed();
    auto set = makeRef<TQStyleSet>(QStringLiteral("Document"));
    // Puts the list style and both of its symbol styles into the environment's set, which lets
    // decoding find them there.
    style->addRelatedStylesToStyleSet(*set);
    const auto environment = makeRef<TQDocumentStyleEnvironment>(set);
    const ObjectRef back =
        roundTrip(*styleArray({style}), TQXMLNSArrayBuilder::builderWithElementBuilder(TQListStyle::xmlBuilder()),
                  environment.get());
    const auto* array = dynamic_cast<const Array*>(back.get());
    ASSERT_TRUE(array && array->count() == 1);
    // Decoding yields the very object already in the set, unlike the round trip without an
    // environment, which makes a new one.
    EXPECT_EQ(array->objectAtIndex(0).get(), style.get());
    // No context override for list styles may remain once decoding has finished.
    EXPECT_EQ(TQStyle::styleContextOverrideForKind(TQStyleKind::List), nullptr);
}

TEST_F(ListStyleTest, ReloadingResolvesSymbolStylesInTheEnvironment) {
    const auto style = mixed();
    // The environment's set holds styles equal to the symbol styles but not the same objects.
    const auto bulletsThere = refCast<TQCharacterStyle>(bullets->copyStyle(false));
    const auto numbersThere = refCast<TQCharacterStyle>(numbers->copyStyle(false));
    auto set = makeRef<TQStyleSet>(QStringLiteral("Other document"));
    set->addCharacterStyle(bulletsThere);
    set->addCharacterStyle(numbersThere);
    const auto environment = makeRef<TQDocumentStyleEnvironment>(set);

    style->startModification();
    style->reloadInternalsWithEnvironment(*environment);
    // Swapping symbol styles for equal ones does not count as a rendering change.
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey),
              bulletsThere.get());
    for (std::int32_t level = 2; level <= 9; ++level)
        EXPECT_EQ(
            style->listLevelAttributesForLevel(level)->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey),
            numbersThere.get());
    // The indent of level 4, 20 * 4, survives the trip, so values other than the symbol styles are
    // kept.
    EXPECT_EQ(style->listLevelAttributesForLevel(4)->indentPosition(), 80);
}

// A reload whose archive trip fails keeps every value.
TEST_F(ListStyleTest, FailedReloadKeepsTheSymbolStyles) {
    const auto style = mixed();
    const auto environment = makeRef<TQDocumentStyleEnvironment>(makeRef<TQStyleSet>(QStringLiteral("Other document")));
    LogCapture log;
    {
        // Replaces the fixture's round trip hook for this block only. The log capture is already
        // in place, so the message written during the reload is caught.
        const ScopedHook failing(
            TQStyleModelServices::archiveRoundTripHook(),
            [](const Object&, const Ref<TQXMLObjectBuilding>&, TQXMLUnarchiverEnvironment*) -> ObjectRef {
                TQRaise(kInternalInconsistencyException, QStringLiteral("archive failed"));
            });
        // The exception raised in the hook must not escape from here: the failure is logged and
        // the style keeps pointing at the original bullets.
        style->reloadInternalsWithEnvironment(*environment);
    }
    EXPECT_EQ(style->listLevelAttributesForLevel(1)->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey),
              bullets.get());
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(log.messages().front().startsWith(QStringLiteral("archiveRoundTrip: the in-memory archive failed")));
}

}  // namespace kavrit
