/*
 * Checks how a grid of cell slots grows, splits, opens and loses rows and columns, and how the
 * cells' own rectangles follow. Most tests start from a fresh Grid of five cells and compare two
 * things after each change: the pointer found in a slot and the rectangle kept by the cell. The
 * two can differ, as when empty columns cut a merged cell. The last tests walk a rectangle of
 * slots and ask which grid lines carry a cell edge.
 */
#include "editing/tables/TQCellGrid.h"

#include "editing/tables/tests/TableTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace tables_test;

// The grid is handed plain pointers, so owned holds a reference to each cell made. In Grid this
// member stands before the grid and is therefore destroyed after it.
struct Cells {
    Ref<TQTableCell> make(TQGridRect rect) {
        owned.push_back(TQTableCell::cellWithGridRect(rect, *cellText(QStringLiteral("x"))));
        return owned.back();
    }
    std::vector<Ref<TQTableCell>> owned;
};

// A 3 × 2 grid: a merged cell over columns 0-1 of row 0, then single cells.
struct Grid {
    Grid() {
        wide = cells.make(TQGridRectMake(0, 0, 2, 1)).get();
        right = cells.make(TQGridRectMake(2, 0, 1, 1)).get();
        grid.setValueForGridRect(wide, wide->gridRect());
        grid.setValueForGridRect(right, right->gridRect());
        for (std::int64_t x = 0; x < 3; ++x) {
            bottom.push_back(cells.make(TQGridRectMake(x, 1, 1, 1)).get());
            grid.setValueForGridRect(bottom.back(), bottom.back()->gridRect());
        }
    }
    Cells cells;
    TQCellGrid grid;
    TQTableCell* wide;
    TQTableCell* right;
    std::vector<TQTableCell*> bottom;
};

TEST(CellGrid, GrowsButNeverShrinksWhenResized) {
    Grid g;
    // Both dimensions are no larger than the present 3 × 2, so nothing is cut off and the corner
    // cell stays.
    g.grid.resizeGrid({2, 1});
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {3, 2}));
    EXPECT_EQ(g.grid.valueAtGridPoint({2, 1}), g.bottom[2]);

    // Smaller in one dimension, larger in the other: each grows to the larger.
    g.grid.resizeGrid({1, 4});
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {3, 4}));
    EXPECT_EQ(g.grid.valueAtGridPoint({1, 0}), g.wide);
    EXPECT_EQ(g.grid.valueAtGridPoint({0, 3}), nullptr);
    EXPECT_TRUE(g.grid.checkForNilPointers());
}

TEST(CellGrid, StoringPastTheGridGrowsItWithEmptySlots) {
    Cells cells;
    TQCellGrid grid;
    EXPECT_FALSE(grid.checkForNilPointers());
    TQTableCell* cell = cells.make(TQGridRectMake(1, 2, 2, 1)).get();
    // Columns 1-2 of row 2 need 1 + 2 = 3 columns and 2 + 1 = 3 rows. Two of the nine slots are
    // filled, the rest stay null.
    grid.setValueForGridRect(cell, cell->gridRect());
    EXPECT_TRUE(TQGridSizesEqual(grid.gridSize(), {3, 3}));
    EXPECT_EQ(grid.valueAtGridPoint({2, 2}), cell);
    EXPECT_EQ(grid.valueAtGridPoint({0, 2}), nullptr);
    EXPECT_TRUE(grid.checkForNilPointers());
    // Points outside the grid hold nothing.
    for (TQGridPoint p : {TQGridPoint{3, 0}, TQGridPoint{0, 3}, TQGridPoint{-1, 0}, TQGridPoint{0, -1}})
        EXPECT_EQ(grid.valueAtGridPoint(p), nullptr) << p.x << "," << p.y;
}

TEST(CellGrid, SplittingTheLastRowRepeatsIt) {
    Grid g;
    g.grid.splitRowAtIndex(1);
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {3, 3}));
    for (std::int64_t x = 0; x < 3; ++x) {
        EXPECT_EQ(g.grid.valueAtGridPoint({x, 2}), g.bottom[x]);
        EXPECT_TRUE(sameRect(g.bottom[x]->gridRect(), TQGridRectMake(x, 1, 1, 2)));
    }
    // The merged cell covers the split column, so it widens from 2 to 3, and the cell after it
    // moves from column 2 to 3.
    g.grid.splitColumnAtIndex(0);
    EXPECT_TRUE(sameRect(g.wide->gridRect(), TQGridRectMake(0, 0, 3, 1)));
    EXPECT_TRUE(sameRect(g.right->gridRect(), TQGridRectMake(3, 0, 1, 1)));
    // Indexes outside the grid change nothing.
    g.grid.splitRowAtIndex(3);
    g.grid.splitColumnAtIndex(-1);
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {4, 3}));
}

TEST(CellGrid, EmptyColumnsThroughAMergedCellCutItsRectangle) {
    Grid g;
    // The first argument is the count, the second the column. Row 0 becomes wide, null, null,
    // wide, right: the slot past the gap still holds the merged cell, but its rectangle keeps only
    // the part before the gap.
    g.grid.insertEmptyColumnsAtColumn(2, 1);
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {5, 2}));
    EXPECT_EQ(g.grid.valueAtGridPoint({3, 0}), g.wide);
    EXPECT_EQ(g.grid.valueAtGridPoint({1, 0}), nullptr);
    EXPECT_TRUE(sameRect(g.wide->gridRect(), TQGridRectMake(0, 0, 1, 1)));
    EXPECT_TRUE(sameRect(g.right->gridRect(), TQGridRectMake(4, 0, 1, 1)));

    g.grid.insertEmptyRowsAtRow(1, 0);
    EXPECT_TRUE(sameRect(g.bottom[0]->gridRect(), TQGridRectMake(0, 2, 1, 1)));
    EXPECT_EQ(g.grid.valueAtGridPoint({0, 0}), nullptr);
}

TEST(CellGrid, RemovesOnlyWholeRowsOrWholeColumns) {
    Grid g;
    // One slot spans neither the full width nor the full height. The next rectangle has the full
    // width but asks for five rows of two, and is refused as well.
    EXPECT_FALSE(g.grid.removeRowsAndColumnsInGridRect(TQGridRectMake(1, 0, 1, 1)));
    EXPECT_FALSE(g.grid.removeRowsAndColumnsInGridRect(TQGridRectMake(0, 0, 3, 5)));
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {3, 2}));

    // Column 1 goes in full height: the merged cell shrinks from 2 columns to 1 and the last
    // bottom cell moves from column 2 to 1.
    EXPECT_TRUE(g.grid.removeRowsAndColumnsInGridRect(TQGridRectMake(1, 0, 1, 2)));
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {2, 2}));
    EXPECT_TRUE(sameRect(g.wide->gridRect(), TQGridRectMake(0, 0, 1, 1)));
    EXPECT_TRUE(sameRect(g.bottom[2]->gridRect(), TQGridRectMake(1, 1, 1, 1)));

    // The whole grid counts as rows.
    EXPECT_TRUE(g.grid.removeRowsAndColumnsInGridRect(TQGridRectMake(0, 0, 2, 2)));
    // Only the height falls to 0; the two columns remain.
    EXPECT_TRUE(TQGridSizesEqual(g.grid.gridSize(), {2, 0}));
}

TEST(CellGrid, EnumeratorMeetsNothingAtAnEmptySlotAndAfterItsEnd) {
    Grid g;
    g.grid.insertEmptyRowsAtRow(1, 1);
    // Columns 1-2 of rows 0-1, where row 1 is the new empty one. The walk goes row by row and
    // gives two cells, then two nulls for the empty slots. A null therefore does not mark the end,
    // which gives null too.
    TQCellGridEnumerator walk = g.grid.cellEnumeratorWithGridRect(TQGridRectMake(1, 0, 2, 2));
    EXPECT_EQ(walk.nextCell(), g.wide);
    EXPECT_EQ(walk.nextCell(), g.right);
    EXPECT_EQ(walk.nextCell(), nullptr);
    EXPECT_EQ(walk.nextCell(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(walk.nextCell(), nullptr);

    // A rectangle reaching past the grid meets nothing there.
    TQCellGridEnumerator past = g.grid.cellEnumeratorWithGridRect(TQGridRectMake(2, 2, 2, 1));
    EXPECT_EQ(past.nextCell(), g.bottom[2]);
    EXPECT_EQ(past.nextCell(), nullptr);
}

TEST(CellGrid, LinesAreUsedWhereSomeCellHasAnEdge) {
    Grid g;
    EXPECT_TRUE(g.grid.columnIsUsed(0));
    EXPECT_TRUE(g.grid.columnIsUsed(1));  // the bottom row's cells end there
    EXPECT_TRUE(g.grid.columnIsUsed(3));
    EXPECT_TRUE(g.grid.rowIsUsed(1));

    // With the bottom row merged like the top, line 1 lies inside every cell touching it.
    g.grid.setValueForGridRect(g.bottom[0], TQGridRectMake(0, 1, 2, 1));
    g.grid.adjustCellGridRectsToGrid();
    EXPECT_FALSE(g.grid.columnIsUsed(1));
    EXPECT_TRUE(g.grid.columnIsUsed(2));
    EXPECT_FALSE(TQCellGrid().columnIsUsed(0));
}

}  // namespace
}  // namespace kavrit
