/*
 * Tests the edits that change the shape of an editable table: merging, splitting, inserting,
 * deleting and moving cells. Tables are drawn as pictures, one string per row and one letter per
 * cell; a repeated letter is a spanning cell, and a dot stands for the cells that splits and
 * insertions make. Cells are addressed by column, then row. Sizes and rectangles are checked
 * beside the pictures, because cells and grid lines have to change together.
 */
#include "editing/tables/TQEditableTable.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace tables_test;

TEST(TableStructure, MergingGathersTheTextsOfTheCellsWithText) {
    struct Case {
        bool mergeContents;
        const char* merged;
    } cases[] = {{true, "ab\rcd\ref"}, {false, "ab"}};
    // Texts are joined row by row with a carriage return. The empty q adds neither text nor
    // separator, so ab, cd and ef need two separators, not three. Without mergeContents only the
    // first cell's text stays.
    for (const Case& c : cases) {
        const auto table = editableTable({"pqy", "rsz", "tuv"}, {{'p', "ab"}, {'q', ""}, {'r', "cd"}, {'s', "ef"}});
        const auto spec = table->mergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 1, 1), c.mergeContents);
        ASSERT_TRUE(spec);
        const TQTableCell* target = table->tableCellWithSpec(spec.get());
        EXPECT_EQ(textOf(target), QString::fromLatin1(c.merged)) << c.mergeContents;
        EXPECT_TRUE(sameRect(target->gridRect(), TQGridRectMake(0, 0, 2, 2)));
        EXPECT_EQ(table->cellAtGridPoint({1, 1}), target);
    }
}

TEST(TableStructure, MergesOnlyCellsThatLieInsideTheSelection) {
    const auto table = editableTable({"abb", "cde"});
    EXPECT_FALSE(table->canMergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 0, 0)));
    // b sticks out of the rectangle of a and d.
    EXPECT_FALSE(table->canMergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 1, 1)));
    // A refused merge returns null and leaves the table as it was.
    EXPECT_EQ(table->mergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 1, 1), true), nullptr);
    EXPECT_EQ(pictureOf(*table), (Picture{"abb", "cde"}));
    EXPECT_TRUE(table->canMergeCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 2, 1)));
}

TEST(TableStructure, AMergeLeavingAnUnusedGridLineGivesItsExtentToTheNeighbour) {
    struct Case {
        Picture picture;
        std::vector<double> columns, rows;
        TQGridPoint from, to;
        std::vector<double> mergedColumns, mergedRows;
    } cases[] = {
        // The two cells of one row: column line 1 goes.
        {{"ab"}, {10, 15}, {20}, {0, 0}, {1, 0}, {25}, {20}},
        // b and c beside a, which spans both rows: row line 1 goes.
        {{"ab", "ac"}, {10, 15}, {20, 30}, {1, 0}, {1, 1}, {10, 15}, {50}},
    };
    for (const Case& c : cases) {
        const auto table = editableTable(c.picture, {}, c.columns, c.rows);
        ASSERT_TRUE(
            table->mergeCellsFromStart(*specAt(*table, c.from.x, c.from.y), *specAt(*table, c.to.x, c.to.y), false));
        EXPECT_EQ(table->grid()->columns(), c.mergedColumns);
        EXPECT_EQ(table->grid()->rows(), c.mergedRows);
        EXPECT_TRUE(TQGridSizesEqual(table->gridSize(), table->grid()->gridSize()));
        EXPECT_FALSE(table->cellGrid().checkForNilPointers());
    }
}

TEST(TableStructure, SplittingIntoRowsAddsARowOnlyWhereNoBoundaryLiesAtTheMiddle) {
    // A one-row cell: its row is cut in two halves.
    const auto table = editableTable({"ab"}, {}, {}, {30});
    const TQGridRect selected = table->splitCellsHorizontallyFromStart(*specAt(*table, 0, 0), *specAt(*table, 0, 0));
    // Only a is cut, so b has to stretch over both new rows. The returned rectangle covers both
    // halves of a.
    EXPECT_EQ(table->grid()->rows(), (std::vector<double>{15, 15}));
    EXPECT_EQ(pictureOf(*table), (Picture{"ab", ".b"}));
    EXPECT_TRUE(sameRect(selected, TQGridRectMake(0, 0, 1, 2)));
    EXPECT_TRUE(sameRect(table->cellAtGridPoint({1, 0})->gridRect(), TQGridRectMake(1, 0, 1, 2)));

    // A cell over two equal rows is split at their boundary.
    const auto tall = editableTable({"ab", "ac"});
    // The middle of a, 20 of 40, is already the line between the rows, so the grid stays as it is.
    tall->splitCellsHorizontallyFromStart(*specAt(*tall, 0, 0), *specAt(*tall, 0, 0));
    EXPECT_EQ(tall->grid()->rows(), (std::vector<double>{20, 20}));
    EXPECT_EQ(pictureOf(*tall), (Picture{"ab", ".c"}));

    // Side by side: the same over columns; both halves keep the cell's lines.
    const auto wide = editableTable({"a", "b"}, {}, {40});
    wide->splitCellsVerticallyFromStart(*specAt(*wide, 0, 1), *specAt(*wide, 0, 1));
    EXPECT_EQ(wide->grid()->columns(), (std::vector<double>{20, 20}));
    EXPECT_EQ(pictureOf(*wide), (Picture{"aa", "b."}));
    EXPECT_TRUE(wide->cellAtGridPoint({1, 1})->leadingLine()->isEqual(*wide->cellAtGridPoint({0, 1})->leadingLine()));
}

TEST(TableStructure, AnInsertedRowRepeatsTheMergesOfTheRowAbove) {
    const auto table = editableTable({"aab", "cde"});
    table->insertRowAtRowIndex(1);
    EXPECT_EQ(pictureOf(*table), (Picture{"aab", "...", "cde"}));
    // The picture shows three dots and can't tell where the new cells end; the rectangle and
    // pointer checks prove one cell two columns wide under a and a separate one under b.
    EXPECT_TRUE(sameRect(table->cellAtGridPoint({0, 1})->gridRect(), TQGridRectMake(0, 1, 2, 1)));
    EXPECT_NE(table->cellAtGridPoint({0, 1}), table->cellAtGridPoint({2, 1}));
    EXPECT_EQ(table->grid()->rows()[1], TQTableGrid::kNewRowHeight);

    table->addRow();
    EXPECT_EQ(table->gridSize().height, 4);
    table->insertColumnAtColumnIndex(0);
    EXPECT_EQ(table->gridSize().width, 4);
    EXPECT_FALSE(table->cellGrid().checkForNilPointers());
    EXPECT_EQ(table->grid()->columns().size(), 4u);
}

TEST(TableStructure, InsertionLinesDoNotCutMergedCells) {
    // a spans rows 1 to 3.
    const auto table = editableTable({"bc", "ad", "ae", "af", "gh"});
    struct Case {
        std::int64_t row, previous, next;
    } cases[] = {{0, 0, 1}, {1, 1, 4}, {2, 1, 4}, {3, 1, 4}, {4, 4, 5}, {7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(table->findNextInsertionRowWithRowIndex(c.row), c.next) << c.row;
        EXPECT_EQ(table->findPreviousInsertionRowWithRowIndex(c.row), c.previous) << c.row;
    }
    // Row 2 can't be separated without cutting a, so the block grows to rows 1 to 3 over both
    // columns.
    EXPECT_TRUE(sameRect(table->getMinDivisibleRowRectForLocation(2), TQGridRectMake(0, 1, 2, 3)));
    EXPECT_EQ(table->findNextInsertionColumnWithColumnIndex(static_cast<std::int64_t>(kNotFound)),
              static_cast<std::int64_t>(kNotFound));
    EXPECT_EQ(table->lineHeights(), (std::vector<std::int64_t>{1, 3, 1}));
}

TEST(TableStructure, DeletingWholeRowsOrColumns) {
    const auto table = editableTable({"abc", "def", "ghi"});
    bool full = false;
    EXPECT_TRUE(table->canDeleteCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 2, 2), &full));
    EXPECT_TRUE(full);
    // Selecting the whole table passes the check above and sets full, yet this call removes
    // nothing and returns an empty rectangle.
    EXPECT_TRUE(sameRect(table->deleteCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 2, 2)), TQGridRect{}));
    EXPECT_EQ(pictureOf(*table), (Picture{"abc", "def", "ghi"}));
    // Part of a row.
    EXPECT_TRUE(sameRect(table->deleteCellsFromStart(*specAt(*table, 0, 0), *specAt(*table, 1, 0)), TQGridRect{}));

    // The last row: the row now last is selected.
    EXPECT_TRUE(sameRect(table->deleteCellsFromStart(*specAt(*table, 0, 2), *specAt(*table, 2, 2)),
                         TQGridRectMake(0, 1, 3, 1)));
    EXPECT_EQ(pictureOf(*table), (Picture{"abc", "def"}));
    EXPECT_EQ(table->grid()->rows().size(), 2u);
    // A middle column: the one that took its place.
    EXPECT_TRUE(sameRect(table->deleteCellsFromStart(*specAt(*table, 1, 0), *specAt(*table, 1, 1)),
                         TQGridRectMake(1, 0, 1, 2)));
    // Rows 0 and 1 made up a whole column only because row 2 was already gone. The returned column
    // 1 now holds c and f.
    EXPECT_EQ(pictureOf(*table), (Picture{"ac", "df"}));
    EXPECT_EQ(table->grid()->columns().size(), 2u);
}

TEST(TableStructure, SubtablesAreCutAndPutBackByWholeRowsOrColumns) {
    const auto table = editableTable({"ab", "cd", "ee"}, {}, {10, 15}, {20, 30, 40});
    // A 1 by 1 rectangle spans neither the full width of 2 nor the full height of 3.
    EXPECT_THROW(table->subtableWithGridRect(TQGridRectMake(0, 0, 1, 1)), Exception);

    // Sorting rows: cut each, delete, put back in another order.
    const auto first = table->subtableWithGridRect(TQGridRectMake(0, 0, 2, 1));
    const auto last = table->subtableWithGridRect(TQGridRectMake(0, 2, 2, 1));
    EXPECT_EQ(pictureOf(*last), (Picture{"ee"}));
    // The lower row goes first so that index 0 still names the same row; the other way round, row
    // 2 would have moved to 1. Heights travel with the cut pieces, so 20, 30, 40 ends as 40, 30,
    // 20.
    table->deleteRowsInRange(MakeRange(2, 1));
    table->deleteRowsInRange(MakeRange(0, 1));
    table->insertEditableTableAtRow(*last, 0);
    table->insertEditableTableAtRow(*first, 2);
    EXPECT_EQ(pictureOf(*table), (Picture{"ee", "cd", "ab"}));
    EXPECT_EQ(table->grid()->rows(), (std::vector<double>{40, 30, 20}));
    EXPECT_EQ(table->lineHeights(), (std::vector<std::int64_t>{1, 1, 1}));

    const auto column = table->subtableWithGridRect(TQGridRectMake(1, 0, 1, 3));
    // A piece one column wide doesn't fit a table of two columns, nor a piece one row high a table
    // of three rows. Both calls throw and leave the picture unchanged.
    EXPECT_THROW(table->insertEditableTableAtRow(*column, 0), Exception);
    EXPECT_THROW(table->insertEditableTableAtColumn(*first, 0), Exception);
    EXPECT_EQ(pictureOf(*table), (Picture{"ee", "cd", "ab"}));
}

}  // namespace
}  // namespace kavrit
