/*
 * Checks how pages, bands and columns place their parts, draw them, and turn points into text
 * locations and back. Small builders make the trees; those for bands and pages also run
 * positionSubContainers, which sets the origins that the expectations read. Drawing goes to a
 * recording context, so tests look at the calls and their order, not at pixels. Coordinates have y
 * pointing up and nest: content starts at (50, 50) on the page, bands stand in the content and
 * columns in their band.
 */
#include "PageTreeTestSupport.h"

#include "strikes/TQDrawingFunctions.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kavrit {
namespace {

using namespace pagetreetest;

// The parameters take endnotes before bottom notes, while the spec names them the other way round,
// so check the position when passing several lists. The nominal offset 70 shows up as the column's
// logical offset when there is no main frame. The column is not positioned here: a caller without
// a band has to run positionSubContainers before reading the origins of the frames.
Ref<TQRenderedColumn> column(double width, double height, Ref<TQStrikeBox> main = {}, TQNoteFrames footnotes = {},
                             TQNoteFrames endnotes = {}, TQNoteFrames bottomnotes = {}, std::uint32_t flags = 0) {
    return makeRef<TQRenderedColumn>(TQRenderedColumnSpec{.bounds = MakeRect(0, 0, width, height),
                                                          .flags = flags,
                                                          .mainFrame = std::move(main),
                                                          .footnoteFrames = std::move(footnotes),
                                                          .bottomnoteFrames = std::move(bottomnotes),
                                                          .endnoteFrames = std::move(endnotes),
                                                          .nominalLogicalOffset = 70});
}

// Columns and bounds in the given spec are overwritten; callers use it for the order, gutters and
// numbering. Positioning comes last because it works from the final columns and width.
Ref<TQRenderedFlachta> band(TQRenderedColumns columns, double width, double height, TQRenderedFlachtaSpec spec = {}) {
    spec.columns = std::move(columns);
    spec.bounds = MakeRect(0, 0, width, height);
    auto f = makeRef<TQRenderedFlachta>(std::move(spec));
    f->positionSubContainers();
    return f;
}

// One column as wide as the page's content, its main frame filling it, so the band, the column and
// the frame share one height and add no offsets of their own between them.
Ref<TQRenderedFlachta> plainBand(double height, std::uint64_t offset = 0) {
    auto main = box(500, height, strikeboxtest::plainFrame({10}));
    auto c = makeRef<TQRenderedColumn>(
        TQRenderedColumnSpec{.bounds = MakeRect(0, 0, 500, height), .mainFrame = main, .nominalLogicalOffset = offset});
    return band({c}, 500, height);
}

// A page 600 x 800 with content (50, 50, 500, 700).
Ref<TQRenderedPage> page(TQRenderedPageSpec spec) {
    // The two rectangles replace whatever the spec holds, so the numbers in the tests can rely on
    // a content height of 700 and margins of 50.
    spec.pageBounds = MakeRect(0, 0, 600, 800);
    spec.contentBounds = MakeRect(50, 50, 500, 700);
    auto p = makeRef<TQRenderedPage>(std::move(spec));
    p->positionSubContainers();
    return p;
}

// Single and multiple fills are gathered into one list in drawing order, so an expectation does
// not depend on which of the two calls the drawing code picked.
std::vector<Rect> fills(const TQRecordingGraphicsContext& c) {
    std::vector<Rect> r;
    for (const TQGraphicsCall& call : c.calls())
        if (call.kind == TQGraphicsCallKind::fillRects || call.kind == TQGraphicsCallKind::fillRect)
            r.insert(r.end(), call.rects.begin(), call.rects.end());
    return r;
}

// The run has to appear unbroken and in order. Tests draw a mark by itself at the expected point
// and look for those calls in the full drawing, which checks shape and place at once. An empty run
// would be found in any non-empty list, so the mark has to record at least one call for a match to
// mean something.
bool containsRun(const std::vector<TQGraphicsCall>& calls, const std::vector<TQGraphicsCall>& run) {
    return std::search(calls.begin(), calls.end(), run.begin(), run.end()) != calls.end();
}

// ---- page structure

TEST(RenderedPage, StacksHeaderBandsAndFooter) {
    auto p = page(
        {.headerFrame = hooter(500, 30), .footerFrame = hooter(500, 40), .flachtas = {plainBand(200), plainBand(150)}});
    // Stacked down from the content's top at 700: the header at 700 - 30 = 670, the bands at 670 -
    // 200 = 470 and 470 - 150 = 320. The footer stands at the bottom whatever space is left above
    // it.
    EXPECT_EQ(p->headerFrame()->box().origin, (Point{0, 670}));
    EXPECT_EQ(p->flachtas()[0]->bounds().origin, (Point{0, 470}));
    EXPECT_EQ(p->flachtas()[1]->bounds().origin, (Point{0, 320}));
    EXPECT_EQ(p->footerFrame()->box().origin, (Point{0, 0}));

    auto bare = page({.flachtas = {plainBand(200)}});
    // Without a header the first band's top is the content's top.
    EXPECT_EQ(bare->flachtas()[0]->bounds().origin.y + 200, 700);
}

// The index runs on from band to band: 3 passes the two columns of the first band and is index 1
// in the second. The index equal to the count gives null and does not throw.
TEST(RenderedPage, ColumnsCountedAcrossBands) {
    auto two = band({column(100, 50), column(100, 50)}, 210, 50);
    auto three = band({column(100, 50), column(100, 50), column(100, 50)}, 320, 50);
    auto p = page({.flachtas = {two, three}});
    EXPECT_EQ(p->columnCount(), 5u);
    EXPECT_EQ(p->columnAtIndex(3), three->columns()[1].get());
    EXPECT_EQ(p->columnAtIndex(5), nullptr);
}

// The image is 72 dots per inch, so its pixels are points. An image too large for the page shrinks
// in proportion: 1200 x 600 becomes 600 x 300, with its top at 800. Fitting takes the smaller
// factor, 600 / 100 = 6 against 800 / 50 = 16, and centres the result at y (800 - 300) / 2 = 250.
// For tiles the result is a single cell, not the area they cover.
TEST(RenderedPage, BackgroundImageRectangles) {
    struct Case {
        const char* name;
        int w, h, positioning;
        Rect expected;
    };
    const Rect r = MakeRect(0, 0, 600, 800);
    for (const Case& c : {Case{"bottom-right", 100, 50, 8, MakeRect(500, 0, 100, 50)},
                          Case{"top-left, limited", 1200, 600, 0, MakeRect(0, 500, 600, 300)},
                          Case{"centre", 100, 50, 4, MakeRect(250, 375, 100, 50)},
                          Case{"tile: the top-left tile", 100, 300, 9, MakeRect(0, 500, 100, 300)},
                          Case{"fit to page grows", 100, 50, 10, MakeRect(0, 250, 600, 300)},
                          Case{"an unknown value stands at the origin", 100, 50, 12, MakeRect(0, 0, 100, 50)}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TQRenderedPage::getBackgroundImageRect(*backgroundImage(filled(c.w, c.h, Qt::red), c.positioning), r),
                  c.expected);
    }
}

// The cell is anchored at the top-left corner, 800 - 300 = 500, and the whole rectangle is filled
// once with the pattern. 250 is not a multiple of 100, so the last tile in a row is cut by the
// clip. The absence of drawImage calls shows that the tiles are not drawn one by one.
TEST(RenderedPage, TileIsOnePatternClippedToTheRectangle) {
    TQRecordingGraphicsContext c;
    TQRenderedPage::drawBackgroundImage(*backgroundImage(filled(100, 300, Qt::red), 9, 0.5), MakeRect(0, 0, 250, 800),
                                        &c);
    const auto patterns = c.callsOfKind(TQGraphicsCallKind::setFillPattern);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].rects, (std::vector<Rect>{MakeRect(0, 500, 100, 300)}));
    EXPECT_EQ(c.callsOfKind(TQGraphicsCallKind::clipToRect)[0].rects[0], MakeRect(0, 0, 250, 800));
    EXPECT_EQ(fills(c), (std::vector<Rect>{MakeRect(0, 0, 250, 800)}));
    EXPECT_EQ(c.callsOfKind(TQGraphicsCallKind::setAlpha)[0].value, 0.5);
    EXPECT_TRUE(c.callsOfKind(TQGraphicsCallKind::drawImage).empty());
    // Clip and alpha are set inside the saved state; an unpaired save would let them reach
    // whatever is drawn next.
    EXPECT_EQ(c.callsOfKind(TQGraphicsCallKind::saveState).size(),
              c.callsOfKind(TQGraphicsCallKind::restoreState).size());
}

TEST(RenderedPage, FrameGuides) {
    auto header = hooter(500, 40);
    // The height changes from 40 to 30 before page() stacks the parts, so the guides are expected
    // at the new height. This header is also the one that carries the overflow mark.
    header->setBoxHeight(30);
    auto p = page({.headerFrame = header, .footerFrame = hooter(500, 20), .flachtas = {plainBand(200)}});

    TQRecordingGraphicsContext compact;
    // In compact mode the margins option alone draws no guide.
    p->drawFrameGuides(&compact, kTQViewPageMargins, {.compactMode = true});
    EXPECT_TRUE(compact.callsOfKind(TQGraphicsCallKind::drawPath).empty());

    // The header line at y = 700 - 30 - 0.5 with the overflow mark at its right end, the footer line.
    TQRecordingGraphicsContext guides;
    p->drawFrameGuides(&guides, kTQViewPageMargins | kTQViewHeaderAndFooterFrames, {.compactMode = true});
    std::vector<Point> starts;
    for (const TQGraphicsCall& m : guides.callsOfKind(TQGraphicsCallKind::moveTo)) starts.push_back(m.points[0]);
    EXPECT_EQ(starts.front(), (Point{0, 669.5}));
    // The footer's line is searched for because the overflow mark makes moves of its own between
    // the two lines.
    EXPECT_NE(std::find(starts.begin(), starts.end(), Point{0, 20.5}), starts.end());
    TQRecordingGraphicsContext mark;
    DrawOverflowIndicatorAroundPoint(&mark, {495.5, 669.5});
    EXPECT_TRUE(containsRun(guides.calls(), mark.calls()));

    // Only header and footer frames: the boxes outlined; a blocked header line leaves its bottom out.
    TQRecordingGraphicsContext boxes;
    p->drawFrameGuides(&boxes, kTQViewHeaderAndFooterFrames, {.blockHeaderLine = true});
    EXPECT_EQ(boxes.callsOfKind(TQGraphicsCallKind::drawPath).size(), 2u);
    // Both boxes are stroked, but the header's path stays open where its bottom line is left out,
    // so the footer's is the one path closed.
    EXPECT_EQ(boxes.callsOfKind(TQGraphicsCallKind::closePath).size(), 1u);
}

// ---- flachta

TEST(RenderedFlachta, PlacesColumnsAndSpreadsTheLeftover) {
    // The leftover is 323 - 3 * 100 - 2 * 10 = 3. Shared by two gutters it adds a whole 1 to each,
    // so columns stand 111 apart and the odd point stays at the far end: 222 + 100 = 322. In the
    // other order the columns run from the right edge, 323 - 100 = 223, then 112 and 1. The
    // columns keep their reading order in the list either way.
    for (const auto& [order, expected] :
         std::vector<std::pair<std::int32_t, std::vector<double>>>{{0, {0, 111, 222}}, {1, {223, 112, 1}}}) {
        auto f = band({column(100, 50), column(100, 50), column(100, 50)}, 323, 50,
                      {.columnOrder = order, .gutterWidth = 10});
        EXPECT_EQ(f->leftoverWidth(), 3);
        std::vector<double> x;
        for (const Ref<TQRenderedColumn>& c : f->columns()) x.push_back(c->bounds().origin.x);
        EXPECT_EQ(x, expected);
    }
    // One column has no gutter to widen, so the leftover is 0 although 223 points are free. The
    // right-to-left order still puts the column at the right edge.
    auto one = band({column(100, 50)}, 323, 50, {.columnOrder = 1, .gutterWidth = 10, .gutterLineType = 1});
    EXPECT_EQ(one->leftoverWidth(), 0);
    EXPECT_EQ(one->columns()[0]->bounds().origin.x, 223);
}

// A line stands in the middle of its widened gutter: columns end at 100 and start at 111, which
// gives 105.5. From the right, the first gutter runs from 212 to 223 and gives 217.5. With columns
// of 120 in 300 the leftover is negative, and the lines stay 130 apart, a column and a plain
// gutter of 10.
TEST(RenderedFlachta, GutterLines) {
    struct Case {
        const char* name;
        double columnWidth, width;
        std::int32_t order, type;
        std::vector<double> x;
    };
    for (const Case& c : {Case{"widened gutters", 100, 323, 0, 1, {105.5, 216.5}},
                          Case{"right to left", 100, 323, 1, 2, {217.5, 106.5}},
                          Case{"a negative leftover widens nothing", 120, 300, 0, 1, {45, 175}},
                          Case{"type 0 draws nothing", 100, 323, 0, 0, {}}}) {
        SCOPED_TRACE(c.name);
        auto f = band({column(c.columnWidth, 50), column(c.columnWidth, 50), column(c.columnWidth, 50)}, c.width, 50,
                      {.columnOrder = c.order,
                       .gutterWidth = 10,
                       .gutterLineType = c.type,
                       .gutterLineWidth = 1,
                       .gutterLineTopDistance = 5,
                       .gutterLineBottomDistance = 2});
        TQRecordingGraphicsContext rec;
        // The columns are empty, so the moves and lines recorded here come from the gutter lines.
        f->renderInRect(MakeRect(0, 0, 600, 800), &rec, kTQRenderPrint, nullptr);
        std::vector<double> x;
        for (const TQGraphicsCall& m : rec.callsOfKind(TQGraphicsCallKind::moveTo)) {
            x.push_back(m.points[0].x);
            // Lines run upwards from the bottom distance, 2, to the band's height less the top
            // distance, 50 - 5 = 45.
            EXPECT_EQ(m.points[0].y, 2);
        }
        for (const TQGraphicsCall& l : rec.callsOfKind(TQGraphicsCallKind::lineTo)) EXPECT_EQ(l.points[0].y, 45);
        EXPECT_EQ(x, c.x);
    }
}

// Indexes follow reading order, so left of a right-to-left band lies the last column. In a gutter
// the nearer centre decides, not the nearer edge: the centres are at 50 and 161, with the midpoint
// at 105.5, so 104 belongs to the first column and 108 to the second.
TEST(RenderedFlachta, ColumnUnderAPoint) {
    struct Case {
        const char* name;
        std::int32_t order;
        double x;
        std::size_t column;
    };
    for (const Case& c : {Case{"left of the band", 0, -5, 0}, Case{"left of the band, right to left", 1, -5, 2},
                          Case{"right of the band", 0, 400, 2}, Case{"right of the band, right to left", 1, 400, 0},
                          Case{"inside", 0, 150, 1}, Case{"gutter, nearer the left centre", 0, 104, 0},
                          Case{"gutter, nearer the right centre", 0, 108, 1}}) {
        SCOPED_TRACE(c.name);
        auto f = band({column(100, 50), column(100, 50), column(100, 50)}, 323, 50,
                      {.columnOrder = c.order, .gutterWidth = 10});
        // Moves the band after its columns are placed. The y of 125 is then half-way up the band,
        // and the column origins stay relative to it.
        f->setBoundsOrigin({0, 100});
        EXPECT_EQ(f->pixelToColumn({c.x, 125}), f->columns()[c.column].get());
    }
}

TEST(RenderedFlachta, LineNumbersOnlyWithContentAndNumbering) {
    // Builds a new band each time, because a column keeps its number renderings once they are
    // placed and would carry them into the next drawing.
    auto numbered = [](Ref<const TQLineNumberingAttributes> a) {
        return band({column(100, 60, box(100, 60, numberedFrame({1, kTQNoLineNumber, 3})))}, 100, 60,
                    {.lineNumberAttributes = std::move(a)});
    };
    auto redFills = [](const TQRecordingGraphicsContext& rec) {
        int n = 0;
        const auto& calls = rec.calls();
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            if (calls[i].kind == TQGraphicsCallKind::setFillColor && calls[i].color == TQContextColor{1, 0, 0, 1}) ++n;
        return n;
    };
    TQRecordingGraphicsContext withContent, backgroundsOnly, noNumbering;
    numbered(numbering({}))->renderInRect({}, &withContent, kTQRenderPreview, nullptr);
    numbered(numbering({}))->renderInRect({}, &backgroundsOnly, kTQRenderBackgrounds, nullptr);
    numbered({})->renderInRect({}, &noNumbering, kTQRenderPreview, nullptr);
    // Three lines, of which the middle one has no number.
    EXPECT_EQ(redFills(withContent), 2);
    EXPECT_EQ(redFills(backgroundsOnly), 0);
    EXPECT_EQ(redFills(noNumbering), 0);

    // Placed on the first call and kept: the numbers' baselines at the lines' (60 - 20 + 4, 4).
    auto f = numbered(numbering({}));
    const TQLineNumberRenderings& kept = f->columns()[0]->lineNumberRenderings(*numbering({}), true, true);
    ASSERT_EQ(kept.size(), 2u);
    // One digit is 6 wide and the default distance 12, so the bar starts at -12 - 6 = -18 and ends
    // 12 before the text.
    EXPECT_EQ(kept[0]->position(), (Point{-18, 44}));
    EXPECT_EQ(kept[1]->position(), (Point{-18, 4}));
    // Comparing addresses shows that the second call returns the kept list and ignores its new
    // settings. A change of numbering therefore does not move numbers already placed.
    EXPECT_EQ(&f->columns()[0]->lineNumberRenderings(*numbering({.position = 1}), false, false), &kept);
}

// ---- column

TEST(RenderedColumn, StacksItsFrames) {
    // The main frame hangs from the top, 500 - 400 = 100. Footnotes stand on the column's bottom
    // with the last one at 0, and the 50 points left over stay between them and the text.
    auto footnotes = column(100, 500, box(100, 400), {box(100, 30), box(100, 20)});
    footnotes->positionSubContainers();
    EXPECT_EQ(footnotes->mainFrame()->box().origin.y, 100);
    EXPECT_EQ(footnotes->footnoteFrames()[0]->box().origin.y, 20);
    EXPECT_EQ(footnotes->footnoteFrames()[1]->box().origin.y, 0);

    // Endnotes follow the main frame directly instead: 200 - 50 = 150, then 150 - 40 = 110. The
    // bottom note comes below them at 110 - 30 = 80, so here the free space is at the bottom.
    auto endnotes = column(100, 500, box(100, 300), {}, {box(100, 50), box(100, 40)}, {box(100, 30)});
    endnotes->positionSubContainers();
    EXPECT_EQ(endnotes->mainFrame()->box().origin.y, 200);
    EXPECT_EQ(endnotes->endnoteFrames()[0]->box().origin.y, 150);
    EXPECT_EQ(endnotes->endnoteFrames()[1]->box().origin.y, 110);
    EXPECT_EQ(endnotes->bottomnoteFrames()[0]->box().origin.y, 80);
}

TEST(RenderedColumn, PointsToPartsAndCarets) {
    const Ref<const TQNote> note = noteAt(0);
    auto noteFrame =
        makeRef<NoteFrame>(100, 100, note, true, MakeRect(0, 80, 10, 20), strikeboxtest::plainFrame({5, 5}));
    // The note fills y 0 to 100 and the main frame 100 to 500, so they meet at y 100. Moving the
    // column to x 200 shows that points are taken back to its own coordinates first: (205, 90)
    // becomes (5, 90), inside the symbol's rectangle.
    auto c = column(100, 500, box(100, 400, strikeboxtest::plainFrame({8, 8})), {noteFrame});
    c->positionSubContainers();
    c->setBoundsOrigin({200, 0});
    struct Case {
        const char* name;
        Point at;
        int part;
    };
    for (const Case& k :
         {Case{"main text", {250, 450}, kDP_MainColumn}, Case{"the boundary is main text", {250, 100}, kDP_MainColumn},
          Case{"a note", {250, 50}, kDP_Note}, Case{"the note's symbol", {205, 90}, kDP_NoteSymbol}}) {
        SCOPED_TRACE(k.name);
        const Ref<TQDocumentTextRange> r = c->documentLocationAtPoint(k.at);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->documentPart()->type(), k.part);
    }

    // The caret comes back in the column's coordinates. The column's own x of 200 is not added;
    // that is left to the container around it.
    TQCaretPoint inner, outer;
    ASSERT_TRUE(noteFrame->pointForTextLocation(&inner, TQTextLocationMakePlain(2)));
    ASSERT_TRUE(c->pointForDocumentLocation(
        &outer, *TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                    TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(2))));
    EXPECT_EQ(outer.point, inner.point);  // the frame stands at the column's origin
    // A note's symbol has no caret point.
    EXPECT_FALSE(c->pointForDocumentLocation(nullptr, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                                                          TQDocumentPart::documentPartWithNoteSymbol(note))));
    // This note is built from the same values but is another object, and the column does not take
    // it for its own.
    EXPECT_FALSE(c->pointForDocumentLocation(nullptr, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                                                          TQDocumentPart::documentPartWithNote(noteAt(0)))));
    // The caret argument may be null when the caller just asks whether the location is shown here.
    EXPECT_TRUE(c->pointForDocumentLocation(nullptr, *TQDocumentTextRange::plainLocation(3)));
}

TEST(RenderedColumn, WithoutMainFrame) {
    const Ref<const TQNote> note = noteAt(0);
    auto c = column(100, 500, {}, {makeRef<NoteFrame>(100, 30, note)});
    c->positionSubContainers();
    // The nominal offset takes the place of the missing main frame's offset, so the column still
    // has a place in the text, with length 0.
    EXPECT_EQ(c->logicalOffset(), 70u);
    EXPECT_EQ(c->logicalLength(), 0u);
    EXPECT_TRUE(c->mainFlowContainers().empty());
    TQDocumentTextRanges ranges;
    c->collectDocumentTextRanges(ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]->documentPart()->type(), kDP_Note);
    // A point above the note still gives a main column location and not null. Its offset is 0, not
    // the nominal 70, and the edge is not a leading one.
    const Ref<TQDocumentTextRange> r = c->documentLocationAtPoint({50, 300});
    EXPECT_EQ(r->documentPart()->type(), kDP_MainColumn);
    EXPECT_EQ(r->location().rootOffset, 0u);
    EXPECT_FALSE(r->leadingEdge());
}

// The shade is made of seven strips, 1 wide, listed from the column's edge outwards: from x -1 to
// the left, or from 100 to the right when the column runs right to left. Their height is the
// column's 50 plus 2. The column has no frames, so the fills recorded are the shade alone.
TEST(RenderedColumn, BackgroundShadeAndAnchors) {
    struct Case {
        const char* name;
        std::uint32_t flags, options;
        std::vector<double> stripX;
    };
    for (const Case& k :
         {Case{"bibliography on screen", 1, kTQRenderPageViewWithAnnotationsPane, {-1, -2, -3, -4, -5, -6, -7}},
          Case{"right to left", 3, kTQRenderPageView, {100, 101, 102, 103, 104, 105, 106}},
          Case{"print", 1, kTQRenderPrint, {}}, Case{"screen without backgrounds", 1, 0x44, {}}}) {
        SCOPED_TRACE(k.name);
        auto c = column(100, 50, {}, {}, {}, {}, k.flags);
        TQRecordingGraphicsContext rec;
        c->renderInRect({}, &rec, k.options, nullptr);
        std::vector<double> x;
        for (const Rect& r : fills(rec)) {
            x.push_back(r.origin.x);
            EXPECT_EQ(r.size, (Size{1, 52}));
        }
        EXPECT_EQ(x, k.stripX);
    }
    for (const std::uint32_t flags : {0u, 4u}) {
        auto frame = makeRef<NoteFrame>(100, 30, noteAt(0));
        auto c = column(100, 50, {}, {frame}, {}, {}, flags);
        c->setupPDFAnchorsAndLinksWithContext(nullptr, {});
        EXPECT_EQ(frame->pdfSetUps, flags ? 1 : 0);
    }
}

// A line taller than its column is drawn cut; on screen the column says so with the overflow
// mark in its lower trailing corner, in print it draws the cut alone.
TEST(RenderedColumn, ACutLineIsMarkedOnScreenOnly) {
    struct Case {
        const char* name;
        std::uint32_t flags, options;
        std::optional<Point> mark;
    };
    for (const Case& k :
         {Case{"on screen", kTQColumnCutsALine, kTQRenderPageView, Point{93.5, 6.5}},
          Case{"right to left", kTQColumnCutsALine | kTQColumnRightToLeft, kTQRenderPageView, Point{6.5, 6.5}},
          Case{"print", kTQColumnCutsALine, kTQRenderPrint, std::nullopt},
          Case{"nothing cut", 0, kTQRenderPageView, std::nullopt}}) {
        SCOPED_TRACE(k.name);
        // The box is 80 high in a column of 50 in all the cases, the unmarked one included, so the
        // flag decides about the mark and not the measured heights.
        auto c = column(100, 50, box(100, 80, strikeboxtest::plainFrame({80})), {}, {}, {}, k.flags);
        TQRecordingGraphicsContext rec;
        c->renderInRect(MakeRect(0, 0, 100, 50), &rec, k.options, nullptr);
        TQRecordingGraphicsContext mark;
        // Cases without a mark look for it where a left-to-right column would have it, 6.5 in from
        // the right and up from the bottom: 100 - 6.5 = 93.5.
        DrawOverflowIndicatorAroundPoint(&mark, k.mark.value_or(Point{93.5, 6.5}));
        EXPECT_EQ(containsRun(rec.calls(), mark.calls()), k.mark.has_value());
        // The cut has to end with the column, or it would also clip the parts drawn after it.
        EXPECT_EQ(rec.callsOfKind(TQGraphicsCallKind::saveState).size(),
                  rec.callsOfKind(TQGraphicsCallKind::restoreState).size());
    }
}

TEST(RenderedColumn, ASeparatorWithoutNumbers) {
    auto c = column(100, 60, box(100, 60, numberedFrame({kTQNoLineNumber, kTQNoLineNumber})));
    c->positionSubContainers();
    TQRecordingGraphicsContext rec;
    // The separator is drawn for the column even when none of its lines has a number. It starts at
    // the column's bottom, 6 before the text, the default separator distance.
    c->drawLineNumbersInRect({}, &rec, *numbering({.separator = 1}), true, true);
    ASSERT_EQ(rec.callsOfKind(TQGraphicsCallKind::moveTo).size(), 1u);
    EXPECT_EQ(rec.callsOfKind(TQGraphicsCallKind::moveTo)[0].points[0], (Point{-6, 0}));
    EXPECT_TRUE(fills(rec).empty());
}

// ---- page drawing and questions

TEST(RenderedPageDrawing, PaperFill) {
    // The level is the blue part of the paper, so 1 is white and 0.9 cream. White paper is left
    // unfilled off screen, and on screen the delegate's colour takes its place; any other colour
    // is filled as it is in both.
    struct Case {
        const char* name;
        double level;
        std::uint32_t options;
        std::vector<TQContextColor> fill;
    };
    const TQContextColor screen{0.2, 0.4, 0.6, 1}, cream{1, 1, 0.9, 1};
    for (const Case& k : {Case{"white off screen", 1, kTQRenderPreview, {}},
                          Case{"white on screen", 1, kTQRenderPageViewWithAnnotationsPane, {screen}},
                          Case{"cream off screen", 0.9, kTQRenderPreview, {cream}},
                          Case{"cream on screen", 0.9, kTQRenderPageViewWithAnnotationsPane, {cream}}}) {
        SCOPED_TRACE(k.name);
        auto p = page({.backgroundColor = TQColorValue::withRGBA(1, 1, k.level), .flachtas = {plainBand(100)}});
        PartDelegate d;
        TQRecordingGraphicsContext rec;
        p->renderInRect(MakeRect(0, 0, 600, 800), &rec, k.options, &d);
        std::vector<TQContextColor> paper;
        const auto& calls = rec.calls();
        // The fill's colour is read from the call right before it, so this depends on the colour
        // being set immediately ahead of the page fill. Starting at 1 keeps i - 1 in range.
        for (std::size_t i = 1; i < calls.size(); ++i)
            if ((calls[i].kind == TQGraphicsCallKind::fillRects || calls[i].kind == TQGraphicsCallKind::fillRect) &&
                calls[i].rects[0] == MakeRect(0, 0, 600, 800))
                paper.push_back(rec.calls()[i - 1].color);
        EXPECT_EQ(paper, k.fill);
    }
}

TEST(RenderedPageDrawing, PartsInOrderAndPDFSetUp) {
    auto main = box(500, 100, numberedFrame({kTQNoLineNumber}));
    auto c =
        makeRef<TQRenderedColumn>(TQRenderedColumnSpec{.bounds = MakeRect(0, 0, 500, 200),
                                                       .mainFrame = main,
                                                       .footnoteFrames = {makeRef<NoteFrame>(500, 30, noteAt(0))}});
    auto a = makeRef<Floater>(QStringLiteral("a"), MakeRect(10, 10, 20, 20));
    auto b = makeRef<Floater>(QStringLiteral("b"), MakeRect(40, 10, 20, 20));
    auto p = page({.headerFrame = hooter(500, 30),
                   .footerFrame = hooter(500, 30),
                   .flachtas = {band({c}, 500, 200)},
                   .floatingElements = {a, b}});
    // The page makes itself the container of its floating elements while it is built and
    // positioned.
    EXPECT_EQ(a->container, p.get());

    PartDelegate d;
    TQRecordingGraphicsContext screen;
    p->renderInRect(MakeRect(0, 0, 600, 800), &screen, kTQRenderPageView, &d);
    // The body is drawn before header and footer, and floating elements come last, so they lie on
    // top of the text. A note follows the main text of its column.
    EXPECT_EQ(d.events, (std::vector<std::string>{"will Main Column", "did Main Column", "will Note", "did Note",
                                                  "will Header", "did Header", "will Footer", "did Footer",
                                                  "will Floating Element a", "did Floating Element a",
                                                  "will Floating Element b", "did Floating Element b"}));
    EXPECT_EQ(a->pdfSetUps, 0);

    TQRecordingGraphicsContext print;
    // Print sets up the anchors without a separate call, once for each element, and works without
    // a delegate.
    p->renderInRect(MakeRect(0, 0, 600, 800), &print, kTQRenderPrint, nullptr);
    EXPECT_EQ(a->pdfSetUps, 1);
    EXPECT_EQ(b->pdfSetUps, 1);
    // After the page's state is restored, with the page at translation (0, 0).
    const auto& calls = print.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3].kind, TQGraphicsCallKind::restoreState);
    EXPECT_EQ(calls[calls.size() - 2].text, QStringLiteral("a"));
    EXPECT_EQ(calls.back().text, QStringLiteral("b"));
    EXPECT_EQ(print.callsOfKind(TQGraphicsCallKind::saveState).size(),
              print.callsOfKind(TQGraphicsCallKind::restoreState).size());
}

TEST(RenderedPageDrawing, PointsToLocations) {
    auto textBox = box(100, 20, strikeboxtest::plainFrame({10}));
    auto picture = makeRef<Floater>(QStringLiteral("pic"), MakeRect(100, 600, 100, 100));
    auto boxed = makeRef<Floater>(QStringLiteral("box"), MakeRect(150, 650, 100, 20), textBox.get());
    // Content from y 50: header 720-750, bands 520-720 and 420-520, footer 50-80.
    auto p = page({.headerFrame = hooter(500, 30, strikeboxtest::plainFrame({5})),
                   .footerFrame = hooter(500, 30),
                   .flachtas = {plainBand(200), plainBand(100, 40)},
                   .floatingElements = {picture, boxed}});
    // From here on points must carry the page's own origin, so x 1120 is 120 on the page. The
    // page's contents were placed before the move and need no new positioning.
    p->setPageBoundsOrigin({1000, 0});

    // (120, 610) lies in the picture and below the text box, which starts at y 650. A picture has
    // no text, so its location is offset 0.
    const Ref<TQDocumentTextRange> image = p->documentLocationAtPoint({1120, 610});
    EXPECT_EQ(image->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(image->documentPart()->uniqueID(), QStringLiteral("pic"));
    EXPECT_EQ(image->location().rootOffset, 0u);

    const Ref<TQDocumentTextRange> overlap = p->documentLocationAtPoint({1172, 655});  // both: the later one
    EXPECT_EQ(overlap->documentPart()->uniqueID(), QStringLiteral("box"));
    EXPECT_EQ(overlap->inlineType(), TQInlineLocationType::TextBox);
    // The point is 1172 - 1000 - 150 = 22 into the text box, which gives offset 2 inside it.
    EXPECT_EQ(overlap->location().offsetInsideInline, 2u);

    EXPECT_EQ(p->documentLocationAtPoint({1300, 740})->documentPart()->type(), kDP_Header);
    EXPECT_EQ(p->documentLocationAtPoint({1300, 60})->documentPart()->type(), kDP_Footer);
    EXPECT_EQ(p->documentLocationAtPoint({1300, 300})->documentPart()->type(), kDP_MainColumn);  // below the last band
    EXPECT_FALSE(p->documentLocationAtPoint({1300, 770}));                                       // the top margin
    EXPECT_FALSE(p->documentLocationAtPoint({1300, 720}));  // the header meets the first band
    auto bare = page({.flachtas = {plainBand(200)}});
    // Without a header the band reaches up to 750, and 760 is in the margin. This page was not
    // moved, so x has no 1000 in it.
    EXPECT_FALSE(bare->documentLocationIgnoringFloatersAtPoint({300, 760}));

    // Caret points in page coordinates; a header of another page is not shown here.
    TQCaretPoint caret, inner;
    ASSERT_TRUE(p->headerFrame()->pointForTextLocation(&inner, TQTextLocationMakePlain(0)));
    ASSERT_TRUE(p->pointForDocumentLocation(&caret, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                                                        TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 0, 0))));
    // The frame's caret is moved by the content origin (50, 50) and by the header's place in the
    // content, 670. The page's own origin of 1000 is left out.
    EXPECT_EQ(caret.point, (Point{inner.point.x + 50, inner.point.y + 50 + 670}));
    EXPECT_FALSE(p->pointForDocumentLocation(nullptr, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                                                          TQDocumentPart::documentPartWithHeaderAtPageIndex(3, 0, 0))));
    ASSERT_TRUE(p->flachtas()[0]->columns()[0]->mainFrame()->pointForTextLocation(&inner, TQTextLocationMakePlain(5)));
    ASSERT_TRUE(p->pointForDocumentLocation(&caret, *TQDocumentTextRange::plainLocation(5)));
    // The first band stands at 470 in the content; its column and main frame start at the band's
    // origin and add nothing.
    EXPECT_EQ(caret.point, (Point{inner.point.x + 50, inner.point.y + 50 + 470}));
    ASSERT_TRUE(textBox->pointForTextLocation(&inner, TQTextLocationMakePlain(0)));
    ASSERT_TRUE(p->pointForDocumentLocation(
        &caret, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                    TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("box")))));
    // A floating element's frame is already in page coordinates, so the margins of 50 are not
    // added.
    EXPECT_EQ(caret.point, (Point{inner.point.x + 150, inner.point.y + 650}));
    // The picture is on this page but holds no text, so there is no caret to give.
    EXPECT_FALSE(p->pointForDocumentLocation(
        nullptr, *TQDocumentTextRange::documentTextRangeWithDocumentPart(
                     TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("pic")))));
}

TEST(RenderedPageDrawing, TextRangesInOrder) {
    auto textBox = box(100, 20, strikeboxtest::plainFrame({10}));
    // Gives each band its own column and frames, because a frame stores its origin and could not
    // stand in two places.
    auto withNote = [] {
        auto main = box(500, 100, numberedFrame({kTQNoLineNumber}));
        auto c =
            makeRef<TQRenderedColumn>(TQRenderedColumnSpec{.bounds = MakeRect(0, 0, 500, 200),
                                                           .mainFrame = main,
                                                           .footnoteFrames = {makeRef<NoteFrame>(500, 30, noteAt(0))}});
        return band({c}, 500, 200);
    };
    auto p =
        page({.headerFrame = hooter(500, 30),
              .footerFrame = hooter(500, 30),
              .flachtas = {withNote(), withNote()},
              .floatingElements = {makeRef<Floater>(QStringLiteral("pic"), MakeRect(0, 0, 10, 10)),
                                   makeRef<Floater>(QStringLiteral("box"), MakeRect(0, 0, 10, 10), textBox.get())}});
    std::vector<int> types;
    for (const Ref<TQDocumentTextRange>& r : p->collectTextRanges()) types.push_back(r->documentPart()->type());
    // This is reading order, not drawing order: the header comes first, each band's text is
    // followed by its note, then the footer. The picture has no text and is missing; the one
    // floating element listed is the text box. Header and footer have ranges although their frames
    // are empty.
    EXPECT_EQ(types, (std::vector<int>{kDP_Header, kDP_MainColumn, kDP_Note, kDP_MainColumn, kDP_Note, kDP_Footer,
                                       kDP_FloatingElement}));
    const Ref<TQDocumentTextRange> last = p->collectTextRanges().back();
    EXPECT_EQ(last->inlineType(), TQInlineLocationType::TextBox);
    EXPECT_EQ(last->length(), 10u);
}

}  // namespace
}  // namespace kavrit
