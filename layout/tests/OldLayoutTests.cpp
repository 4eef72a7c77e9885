// The old layout of page-model documents: the frame setter's room for notes, the layout manager's
// placement of lines with notes over a scripted frame provider, and the conversion of a hand-built
// legacy document through the old layout. Texts are set in DejaVu Serif (fonts-dejavu-core).

#include "layout/TQNoteLayout.h"
#include "layout/TQOldLayout.h"
#include "layout/TQPageModelConversionLayout.h"
#include "layout/tests/PlannedPagesTestSupport.h"

#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQPageModelConversion.h"
#include "model/fileformat/tests/LegacyDocumentStreams.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQPageModel.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "shaping/TQFontManager.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using plannedtest::line;

// These characters replace nothing in the offsets: each is one character long, and the expected
// positions below count them like letters.
const QString kEOT = QString(QChar(char16_t(TQEndOfTextCharacter)));
const QString kFF = QString(QChar(0x000C));
const QString kNoteRef = QString(QChar(char16_t(TQNoteCharacter)));

// The defaults describe a footnote stream whose notes may run on to the next page, with a divider
// 6 + 4 = 10 high. Position 2 makes endnotes, and indexing 1 starts the numbers again on each
// page.
struct StreamSettings {
    std::int32_t position = 0;
    bool maySeparate = true;
    std::int32_t indexing = 0;
    double spaceAbove = 6;
    double spaceBelow = 4;
};

Ref<TQNoteStream> stream(const StreamSettings& s) {
    const Dictionary d({{kNotePositionOverride, ObjectRef(TQNotePosition::notePositionWithValue(s.position))},
                        {kMaySeparateOverride, ObjectRef(s.maySeparate ? TQBool::yes() : TQBool::no())},
                        {kIndexingTypeOverride, ObjectRef(TQNoteIndexingType::noteIndexingTypeWithValue(s.indexing))},
                        {kSpaceAboveSeperatorOverride, TQFloat::floatWithNumber(s.spaceAbove)},
                        {kSpaceBelowSeperatorOverride, TQFloat::floatWithNumber(s.spaceBelow)}});
    return makeRef<TQNoteStream>(QStringLiteral("Notes"), TQNoteStream::uniqueIdentification(), &d, QString(), 1);
}

// The height limit is a percentage of the frame height: 20 in a frame 500 high leaves 100 for
// footnotes. The default of 100 lets them use the height of the whole frame.
Ref<TQNoteStreamContainer> container(TQNoteStreamList streams, double heightLimit = 100) {
    return makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(heightLimit), nullptr, nullptr,
                                          nullptr, nullptr);
}

// Notes, main text and the decoded legacy text share these attributes, so their lines are measured
// alike.
Ref<Dictionary> serif() {
    auto a = Dictionary::make();
    a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 10, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("n"), QStringLiteral("TQPS-n"), {}, nullptr),
                       xml_paragraph_style);
    a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    return a;
}

Ref<TQNoteLayoutImp> note(const Ref<TQNoteStream>& s, const QStringList& paragraphs = {QStringLiteral("Note")}) {
    return makeRef<TQNoteLayoutImp>(AttributedString(paragraphs.join(u'\r') + kEOT, serif()), s);
}

// Paragraphs in DejaVu Serif 10; each "^" is a reference to the next of the notes.
Ref<AttributedString> mainText(const QStringList& paragraphs, const std::vector<Ref<TQNoteLayoutImp>>& notes = {}) {
    QString s = paragraphs.join(u'\r') + kEOT;
    std::vector<qsizetype> references;
    // The search ends when the notes run out, and a "^" left over then stays in the text as a
    // plain character. One character is exchanged for one, so the positions collected so far
    // remain valid.
    for (qsizetype i = s.indexOf(u'^'); i >= 0 && references.size() < notes.size(); i = s.indexOf(u'^', i + 1)) {
        references.push_back(i);
        s[i] = kNoteRef.at(0);
    }
    auto text = makeRef<AttributedString>(s, serif());
    // The note is attached to exactly one character. A longer range would tie the letters after
    // the reference to the note as well.
    for (std::size_t k = 0; k < references.size(); ++k)
        text->addAttributeValueRange(kInlineNoteKey, notes[k], {std::uint64_t(references[k]), 1});
    return text;
}

// Frames of the given sizes (the last one again past them); records each page.
class Frames final : public TQFrameProvider {
public:
    // The lines are held by reference, so a test can still read them after the layout manager is
    // gone. The range stays empty for a page that was handed over without a text frame.
    struct Page {
        std::optional<Range> range;
        std::vector<Ref<TQLineStrike>> lines;
        std::size_t footnoteFrames = 0;
        std::size_t endnoteFrames = 0;
    };
    explicit Frames(std::vector<Size> sizes) : sizes_(std::move(sizes)) {}
    std::vector<Page> pages;

    // Starting over drops the pages of an earlier run and begins again with the first size.
    void frameProviderStart() override {
        pages.clear();
        next_ = 0;
    }
    void frameProviderEnd() override {}
    // Past the end the last size is repeated, so one entry is enough for any number of pages. The
    // list must hold at least one size, as the last index is computed from its length.
    Rect getNextFrame() override { return {{0, 0}, sizes_[std::min(next_++, sizes_.size() - 1)]}; }
    // The frames between footnotes and endnotes and the final number are not recorded, so no test
    // can ask for them.
    void setFrameStrike(const Ref<TQVerticalStrikeCluster>& frame, const TQNoteFrames& footnotes, const TQNoteFrames&,
                        const TQNoteFrames& endnotes, std::uint64_t) override {
        Page p;
        if (frame) {
            p.range = frame->logicalRange();
            // A frame may hold strikes that are not lines. They are passed over, which makes
            // p.lines.size() a count of lines only.
            for (const Ref<TQStrike>& strike : frame->strikes())
                if (auto* l = dynamic_cast<TQLineStrike*>(strike.get())) p.lines.emplace_back(l);
        }
        p.footnoteFrames = footnotes.size();
        p.endnoteFrames = endnotes.size();
        pages.push_back(std::move(p));
    }
    bool canBreakOverPages() const override { return true; }
    void loadPageModelForOffset(std::uint64_t) override {}
    QString getPageNumberString() const override { return QStringLiteral("##"); }
    QString getTotalPageNumberString() const override { return QStringLiteral("##"); }

private:
    std::vector<Size> sizes_;
    std::size_t next_ = 0;
};

struct LaidOut {
    Frames frames;
    TQOldLayoutCounters counters;
};

LaidOut layOut(const AttributedString& text, const TQNoteStreamContainer* notes, std::vector<Size> sizes) {
    LaidOut run{Frames(std::move(sizes)), {}};
    // The manager works through pointers to the text, the notes and the provider. The provider
    // therefore sits in the result first and is filled there, and the counters are copied out
    // before the manager ends.
    TQ_Old_LayoutManager manager({.text = &text, .notes = notes, .frameProvider = &run.frames});
    manager.layout(nullptr);
    run.counters = manager.counters();
    return run;
}

class OldLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // This guards the tests that shape text. The OldFrameSetter tests push hand-made lines of
        // known height and run without the font.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
    }
};

TEST(OldFrameSetter, NotesTakeAtMostTheHeightLimitAndDividersOnlyOnce) {
    const Ref<TQNoteStreamContainer> notes =
        container({stream({.position = 0}), stream({.position = 2, .spaceAbove = 8, .spaceBelow = 4})}, 20);
    const Ref<TQNoteLayoutImp> n = note(notes->streams()[0]);
    TQ_Old_FrameSetter frame(notes.get());
    frame.setFrameSize({300, 500});
    // The limit is 20 percent of 500. The addition of 10 is the footnote stream's own space above
    // and below, not the 12 of the endnote stream.
    EXPECT_EQ(frame.frameStatus().fMaxTotalNoteHeight, 100);
    EXPECT_EQ(frame.frameStatus().fFirstFootnoteHeightAddition, 10);
    frame.addLine(line(0, 10, 20));
    // 30 + the divider's 10, then 30 and 30: 100 in all; the next one passes the limit.
    // The first note line (old style: its ascent and the fixed descent) with the divider's 10
    // above it, then 30 and 30; a fourth passes the limit.
    const double first = line(0, 5, 30)->calcLineHeight(true, 0, true) + 10;
    // These two checks secure the setup: with the first line's computed height, three lines must
    // fit below 100 and a fourth must not. Otherwise the refusal below would prove nothing.
    ASSERT_LT(first + 60, 100);
    ASSERT_GT(first + 90, 100);
    // Only the first push opens the note, and only that one brings the divider's 10 along.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(frame.pushNoteLine(line(0, 5, 30), n.get(), i == 0, 0, false)) << i;
    EXPECT_FALSE(frame.pushNoteLine(line(0, 5, 30), n.get(), false, 0, false));
    // The refused fourth line has added nothing to the height.
    EXPECT_DOUBLE_EQ(frame.frameStatus().fNoteAdvance, first + 60);
    EXPECT_TRUE(frame.frameStatus().fHasFootnotes);
    const double advance = frame.frameStatus().fAdvance;

    // Endnotes are outside the limit; the document's first endnote line has the divider above it.
    const Ref<TQNoteLayoutImp> e = note(notes->streams()[1]);
    EXPECT_TRUE(frame.pushNoteLine(line(0, 5, 30), e.get(), true, 2, true));
    EXPECT_TRUE(frame.pushNoteLine(line(5, 5, 30), e.get(), false, 2, false));
    // Endnotes add to fAdvance, the height of the text, not to the note height. The first line
    // takes its old style height, which is first without the footnote divider's 10, and the
    // endnote divider's 8 + 4 = 12. The second takes its plain 30.
    EXPECT_DOUBLE_EQ(frame.frameStatus().fAdvance, advance + (first - 10 + 12) + 30);
    EXPECT_TRUE(frame.buildFrameStrike());
    EXPECT_EQ(frame.buildFootnoteFrames().size(), 1u);
    ASSERT_EQ(frame.buildEndnoteFrames().size(), 1u);
    // Once text, footnotes and endnotes have been built, no line may be left waiting in the frame.
    EXPECT_FALSE(frame.hasPendingLines());
}

TEST(OldFrameSetter, AnEmptyFrameTakesANoteLineTallerThanItself) {
    const Ref<TQNoteStreamContainer> notes = container({stream({.position = 2})});
    const Ref<TQNoteLayoutImp> e = note(notes->streams()[0]);
    TQ_Old_FrameSetter frame(notes.get());
    frame.setFrameSize({300, 500});
    // This makes sure that the line is taller than the frame by the old style measure too, since
    // that is the height which counts for a first note line.
    ASSERT_GT(line(0, 5, 2000)->calcLineHeight(true, 0, true), 500);
    // The line is taken because the frame is empty. If it were refused, every further frame of
    // this size would refuse it as well and the layout could not go on.
    EXPECT_TRUE(frame.pushNoteLine(line(0, 5, 2000), e.get(), true, 2, true));
    EXPECT_FALSE(frame.pushNoteLine(line(5, 5, 10), e.get(), false, 2, false));
}

TEST_F(OldLayout, ALineWithANoteThatMayNotBeSeparatedNeedsRoomForTheDividerAndTheFirstChunk) {
    const Ref<TQNoteStreamContainer> notes = container({stream({.position = 0, .maySeparate = false})});
    const Ref<TQNoteLayoutImp> n = note(notes->streams()[0], {QStringLiteral("One"), QStringLiteral("Two")});
    const Ref<AttributedString> text = mainText({QStringLiteral("Filler"), QStringLiteral("Ref^")}, {n});

    // Measured in a frame that holds everything.
    const LaidOut tall = layOut(*text, notes.get(), {{300, 1000}});
    ASSERT_EQ(tall.frames.pages.size(), 1u);
    ASSERT_EQ(tall.frames.pages[0].lines.size(), 2u);
    const double lines = tall.frames.pages[0].lines[0]->lineHeight() + tall.frames.pages[0].lines[1]->lineHeight();
    // The chunks have to be measured with the old line spacing, as the old layout sets its notes
    // that way. Other heights would shift the limit tested below.
    const double firstChunk =
        n->generateChunks({.noteIndex = 0, .frameWidth = 300, .oldStyleLineSpacing = true}).firstChunkHeight;
    // The 10 is the divider's height, 6 above and 4 below by default.
    const double needed = lines + 10 + firstChunk;

    // The note's second paragraph may follow on the next page; its first must stay with the line.
    struct Case {
        double height;
        std::size_t linesOnFirstPage;
    };
    // Half a unit on either side of the limit decides whether the line with the reference stays on
    // the first page.
    for (const Case& c : {Case{needed + 0.5, 2}, Case{needed - 0.5, 1}}) {
        SCOPED_TRACE(c.height);
        const LaidOut run = layOut(*text, notes.get(), {{300, c.height}});
        // There is a second page in both cases. It takes the note's second paragraph when the line
        // fits, and the line together with its note when it does not.
        ASSERT_GE(run.frames.pages.size(), 2u);
        EXPECT_EQ(run.frames.pages[0].lines.size(), c.linesOnFirstPage);
        EXPECT_EQ(run.frames.pages[0].footnoteFrames, c.linesOnFirstPage == 2 ? 1u : 0u);
        // "Filler" and its return take the offsets 0 to 6, so the line that moved starts at 7.
        if (c.linesOnFirstPage == 1) EXPECT_EQ(run.frames.pages[1].range->location, 7u);
    }
}

TEST_F(OldLayout, ThreeNotesWhereOnlyTheLastMayNotBeSeparatedNeedTwoTotalsAndAFirstChunk) {
    const Ref<TQNoteStreamContainer> notes =
        container({stream({.position = 0}), stream({.position = 0, .maySeparate = false})});
    const QStringList two{QStringLiteral("First paragraph"), QStringLiteral("Second paragraph")};
    const std::vector<Ref<TQNoteLayoutImp>> three{note(notes->streams()[0], two), note(notes->streams()[0], two),
                                                  note(notes->streams()[1], two)};
    // The text is empty because the notes are handed to generateNotes directly. The manager still
    // has to run once, or it would have no frame to take the width of 300 from.
    const auto empty = makeRef<AttributedString>();
    Frames frames({{300, 500}});
    TQ_Old_LayoutManager manager({.text = empty.get(), .notes = notes.get(), .frameProvider = &frames});
    manager.layout(nullptr);  // takes the first frame
    TQLineNotes symbols;
    for (const Ref<TQNoteLayoutImp>& n : three)
        symbols.push_back(
            makeRef<TQNoteSymbolGlypher>(Ref<const TQNote>(n), 0, Dictionary(), 0, TQStringGlyphFrames{}));
    double required = 0;
    bool footnotes = false, bottomnotes = false;
    const TQNoteChunkArray chunks = manager.generateNotes(symbols, &required, &footnotes, &bottomnotes);
    // Asking for the same width and spacing as the manager makes these heights comparable with the
    // ones it added up.
    const auto laid = [&](int i) {
        return three[i]->generateChunks({.noteIndex = 0, .frameWidth = 300, .oldStyleLineSpacing = true});
    };
    // If the note had a single chunk, its total and its first height would be equal and the sum
    // below could not tell them apart.
    EXPECT_GT(laid(0).totalHeight, laid(0).firstChunkHeight);
    // The start of the third note must stand on this page, and the notes before it come first. So
    // the first two count in full, although they could be separated, and the third with its first
    // chunk.
    EXPECT_DOUBLE_EQ(required, laid(0).totalHeight + laid(1).totalHeight + laid(2).firstChunkHeight);
    EXPECT_TRUE(footnotes);
    EXPECT_FALSE(bottomnotes);
    // The array holds every chunk, including those that the required height leaves out. All three
    // notes have the same text, hence the factor of 3.
    EXPECT_EQ(chunks.count(), laid(0).chunks.size() * 3);
}

TEST_F(OldLayout, ALineNumberedForThePreviousPageIsMadeAgainWithTheNewNumbers) {
    const Ref<TQNoteStreamContainer> notes = container({stream({.position = 0, .indexing = 1})});
    const std::vector<Ref<TQNoteLayoutImp>> two{note(notes->streams()[0]), note(notes->streams()[0])};
    const Ref<AttributedString> text = mainText({QStringLiteral("Alpha^"), QStringLiteral("Beta^")}, two);
    const LaidOut tall = layOut(*text, notes.get(), {{300, 1000}});
    ASSERT_EQ(tall.frames.pages.size(), 1u);
    ASSERT_EQ(tall.frames.pages[0].lines.size(), 2u);
    // On one page the second note follows the first and has index 1.
    EXPECT_EQ(tall.frames.pages[0].lines[1]->getLineNotes().at(0)->noteIndex(), 1u);
    EXPECT_EQ(tall.counters.linesRefused, 0u);

    // Room for the first line and its note only: the second moves on and is numbered anew.
    const double first =
        tall.frames.pages[0].lines[0]->lineHeight() + 10 +
        two[0]->generateChunks({.noteIndex = 0, .frameWidth = 300, .oldStyleLineSpacing = true}).firstChunkHeight;
    // The height covers the first line, the divider and the first note, with 1 to spare, which is
    // too little for another line.
    const LaidOut run = layOut(*text, notes.get(), {{300, first + 1}});
    ASSERT_EQ(run.frames.pages.size(), 2u);
    ASSERT_EQ(run.frames.pages[1].lines.size(), 1u);
    // The line was first made with index 1, for the page it did not fit on. On its new page the
    // count starts again, so it has to be made a second time with index 0, and the one refusal is
    // that first attempt.
    EXPECT_EQ(run.frames.pages[1].lines[0]->getLineNotes().at(0)->noteIndex(), 0u);
    EXPECT_EQ(run.counters.linesRefused, 1u);
    // The line moved on because of its number and the lack of room; it was not put anywhere by
    // force.
    EXPECT_EQ(run.counters.forcedPlacements, 0u);
}

TEST_F(OldLayout, EndnotesAreSetAfterTheTextAndLeftoversOpenFrames) {
    const Ref<TQNoteStreamContainer> notes = container({stream({.position = 0}), stream({.position = 2})});
    QStringList many;
    // Twelve paragraphs to a note are far more than one frame holds, so both the footnote and the
    // endnote have to be continued.
    for (int i = 0; i < 12; ++i) many << QStringLiteral("Note paragraph %1").arg(i);
    const std::vector<Ref<TQNoteLayoutImp>> two{note(notes->streams()[0], many), note(notes->streams()[1], many)};
    const Ref<AttributedString> text = mainText({QStringLiteral("Text^ with^ notes")}, two);
    // Frames of about five lines: both notes spread over the following frames.
    const LaidOut run = layOut(*text, notes.get(), {{300, 70}});
    ASSERT_GE(run.frames.pages.size(), 4u);
    // The text itself, closing character included, fits on the first page. The pages after it come
    // from the notes alone.
    EXPECT_EQ(run.frames.pages[0].range, (std::optional<Range>{Range{0, text->length()}}));
    std::size_t footnoteFrames = 0, endnoteFrames = 0;
    for (const Frames::Page& p : run.frames.pages) {
        footnoteFrames += p.footnoteFrames;
        endnoteFrames += p.endnoteFrames;
    }
    // Two frames or more of each kind show that the rest of a note was carried over and not
    // dropped.
    EXPECT_GE(footnoteFrames, 2u);
    EXPECT_GE(endnoteFrames, 2u);
    EXPECT_EQ(run.counters.forcedPlacements, 0u);
}

TEST_F(OldLayout, ATableWithoutItsTableAndANoteWithoutItsNoteAreLaidOutAsTheyAre) {
    const LogCapture log;
    // A note character without note streams shows "<missing note>"; a table character without its
    // table is logged and set as shaped, on a line of its own.
    const Ref<AttributedString> text = mainText({QStringLiteral("Before ") + kNoteRef + QStringLiteral(" ") +
                                                 QChar(char16_t(TQTableCharacter)) + QStringLiteral(" after")});
    // Passing no note streams is what leaves the reference without a note to show.
    const LaidOut run = layOut(*text, nullptr, {{300, 500}});
    ASSERT_EQ(run.frames.pages.size(), 1u);
    EXPECT_EQ(run.frames.pages[0].range, (std::optional<Range>{Range{0, text->length()}}));
    EXPECT_GE(run.frames.pages[0].lines.size(), 2u);
    // "Before " takes 0 to 6, the note character is at 7 and the space at 8, so the table
    // character at 9 starts the second line.
    EXPECT_EQ(run.frames.pages[0].lines[1]->logicalOffset(), 9u);
    EXPECT_TRUE(log.messages().join(u'\n').contains(QStringLiteral("Encountered table character without table data")));
}

// Only the phase calls are recorded; the methods for the whole operation and the description are
// there because the interface asks for them.
class Progress final : public TQOperationProgressNotifier {
public:
    QStringList phases;
    std::vector<double> updates;
    int finished = 0;
    void phaseDidStart(const QString& text) override { phases << text; }
    void updatePhaseProgress(double percent) override { updates.push_back(percent); }
    void phaseDidFinish() override { ++finished; }
    void operationDidStart(const QString&) override {}
    void operationDidFinish() override {}
    void updatePhaseDescription(const QString&) override {}
};

TEST_F(OldLayout, ThePhaseIsUpdatedEvery1001Passes) {
    // One word a line in a frame narrower than a word: 2100 lines of two characters.
    const Ref<AttributedString> text = mainText({QStringLiteral("p ").repeated(2099) + QStringLiteral("p")});
    // A width of 4 forces a break after each word, and the great height keeps all lines in one
    // frame, so a pass is the same as a line.
    Frames frames({{4, 100000}});
    TQ_Old_LayoutManager manager({.text = text.get(), .frameProvider = &frames});
    Progress progress;
    manager.layout(&progress);
    EXPECT_EQ(progress.phases, QStringList{QStringLiteral("Converting layout from old format...")});
    // The text has 4200 characters: 2099 times "p" with a space, then the last "p" with the
    // closing character. At two a line that makes 2100.
    EXPECT_EQ(manager.counters().passes, 2100u);
    // The next update would be due at pass 3003, which this text does not reach.
    ASSERT_EQ(progress.updates.size(), 2u);
    // Before the 1001st and the 2002nd line: 1000 and 2001 lines were laid out.
    EXPECT_DOUBLE_EQ(progress.updates[0], 2000.0 / double(text->length()) * 100);
    EXPECT_DOUBLE_EQ(progress.updates[1], 4002.0 / double(text->length()) * 100);
    EXPECT_EQ(progress.finished, 1);
}

// ---- the conversion

// A version 2 text model of the text (set in DejaVu Serif once decoded) with one page model of a
// 200 x 300 column per entry of pageHeaders (A with a header, B without).
Ref<TQTextModel> legacyModel(const QString& text, const std::vector<bool>& pageHeaders) {
    const QByteArray bytes = legacystreams::textModelStream(2, text, pageHeaders);
    Ref<TQTextModel> model = legacystreams::textModelOfStream(bytes);
    // A stream that cannot be decoded gives a null model, which is passed on for the caller to
    // check. The attributes cover the whole text because the tests measure pages and need the same
    // font throughout.
    if (model) model->text().addAttributesRange(*serif(), {0, model->text().length()});
    return model;
}

// "Page one", a form feed, a paragraph that overflows the second page's column, a form feed,
// "Page three".
struct OverflowText {
    // The two numbers are the offsets at which the second and the third old page start. "Page one"
    // has 8 characters and the form feed one, so the second starts at 9.
    QString text;
    std::uint64_t second = 9;
    std::uint64_t third = 0;
};
OverflowText overflowText() {
    OverflowText t;
    QString long_;
    for (int i = 0; i < 60; ++i) long_ += QStringLiteral("words that fill the second page ");
    t.text = QStringLiteral("Page one") + kFF + long_ + kFF + QStringLiteral("Page three") + kEOT;
    // The long paragraph has 60 * 32 = 1920 characters. With the form feed after it the third page
    // starts at 9 + 1920 + 1 = 1930.
    t.third = t.second + std::uint64_t(long_.size()) + 1;
    return t;
}

TEST_F(OldLayout, AnOverflowingOldPageAddsAPageStartTheFormFeedsDoNotHave) {
    const OverflowText t = overflowText();
    // Pages A, B, A: the second overflows into a page of its own before the third.
    const Ref<TQTextModel> model = legacyModel(t.text, {true, false, true});
    ASSERT_TRUE(model && model->needToConvertFrom19());
    TQPageModelConversionBoxProvider provider(model->oldPageModels());
    TQOldLayoutCounters counters;
    // The layout is run here directly, before any conversion, so that the page starts can be read
    // from the provider.
    TQRunPageModelConversionLayout({.text = &model->text(), .boxProvider = &provider}, &counters);
    const std::vector<std::uint64_t>& starts = provider.offsets();
    ASSERT_GE(starts.size(), 4u);
    EXPECT_EQ(starts[0], 0u);
    EXPECT_EQ(starts[1], t.second);
    // The third start lies inside the long paragraph. No form feed stands there; the start comes
    // from the text running over the column of 300.
    EXPECT_GT(starts[2], t.second);
    EXPECT_LT(starts[2], t.third);
    EXPECT_EQ(starts.back(), t.third);
    EXPECT_EQ(counters.forcedPlacements, 0u);

    // The start of the overflow page counts as the third page model: the text after the second
    // form feed stays in the second range.
    model->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    const QString& converted = model->text().string();
    // The character at 8 was a form feed and now separates two ranges of page style. The one at
    // 1929 stays a form feed and is a mere page break within the second range.
    EXPECT_EQ(converted.at(qsizetype(t.second - 1)).unicode(), TQPageStyleBreakCharacter);
    EXPECT_EQ(converted.at(qsizetype(t.third - 1)).unicode(), 0x000C);
    EXPECT_EQ(model->text().attributeAtIndex(kOddHeaderVisibleOverride, 0).get(), TQBool::yes());
    // The text at 1930 still has the settings of model B, which has no header, though the third
    // old page was given a model with one.
    EXPECT_EQ(model->text().attributeAtIndex(kOddHeaderVisibleOverride, t.third).get(), TQBool::no());

    // With a page model for the overflow page, the page after the second form feed starts a range.
    const Ref<TQTextModel> four = legacyModel(t.text, {true, false, false, true});
    four->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    EXPECT_EQ(four->text().string().at(qsizetype(t.third - 1)).unicode(), TQPageStyleBreakCharacter);
    EXPECT_EQ(four->text().attributeAtIndex(kOddHeaderVisibleOverride, t.third).get(), TQBool::yes());
}

TEST_F(OldLayout, TheConversionLaysOutWithTheDocumentsVariablesAndTodayAsItsDates) {
    const OverflowText t = overflowText();
    const Ref<TQTextModel> model = legacyModel(t.text, {true, false, true});
    auto info = makeRef<TQKavritDocumentInfo>();
    info->setVariableWithIndex(QStringLiteral("Old title"), 0);
    // The time is taken before the conversion so that it can serve as a lower bound for the dates
    // the conversion makes up.
    const QDateTime before = QDateTime::currentDateTime();
    QString variable;
    QDateTime created, opened;
    std::size_t starts = 0;
    // The hook stands in for the layout run while this object lives. What the run offers is copied
    // into locals during the call, and the real layout is then called so that the conversion still
    // gets its page starts.
    const ScopedHook<TQOldLayoutRunner> seen(TQOldLayoutRunnerHook(), [&](const TQOldLayoutRun& run) {
        variable = run.variableProvider->getVariableStringWithIndex(0);
        created = run.variableProvider->creationDate();
        opened = run.variableProvider->openingDate();
        TQRunPageModelConversionLayout(run);
        starts = run.boxProvider->offsets().size();
    });
    model->convertFromOldFormatIfNeededWithDocumentInfo(info.get());
    EXPECT_EQ(variable, QStringLiteral("Old title"));
    // The document brings no dates of its own, so both come out as one and the same moment, no
    // earlier than the start of the test.
    EXPECT_EQ(created, opened);
    EXPECT_GE(created, before);
    EXPECT_GE(starts, 4u);
}

TEST_F(OldLayout, WithoutTheBindingTheFormFeedsStandIn) {
    const OverflowText t = overflowText();
    const Ref<TQTextModel> model = legacyModel(t.text, {true, false, true});
    // An empty hook leaves the conversion without a layout for as long as the object lives.
    const ScopedHook<TQOldLayoutRunner> none(TQOldLayoutRunnerHook());
    model->convertFromOldFormatIfNeededWithDocumentInfo(nullptr);
    // The overflow page goes unnoticed, so the starts are 0, 9 and 1930 and the third model falls
    // on the text after the second form feed. With the layout the same document keeps its form
    // feed at this place.
    EXPECT_EQ(model->text().string().at(qsizetype(t.third - 1)).unicode(), TQPageStyleBreakCharacter);
}

}  // namespace
}  // namespace kavrit
