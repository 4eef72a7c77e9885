// Rendered table bands and cells: hit tests, cell alignment, band origins, drawing order, border
// guides, cursor zones and pictures of bands with every stroke type.

#include "render/tests/TableTestSupport.h"

#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrokeDrawing.h"
#include "strikes/TQViewFeatureZone.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <algorithm>

namespace kavrit {
namespace {

using tabletest::border;
using tabletest::CellValues;

// A band of 2 x 2 cells without text on columns of 50 and rows of 20, the grid at the origin.
Ref<TQRenderedTable> bareBand(bool rtl, double leadingSpace = 0) {
    // With both rows 20 high the band is 40 high, with y counted upward: row 0 is the upper row,
    // from y 20 to 40, and row 1 lies at the bottom, from 0 to 20. In a right-to-left grid the
    // columns swap sides, so column 0 covers x 50 to 100 when there is no leading space.
    Ref<TQTableGrid> grid =
        makeRef<TQTableGrid>(std::vector<double>{50, 50}, std::vector<double>{20, 20}, leadingSpace, rtl);
    std::vector<Ref<TQRenderedTableCell>> cells;
    // The loops go row by row, so the cell at column c and row r gets index 2 * r + c. The tests
    // count on that: cell 3 is column 1 of row 1.
    for (std::int64_t r = 0; r < 2; ++r)
        for (std::int64_t c = 0; c < 2; ++c) {
            const TQGridRect g = TQGridRectMake(c, r, 1, 1);
            const Rect rect = grid->rectFromGridRect(g);
            auto cell = makeRef<TQRenderedTableCell>(MakeRect(0, 0, rect.size.width, 10),
                                                     TQRenderedTableCellSpec{.gridRect = g});
            // Each cell starts with a box 10 high at the origin. Here it gets its row's height and
            // its place in the grid, which the tests later read back through box().
            cell->setCellHeight(rect.size.height, rect.origin);
            cells.push_back(cell);
        }
    const Size size = grid->pixelSize();
    // The band is exactly as large as its grid. Without borders there is no bleed, so band and
    // grid coordinates agree in the hit tests and cursor zones.
    return makeRef<TQRenderedTable>(TQRenderedTableSpec{.cells = std::move(cells), .grid = grid, .size = size});
}

TEST(RenderedTable, HitTests) {
    struct Case {
        const char* what;
        // A dx of 25 is the middle of the 50-point column, away from both column edges. A dy of 10
        // is the middle of the row, away from the row edge. So each case comes near one edge at
        // most.
        double dx, dy;  // from the lower-left corner of cell 3 (column 1, bottom row)
        int part;
        // In the edge cases the side is physical and the answer logical: 2 points right of the
        // cell's left edge is the leading edge from left to right, but the trailing one from right
        // to left.
        bool leadingLTR, leadingRTL;
    };
    const Case cases[] = {
        {"2 right of the left edge", 2, 10, kTQTablePartColumnEdge, true, false},
        {"2 left of the right edge", 48, 10, kTQTablePartColumnEdge, false, true},
        {"exactly 5 above the bottom", 25, 5, kTQTablePartRowEdge, false, false},
        {"5.5 above the bottom", 25, 5.5, kTQTablePartCell, true, true},
    };
    for (const bool rtl : {false, true}) {
        const Ref<TQRenderedTable> band = bareBand(rtl);
        // The rectangle is asked for and not written out, because the cell moves with the
        // direction: its corner is at (50, 0) from left to right and at (0, 0) from right to left.
        // The first case thus hits x 52 in one and x 2 in the other.
        const Rect r = band->getCellRect(TQGridRectMake(1, 1, 1, 1));
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.what, rtl ? "rtl" : "ltr").toStdString());
            const TQTableHitTestResult hit = band->hitTestTable({r.origin.x + c.dx, r.origin.y + c.dy}, false);
            EXPECT_EQ(hit.tablePart, c.part);
            EXPECT_EQ(hit.leadingEdge, rtl ? c.leadingRTL : c.leadingLTR);
            EXPECT_EQ(hit.cellIndex, 3u);
            EXPECT_TRUE(TQGridRectsEqual(hit.cellGridRect, TQGridRectMake(1, 1, 1, 1)));
        }
        // 2 points above the band: nothing, unless constrained to the cell the grid maps it to.
        const Point above{75, 42};
        EXPECT_EQ(band->hitTestTable(above, false).tablePart, kTQTablePartNone);
        EXPECT_EQ(band->hitTestTable(above, false).cellIndex, kNotFound);
        // With the constraint the answer is a plain cell hit, although the point lies outside the
        // band. From right to left x 75 falls into column 0, hence cell 0; from left to right it
        // is column 1, hence cell 1.
        const TQTableHitTestResult constrained = band->hitTestTable(above, true);
        EXPECT_EQ(constrained.tablePart, kTQTablePartCell);
        EXPECT_EQ(constrained.cellIndex, rtl ? 0u : 1u) << "row 0, the column under x 75";
        EXPECT_EQ(band->hitTestTable({-4, 10}, false).tablePart, kTQTablePartNone) << "beyond the 3-point margin";
    }
}

TEST(RenderedTable, CellWithoutContainerLogsAndAnswersZero) {
    auto cell = makeRef<TQRenderedTableCell>(MakeRect(0, 0, 10, 10), TQRenderedTableCellSpec{});
    cell->setCellHeight(10, {5, 5});
    const AffineTransform t = cell->fetchTransformAndView(nullptr);
    // A cell that belongs to no band answers a transform with a zero scale, not the identity, so
    // anything mapped through it collapses instead of landing at a plausible wrong place.
    EXPECT_EQ(t.a, 0);
    EXPECT_EQ(t.d, 0);
    EXPECT_EQ(cell->pageIndex(), 0u);
    const Ref<TQRenderedTable> band = bareBand(false);
    // The cells in bareBand are made without a container. Being handed to a band is what gives
    // them one, and it must be that very band.
    EXPECT_EQ(static_cast<const TQRenderedTableCell*>(band->cellAtIndex(3))->container(), band.get());
    // The band has cells 0 to 3, so 4 is the first index past the end, which answers null.
    EXPECT_EQ(band->cellAtIndex(4), nullptr);
    EXPECT_TRUE(band->collectNotes().empty());
    EXPECT_TRUE(band->collectNotes().empty()) << "asked again";
}

class RenderedTableText : public tabletest::TableText {
protected:
    // Two lines of kLineHeight as the cell's chunks, in a box of their height plus the paddings
    // and the spare height.
    Ref<TQRenderedTableCell> twoLineCell(int alignment, double padding, double spare) const {
        // The cell's text goes through a real layout 100 points wide, so the chunks are of the
        // kind the cell gets in a document. The layout has to run before verticalAdvance() and
        // buildLineChunks() are read.
        TQLineProviderImp provider({.text = text({QStringLiteral("one"), QStringLiteral("two")})});
        TQSingleFrameLayoutEngine engine(100, &provider, nullptr);
        engine.runLayout(nullptr);
        // The strike height is that of the text alone, so the spare height is what remains of the
        // box after text and paddings. With two lines of 20, paddings of 3 and a spare height of
        // 35 the box is 40 + 6 + 35 = 81 high.
        return makeRef<TQRenderedTableCell>(MakeRect(0, 0, 100, engine.verticalAdvance() + 2 * padding + spare),
                                            TQRenderedTableCellSpec{
                                                .lineChunks = engine.buildLineChunks(),
                                                .strikeHeight = engine.verticalAdvance(),
                                                .topPadding = padding,
                                                .bottomPadding = padding,
                                                .leftPadding = padding,
                                                .rightPadding = padding,
                                                .verticalAlignment = alignment,
                                            });
    }
};

TEST_F(RenderedTableText, VerticalAlignmentInARoomOf100) {
    struct Case {
        const char* what;
        int alignment;
        double spare;
        // The room is 106 - 2 * 3 = 100 and the text takes 40, which leaves 60. Top alignment puts
        // all 60 below the text, middle alignment half of it, bottom alignment nothing. The spare
        // height is a lower limit for that gap: the middle case with 35 expects 35 and not 30.
        double below;  // between the bottom padding and the text
    };
    const Case cases[] = {
        {"top", 0, 0, 60},
        {"middle", 1, 0, 30},
        {"middle, larger spare height", 1, 35, 35},
        {"bottom", 2, 0, 0},
        {"bottom keeps the spare height", 2, 10, 10},
        {"justify", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<TQRenderedTableCell> cell = twoLineCell(c.alignment, 3, c.spare);
        // The height must be set before the strikes are read, since the text's position depends on
        // it. With the cell's origin at (0, 0) the strike's origin shows just the padding and the
        // gap below the text.
        cell->setCellHeight(106, {0, 0});
        ASSERT_TRUE(cell->strikes());
        // Justified text is left out here because its advance grows with the room; it is measured
        // on its own after the loop.
        if (c.alignment != 3) EXPECT_DOUBLE_EQ(cell->strikes()->advance().height, 40);
        EXPECT_DOUBLE_EQ(cell->strikes()->origin().x, 3);
        EXPECT_DOUBLE_EQ(cell->strikes()->origin().y, 3 + c.below);
    }
    // Justified: the second line takes what the first leaves of the room.
    const Ref<TQRenderedTableCell> justified = twoLineCell(3, 3, 0);
    justified->setCellHeight(106, {0, 0});
    // 100 is the whole room, 106 less the two paddings of 3. With lines of 20 the first keeps its
    // 20 and the second gets 80.
    EXPECT_DOUBLE_EQ(justified->strikes()->advance().height, 100);
}

TEST_F(RenderedTableText, BandHeightAndGridOrigin) {
    CellValues v;
    // All four sides have a border 4 wide, centred on the grid line, so half of it reaches beyond
    // the grid.
    v.top = v.bottom = v.leading = v.trailing = border(1, 4);  // bleeds of 2
    const Ref<TQTable> table = this->table(1, 2, 60, false, v);
    struct Case {
        bool first, last;
        // The first band of a table makes room for the bleed above the grid, which leaves the
        // grid's origin at 0. The last band makes room below, which lifts the grid by 2. A band
        // that is both is 4 higher, with its grid still lifted by just 2.
        double extraHeight, originY;
    };
    for (const Case c :
         {Case{false, false, 0, 0}, Case{true, false, 2, 0}, Case{false, true, 2, 2}, Case{true, true, 4, 2}}) {
        // The caches are emptied so that each case gets a band generated for its own first and
        // last flags.
        table->clearCache(true);
        const Ref<TQRenderedTable> band =
            TQTableGenerateRendering(*table, {.frameWidth = 200, .firstOfTable = c.first, .lastOfTable = c.last});
        SCOPED_TRACE(QStringLiteral("first %1 last %2").arg(c.first).arg(c.last).toStdString());
        EXPECT_DOUBLE_EQ(band->size().height, band->grid().pixelSize().height + c.extraHeight);
        EXPECT_DOUBLE_EQ(band->gridOrigin().y, c.originY);
        // The band is as wide as the frame, although its two columns of 60 take only 120.
        EXPECT_DOUBLE_EQ(band->size().width, 200);
        EXPECT_EQ(band->firstInTable(), c.first);
        EXPECT_EQ(band->lastInTable(), c.last);
    }
}

// Answers the view options and records the cell notices.
class Delegate final : public TQRenderingDelegate {
public:
    std::uint32_t documentViewOptions() const override { return viewOptions; }
    void willRenderTableCellOfIndex(std::uint64_t i) override { notices << QStringLiteral("cell%1").arg(i); }
    void didRenderTableCell() override { notices << QStringLiteral("/cell"); }
    // Zero means that no view option is set. A test that wants one must set it before drawing,
    // because the band asks during drawGlyphs.
    std::uint32_t viewOptions = 0;
    // Holds one "cellN" and one "/cell" for each cell drawn, in the order of the calls, so both
    // the number and the order can be checked.
    QStringList notices;
};

class BandDrawing : public tabletest::TableText {
protected:
    // 3 x 3 cells with the stroke types 1 to 9 on their sides and both diagonals, the middle one
    // filled.
    Ref<TQTable> everyStrokeTable(bool rtl) const {
        std::vector<Ref<const TQTableCell>> cells;
        const Ref<const TQColorValue> colours[] = {TQColorValue::withRGBA(0.8, 0, 0), TQColorValue::withRGBA(0, 0.5, 0),
                                                   TQColorValue::withRGBA(0, 0, 0.8)};
        // Cell i stands in column i % 3 and row i / 3 and has stroke type i + 1. Cell 5, for
        // example, is in column 2 of row 1, with type 6 in blue. The colours follow the columns,
        // so neighbours in a row differ where their edges meet.
        for (std::int64_t i = 0; i < 9; ++i) {
            CellValues v;
            v.padding = 3;
            const Ref<const TQCellBorder> b = border(std::int32_t(i + 1), 2, colours[i % 3]);
            v.top = v.bottom = v.leading = v.trailing = b;
            v.ascending = border(1, 1, TQColorValue::withRGBA(0.9, 0.6, 0));
            v.descending = border(1, 1, TQColorValue::withRGBA(0.5, 0, 0.7));
            // The only background, in the cell at column 1 and row 1. The picture test reads this
            // very colour back, so the two must change together.
            if (i == 4) v.background = TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(1, 1, 0.6));
            cells.push_back(cell(TQGridRectMake(i % 3, i / 3, 1, 1), {QStringLiteral("type %1").arg(i + 1)}, v));
        }
        // The rows start at 2 points and grow to their text when the band is generated. The
        // columns and the leading space come to 80 + 60 + 100 + 10 = 250, which fits the frame
        // width of 300 used by the tests, so nothing is shrunk. The unequal columns make a mix-up
        // of directions visible.
        const TQTableGrid grid(std::vector<double>{80, 60, 100}, std::vector<double>{2, 2, 2}, 10, rtl);
        return makeRef<TQTable>(std::move(cells), grid, 1, 1, 7);
    }
};

TEST_F(BandDrawing, AllBordersAfterAllContents) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        const Ref<TQRenderedTable> band = TQTableGenerateRendering(
            *everyStrokeTable(rtl), {.frameWidth = 300, .firstOfTable = true, .lastOfTable = true});
        TQRecordingGraphicsContext context;
        Delegate delegate;
        band->drawGlyphs(
            nullptr, 1,
            {.at = {0, 0}, .context = &context, .renderOptions = kTQRenderContent, .renderingDelegate = &delegate});
        const std::vector<TQGraphicsCall>& calls = context.calls();
        // firstStroke starts past the last call, so that the first path found lowers it. The
        // counters are needed beside the two positions: without them a band that draws nothing
        // could pass the order check.
        std::size_t lastGlyphs = 0, firstStroke = calls.size(), strokes = 0, glyphRuns = 0;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == TQGraphicsCallKind::showGlyphs) lastGlyphs = i, ++glyphRuns;
            if (calls[i].kind == TQGraphicsCallKind::drawPath) firstStroke = std::min(firstStroke, i), ++strokes;
        }
        EXPECT_EQ(glyphRuns, 9u);
        // An edge shared by two cells is stroked by both of them, so the count is the full 54 with
        // nothing merged.
        EXPECT_EQ(strokes, 9u * 6) << "four sides and two diagonals a cell";
        // The last text of the whole band comes before its first border, so no cell's text can
        // cover a neighbour's border.
        EXPECT_LT(lastGlyphs, firstStroke);
        // Nine cells with two notices each, one before and one after the cell is drawn.
        EXPECT_EQ(delegate.notices.size(), 18);
        EXPECT_EQ(delegate.notices.front(), QStringLiteral("cell0"));
        // The dashed types set their patterns, solid lines none.
        std::size_t dashes = 0;
        // Calls with an empty pattern are passed over, since they only set the line back to solid.
        // The limit of 32 is a minimum, not an exact count.
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::setLineDash))
            if (!call.values.empty()) ++dashes;
        EXPECT_GE(dashes, 8u * 4);
        EXPECT_EQ(band->isRTLGrid(), rtl);
    }
}

TEST_F(BandDrawing, GuidesForMissingBordersOnlyOnScreenWithTheOption) {
    // The cells keep the default values, without borders. The two cases that expect no path at all
    // confirm it. One band serves all cases, so the guides have to be decided at each drawing and
    // not when the band is generated.
    const Ref<TQRenderedTable> band = TQTableGenerateRendering(*table(1, 2, 60, false), {.frameWidth = 200});
    struct Case {
        const char* what;
        std::uint32_t renderOptions, viewOptions;
        std::size_t guides;
    };
    const Case cases[] = {
        {"on screen with the option", kTQRenderContent | kTQRenderOnScreen, kTQDocumentViewInvisibleTableLines, 2 * 4},
        {"on screen without it", kTQRenderContent | kTQRenderOnScreen, 0, 0},
        {"printed", kTQRenderContent, kTQDocumentViewInvisibleTableLines, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQRecordingGraphicsContext context;
        Delegate delegate;
        delegate.viewOptions = c.viewOptions;
        band->drawGlyphs(nullptr, 1,
                         {.context = &context, .renderOptions = c.renderOptions, .renderingDelegate = &delegate});
        std::size_t blue = 0;
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::setStrokeColor))
            if (call.color == (TQContextColor{0, 0, 1, 1})) ++blue;
        // Two cells with four sides make 8 guides. Equal numbers of paths and blue stroke colours
        // show that each path drawn is a guide.
        EXPECT_EQ(context.callsOfKind(TQGraphicsCallKind::drawPath).size(), c.guides);
        EXPECT_EQ(blue, c.guides);
    }
}

TEST(RenderedTable, CursorZones) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        const Ref<TQRenderedTable> band = bareBand(rtl, 10);
        TQViewFeatureZoneList zones;
        // The band is placed at (100, 200) on the page, so each expected rectangle below is
        // shifted by that much.
        band->addViewFeatureZones(zones, {100, 200}, 1, nullptr);
        std::vector<std::pair<int, Rect>> cursors;
        // The list may hold other kinds of zones; only the cursor rectangles are kept, in their
        // original order, which the indices below rely on.
        for (const Ref<const TQViewFeatureZone>& z : zones)
            if (const auto* c = dynamic_cast<const TQCursorRect*>(z.get()))
                cursors.emplace_back(c->cursorType(), c->rect());
        // One zone for the leading space, then a column edge and a row edge for each of the four
        // cells. The test stops here on a wrong count, because the entries are read by index
        // afterwards.
        ASSERT_EQ(cursors.size(), 1u + 4 * 2);
        // The zone is 5 wide and starts 2 before the grid's leading edge, so it reaches 3 beyond
        // it. Its height of 40 covers both rows.
        const double leadingX = 100 + band->grid().pointFromGridPoint({0, 0}).x - 2;
        EXPECT_EQ(cursors[0].first, rtl ? kTQCursorTableLeadingSpaceRTL : kTQCursorTableLeadingSpaceLTR);
        EXPECT_EQ(cursors[0].second, MakeRect(leadingX, 200, 5, 40));
        // Cell 0: its trailing edge's column zone, then its bottom's row zone.
        const Rect b = band->cellAtIndex(0)->box();
        // The trailing edge is the right side of the box from left to right and the left side from
        // right to left.
        const double edge = 100 + b.origin.x + (rtl ? 0 : b.size.width);
        EXPECT_EQ(cursors[1].first, kTQCursorColumnEdge);
        EXPECT_EQ(cursors[1].second, MakeRect(edge - 2, 200 + b.origin.y, 5, 20));
        EXPECT_EQ(cursors[2].first, kTQCursorRowEdge);
        // The row zone lies wholly above the cell's bottom edge. Cell 0 is in the upper row, whose
        // bottom is at 20, so the zone runs from y 220 to 224.
        EXPECT_EQ(cursors[2].second, MakeRect(100 + b.origin.x, 200 + b.origin.y, 50, 4));
    }
}

TEST_F(BandDrawing, PicturesOfBandsWithEveryStrokeType) {
    const TestOutputFolder output;
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        const Ref<TQRenderedTable> band = TQTableGenerateRendering(
            *everyStrokeTable(rtl), {.frameWidth = 300, .firstOfTable = true, .lastOfTable = true});
        const double scale = 2;
        const Size size = band->size();
        // The image is the band with a margin of 10 points on each side, at two pixels a point.
        // The margin keeps borders that reach past the grid inside the picture.
        const std::unique_ptr<TQGraphicsContext> context =
            TQGraphicsContext::makeImage(int((size.width + 20) * scale), int((size.height + 20) * scale), scale);
        ASSERT_TRUE(context);
        context->setFillColor({1, 1, 1, 1});
        // The size is in points here, not pixels, since the context was made with the scale. The
        // white ground is what the ink checks compare with.
        context->fillRect(MakeRect(0, 0, size.width + 20, size.height + 20));
        band->drawGlyphs(nullptr, 1, {.at = {10, 10}, .context = context.get(), .renderOptions = kTQRenderPageView});
        const QString name = rtl ? QStringLiteral("table-band-rtl.png") : QStringLiteral("table-band-ltr.png");
        ASSERT_TRUE(context->writePNG(output.filePath(name)));

        // The pixel at a point of the band (y up from the band's baseline at 10, 10).
        const auto at = [&](Point p) {
            // Image rows count from the top while the band's y goes up, so y is flipped within the
            // full height, margins included. For a band 100 high its baseline, y 0, is found at
            // row (120 - 10) * 2 = 220.
            return context->pixelAt(int((p.x + 10) * scale), int((size.height + 20 - (p.y + 10)) * scale));
        };
        const auto isWhite = [](std::uint32_t argb) { return (argb & 0xFFFFFF) == 0xFFFFFF; };
        // Cell boxes are relative to the grid, so the grid's origin has to be added to reach a
        // point of the band.
        const Point o = band->gridOrigin();
        // Ink along each cell's bottom and left edge (dashes leave gaps, so over 20 points).
        const auto inkAlong = [&](Point from, Point step) {
            // With steps of half a point the 40 samples cover 19.5 points, one pixel each at the
            // scale of 2, so a thin line or a short dash is not stepped over.
            for (int k = 0; k < 40; ++k)
                if (!isWhite(at({from.x + k * step.x, from.y + k * step.y}))) return true;
            return false;
        };
        for (std::uint64_t i = 0; i < 9; ++i) {
            const Rect b = band->cellAtIndex(i)->box();
            const Point corner{o.x + b.origin.x, o.y + b.origin.y};
            EXPECT_TRUE(inkAlong({corner.x + 10, corner.y}, {0.5, 0})) << "bottom of cell " << i;
            EXPECT_TRUE(inkAlong({corner.x, corner.y + 2}, {0, 0.5})) << "left of cell " << i;
            // A step of zero looks at a single point, 8 in from the right edge at half height,
            // where the diagonals are still apart and the short text does not reach. Cell 4 is
            // left out because its fill would count as ink.
            if (i != 4)
                EXPECT_FALSE(inkAlong({corner.x + b.size.width - 8, corner.y + b.size.height / 2}, {0, 0}))
                    << "inside cell " << i;
        }
        // The middle cell's fill shows right of its text, between the diagonals.
        const Rect middle = band->cellAtIndex(4)->box();
        const std::uint32_t fill =
            at({o.x + middle.origin.x + middle.size.width - 5, o.y + middle.origin.y + middle.size.height / 2});
        // The alpha byte is masked off. The fill was given as (1, 1, 0.6), and 0.6 * 255 = 153 is
        // 0x99.
        EXPECT_EQ(fill & 0xFFFFFF, 0xFFFF99u) << std::hex << fill;
    }
}

}  // namespace
}  // namespace kavrit
