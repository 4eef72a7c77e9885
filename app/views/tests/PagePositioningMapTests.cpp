/*
 * Checks the geometry that TQPagePositioningMap works out for pages: slots, frames, total size,
 * scale and the way back from a point to a slot. mapWith sets the view options, opens the adding
 * of pages, adds them one at a time and closes it; the results are read after that. Expected
 * values are mostly written as plain sums of the A4 size and a margin of 20 on each side of a
 * page, which does not grow with the zoom. The last test builds the same pages in two ways, from
 * nothing and from a page onward, and compares the outcomes.
 */
#include "app/views/TQPagePositioningMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {
namespace {

constexpr Size kA4{595, 842};
// Smaller than the page by 120 in both directions, so a width taken from the content cannot be
// mistaken for one taken from the paper.
constexpr Size kA4Content{475, 722};

// A number of pages of one size whose parity alternates, starting as firstOdd says: {3, false} is
// even, odd, even.
struct PageRun {
    std::uint64_t count;
    bool firstOdd;
    Size pageSize = kA4;
    Size contentSize = kA4Content;
};

// An empty list still opens and closes the adding, which gives a map that is laid out but has no
// pages.
TQPagePositioningMap mapWith(const TQPagePositioningViewOptions& options, std::initializer_list<PageRun> runs) {
    TQPagePositioningMap map;
    map.setViewOptions(options);
    map.willStartAddingPages();
    // Parity starts afresh in each run: page i has the run's first parity when i is even and the
    // other one when it is odd. Two runs of {1, true} therefore put two odd pages next to each
    // other.
    for (const PageRun& run : runs)
        for (std::uint64_t i = 0; i < run.count; ++i)
            map.addPageWithPageSizeContentBoundsSizeOdd(run.pageSize, run.contentSize, run.firstOdd == (i % 2 == 0));
    map.didEndAddingPages();
    return map;
}

TEST(PagePositioningMap, OneUpAtActualSizeCentresThePageInItsSlot) {
    const TQPagePositioningMap map = mapWith({.nominalZoomPercent = 100}, {{1, true}});
    // The slot is the page with 20 on each side: 595 + 40 = 635 wide and 842 + 40 = 882 high.
    EXPECT_EQ(map.rectForSlotAtIndex(0), MakeRect(0, 0, 635, 882));
    EXPECT_EQ(map.frameForPageWithIndexRtl(0, false), MakeRect(20, 20, 595, 842));
    EXPECT_EQ(map.totalSize(), MakeSize(635, 882));

    // A fitting width above 635 widens the slot to 1000 and the page is centred in it: (1000 -
    // 595) / 2 = 202.5, taken down to 202. The fitting height of 700 is less than the slot needs
    // and changes nothing.
    const TQPagePositioningMap wide = mapWith({.nominalZoomPercent = 100, .fittingSize = {1000, 700}}, {{1, true}});
    EXPECT_EQ(wide.rectForSlotAtIndex(0), MakeRect(0, 0, 1000, 882));
    EXPECT_EQ(wide.frameForPageWithIndexRtl(0, false).origin, MakePoint(202, 20));
}

TEST(PagePositioningMap, ElementsAreWholePointsWideAndRoundTheirHeightUp) {
    struct Case {
        double percent;
        Size element;
    } cases[] = {{50, {297, 421}}, {150, {892, 1263}}, {33, {196, 278}}, {200, {1190, 1684}}};
    // At 50 percent 297.5 becomes 297, and at 33 percent 196.35 becomes 196 while the height
    // 277.86 becomes 278. The second page shows that the rounded height is what adds up: at 50
    // percent it starts at 421 + 40 + 20 = 481.
    for (const Case& c : cases) {
        const TQPagePositioningMap map = mapWith({.nominalZoomPercent = c.percent}, {{2, true}});
        EXPECT_EQ(map.frameForPageWithIndexRtl(1, false),
                  MakeRect(20, c.element.height + 40 + 20, c.element.width, c.element.height))
            << c.percent;
        EXPECT_EQ(map.totalSize(), MakeSize(c.element.width + 40, 2 * (c.element.height + 40))) << c.percent;
    }
}

TEST(PagePositioningMap, SpreadsPlaceOddPagesSecond) {
    const TQPagePositioningViewOptions spread{.spreadMode = kTQSpreadModeSpread, .nominalZoomPercent = 100};
    const TQPagePositioningMap map = mapWith(spread, {{4, true}});
    // The first page is odd and stands alone on the right, pages 1 and 2 share the next slot, and
    // page 3 starts a third one.
    ASSERT_EQ(map.slotCount(), 3u);
    // Slot width 2 × (595 + 20): the right place starts at 615 + 10, the left one at 10.
    EXPECT_EQ(map.frameForPageWithIndexRtl(0, false), MakeRect(625, 20, 595, 842));
    // Right to left mirrors the place within the slot of 1230: 1230 - 625 - 595 = 10.
    EXPECT_EQ(map.frameForPageWithIndexRtl(0, true).origin, MakePoint(10, 20));
    EXPECT_EQ(map.frameForPageWithIndexRtl(1, false).origin, MakePoint(10, 902));
    EXPECT_EQ(map.frameForPageWithIndexRtl(2, false).origin, MakePoint(625, 902));
    EXPECT_EQ(map.frameForPageWithIndexRtl(3, false).origin, MakePoint(10, 1784));
    // The answer is the first page of the slot, so slot 2 gives page 3 because slot 1 holds two
    // pages.
    EXPECT_EQ(map.pageIndexForSlotIndex(0), 0u);
    EXPECT_EQ(map.pageIndexForSlotIndex(1), 1u);
    EXPECT_EQ(map.pageIndexForSlotIndex(2), 3u);
    EXPECT_EQ(map.pageIndexForSlotIndex(3), 4u) << "past the slots: the page count";

    // Starting with an even page fills the left place first, so three pages need only two slots,
    // and the last one is again on the left at 882 + 20 = 902.
    const TQPagePositioningMap even = mapWith(spread, {{3, false}});
    EXPECT_EQ(even.slotCount(), 2u);
    EXPECT_EQ(even.frameForPageWithIndexRtl(2, false).origin, MakePoint(10, 902));
}

TEST(PagePositioningMap, SameParityTwiceSplitsRangesAndOnlyTheSpreadsBlocks) {
    const PageRun odd{1, true};
    for (const std::int32_t mode : {kTQSpreadModeOneUp, kTQSpreadModeTwoUp, kTQSpreadModeSpread}) {
        const TQPagePositioningMap map = mapWith({.spreadMode = mode, .nominalZoomPercent = 100}, {odd, odd});
        EXPECT_EQ(map.attributeRanges().size(), 2u) << mode;
        // A break in the alternation always starts a new attribute range, but it moves pages only
        // where parity decides the place, so one-up and two-up keep a single block.
        EXPECT_EQ(map.layoutBlocks().size(), mode == kTQSpreadModeSpread ? 2u : 1u) << mode;
    }
    const TQPagePositioningMap spread =
        mapWith({.spreadMode = kTQSpreadModeSpread, .nominalZoomPercent = 100}, {odd, odd});
    EXPECT_EQ(spread.frameForPageWithIndexRtl(1, false).origin, MakePoint(625, 902)) << "a new slot, right place";
}

TEST(PagePositioningMap, FourUpKeepsTheGridInAShortLastRow) {
    const TQPagePositioningMap map =
        mapWith({.spreadMode = kTQSpreadModeFourUp, .nominalZoomPercent = 100}, {{5, true}});
    EXPECT_EQ(map.slotCount(), 2u);
    const Rect first = map.frameForPageWithIndexRtl(0, false), fifth = map.frameForPageWithIndexRtl(4, false);
    // The fifth page starts the second row in the first column, one slot height of 882 lower; a
    // row with a single page is not centred.
    EXPECT_EQ(fifth.origin.x, first.origin.x);
    EXPECT_EQ(fifth.origin.y, first.origin.y + 882);
}

TEST(PagePositioningMap, FitModesScaleToTheFittingSize) {
    const TQPagePositioningMap width =
        mapWith({.nominalZoomPercent = double(kTQZoomFitWidth), .fittingSize = {1000, 500}}, {{2, true}});
    // The margins come off before scaling: 1000 - 40 = 960 for a page 595 wide, about 1.61.
    EXPECT_DOUBLE_EQ(width.effectiveScale(), 960.0 / 595);

    TQPagePositioningMap map =
        mapWith({.nominalZoomPercent = double(kTQZoomFitWidth), .fittingSize = {1000, 500}}, {{2, true}});
    // Changing the options on a map that already has its pages lays them out again without adding
    // them anew. The height now limits the scale: (500 - 40) / 842, about 0.55, against 960 / 595
    // for the width.
    EXPECT_TRUE(map.setViewOptions({.nominalZoomPercent = double(kTQZoomFitPage), .fittingSize = {1000, 500}}));
    EXPECT_DOUBLE_EQ(map.effectiveScale(), 460.0 / 842);
}

TEST(PagePositioningMap, FitScaleStaysPositiveWithoutPagesOrRoom) {
    // With no pages there is no page size to divide by, and callers that divide by the scale still
    // need a value above zero.
    const TQPagePositioningMap empty =
        mapWith({.nominalZoomPercent = double(kTQZoomFitPage), .fittingSize = {1000, 500}}, {});
    EXPECT_GT(empty.effectiveScale(), 0);
    // A fitting width of 10 less the margins of 40 gives -30, which would turn the scale negative
    // if it were used as it is.
    const TQPagePositioningMap cramped =
        mapWith({.nominalZoomPercent = double(kTQZoomFitWidth), .fittingSize = {10, 10}}, {{1, true}});
    EXPECT_GT(cramped.effectiveScale(), 0);
    EXPECT_GE(cramped.frameForPageWithIndexRtl(0, false).size.width, 0);
}

TEST(PagePositioningMap, CompactViewWidensByThePaneOrTheMarksStrip) {
    struct Case {
        TQNominalPageViewOptions options;
        double width;
    } cases[] = {
        {{.annotationsPaneVisible = true, .compactViewMode = true}, 475 + 188},
        {{.marksStripVisible = true, .compactViewMode = true}, 475 + 20},
        {{.annotationsPaneVisible = true}, 595 + 168},
        {{.marksStripVisible = true}, 595},
    };
    // The pane adds 188 in compact view but 168 otherwise, and the marks strip adds its 20 only in
    // compact view: 663, 495, 763 and 595.
    for (const Case& c : cases) EXPECT_EQ(TQNominalPageViewSize(kA4, kA4Content, c.options).width, c.width);
    // Compact view sizes pages by their content, so pages of other paper but equal content share a block.
    const TQPagePositioningMap map =
        mapWith({.nominalZoomPercent = 100, .compactViewMode = true}, {{1, true}, {1, false, {600, 900}}});
    EXPECT_EQ(map.layoutBlocks().size(), 1u);
}

TEST(PagePositioningMap, TheSameOptionsTwiceAnswerNoAndFractionsNeverMatch) {
    TQPagePositioningMap map = mapWith({}, {{3, true}});
    const TQPagePositioningViewOptions options{.spreadMode = kTQSpreadModeTwoUp,
                                               .nominalZoomPercent = 150,
                                               .sideMarksVisible = true,
                                               .fittingSize = {800, 600}};
    EXPECT_TRUE(map.setViewOptions(options));
    EXPECT_FALSE(map.setViewOptions(options));
    TQPagePositioningViewOptions fraction = options;
    fraction.nominalZoomPercent = 150.5;
    // The map reports 150 for 150.5, and the same fraction set again still counts as a change. A
    // caller that lays out anew whenever the answer is true does so each time with such a zoom.
    EXPECT_TRUE(map.setViewOptions(fraction));
    EXPECT_EQ(map.nominalZoomPercent(), 150u);
    EXPECT_TRUE(map.setViewOptions(fraction));
}

TEST(PagePositioningMap, UndefinedSpreadModesAreOneUp) {
    TQPagePositioningMap map = mapWith({.spreadMode = 7, .nominalZoomPercent = 100}, {{2, true}});
    EXPECT_EQ(map.spreadMode(), kTQSpreadModeOneUp);
    EXPECT_EQ(map.slotCount(), 2u);
    // Both 7 and -1 stand for one-up, so the options in effect are the same and the answer is no.
    EXPECT_FALSE(map.setViewOptions({.spreadMode = -1, .nominalZoomPercent = 100}));
}

TEST(PagePositioningMap, PointsAboveAndBelowTheSlotsGiveTheEnds) {
    const TQPagePositioningMap map = mapWith({.nominalZoomPercent = 100}, {{3, true}, {2, true, {842, 595}}});
    ASSERT_EQ(map.layoutBlocks().size(), 2u);
    // Only the height decides here: a point far to the left but above the first slot still gives
    // slot 0.
    EXPECT_EQ(map.slotIndexAtPoint({-5000, -1}), 0u);
    EXPECT_EQ(map.slotIndexAtPoint({0, 882 * 2 + 1}), 2u);
    EXPECT_EQ(map.slotIndexAtPoint({0, 882 * 3 + 1}), 3u) << "in the second block";
    // The blocks are 3 × 882 = 2646 and 2 × 635 = 1270 high, so this point lies at 3916, on the
    // very bottom edge, and gives the last slot instead of one past it.
    EXPECT_EQ(map.slotIndexAtPoint({0, map.totalSize().height}), 4u);
    EXPECT_EQ(map.rectForSlotAtIndex(3).origin.y, 882 * 3);
    EXPECT_EQ(map.frameForPageWithIndexRtl(4, false).origin.y, 882 * 3 + 635 + 20);
}

TEST(PagePositioningMap, AnEmptyMapHasNoSlots) {
    // A map that never had options or pages and one laid out with no pages must answer alike. A
    // slot index of 0 is therefore no proof that slot 0 exists; slotCount() has to be asked.
    for (const bool laidOut : {false, true}) {
        TQPagePositioningMap map;
        if (laidOut) map = mapWith({.nominalZoomPercent = 100}, {});
        EXPECT_EQ(map.slotCount(), 0u);
        EXPECT_EQ(map.totalSize().height, 0);
        EXPECT_EQ(map.slotIndexAtPoint({10, 10}), 0u);
        EXPECT_EQ(map.pageIndexForSlotIndex(5), 0u);
        EXPECT_EQ(map.frameForPageWithIndexRtl(0, false), Rect{});
        EXPECT_EQ(map.rectForSlotAtIndex(0), Rect{});
    }
    // Between the start and the end of adding pages the map is empty.
    TQPagePositioningMap map = mapWith({.nominalZoomPercent = 100}, {{2, true}});
    // The earlier pages are gone as soon as adding starts, not when it ends, so nothing should be
    // read from the map in between.
    map.willStartAddingPages();
    EXPECT_EQ(map.slotCount(), 0u);
    EXPECT_EQ(map.frameForPageWithIndexRtl(0, false), Rect{});
}

// Adding again from a page keeps the pages before it and ends as a map built from nothing.
TEST(PagePositioningMap, AddingFromAPageEndsAsAMapFromNothing) {
    constexpr Size kWide{842, 595}, kWideContent{722, 475};
    const PageRun odd{2, true}, wide{1, true, kWide, kWideContent}, even{3, false};
    // The map first holds the pages of before and must end up with those of after. The two lists
    // agree on the pages below first that before has; a difference there would be kept and go
    // unnoticed by the map.
    struct Case {
        const char* name;
        std::vector<PageRun> before, after;
        std::uint64_t first;
    } cases[] = {
        {"inside a range", {{5, true}}, {{3, true}, wide, {2, true}}, 3},
        {"at a range's start", {odd, wide, odd}, {odd, even}, 2},
        {"a larger page gone after first", {odd, wide}, {odd, {1, true}}, 2},
        {"from the first page", {odd, wide}, {even}, 0},
        {"past the pages kept", {odd}, {odd, wide, odd}, 7},
        {"no page after first", {odd, wide, odd}, {odd}, 2},
    };
    // Walks all the runs and merely skips the pages below from, so each page added has the same
    // parity and size as when the whole list is added.
    const auto add = [](TQPagePositioningMap& map, const std::vector<PageRun>& runs, std::uint64_t from) {
        std::uint64_t index = 0;
        for (const PageRun& run : runs)
            for (std::uint64_t i = 0; i < run.count; ++i, ++index)
                if (index >= from)
                    map.addPageWithPageSizeContentBoundsSizeOdd(run.pageSize, run.contentSize,
                                                                run.firstOdd == (i % 2 == 0));
    };
    // Fit width depends on the widest page of the whole map: once the page 842 wide is gone, the
    // scale must go from 860 / 842 up to 860 / 595. The spread depends on parity instead, so an
    // error in joining the kept pages to the new ones shows in the slots.
    for (const TQPagePositioningViewOptions& options :
         {TQPagePositioningViewOptions{.nominalZoomPercent = kTQZoomFitWidth, .fittingSize = {900, 700}},
          TQPagePositioningViewOptions{.spreadMode = kTQSpreadModeSpread, .nominalZoomPercent = 100}}) {
        for (const Case& c : cases) {
            TQPagePositioningMap fresh, again;
            for (TQPagePositioningMap* map : {&fresh, &again}) map->setViewOptions(options);
            fresh.willStartAddingPages();
            add(fresh, c.after, 0);
            fresh.didEndAddingPages();
            again.willStartAddingPages();
            add(again, c.before, 0);
            again.didEndAddingPages();
            // The map may go back further than asked, and adding must continue from the page it
            // returns, not from first. Asked for page 7 with only two pages present, it cannot
            // keep more than those two.
            const std::uint64_t next = again.willStartAddingPagesFrom(c.first);
            EXPECT_LE(next, c.first) << c.name;
            add(again, c.after, next);
            again.didEndAddingPages();

            ASSERT_EQ(again.attributeRanges().size(), fresh.attributeRanges().size()) << c.name;
            for (std::size_t i = 0; i < fresh.attributeRanges().size(); ++i) {
                const TQPagePositioningMapAttributeRange& a = again.attributeRanges()[i];
                const TQPagePositioningMapAttributeRange& f = fresh.attributeRanges()[i];
                EXPECT_EQ(a.firstPageIndex, f.firstPageIndex) << c.name << " range " << i;
                EXPECT_EQ(a.pageCount, f.pageCount) << c.name << " range " << i;
                EXPECT_EQ(a.pageSize, f.pageSize) << c.name << " range " << i;
                EXPECT_EQ(a.firstPageIsOdd, f.firstPageIsOdd) << c.name << " range " << i;
            }
            EXPECT_EQ(again.effectiveScale(), fresh.effectiveScale()) << c.name;
            EXPECT_EQ(again.totalSize(), fresh.totalSize()) << c.name;
            EXPECT_EQ(again.slotCount(), fresh.slotCount()) << c.name;
            // The longest list has six pages, so pages 6 and 7 also compare what both maps answer
            // past their end.
            for (std::uint64_t page = 0; page < 8; ++page)
                EXPECT_EQ(again.frameForPageWithIndexRtl(page, false), fresh.frameForPageWithIndexRtl(page, false))
                    << c.name << " page " << page;
        }
    }
}

}  // namespace
}  // namespace kavrit
