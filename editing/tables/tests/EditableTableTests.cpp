/*
 * Checks the editable model of a table: reading bands (the grids of single table characters) into
 * one grid, changing cells there and decomposing the grid into bands again. Tables are drawn as
 * strings, one a row, in which a repeated letter is one merged cell, and specAt takes column, then
 * row. Other tests cover the order of cells, arrow moves and borders, where the table's direction
 * decides which column or line is meant. Null stands for no such cell or edge.
 */
#include "editing/tables/TQEditableTable.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace tables_test;

std::vector<std::int64_t> bandHeights(const std::vector<Ref<const TQTable>>& bands) {
    std::vector<std::int64_t> heights;
    for (const auto& band : bands) heights.push_back(band->grid()->gridSize().height);
    return heights;
}

TEST(EditableTable, DecomposesIntoTheSmallestBands) {
    // One table character holding two rows that no cell joins.
    const auto whole = tableParts({"ab", "cd"});
    const auto oneBand = makeRef<TQTable>(whole.cells, *whole.grid, 0, 0, whole.identification);
    const auto table = makeRef<TQEditableTable>(0, *textOfBands({oneBand}));
    // The height read in is still that of the single two-row character; only decompose finds that
    // the rows can part.
    EXPECT_EQ(table->lineHeights(), (std::vector<std::int64_t>{2}));
    const auto bands = table->decompose();
    EXPECT_EQ(bandHeights(bands), (std::vector<std::int64_t>{1, 1}));
    for (const auto& band : bands) EXPECT_EQ(band->identification(), whole.identification);

    // Minimal bands come back as they were.
    const auto parts = tableParts({"aab", "cdd", "cef"}, {}, {10, 15, 20}, {20, 30, 40});
    const auto minimal = TQTableRowGroupsByDecomposing(parts);
    // c spans rows 1-2, so the bands have one and two rows. Reading them and decomposing again
    // must give equal bands, compared by content and not by pointer.
    const auto again = makeRef<TQEditableTable>(1, *textOfBands(minimal))->decompose();
    ASSERT_EQ(again.size(), minimal.size());
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_TRUE(again[i]->isDeeplyEqual(*minimal[i], false)) << i;
}

TEST(EditableTable, UnchangedCellsGoBackAsTheCellsOfTheText) {
    const auto bands = TQTableRowGroupsByDecomposing(tableParts({"ab", "cd", "ef"}));
    const auto table = makeRef<TQEditableTable>(0, *textOfBands(bands));
    table->cellAtGridPoint({1, 0})->setCellPadding(5);
    // Joins c and e down column 0. The rows now read ab, cd, cf, so the second band holds c, d and
    // f in that order, which the indexes below rely on.
    ASSERT_TRUE(table->mergeCellsFromStart(*specAt(*table, 0, 1), *specAt(*table, 0, 2), false));
    const auto again = table->decompose();
    ASSERT_EQ(again.size(), 2u);
    // Pointers are compared here: an untouched cell must be the very object the text holds, not an
    // equal copy.
    EXPECT_EQ(again[0]->cells()[0], bands[0]->cells()[0]);
    EXPECT_NE(again[0]->cells()[1], bands[0]->cells()[1]);  // its padding changed
    EXPECT_EQ(again[0]->cells()[1]->cellPadding(), 5.0);
    EXPECT_NE(again[1]->cells()[0], bands[1]->cells()[0]);  // it spans two rows now
    EXPECT_EQ(again[1]->cells()[1], bands[1]->cells()[1]);  // d, still at the top of its band
    // f itself was not edited, but its row within the band went from 0 to 1, so the old cell
    // object no longer fits.
    EXPECT_NE(again[1]->cells()[2], bands[2]->cells()[1]);  // f, one row lower in its band
}

TEST(EditableTable, ACellMergedAcrossTwoBandsMakesOneBandLess) {
    const auto table = editableTable({"ab", "cd", "ef"});
    ASSERT_EQ(table->decompose().size(), 3u);
    // The joined cell ties rows 1 and 2 together, so no band can end between them: three bands of
    // one row become heights 1 and 2.
    ASSERT_TRUE(table->mergeCellsFromStart(*specAt(*table, 0, 1), *specAt(*table, 0, 2), false));
    EXPECT_EQ(bandHeights(table->decompose()), (std::vector<std::int64_t>{1, 2}));
}

TEST(EditableTable, BandsOfAnotherTableAreRefused) {
    const LogCapture log;
    const auto parts = tableParts({"ab"});
    const auto first = TQTableRowGroupsByDecomposing(parts).front();
    TQEditableTable table;
    ASSERT_TRUE(table.addTable(*first));
    // An empty model takes its identification from the first band; later bands are measured
    // against it.
    EXPECT_EQ(table.tableIdentification(), parts.identification);

    const auto otherIdentification = TQTableRowGroupsByDecomposing(tableParts({"cd"})).front();
    auto narrower = tableParts({"c"});
    narrower.identification = parts.identification;
    const auto otherColumns = TQTableRowGroupsByDecomposing(narrower).front();
    // Each band differs in one respect: the first has two columns but another identification, the
    // second the right identification but one column. Each refusal logs one message and leaves the
    // picture as it was.
    for (const auto& band : {otherIdentification, otherColumns}) EXPECT_FALSE(table.addTable(*band));
    EXPECT_EQ(pictureOf(table), (Picture{"ab"}));
    EXPECT_EQ(log.messages(), QStringList(2, QStringLiteral("tried to concat tables...")));
}

TEST(EditableTable, CellOrderAndSteppingFromCellToCell) {
    // a spans two rows; cell order is a b c d e.
    const auto table = editableTable({"abc", "ade"});
    const auto first = specAt(*table, 0, 0);
    const auto last = specAt(*table, 2, 1);
    // Merged a counts once, at its first row, so row 1 starts with d: a 0, b 1, c 2, d 3, e 4.
    EXPECT_EQ(table->indexOfCellSpec(*specAt(*table, 1, 1)), 3u);
    EXPECT_EQ(textOf(table->cellAtIndex(2)), QStringLiteral("c"));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);

    EXPECT_EQ(table->getNextCell(*last), nullptr);
    // The step from c goes to d and passes over a, which also fills column 0 of row 1 but had its
    // turn in row 0.
    EXPECT_EQ(textOf(table->tableCellWithSpec(table->getNextCell(*specAt(*table, 2, 0)).get())), QStringLiteral("d"));
    EXPECT_EQ(table->getPrevCellRollOver(*first, false), nullptr);
    // With true the step before the first cell wraps to the last one; with false it ends in null.
    EXPECT_EQ(textOf(table->tableCellWithSpec(table->getPrevCellRollOver(*first, true).get())), QStringLiteral("e"));
    EXPECT_EQ(textOf(table->tableCellWithSpec(table->getPrevCellRollOver(*specAt(*table, 1, 1), false).get())),
              QStringLiteral("c"));

    // A cell that left the grid has no index.
    const auto merged = editableTable({"ab"});
    TQTableCell* gone = merged->cellAtGridPoint({1, 0});
    merged->mergeCellsFromStart(*specAt(*merged, 0, 0), *specAt(*merged, 1, 0), false);
    EXPECT_EQ(merged->indexOfCell(gone), kNotFound);
    EXPECT_EQ(merged->indexOfCell(merged->cellAtGridPoint({0, 0})), 0u);
}

TEST(EditableTable, ArrowDirectionsFollowTheTableDirection) {
    // From e in the middle of the table.
    struct Case {
        bool isRTL;
        // 1 is right, 2 left, 3 up and 4 down as seen on the screen. In a right-to-left table
        // column 0 lies at the right, so 1 leads from e to d, the lower column.
        int direction;
        const char* to;
    } cases[] = {
        {false, 1, "f"}, {false, 2, "d"}, {true, 1, "d"}, {true, 2, "f"}, {false, 4, "h"}, {false, 3, "b"},
    };
    for (const Case& c : cases) {
        const auto table = editableTable({"abc", "def", "ghi"}, {}, {}, {}, c.isRTL);
        const auto to = table->getNextCellWithDirection(*specAt(*table, 1, 1), c.direction);
        EXPECT_EQ(textOf(table->tableCellWithSpec(to.get())), QString::fromLatin1(c.to))
            << c.isRTL << " " << c.direction;
    }
    const auto table = editableTable({"ab"});
    // A table of one row has nothing above or below, and the move does not wrap.
    EXPECT_EQ(table->getNextCellWithDirection(*specAt(*table, 0, 0), 3), nullptr);
    EXPECT_EQ(table->getNextCellWithDirection(*specAt(*table, 0, 0), 4), nullptr);
}

TEST(EditableTable, ALeftBorderAlsoSetsTheFacingLineOutsideTheSelection) {
    // The selection is b over rows 0-1 of column 1; a and d face its left edge in a left-to-right
    // table, c and f its left-hand edge (the trailing one) in a right-to-left table.
    struct Case {
        bool isRTL;
        std::vector<std::pair<char, const char*>> changed;  // cell, "leading" or "trailing"
    } cases[] = {
        {false, {{'a', "trailing"}, {'d', "trailing"}, {'b', "leading"}, {'e', "leading"}}},
        {true, {{'c', "leading"}, {'f', "leading"}, {'b', "trailing"}, {'e', "trailing"}}},
    };
    for (const Case& c : cases) {
        const auto table = editableTable({"abc", "def"}, {}, {}, {}, c.isRTL);
        TQTableBorderSet left;
        left.left = true;
        // The edge is shared by two columns of cells, so both sides get the width: in a
        // left-to-right table the leading lines of b and e and the trailing lines of a and d.
        table->setCellBorderWidthForSelectionStart(*specAt(*table, 1, 0), *specAt(*table, 1, 1), 4.0, left);
        for (std::int64_t y = 0; y < 2; ++y)
            for (std::int64_t x = 0; x < 3; ++x) {
                const TQTableCell* cell = table->cellAtGridPoint({x, y});
                const char letter = textOf(cell).toLatin1()[0];
                // Matches neither side, so a cell that is not listed must have kept both lines.
                // Every cell is tested, which also catches a width set on the wrong side.
                std::string expected = "none";
                for (const auto& [which, side] : c.changed)
                    if (which == letter) expected = side;
                EXPECT_EQ(cell->leadingLine()->width() == 4.0, expected == "leading") << c.isRTL << letter;
                EXPECT_EQ(cell->trailingLine()->width() == 4.0, expected == "trailing") << c.isRTL << letter;
                EXPECT_EQ(cell->topLine()->width(), 1.0);
            }
        EXPECT_EQ(table->getFirstEdgeInSelectionStart(*specAt(*table, 1, 0), *specAt(*table, 1, 1), left)->width(),
                  4.0);
    }
}

TEST(EditableTable, InnerEdgesOfASelection) {
    const auto table = editableTable({"aab", "aac"});
    // Both start as true so that the false results can only come from the call.
    bool vertical = true, horizontal = true;
    table->hasEdgesInSelectionStart(*specAt(*table, 0, 0), *specAt(*table, 1, 1), vertical, horizontal);
    EXPECT_FALSE(vertical);
    EXPECT_FALSE(horizontal);
    // Now the selection is the whole table: a vertical edge runs between a and the last column, a
    // horizontal one between b and c.
    table->hasEdgesInSelectionStart(*specAt(*table, 0, 0), *specAt(*table, 2, 1), vertical, horizontal);
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(horizontal);
    TQTableBorderSet inner;
    inner.horizontal = true;
    // The selection lies wholly inside a, so there is no inner line to return.
    EXPECT_EQ(table->getFirstEdgeInSelectionStart(*specAt(*table, 0, 0), *specAt(*table, 1, 1), inner), nullptr);
}

}  // namespace
}  // namespace kavrit
