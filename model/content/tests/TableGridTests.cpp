/*
 * Checks the geometry of a table grid, held as column widths, row heights, a leading space and a
 * direction. Conversions between grid positions and points come first, then splits, edits,
 * subgrids and the raising of errors. Edits change the grid in place, and later checks in a test
 * build on the sizes that earlier ones left behind.
 */
#include "model/content/TQTableGrid.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

Ref<TQTableGrid> grid(std::vector<double> columns, std::vector<double> rows, double leading = 0, bool rtl = false) {
    return makeRef<TQTableGrid>(std::move(columns), std::move(rows), leading, rtl);
}

TEST(TableGrid, PointsAndHitTestsLeftToRight) {
    const auto g = grid({100, 50}, {20, 30}, 10);
    EXPECT_EQ(g->pointFromGridPoint({1, 0}).x, 110);
    EXPECT_EQ(g->pointFromGridPoint({0, 0}).y, 50);  // y grows upwards
    // Grid points name lines between cells, so index 2 is valid for two columns and means the far
    // edge: x = 10 + 100 + 50 = 160 and y = 0 at the bottom.
    EXPECT_EQ(g->pointFromGridPoint({2, 2}), MakePoint(160, 0));
    struct Case {
        double x;
        std::int64_t column;
    } cases[] = {{109.9, 0}, {110, 1}, {500, 1}, {-40, 0}};
    // Column 0 ends at 10 + 100 = 110, and that x already belongs to column 1. Points outside the
    // grid, such as -40 and 500, go to the nearest column.
    for (const Case& c : cases) EXPECT_EQ(g->gridPointFromPoint(MakePoint(c.x, 40)).x, c.column) << c.x;
    EXPECT_EQ(g->gridPointFromPoint(MakePoint(0, 40)).y, 0);
    EXPECT_EQ(g->gridPointFromPoint(MakePoint(0, 30)).y, 1);  // on the boundary: the row after
    EXPECT_EQ(g->gridPointFromPoint(MakePoint(0, -100)).y, 1);
}

TEST(TableGrid, RightToLeftIsMirrored) {
    const auto g = grid({100, 50}, {20}, 10, true);
    EXPECT_EQ(g->pixelSize().width, 160);
    // The leading space lies on the right here: 160 - 10 = 150 is where column 0 starts, and
    // column 1 starts 100 further left at 50.
    EXPECT_EQ(g->pointFromGridPoint({0, 0}).x, 150);
    EXPECT_EQ(g->pointFromGridPoint({1, 0}).x, 50);
    const Rect r = g->rectFromGridRect(TQGridRectMake(0, 0, 1, 1));
    // The origin stays the left edge in both directions, so it is the end of column 0, not its
    // start.
    EXPECT_EQ(r.origin.x, 50);
    EXPECT_EQ(r.size.width, 100);
    EXPECT_EQ(r.size.height, 20);
    EXPECT_EQ(g->gridPointFromPoint(MakePoint(140, 10)).x, 0);
    EXPECT_EQ(g->gridPointFromPoint(MakePoint(49, 10)).x, 1);
}

TEST(TableGrid, SplitsThroughTheMiddle) {
    struct Case {
        std::vector<double> rows;
        TQGridRect block;
        bool cut;
        std::uint64_t index;
        std::vector<double> after;
    } cases[] = {
        {{30}, TQGridRectMake(0, 0, 1, 1), true, 1, {15, 15}},
        {{10, 10}, TQGridRectMake(0, 0, 1, 2), false, 1, {10, 10}},
        {{5, 30, 10}, TQGridRectMake(0, 1, 1, 2), true, 2, {5, 20, 10, 10}},
        {{0, 0}, TQGridRectMake(0, 0, 1, 2), false, 0, {0, 0}},
    };
    // For rows 5, 30, 10 and a block over the last two, the middle is 40 / 2 = 20 into the block.
    // That falls inside the 30, which becomes 20 and 10, and the new line has index 2. When the
    // middle lies on an existing line, as with 10 and 10, nothing is cut and that line's index is
    // given.
    for (const Case& c : cases) {
        const auto g = grid({40}, c.rows);
        // Starts at a value no case expects, so an index that is never written shows up, even
        // where 0 is expected.
        std::uint64_t index = 99;
        EXPECT_EQ(g->splitHorizontallyIfNeeded(c.block, index), c.cut);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(g->rows(), c.after);
        EXPECT_EQ(g->gridSize().height, static_cast<std::int64_t>(c.after.size()));
    }
    const auto columns = grid({30, 40, 50}, {10});
    std::uint64_t index = 0;
    EXPECT_TRUE(columns->splitVerticallyIfNeeded(TQGridRectMake(2, 0, 1, 1), index));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(columns->columns(), (std::vector<double>{30, 40, 25, 25}));
}

TEST(TableGrid, EditsKeepTheSizesCurrent) {
    const auto g = grid({30, 40, 50}, {10, 20, 30}, 5);
    // Joins column 1 to the one before it: 30 + 40 = 70. The total width stays 5 + 70 + 50 = 125.
    g->mergeColumn(1);
    EXPECT_EQ(g->columns(), (std::vector<double>{70, 50}));
    EXPECT_EQ(g->pixelSize().width, 125);
    g->insertRowsAtRow({1, 2}, 1);
    EXPECT_EQ(g->rows(), (std::vector<double>{10, 1, 2, 20, 30}));
    // Five rows of 4 make 20. The end is not included, so the call from 3 to 3 below covers no row
    // and changes nothing.
    g->equalizeRowsFromTo(0, 5, 4);
    EXPECT_EQ(g->pixelSize().height, 20);
    g->equalizeRowsFromTo(3, 3, 100);
    EXPECT_EQ(g->pixelSize().height, 20);
    g->adjustGridRectForHeight(TQGridRectMake(0, 0, 1, 2), 6);  // not above the block's 8
    EXPECT_EQ(g->pixelSize().height, 20);
    // The block's two rows measure 4 + 4 = 8. The missing 3 goes to its last row, which becomes 7.
    g->adjustGridRectForHeight(TQGridRectMake(0, 0, 1, 2), 11);
    EXPECT_EQ(g->rows()[1], 7);
    g->insertColumnAtIndex(0);  // (5 + 120) / 2
    EXPECT_EQ(g->columns().front(), 62.5);
    g->adjustGridMinimums();
    g->scaleColums(0.5);
    EXPECT_EQ(g->gridSize().width, 3);
}

TEST(TableGrid, SubgridsAndEquality) {
    const auto g = grid({30, 40, 50}, {10, 20}, 7, true);
    // Only a subgrid that starts at column 0 keeps the leading space, since that space lies before
    // the first column.
    EXPECT_EQ(g->subgridWithColumnRange(MakeRange(2, 1))->leadingSpace(), 0);
    EXPECT_EQ(g->subgridWithColumnRange(MakeRange(0, 2))->leadingSpace(), 7);
    const auto rows = g->subgridWithRowRange(MakeRange(1, 1));
    EXPECT_EQ(rows->rows(), std::vector<double>{20});
    EXPECT_TRUE(rows->isRTL());
    auto joined = g->subgridWithRowRange(MakeRange(0, 1));
    // Adds the second row below the first, which rebuilds the original. Equality also covers the
    // direction, as the change after it shows.
    joined->addGrid(*rows);
    EXPECT_TRUE(joined->isEqualToTableGrid(*g));
    joined->setIsRTL(false);
    EXPECT_FALSE(joined->isEqualToTableGrid(*g));
    EXPECT_TRUE(g->description().endsWith(QStringLiteral("/n")));
}

TEST(TableGrid, IndexesOutsideTheGridRaise) {
    const auto g = grid({30}, {10});
    EXPECT_THROW(g->setRowToHeight(1, 5), Exception);
    EXPECT_THROW(g->removeColumnsInRange(MakeRange(0, 2)), Exception);
    // With one column, 0 and 1 are valid lines and 2 is the first one outside.
    EXPECT_THROW(g->pointFromGridPoint({2, 0}), Exception);
    // Row 0 has no row before it to merge with.
    EXPECT_THROW(g->mergeRow(0), Exception);
    EXPECT_THROW(makeRef<TQTableGrid>()->insertColumnAtIndex(0), Exception);
}

}  // namespace
}  // namespace kavrit
