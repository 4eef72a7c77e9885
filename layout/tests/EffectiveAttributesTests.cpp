/*
 * Checks how style values, overrides beside the style and defaults merge into effective section,
 * paragraph, page and tab attributes. A typical test fills a Dictionary keyed by model attribute
 * keys, builds the effective object from it and compares the answers with hand-computed numbers.
 * The paragraph and tab tests get their input from paragraphStyle and paragraph, and some of them
 * also read what was cached in the style object, which outlives the effective objects. The
 * services test instead asks the installed layout services for header and footer texts.
 */
#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQEffectiveTabs.h"
#include "layout/TQLayoutServicesImp.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "model/strings/TQRangingAttributes.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/xml/TQPropertyList.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Attributes passed here live in the style itself, while those passed to paragraph() lie beside it
// as overrides. The caching tests depend on that difference.
Ref<TQParagraphStyle> paragraphStyle(std::initializer_list<Dictionary::Entry> attributes = {}) {
    const Dictionary d(attributes);
    return TQParagraphStyle::make("p", "TQPS-test", "", &d);
}

// The entries of more go in last, so one of them can replace the default direction. An entry is
// key then value, whereas setObjectForKey takes the value first.
Ref<Dictionary> paragraph(const Ref<TQParagraphStyle>& style, std::initializer_list<Dictionary::Entry> more = {}) {
    auto d = Dictionary::make();
    d->setObjectForKey(style, xml_paragraph_style);
    d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(0)), xml_direction);
    for (const auto& [key, value] : more) d->setObjectForKey(value, key);
    return d;
}

ObjectRef yes() { return ObjectRef(TQBool::yes()); }
ObjectRef number(double v) { return TQFloat::floatWithNumber(v); }

TEST(EffectiveSectionAttributes, FitsColumnsIntoTheFrame) {
    struct Case {
        double frame;
        std::int64_t columns;
        double gutter;
        std::uint64_t width, count;
        double gutterAfter;
    };
    // The expected widths are whole points and at least 5. For {301, 2, 10}, (301 - 10) / 2 =
    // 145.5 gives 145, and the gutter takes up the rest: 301 - 290 = 11. For {20, 3, 8} the width
    // is held at 5, which leaves (20 - 15) / 2 = 2.5, so a gutter of 2. When the columns cannot
    // fit even at 5 points, their number drops and the gutter becomes 0: 12 points hold two
    // columns of 6.
    const Case cases[] = {
        {300, 3, 12, 92, 3, 12}, {301, 2, 10, 145, 2, 11},       {12, 3, 2, 6, 2, 0},
        {4, 3, 12, 5, 1, 0},     {100, 1, 12, 100, 1, 0},        {302, 3, 10, 94, 3, 10},
        {20, 3, 8, 5, 3, 2},     {100, 1000000000, 5, 5, 20, 0}, {101, 2, 1e300, 5, 2, 91},
    };
    for (const Case& c : cases) {
        auto text = Dictionary::make();
        text->setObjectForKey(Number::withInt(c.columns), kColumnCountOverride);
        text->setObjectForKey(number(c.gutter), kColumnGutterWidthOverride);
        TQEffectiveSectionAttributesConcrete section(*text);
        // The adjustment has to run before the getters are read, because they are expected to
        // answer the fitted values: gutterWidth gives 11 for the 301-point frame although 10 was
        // set.
        EXPECT_EQ(section.adjustAndLimitForFrameWidth(c.frame), c.width) << c.frame << " " << c.columns;
        EXPECT_EQ(section.calculatedColumnWidth(), c.width);
        EXPECT_EQ(section.columnCount(), c.count) << c.frame << " " << c.columns;
        EXPECT_EQ(section.gutterWidth(), c.gutterAfter) << c.frame << " " << c.columns;
    }
}

TEST(EffectiveSectionAttributes, OverridesWinOverTheStyle) {
    auto style = makeRef<TQSectionStyle>(QStringLiteral("s"));
    style->setColumnCount(Number::withInt(2));
    style->setGutterWidth(TQFloat::floatWithNumber(20));
    auto text = Dictionary::make();
    text->setObjectForKey(style, kSectionStyleKey);
    text->setObjectForKey(number(7), kColumnGutterWidthOverride);
    text->setObjectForKey(String::with(QStringLiteral("bibliography")), kSectionTagKey);
    text->setObjectForKey(Number::withInt(4), kLineNumberingStartAt);
    const TQEffectiveSectionAttributesConcrete section(*text);
    // Only the gutter is overridden, so the count of 2 still comes from the style while 7 replaces
    // its 20.
    EXPECT_EQ(section.columnCount(), 2u);
    EXPECT_EQ(section.gutterWidth(), 7);
    EXPECT_TRUE(section.isBibliographySection());
    EXPECT_EQ(section.lineNumberingStartAt(), 4);
    EXPECT_EQ(section.sectionStartOn(), 0);
}

TEST(EffectiveParagraphAttributes, ListLevelsAddTheirMargins) {
    auto list = TQListStyle::withListStyleNameCharacterStyle("l", nullptr);
    // Margin, indent and symbol position use different multiples of the level, so a mix-up of two
    // values or of two levels changes the sums below.
    for (int level = 1; level <= 9; ++level)
        list->setListLevelAttributesForLevel(TQListLevelAttributes::make(10 * level, 3 * level, level, 0, 0, nullptr),
                                             level);
    const auto style = paragraphStyle({{xml_margins, TQParagraphMargins::marginsWithStartEndIndent(5, 0, 0)}});
    auto text = paragraph(style, {{kListStyleKey, list},
                                  {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(3))},
                                  {kListStartAt_3, Number::withInt(7)}});
    const TQEffectiveParagraphAttributes a(*text, nullptr);
    EXPECT_EQ(a.currListLevel(), 3);
    // The limit is the paragraph's own margin plus those of the levels above: 5 + 10 + 20 = 35.
    // Level 3 then adds its margin 30, indent 9 or symbol position 3 to that same 35, so the
    // indent and the symbol are not measured from the level's own margin.
    EXPECT_EQ(a.listMarginLimit(), 5 + 10 + 20);
    EXPECT_EQ(a.realStartMargin(), 5 + 10 + 20 + 30);
    EXPECT_EQ(a.realIndent(), 5 + 10 + 20 + 9);
    EXPECT_EQ(a.symbolPosition(), 5 + 10 + 20 + 3);
    EXPECT_EQ(a.currListStartAt(), 7);

    // A level from a file outside 1-9 is clamped.
    text->setObjectForKey(Number::withInt(12), kListLevel);
    // The level is a plain Number here and a TQListLevel above; both forms are read.
    EXPECT_EQ(TQEffectiveParagraphAttributes(*text, nullptr).currListLevel(), 9);
    text->setObjectForKey(Number::withInt(-4), kListLevel);
    EXPECT_EQ(TQEffectiveParagraphAttributes(*text, nullptr).currListLevel(), 1);
}

TEST(EffectiveParagraphAttributes, PacksKeepOptionsAndCachesThemInTheStyle) {
    const auto all =
        paragraphStyle({{xml_keep_lines_together, yes()}, {xml_keep_first_lines_count, Number::withInt(9)}});
    // Keeping the lines together without a type fills the low byte with 255, and the first-lines
    // count of 9 has no effect.
    EXPECT_EQ(TQEffectiveParagraphAttributes(*paragraph(all), nullptr).keepOptions(), 255u);
    EXPECT_EQ(all->cachedKeepOptions(), 255u);

    const auto next = paragraphStyle({{xml_keep_next_lines_count, Number::withInt(12)}});
    // The count of next lines sits from bit 16 up and is limited to 10, so 12 becomes 10.
    EXPECT_EQ(TQEffectiveParagraphAttributes(*paragraph(next), nullptr).keepOptions(), 10u << 16);

    const auto separate = paragraphStyle();
    const auto text =
        paragraph(separate, {{xml_keep_lines_together, yes()},
                             {xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(1))},
                             {xml_keep_first_lines_count, Number::withInt(60)},
                             {xml_keep_last_lines_count, Number::withInt(0)}});
    // With type 1 the counts matter: 60 first lines are cut to 50 in the low byte, and 0 last
    // lines are raised to 1 in the next byte, which adds 1 << 8 = 256.
    EXPECT_EQ(TQEffectiveParagraphAttributes(*text, nullptr).keepOptions(), 50u + 256u);
    EXPECT_EQ(separate->cachedKeepOptions(), TQParagraphStyle::kNoCachedKeepOptions);  // overridden: not cached
}

TEST(EffectiveParagraphAttributes, AStyleWithoutOverridesReusesItsHyphenator) {
    QByteArray dic = "UTF-8\n";
    // One pattern per letter, such as 1a1; the odd digits allow a break on both sides of that
    // letter.
    for (char c = 'a'; c <= 'z'; ++c) dic += QByteArray("1") + c + "1\n";
    TQLiangPatternFile file;
    ASSERT_TRUE(TQReadLiangPatternFile(dic, &file, nullptr));
    TQCompiledHyphenationTables tables;
    ASSERT_TRUE(TQCompileLiangPatterns(file.patterns, {}, &tables, nullptr));
    const ObjectRef plist = TQPropertyListWithData(
        TQHyphenationDictionaryFileData({.title = "all", .wordLengthMinimum = 4}, tables, nullptr), nullptr);
    const auto dictionary =
        TQHyphenationDictionary::makeWithPropertyList("all", dynamic_cast<const Dictionary&>(*plist));
    ASSERT_TRUE(dictionary);
    // The hook answers for the name "all" only. Its lambda captures dictionary by reference, so
    // dictionary must be declared first and thereby outlive the hook.
    const ScopedHook<TQHyphenationDictionary::ConcreteSubclass> registered(
        TQHyphenationDictionary::concreteSubclassHook(),
        {.withPath = {}, .withName = [&](const QString& name) { return name == "all" ? dictionary : nullptr; }});

    const auto style = paragraphStyle({{xml_hyphenate, yes()}, {xml_hyphenation_dictionary_name, String::with("all")}});
    const TQEffectiveParagraphAttributes first(*paragraph(style), nullptr);
    const TQEffectiveParagraphAttributes second(*paragraph(style), nullptr);
    ASSERT_TRUE(first.hyphenator());
    // The two paragraphs are separate dictionaries that share nothing but the style, so an equal
    // hyphenator must have come through it.
    EXPECT_EQ(first.hyphenator(), second.hyphenator());
    EXPECT_EQ(style->cachedHyphenator(), ObjectRef(first.hyphenator()));
    EXPECT_EQ(first.hyphenator()->minimumWordLength(), 4);

    const TQEffectiveParagraphAttributes custom(
        *paragraph(style, {{xml_use_custom_min_values, yes()}, {xml_custom_min_word_length, Number::withInt(8)}}),
        nullptr);
    ASSERT_TRUE(custom.hyphenator());
    // Custom minimum values need a hyphenator of their own; reusing the cached one would keep the
    // dictionary's minimum of 4 instead of 8.
    EXPECT_NE(custom.hyphenator(), first.hyphenator());
    EXPECT_EQ(custom.hyphenator()->minimumWordLength(), 8);

    const TQEffectiveParagraphAttributes unknown(
        *paragraph(style, {{xml_hyphenation_dictionary_name, String::with("x")}}), nullptr);
    // The overriding name is unknown to the hook, and there is no fallback to the style's
    // dictionary.
    EXPECT_FALSE(unknown.hyphenator());
}

TEST(EffectivePageAttributes, EvenPagesShareTheOddAttributesUnlessDifferent) {
    auto header = makeRef<AttributedString>(QStringLiteral("odd header"));
    auto text = Dictionary::make();
    text->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    text->setObjectForKey(header, kOddHeaderTextOverride);
    const TQEffectivePageAttributesConcrete page(*text);
    EXPECT_FALSE(page.differentOddAndEven());
    // Pointers are compared, not contents: the even and first pages hold the very object of the
    // odd pages.
    EXPECT_EQ(page.evenAttributes().get(), page.oddAttributes().get());
    EXPECT_EQ(page.firstAttributes().get(), page.oddAttributes().get());
    EXPECT_EQ(page.oddAttributes()->headerText()->string(), "odd header");
    EXPECT_EQ(page.spreadPartAttributesForPageType(3), nullptr);
    EXPECT_EQ(page.pageNumberingRestartOrigin(), 1);

    text->setObjectForKey(yes(), kDifferentOddAndEvenPagesOverride);
    const TQEffectivePageAttributesConcrete different(*text);
    EXPECT_NE(different.evenAttributes().get(), different.oddAttributes().get());
}

TEST(LayoutServices, HeaderAndFooterTextsComeFromThePageAttributes) {
    // Start-up installs the layout's services.
    ASSERT_EQ(TQLayoutServices::installed(), &TQLayoutServicesImp::shared());
    auto main = makeRef<AttributedString>(QStringLiteral("body"));
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    attributes->setObjectForKey(makeRef<AttributedString>(QStringLiteral("footer")), kOddFooterTextOverride);
    main->setAttributesRange(attributes, Range{0, 4});
    const auto& services = *TQLayoutServices::installed();
    ASSERT_TRUE(services.hooterString(main, 0, 3));
    EXPECT_EQ(services.hooterString(main, 0, 3)->string(), "footer");
    EXPECT_EQ(services.hooterString(main, 0, 5)->string(), "footer");  // even pages are odd pages here
    EXPECT_FALSE(services.hooterString(main, 0, 6));
    // Offset 9 lies past the four characters of "body", which yields no text.
    EXPECT_FALSE(services.hooterString(main, 9, 3));
    EXPECT_TRUE(effectiveSectionAttributesAt(*main, 0));
}

class EffectiveTabs : public ::testing::Test {
protected:
    static Ref<const TQTab> tab(int type, double position, int leader = 0) {
        return makeRef<TQTab>(TQTabType::tabTypeWithValue(type), position, u'.',
                              TQTabLeaderType::tabLeaderTypeWithValue(leader), 0);
    }
    // The paragraph attributes are a temporary that dies with the return statement, so the tabs
    // are queried after their source is gone.
    static TQEffectiveTabs tabs(double start, double indent, TQTabGroup::Tabs stops) {
        const auto style =
            paragraphStyle({{xml_margins, TQParagraphMargins::marginsWithStartEndIndent(start, 0, indent)},
                            {xml_tab_stops, makeRef<TQTabGroup>(std::move(stops))}});
        return TQEffectiveTabs(TQEffectiveParagraphAttributes(*paragraph(style), nullptr));
    }
};

TEST_F(EffectiveTabs, AnswerWidthsLeadersAndNextLineStarts) {
    // A hanging indent stops at the start margin even without tab stops.
    const TQEffectiveTabs hanging = tabs(36, 0, {});
    TQTabSearch found = hanging.getTabWidthForPosition(0, 300);
    EXPECT_EQ(found.width, 36);
    EXPECT_EQ(found.nextLineStart, 36);
    EXPECT_EQ(found.tabType, 0);
    // A width of -1 means that no stop was found.
    EXPECT_EQ(hanging.getTabWidthForPosition(36, 300).width, -1);  // past the last stop

    const TQEffectiveTabs regular = tabs(0, 0, {tab(2, 50, 1), tab(2, 100), tab(4, 305)});
    found = regular.getTabWidthForPosition(10, 300);
    EXPECT_EQ(found.width, 40);
    EXPECT_EQ(found.glyphID, 0xFFF3);  // dot leader
    EXPECT_EQ(found.nextLineStart, -1);
    // On a stop (within 0.001): the next one.
    EXPECT_NEAR(regular.getTabWidthForPosition(50.0005, 300).width, 49.9995, 1e-9);
    // Both positions lie 0.0005 from the stop at 50, inside the tolerance, so both measure to 100:
    // 100 - 49.9995 = 50.0005.
    EXPECT_NEAR(regular.getTabWidthForPosition(49.9995, 300).width, 50.0005, 1e-9);
    // A reverse stop 5 points past the frame end ends the text at the frame end.
    found = regular.getTabWidthForPosition(150, 300);
    EXPECT_NEAR(found.width, 300 - 0.01 - 150, 1e-9);
    EXPECT_EQ(found.tabType, 4);
    // A position already past the frame end finds nothing, although the stop at 305 still lies
    // ahead.
    EXPECT_EQ(regular.getTabWidthForPosition(301, 300).width, -1);

    // Combo indent before combo margin: the indent stop moves the following lines to the margin.
    const TQEffectiveTabs combo = tabs(0, 0, {tab(1, 20), tab(0, 40)});
    ASSERT_EQ(combo.size(), 2u);
    EXPECT_EQ(combo.getTabWidthForPosition(0, 300).nextLineStart, 40);
    // From 30 the stop at 20 is behind, so the margin stop at 40 answers, and it too starts the
    // following lines at 40.
    EXPECT_EQ(combo.getTabWidthForPosition(30, 300).nextLineStart, 40);
    // Margin before indent: only the indent stop, moving the following lines back to the margin.
    const TQEffectiveTabs back = tabs(0, 0, {tab(0, 20), tab(1, 40)});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.data()[0].position, 40);
    EXPECT_EQ(back.data()[0].nextLineStart, 20);
}

}  // namespace

}  // namespace kavrit
