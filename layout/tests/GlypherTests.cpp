// String glyphs, hidden text, inline text segments, single-line strikes, inline containers and
// note symbols; string glyphs are shaped in DejaVu Sans (fonts-dejavu-core).

#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLineStrike.h"
#include "layout/TQNoteState.h"
#include "layout/TQSimpleGlyphers.h"
#include "layout/TQSingleLineStrike.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQSpellingMarkArray.h"

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/tests/GlyphTestSupport.h"

#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using glyphtest::TestGlypher;

class Fonts : public ::testing::Test {
protected:
    // Shaping results depend on the font, so without it the tests are skipped instead of failing.
    // GTEST_SKIP returns from SetUp and the test body does not run, so style_ is not used while it
    // is still null.
    void SetUp() override {
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        style_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }
    // Every call makes a new dictionary around the same style_, so a test may hand it on or change
    // it without touching another's.
    Ref<Dictionary> attributes() const {
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(style_, kCharacterStyleKey);
        return d;
    }
    Ref<const TQEffectiveCharacterAttributes> effective() const {
        return makeRef<TQEffectiveCharacterAttributes>(*attributes(), 1.0);
    }
    Ref<TQCharacterStyle> style_;
};

TEST_F(Fonts, GlyphGenerationGetsTheLayoutFactory) {
    // The installed factory is layout's or the render tree's, which hands hidden text to layout's.
    const Ref<const TQGlypher> hidden = TQInlineGlypherFactory::factory().makeHiddenTextGlypher({12, 3, 0, 0, 0, 0}, 4);
    // The type of the glypher is checked, not that of the factory, since either factory has to end
    // at this class.
    EXPECT_NE(dynamic_cast<const TQHiddenTextGlypher*>(hidden.get()), nullptr);
}

TEST_F(Fonts, StringGlyphOfASurrogatePair) {
    const QString pair = QString::fromUcs4(U"\U0001D11E", 1);
    TQStringGlyphGlypher glypher(*effective(), pair, 0, {});
    const TQLineStrike& strike = glypher.strike();
    ASSERT_EQ(strike.strikes().size(), 1u);
    const auto& run = dynamic_cast<const TQCGStrike&>(*strike.strikes()[0]);
    ASSERT_EQ(run.numberOfGlyphs(), 1u);
    // U+1D11E lies outside the Basic Multilingual Plane and takes two UTF-16 units. One glyph
    // therefore stands for two characters, and the logical range counts units, not glyphs.
    EXPECT_EQ(run.glyphs()[0].characterCount, 2u);
    EXPECT_EQ(strike.logicalRange(), (Range{0, 2}));
    // Its width whatever the glyph's scale.
    TQGlyphRecord records[2];
    records[0].fGlyphScale = 1;
    records[1].fGlyphScale = 4;
    glypher.positionGlyphs(records, 2, 0);
    EXPECT_GT(records[0].fGlyphX.fFloat, 0);
    EXPECT_EQ(records[0].fGlyphX.fFloat, records[1].fGlyphX.fFloat);
    // The glypher stands for its whole string, so asking for a single character gives the inline
    // glyph instead of a font's glyph.
    EXPECT_EQ(glypher.getGlyphID('a'), kTQInlineGlyph);
    EXPECT_EQ(glypher.metrics().descent, strike.baseline());
}

TEST_F(Fonts, StringGlyphFrames) {
    // Draws the string once in a fresh context and counts the fills in translucent blue, the
    // colour that marks a frame here. Text fills in other colours are not counted.
    auto boxes = [&](TQStringGlyphFrames frames, std::uint32_t options) {
        TQStringGlyphGlypher glypher(*effective(), QStringLiteral("12"), 0, frames);
        TQRecordingGraphicsContext context;
        glypher.drawGlyphs(nullptr, 0, {.at = {5, 20}, .context = &context, .renderOptions = options});
        int blue = 0;
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::setFillColor))
            if (call.color == TQContextColor{0, 0, 1, 0.2}) ++blue;
        return blue;
    };
    EXPECT_EQ(boxes({}, kTQRenderPageView), 0);
    // The two frame flags are independent: a frame for the screen does not appear in print, and
    // the print flag is what brings it there.
    EXPECT_EQ(boxes({.onScreen = true}, kTQRenderPageView), 1);
    EXPECT_EQ(boxes({.onScreen = true}, kTQRenderPrint), 0);
    EXPECT_EQ(boxes({.onPrint = true}, kTQRenderPrint), 1);
}

class AuthorColors final : public TQRenderingDelegate {
public:
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t id) const override {
        // An unknown author leaves *color untouched, so the caller has to look at the result
        // before using the colour.
        if (id != 4) return false;
        *color = {0, 0.5, 0};
        return true;
    }
};

TEST(HiddenTextGlypher, TriangleInTheAuthorsColour) {
    const TQHiddenTextGlypher known({12, 3, 0, 0, 0, 0}, 4);
    TQGlyphRecord record;
    record.fGlyphScale = 1;
    // The starting value of 7 makes sure that the 0 expected below was written by positionGlyphs
    // and was not there before.
    record.fGlyphX.fFloat = 7;
    known.positionGlyphs(&record, 1, 0);
    EXPECT_EQ(record.fGlyphX.fFloat, 0);
    AuthorColors delegate;
    TQRecordingGraphicsContext context;
    known.drawGlyphs(nullptr, 0,
                     {.at = {50, 100},
                      .context = &context,
                      .scale = 1,
                      .renderOptions = kTQRenderPrint,
                      .renderingDelegate = &delegate});
    std::vector<Point> points;
    for (const TQGraphicsCall& call : context.calls())
        if (call.kind == TQGraphicsCallKind::moveTo || call.kind == TQGraphicsCallKind::lineTo)
            points.push_back(call.points[0]);
    // The apex is 3 points above the drawing position and the base 3 below it, reaching 3 points
    // to either side: for (50, 100) that is 103, 97 and 47 to 53.
    EXPECT_EQ(points, (std::vector<Point>{{50, 103}, {47, 97}, {53, 97}}));
    EXPECT_EQ(context.callsOfKind(TQGraphicsCallKind::setFillColor)[0].color, (TQContextColor{0, 0.5, 0, 1}));

    // The context accumulates its calls, so without this the first triangle would still be there
    // when emptiness is checked.
    context.clear();
    const TQHiddenTextGlypher unknown({12, 3, 0, 0, 0, 0}, 9);
    unknown.drawGlyphs(nullptr, 0,
                       {.at = {50, 100},
                        .context = &context,
                        .scale = 1,
                        .renderOptions = kTQRenderPrint,
                        .renderingDelegate = &delegate});
    // With no colour for author 9 nothing is drawn at all, not even a triangle in some default
    // colour.
    EXPECT_TRUE(context.calls().empty());
}

TEST(InlineTextSegment, EmptyAndPartialGlyphs) {
    const TQHyperlinkStrikeContainer empty(GG_Alloc(), 0, 0, nullptr);
    EXPECT_EQ(empty.metrics().ascent, 0);
    // There is no glyph run to take underline values from, so these are the fallbacks of an empty
    // segment.
    EXPECT_EQ(empty.metrics().underlinePosition, -0.1);
    EXPECT_EQ(empty.metrics().underlineThickness, 1.0);
    EXPECT_EQ(empty.glyphAdvance(), 0);
    EXPECT_EQ(empty.lineStartOffset(), 0u);
    EXPECT_TRUE(empty.strike().strikes().empty());
    EXPECT_EQ(empty.strike().logicalRange(), (Range{0, 0}));

    // "1 p3 p3 p3 1", all flagged: the three partial glyphs are one character.
    TQGlyphArrayRef glyphs = glyphtest::glyphsWithCounts(QStringLiteral("1 p3 p3 p3 1"));
    glyphs->fRunAttributes->fRuns[0].spellingMark = true;
    glyphs->fRunAttributes->fRuns[0].fontMetrics = {9, 2, 1, 0, 0, 4};
    // Marks the glyph at index 2, the second partial one, as lying inside a cluster, so its 5
    // points must not count towards the advance.
    glyphs->fGlyphs[2].fOffsetInsideCluster = 1;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) glyphs->fGlyphs[i].fGlyphX.fFloat = 5;
    const Ref<const TQGlypher> font = makeRef<TestGlypher>();
    // The records hold plain pointers to the glypher, so font has to stay alive as long as the
    // segment does.
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) glyphs->fGlyphs[i].fGlyphGlypher = font.get();
    // release() hands the array over to the segment, so the records must be complete before this
    // line.
    const TQCitationStrikeContainer segment(glyphs.release(), 0, 0, true, nullptr);
    EXPECT_EQ(segment.metrics().ascent, 9);
    EXPECT_EQ(segment.metrics().underlineThickness, 1.0);
    // Five glyphs of 5 points make 25, less the 5 of the one inside the cluster.
    EXPECT_EQ(segment.glyphAdvance(), 20);  // the glyph inside a cluster adds nothing
    const TQLineStrike& line = segment.strike();
    // The first glyph, the three partial ones taken together and the last glyph make 3 characters.
    EXPECT_EQ(line.logicalRange(), (Range{0, 3}));
    // Building the line in strike() uses up the glyph array, so it can no longer be had
    // afterwards.
    EXPECT_EQ(segment.originalGlyphs(), nullptr);
    ASSERT_NE(line.spellingMarks(), nullptr);
    // The flag belongs to the run, so the five glyphs give one mark over the whole range, ending
    // at character 3, not five marks.
    ASSERT_EQ(line.spellingMarks()->count(), 1u);
    EXPECT_EQ(line.spellingMarks()->markAtIndex(0).endOffset, 3u);
    TQGlyphRecord record;
    record.fGlyphScale = 2;
    segment.positionGlyphs(&record, 1, 0);
    // Unlike a string glyph, a segment scales its advance with the record: 20 x 2 = 40.
    EXPECT_EQ(record.fGlyphX.fFloat, 40);
}

TEST(SingleLineStrike, OneFontOneRun) {
    const Ref<const TQGlypher> font = makeRef<TestGlypher>();
    TQGlyphArrayRef glyphs = glyphtest::glyphsOf(U"abc", font.get());
    const Ref<TQLineStrike> line = GG_BuildSingleLineStrike(glyphs.get(), u"abc");
    ASSERT_EQ(line->strikes().size(), 1u);
    EXPECT_EQ(line->logicalRange(), (Range{0, 3}));
    EXPECT_EQ(line->lineSpacingMethod(), 0);
    // The line is marked as laid out as soon as it is built, with no further layout call.
    EXPECT_TRUE(line->stateFlags() & kTQLineStateLaidOut);
}

// Glyphs of text whose runs carry inline dictionaries: {text, dictionary or null, start of the
// element in the model}.
struct Piece {
    std::u32string text;
    Ref<const Dictionary> dictionary;
    // May lie before the line's first offset, when the element began on an earlier line.
    std::uint64_t elementStart = 0;
};

// Offsets run on from firstOffset across the pieces, one per code point. Every piece opens a run
// of its own, even when two neighbours carry equal dictionaries.
TQGlyphArrayRef lineOf(const std::vector<Piece>& pieces, std::uint64_t firstOffset, const TQGlypher* font) {
    TQGlyphArrayRef line(GG_Alloc());
    GG_RetainGlypher(line.get(), font);
    std::uint64_t offset = firstOffset;
    for (const Piece& piece : pieces) {
        TQGlyphRunAttributes run = glyphtest::defaultRun();
        run.inlineDictionary = piece.dictionary.get();
        run.inlineStartOffset = piece.elementStart;
        const std::uint64_t index = GG_StartNewRun(line.get(), run);
        // The run keeps only a plain pointer to the dictionary, and callers pass pieces as
        // temporaries. Without this retain the pointer would dangle once the call has ended.
        GRA_RetainInlineDict(line->fRunAttributes, piece.dictionary.get());
        for (char32_t c : piece.text) {
            TQGlyphRecord g = glyphtest::recordFor(c, offset++, font, index);
            g.fGlyphX.fFloat = 5;
            GG_AppendGlyph(line.get(), g);
        }
    }
    return line;
}

TEST(InlineContainers, ChunksObjectsAndOriginalStrings) {
    const Ref<const TQGlypher> font = makeRef<TestGlypher>();
    const Ref<const TQHyperlink> link = makeRef<TQHyperlink>(nullptr, QStringLiteral("https://a.example"), true, 0);
    // The same URL as link but another object, to show below that containers are split by identity
    // and not by equal content.
    const Ref<const TQHyperlink> other = makeRef<TQHyperlink>(nullptr, QStringLiteral("https://a.example"), true, 0);
    auto linkDict = [](const Ref<const TQHyperlink>& h) {
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(h, kTQInlineDictHyperlinkKey);
        return Ref<const Dictionary>(d);
    };
    const Ref<const Dictionary> first = linkDict(link);
    // A hyperlink at model offset 10 over two lines: "ab" on the first, "cd" (offsets 12, 13) on
    // the second.
    TQGlyphArrayRef line1 = lineOf({{U"x", {}}, {U"ab", first, 10}}, 9, font.get());
    // The result is the number of glyphs left: "x" stays, and "a" and "b" collapse into one
    // container.
    EXPECT_EQ(GG_BuildInlineContainers(line1.get(), 0), 2u);
    const auto* c1 = dynamic_cast<const TQHyperlinkStrikeContainer*>(line1->fGlyphs[1].fGlyphGlypher);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->offsetInModel(), 0u);
    EXPECT_EQ(c1->lineStartOffset(), 0u);
    EXPECT_EQ(line1->fGlyphs[1].fGlyphGID, kTQGIDInlineContainer);
    EXPECT_EQ(line1->fGlyphs[1].fGlyphUnicode, std::uint32_t(TQHyperlinkCharacter));
    EXPECT_EQ(line1->fGlyphs[1].fGlyphCharacterCount, 2u);
    // The container glyph takes over the width of what it replaces: two glyphs of 5 points.
    EXPECT_EQ(line1->fGlyphs[1].fGlyphX.fFloat, 10);
    TQGlyphArrayRef line2 = lineOf({{U"cd", first, 10}}, 12, font.get());
    GG_BuildInlineContainers(line2.get(), 0);
    const auto* c2 = dynamic_cast<const TQHyperlinkStrikeContainer*>(line2->fGlyphs[0].fGlyphGlypher);
    ASSERT_NE(c2, nullptr);
    // The line starts at model offset 12 and the element at 10, so the chunk begins 2 characters
    // into it.
    EXPECT_EQ(c2->offsetInModel(), 2u);
    EXPECT_EQ(c2->lineStartOffset(), 2u);

    // Adjacent hyperlinks of two objects: two containers.
    TQGlyphArrayRef line3 = lineOf({{U"ab", first, 0}, {U"cd", linkDict(other), 2}}, 0, font.get());
    EXPECT_EQ(GG_BuildInlineContainers(line3.get(), 0), 2u);
    EXPECT_NE(line3->fGlyphs[0].fGlyphGlypher, line3->fGlyphs[1].fGlyphGlypher);

    // A reference continued on the next line has no original string.
    const Ref<const TQReference> reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("t"), nullptr, QStringLiteral("r"), 1);
    Ref<Dictionary> rd = Dictionary::make();
    rd->setObjectForKey(reference, kTQInlineDictReferenceKey);
    rd->setObjectForKey(String::with(QStringLiteral("page 3")), kTQInlineDictOriginalStringKey);
    const Ref<const Dictionary> refDict(rd);
    // The element starts at 0 in both rounds. A line from offset 0 holds its first chunk; a line
    // from offset 2 holds a continuation, which drops the original string although the dictionary
    // still has one.
    for (const std::uint64_t start : {std::uint64_t(0), std::uint64_t(2)}) {
        TQGlyphArrayRef line = lineOf({{U"ge", refDict, 0}}, start, font.get());
        GG_BuildInlineContainers(line.get(), 0);
        const auto* r = dynamic_cast<const TQReferenceRendering*>(line->fGlyphs[0].fGlyphGlypher);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->isFirstChunk(), start == 0);
        EXPECT_EQ(bool(r->originalString()), start == 0);
    }
}

TEST_F(Fonts, NotesWithoutStreamsAndNoteNumbers) {
    const AttributedString model(QString(QChar(TQNoteCharacter)) + QStringLiteral("x"), attributes());
    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_GetParagraphGlyphsAtOffset(model, 0, 0, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
    ASSERT_GE(glyphs->fCount, 1u);
    TQLineNotes symbols;
    // Without note state the note character cannot be numbered, so its glyph is replaced by the
    // missing-note text and no symbol is collected.
    GG_ResolveAllNotes(glyphs.get(), nullptr, &model, &symbols, nullptr);
    const auto* missing = dynamic_cast<const TQStringGlyphGlypher*>(glyphs->fGlyphs[0].fGlyphGlypher);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->strike().logicalLength(), std::uint64_t(kTQMissingNoteText.size()));
    EXPECT_GT(glyphs->fGlyphs[0].fGlyphX.fFloat, 0);
    EXPECT_TRUE(symbols.empty());

    // Notes numbered 3 and 4 meet a stream standing at 2: not right, and the stream goes to 4.
    const Ref<TQNoteStream> stream =
        makeRef<TQNoteStream>(QStringLiteral("Footnotes"), TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
    const Ref<TQNote> note = makeRef<TQNote>(AttributedString(QStringLiteral("\x03")), stream);
    TQNoteState state({{stream.get(), 2, 0, 0}});
    const TQLineNotes notes{makeRef<TQNoteSymbolGlypher>(note, 3, *attributes(), 0, TQStringGlyphFrames{}),
                            makeRef<TQNoteSymbolGlypher>(note, 4, *attributes(), 0, TQStringGlyphFrames{})};
    EXPECT_TRUE(notes[0]->description().endsWith(QStringLiteral(" Note Index: 3")));
    EXPECT_FALSE(state.stepThroughNotes(notes, false, 0));
    // The state moves on even though the numbers did not match: 2 plus two notes is 4, and
    // stepping back over the same notes restores 2.
    EXPECT_EQ(state.records()[0].currentNumber, 4u);
    state.stepBackThroughNotes(notes);
    EXPECT_EQ(state.records()[0].currentNumber, 2u);
    TQNoteState right({{stream.get(), 3, 0, 0}});
    // A stream standing at 3 accepts notes 3 and 4, so the current number is the one the next note
    // has to bear.
    EXPECT_TRUE(right.stepThroughNotes(notes, true, 0));
    // A line with these notes is flagged and knows their stream.
    const Ref<TQLineStrike> line = makeRef<TQLineStrike>(TQLineStrikeSpec{.lineNotes = notes});
    EXPECT_TRUE(line->layoutLineFlags() & kTQLineHasNotes);
    EXPECT_EQ(line->hasMayNotSeparateNotes(), !stream->maySeparate());
}

}  // namespace
}  // namespace kavrit
