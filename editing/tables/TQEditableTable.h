#pragma once
// The editable model of one table: the row groups (bands) of its run of table characters joined
// into one grid. Every table edit works on it, and it goes back into the text as the smallest
// bands its cells allow (decompose).
//
// Positions. A grid point is (column, row) of the whole table; column 0 is the leading column (the
// rightmost one of a right-to-left table), row 0 the top row. From outside a cell is named by a
// cell spec whose table offset is the band index (counted from the table's first character) and
// whose rectangle's y counts from the band's first row; lineHeights holds the band division that
// converts the two. It is worked out when the model is made and by the operations that rebuild it
// (sub-tables, row and column deletion and insertion of sub-tables); merging, splitting, inserting
// a row or column and deleting cells keep the division from before until the model is written back
// and read again. A selection is two specs; its rectangle is the smallest one holding both cells
// (not widened for merged cells that stick out of it).
//
// Cell order (cell indexes, next and previous cell): by the top row, then by the leading column.
//
// Ownership: cells() owns every cell the model made, also those merged away or deleted, until
// rebuildCellList; the cell grid refers to them without owning them and says which belong to the
// table. The structure operations (TQEditableTableStructure.cpp) keep the table grid's sizes, the
// cell grid's slots and each cell's rectangle in step; a new cell is a copy of a neighbour or of
// the cell it comes from.
//
// Indexes and rectangles passed in are not checked against the table except where said; nothing
// outside the grid is read or written. Main thread only.

#include "editing/tables/TQCellGrid.h"

#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"

#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kavrit {

class TQBackgroundColor;
class TQColorValue;

// The border edges of a cell selection as the table palette names them. left, right and the
// diagonals are as the user sees them; a right-to-left table swaps left with right and the two
// diagonals before using the set.
struct TQTableBorderSet {
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    bool horizontal = false;  // the selection's inner horizontal lines
    bool vertical = false;    // the selection's inner vertical lines
    bool diagonalLTR = false;
    bool diagonalRTL = false;
};

using TQCellSpecRef = Ref<const TQCellSpec>;

class TQEditableTable final : public Object {
public:
    // No cells, no bands, an empty grid, identification 0.
    TQEditableTable();
    // The table around the offset (the run of table characters sharing the identification of the
    // one there), band by band; a zero-length range gives an empty model.
    TQEditableTable(std::uint64_t tableOffset, const AttributedString& string);
    // A sub-table: takes the grids and the cells; identification 0.
    TQEditableTable(Ref<TQTableGrid> grid, TQCellGrid cellGrid, std::vector<Ref<TQTableCell>> cells);

    // Appends a band below the rows present: copies of its cells moved down. The first band gives
    // the grid (columns, rows, leading space, direction) and the identification. A later band of
    // another identification or another number of columns is refused: logged, false.
    bool addTable(const TQTable& table);

    // ---- Queries

    const Ref<TQTableGrid>& grid() const { return grid_; }
    const TQCellGrid& cellGrid() const { return cellGrid_; }
    const std::vector<Ref<TQTableCell>>& cells() const { return cells_; }
    const std::vector<std::int64_t>& lineHeights() const { return lineHeights_; }
    std::uint64_t tableIdentification() const { return tableIdentification_; }
    TQGridSize gridSize() const { return cellGrid_.gridSize(); }

    // The cell covering the slot; null outside the grid.
    TQTableCell* cellAtGridPoint(TQGridPoint point) const { return cellGrid_.valueAtGridPoint(point); }
    // The cell covering the top-left slot of the cell description's rectangle; null for none.
    TQTableCell* tableCellWithSpec(const TQCellSpec* spec) const;
    TQCellSpecRef cellSpecFromGridRect(TQGridRect rect) const;
    TQGridRect gridRectFromCellSpec(const TQCellSpec& spec) const;
    TQGridRect getUnionGridRectForStart(const TQCellSpec& start, const TQCellSpec& end) const;
    // The specs of the cells at the rectangle's top-left and bottom-right slots (null outside).
    void getSpecsForGridRect(TQGridRect rect, TQCellSpecRef& start, TQCellSpecRef& end) const;
    // The distinct cells met in rows first to end (exclusive), rows from the top, columns from the
    // leading side, their specs moved by the offset (absolute text offsets).
    std::vector<TQCellSpecRef> cellSpecsForStartRow(std::int64_t first, std::int64_t end,
                                                    std::uint64_t tableOffset) const;
    // The distinct cells met in the selection rectangle, in slot order.
    std::vector<TQCellSpecRef> getSelectionSpecsForStart(const TQCellSpec& start, const TQCellSpec& end) const;
    std::vector<TQTableCell*> getSelectionCellsForStart(const TQCellSpec& start, const TQCellSpec& end) const;

    // Cell order. indexOfCell of a cell not in the grid is kNotFound; cellAtIndex past the last
    // cell is null.
    std::uint64_t indexOfCell(const TQTableCell* cell) const;
    TQTableCell* cellAtIndex(std::uint64_t index) const;
    std::uint64_t indexOfCellSpec(const TQCellSpec& spec) const;
    TQCellSpecRef cellSpecForCellIndex(std::uint64_t index) const;
    // Visits the cells in cell order with their indexes until the function answers false.
    void cellIndexBottleneck(const std::function<bool(TQTableCell* cell, std::uint64_t index)>& fn) const;

    // The next (previous) cell in cell order; null at the end (at the start without roll-over; with
    // it the cell at the bottom-right slot).
    TQCellSpecRef getNextCell(const TQCellSpec& spec) const;
    TQCellSpecRef getPrevCellRollOver(const TQCellSpec& spec, bool rollOver) const;
    // By arrow direction: 1 right (next cell), 2 left (previous cell), swapped in a right-to-left
    // table; 4 the cell below; any other the cell above. Null outside the table.
    TQCellSpecRef getNextCellWithDirection(const TQCellSpec& spec, int direction) const;

    // vertical: some cell of the selection rectangle does not span its width; horizontal: its
    // height.
    void hasEdgesInSelectionStart(const TQCellSpec& start, const TQCellSpec& end, bool& vertical,
                                  bool& horizontal) const;
    // The first chosen line of the selection, as the palette shows it; null when there is none.
    Ref<const TQCellBorder> getFirstEdgeInSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                                         TQTableBorderSet borderSet) const;

    const TQParagraphDirection* getTableDirection() const;
    // Mirrors the table: columns keep their order from the leading side.
    void setTableDirection(const TQParagraphDirection* direction);

    // ---- Attribute setters: every cell met in the selection rectangle

    void setCellPaddingForStart(const TQCellSpec& start, const TQCellSpec& end, double cellPadding);
    // 0 top, 1 middle, 2 bottom, 3 justify.
    void setCellVerticalAlignmentForStart(const TQCellSpec& start, const TQCellSpec& end,
                                          std::int32_t verticalAlignment);
    void setCellBackgroundColorForStart(const TQCellSpec& start, const TQCellSpec& end,
                                        Ref<const TQBackgroundColor> backgroundColor);
    // One property of the chosen lines (see TQTableBorderSet): the selection's own edges and the
    // facing lines of the cells just outside them, so both sides of an edge agree. A missing line
    // counts as an undrawn black line of width 1.
    void setCellBorderTypeForSelectionStart(const TQCellSpec& start, const TQCellSpec& end, std::int32_t borderType,
                                            TQTableBorderSet selectedBorders);
    void setCellBorderWidthForSelectionStart(const TQCellSpec& start, const TQCellSpec& end, double borderWidth,
                                             TQTableBorderSet selectedBorders);
    void setCellBorderColorForSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                             Ref<const TQColorValue> borderColor, TQTableBorderSet selectedBorders);

    // ---- Back to text

    // One row group a band, the smallest bands the cells allow, computed from the grid. A cell
    // that still equals the text's cell it was read from, at the same place in its band, is given
    // back as that cell (with its rendering cache); the others as copies.
    std::vector<Ref<const TQTable>> decompose() const;
    // The largest lead bleed of the cells of column 0, the largest trail bleed of those of the
    // last column; 0 for an empty grid.
    double calculateLeadingBleed() const;
    double calculateTrailingBleed() const;
    void rebuildLineHeights();
    // The distinct cells of the grid, column by column; cells no longer in the grid go.
    void rebuildCellList();

    // ---- Structure operations (TQEditableTableStructure.cpp)

    // The specs differ and every cell met in the selection rectangle lies inside it.
    bool canMergeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end) const;
    // The top-left cell takes the whole rectangle (with mergeContents also the others' texts, one
    // paragraph each); the grid lines left unused go. The merged cell's spec, null when the cells
    // cannot be merged.
    TQCellSpecRef mergeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, bool mergeContents);
    // Every cell met lies inside the rectangle and it is whole rows or whole columns; fullTable
    // tells whether it is both.
    bool canDeleteCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, bool* fullTable) const;
    // Removes the whole rows (columns) of the selection; the rectangle to select after, the row
    // (column) that took their place. (0, 0, 0, 0) and nothing changed when the selection is not
    // whole rows or columns, or is the whole table.
    TQGridRect deleteCellsFromStart(const TQCellSpec& start, const TQCellSpec& end);
    // Removes the grid lines no cell edge uses; each removed column (row) gives its extent to the
    // one before it.
    void optimizeGrid();
    // Every cell met is cut in two at half its height (width); a row (column) is cut where no
    // boundary lies there. The rectangle to select.
    TQGridRect splitCellsHorizontallyFromStart(const TQCellSpec& start, const TQCellSpec& end);
    TQGridRect splitCellsVerticallyFromStart(const TQCellSpec& start, const TQCellSpec& end);
    // A row (column) at the line, of copies of the cells of the row above (the column before; row
    // or column 0 at line 0) with empty texts; merged cells stay merged. The line must not cut a
    // merged cell (findNextInsertionRowWithRowIndex); a line outside the table changes nothing.
    void insertRowAtRowIndex(std::int64_t row);
    void addRow();
    void insertColumnAtColumnIndex(std::int64_t column);
    // Lines at which a row (column) goes in without cutting a merged cell: above the row's cells
    // (below them). An index past the last row (column), and kNotFound for columns, is answered
    // as it is.
    std::int64_t findPreviousInsertionRowWithRowIndex(std::int64_t row) const;
    std::int64_t findNextInsertionRowWithRowIndex(std::int64_t row) const;
    std::int64_t findNextInsertionColumnWithColumnIndex(std::int64_t column) const;
    // The smallest run of whole rows (columns) around the row (column) that the cells let go as a
    // unit.
    TQGridRect getMinDivisibleRowRectForLocation(std::int64_t row) const;
    TQGridRect getMinDivisibleColumnRectForLocation(std::int64_t column) const;
    // The selection's columns get their mean width; rows firstRow to endRow (exclusive), when
    // there are at least two, the height.
    void equalizeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, std::int64_t firstRow,
                                std::int64_t endRow, double rowHeight);
    void setColumnWidthIndex(double width, std::int64_t column);
    void setRowHeightIndex(double height, std::int64_t row);
    // A new table of copies of the rectangle's rows (columns): it must be whole rows or whole
    // columns, else kInternalInconsistencyException. No cell may cross its edges.
    Ref<TQEditableTable> subtableWithGridRect(TQGridRect rect) const;
    void deleteRowsInRange(Range range);
    void deleteColumnsInRange(Range range);
    // Copies of the sub-table's cells and its rows (columns) at the line; a sub-table of another
    // number of columns (rows) raises kInternalInconsistencyException.
    void insertEditableTableAtRow(const TQEditableTable& subtable, std::int64_t row);
    void insertEditableTableAtColumn(const TQEditableTable& subtable, std::int64_t column);

    QString className() const override { return QStringLiteral("TQEditableTable"); }

private:
    // The distinct cells met in the rectangle, in slot order.
    std::vector<TQTableCell*> distinctCellsInRect(TQGridRect rect) const;
    TQGridRect selectionRect(const TQCellSpec& start, const TQCellSpec& end) const;
    TQCellSpecRef specOfCell(const TQTableCell* cell) const;
    // The set with left and right and the diagonals as leading, trailing, ascending, descending.
    TQTableBorderSet mirroredForDirection(TQTableBorderSet set) const;
    void setBordersForSelection(const TQCellSpec& start, const TQCellSpec& end, TQTableBorderSet selected,
                                const std::function<Ref<const TQCellBorder>(const TQCellBorder&)>& change);
    // A copy of the cell with empty contents (the end-of-text string with the attributes of the
    // source's first character, less its inline ones) at the rectangle, owned and stored.
    TQTableCell* addEmptyCopyOfCellAtRect(const TQTableCell& source, TQGridRect rect);
    TQGridRect splitCells(const TQCellSpec& start, const TQCellSpec& end, bool vertically);

    std::vector<Ref<TQTableCell>> cells_;
    // The text's cell each cell read from a band was copied from.
    std::unordered_map<const TQTableCell*, Ref<const TQTableCell>> originals_;
    std::vector<std::int64_t> lineHeights_;
    TQCellGrid cellGrid_;
    Ref<TQTableGrid> grid_;
    std::uint64_t tableIdentification_ = 0;
};

}  // namespace kavrit
