#pragma once
// The occupancy map of an editable table: one slot per (column, row) of the table grid, each
// referring to the cell that covers it; a merged cell is referred to from every slot of its
// rectangle. The grid does not own the cells (the editable table's cell list keeps them alive; a
// cell leaves the grid before the list drops it) and knows nothing of their contents or borders.
// It answers which cell covers a slot, moves rows and columns of slots and writes back into each
// cell the rectangle its slots describe.
//
// A well-formed grid has no empty slot, and the slots of one cell form the rectangle stored in
// that cell. The operations that move slots end by re-deriving every cell's rectangle
// (adjustCellGridRectsToGrid); removeRow and removeColumn leave that to their caller. Every slot
// row is its own block: rows are moved, dropped and added without touching the others.
//
// Points, rows and columns outside the grid are answered with nothing and change nothing.
// Main thread only.

#include "base/TQValueTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTableCell;
class TQCellGridEnumerator;

class TQCellGrid {
public:
    // Size (0, 0), no slots.
    TQCellGrid() = default;

    TQGridSize gridSize() const { return size_; }

    // Grows each dimension to the larger of the current and the given one; new slots are empty.
    // The grid never shrinks here.
    void resizeGrid(TQGridSize size);
    // Grows the grid to cover the rectangle, then stores the cell (not retained) in its slots.
    // Cell rectangles are not re-derived.
    void setValueForGridRect(TQTableCell* cell, TQGridRect rect);
    // The cell of the slot; null for an empty slot or a point outside the grid.
    TQTableCell* valueAtGridPoint(TQGridPoint point) const;
    // Walks the slots of the rectangle; the grid must outlive the enumerator.
    TQCellGridEnumerator cellEnumeratorWithGridRect(TQGridRect rect) const;

    // Sets each cell's rectangle from the extent of its slots, measured along the row and the
    // column of the first slot it is met at (rows from the top, columns from the leading side).
    void adjustCellGridRectsToGrid();
    // Whether the column (row) line is the edge of some cell: line c lies between column c - 1 and
    // column c. Line 0 of a non-empty grid is always used; an empty slot counts as a rectangle of
    // zeros.
    bool columnIsUsed(std::int64_t line) const;
    bool rowIsUsed(std::int64_t line) const;

    // Row (column) index + 1 becomes a copy of the row (column) at index: every cell covering it
    // now covers one more; the rows after it move down by one.
    void splitRowAtIndex(std::int64_t index);
    void splitColumnAtIndex(std::int64_t index);
    // Opens count empty rows (columns) at the index (at most the height or width). A merged cell
    // crossing the index keeps its slots on both sides; its rectangle then covers the part before
    // the gap. Filling the gap is the caller's job.
    void insertEmptyRowsAtRow(std::int64_t count, std::int64_t row);
    void insertEmptyColumnsAtColumn(std::int64_t count, std::int64_t column);
    // Removes whole rows (x 0 and the full width; a rectangle of the whole grid counts as rows) or
    // whole columns (y 0 and the full height). Any other rectangle changes nothing: false.
    bool removeRowsAndColumnsInGridRect(TQGridRect rect);
    // One row (column) of slots, without re-deriving the rectangles.
    void removeRow(std::int64_t row);
    void removeColumn(std::int64_t column);

    // Whether some slot is empty (false for an empty grid).
    bool checkForNilPointers() const;
    // Row by row: "row: N" then "col: N-<cell>, " (or "nil, ") for each column, "\n" at the end.
    QString description() const;

private:
    bool contains(TQGridPoint point) const {
        return point.x >= 0 && point.y >= 0 && point.x < size_.width && point.y < size_.height;
    }
    TQTableCell* at(std::int64_t x, std::int64_t y) const {
        return rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }

    std::vector<std::vector<TQTableCell*>> rows_;  // rows_[y][x]
    TQGridSize size_{0, 0};
};

// Walks the slots of a rectangle row by row from the top, left to right within a row: a cell
// covering several slots is met once a slot. nextCell is null at an empty slot and at a slot
// outside the grid, and stays null once the rectangle is done.
class TQCellGridEnumerator {
public:
    TQCellGridEnumerator(const TQCellGrid& cellGrid, TQGridRect gridRect) : cellGrid_(&cellGrid), gridRect_(gridRect) {}
    TQTableCell* nextCell();

private:
    const TQCellGrid* cellGrid_;  // not owned
    TQGridRect gridRect_;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

}  // namespace kavrit
