// Planned columns (placing, table grid, pulling back, status), flachtas (balancing, compacting,
// dummy) and pages (offset search, room left, wrap zones, the pass after layout, rendered pages
// and a two-page plan drawn to PNG).

#include "PlannedPagesTestSupport.h"

#include "layout/TQLayoutRenderingFactory.h"
#include "layout/TQTableLineStrike.h"

#include "strikes/TQCGStrike.h"

#include "model/strings/TQDocumentPart.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Hook.h"
#include "strikes/TQRenderOptions.h"

#include "platform/graphics/TQGraphicsContext.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace plannedtest;

// ---- columns

TEST(PlannedColumn, TheFirstLineIsPlacedWhateverItsHeight) {
    TQPlannedColumn column({.frameSize = {100, 20}});
    // The frame is only 20 high, but adding a line directly does not refuse it. The advance goes
    // to 50, past the frame.
    column.addLine(line(0, 5, 50), 0, 0);
    EXPECT_EQ(column.columnStatus().fAdvance, 50);
    EXPECT_EQ(column.columnStatus().fMainFlowLineCount, 1u);
    TQPlannedColumn pushed({.frameSize = {100, 20}});
    EXPECT_TRUE(pushed.tryToPushLine(line(0, 5, 50), 0, 10, 0)) << "an empty column takes any line";
    EXPECT_FALSE(pushed.tryToPushLine(line(5, 5, 1), 5, 60, 0)) << "then the height counts";
}

TEST(PlannedColumn, ATableOnAFixedSpacingEndsOnItsGrid) {
    TQPlannedColumn column({.frameSize = {100, 500}});
    column.addLine(line(0, 5, 12), 0, 0);
    // The two flags of a band tell whether it is the first and whether it is the last of its
    // table. Here two bands form one table, 20 + 30 = 50 high.
    const Ref<TQTableLineStrike> first = tableBand(5, 20, {true, false}, 14);
    const Ref<TQTableLineStrike> last = tableBand(6, 30, {false, true}, 14);
    column.addLine(first, 5, first->layoutLineFlags());
    column.addLine(last, 6, last->layoutLineFlags());
    // Three steps of 14 reach 42 and four reach 56, so the last band takes up 6 more. The text
    // line of 12 above the table is not counted: 62 would have ended on 70 with an extra of 8.
    EXPECT_DOUBLE_EQ(last->heightRoundingExtra(), 6) << "50 points end on 56";
    // The extra is part of the column's advance: the last band counts as 30 + 6 = 36, which makes
    // 68 in all.
    EXPECT_DOUBLE_EQ(column.columnStatus().fAdvance, 12 + 20 + 36);
    // First and last at once. Its 30 needs three steps, 42, which leaves 12 whatever stands above
    // it.
    const Ref<TQTableLineStrike> alone = tableBand(7, 30, {true, true}, 14);
    column.addLine(alone, 7, alone->layoutLineFlags());
    EXPECT_DOUBLE_EQ(alone->heightRoundingExtra(), 12) << "a one-band table counts itself only";
}

// Lines: paragraph 0 one line (keep with next 0), A two lines keeping with the next, B two lines.
Ref<TQPlannedColumn> threeParagraphs(bool mayPullAll) {
    // Five lines of 10 characters cover offsets 0 to 49. The paragraph flags stand on the lines
    // while addLine is given 0, so a pull can find where paragraphs begin and end only through the
    // lines.
    auto column =
        makeRef<TQPlannedColumn>(TQPlannedColumnSpec{.frameSize = {100, 500}, .mayPullAllColumnLines = mayPullAll});
    column->addLine(line(0, 10, 12, kTQLineFirstOfParagraph | kTQLineLastOfParagraph, 0), 0, 0);
    column->addLine(line(10, 10, 12, kTQLineFirstOfParagraph, 0, 1), 10, 0);
    column->addLine(line(20, 10, 12, kTQLineLastOfParagraph, 1, 1), 20, 0);
    column->addLine(line(30, 10, 12, kTQLineFirstOfParagraph, 0), 30, 0);
    column->addLine(line(40, 10, 12, kTQLineLastOfParagraph, 1), 40, 0);
    return column;
}

TEST(PlannedColumn, PullingTheLastParagraphFollowsKeepWithNext) {
    const Ref<TQPlannedColumn> held = threeParagraphs(false);
    TQPlannedColumn& column = *held;
    EXPECT_TRUE(column.canPullLastParagraph());
    // The pull starts with B, its two lines at 30 and 40. A stands before it with a keep-with-next
    // count of 1, so it may not be left behind, and the pull grows to four lines or 40 characters.
    const TQPulledLines pulled = column.pullLastParagraph();
    EXPECT_EQ(pulled.lines.size(), 4u) << "B and A, which keeps with it";
    EXPECT_EQ(pulled.removedLength, 40u);
    EXPECT_FALSE(pulled.emptiedColumn);
    EXPECT_EQ(column.countLines(), 1u);
    // One paragraph is left and this column may not give up all its lines, so the question is
    // answered with no and a pull returns an empty result instead of failing.
    EXPECT_FALSE(column.canPullLastParagraph()) << "the paragraph at the top stays";
    EXPECT_TRUE(column.pullLastParagraph().lines.empty());

    const Ref<TQPlannedColumn> heldEmptied = threeParagraphs(true);
    TQPlannedColumn& emptied = *heldEmptied;
    // The same four lines go first. The result is dropped because only the second pull differs
    // from the column above.
    emptied.pullLastParagraph();
    // This column may be emptied, so the paragraph at the top comes out too and the result reports
    // the column as empty.
    const TQPulledLines all = emptied.pullLastParagraph();
    EXPECT_EQ(all.lines.size(), 1u);
    EXPECT_TRUE(all.emptiedColumn);

    // Three lines of a paragraph under a keep-with-next count of 2: pulling 2 would leave 1.
    TQPlannedColumn keep({.frameSize = {100, 500}});
    keep.addLine(line(0, 10, 12, kTQLineFirstOfParagraph | kTQLineLastOfParagraph, 0, 2), 0, 0);
    // The three lines stand at offsets 10, 20 and 30 with indexes 0 to 2 and belong to one
    // paragraph.
    for (std::uint64_t i = 0; i < 3; ++i) keep.addLine(line(10 + 10 * i, 10, 12, 0, i), 10 + 10 * i, 0);
    EXPECT_TRUE(keep.canPullLastLines(2));
    // Asking for 2 lines returns all 3, and the flag tells the caller that it got more than it
    // asked for. The single line above stays in the column.
    const TQPulledLines extra = keep.pullLastLines(2);
    EXPECT_TRUE(extra.pulledExtraLines);
    EXPECT_EQ(extra.lines.size(), 3u);
    // A request for no lines takes nothing, and keep-with-next does not widen it.
    EXPECT_EQ(keep.pullLastLines(0).lines.size(), 0u);
}

TEST(PlannedColumn, AfterAnyPullTheStatusIsTheRebuiltOne) {
    // Heights, space after and flags differ from line to line, so a pull that takes back the wrong
    // amount or leaves a flag set shows in the comparison. Each line carries the same flags that
    // addLine gets, because the rebuilt column reads them from the line.
    auto fill = [](TQPlannedColumn& column) {
        column.addLine(
            line(0, 10, 12, kTQLineFirstOfParagraph | kTQLineHasXRefItems | kTQLineSpaceAfterApplies, 0, 0, 4), 0,
            kTQLineFirstOfParagraph | kTQLineHasXRefItems | kTQLineSpaceAfterApplies);
        column.addLine(line(10, 10, 14, kTQLineHasCitations, 1), 10, kTQLineHasCitations);
        column.addLine(line(20, 10, 12, kTQLineFirstTableBand | kTQLineHasHyperlinks, 0), 20,
                       kTQLineFirstTableBand | kTQLineHasHyperlinks);
        column.addLine(line(30, 10, 16, kTQLineFirstOfParagraph | kTQLineMayHaveAnnotations, 0), 30,
                       kTQLineFirstOfParagraph | kTQLineMayHaveAnnotations);
    };
    using Pull = std::function<TQPulledLines(TQPlannedColumn&)>;
    // Each entry removes lines in another way, and all of them must satisfy the same rule: the
    // status depends only on the lines that remain, not on how the column came to hold them.
    const std::pair<const char*, Pull> pulls[] = {
        {"last paragraph", [](TQPlannedColumn& c) { return c.pullLastParagraph(); }},
        {"last two lines", [](TQPlannedColumn& c) { return c.pullLastLines(2); }},
        {"last table", [](TQPlannedColumn& c) { return c.pullLastTable(); }},
        {"all lines", [](TQPlannedColumn& c) { return c.pullAllLines(); }},
    };
    for (const auto& [name, pull] : pulls) {
        // Every pull starts from a freshly filled column, so one case cannot affect the next.
        // Emptying is allowed, as the pull of all lines needs it.
        TQPlannedColumn column({.frameSize = {100, 500}, .mayPullAllColumnLines = true});
        fill(column);
        pull(column);
        // The spec has to repeat the one above, since the frame size is part of the status. When
        // the pull took every line, the loop adds nothing and the emptied column is compared with
        // an untouched one.
        TQPlannedColumn rebuilt({.frameSize = {100, 500}, .mayPullAllColumnLines = true});
        for (const Ref<TQLineStrike>& l : column.mainFrameLines())
            rebuilt.addLine(l, l->logicalOffset(), l->layoutLineFlags());
        EXPECT_EQ(column.columnStatus(), rebuilt.columnStatus()) << name;
        EXPECT_EQ(column.logicalLength(), rebuilt.logicalLength()) << name;
    }
}

// ---- flachtas

TEST(PlannedFlachta, TwoColumnsOf20And4LinesBalanceTo12And12) {
    const Ref<TQPlannedFlachta> f = flachta(2, 300, true);
    // The first column gets 20 lines, 240 of its 300, and the second gets 4.
    fillColumns(*f, {20, 4}, 12);
    double height = 0;
    // The last argument is the index of the last column to consider. All 24 lines together are 288
    // high, which over two columns gives 144, or 12 lines each.
    EXPECT_EQ(f->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 1), (Range{0, 2}));
    EXPECT_EQ(height, 144);
    // Balancing runs in a fixed order: work out the height, start at the first column of the
    // range, pour the lines back, finish. The 240 is the length of the text to pour, 24 lines of
    // 10 characters.
    EXPECT_EQ(f->balancing_startAtColumn(0, height, 240), 240u);
    pourBack(*f, 0);
    f->balancing_finish();
    EXPECT_EQ(f->columns()[0]->countLines(), 12u);
    EXPECT_EQ(f->columns()[1]->countLines(), 12u);
    // Twelve lines of 10 characters stand before it. Before balancing the second column began at
    // 200, so its offset has to be set anew.
    EXPECT_EQ(f->columns()[1]->logicalOffset(), 120u) << "the second column starts where its lines do";
    EXPECT_EQ(f->logicalLength(), 240u);
}

TEST(PlannedFlachta, WhenNotToBalance) {
    // Starting from -1 shows that the height is written even when nothing is to be balanced, since
    // 0 is expected below.
    double height = -1;
    const Ref<TQPlannedFlachta> full = flachta(2, 300, true);
    // 25 lines of 12 fill the 300 exactly, and 24 lines reach 288, which leaves room for just one
    // more line.
    fillColumns(*full, {25, 24}, 12);
    EXPECT_EQ(full->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 1).length, 0u)
        << "the last column is full to one line";
    EXPECT_EQ(height, 0);
    const Ref<TQPlannedFlachta> off = flachta(2, 300, false);
    // These are the same counts that balance in the test above, so only the section's setting can
    // make the difference.
    fillColumns(*off, {20, 4}, 12);
    EXPECT_EQ(off->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 1).length, 0u) << "the section does not";

    const Ref<TQPlannedFlachta> broken = flachta(3, 300, true);
    // The first column ends with a column break, so its lines have to stay where they are and only
    // columns 1 and 2 can share theirs.
    fillColumns(*broken, {10, 20, 2}, 12, /*breakAfterColumn=*/0);
    EXPECT_EQ(broken->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 2), (Range{1, 2}))
        << "a column break ends the balanced range";
    // 20 + 2 lines of 12 are 264 high, and half of that is 132, or 11 lines for each column.
    EXPECT_EQ(height, 132);
    // Up to column 0 there is only the column that ends with the break, which leaves nothing to
    // balance.
    EXPECT_EQ(broken->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 0).length, 0u);
}

TEST(PlannedFlachta, ColumnZeroMayOvershootAndSetsTheHeightOfTheOthers) {
    const Ref<TQPlannedFlachta> f = flachta(3, 300, true);
    fillColumns(*f, {12}, 12.02);
    // The height of 103 is given directly here instead of being calculated. Eight lines reach
    // 96.16 and the ninth 108.18, so the ninth line decides the case.
    f->balancing_startAtColumn(0, 103, 120);
    pourBack(*f, 0);
    // 9 lines of 12.02 overshoot 103 by 5.18, under 60 % of a line.
    EXPECT_EQ(f->columns()[0]->countLines(), 9u);
    // The height is read while balancing is still under way. What column 0 really took, not the
    // 103 asked for, becomes the height of the columns after it.
    EXPECT_EQ(f->balancingColumnHeight(), 109) << "108.18 rounded down, so one more";
    EXPECT_EQ(f->columns()[1]->columnStatus().fHeight, 109);
    // The 3 lines left of 12 are 36.06 high and fit in the second column, so the third stays
    // empty.
    EXPECT_EQ(f->columns()[1]->countLines(), 3u);
    f->balancing_finish();
}

TEST(PlannedFlachta, CompactingAndTheDummy) {
    const Ref<TQPlannedFlachta> f = flachta(2, 300, true, /*spaceAbove=*/10);
    // The tallest column decides. Its 200.2 is rounded up to 201, and the column with only 50 gets
    // the same height.
    f->columns()[0]->addLine(line(0, 10, 200.2), 0, 0);
    f->columns()[1]->addLine(line(10, 10, 50), 10, 0);
    EXPECT_TRUE(f->finalizeFlachta(true)) << "room is left below";
    for (const auto& c : f->columns()) EXPECT_EQ(c->columnStatus().fHeight, 201);
    // The space above the columns belongs to the flachta and not to the columns: 201 + 10.
    EXPECT_EQ(f->boundingSize().height, 211);
    // The argument changes the answer only. A second call leaves the compacted height at 201.
    EXPECT_FALSE(f->finalizeFlachta(false));
    for (const auto& c : f->columns()) EXPECT_EQ(c->columnStatus().fHeight, 201);

    // The dummy has one column of no width and no lines. All it carries is the offset, which is
    // what a blank page needs.
    const Ref<TQPlannedFlachta> dummy = TQPlannedFlachta::dummyFlachtaWithNominalLogicalOffset(77);
    ASSERT_EQ(dummy->columns().size(), 1u);
    EXPECT_EQ(dummy->columns()[0]->logicalOffset(), 77u);
    EXPECT_EQ(dummy->columns()[0]->columnStatus().fWidth, 0);
    EXPECT_EQ(dummy->columns()[0]->countLines(), 0u);
}

// ---- pages

TEST(PlannedPage, PageOfAnOffset) {
    // The blank page and the last page both start at 100, and the blank one has no length. The
    // offset belongs to the page that holds its text, so the search has to pass over the blank
    // one.
    const TQPlannedPages pages = {pageWithText(0, 100), blankPage(100), pageWithText(100, 50)};
    struct Case {
        // 99 is the last character of the first page and 149 the last of the plan. 400 lies behind
        // all text and is answered with the last page.
        std::uint64_t offset, page;
    } cases[] = {{100, 2}, {99, 0}, {400, 2}, {0, 0}, {149, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(planned_page_index_for_offset_with_array(c.offset, pages), c.page) << c.offset;
    // Without pages the answer is still 0, so a caller has to check for an empty plan before using
    // it as an index.
    EXPECT_EQ(planned_page_index_for_offset_with_array(5, {}), 0u);
}

TEST(PlannedPage, UncoveredRectLeavesOutHeaderFooterAndFlachtas) {
    const Ref<TQPlannedPage> p = makeRef<TQPlannedPage>(pageModel(hooterAttributes(40, 30)));
    // These bounds still include the header and the footer. The page takes both off itself when it
    // works out what is uncovered.
    const Rect content = p->pageModel()->calcContentBounds();
    p->addFlachta(flachta(1, 200, false));
    const Rect r = p->uncoveredContentRect();
    // The rectangle starts 30 higher because y runs upwards here and the footer stands at the
    // bottom.
    EXPECT_EQ(r.origin.y, content.origin.y + 30);
    // The header takes 40, the footer 30 and the flachta 200, together 270.
    EXPECT_EQ(r.size.height, content.size.height - 270);
    EXPECT_EQ(r.size.width, content.size.width);
}

TEST(PlannedPage, WrapZonesComeFromWrappingElementsOnly) {
    const Ref<TQPlannedPage> none = makeRef<TQPlannedPage>(pageModel(*pageAttributes(), {floater(0, "FE-a")}));
    // With no wrapping element the page has no zones object at all, so callers must test for it
    // before reading the list.
    EXPECT_FALSE(none->pageWrapZones());
    const Ref<TQPlannedPage> some =
        makeRef<TQPlannedPage>(pageModel(*pageAttributes(), {floater(0, "FE-a"), floater(0, "FE-b", 1)}));
    ASSERT_TRUE(some->pageWrapZones());
    EXPECT_EQ(some->pageWrapZones()->zones().size(), 1u);
    // The element stands at 20 from one edge and is 60 high. Measured from the other edge of a
    // page 792 high, its zone starts at 712.
    EXPECT_EQ(some->pageWrapZones()->zones()[0].rect.origin.y, 792 - (20 + 60)) << "flipped on the page";
}

TEST(PlannedPage, ThePassAfterLayoutReachesTheMapsInPageOrder) {
    Recorder recorder;
    TQLineNumberingState numbering;
    // The flag says that the line has cross-reference items, but the line has no words. Nothing
    // but the page call is therefore recorded for this page.
    const Ref<TQPlannedPage> first = pageWithText(0, 100, kTQLineHasXRefItems);
    const Ref<TQPlannedPage> second = pageWithText(100, 50);
    // Number and index are both set because the recorded call contains both: "page 2 1 even".
    second->pageModel()->setPageNumber(2);
    second->pageModel()->setPageIndex(1);
    second->pageModel()->setPlannedFloatingElements({floater(0, "FE-t", 0, QStringLiteral("target"))});
    // One numbering state goes through all pages, so the pages have to be passed in text order.
    for (const Ref<TQPlannedPage>& p : {first, second})
        p->performPostRenderingPass(&recorder, numbering, nullptr, nullptr);
    // The page call comes before the elements on that page. The floating element is recorded at
    // the offset where its page starts, 100, with its own identification as the document part.
    EXPECT_EQ(recorder.calls, (QStringList{"page 1 0 odd", "page 2 1 even", "floating FE-t@100 FE-t"}));
}

TEST(PlannedPage, WhatStandsAloneAndWhatAReleasedPageKeeps) {
    // Each case puts a single property on an otherwise plain page, so the result can only come
    // from that property.
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool floatingTarget;
        bool standsAlone;
    } cases[] = {
        {"plain text", 0, false, true},
        {"cross-reference items", kTQLineHasXRefItems, false, false},
        {"autotitles (the outline leads there)", kTQLineHasAutotitles, false, false},
        {"citations", kTQLineHasCitations, false, false},
        {"story points", kTQLineHasStoryPoints, false, false},
        {"a floating target", 0, true, false},
    };
    for (const Case& c : cases) {
        const Ref<TQPlannedPage> page = pageWithText(100, 50, c.flags);
        // The target is what counts here: the picture is given a cross-reference target, while the
        // line on the page stays plain.
        if (c.floatingTarget)
            page->pageModel()->setPlannedFloatingElements({floater(0, "FE-t", 0, QStringLiteral("target"))});
        EXPECT_EQ(page->standsAlone(), c.standsAlone) << c.what;
    }
    EXPECT_TRUE(blankPage(0)->standsAlone());

    const TQPlannedPages pages = {pageWithText(0, 100), blankPage(100), pageWithText(100, 50)};
    // Releasing drops the lines but keeps the count, the offset and the length. The checks below
    // depend on the kept values, as there are no lines left to work them out from.
    for (const Ref<TQPlannedPage>& page : pages) page->releaseLines();
    const Ref<TQPlannedPage>& released = pages[2];
    EXPECT_TRUE(released->linesReleased());
    EXPECT_EQ(released->flachtas()[0]->columns()[0]->mainFrameLineCount(), 0u);
    EXPECT_EQ(released->countLines(), 1u) << "the count stays";
    EXPECT_EQ(released->logicalOffset(), 100u);
    EXPECT_EQ(released->logicalLength(), 50u);
    // The search still works over released pages: 120 lies in 100 to 149, and 99 is the last
    // character of the first page.
    EXPECT_EQ(planned_page_index_for_offset_with_array(120, pages), 2u);
    EXPECT_EQ(planned_page_index_for_offset_with_array(99, pages), 0u);
    // A released page can still be rendered and keeps its bounds.
    const Ref<TQRenderedPage> rendered = released->makeRenderedPage();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->pageBounds().size.width, 612);
}

TEST(PlannedPage, RenderedColumnsFlachtasAndPages) {
    struct Case {
        const char* name;
        Ref<Dictionary> section;
        std::uint32_t lineFlags;
        std::uint32_t flags;
        // The height of the first line, which only the last two cases change. Against a column 100
        // high, 120 sets the flag for a cut line and 100 does not.
        double firstHeight = 12;
    } cases[] = {
        {"plain", sectionAttributes(1), 0, 0},
        {"bibliography", sectionAttributes(1, false, {{kSectionTagKey, String::with(TQBibliographySectionTag)}}), 0,
         kTQColumnBibliography},
        {"right to left", sectionAttributes(1, false, {{kColumnOrderKey, Number::withInt(1)}}), 0,
         kTQColumnRightToLeft},
        {"autotitles", sectionAttributes(1), kTQLineHasAutotitles, kTQColumnHasPDFAnchors},
        {"citations alone", sectionAttributes(1), kTQLineHasCitations, 0},
        {"a line taller than the column", sectionAttributes(1), 0, kTQColumnCutsALine, 120},
        {"a line as tall as the column", sectionAttributes(1), 0, 0, 100},
    };
    for (const Case& c : cases) {
        auto attributes = makeRef<TQEffectiveSectionAttributesConcrete>(*c.section);
        // The width has to match the frame of the column made next, 200.
        attributes->adjustAndLimitForFrameWidth(200);
        TQPlannedColumn column({.frameSize = {200, 100}});
        column.addLine(line(40, 10, c.firstHeight, c.lineFlags), 40, c.lineFlags);
        // In the last two cases this second line ends below the column, at 132 and 112. The flag
        // is still not set in the case of 112, so it tells of a single line being too tall and not
        // of the sum.
        column.addLine(line(50, 5, 12), 50, 0);
        const Ref<TQRenderedColumn> rendered = column.makeRenderedColumn(*attributes, nullptr, nullptr);
        EXPECT_EQ(rendered->flags(), c.flags) << c.name;
        EXPECT_EQ(rendered->bounds().size, (Size{200, 100})) << c.name;
        ASSERT_TRUE(rendered->mainFrame()) << c.name;
        // The main frame is as high as its lines together, 132 in the tallest case, and is not cut
        // to the column's 100.
        EXPECT_EQ(rendered->mainFrame()->box().size.height, c.firstHeight + 12) << c.name;
        EXPECT_EQ(rendered->logicalOffset(), 40u) << c.name;
        // Rendering changes the planned lines themselves: the line at 50 in a column starting at
        // 40 is now at 10. After this the line offsets can no longer be read as offsets in the
        // text.
        EXPECT_EQ(column.mainFrameLines()[1]->logicalOffset(), 10u) << "lines become column-relative";
    }
    const Ref<TQPlannedFlachta> f = flachta(3, 150, false);
    fillColumns(*f, {2, 3, 1}, 12);
    const Ref<TQRenderedFlachta> band = f->makeRenderedFlachta(nullptr, nullptr);
    EXPECT_EQ(band->columns().size(), 3u);
    EXPECT_EQ(band->bounds().size, f->boundingSize());

    // The attributes ask for a visible header and footer, and the blank page still renders
    // neither.
    const Ref<TQPlannedPage> blank = blankPage(100, hooterAttributes(40, 30));
    const Ref<TQRenderedPage> page = blank->makeRenderedPage();
    EXPECT_FALSE(page->headerFrame());
    EXPECT_FALSE(page->footerFrame());
    ASSERT_EQ(page->flachtas().size(), 1u);
    // The dummy's column is rendered, but without a main frame. Code that walks rendered columns
    // has to expect null here.
    EXPECT_FALSE(page->flachtas()[0]->columns()[0]->mainFrame()) << "no lines";
    EXPECT_EQ(page->pageBounds().size, (Size{612, 792}));
}

// A floating element's rendering: its frame filled blue.
class FloaterRendering final : public TQFloatingElementRendering {
public:
    FloaterRendering(QString id, Rect frame) : id_(std::move(id)), frame_(frame) {}
    const QString& identification() const override { return id_; }
    Rect frame() const override { return frame_; }
    void setFloaterContainer(TQFloatingElementRenderingContainer*) override {}
    const TQStrikeContainer* textBoxRendering() const override { return nullptr; }
    // Fills the frame it was made with and leaves the given rectangle unused. Where the blue lands
    // depends on the coordinate system the page has set up, which is what the pixel checks test.
    void renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t, TQRenderingDelegate*) const override {
        context->setFillColor({0, 0, 1, 1});
        context->fillRect(frame_);
    }
    void addViewFeatureZones(TQViewFeatureZoneList&, Point, TQRenderingDelegate*) const override {}
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, Point) const override {}
    void clearSpellingMarksRendering() const override {}

private:
    QString id_;
    Rect frame_;
};

// Makes a filled rectangle for every floating element, whatever its image, and takes
// identification and frame from the element.
class FloaterFactory final : public TQLayoutRenderingFactory {
public:
    ObjectRef makeFloatingElementRendering(const TQFloatingElement& element, const TQInnerTextRequest*) const override {
        return makeRef<FloaterRendering>(element.identification(), element.frame());
    }
};

TEST_F(PlannedPageHooters, ATwoPagePlanDrawsToPNG) {
    FloaterFactory factory;
    // The hook is put back when the test ends. The factory is declared first and so destroyed
    // last, which keeps the installed pointer valid for as long as it is in place.
    ScopedHook<const TQLayoutRenderingFactory*> installed(TQLayoutRenderingFactory::factoryHook(), &factory);
    // Declared before the pages, which are given a plain pointer to it, so it is destroyed after
    // these references to them are gone.
    Document document;
    // Page 1: one column under a header and over a footer, a floating picture.
    const Ref<TQPlannedPage> one = makeRef<TQPlannedPage>(pageModel(headerFooterText(), {floater(0, "FE-p", 1)}));
    one->addFlachta(flachta(1, 200, false));
    // The lines are added after the flachta has joined the page, which works because the page
    // hands out the same flachta. Eight lines of 14 take 112 of the 200.
    fillColumns(*one->flachtas()[0], {8}, 14);
    // Page 2: a band of three columns.
    const Ref<TQPlannedPage> two = makeRef<TQPlannedPage>(pageModel(*pageAttributes()));
    two->pageModel()->setPageNumber(2);
    // The index also goes into the name of the PNG. Left at 0, the second page would overwrite the
    // file of the first.
    two->pageModel()->setPageIndex(1);
    two->addFlachta(flachta(3, 300, false, 0, 100));
    // The start has to repeat the 100 given to the flachta above. The first page ends at 80, and
    // the offsets in between belong to no line.
    fillColumns(*two->flachtas()[0], {10, 10, 4}, 14, -1, 100);
    const TestOutputFolder output;
    QStringList written;
    for (const Ref<TQPlannedPage>& p : {one, two}) {
        p->setDocument(&document);
        const Ref<TQRenderedPage> rendered = p->makeRenderedPage();
        const Size size = rendered->pageBounds().size;
        // One pixel stands for one unit of the page, 612 x 792, so page coordinates can be used
        // directly in the pixel checks.
        auto context = TQGraphicsContext::makeImage(int(size.width), int(size.height));
        ASSERT_TRUE(context);
        rendered->renderInRect(rendered->pageBounds(), context.get(), kTQRenderPageViewWithAnnotationsPane, nullptr);
        const QString path =
            output.filePath(QStringLiteral("kavrit-planned-page-%1.png").arg(p->pageModel()->pageIndex()));
        ASSERT_TRUE(context->writePNG(path)) << path.toStdString();
        written << path;
        if (p == one) {
            ASSERT_TRUE(rendered->headerFrame());
            ASSERT_TRUE(rendered->footerFrame());
            EXPECT_EQ(rendered->headerFrame()->box().size.height, 40) << "the box the page reserves";
            ASSERT_EQ(rendered->floatingElements().size(), 1u);
            // Pixels by their lower-left corner, y up: the picture stands at (10, 20) on the page.
            auto at = [&](int x, int y) { return context->pixelAt(x, context->pixelHeight() - 1 - y) & 0xFFFFFF; };
            // The picture covers 10 to 90 across and 20 to 80 upwards, so this point lies inside.
            // The helper turns y around for the image rows and masks off the top byte, leaving
            // only the colour.
            EXPECT_EQ(at(15, 30), 0x0000FFu) << "the picture in page coordinates";
            // At the same height but 5 past the right edge at 90, so a picture drawn too wide
            // would show here.
            EXPECT_NE(at(95, 30), 0x0000FFu) << "80 wide";
        } else {
            EXPECT_EQ(rendered->flachtas()[0]->columns().size(), 3u);
            // The page takes its offset from its flachta and its lines, both made with 100.
            EXPECT_EQ(rendered->logicalOffset(), 100u);
        }
    }
    // A failed assertion in the loop leaves the test at once, so this line is reached only after
    // both pages have been written.
    EXPECT_EQ(written.size(), 2);
}

}  // namespace
}  // namespace kavrit
