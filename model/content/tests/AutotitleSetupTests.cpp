// Autotitle formats, flows and the setup: validation for a level, defaults, flat indexes and specs.

#include "model/content/TQAutotitleSetup.h"

#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using Element = TQAutotitleFormatElement;
using Type = TQAutotitleFormatElementType;

// The number only has to tell one attribute set from another: everyKind uses 2, the tab test uses
// 3, and 1 stands where only the key matters.
ObjectRef variation(std::int32_t value) {
    return ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(value));
}

// A dictionary with the single character attribute. Callers pass varied(n).get() straight into a
// call, where the temporary lives until the full expression ends; keeping the raw pointer beyond
// that would leave it dangling.
Ref<const Dictionary> varied(std::int32_t value) {
    return makeRef<Dictionary>(Dictionary{{kCharacterStyleVariationKey, variation(value)}});
}

// The types and specifiers of a format's elements, in order.
std::vector<std::pair<std::int32_t, std::int64_t>> shape(const TQAutotitleFormat& format) {
    // Pairs of plain numbers can be compared and printed by gtest as they are. Texts and
    // attributes are left out, so a test that cares for them has to check them apart from the
    // shape.
    std::vector<std::pair<std::int32_t, std::int64_t>> out;
    for (const auto& e : format.formatElements()) out.emplace_back(e->type(), e->specifier());
    return out;
}

// The expected counterpart of one entry of shape(). The specifier defaults to 0, as elements
// without a level have it; an enclosing level is written as of(Type::PreviousLevelNumber, 2).
std::pair<std::int32_t, std::int64_t> of(Type type, std::int64_t specifier = 0) {
    return {static_cast<std::int32_t>(type), specifier};
}

// Seven elements in a fixed order that the expected shapes below repeat. Only the leading free
// text has character attributes, and the enclosing level is 5, so a test picks a level above or
// below 5 to see it kept or changed. Without a dictionary the format has no paragraph attributes.
Ref<const TQAutotitleFormat> everyKind(const Dictionary* paragraph = nullptr) {
    return TQAutotitleFormat::autotitleFormatWithElements(
        {Element::freeTextElementWithText(QStringLiteral("Chapter "))
             ->autotitleFormatElementByChangingCharacterAttributes(varied(2).get()),
         Element::previousLevelNumberWithLevel(5), Element::tabElement(), Element::currentLevelNumberElement(),
         Element::pageNumberElement(), Element::lineBreakElement(), Element::titleElement()},
        paragraph);
}

// Runs one shared format through several levels and rule sets. Validation has to answer a changed
// copy and leave its receiver alone, or an earlier case would spoil the later ones.
TEST(AutotitleFormat, ValidationForALevel) {
    // Paragraph attributes are given so that their removal can be seen.
    const auto paragraph =
        makeRef<Dictionary>(Dictionary{{xml_paragraph_style, TQParagraphStyle::systemParagraphStyle()}});
    const auto format = everyKind(paragraph.get());
    struct Case {
        const char* what;
        std::int64_t level;
        // Rules not named in a case keep their defaults, and those allow everything everyKind
        // holds: the first two cases pass {} and lose nothing but what the level forbids.
        TQAutotitleFormatRules rules;
        std::vector<std::pair<std::int32_t, std::int64_t>> expected;
        // Whether the paragraph attributes survive. The plain text case drops them too, although
        // it sets no rule about them.
        bool paragraphAttributes;
    };
    // An enclosing level must lie above the level itself. At level 0 there is none, so the element
    // goes; at level 3 the 5 is brought down to 3 - 1 = 2; at level 7 the 5 is already less than 7
    // and stays.
    const Case cases[] = {
        {"level 0 drops the enclosing level",
         0,
         {},
         {of(Type::FreeText), of(Type::Tab), of(Type::CurrentLevelNumber), of(Type::PageNumber), of(Type::LineBreak),
          of(Type::Title)},
         true},
        {"level 3 shows level 2 for level 5",
         3,
         {},
         {of(Type::FreeText), of(Type::PreviousLevelNumber, 2), of(Type::Tab), of(Type::CurrentLevelNumber),
          of(Type::PageNumber), of(Type::LineBreak), of(Type::Title)},
         true},
        {"no page numbers, no line breaks, no paragraph attributes",
         7,
         {.mayHaveParagraphAttributes = false, .mayContainPageNumbers = false, .mayContainLineBreaks = false},
         {of(Type::FreeText), of(Type::PreviousLevelNumber, 5), of(Type::Tab), of(Type::CurrentLevelNumber),
          of(Type::Title)},
         false},
        {"plain text keeps the order",
         7,
         {.isPlainText = true},
         {of(Type::FreeText), of(Type::PreviousLevelNumber, 5), of(Type::Tab), of(Type::CurrentLevelNumber),
          of(Type::PageNumber), of(Type::LineBreak), of(Type::Title)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto valid = format->autotitleFormatValidatingForLevel(c.level, c.rules);
        // Each case breaks at least one rule, so a new object has to come back, not the one that
        // was asked.
        EXPECT_NE(valid.get(), format.get());
        EXPECT_EQ(shape(*valid), c.expected);
        EXPECT_EQ(valid->hasParagraphAttributes(), c.paragraphAttributes);
        // everyKind gave character attributes to the free text alone, so no other element may have
        // gained any, and plain text strips even those.
        for (const auto& e : valid->formatElements())
            EXPECT_EQ(e->hasCharacterAttributes(), !c.rules.isPlainText && e->type() == 1);
    }
    // A format that breaks no rule is the very same object.
    const auto fine = format->autotitleFormatValidatingForLevel(7, {});
    // Compared by address, not by content: level 7 leaves the enclosing level 5 as it is and the
    // default rules forbid nothing, so no copy is made.
    EXPECT_EQ(fine.get(), format.get());
}

// A negative specifier is relative to the level the format is validated for, and validation turns
// it into an absolute one.
TEST(AutotitleFormat, ANegativeEnclosingLevelCountsAsOneAtOrAboveTheLevel) {
    const auto format = TQAutotitleFormat::autotitleFormatWithElements(
        {Element::previousLevelNumberWithLevel(-1), Element::titleElement()}, nullptr);
    // Level 4 with -1 gives 4 - 1 = 3.
    EXPECT_EQ(shape(*format->autotitleFormatValidatingForLevel(4, {})),
              (std::vector{of(Type::PreviousLevelNumber, 3), of(Type::Title)}));
    // Level 0 with -1 would point above the first level, so the element is dropped and only the
    // title is left.
    EXPECT_EQ(shape(*format->autotitleFormatValidatingForLevel(0, {})), (std::vector{of(Type::Title)}));
}

TEST(AutotitleFormat, RemovingTabsGivesSpacesWithTheReplacedElementsAttributes) {
    // Only the tab gets attributes, so the space that replaces it can be traced back to it.
    const auto tab = Element::tabElement()->autotitleFormatElementByChangingCharacterAttributes(varied(3).get());
    const auto format = TQAutotitleFormat::autotitleFormatWithElements(
        {Element::currentLevelNumberElement(), tab, Element::titleElement(), Element::lineBreakElement()}, nullptr);
    const auto spaced = format->autotitleFormatByRemovingTabs();
    ASSERT_EQ(spaced->formatElements().size(), 4u);
    // Indexes 1 and 3 were the tab and the line break. Both turn into a free text of one space, so
    // the result fits on one line and the number of elements stays the same.
    for (std::size_t i : {1u, 3u}) {
        EXPECT_TRUE(spaced->formatElements()[i]->hasType(Type::FreeText));
        EXPECT_EQ(spaced->formatElements()[i]->text(), QStringLiteral(" "));
    }
    // varied(3) builds a new dictionary here, so the comparison has to be by content.
    EXPECT_TRUE(spaced->formatElements()[1]->characterAttributes()->isEqual(*varied(3)));
    // Elements that need no change are shared with the source format, not copied.
    EXPECT_EQ(spaced->formatElements()[0].get(), format->formatElements()[0].get());
    EXPECT_EQ(spaced->formatElements()[2].get(), format->formatElements()[2].get());
    // With nothing left to replace the format answers itself, so a second call costs no copy.
    EXPECT_EQ(spaced->autotitleFormatByRemovingTabs().get(), spaced.get());
}

// The direction is handed in at the time of use, so one format can serve text of either direction.
TEST(AutotitleFormat, ParagraphAttributesNeverKeepADirection) {
    const auto style = TQParagraphStyle::systemParagraphStyle();
    // One key of each sort: a paragraph style to keep, a direction to drop and a character
    // attribute that has no place among paragraph attributes.
    const Dictionary given{{xml_paragraph_style, style},
                           {xml_direction, ObjectRef(TQParagraphDirection::rightToLeft())},
                           {kCharacterStyleVariationKey, variation(1)}};
    const auto format = TQAutotitleFormat::autotitleFormatWithElements({Element::titleElement()}, &given);
    EXPECT_EQ(format->paragraphAttributes()->allKeys(), std::vector<QString>{xml_paragraph_style});
    // The direction goes into a separate dictionary. The check of the format's own attributes
    // further down would fail if it were written into the stored one.
    const auto withDirection = format->paragraphAttributesWithDirection(ObjectRef(TQParagraphDirection::leftToRight()));
    ASSERT_TRUE(withDirection);
    EXPECT_EQ(withDirection->rawObjectForKey(xml_direction), TQParagraphDirection::leftToRight());
    EXPECT_FALSE(format->paragraphAttributes()->containsKey(xml_direction));
    // A format without paragraph attributes answers null even when a direction is given, so
    // callers have to expect no dictionary.
    EXPECT_FALSE(TQAutotitleFormat::autotitleFormatWithElements({}, nullptr)
                     ->paragraphAttributesWithDirection(ObjectRef(TQParagraphDirection::leftToRight())));
}

// The numbers and names here are the archive's spelling of the element types; changing one would
// change how stored formats are read.
TEST(AutotitleFormat, ElementTypesByXMLValueAndMenuTitle) {
    EXPECT_EQ(Element::formatSpecElementTypeToString(4), QStringLiteral("prev-level"));
    EXPECT_EQ(Element::formatSpecElementTypeToString(9), QStringLiteral("free-text"));
    EXPECT_EQ(Element::stringToformatSpecElementType(QStringLiteral("document-variable")), 8);
    EXPECT_EQ(Element::stringToformatSpecElementType(QStringLiteral("chapter")), 1);
    // A free text shows its own text in a menu, other kinds a fixed title.
    EXPECT_EQ(Element::freeTextElementWithText(QStringLiteral("Part "))->menuTitle(), QStringLiteral("Part "));
    EXPECT_EQ(Element::pageNumberElement()->menuTitle(), QStringLiteral("Page #"));
    // Built directly, because the factory methods used here offer no such type. It has no title;
    // QString() also equals an empty string in Qt, so either would pass.
    EXPECT_EQ(makeRef<Element>(12, QStringLiteral("x"), 0, nullptr)->menuTitle(), QString());
    // Only character attributes are kept.
    const Dictionary mixed{{kCharacterStyleVariationKey, variation(1)}, {xml_alignment, variation(2)}};
    // xml_alignment is filtered out, whatever its value, and only the character attribute is left.
    EXPECT_EQ(Element::titleElement()
                  ->autotitleFormatElementByChangingCharacterAttributes(&mixed)
                  ->characterAttributes()
                  ->allKeys(),
              std::vector<QString>{kCharacterStyleVariationKey});
}

// The level passed to the constructor sets the indent and margin: 36 for each level counted from
// one.
TEST(AutotitleFlow, ANewFlowForALevel) {
    // The set gets one paragraph style and no default, so the flow has to fall back on the first
    // style.
    TQStyleSet styleSet(QStringLiteral("Set"));
    const Ref<TQParagraphStyle> body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    styleSet.addParagraphStyle(body);
    const TQAutotitleFlow flow(QStringLiteral("Section"), &styleSet, 2);
    // Level 2 gives 36 * (2 + 1) = 108.
    EXPECT_EQ(flow.continuationParagraphIndent(), 108);
    EXPECT_EQ(flow.continuationParagraphMargin(), 108);
    // Level -1 gives 36 * 0 = 0, and a null style set is accepted.
    EXPECT_EQ(TQAutotitleFlow(QStringLiteral("x"), nullptr, -1).continuationParagraphIndent(), 0);
    const auto& main = *flow.regularFormat();
    ASSERT_EQ(main.formatElements().size(), 4u);
    // The main format made for a new flow labels both parts: "Number: ", the number, "Title: ",
    // the title.
    EXPECT_EQ(main.formatElements()[0]->text(), QStringLiteral("Number: "));
    EXPECT_TRUE(main.formatElements()[1]->hasType(Type::CurrentLevelNumber));
    EXPECT_EQ(main.formatElements()[2]->text(), QStringLiteral("Title: "));
    EXPECT_TRUE(main.formatElements()[3]->isTitle());
    // The set's first paragraph style when it has no default.
    EXPECT_EQ(main.paragraphAttributes()->rawObjectForKey(xml_paragraph_style), body.get());
    // The archive tests rely on these three being true in a new flow, since a flow read without
    // the matching children gets other values for two of them.
    EXPECT_TRUE(flow.shouldAskForTitle() && flow.shouldIncludeInTOC() && flow.listSeparatelyInTOC());
    EXPECT_EQ(flow.numberingNotation(), TQNumericNotationType::numericNotationTypeWithValue(0));
    EXPECT_EQ(flow.firstIndex(), 1);
    EXPECT_EQ(flow.indexIncrementation(), 1);
    EXPECT_EQ(flow.insertionPrefixType()->value(), 1);
    // None of the four optional formats is set, yet xRefFormat() below still answers a format: it
    // falls back to the main one, the same object.
    EXPECT_FALSE(flow.hasSeparateMentionFormat() || flow.hasSeparateTOCFormat() || flow.hasSeparateOutlineFormat() ||
                 flow.hasSeparateXRefFormat());
    EXPECT_EQ(flow.xRefFormat().get(), flow.regularFormat().get());
}

TEST(AutotitleFlow, TheOutlineShowsTheMainFormatWithSpacesForTabs) {
    TQAutotitleFlow flow(QStringLiteral("Chapter"), nullptr, 0);
    // The main format has no tabs or line breaks yet, so the outline can use that very object.
    EXPECT_EQ(flow.effectiveOutlineFormat().get(), flow.regularFormat().get());
    // The outline format has been asked for once already, so an answer kept from then has to be
    // dropped when the main format changes.
    flow.setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(
        {Element::currentLevelNumberElement(), Element::tabElement(), Element::titleElement()}, nullptr));
    EXPECT_EQ(flow.effectiveOutlineFormat()->formatElements()[1]->text(), QStringLiteral(" "));
    EXPECT_EQ(flow.effectiveOutlineEditFormat()->formatElements()[1]->text(), QStringLiteral(" "));
    // An own outline format is shown instead, the main one still edited.
    flow.setOutlineFormat(TQAutotitleFormat::autotitleFormatWithElements({Element::titleElement()}, nullptr));
    // The two now part: the outline shows its own format of one element, while editing still works
    // on the three of the main format.
    EXPECT_EQ(flow.effectiveOutlineFormat()->formatElements().size(), 1u);
    EXPECT_EQ(flow.effectiveOutlineEditFormat()->formatElements().size(), 3u);
    // Null takes the own format away, and the outline shows the main one again.
    flow.setOutlineFormat(nullptr);
    EXPECT_EQ(flow.effectiveOutlineFormat()->formatElements().size(), 3u);
}

TEST(AutotitleFlow, DeepEqualityComparesOwnFormatsNotCaches) {
    const TQAutotitleFlow a(QStringLiteral("Chapter"), nullptr, 0);
    TQAutotitleFlow b(QStringLiteral("Chapter"), nullptr, 0);
    EXPECT_TRUE(a.isDeeplyEqual(b, false));
    // The table of contents now looks as it did before, since it uses the same format object. The
    // flows still differ, because one has a format of its own and the other only falls back.
    b.setTocFormat(b.regularFormat());
    EXPECT_FALSE(a.isDeeplyEqual(b, false));
    // Taking the format away first leaves the first index as the only difference for the last
    // check.
    b.setTocFormat(nullptr);
    b.setFirstIndex(2);
    EXPECT_FALSE(a.isDeeplyEqual(b, false));
}

// Each format of a flow is validated by rules of its own. Giving all five the same content makes
// the differences in the result come from those rules alone.
TEST(AutotitleFlow, FixingForLevelZero) {
    TQAutotitleFlow flow(QStringLiteral("Chapter"), nullptr, 0);
    const auto paragraph =
        makeRef<Dictionary>(Dictionary{{xml_paragraph_style, TQParagraphStyle::systemParagraphStyle()}});
    flow.setRegularFormat(everyKind(paragraph.get()));
    flow.setMentionFormat(everyKind(paragraph.get()));
    flow.setTocFormat(everyKind(paragraph.get()));
    flow.setOutlineFormat(everyKind(paragraph.get()));
    flow.setXRefFormat(everyKind(paragraph.get()));
    // At level 0 all five lose the enclosing level; what else goes depends on the use.
    flow.fixForLevel(0);
    // Mentions and the table of contents may show page numbers, the main format and cross
    // references may not.
    const auto withPages = std::vector{of(Type::FreeText),   of(Type::Tab),       of(Type::CurrentLevelNumber),
                                       of(Type::PageNumber), of(Type::LineBreak), of(Type::Title)};
    const auto noPages = std::vector{of(Type::FreeText), of(Type::Tab), of(Type::CurrentLevelNumber),
                                     of(Type::LineBreak), of(Type::Title)};
    EXPECT_EQ(shape(*flow.regularFormat()), noPages);
    EXPECT_EQ(shape(*flow.mentionFormat()), withPages);
    EXPECT_EQ(shape(*flow.tocFormat()), withPages);
    EXPECT_EQ(shape(*flow.xRefFormat()), noPages);
    // The outline is the strictest: no page number, no line break, no paragraph or character
    // attributes. Its tab stays in the stored format and turns into a space only in the effective
    // one.
    EXPECT_EQ(shape(*flow.outlineFormat()),
              (std::vector{of(Type::FreeText), of(Type::Tab), of(Type::CurrentLevelNumber), of(Type::Title)}));
    EXPECT_FALSE(flow.outlineFormat()->hasParagraphAttributes());
    EXPECT_FALSE(flow.outlineFormat()->formatElements()[0]->hasCharacterAttributes());
    // Cross references lose the paragraph attributes, while the main format keeps them.
    EXPECT_FALSE(flow.xRefFormat()->hasParagraphAttributes());
    EXPECT_TRUE(flow.regularFormat()->hasParagraphAttributes());
    // The outline shows what is now its format.
    EXPECT_EQ(flow.effectiveOutlineFormat()->formatElements()[1]->text(), QStringLiteral(" "));
    // Formats the flow does not have stay absent.
    TQAutotitleFlow plain(QStringLiteral("Plain"), nullptr, 0);
    // Fixing must not create formats: a flow that fell back to the main format goes on doing so.
    plain.fixForLevel(0);
    EXPECT_FALSE(plain.hasSeparateOutlineFormat());
}

// Each test gets a fresh default setup, ten levels of one structure flow, so flat indexes in the
// tests can be counted from there.
class AutotitleSetup : public ::testing::Test {
protected:
    TQAutotitleSetup setup{nullptr};
    // Each call makes a new object. The setup finds flows by identity, so a test has to keep the
    // reference of a flow it wants to look up later.
    Ref<TQAutotitleFlow> tag(const char* name) { return makeRef<TQAutotitleFlow>(QString::fromUtf8(name), nullptr, 0); }
    using Spec = std::pair<std::int64_t, std::int64_t>;
    // Turns a spec into a pair that gtest can compare and print.
    static Spec pair(TQAutotitleFlowSpec s) { return {s.level, s.index}; }
};

TEST_F(AutotitleSetup, TheDefaultHoldsOneFlowALevel) {
    EXPECT_EQ(setup.name(), QStringLiteral("untitled"));
    EXPECT_FALSE(setup.autoIndent());
    EXPECT_EQ(setup.flatStreamCount(), 10u);
    EXPECT_TRUE(setup.tagFlows().empty());
    const auto structure = setup.structureFlows();
    ASSERT_EQ(structure.size(), 10u);
    // With one flow on each level the flat index and the level are the same number. Names count
    // from one, and the indent runs from 36 at level 0 to 360 at level 9.
    for (std::size_t level = 0; level < 10; ++level) {
        EXPECT_EQ(structure[level]->name(), QStringLiteral("Flow %1").arg(level + 1));
        EXPECT_EQ(structure[level]->continuationParagraphIndent(), 36.0 * static_cast<double>(level + 1));
        bool isStructure = false;
        // Starts at -2 because -1 is the answer for no level; a call that wrote nothing would
        // show.
        std::int64_t atLevel = -2;
        EXPECT_EQ(setup.streamAtFlatIndex(level, &isStructure, &atLevel).get(), structure[level].get());
        EXPECT_TRUE(isStructure);
        EXPECT_EQ(atLevel, static_cast<std::int64_t>(level));
    }
    // Both start at values the failing call must overwrite, so the checks prove that it sets its
    // outputs even when it finds no flow.
    bool isStructure = true;
    std::int64_t atLevel = 0;
    EXPECT_FALSE(setup.streamAtFlatIndex(10, &isStructure, &atLevel));
    EXPECT_FALSE(isStructure);
    EXPECT_EQ(atLevel, -1);
}

TEST_F(AutotitleSetup, InsertingAndRemovingByFlatIndex) {
    const auto a = tag("a");
    // Flat indexes count through the levels one after another. Index 1 was the structure flow of
    // level 1; the new flow goes in front of it, which makes it the last of level 0.
    EXPECT_EQ(setup.insertStreamAtFlatIndex(a, 1), 1);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(a.get())), Spec(0, 1));
    const auto b = tag("b");
    // Level 0 now ends at flat index 1, level 1 holds 2: index 3 appends to level 1.
    EXPECT_EQ(setup.insertStreamAtFlatIndex(b, 3), 3);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(b.get())), Spec(1, 1));
    const auto first = tag("first");
    // A structure flow stays first on its level, so index 0 is answered with 1 and the flow
    // inserted before moves on to index 2.
    EXPECT_EQ(setup.insertStreamAtFlatIndex(first, 0), 1);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(a.get())), Spec(0, 2));

    // The structure flow stays; a tag flow goes and the later ones move down.
    setup.removeStreamAtFlatIndex(0);
    // Ten structure flows and three tag flows: asking to remove a structure flow changed nothing.
    EXPECT_EQ(setup.flatStreamCount(), 13u);
    setup.removeStreamAtFlatIndex(1);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(a.get())), Spec(0, 1));
    // A flow that is not in the setup has the spec -1, -1.
    EXPECT_EQ(pair(setup.specForAutotitleFlow(first.get())), Spec(-1, -1));
    // An index past the end is ignored.
    setup.removeStreamAtFlatIndex(99);
    EXPECT_EQ(setup.flatStreamCount(), 12u);
    EXPECT_EQ(setup.tagFlows(), (std::vector<Ref<TQAutotitleFlow>>{a, b}));
}

TEST_F(AutotitleSetup, AtFlatIndexTwoTheFlowGoesToTheEndOfLevelOne) {
    const auto flow = tag("x");
    // Flat index 2 is the structure flow of level 2 in a fresh setup. The new flow goes before it,
    // behind the one flow of level 1.
    EXPECT_EQ(setup.insertStreamAtFlatIndex(flow, 2), 2);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(flow.get())), Spec(1, 1));
}

TEST_F(AutotitleSetup, AFullLevelAndAnIndexPastEveryLevelInsertNothing) {
    // A level holds ten flows at most, so nine tags beside the structure flow fill level 0. Each
    // goes in right behind the structure flow and pushes the earlier ones back.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 1), 1);
    EXPECT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 1), -1);
    EXPECT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 0), -1);
    // Level 0 now covers 0 to 9, so 10 means its end and is refused too; the flow does not spill
    // over into level 1. Index 11 is the end of level 1, where there is room.
    EXPECT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 10), -1);
    EXPECT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 11), 11);
    EXPECT_EQ(setup.insertStreamAtFlatIndex(tag("t"), 100), -1);
    // Ten structure flows, nine tags on level 0 and one on level 1; the refused ones left no
    // trace.
    EXPECT_EQ(setup.flatStreamCount(), 20u);
}

TEST_F(AutotitleSetup, InsertingAtASpec) {
    LogCapture log;
    const auto flow = tag("x");
    // Index 1 is the first place a tag flow can take, right behind the structure flow.
    EXPECT_TRUE(setup.insertStreamAtSpec(flow, {4, 1}));
    EXPECT_EQ(setup.autotitleFlowForSpec(TQAutotitleFlowSpec{4, 1}).get(), flow.get());
    EXPECT_TRUE(log.messages().isEmpty());
    struct Case {
        const char* what;
        TQAutotitleFlowSpec spec;
        const char* logged;
    };
    // The messages are compared whole, spelling included. The third one counts on the insertion
    // above: level 4 holds two flows, so index 2 would append and 3 leaves a gap.
    const Case cases[] = {
        {"level 10", {10, 0}, "insertStream:atSpec: ilegal autotitle flow spec"},
        {"negative index", {2, -1}, "insertStream:atSpec: ilegal autotitle flow spec"},
        {"past the level's flows", {4, 3}, "insertStream:atSpec: no room for a flow at 4:3 (level of 2 flows)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case keeps the messages of one case out of the next.
        LogCapture caught;
        EXPECT_FALSE(setup.insertStreamAtSpec(tag("y"), c.spec));
        EXPECT_EQ(caught.messages(), QStringList{QString::fromUtf8(c.logged)});
    }
    // Two flows and eight more make ten; the next one is refused although its index is a valid
    // place.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(setup.insertStreamAtSpec(tag("t"), {4, 2}));
    LogCapture caught;
    EXPECT_FALSE(setup.insertStreamAtSpec(tag("y"), {4, 2}));
    EXPECT_EQ(caught.messages().size(), 1);
    EXPECT_EQ(setup.levels()[4].size(), 10u);
}

TEST_F(AutotitleSetup, FlowsBySpec) {
    setup.insertStreamAtSpec(tag("t"), {3, 1});
    const TQAutotitleSetup& reader = setup;
    LogCapture log;
    EXPECT_EQ(reader.autotitleFlowForSpec(TQAutotitleFlowSpec{3, 0}).get(), setup.structureFlows()[3].get());
    // A legal spec with no flow there is an ordinary question and answers null without a message;
    // a level outside the range, as 10 below, is also logged.
    EXPECT_FALSE(reader.autotitleFlowForSpec(TQAutotitleFlowSpec{3, 5}));
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_FALSE(reader.autotitleFlowForSpec(TQAutotitleFlowSpec{10, 0}));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("autotitleFlowForSpec: ilegal autotitle flow spec")});
    // Found by identity only.
    const TQAutotitleFlow equal(*setup.structureFlows()[0]);
    EXPECT_EQ(pair(setup.specForAutotitleFlow(&equal)), Spec(-1, -1));

    TQAutotitleFlowGrid grid;
    // The grid is indexed by level and then by place on the level; a place without a flow reads as
    // null.
    setup.fillStreamGrid(grid);
    EXPECT_EQ(grid[3][1], setup.levels()[3][1].get());
    EXPECT_EQ(grid[3][2], nullptr);
    EXPECT_EQ(grid[9][0], setup.structureFlows()[9].get());
    TQClearStreamGrid(grid);
    EXPECT_EQ(grid[9][0], nullptr);
}

TEST_F(AutotitleSetup, GivenLevelsAreBroughtToTheInvariants) {
    LogCapture log;
    // Breaks two rules at once: eight levels are missing, and the second has twelve flows where
    // ten are allowed.
    std::vector<TQAutotitleFlows> levels(2);
    levels[0] = {tag("chapter")};
    for (int i = 0; i < 12; ++i) levels[1].push_back(tag("many"));
    // The levels are moved into the setup, so the checks read them back from there.
    const TQAutotitleSetup repaired(std::move(levels), QStringLiteral("Mine"), true);
    ASSERT_EQ(repaired.levels().size(), 10u);
    EXPECT_EQ(repaired.levels()[0][0]->name(), QStringLiteral("chapter"));
    // Flows past the tenth are cut off, and levels that were not given get a default structure
    // flow named after their number, as "Flow 6" at index 5.
    EXPECT_EQ(repaired.levels()[1].size(), 10u);
    EXPECT_EQ(repaired.levels()[5].size(), 1u);
    EXPECT_EQ(repaired.levels()[5][0]->name(), QStringLiteral("Flow 6"));
    // One message in all, although both rules were broken.
    EXPECT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(repaired.autoIndent());
}

TEST_F(AutotitleSetup, DeepEquality) {
    TQAutotitleSetup other{nullptr};
    EXPECT_TRUE(setup.isDeeplyEqual(other, false));
    // The list from structureFlows() refers to the setup's own flows, so a change made through it
    // reaches the setup.
    other.structureFlows()[4]->setShouldAskForTitle(false);
    EXPECT_FALSE(setup.isDeeplyEqual(other, false));
    // Put back first, so that the automatic indent is the only difference left.
    other.structureFlows()[4]->setShouldAskForTitle(true);
    other.setAutoIndent(true);
    EXPECT_FALSE(setup.isDeeplyEqual(other, false));
}

}  // namespace

}  // namespace kavrit
