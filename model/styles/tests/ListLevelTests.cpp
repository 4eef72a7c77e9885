/*
 * Checks the levels of a list style and the overrides a paragraph may lay over them, from symbol
 * text to XML. A TQListLevelAttributes has a value for all six fields, while an override also
 * carries a bit mask of the fields it sets, and equality, merging, resolving, descriptions, XML
 * and style collection all have to respect that mask. Resolving joins an override with one level
 * of a style into complete attributes. Adding a field returns a new override, as the empty one is
 * shared.
 */
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"
#include "model/styles/tests/ListStyleTestSupport.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace liststyletest;

namespace {

const QString kEnDash = QString(QChar(0x2013));
// Symbol strings end with this character, so the expected texts below have it appended.
const QString kEOT = QString(QChar(0x0003));

// Makes a new dictionary on each call, so checks that compare two of them must go by content and
// not by pointer.
Ref<const Dictionary> attributes(std::initializer_list<Dictionary::Entry> entries) {
    return makeRef<Dictionary>(Dictionary(entries));
}

// Returns a shared instance for the value, which lets tests compare pointers. Callers wrap it in
// an ObjectRef to store it in a dictionary.
const TQCharacterStyleVariation* variation(std::int32_t value) {
    return TQCharacterStyleVariation::characterStyleVariationWithValue(value);
}

Ref<const TQListLevelAttributesOverride> emptyOverride() { return TQListLevelAttributesOverride::emptyOverride(); }

// A level of each field distinct, drawn in the given style with variation 2.
Ref<const TQListLevelAttributes> level(const Ref<TQCharacterStyle>& style, double margin = 20) {
    // The arguments are margin, indent and symbol position, then symbol type and format. Their
    // defaults here, 20, 30, 4, 2 and 1, are the numbers that the override tests expect wherever
    // an override leaves a field unset.
    return TQListLevelAttributes::make(
        margin, 30, 4, 2, 1,
        attributes({{kCharacterStyleKey, style}, {kCharacterStyleVariationKey, ObjectRef(variation(2))}}).get());
}

class ListLevelTest : public ::testing::Test {
protected:
    // Services (and the test font kind) before the styles below are made, so their fonts are of that kind.
    const Services services_;
    // C++ builds members in the order of their declaration and destroys them in reverse, so this
    // must stay below services_: the style is then made after the services and released before
    // them.
    Ref<TQCharacterStyle> symbols = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Symbols"));
};

}  // namespace

// ---- TQListLevel and TQListSymbolFormatType ----------------------------------------------------

TEST(ListLevel, NineLevelsStepWithinTheirRange) {
    // Starts before the first lookup, so that the steps below can be shown to log nothing before
    // the two bad values are tried.
    LogCapture log;
    for (std::int32_t value = 1; value <= 9; ++value) {
        const TQListLevel* l = TQListLevel::listLevelWithValue(value);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->tqxmlValue(), QString::number(value));
        EXPECT_EQ(l->listLevel(), QString::number(value));
    }
    EXPECT_EQ(TQListLevel::lowestLevel(), TQListLevel::listLevelWithValue(1));
    EXPECT_EQ(TQListLevel::listLevelWithValue(4)->incrementListLevel(), TQListLevel::listLevelWithValue(5));
    // The ends differ: going up from 9 stays at 9, while going down from 1 gives null. Callers
    // must therefore check the result of a decrement.
    EXPECT_EQ(TQListLevel::listLevelWithValue(9)->incrementListLevel(), TQListLevel::listLevelWithValue(9));
    EXPECT_EQ(TQListLevel::listLevelWithValue(2)->decrementListLevel(), TQListLevel::lowestLevel());
    EXPECT_EQ(TQListLevel::lowestLevel()->decrementListLevel(), nullptr);
    // Checked before the invalid lookups, because these log. It also shows that a decrement below
    // level 1 is an ordinary result and not an error.
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_EQ(TQListLevel::listLevelWithValue(0), nullptr);
    EXPECT_EQ(TQListLevel::listLevelWithValue(10), nullptr);
    // Levels 0 and 10 lie just outside the range 1 to 9 and add one message each.
    EXPECT_EQ(log.messages().size(), 2);
}

TEST(ListLevel, SymbolFormatsWrapTheNumber) {
    struct Case {
        std::int32_t value;
        const char* word;
        QString symbol;
        QString description;
    };
    const Case cases[] = {
        {0, "none", QStringLiteral("7"), QStringLiteral("None")},
        {1, "add-dot", QStringLiteral("7."), QStringLiteral("#.")},
        {2, "add-round-brace", QStringLiteral("7)"), QStringLiteral("#)")},
        {3, "add-angle-brace", QStringLiteral("7>"), QStringLiteral("#>")},
        {4, "wrap-round-braces", QStringLiteral("(7)"), QStringLiteral("(#)")},
        {5, "wrap-square-braces", QStringLiteral("[7]"), QStringLiteral("[#]")},
        {6, "add-dash", QStringLiteral("7") + kEnDash, QStringLiteral("#") + kEnDash},
        {7, "add-space-and-dash", QStringLiteral("7 ") + kEnDash, QStringLiteral("# ") + kEnDash},
    };
    for (const Case& c : cases) {
        const TQListSymbolFormatType* format = TQListSymbolFormatType::listSymbolFormatTypeWithValue(c.value);
        ASSERT_NE(format, nullptr) << c.value;
        EXPECT_EQ(format->tqxmlValue(), QString::fromLatin1(c.word));
        // The number arrives as finished text, so the format only puts characters around it: 4
        // turns "7" into "(7)".
        EXPECT_EQ(TQListSymbolFormatType::symbolTextForValue(c.value, QStringLiteral("7")), c.symbol);
        EXPECT_EQ(format->stringDescription(), c.description);
    }
    // An unknown format leaves the text as it is instead of dropping it, while an unknown value
    // has an empty description.
    EXPECT_EQ(TQListSymbolFormatType::symbolTextForValue(8, QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(TQListSymbolFormatType::stringDescriptionForValue(-1), QStringLiteral(""));
}

// ---- Symbol strings ----------------------------------------------------------------------------

TEST_F(ListLevelTest, SymbolStringsNumberWrapAndEndTheText) {
    struct Case {
        std::int32_t type, format;
        std::int64_t index, start;
        QString text;
    };
    // The index counts from zero and is added to the start: index 4 with start 10 gives 14, and
    // index 3 with start 1 gives 4, written "iv" for type 2. The format is applied after the
    // number has been turned into text.
    const Case cases[] = {
        {0, 2, 0, 1, QStringLiteral("1)")},
        {0, 7, 0, 1, QStringLiteral("1 ") + kEnDash},
        {0, 1, 4, 10, QStringLiteral("14.")},
        {9, 0, 5, 1, QString(QChar(0x2022))},  // a bullet whatever the number
        {9, 4, 5, 1, QStringLiteral("(") + QChar(0x2022) + QStringLiteral(")")},
        {2, 5, 3, 1, QStringLiteral("[iv]")},
    };
    for (const Case& c : cases) {
        // The three positions are 0 because they play no part in the text, and null stands for no
        // character attributes.
        const auto l = TQListLevelAttributes::make(0, 0, 0, c.type, c.format, nullptr);
        EXPECT_EQ(l->symbolStringForIndex(c.index, false, c.start)->string(), c.text + kEOT)
            << c.type << " " << c.format;
    }
}

TEST_F(ListLevelTest, SymbolStringsCarryParagraphDirectionAndSymbolAttributesThroughout) {
    const auto l = level(symbols);
    for (bool rtl : {false, true}) {
        const Ref<AttributedString> s = l->symbolStringForIndex(0, rtl, 1);
        Range range;
        const auto runAttributes = s->attributesAtIndex(0, &range);
        // The first run must span the whole string, so the ending character carries the same
        // attributes as the symbol before it.
        EXPECT_EQ(range.length, s->length());
        EXPECT_EQ(runAttributes->objectForKey(xml_paragraph_style),
                  ObjectRef(TQParagraphStyle::defaultParagraphStyle()));
        EXPECT_EQ(runAttributes->rawObjectForKey(xml_direction),
                  TQParagraphDirection::paragraphDirectionWithIsRTL(rtl));
        EXPECT_EQ(runAttributes->objectForKey(kCharacterStyleKey), ObjectRef(symbols));
        EXPECT_EQ(runAttributes->rawObjectForKey(kCharacterStyleVariationKey), variation(2));
        // Paragraph style, direction, character style and variation are the whole set; a fifth key
        // would mean that something leaked in.
        EXPECT_EQ(runAttributes->count(), 4u);
    }
}

// ---- Level attributes --------------------------------------------------------------------------

TEST_F(ListLevelTest, LevelsCopyTheirDictionaryAndNeverEqualAnOverride) {
    auto source = makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, symbols}});
    const auto l = TQListLevelAttributes::make(1, 2, 3, 4, 5, source.get());
    // Changes the caller's dictionary after the level was made. The level must still hold the old
    // style, so it needs a copy of its own and not a reference to the source.
    source->setObjectForKey(box("changed"), kCharacterStyleKey);
    EXPECT_EQ(l->symbolCharacterAttributes()->objectForKey(kCharacterStyleKey), ObjectRef(symbols));

    const auto copy = TQListLevelAttributes::withListLevelAttributes(*l);
    EXPECT_NE(copy.get(), l.get());
    EXPECT_TRUE(copy->isEqual(*l));
    // Equal objects must have equal hashes, or they could not be found again in hashed containers.
    EXPECT_EQ(copy->hash(), l->hash());
    // Only the symbol position differs, 3.5 against 3, so fractions count in the comparison.
    EXPECT_FALSE(copy->isEqual(*TQListLevelAttributes::make(1, 2, 3.5, 4, 5, l->symbolCharacterAttributes().get())));

    // An override with all six fields set to the same values as the level. The two agree field by
    // field, yet isEqual refuses the pair in both directions, and so does isDeeplyEqual.
    const auto same = makeRef<TQListLevelAttributesOverride>(1, 2, 3, 4, 5, l->symbolCharacterAttributes().get(),
                                                             kListLevelOverrideAllFields);
    EXPECT_TRUE(l->isEqualToListLevelAttributes(*same));
    EXPECT_FALSE(l->isEqual(*same));
    EXPECT_FALSE(same->isEqual(*l));
    EXPECT_FALSE(l->isDeeplyEqual(*same, true));
    // The exact text counts, including the space before the second comma. Symbol type and format
    // are left out of it.
    EXPECT_EQ(l->description(), QStringLiteral("marginPosition:1.000, indentPosition:2.000 ,symbolPosition:3.000"));
}

TEST_F(ListLevelTest, DeepEqualityComparesTheSymbolStyleDeeply) {
    // isEqual tells the two copies of one style apart. Deep comparison looks inside them, and its
    // flag has to suit the copy: a copy made with true matches only under true, while one made
    // with false also matches under false.
    const Ref<TQStyle> twin = symbols->copyStyle(true);
    const auto a = level(symbols);
    const auto b = level(refCast<TQCharacterStyle>(twin));
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(a->isDeeplyEqual(*b, true));
    EXPECT_FALSE(a->isDeeplyEqual(*b, false));
    EXPECT_TRUE(a->isDeeplyEqual(*level(refCast<TQCharacterStyle>(symbols->copyStyle(false))), false));
}

// ---- Overrides ---------------------------------------------------------------------------------

TEST_F(ListLevelTest, AddingAFieldCopiesAndLeavesTheEmptyOverrideAlone) {
    const auto indent = emptyOverride()->listLevelAttributesOverrideByAddingIndentPosition(12);
    // Each field has one bit: margin 1, indent 2, symbol position 4, symbol type 8, symbol format
    // 16 and symbol character attributes 32.
    EXPECT_EQ(indent->activeOverrides(), 2u);
    EXPECT_EQ(indent->indentPosition(), 12);
    EXPECT_EQ(emptyOverride()->activeOverrides(), 0u);
    // An unset field reads as 0, the same as a field set to 0, so only the mask can tell them
    // apart.
    EXPECT_EQ(emptyOverride()->indentPosition(), 0);
    // There is one shared empty override. If adding a field changed the receiver, the change would
    // appear wherever it is used.
    EXPECT_EQ(emptyOverride(), TQListLevelAttributesOverride::emptyOverride());

    const auto all = indent->listLevelAttributesOverrideByAddingMarginPosition(1)
                         ->listLevelAttributesOverrideByAddingSymbolPosition(2)
                         ->listLevelAttributesOverrideByAddingSymbolType(3)
                         ->listLevelAttributesOverrideByAddingSymbolFormat(4)
                         ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
                             attributes({{kCharacterStyleKey, symbols}}).get());
    // All six bits together: 1 + 2 + 4 + 8 + 16 + 32 = 63.
    EXPECT_EQ(all->activeOverrides(), 63u);
    EXPECT_EQ(indent->activeOverrides(), 2u);
    EXPECT_EQ(all->symbolFormat(), 4);
}

TEST_F(ListLevelTest, MergingTakesOnlyTheFirstFieldTheOtherSets) {
    const auto margin = emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(18);
    const auto indentAndSymbol = emptyOverride()
                                     ->listLevelAttributesOverrideByAddingSymbolPosition(7)
                                     ->listLevelAttributesOverrideByAddingIndentPosition(5);
    // The other override sets indent and symbol position, 2 + 4. Only the indent is taken,
    // although the symbol position was added first, so "first" goes by the order of the fields.
    // The mask becomes 1 + 2 = 3.
    const auto merged = margin->listLevelAttributeOverrideByAddingOverride(*indentAndSymbol);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->activeOverrides(), 3u);
    EXPECT_EQ(merged->marginPosition(), 18);
    EXPECT_EQ(merged->indentPosition(), 5);
    // The symbol position of 7 is not merged and reads as 0, being unset.
    EXPECT_EQ(merged->symbolPosition(), 0);
    // Merging an override that sets nothing gives null and not the receiver, so callers must check
    // the result.
    EXPECT_FALSE(margin->listLevelAttributeOverrideByAddingOverride(*emptyOverride()));
}

TEST_F(ListLevelTest, OverridesCompareOnlyWhatTheySet) {
    // Both overrides set only the margin of 18. The other values differ on purpose and must not
    // affect equality or the hash.
    const auto a = makeRef<TQListLevelAttributesOverride>(18, 1, 2, 3, 4, nullptr, kListLevelOverrideMarginPosition);
    const auto b = makeRef<TQListLevelAttributesOverride>(
        18, 9, 9, 9, 9, attributes({{kCharacterStyleKey, symbols}}).get(), kListLevelOverrideMarginPosition | 0x40);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*a->listLevelAttributesOverrideByAddingMarginPosition(19)));
    // Bits above the six fields are ignored: 0x41 reduces to 0x01. In 0x21 the extra bit is 32, a
    // real field, so that mask differs.
    EXPECT_TRUE(TQActiveListLevelAttributeOverridesEqual(0x41, 0x01));
    EXPECT_FALSE(TQActiveListLevelAttributeOverridesEqual(0x21, 0x01));

    const auto withStyle = emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
        attributes({{kCharacterStyleKey, symbols}}).get());
    const auto withTwin = emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
        attributes({{kCharacterStyleKey, symbols->copyStyle(true)}}).get());
    // The symbol style follows the same rules as in whole levels: plain equality tells a copy
    // apart, and the deep form depends on its flag.
    EXPECT_FALSE(withStyle->isEqual(*withTwin));
    EXPECT_TRUE(withStyle->isDeeplyEqual(*withTwin, true));
    EXPECT_FALSE(withStyle->isDeeplyEqual(*withTwin, false));
}

TEST_F(ListLevelTest, ResolvingTakesSetFieldsAndCompletesTheSymbolAttributes) {
    // The nine levels start with the same attributes, so the level numbers used below matter only
    // where a level is replaced later.
    auto style = makeRef<TQListStyle>(QStringLiteral("L"), TQListStyle::generateUniqueStyleID(),
                                      TQListStyle::LevelArray(9, level(symbols)));
    const Ref<TQCharacterStyle> other = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Other"));

    const auto margin = emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(50);
    // The margin of 50 comes from the override; indent 30, symbol position 4, type 2 and format 1
    // come from level 3 of the style.
    const auto resolved = margin->resolveListLevelAttributesWithStyle(*style, 3);
    EXPECT_TRUE(resolved->isEqual(
        *TQListLevelAttributes::make(50, 30, 4, 2, 1, level(symbols)->symbolCharacterAttributes().get())));
    EXPECT_EQ(margin->resolvedMarginPositionWithStyle(*style, 3), 50);
    // Without a margin of its own, the override passes on the level's 20 and not the 0 that its
    // unset field holds.
    EXPECT_EQ(emptyOverride()->resolvedMarginPositionWithStyle(*style, 3), 20);

    struct Case {
        const char* name;
        Ref<const Dictionary> own;
        Ref<const Dictionary> expected;
    };
    // A missing style is filled in from the level, and an own variation is kept beside it. An own
    // style is different: it is taken alone, since the level's variation belongs to the level's
    // style and is not added to another.
    const Case cases[] = {
        {"own variation", attributes({{kCharacterStyleVariationKey, ObjectRef(variation(5))}}),
         attributes({{kCharacterStyleKey, symbols}, {kCharacterStyleVariationKey, ObjectRef(variation(5))}})},
        {"own style taken as it is", attributes({{kCharacterStyleKey, other}}),
         attributes({{kCharacterStyleKey, other}})},
        {"style's variation", attributes({}),
         attributes({{kCharacterStyleKey, symbols}, {kCharacterStyleVariationKey, ObjectRef(variation(2))}})},
    };
    for (const Case& c : cases) {
        // Even the empty dictionary counts as a set field, so the third case does go through the
        // completion of symbol attributes.
        const auto o = emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(c.own.get());
        const auto r = o->resolveListLevelAttributesWithStyle(*style, 1);
        EXPECT_TRUE(r->symbolCharacterAttributes()->isEqual(*c.expected)) << c.name;
        // The override sets no margin, so completing the symbol attributes must leave the level's
        // 20 in place.
        EXPECT_EQ(r->marginPosition(), 20) << c.name;
    }

    // A style level without a variation falls back on the base variation.
    style->setListLevelAttributesForLevel(
        TQListLevelAttributes::make(1, 1, 1, 0, 0, attributes({{kCharacterStyleKey, symbols}}).get()), 2);
    // Neither the override nor level 2 names a variation now, so the result must hold an explicit
    // variation 0 and not lack the key.
    const auto r = emptyOverride()
                       ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(attributes({}).get())
                       ->resolveListLevelAttributesWithStyle(*style, 2);
    EXPECT_EQ(r->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleVariationKey), variation(0));
}

TEST_F(ListLevelTest, RedundancyAgainstTheStyleLevel) {
    auto style = makeRef<TQListStyle>(QStringLiteral("L"), TQListStyle::generateUniqueStyleID(),
                                      TQListStyle::LevelArray(9, level(symbols)));
    // An override is redundant when each field it sets already has the level's value. One that
    // sets nothing meets this trivially; a margin of 20 does too, while 21 does not.
    EXPECT_TRUE(emptyOverride()->isRedundantOverrideToStyle(*style, 1));
    EXPECT_TRUE(
        emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(20)->isRedundantOverrideToStyle(*style, 4));
    EXPECT_FALSE(
        emptyOverride()->listLevelAttributesOverrideByAddingMarginPosition(21)->isRedundantOverrideToStyle(*style, 4));
    // The symbol attributes come from a newly made level, so they match by content even though the
    // dictionary is another object.
    EXPECT_TRUE(emptyOverride()
                    ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
                        level(symbols)->symbolCharacterAttributes().get())
                    ->isRedundantOverrideToStyle(*style, 9));
    // The style's levels have symbol type 2, so setting 9 changes the result and has to be kept.
    EXPECT_FALSE(
        emptyOverride()->listLevelAttributesOverrideByAddingSymbolType(9)->isRedundantOverrideToStyle(*style, 9));
}

TEST_F(ListLevelTest, OverrideDescriptionsNameTheSetFields) {
    const auto o = emptyOverride()
                       ->listLevelAttributesOverrideByAddingMarginPosition(18.4)
                       ->listLevelAttributesOverrideByAddingSymbolFormat(2)
                       ->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(attributes({}).get());
    // The margin of 18.4 is rounded to whole points, and format 2 appears as its pattern "#)". An
    // empty symbol dictionary leaves just its label.
    EXPECT_EQ(o->stringDescription(),
              QStringLiteral("Margin pos: 18 pt, Symbol format: #), Symbol character attributes:"));
    EXPECT_EQ(emptyOverride()->listLevelAttributesOverrideByAddingSymbolType(0)->stringDescription(),
              QStringLiteral("Symbol type: ") +
                  TQNumericNotationType::numericNotationTypeWithValue(0)->stringDescription());
    EXPECT_EQ(emptyOverride()->stringDescription(), QStringLiteral(""));
    // The description contains an address that changes from run to run, so only the start and one
    // field are compared. Here the margin keeps three decimals, unlike the rounded text above.
    EXPECT_TRUE(o->description().startsWith(QStringLiteral("TQListLevelAttributesOverride : 0x")));
    EXPECT_TRUE(o->description().contains(QStringLiteral(", marginPosition: 18.400")));
}

TEST_F(ListLevelTest, RelatedStylesComeOnlyFromSetSymbolAttributes) {
    const auto withStyle = emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
        attributes({{kCharacterStyleKey, symbols}}).get());
    // Holds a style in its unused field.
    const auto unused = makeRef<TQListLevelAttributesOverride>(
        0, 0, 0, 0, 0, attributes({{kCharacterStyleKey, symbols}}).get(), kListLevelOverrideMarginPosition);
    TQStyleSet set(QStringLiteral("Related"));
    unused->addRelatedStylesToStyleSet(set);
    // The mask sets only the margin, so the style in the unused dictionary must not be collected.
    EXPECT_TRUE(set.characterStyles().empty());
    // A paragraph's list attributes, as the passes over model text collect them.
    const auto listAttributes =
        makeRef<Dictionary>(Dictionary{{kListAttributeOverride_2, unused}, {kListAttributeOverride_5, withStyle}});
    // Passes over the dictionary's values and asks each override for its styles. Both hold the
    // same style, so the single result does not itself show that the unused one was skipped; the
    // check before this does.
    TQAddRelatedStylesOfObjectToStyleSet(listAttributes.get(), set);
    ASSERT_EQ(set.characterStyles().size(), 1u);
    EXPECT_EQ(set.characterStyles()[0].get(), symbols.get());

    // A new set, so the count starts from zero. Whole levels have no mask, and their symbol style
    // is collected without further conditions.
    TQStyleSet levels(QStringLiteral("Levels"));
    level(symbols)->addRelatedStylesToStyleSet(levels);
    EXPECT_EQ(levels.characterStyles().size(), 1u);
}

// ---- XML ---------------------------------------------------------------------------------------

TEST_F(ListLevelTest, LevelXMLWritesEveryFieldAndReadsSinglePrecision) {
    const auto l = TQListLevelAttributes::make(
        0.1, 9, 0, 9, 2, attributes({{kCharacterStyleVariationKey, ObjectRef(variation(3))}}).get());
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.encode(*l, QStringLiteral("level-attributes"));
    // All six fields are written, even the symbol position of 0. The 0.1 goes out with 17 digits,
    // enough to restore a double exactly, and the numbered values appear as words: 9 as bullet, 2
    // as add-round-brace.
    EXPECT_EQ(xml,
              QByteArray("<level-attributes><margin-pos value='0.10000000000000001'/><indent-pos value='9'/>"
                         "<symbol-pos value='0'/><symbol-type value='bullet'/>"
                         "<symbol-format-type value='add-round-brace'/><symbol-character-attributes>"
                         "<character-style-variation value='d'/></symbol-character-attributes></level-attributes>"));
    const auto back = testxml::readAs<TQListLevelAttributes>(TQListLevelAttributes::xmlBuilder(), xml);
    ASSERT_TRUE(back);
    // Reading narrows to single precision, so the margin comes back as the float nearest to 0.1
    // and not the double that was written. The equality check below uses 0.1f for the same reason.
    EXPECT_EQ(back->marginPosition(), static_cast<double>(0.1f));
    EXPECT_TRUE(back->isEqual(*TQListLevelAttributes::make(0.1f, 9, 0, 9, 2, l->symbolCharacterAttributes().get())));

    const auto bare = testxml::readAs<TQListLevelAttributes>(
        TQListLevelAttributes::xmlBuilder(), "<level-attributes><indent-pos value='4'/></level-attributes>");
    ASSERT_TRUE(bare);
    // Elements that are absent read as 0, and absent symbol attributes equal those of a level made
    // with null.
    EXPECT_TRUE(bare->isEqual(*TQListLevelAttributes::make(0, 4, 0, 0, 0, nullptr)));
}

TEST_F(ListLevelTest, SymbolAttributeDictionariesNestInTheirOwnKind) {
    // A coding in which an attribute's value is again a character attribute dictionary, read by
    // the very builder that reads the outer one.
    const Ref<TQXMLObjectBuilding> builder = TQStyleModelServices::characterAttributesDictionaryBuilder();
    TQStyleModelServices::AttributeCoding coding;
    // The "inner" element is handled by the same builder object that is reading the outer
    // dictionary, so it is entered again before its first read has finished.
    coding.builders = {{QStringLiteral("size"), TQXMLNSNumberBuilder::builder()}, {QStringLiteral("inner"), builder}};
    // Only "size" is renamed, to "Size"; "inner" has no mapping and keeps its name in the expected
    // result.
    coding.xmlToInternal = {{QStringLiteral("size"), QStringLiteral("Size")}};
    // Must stay in place until the read is done. The builder was fetched before this, so it has to
    // look the coding up while reading and not when it is obtained.
    const ScopedHook<TQStyleModelServices::AttributeCoding> scoped(TQStyleModelServices::characterAttributeCodingHook(),
                                                                   coding);
    const testxml::Read read = testxml::read(
        builder, "<symbol-character-attributes><size value='12'/><inner><size value='9'/><inner><size value='7'/>"
                 "</inner></inner><other value='1'/></symbol-character-attributes>");
    ASSERT_TRUE(read.ok) << read.error.description().toStdString();
    ASSERT_TRUE(read.object);
    // Each depth keeps its own size: 12, then 9, then 7. If the nested reads shared their state,
    // an inner value would replace an outer one. The unknown "other" element is dropped without
    // failing the read.
    const auto expected = attributes(
        {{QStringLiteral("Size"), Number::withInt(12)},
         {QStringLiteral("inner"),
          attributes({{QStringLiteral("Size"), Number::withInt(9)},
                      {QStringLiteral("inner"), attributes({{QStringLiteral("Size"), Number::withInt(7)}})}})}});
    EXPECT_TRUE(read.object->isEqual(*expected)) << read.object->description().toStdString();
}

TEST_F(ListLevelTest, OverrideXMLHoldsOnlyTheSetFields) {
    // Both fields are set to 0, the value an unset field also reads as. They must still be
    // written, because the mask and not the value decides.
    const auto o = emptyOverride()
                       ->listLevelAttributesOverrideByAddingSymbolPosition(0)
                       ->listLevelAttributesOverrideByAddingSymbolType(0);
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.encode(*o, QStringLiteral("o"));
    EXPECT_EQ(xml, QByteArray("<o><symbol-pos value='0'/><symbol-type value='arabic'/></o>"));
    const auto back = testxml::readAs<TQListLevelAttributesOverride>(TQListLevelAttributesOverride::xmlBuilder(), xml);
    ASSERT_TRUE(back);
    // Symbol position 4 and symbol type 8 give 12, so reading restores the mask from the elements
    // present.
    EXPECT_EQ(back->activeOverrides(), 12u);
    EXPECT_TRUE(back->isEqual(*o));

    const auto styled = testxml::readAs<TQListLevelAttributesOverride>(TQListLevelAttributesOverride::xmlBuilder(),
                                                                       "<o><symbol-character-attributes/></o>");
    ASSERT_TRUE(styled);
    // An empty element still sets its bit, 32. Whether the field is set depends on the element
    // being there, not on its content.
    EXPECT_EQ(styled->activeOverrides(), 32u);
    EXPECT_TRUE(styled->symbolCharacterAttributes()->isEmpty());
}

TEST_F(ListLevelTest, SymbolStylesTravelAsPooledReferences) {
    const auto o = emptyOverride()->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
        attributes({{kCharacterStyleKey, symbols}}).get());
    // The level and the override point to the same style, which makes it possible to see below
    // whether the archive keeps that sharing.
    const auto root =
        makeRef<Dictionary>(Dictionary{{QStringLiteral("level"), level(symbols)}, {QStringLiteral("override"), o}});
    const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("level"), TQListLevelAttributes::xmlBuilder()},
        {QStringLiteral("override"), TQListLevelAttributesOverride::xmlBuilder()},
    });
    const auto back = refCast<const Dictionary>(roundTrip(*root, builder));
    ASSERT_TRUE(back);
    // A deep comparison is needed, as the decoded style is a new object that isEqual would tell
    // apart from the original.
    EXPECT_TRUE(back->isDeeplyEqual(*root, false));
    // Both refer to one decoded style.
    const auto* l = back->valueForKey<TQListLevelAttributes>(QStringLiteral("level"));
    const auto* r = back->valueForKey<TQListLevelAttributesOverride>(QStringLiteral("override"));
    ASSERT_TRUE(l && r);
    // Pointers are compared here: if the style were written out twice, each side would get its own
    // equal copy and later edits to one would miss the other.
    EXPECT_EQ(l->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey),
              r->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey));
    // Makes sure that the style really was decoded, and that the original was not simply handed
    // back.
    EXPECT_NE(l->symbolCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), symbols.get());
}

}  // namespace kavrit
