/*
 * Checks two passes over an attributed text: cleanupString, which removes overrides that repeat
 * what the run's style already gives and can clear rendering caches, and the consolidation, which
 * gives runs a character style made from their raw font and size. Both passes go through the main
 * text and into table cells. The tests build texts with fake tables, cells and notes that count
 * cache clears, run a pass, and read the attributes back by offset. Consolidation leaves the raw
 * attributes in place, so a cleanup has to follow it to drop those the new style covers.
 */
#include "model/strings/TQOverrideCleanup.h"

#include "model/strings/tests/ModelStringTestSupport.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/strings/TQContentModelServices.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

using modelstring_test::append;
using modelstring_test::attrs;
using modelstring_test::FakeCell;
using modelstring_test::FakeNote;
using modelstring_test::FakeTable;
using modelstring_test::text;

namespace {

// Neither pass reads this attribute as part of a style. The tests use it to keep neighbouring runs
// apart and to show that unrelated attributes survive.
const QString kMarkKey = QStringLiteral("testMark");

// Records phase calls in order, so a test can compare the whole sequence. An update goes into both
// vectors, which makes percents[i] the value of the i-th "update". The operation calls are ignored
// and leave no trace in the events.
class RecordingNotifier final : public TQOperationProgressNotifier {
public:
    void phaseDidStart(const QString& text) override { events.push_back(QStringLiteral("start ") + text); }
    void updatePhaseProgress(double percent) override {
        events.push_back(QStringLiteral("update"));
        percents.push_back(percent);
    }
    void phaseDidFinish() override { events.push_back(QStringLiteral("finish")); }
    void operationDidStart(const QString&) override {}
    void operationDidFinish() override {}
    void updatePhaseDescription(const QString&) override {}

    std::vector<QString> events;
    std::vector<double> percents;
};

// The test font kind, except that "Missing Family" has no default face, as a family the fonts do
// not know.
class NoDefaultFaceFonts final : public TQCharacterFontClass {
public:
    Ref<const TQCharacterFont> makeFont(const TQFontName& family, const TQFontName& face,
                                        bool substitute) const override {
        return fonts_.makeFont(family, face, substitute);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFamily(const Ref<const TQCharacterFont>& font,
                                                            const TQFontName& family) const override {
        return fonts_.convertCharacterFontToFamily(font, family);
    }
    Ref<const TQCharacterFont> convertCharacterFontToFace(const Ref<const TQCharacterFont>& font,
                                                          const TQFontName& face) const override {
        return fonts_.convertCharacterFontToFace(font, face);
    }
    Ref<const TQCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family) const override {
        // Null is returned for this one family; the other calls and families go to the wrapped
        // test fonts, so a test sees the effect of the absent default face alone.
        return family == charstyletest::kMissingFamily ? nullptr : fonts_.characterFontWithDefaultFaceOfFamily(family);
    }
    Ref<const TQCharacterFont> systemFont() const override { return fonts_.systemFont(); }

private:
    charstyletest::TestFontClass fonts_;
};

// The helpers are static and keep no state between calls; every test builds its own texts, styles
// and fakes.
class OverrideCleanupTest : public ::testing::Test {
protected:
    const charstyletest::TestFonts fonts_;

    // A style with its default values, whose main size is 12. An override of 12 is therefore
    // redundant and one of 13 is not. Each call makes a new object, so two calls give equal but
    // distinct styles.
    static Ref<TQCharacterStyle> characterStyle12() { return makeRef<TQCharacterStyle>(); }
    static ObjectRef size(double points) { return Number::withDouble(points); }
    static ObjectRef mark(int n) { return Number::withInt(n); }
    // The "Body" paragraph style gives alignment 0, so 0 repeats the style and 1 is a real
    // override.
    static ObjectRef alignment(std::int32_t value) {
        return ObjectRef(TQParagraphAlignment::alignmentWithValue(value));
    }
    static Ref<TQParagraphStyle> paragraphStyle() {
        return TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    }

    // Being static, it can be called from the captureless lambdas that the progress test stores as
    // plain function pointers.
    static void cleanup(AttributedString& s, const TQOverrideCleanupOptions& options,
                        TQOperationProgressNotifier* notifier = nullptr) {
        cleanupString(s, options, notifier);
    }
    // Null means that the run has no character style or that the attribute is of another type. The
    // pointer does not own the style, so it is good only while something else, such as the text,
    // holds it.
    static const TQCharacterStyle* styleAt(const AttributedString& s, std::uint64_t offset) {
        return dynamic_cast<const TQCharacterStyle*>(s.attributeAtIndex(kCharacterStyleKey, offset).get());
    }
    // One run per character: the mark alternates.
    static Ref<AttributedString> alternatingRuns(int count) {
        auto s = AttributedString::make();
        // Neighbours always differ in the mark, so they cannot join into one run. With one
        // character a run, the run with index n starts at offset n, which the progress percentages
        // rely on.
        for (int i = 0; i < count; ++i) append(*s, QStringLiteral("x"), attrs({{kMarkKey, mark(i % 2)}}));
        return s;
    }
};

TEST_F(OverrideCleanupTest, SizeOverrideGoesOnlyWhenTheCharacterStyleGivesIt) {
    struct Case {
        double size;
        bool removed;
    } const cases[] = {{12, true}, {13, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto style = characterStyle12();
        // The three characters take offsets 0 to 2, so the run without a style begins at 3.
        auto s = text(QStringLiteral("ab\u0003"),
                      attrs({{kCharacterStyleKey, style}, {kCharacterMainSizeKey, size(c.size)}}));
        // Another run without a style keeps its override whatever it is.
        append(*s, QStringLiteral("c"), attrs({{kCharacterMainSizeKey, size(12)}}));
        RecordingNotifier notifier;
        cleanup(*s, {.removeOverrides = true}, &notifier);

        EXPECT_EQ(s->attributeAtIndex(kCharacterMainSizeKey, 0) == nullptr, c.removed);
        EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, 0).get(), style.get());
        EXPECT_TRUE(s->attributeAtIndex(kCharacterMainSizeKey, 3));
        // Two runs are too few for a progress update, so the phase shows just its start and its
        // finish.
        EXPECT_EQ(notifier.events, (std::vector<QString>{QStringLiteral("start Removing redundant overrides..."),
                                                         QStringLiteral("finish")}));
    }
}

TEST_F(OverrideCleanupTest, EveryStyleKindRemovesItsOwnRedundantOverrides) {
    const auto character = characterStyle12();
    const auto paragraph = paragraphStyle();
    const auto list = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("List"), nullptr);
    const auto section = makeRef<TQSectionStyle>(QStringLiteral("Section"));
    const auto page = makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr);
    // The alignment, column count and first-page values are read from the styles themselves, so
    // they are redundant whatever the styles' defaults are. The list override belongs to level 1,
    // the level the run is set to, and is empty, so it changes nothing in the list style.
    const auto redundant = attrs({
        {kCharacterStyleKey, character},
        {kCharacterMainSizeKey, size(12)},
        {xml_paragraph_style, paragraph},
        {xml_alignment, paragraph->attributeForKey(xml_alignment)},
        {kListStyleKey, list},
        {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(1))},
        {kListAttributeOverride_1, TQListLevelAttributesOverride::emptyOverride()},
        {kSectionStyleKey, section},
        {kColumnCountOverride, section->attributeForKey(kColumnCountOverride)},
        {kPageStyleKey, page},
        {kDifferentFirstPageOverride, page->attributeForKey(kDifferentFirstPageOverride)},
        {kMarkKey, mark(1)},
    });
    auto s = text(QStringLiteral("a\u0003"), redundant);
    cleanup(*s, {.removeOverrides = true});

    const auto after = s->attributesAtIndex(0);
    for (const QString& key : {kCharacterMainSizeKey, xml_alignment, kListAttributeOverride_1, kColumnCountOverride,
                               kDifferentFirstPageOverride}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(after->containsKey(key));
    }
    // Styles, the list level and the mark are not overrides and have to stay. Losing a style along
    // with its overrides would change how the run looks.
    for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, kListStyleKey, kListLevel, kSectionStyleKey,
                               kPageStyleKey, kMarkKey}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(after->containsKey(key));
    }
}

// Both override values here are redundant, so they would go if removal ran. digIntoHooters is set
// to show that by itself it starts no work: it only widens what removeOverrides covers.
TEST_F(OverrideCleanupTest, BothFlagsOffChangeNothingAndReportNoPhase) {
    const auto cellText = text(QStringLiteral("c\u0003"),
                               attrs({{xml_paragraph_style, paragraphStyle()}, {xml_alignment, alignment(0)}}));
    const auto cell = makeRef<FakeCell>(cellText);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell});
    auto s =
        text(QStringLiteral("a"), attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(12)}}));
    append(*s, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    // Copies are taken before the call because the pass edits the texts in place, the cell's text
    // included.
    const auto before = makeRef<AttributedString>(*s);
    const auto cellBefore = makeRef<AttributedString>(*cellText);

    RecordingNotifier notifier;
    cleanup(*s, {.digIntoHooters = true}, &notifier);

    EXPECT_TRUE(s->isEqualToAttributedString(*before));
    EXPECT_TRUE(cellText->isEqualToAttributedString(*cellBefore));
    // A count of 0 shows that the cell's text was not even taken for change, since taking it would
    // clear the cell's cache.
    EXPECT_EQ(cell->cacheClears, 0);
    EXPECT_TRUE(table->clears.empty());
    EXPECT_TRUE(notifier.events.empty());
}

TEST_F(OverrideCleanupTest, TablesAndNotesAreCleanedAndTheirCachesClearedByTheFlags) {
    // The pair with both flags off is left out, as it does nothing and has its own test.
    struct Case {
        bool remove;
        bool clear;
    } const cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "remove " << c.remove << " clear " << c.clear);
        const auto paragraph = paragraphStyle();
        // One cell repeats the style's alignment, the other sets its own.
        const auto redundantText =
            text(QStringLiteral("r\u0003"), attrs({{xml_paragraph_style, paragraph}, {xml_alignment, alignment(0)}}));
        const auto ownText =
            text(QStringLiteral("o\u0003"), attrs({{xml_paragraph_style, paragraph}, {xml_alignment, alignment(1)}}));
        const auto redundantCell = makeRef<FakeCell>(redundantText);
        const auto ownCell = makeRef<FakeCell>(ownText);
        const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{redundantCell, ownCell});
        const auto noteText =
            text(QStringLiteral("n\u0003"),
                 attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(12)}}));
        // The note's text holds a size equal to its style's 12, so it shows that removal reaches
        // notes as well as cells.
        const auto note = makeRef<FakeNote>(noteText);

        auto s = text(QStringLiteral("a"));
        append(*s, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
        append(*s, QString(TQNoteCharacter), attrs({{kInlineNoteKey, note}}));
        append(*s, QStringLiteral("\u0003"));
        RecordingNotifier notifier;
        cleanup(*s, {.removeOverrides = c.remove, .clearRenderingCaches = c.clear}, &notifier);

        // With remove off and clear on, the redundant alignment stays and just the caches are
        // dropped; with remove on it goes, in whichever way clear is set.
        EXPECT_EQ(redundantText->attributeAtIndex(xml_alignment, 0) == nullptr, c.remove);
        EXPECT_TRUE(ownText->attributeAtIndex(xml_alignment, 0));
        EXPECT_EQ(noteText->attributeAtIndex(kCharacterMainSizeKey, 0) == nullptr, c.remove);
        // The cells' texts are taken with willChangeContents, which drops each cell's cache.
        EXPECT_EQ(redundantCell->cacheClears, 1);
        EXPECT_EQ(ownCell->cacheClears, 1);
        // Under clear the table is cleared once, with the argument false; without it the vector
        // stays empty. The note is flushed under the same flag, unlike the cells, whose caches go
        // in all three cases.
        EXPECT_EQ(table->clears, c.clear ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(note->flushes, c.clear ? 1 : 0);
        // Nested texts report nothing of their own.
        EXPECT_EQ(notifier.events.size(), 2u);
    }
}

TEST_F(OverrideCleanupTest, ATableInsideItsOwnCellIsNotEnteredAgain) {
    const auto cellText =
        text(QStringLiteral("c"), attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(12)}}));
    const auto cell = makeRef<FakeCell>(cellText);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell});
    // The table has to exist before it can go into the text of its own cell, so the cycle is
    // closed last. A pass without a guard against re-entry would recurse here without end.
    append(*cellText, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    auto s = text(QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));

    cleanup(*s, {.removeOverrides = true, .clearRenderingCaches = true});
    consolidateToStylesWithContextProgressNotifier(*s, nullptr, nullptr);
    EXPECT_EQ(cellText->attributeAtIndex(kCharacterMainSizeKey, 0), nullptr);
    // One clear for each of the two passes. If the inner table run were entered again, the cell
    // would be taken more than once in a pass.
    EXPECT_EQ(cell->cacheClears, 2);
    EXPECT_EQ(table->clears.size(), 2u);             // the outer run and the run inside the cell
    cellText->deleteCharactersInRange(Range{1, 1});  // breaks the reference cycle
}

TEST_F(OverrideCleanupTest, HooterTextOverridesAreCleanedOverEachPageRange) {
    auto hooter = [&](double points) {
        return text(QStringLiteral("h\u0003"),
                    attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(points)}}));
    };
    // The two texts with size 12 have something to remove; the header with size 13 is the control
    // that must come through with its override.
    const auto firstHeader = hooter(12);
    const auto secondFooter = hooter(12);
    const auto secondHeader = hooter(13);
    // Page range 1: "ab" and the page break, in two runs; page range 2: "c" and the end of text.
    auto s = text(QStringLiteral("ab"), attrs({{kOddHeaderTextOverride, firstHeader}}));
    append(*s, QString(TQPageStyleBreakCharacter), attrs({{kOddHeaderTextOverride, firstHeader}, {kMarkKey, mark(1)}}));
    append(*s, QStringLiteral("c\u0003"),
           attrs({{kOddHeaderTextOverride, secondHeader}, {kEvenFooterTextOverride, secondFooter}}));

    // Compares by identity as well as by content: the pointer shows whether a run still holds the
    // original header or a replacement.
    auto textAt = [&](const QString& key, std::uint64_t offset) {
        return dynamic_cast<const AttributedString*>(s->attributeAtIndex(key, offset).get());
    };
    cleanup(*s, {.removeOverrides = true});
    // Without digIntoHooters the run keeps the very same header object, even though its size is
    // redundant.
    EXPECT_EQ(textAt(kOddHeaderTextOverride, 0), firstHeader.get());

    cleanup(*s, {.removeOverrides = true, .digIntoHooters = true});
    const AttributedString* cleanedFirst = textAt(kOddHeaderTextOverride, 0);
    ASSERT_TRUE(cleanedFirst);
    // Cleaning works on a copy and puts that into the runs, so a header text also held elsewhere
    // does not change under its other holders.
    EXPECT_NE(cleanedFirst, firstHeader.get());
    EXPECT_EQ(cleanedFirst->attributeAtIndex(kCharacterMainSizeKey, 0), nullptr);
    // Offset 2 is the page break, a run of its own because of the mark. It must get the same
    // cleaned object as offset 0, or one page range would hold two different headers.
    EXPECT_EQ(textAt(kOddHeaderTextOverride, 2), cleanedFirst);  // the whole page range
    // The footer belongs to the second page range, which starts at 3, and must not spread into the
    // first.
    EXPECT_EQ(textAt(kEvenFooterTextOverride, 0), nullptr);
    EXPECT_TRUE(textAt(kOddHeaderTextOverride, 3)->attributeAtIndex(kCharacterMainSizeKey, 0)->isEqual(*size(13)));
    // Offset 4 is the end of text, the last character of the second range, so the replacement
    // reaches to the range's end.
    EXPECT_EQ(textAt(kEvenFooterTextOverride, 4)->attributeAtIndex(kCharacterMainSizeKey, 0), nullptr);
    // The originals are left as they were.
    EXPECT_TRUE(firstHeader->attributeAtIndex(kCharacterMainSizeKey, 0));
    EXPECT_TRUE(secondFooter->attributeAtIndex(kCharacterMainSizeKey, 0));
}

// Both passes share one reporting rhythm, so one table of cases runs them through the same checks.
// The cleanup is run with cache clearing alone, and its phase still has the same name.
TEST_F(OverrideCleanupTest, ProgressIsReportedEvery201Runs) {
    struct Case {
        const char* name;
        void (*pass)(AttributedString&, TQOperationProgressNotifier*);
        const char* phase;
    } const cases[] = {
        {"cleanup",
         [](AttributedString& s, TQOperationProgressNotifier* n) { cleanup(s, {.clearRenderingCaches = true}, n); },
         "start Removing redundant overrides..."},
        {"consolidation",
         [](AttributedString& s, TQOperationProgressNotifier* n) {
             consolidateToStylesWithContextProgressNotifier(s, nullptr, n);
         },
         "start Consolidating styles..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = alternatingRuns(450);
        // The numbers below hold only for 450 separate runs, so the test stops here if some have
        // joined.
        ASSERT_EQ(s->runCount(), 450u);
        RecordingNotifier notifier;
        c.pass(*s, &notifier);

        // Updates come at runs 201 and 402. The next would be run 603, past the 450 there are, so
        // the finish follows.
        EXPECT_EQ(notifier.events, (std::vector<QString>{QString::fromUtf8(c.phase), QStringLiteral("update"),
                                                         QStringLiteral("update"), QStringLiteral("finish")}));
        // Runs 201 and 402 start at offsets 200 and 401.
        ASSERT_EQ(notifier.percents.size(), 2u);
        // Progress is the offset of the run over the text's length: 200 of 450 is about 44.4
        // percent, and 401 of 450 about 89.1.
        EXPECT_DOUBLE_EQ(notifier.percents[0], 200.0 / 450 * 100);
        EXPECT_DOUBLE_EQ(notifier.percents[1], 401.0 / 450 * 100);
    }
}

TEST_F(OverrideCleanupTest, EqualFontsConsolidateIntoOneMatchedStyle) {
    const auto set = makeRef<TQStyleSet>(QStringLiteral("Imported"));
    const auto environment = makeRef<TQDocumentStyleEnvironment>(set);
    const auto timesBold = charstyletest::font(QStringLiteral("Times"), QStringLiteral("Bold"));
    const auto cellText =
        text(QStringLiteral("c\u0003"), attrs({{kCharacterMainFontKey, timesBold}, {kCharacterMainSizeKey, size(14)}}));
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});

    auto s = text(QStringLiteral("a"), attrs({{kCharacterMainFontKey, timesBold}, {kCharacterMainSizeKey, size(14)}}));
    // The extra mark makes this a run with another dictionary but the same font and size, so
    // matching has to go by the font attributes and not by the whole dictionary.
    append(*s, QStringLiteral("b"),
           attrs({{kCharacterMainFontKey, timesBold}, {kCharacterMainSizeKey, size(14)}, {kMarkKey, mark(1)}}));
    append(*s, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    RecordingNotifier notifier;
    consolidateToStylesWithContextProgressNotifier(*s, environment.get(), &notifier);

    const TQCharacterStyle* style = styleAt(*s, 0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->mainFontInVariation(0)->family(), QStringLiteral("Times"));
    // The style takes the family's default face, not the Bold of the run. The bold stays behind as
    // a raw attribute, which matters for the cleanup at the end.
    EXPECT_EQ(style->mainFontInVariation(0)->face(), QStringLiteral("Regular"));
    EXPECT_EQ(style->mainFontSizeInVariation(0)->doubleValue(), 14);
    // The run sets no colour, and the style then has opaque black.
    EXPECT_TRUE(style->fillColorInVariation(0)->isEqual(*TQColorValue::withRGBA(0, 0, 0, 1)));
    EXPECT_EQ(style->name(), QStringLiteral("Times Regular 14"));
    EXPECT_TRUE(style->styleID().startsWith(QStringLiteral("TQCS-")));
    EXPECT_EQ(styleAt(*s, 1), style);
    // The cell's text is matched against the same environment as the main text, so it shares the
    // style object and does not get an equal twin.
    EXPECT_EQ(styleAt(*cellText, 0), style);
    EXPECT_EQ(notifier.events.size(), 2u);
    // The run without font attributes (the table's) gets a style of its own.
    EXPECT_EQ(styleAt(*s, 2)->name(), QStringLiteral("Helvetica Neue Regular 12"));
    // Two styles in all: Times at 14 for the runs at 0 and 1 and the cell, and the default one for
    // the table's run.
    EXPECT_EQ(environment->registeredPrivateStylesOfKind(TQStyleKind::Character).size(), 2u);

    // The raw attributes stay; the cleanup then removes the size the style now gives.
    EXPECT_EQ(s->attributeAtIndex(kCharacterMainFontKey, 0).get(), timesBold.get());
    cleanup(*s, {.removeOverrides = true});
    EXPECT_EQ(s->attributeAtIndex(kCharacterMainSizeKey, 0), nullptr);
    // Size 14 equals the style's size and goes. The font is Times Bold while the style gives Times
    // Regular, so it is a real override and stays.
    EXPECT_EQ(s->attributeAtIndex(kCharacterMainFontKey, 0).get(), timesBold.get());
}

// A reader makes a dictionary a run; both passes leave equal runs, in the text and in the texts it
// holds, one dictionary between them.
TEST_F(OverrideCleanupTest, EqualRunsMadeApartEndInOneDictionary) {
    const auto environment = makeRef<TQDocumentStyleEnvironment>(makeRef<TQStyleSet>(QStringLiteral("Imported")));
    const auto times = charstyletest::font(QStringLiteral("Times"), QStringLiteral("Regular"));
    // Each call builds a fresh dictionary with equal content, which is how the runs start out
    // equal but not shared.
    const auto made = [&] { return attrs({{kCharacterMainFontKey, times}, {kCharacterMainSizeKey, size(14)}}); };
    const auto cellText = text(QStringLiteral("c\u0003"), made());
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});
    auto s = text(QStringLiteral("a"), made());
    append(*s, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    append(*s, QStringLiteral("b"), made());
    // Checks the starting point: if the dictionaries were already one object, the identity checks
    // after the passes would prove nothing.
    ASSERT_NE(s->attributesAtIndex(0).get(), s->attributesAtIndex(2).get());

    consolidateToStylesWithContextProgressNotifier(*s, environment.get(), nullptr);
    EXPECT_EQ(s->attributesAtIndex(0).get(), s->attributesAtIndex(2).get());
    // Sharing reaches across texts: the run in the cell and the runs around the table end with the
    // same dictionary object.
    EXPECT_EQ(s->attributesAtIndex(0).get(), cellText->attributesAtIndex(0).get());
    cleanup(*s, {.removeOverrides = true});
    EXPECT_EQ(s->attributeAtIndex(kCharacterMainSizeKey, 0), nullptr);
    // Removing the size makes new content for each run, so sharing has to be kept up by the
    // cleanup too, and not just by the consolidation before it.
    EXPECT_EQ(s->attributesAtIndex(0).get(), s->attributesAtIndex(2).get());
    EXPECT_EQ(s->attributesAtIndex(0).get(), cellText->attributesAtIndex(0).get());
}

TEST_F(OverrideCleanupTest, ADictionaryHeldByManyRunsIsCleanedInEachOfThem) {
    // One dictionary in the main text, in a cell and again after the table, as a reader shares it.
    const Ref<const Dictionary> shared =
        attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(12)}});
    const auto cellText = text(QStringLiteral("c\u0003"), shared);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});
    auto s = text(QStringLiteral("a"), shared);
    append(*s, QString(TQTableCharacter), attrs({{kInlineTableKey, table}}));
    append(*s, QStringLiteral("b"), shared);

    cleanup(*s, {.removeOverrides = true});
    // Looks at the run before the table, the one in the cell and the one after it. A pass that
    // treated the dictionary as done after its first run would leave the size in the later ones.
    for (const auto& [in, offset] : {std::pair{s, 0}, std::pair{cellText, 0}, std::pair{s, 2}}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(in->attributeAtIndex(kCharacterMainSizeKey, offset), nullptr);
        EXPECT_TRUE(in->attributeAtIndex(kCharacterStyleKey, offset));
    }
}

// A pass works out a dictionary once for all the runs that share it, over more dictionaries of
// their own between them than it keeps results for.
TEST_F(OverrideCleanupTest, RunsSharingADictionaryAmongManyOthersAreAllCleaned) {
    const auto shared = attrs({{kCharacterStyleKey, characterStyle12()}, {kCharacterMainSizeKey, size(12)}});
    auto s = text(QStringLiteral("x"), shared);
    // Odd runs, 1500 of them, have a dictionary of their own with a unique mark; the 1501 even
    // ones, from 0 to 3000, hold the shared one. The shared dictionary thus keeps coming back
    // after new ones.
    constexpr int kRuns = 3001;
    for (int i = 1; i < kRuns; ++i)
        append(*s, QStringLiteral("x"),
               i % 2 ? attrs({{kCharacterStyleKey, characterStyle12()},
                              {kCharacterMainSizeKey, size(12)},
                              {kMarkKey, mark(i)}})
                     : shared);
    cleanup(*s, {.removeOverrides = true});
    // The marks keep neighbours different after the cleanup too, so no runs join and offset i is
    // still run i.
    ASSERT_EQ(s->runCount(), std::size_t(kRuns));
    for (int i = 0; i < kRuns; ++i) {
        const auto attributes = s->attributesAtIndex(std::uint64_t(i));
        // Assertions that stop the test are used in this loop, so a failure names the first bad
        // run and does not repeat for thousands of others.
        ASSERT_FALSE(attributes->containsKey(kCharacterMainSizeKey)) << i;
        // An odd run must keep its own mark, which would show up wrong if it were given the result
        // worked out for another dictionary. An even run must hold the same object as run 0.
        if (i % 2)
            ASSERT_TRUE(attributes->rawObjectForKey(kMarkKey)->isEqual(*mark(i))) << i;
        else
            ASSERT_EQ(attributes.get(), s->attributesAtIndex(0).get()) << i;
    }
}

TEST_F(OverrideCleanupTest, RunsWithoutAContextMatchGetStylesWithNewIDs) {
    auto s = text(QStringLiteral("a"));
    // The mark keeps this run apart from the first, while both lack a font and a size and so read
    // as the same defaults.
    append(*s, QStringLiteral("b"), attrs({{kMarkKey, mark(1)}}));
    consolidateToStylesWithContextProgressNotifier(*s, nullptr, nullptr);

    const TQCharacterStyle* first = styleAt(*s, 0);
    const TQCharacterStyle* second = styleAt(*s, 1);
    ASSERT_TRUE(first && second);
    // With no environment there is nowhere to look up an earlier style, so equal runs get separate
    // styles, each with its own identifier.
    EXPECT_NE(first, second);
    EXPECT_NE(first->styleID(), second->styleID());
    for (const TQCharacterStyle* style : {first, second}) {
        EXPECT_TRUE(style->styleID().startsWith(QStringLiteral("TQCS-")));
        EXPECT_EQ(style->mainFontInVariation(0)->family(), QStringLiteral("Helvetica Neue"));
        EXPECT_EQ(style->mainFontInVariation(0)->face(), QStringLiteral("Regular"));
        EXPECT_EQ(style->mainFontSizeInVariation(0)->doubleValue(), 12);
    }
}

TEST_F(OverrideCleanupTest, AFamilyWithoutADefaultFaceKeepsItsName) {
    // Swaps the font kind for this test. As a local it is destroyed before the fixture's fonts_,
    // so the two nest in the right order.
    const ScopedHook fonts(TQCharacterFont::concreteSubclassHook(),
                           TQCharacterFont::ConcreteClassRef(std::make_shared<const NoDefaultFaceFonts>()));
    // The face asked for is Bold Italic, but the style is still named Regular, as the run's face
    // is not carried into the style.
    const auto missing = charstyletest::font(charstyletest::kMissingFamily, QStringLiteral("Bold Italic"));
    auto s = text(QStringLiteral("a"), attrs({{kCharacterMainFontKey, missing}, {kCharacterMainSizeKey, size(9)}}));
    // A font without a family, and a size that is no size, read as the defaults.
    append(
        *s, QStringLiteral("b"),
        attrs({{kCharacterMainFontKey, TQCharacterFont::nullFont()}, {kCharacterMainSizeKey, Number::withDouble(-3)}}));
    consolidateToStylesWithContextProgressNotifier(*s, nullptr, nullptr);

    const TQCharacterStyle* style = styleAt(*s, 0);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->name(), QStringLiteral("Missing Family Regular 9"));
    // With no default face to be had, the style gets a substituted font that keeps the family's
    // name, and does not fall back to the default family.
    EXPECT_EQ(style->mainFontInVariation(0)->family(), charstyletest::kMissingFamily);
    EXPECT_TRUE(style->mainFontInVariation(0)->isSubstituted());
    // The null font has no family and -3 is not a usable size, so both are replaced: the result is
    // the same default as for a run with no font attributes.
    EXPECT_EQ(styleAt(*s, 1)->name(), QStringLiteral("Helvetica Neue Regular 12"));
}

}  // namespace

}  // namespace kavrit
