// Notes in the layout: the note layout and its two cached layouts, the generated note text, damage,
// dividers, note frames and the note line cache, planned note frames, the endnote and note chunk
// arrays and note chunks in planned columns. Note texts are set in DejaVu Serif
// (fonts-dejavu-core).

#include "layout/TQNoteChunkArray.h"
#include "layout/TQNoteFrame.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQPlannedColumn.h"
#include "layout/tests/PlannedPagesTestSupport.h"

#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQFontManager.h"

#include "model/content/TQNoteStream.h"
#include "model/styles/TQNoteStyle.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using plannedtest::line;

// This character counts in every text length below, so "Abcdefgh" makes a note of nine characters.
const QString kEOT = QString(QChar(char16_t(TQEndOfTextCharacter)));

// Each call makes a stream object of its own, though all of them carry the same name. The tests
// that sort or search by stream tell them apart by pointer.
Ref<TQNoteStream> stream(std::initializer_list<Dictionary::Entry> attributes = {}) {
    const Dictionary d(attributes);
    return makeRef<TQNoteStream>(QStringLiteral("Notes"), TQNoteStream::uniqueIdentification(), &d, QString(), 1);
}

// Suffix 0 puts nothing between the symbol and the text, 1 puts a tab and 2 a space. With 1 or 2
// the prefix is two characters long, so an offset in the generated text is two more than the same
// place in the note's own text.
Ref<TQNoteStream> streamWithSuffix(std::int32_t suffix) {
    return stream({{kNoteSymbolSuffixOverride, ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(suffix))}});
}

// Paragraphs of note text in DejaVu Serif 10.
Ref<AttributedString> noteText(const QStringList& paragraphs) {
    auto a = Dictionary::make();
    // Font and size are fixed because the chunk counts below take it for granted that each default
    // paragraph fits on one line at a width of 300.
    a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 10, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("n"), QStringLiteral("TQPS-n"), {}, nullptr),
                       xml_paragraph_style);
    a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    // Returns stand between the paragraphs, not after the last one. The default note is "First"
    // and a return (6), "Second" and a return (7), then "Third" and the closing character (6): 19
    // characters, with paragraphs starting at 0, 6 and 13.
    return makeRef<AttributedString>(paragraphs.join(u'\r') + kEOT, a);
}

Ref<TQNoteLayoutImp> note(const Ref<TQNoteStream>& s,
                          const QStringList& paragraphs = {QStringLiteral("First"), QStringLiteral("Second"),
                                                           QStringLiteral("Third")}) {
    // The layout gets the note's own text without symbol or suffix. Those are put in front when
    // text is generated for an index, which is why n.text() and the laid out chunks count their
    // offsets differently.
    return makeRef<TQNoteLayoutImp>(*noteText(paragraphs), s);
}

class NoteLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Line counts and widths depend on the font, so without it the expectations would not
        // hold. A skip in SetUp also keeps the test body from running. The plain TEST cases in
        // this file work on hand-made lines or on bookkeeping and do without this check.
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
            GTEST_SKIP() << "DejaVu Serif is not installed";
    }
    // The counters belong to no single note and run on from test to test, so a reading means
    // something only as the difference from an earlier one.
    static std::uint64_t layouts() { return TQNoteLayoutCountersGet().noteLayouts; }
    static TQNoteChunks chunks(const TQNoteLayoutImp& n, double width, std::uint64_t index = 0) {
        return n.generateChunks({.noteIndex = index, .frameWidth = width});
    }
};

TEST_F(NoteLayout, ThePrefixIsTheSymbolGlyphAndTheSuffix) {
    struct Case {
        std::int32_t suffix;
        std::uint64_t prefix;
        QString after;
    };
    // The note text starts with "First", so the second generated character tells the cases apart:
    // the F itself when there is no suffix, otherwise the tab or the space.
    for (const Case& c :
         {Case{0, 1, QStringLiteral("F")}, Case{1, 2, QStringLiteral("\t")}, Case{2, 2, QStringLiteral(" ")}}) {
        SCOPED_TRACE(c.suffix);
        const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(c.suffix));
        EXPECT_EQ(n->prefixCharacterCount(), c.prefix);
        // The index counts from zero while the shown number starts at one, so index 4 must give
        // the "5" expected below.
        const Ref<AttributedString> text = n->generateNoteTextWithIndex(4);
        EXPECT_EQ(text->string().at(0).unicode(), kTQInlineStringGlyphCharacter);
        EXPECT_EQ(text->string().mid(1, 1), c.after);
        // The values are compared by their descriptions because two equal strings need not be the
        // same object.
        EXPECT_EQ(text->attributeAtIndex(kInlineStringGlyphKey, 0)->description(), String::with("5")->description());
        // The number hangs on the one placeholder character. If the attribute ran on, the suffix
        // or the first letter would carry the symbol as well.
        EXPECT_FALSE(text->attributeAtIndex(kInlineStringGlyphKey, 1));
        EXPECT_EQ(text->length(), n->text()->length() + c.prefix);
    }
}

TEST_F(NoteLayout, TwoWidthsAreKeptAndAThirdReplacesTheLeastRecentlyUsed) {
    const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(1));
    const std::uint64_t before = layouts();
    chunks(*n, 200);
    chunks(*n, 300);
    // This is answered from the cache, but it also makes 200 the width used last. Without this
    // call 200 would be the older of the two and the next new width would replace it instead of
    // 300.
    chunks(*n, 200);
    EXPECT_EQ(layouts() - before, 2u);
    chunks(*n, 400);  // replaces 300, used least recently
    EXPECT_EQ(layouts() - before, 3u);
    chunks(*n, 200);
    EXPECT_EQ(layouts() - before, 3u);
    // 300 was replaced by 400 above, so it is laid out again. 200 was asked for just before, which
    // leaves 400 as the one to give way.
    chunks(*n, 300);
    EXPECT_EQ(layouts() - before, 4u);
    // Another number is another layout.
    chunks(*n, 300, 7);
    EXPECT_EQ(layouts() - before, 5u);
}

TEST_F(NoteLayout, AnyChangeOfTheStreamLaysTheNoteOutAgain) {
    const Ref<TQNoteStream> s = streamWithSuffix(1);
    const Ref<TQNoteLayoutImp> n = note(s);
    chunks(*n, 200);
    const std::uint64_t before = layouts();
    chunks(*n, 200);
    EXPECT_EQ(layouts(), before);
    // The attribute concerns the space around the divider, not the lines of the note. A new layout
    // all the same shows that the cache asks whether the stream changed, not what changed in it.
    s->setAttributeForKey(ObjectRef(TQFloat::floatWithNumber(3)), kSpaceAboveSeperatorOverride);
    chunks(*n, 200);
    EXPECT_EQ(layouts(), before + 1);
}

TEST_F(NoteLayout, DamageDropsTheChunksItTouchesAndTheNextLayoutReusesTheRest) {
    const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(1));
    const TQNoteChunks laid = chunks(*n, 300);
    ASSERT_EQ(laid.chunks.size(), 3u);  // one line a paragraph
    EXPECT_GT(laid.firstChunkHeight, 0);
    // The small tolerance allows for rounding when the three line heights are added up.
    EXPECT_GE(laid.totalHeight, 3 * laid.firstChunkHeight - 0.01);

    // A damage at note offset 1 keeps the first chunk (it starts at 0), at 0 drops it. The kept
    // chunk's line holds the change, so it is built again all the same.
    n->demageRendering({1, 2, 0, false});
    TQNoteLayoutCacheRecord r = n->cacheRecord(0);
    ASSERT_EQ(r.fChunkArray.size(), 3u);
    EXPECT_EQ(r.fChunkArray.front().get(), laid.chunks[0].get());
    // Keeping every chunk does not make the record valid. It is marked as damaged, and the next
    // request lays the note out again instead of handing back the old chunks.
    EXPECT_TRUE(r.fRenderingDamaged);
    const TQNoteLayoutCounters start0 = TQNoteLayoutCountersGet();
    chunks(*n, 300);
    // Two of the three lines come from the cache. The first chunk is still in the record, but its
    // line covers the damaged character and cannot be reused.
    EXPECT_EQ(TQNoteLayoutCountersGet().linesFromCache - start0.linesFromCache, 2u);

    // A second note is used so that the damage at 0 meets an undamaged layout of its own.
    const Ref<TQNoteLayoutImp> other = note(streamWithSuffix(1));
    const TQNoteChunks otherLaid = chunks(*other, 300);
    other->demageRendering({0, 1, 0, false});
    r = other->cacheRecord(0);
    ASSERT_EQ(r.fChunkArray.size(), 2u);
    // The dropped chunk leaves no empty place behind: the former second chunk moves to the front,
    // so a position in this array is no longer a paragraph number.
    EXPECT_EQ(r.fChunkArray.front().get(), otherLaid.chunks[1].get());

    // The last paragraph grows by three characters: its line is built, the others are reused.
    const Ref<TQNoteLayoutImp> third = note(streamWithSuffix(1));
    chunks(*third, 300);
    const std::uint64_t start = 6 + 7;  // "First\r" "Second\r"
    // The damage runs from 13 to 18, the five letters of "Third", with a growth of three. Only the
    // report is given here; the note's text stays as it was, so three chunks are still expected
    // afterwards.
    third->demageRendering({start, start + 5, 3, false});
    const TQNoteLayoutCounters before = TQNoteLayoutCountersGet();
    const TQNoteChunks again = chunks(*third, 300);
    const TQNoteLayoutCounters after = TQNoteLayoutCountersGet();
    EXPECT_EQ(after.noteLayouts - before.noteLayouts, 1u);
    // The two lines before the damage are taken over and one is built, although the call counts as
    // a full layout of the note.
    EXPECT_EQ(after.linesFromCache - before.linesFromCache, 2u);
    EXPECT_EQ(after.linesBuilt - before.linesBuilt, 1u);
    EXPECT_EQ(again.chunks.size(), 3u);
}

TEST_F(NoteLayout, ARefreshOfADamagedNoteClearsBothLayouts) {
    // Two widths are laid out first so that both cache records are filled and the refresh has
    // something to mark in each.
    const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(0));
    chunks(*n, 200);
    chunks(*n, 300);
    n->addRefreshRange({1, 2});  // marks both
    EXPECT_TRUE(n->cacheRecord(0).fRenderingDamaged);
    EXPECT_TRUE(n->cacheRecord(1).fNeedToRecalc);
    // The same call has a second effect here: on a note already marked it empties the records
    // instead of marking them again.
    n->addRefreshRange({1, 2});
    for (int i : {0, 1}) {
        // The largest index stands for a record that belongs to no note index, so a request for
        // index 0 cannot match an emptied record by accident.
        EXPECT_EQ(n->cacheRecord(i).fNoteIndex, ~std::uint64_t(0));
        EXPECT_FALSE(n->cacheRecord(i).fHasChunks);
    }
    // The capture has to exist before the call below, as it is that call which writes the message.
    const LogCapture log;
    EXPECT_TRUE(n->grabLastNoteChunkCache().empty());
    EXPECT_TRUE(log.messages().join(u'\n').contains(QStringLiteral("grabLastNoteCache: invalid or nil cache")));
}

TEST(NoteDivider, PlacementAndCoverage) {
    struct Case {
        std::int32_t placement;
        double start, end;
        bool line;
    };
    // A coverage of 25 percent of 400 gives a stroke of 100. Placement 1 sets it at the left from
    // 0, 2 at the right from 400 - 100 = 300, and 3 in the middle from (400 - 100) / 2 = 150.
    // Placement 0 has no stroke.
    for (const Case& c :
         {Case{0, 0, 0, false}, Case{1, 0, 100, true}, Case{2, 300, 400, true}, Case{3, 150, 250, true}}) {
        SCOPED_TRACE(c.placement);
        const Ref<TQNoteStream> s =
            stream({{kSeperatorPlacmentOverride,
                     ObjectRef(TQNoteSeperatorPlacement::noteSeperatorPlacementWithValue(c.placement))},
                    {kSeperatorCoverageOverride, TQFloat::floatWithNumber(25)},
                    {kSpaceAboveSeperatorOverride, TQFloat::floatWithNumber(6)},
                    {kSpaceBelowSeperatorOverride, TQFloat::floatWithNumber(4)}});
        const Ref<const TQDivider> d = generateDividerForFrameWidth(*s, 400);
        EXPECT_EQ(d->spec().strokeStart, c.start);
        EXPECT_EQ(d->spec().strokeEnd, c.end);
        EXPECT_EQ(d->drawesLine(), c.line);
        // The height is the space above plus the space below, 6 + 4, and it is the same with
        // placement 0: a divider without a line still takes its room.
        EXPECT_EQ(d->height(), 10);
        // The position equals the space below the line, not the 6 above it.
        EXPECT_EQ(d->spec().linePosition, 4);
        // Cached for the width; a change of the stream drops it.
        EXPECT_EQ(generateDividerForFrameWidth(*s, 400).get(), d.get());
        // The reference held in d keeps the first divider alive, so the new one cannot get the
        // same address and the pointers can be compared.
        EXPECT_NE(generateDividerForFrameWidth(*s, 300).get(), d.get());
        s->setStartingIndex(3);
        EXPECT_FALSE(s->cachedDivider());
    }
}

// The note laid out and framed as a column would frame it.
Ref<TQNoteFrame> frameOf(const TQNoteLayoutImp& n, bool first, std::uint64_t from = 0) {
    // The laid out chunks cover the generated text with its prefix, so the parameter "from" counts
    // the prefix too.
    const TQNoteChunks laid = n.generateChunks({.noteIndex = 0, .frameWidth = 300});
    std::uint64_t offset = 0;
    std::vector<TQLineChunkRef> in;
    for (const TQLineChunkRef& c : laid.chunks) {
        // A chunk goes in when it starts at or after "from". One that starts earlier and reaches
        // past it is left out whole, so callers pass the start of a chunk.
        if (offset >= from) in.push_back(c);
        offset += c->logicalLength();
    }
    TQPlannedNoteFrame planned(&n, 0, first, false, from);
    for (const TQLineChunkRef& c : in) planned.addChunk(c, c->chunkHeight(), c->lineChunkFlags());
    // The frame gets no divider and no space from a frame before it, so its contents depend on the
    // note's own chunks.
    return planned.makeNoteFrame(nullptr, 0, 300);
}

TEST_F(NoteLayout, ANoteFrameHidesThePrefix) {
    const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(1), {QStringLiteral("Abcdefgh")});
    const Ref<TQNoteFrame> frame = frameOf(*n, true);
    EXPECT_EQ(frame->logicalOffset(), 0u);
    // The frame answers in offsets of the note's own text: nine characters here, while the
    // generated text has eleven. The correction of 2 is the difference, the symbol and the tab.
    EXPECT_EQ(frame->logicalLength(), n->text()->length());
    EXPECT_EQ(frame->containerOffsetCorrection(), 2);
    // A click on the tab (generated offset 1) lands at the note's start; one at 5 at 3.
    const auto clickAt = [&](std::uint64_t generated) {
        // The qualified call takes the TQStrikeBox version of the method, which is asked here with
        // offsets of the generated text. The tab can be found that way, though it has no offset of
        // its own in the note.
        const std::vector<Rect> rects = frame->TQStrikeBox::getSelectionRectsForRange({generated, 1}, {true, false});
        EXPECT_FALSE(rects.empty());
        // An EXPECT does not stop the lambda, so an empty list must not reach front(). ASSERT
        // cannot be used here, as it returns without a value.
        const Rect r = rects.empty() ? Rect{} : rects.front();
        // A quarter of the way into the character lies clearly on its leading half, so the hit
        // should give the offset of that character and not of the next one.
        return frame->hitTestContainer({r.origin.x + 0.25 * r.size.width, r.origin.y + 0.5 * r.size.height}, true);
    };
    const TQCharacterEdge tab = clickAt(1);
    // Generated offset 1 less the correction of 2 would fall before the note, so it is held at 0.
    // For the other click 5 - 2 = 3, the letter d.
    EXPECT_EQ(tab.fOffset, 0u);
    EXPECT_TRUE(tab.fLeadingEdge);
    EXPECT_EQ(clickAt(5).fOffset, 3u);
    const Rect symbol = frame->getSymbolRect();
    EXPECT_GT(symbol.size.width, 0);
    EXPECT_TRUE(frame->clickIsInsideSymbol({symbol.origin.x + 1, symbol.origin.y + symbol.size.height / 2}));
    TQViewFeatureZoneList zones;
    frame->addViewFeatureZones(zones, {0, 0}, nullptr);
    EXPECT_FALSE(zones.empty());
}

TEST_F(NoteLayout, ALaterFrameHasNoSymbol) {
    const Ref<TQNoteLayoutImp> n = note(streamWithSuffix(1));
    // The 2 skips the symbol and the tab and the 6 skips "First" with its return, so the frame
    // starts with the second paragraph. Its logical offset leaves the prefix out again and is 6.
    const Ref<TQNoteFrame> frame = frameOf(*n, false, 2 + 6);
    EXPECT_EQ(frame->logicalOffset(), 6u);
    EXPECT_EQ(frame->getSymbolRect().size.width, 0);
    TQViewFeatureZoneList zones;
    frame->addViewFeatureZones(zones, {0, 0}, nullptr);
    // Zones of other kinds may be there. What a later frame must not add is a cursor rectangle,
    // since it has no symbol to click.
    for (const Ref<const TQViewFeatureZone>& z : zones) EXPECT_EQ(dynamic_cast<const TQCursorRect*>(z.get()), nullptr);
}

TEST(NoteLineCache, AnswersLinesInOrderAndNothingInGaps) {
    // The lines cover 0 to 5, 5 to 10 and 20 to 25, which leaves a gap from 10 to 20.
    TQLineChunks chunks{line(0, 5, 12), line(5, 5, 12), line(20, 5, 12)};
    TQNoteLineCache cache(chunks);
    // Offset 5 is both the end of the first line and the start of the second, and it belongs to
    // the second. Asking for 0 afterwards checks that a lookup may also go backwards.
    EXPECT_EQ(cache.getLineAtOffset({5, 0}).get(), static_cast<TQLineStrike*>(chunks[1].get()));
    EXPECT_EQ(cache.getLineAtOffset({0, 0}).get(), static_cast<TQLineStrike*>(chunks[0].get()));
    EXPECT_FALSE(cache.getLineAtOffset({12, 0}));
    EXPECT_EQ(cache.getLineAtOffset({20, 0}).get(), static_cast<TQLineStrike*>(chunks[2].get()));
    EXPECT_FALSE(cache.getLineAtOffset({30, 0}));
    EXPECT_FALSE(TQNoteLineCache({}).getLineAtOffset({0, 0}));
}

// ---- planned note frames

Ref<TQTableLineStrike> band(std::uint64_t offset, double height, TQTableBandPosition position, std::int32_t method) {
    Ref<TQTableLineStrike> b = plannedtest::tableBand(offset, height, position, 14);
    // The band is built again around the same content with spacing method 0, which has no fixed
    // grid. Content and range stay equal, so the two cases differ in their spacing alone.
    if (method == 0)
        b = makeRef<TQTableLineStrike>(TQLineStrikeSpec{.words = {b->strikes().front()},
                                                        .logicalRange = {offset, 1},
                                                        .lineSpacingMethod = 0,
                                                        .lineSpacingNumber = 1.0},
                                       position);
    return b;
}

TEST(PlannedNoteFrame, ATableOnAFixedSpacingEndsOnItsGrid) {
    for (const std::int32_t method : {1, 0}) {
        SCOPED_TRACE(method);
        TQPlannedNoteFrame frame(nullptr, 0, true, false, 0);
        const Ref<TQTableLineStrike> top = band(0, 60, TQTableBandPosition{.first = true}, method);
        const Ref<TQTableLineStrike> bottom = band(1, 40, TQTableBandPosition{.last = true}, method);
        frame.addChunk(TQLineChunkRef(Ref<TQLineStrike>(top)), 60, top->layoutLineFlags());
        const double used = frame.addChunk(TQLineChunkRef(Ref<TQLineStrike>(bottom)), 40, bottom->layoutLineFlags());
        // The bands are 60 and 40 high, 100 together. On the grid of 14 the next full line is at 8
        // * 14 = 112, so the last band takes 112 - 60 = 52. Without a fixed spacing it takes its
        // own 40.
        EXPECT_EQ(used, method == 1 ? 52 : 40);
        EXPECT_EQ(frame.totalHeight(), method == 1 ? 112 : 100);
    }
}

TEST(PlannedNoteFrame, TheFirstChunkUnderTheDividerTakesNoSpaceFromAbove) {
    const auto frameHeight = [](double previousSpaceAfter) {
        TQPlannedNoteFrame planned(nullptr, 0, true, false, 0);
        const Ref<TQLineStrike> l = makeRef<TQLineStrike>(TQLineStrikeSpec{
            .logicalRange = {0, 5}, .lineSpacingMethod = 1, .lineSpacingNumber = 12, .spaceBefore = 8});
        planned.addChunk(l, 12, 0);
        const auto divider = makeRef<TQDivider>(TQDividerSpec{.height = 10});
        return planned.makeNoteFrame(divider.get(), previousSpaceAfter, 200)->box().size.height;
    };
    // The space after the previous frame, 20 or 0, must make no difference once a divider stands
    // between. The line's 12 and the divider's 10 give the lower bound of 22.
    EXPECT_EQ(frameHeight(20), frameHeight(0));
    EXPECT_GE(frameHeight(0), 22);
}

// ---- endnote and note chunk arrays

TEST(EndnoteArray, KeepsEachNoteOnceAndSortsByStream) {
    const Ref<TQNoteStream> a = stream(), b = stream(), missing = stream();
    const Ref<TQNoteLayoutImp> a1 = note(a), a2 = note(a), b1 = note(b), b2 = note(b), m = note(missing);
    TQEndnoteArray endnotes;
    // Six calls with b1 twice give five records. The streams are mixed on purpose, with the
    // unlisted one early, so that the sort has to move something.
    for (const TQNoteLayoutImp* n : {b1.get(), m.get(), a1.get(), b1.get(), b2.get(), a2.get()})
        endnotes.addEndnote(n, 0, n->stream());
    EXPECT_EQ(endnotes.logicalSize(), 5u);
    // Within a stream the notes keep the order in which they were added, a1 before a2 and b1
    // before b2.
    endnotes.sortNotesByStream({a.get(), b.get()});
    std::vector<const TQNote*> order;
    for (const TQEndnoteRecord& r : endnotes.sortedArray()) order.push_back(r.note);
    // The note of a stream not in the list is kept after the others.
    EXPECT_EQ(order, (std::vector<const TQNote*>{a1.get(), a2.get(), b1.get(), b2.get(), m.get()}));
}

TEST(NoteChunkArray, OffsetsRunsAndStreams) {
    const Ref<TQNoteStream> s = stream(), t = stream();
    const Ref<TQNoteLayoutImp> n = note(s), o = note(t);
    TQNoteChunkArray array;
    EXPECT_EQ(array.lastLineOfNoteStream(s.get()), nullptr);
    // The middle chunk has no length, so the second and third records both get offset 10. An
    // offset alone therefore does not identify a record.
    const TQLineChunks three{line(0, 10, 12), line(10, 0, 12), line(10, 7, 12)};
    array.addNoteChunkArray(three, n.get());
    ASSERT_EQ(array.count(), 3u);
    std::vector<std::uint64_t> offsets;
    std::vector<bool> firsts;
    for (const TQNoteChunkRecord& r : array.array()) {
        offsets.push_back(r.offset);
        firsts.push_back(r.isFirstChunk);
    }
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 10, 10}));
    // The flag marks the start of a run added in one call.
    EXPECT_EQ(firsts, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(array.lastLineOfNoteStream(t.get()), nullptr);
    EXPECT_EQ(array.lastLineOfNoteStream(s.get()), three[2]->lastLineOfChunk());

    // A run of the other note between two runs of n: both runs of n go.
    array.addNoteChunkArray({line(0, 4, 12)}, o.get());
    array.addNoteChunkArray({line(0, 4, 12), line(4, 4, 12)}, n.get());
    // The notes to remove are named by their symbols, the form in which a line carries its notes.
    TQLineNotes notes{makeRef<TQNoteSymbolGlypher>(Ref<const TQNote>(n), 0, Dictionary(), 0, TQStringGlyphFrames{})};
    array.removeChunksForNotes(notes);
    ASSERT_EQ(array.count(), 1u);
    EXPECT_EQ(array.array().front().note, o.get());

    const LogCapture log;
    // One record is left, so a range starting at 1 lies past the end. It is logged and nothing is
    // removed.
    array.removeChunksInRange({1, 1});
    EXPECT_TRUE(log.messages().join(u'\n').contains(QStringLiteral("removeLinesInRange: Bad range")));
    EXPECT_EQ(array.count(), 1u);
}

// ---- note chunks in planned columns

TEST(PlannedColumnNotes, DividersLimitsAndTheEmptyColumn) {
    // The note limit is 25 percent of 200, which is 50.
    TQPlannedColumn column(TQPlannedColumnSpec{
        .frameSize = {300, 200}, .maxNoteHeightPercent = 25, .footnoteDeviderHeight = 10, .endNoteDeviderHeight = 6});
    const Ref<TQNoteStream> s = stream();
    const Ref<TQNoteLayoutImp> n = note(s), e = note(s);
    column.addLine(line(0, 10, 12), 0, 0);
    ASSERT_TRUE(column.pushNoteChunk(line(0, 5, 12), n.get(), true, 0, false, 0));
    EXPECT_EQ(column.columnStatus().fNoteAdvance, 22);  // the footnote divider once
    ASSERT_TRUE(column.pushNoteChunk(line(5, 5, 12), n.get(), false, 0, false, 5));
    // The divider is not counted again: 10 + 12 = 22, then 22 + 12 = 34, then 46 after the third
    // chunk.
    EXPECT_EQ(column.columnStatus().fNoteAdvance, 34);
    ASSERT_TRUE(column.pushNoteChunk(line(10, 5, 12), n.get(), false, 0, false, 10));
    // 46 + 12 passes the limit of 50 for footnotes; an endnote may fill the column.
    EXPECT_FALSE(column.pushNoteChunk(line(15, 5, 12), n.get(), false, 0, false, 15));
    EXPECT_TRUE(column.pushNoteChunk(line(0, 5, 12), e.get(), true, 2, true, 0));
    // The refused chunk left the height at 46. The endnote adds its 12 and the endnote divider's
    // 6, which gives 64.
    EXPECT_EQ(column.columnStatus().fNoteAdvance, 46 + 18);
    ASSERT_EQ(column.plannedNoteFrames().size(), 2u);
    // One text line, three footnote chunks and one endnote chunk; the refused one does not count.
    EXPECT_EQ(column.countLines(), 5u);

    // A snapshot taken back removes the chunks pushed since.
    column.snapshotColumnState();
    ASSERT_TRUE(column.pushNoteChunk(line(5, 5, 12), e.get(), false, 2, false, 5));
    column.restoreStateToSnapshot();
    // The endnote's frame existed when the snapshot was taken, so it stays and just loses its
    // second chunk. The height goes from 76 back to 64.
    EXPECT_EQ(column.plannedNoteFrames().back()->chunks().size(), 1u);
    EXPECT_EQ(column.columnStatus().fNoteAdvance, 64);

    // A column that holds nothing takes a chunk taller than itself (and than the note limit).
    TQPlannedColumn empty(TQPlannedColumnSpec{.frameSize = {300, 200}, .maxNoteHeightPercent = 25});
    // If an empty column refused it, no column would take the chunk. The next one is refused
    // although it is small, as the column now holds something.
    EXPECT_TRUE(empty.pushNoteChunk(line(0, 5, 600), n.get(), true, 0, false, 0));
    EXPECT_FALSE(empty.pushNoteChunk(line(5, 5, 12), n.get(), false, 0, false, 5));
}

TEST(PlannedColumnNotes, PullingALineTakesItsNotesFramesAndTheStatusFollows) {
    TQPlannedColumn column(TQPlannedColumnSpec{.frameSize = {300, 400}, .footnoteDeviderHeight = 10});
    const Ref<TQNoteStream> s = stream({{kNotePositionOverride, ObjectRef(TQNotePosition::notePositionWithValue(0))}});
    const Ref<TQNoteLayoutImp> n = note(s);
    const Ref<TQLineStrike> first = line(0, 10, 12);
    column.addLine(first, 0, 0);
    const auto symbol = makeRef<TQNoteSymbolGlypher>(Ref<const TQNote>(n), 0, Dictionary(), 0, TQStringGlyphFrames{});
    // The line names its note in two ways, by the flag and by the symbol in lineNotes. The symbol
    // is what the pulled lines hand back in their notes.
    const Ref<TQLineStrike> withNote = makeRef<TQLineStrike>(TQLineStrikeSpec{.logicalRange = {10, 10},
                                                                              .lineFlags = kTQLineHasNotes,
                                                                              .lineSpacingMethod = 1,
                                                                              .lineSpacingNumber = 12,
                                                                              .lineNotes = {symbol}});
    withNote->setIndexInParagraph(1);
    column.addLine(withNote, 10, kTQLineHasNotes);
    column.pushNoteChunk(line(0, 5, 12), n.get(), true, 0, false, 0);
    EXPECT_TRUE(column.columnStatus().fHasFootnotes);
    EXPECT_TRUE(column.hasNoteFrameOfNote(n.get()));
    const TQPulledLines pulled = column.pullLastLines(1);
    ASSERT_EQ(pulled.notes.size(), 1u);
    EXPECT_FALSE(column.hasNoteFrameOfNote(n.get()));
    EXPECT_FALSE(column.columnStatus().fHasFootnotes);
    // The first line's 12 remains. The note height falls from 22 to 0, so the divider goes with
    // the last footnote chunk.
    EXPECT_EQ(column.columnStatus().fAdvance, 12);
    EXPECT_EQ(column.columnStatus().fNoteAdvance, 0);
}

}  // namespace
}  // namespace kavrit
