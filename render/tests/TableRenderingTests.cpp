// Table rendering generation: the band and cell caches, fitting the grid to the room, cell
// paddings and borders by direction, the factory layout reaches it through, and a layout that
// keeps no rendering in the model.

#include "render/tests/TableTestSupport.h"

#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"
#include "layout/TQTableLineStrike.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"

#include <cmath>
#include <functional>

namespace kavrit {
namespace {

using tabletest::border;
using tabletest::CellValues;
using tabletest::Page;
using tabletest::Variables;

class TableRendering : public tabletest::TableText {};

TEST_F(TableRendering, BandCacheByWidthVariablesAndPageStrings) {
    const Ref<TQTable> table = this->table(2, 2, 60, false);
    Page page;
    Variables variables;
    // The request only points at the variables and the page, so a change made to them later is
    // seen by the next call with the same request.
    TQTableRenderingRequest request{.frameWidth = 200, .variableProvider = &variables, .pageInfoProvider = &page};
    const Ref<TQRenderedTable> first = TQTableGenerateRendering(*table, request);
    // Comparing addresses tells a cached band from an equal one that was generated again.
    EXPECT_EQ(TQTableGenerateRendering(*table, request).get(), first.get()) << "nothing changed";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case keeps those before it, and its band is compared with the one
    // from the case just before. So each entry must by itself be enough to make the cached band
    // unusable.
    const Case cases[] = {
        {"width", [&] { request.frameWidth = 210; }},
        {"variable change count", [&] { variables.count = 2; }},
        {"page number", [&] { page.page = QStringLiteral("2"); }},
        {"total page number", [&] { page.total = QStringLiteral("10"); }},
    };
    Ref<TQRenderedTable> previous = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const Ref<TQRenderedTable> again = TQTableGenerateRendering(*table, request);
        // The earlier band is still held here, so its address cannot be given to the new one and
        // different pointers really mean different bands.
        EXPECT_NE(again.get(), previous.get());
        EXPECT_EQ(TQTableGenerateRendering(*table, request).get(), again.get()) << "kept for the new values";
        previous = again;
    }
    // The band got wider, the columns did not: every cell is reused.
    request.frameWidth = 250;
    const Ref<TQRenderedTable> wider = TQTableGenerateRendering(*table, request);
    ASSERT_NE(wider.get(), previous.get());
    // The two columns of 60 fit into 210 as well as into 250, so the cells' widths stay the same
    // and their cached renderings still apply.
    for (std::uint64_t i = 0; i < 4; ++i) EXPECT_EQ(wider->cellAtIndex(i), previous->cellAtIndex(i));

    // A changed cross-reference target in cell 1 lays out the band and that cell again.
    table->flushCacheForCellAtIndex(1);
    const Ref<TQRenderedTable> flushed = TQTableGenerateRendering(*table, request);
    EXPECT_NE(flushed.get(), wider.get());
    // Only the flushed cell is laid out again; its neighbour is carried over into the new band.
    EXPECT_EQ(flushed->cellAtIndex(0), wider->cellAtIndex(0));
    EXPECT_NE(flushed->cellAtIndex(1), wider->cellAtIndex(1));
}

TEST_F(TableRendering, WithoutPageStringsNeverReused) {
    const Ref<TQTable> table = this->table(1, 1, 60, false);
    Page none;
    none.page = none.total = QString();
    // Covers a provider that has no page strings as well as a missing provider. The casts give
    // both list entries the one type that the loop needs.
    for (const TQPageInfoProvider* provider :
         {static_cast<const TQPageInfoProvider*>(&none), static_cast<const TQPageInfoProvider*>(nullptr)}) {
        const TQTableRenderingRequest request{.frameWidth = 200, .pageInfoProvider = provider};
        const Ref<TQRenderedTable> first = TQTableGenerateRendering(*table, request);
        // The first band is held during the second call, so a new one cannot turn up at the same
        // address.
        EXPECT_NE(TQTableGenerateRendering(*table, request).get(), first.get());
    }
}

TEST_F(TableRendering, ACellWithANoteIsNeverCached) {
    const Ref<TQNoteStream> stream =
        makeRef<TQNoteStream>(QStringLiteral("Footnotes"), TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
    const Ref<TQNoteStreamContainer> streams =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{stream}, nullptr, nullptr, nullptr, nullptr, nullptr);
    const Ref<TQNote> note = makeRef<TQNote>(AttributedString(QStringLiteral("\x03")), stream);
    Ref<AttributedString> contents = text({QStringLiteral("noted") + QChar(TQNoteCharacter)});
    // "noted" takes the positions 0 to 4, so the note character is at 5, and the note must be
    // attached to exactly that character.
    contents->addAttributeValueRange(kInlineNoteKey, note, {5, 1});
    const auto noted = makeRef<TQTableCell>(TQGridRectMake(0, 0, 1, 1), *contents, TQCellVerticalAlignment::top(), 2,
                                            TQBackgroundColor::clearColor(), border(1), border(1), border(1), border(1),
                                            border(0), border(0));
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{noted},
                                        *TQTableGrid::gridWithTotalWidth(100, 1, false), 0, 0, 3);
    Page page;
    TQNoteState state(*streams);
    const TQTableRenderingRequest request{
        .frameWidth = 200, .noteState = &state, .noteStreams = streams.get(), .pageInfoProvider = &page};
    bool hasNotes = false;
    // The cell is rendered on its own first, to look at its notes and its cache before a band is
    // involved. Its width of 100 is that of the table's single column.
    const Ref<TQRenderedTableCell> cell = TQTableCellGenerateRendering(*noted, {.width = 100}, request, &hasNotes);
    EXPECT_TRUE(hasNotes);
    EXPECT_EQ(cell->cellNotes().size(), 1u);
    // Nothing was stored although the rendering succeeded: a cell with a note is laid out anew
    // each time, and the same holds for the band that contains it, as the checks below show.
    EXPECT_FALSE(noted->renderingCache().entry().rendering);
    const Ref<TQRenderedTable> band = TQTableGenerateRendering(*table, request);
    EXPECT_EQ(band->collectNotes().size(), 1u);
    EXPECT_NE(TQTableGenerateRendering(*table, request).get(), band.get());
    EXPECT_FALSE(table->renderingCache().entry().rendering);
}

TEST_F(TableRendering, GridFittedToTheRoom) {
    struct Case {
        const char* what;
        double leadingSpace, frameWidth;
        // The leading space gives way first, then the columns share what is still missing. With 5
        // + 120 in a room of 105, the space gives its 5 and the columns shrink to 105 / 2 = 52.5
        // each. Without any room the leading space goes to 0 but the columns keep their width, so
        // they never become zero or negative.
        double leadingAfter, columnAfter;
    };
    // Two columns of 60.
    const Case cases[] = {
        {"fits", 30, 200, 30, 60},
        {"20 too wide, leading space 30", 30, 130, 10, 60},
        {"20 too wide, leading space 5", 5, 105, 0, 52.5},
        {"no room", 5, 0, 0, 60},
        {"negative room", 0, -10, 0, 60},
        {"not a number", 0, std::nan(""), 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<TQTable> table = this->table(1, 2, 60, false, {}, c.leadingSpace);
        const Ref<TQRenderedTable> band = TQTableGenerateRendering(*table, {.frameWidth = c.frameWidth});
        if (std::isnan(c.frameWidth)) {
            EXPECT_DOUBLE_EQ(band->grid().leadingSpace(), c.leadingSpace);
        } else {
            EXPECT_DOUBLE_EQ(band->grid().leadingSpace(), c.leadingAfter);
        }
        for (const double w : band->grid().columns()) EXPECT_DOUBLE_EQ(w, c.columnAfter);
        // The fitting works on the band's grid only. Changing the table's would make a later
        // layout in a wider frame start from columns already shrunk.
        EXPECT_DOUBLE_EQ(table->grid()->leadingSpace(), c.leadingSpace) << "the table's own grid stays";
    }
}

TEST_F(TableRendering, PaddingsBordersAndDirection) {
    CellValues v;
    v.padding = 4;
    v.top = border(1, 2);
    // A border of type 0 draws nothing, so its width must not count. Giving it a width of 2 makes
    // a mistake there show up as a padding of 5.
    v.bottom = border(0, 2);
    v.leading = border(2, 6);
    v.trailing = border(0, 1);
    v.ascending = border(1, 1);
    v.descending = border(3, 1);
    const Ref<TQTableCell> cell = this->cell(TQGridRectMake(0, 0, 1, 1), {QStringLiteral("x")}, v);
    // The padding is the cell's own plus half the border's width, as the other half lies outside:
    // 4 + 2 / 2 = 5.
    EXPECT_DOUBLE_EQ(TQTableCellPadding(*cell, cell->topLine().get()), 5);
    EXPECT_DOUBLE_EQ(TQTableCellPadding(*cell, cell->bottomLine().get()), 4) << "type 0 adds nothing";
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        // The cell has kept the rendering from the other direction; clearing it makes this pass
        // lay the cell out for its own.
        cell->clearCache();
        const Ref<TQRenderedTableCell> r =
            TQTableCellGenerateRendering(*cell, {.width = 100, .isRTL = rtl}, {}, nullptr);
        const TQRenderedTableCellSpec& s = r->spec();
        EXPECT_DOUBLE_EQ(s.topPadding, 5);
        EXPECT_DOUBLE_EQ(s.bottomPadding, 4);
        // The leading border is 6 wide, which gives 4 + 3 = 7 on the leading side. The trailing
        // one has type 0 and leaves the plain 4. From right to left the two change places.
        EXPECT_DOUBLE_EQ(s.leftPadding, rtl ? 4 : 7);
        EXPECT_DOUBLE_EQ(s.rightPadding, rtl ? 7 : 4);
        EXPECT_EQ(s.leftLine.get(), (rtl ? cell->trailingLine() : cell->leadingLine()).get());
        // The diagonals are swapped like the sides, since mirroring a cell turns the ascending one
        // into the descending one.
        EXPECT_EQ(s.ltrDiagonal.get(), (rtl ? cell->descendingDiagonal() : cell->ascendingDiagonal()).get());
        // The 9 is the top padding of 5 plus the bottom padding of 4.
        EXPECT_DOUBLE_EQ(r->minimalHeight(), s.strikeHeight + 9) << "text height plus the paddings";
    }
    // Paddings wider than a 6-point cell: the text gets all 6 points.
    CellValues narrow;
    narrow.padding = 4;
    const Ref<TQRenderedTableCell> r = TQTableCellGenerateRendering(
        *this->cell(TQGridRectMake(0, 0, 1, 1), {QStringLiteral("x")}, narrow), {.width = 6}, {}, nullptr);
    // Two paddings of 4 need 8 points and the cell has 6, so both horizontal paddings are dropped.
    // The vertical ones stay, because the height can grow.
    EXPECT_DOUBLE_EQ(r->spec().leftPadding, 0);
    EXPECT_DOUBLE_EQ(r->spec().rightPadding, 0);
    EXPECT_DOUBLE_EQ(r->spec().topPadding, 4);
    // The strikes are placed for a given height, so it is set before they are read.
    r->setCellHeight(r->minimalHeight(), {0, 0});
    ASSERT_TRUE(r->strikes());
    EXPECT_DOUBLE_EQ(r->strikes()->origin().x, 0);
}

TEST_F(TableRendering, TallCellGrowsItsRowsAndCellsFillThem) {
    // The cell stands in column 0 and spans both rows. Its three lines of 20 need 60 points, more
    // than the two short cells beside it ask for together.
    const Ref<TQTableCell> tall =
        cell(TQGridRectMake(0, 0, 1, 2), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    const Ref<TQTableCell> a = cell(TQGridRectMake(1, 0, 1, 1), {QStringLiteral("a")});
    const Ref<TQTableCell> b = cell(TQGridRectMake(1, 1, 1, 1), {QStringLiteral("b")});
    const TQTableGrid grid({60, 60}, {2, 2}, 0, false);
    const auto table = makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{tall, a, b}, grid, 0, 0, 5);
    const Ref<TQRenderedTable> band = TQTableGenerateRendering(*table, {.frameWidth = 200});
    EXPECT_DOUBLE_EQ(band->grid().rows()[0], 20) << "the short cell's row";
    // Each short cell needs 20 for its row. The tall one lacks 60 - 40 = 20 more, and the last row
    // it spans takes all of it: 20 + 20 = 40.
    EXPECT_DOUBLE_EQ(band->grid().rows()[1], 40) << "the tall cell grows the last of its rows";
    EXPECT_DOUBLE_EQ(band->cellAtIndex(0)->box().size.height, 60);
    // The cell in the lower row starts at y 0, as y goes up from the bottom of the grid, and at x
    // 60, after the first column.
    EXPECT_EQ(band->cellAtIndex(2)->box().origin, (Point{60, 0}));
}

TEST_F(TableRendering, LayoutReachesItThroughTheFactory) {
    // Layout asks this factory for its table bands, so the rest of the test depends on the right
    // one being in place.
    ASSERT_TRUE(dynamic_cast<const TQTableRenderingFactory*>(&TQLayoutRenderingFactory::factory()))
        << "bound at start-up";
    const Ref<TQTable> table = this->table(1, 2, 60, false);
    const Ref<AttributedString> t = text({QStringLiteral("abc") + QChar(TQTableCharacter) + QStringLiteral("def")});
    // The table has to be attached to the table character itself, at position 3 after "abc".
    t->addAttributeValueRange(kInlineTableKey, table, {3, 1});
    TQLineProviderImp provider({.text = t});
    TQSingleFrameLayoutEngine engine(300, &provider, nullptr);
    engine.runLayout(nullptr);
    ASSERT_GE(engine.lines().size(), 2u);
    const auto* line = dynamic_cast<const TQTableLineStrike*>(engine.lines()[1].get());
    ASSERT_TRUE(line);
    const auto* band = dynamic_cast<const TQRenderedTable*>(line->renderedTable());
    ASSERT_TRUE(band);
    // The band takes the width of the layout, 300, and not the 120 of its columns.
    EXPECT_DOUBLE_EQ(band->size().width, 300);
    // The table has a single row, so its only band is the first and the last at once and carries
    // both flags.
    EXPECT_TRUE(line->layoutLineFlags() & kTQLineFirstTableBand);
    EXPECT_TRUE(line->layoutLineFlags() & kTQLineLastTableBand);
    EXPECT_GE(line->lineHeight(), band->size().height);
}

TEST_F(TableRendering, WithoutKeptRenderingsEachBandLivesInItsLineAlone) {
    // Two rows of one table, in one paragraph, each a band line of its own.
    const Ref<TQTable> table = this->table(2, 2, 60, false);
    const Ref<AttributedString> t =
        text({QString(QChar(TQTableCharacter)) + QChar(TQTableCharacter) + QStringLiteral("after")});
    // The two table characters at positions 0 and 1 share one table; each stands for one of its
    // rows.
    t->addAttributeValueRange(kInlineTableKey, table, {0, 2});
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        // The pass that keeps renderings runs first and fills the caches of the table and its
        // cells. Without emptying them, the second pass would find those entries and fail although
        // it stored nothing itself.
        table->clearCache(true);
        TQLineProviderImp provider({.text = t, .keepTableRenderings = keep});
        TQSingleFrameLayoutEngine engine(300, &provider, nullptr);
        engine.runLayout(nullptr);
        ASSERT_GE(engine.lines().size(), 3u);
        ASSERT_TRUE(engine.lines()[0]->isTableLineStrike());
        // The cast relies on the check just above that the line is a table line.
        const auto& first = static_cast<const TQTableLineStrike&>(*engine.lines()[0]);
        ASSERT_TRUE(first.renderedTable());
        EXPECT_EQ(bool(table->renderingCache().entry().rendering), keep);
        // The setting must reach the cells too: a cell rendering left in the model would outlive
        // the lines just as a band would.
        EXPECT_EQ(bool(table->cells()[0]->renderingCache().entry().rendering), keep);
        // Not kept: the line is the first band's one holder (the paragraph moved on to the next).
        if (!keep) EXPECT_EQ(first.renderedTable()->retainCount(), 1u);
    }
}

}  // namespace
}  // namespace kavrit
