// The structure operations of the editable table: merging, deleting, splitting and inserting
// cells, rows and columns, equalizing, and sub-tables. Each keeps the table grid's sizes, the
// cell grid's slots and the cells' rectangles in step.

#include "editing/tables/TQEditableTable.h"

#include "model/content/TQInlineRunAttributes.h"

#include "base/TQSpecialStrings.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
#include <unordered_set>

namespace kavrit {

namespace {

bool isWholeRows(TQGridRect u, TQGridSize size) { return u.origin.x == 0 && u.size.width == size.width; }
bool isWholeColumns(TQGridRect u, TQGridSize size) { return u.origin.y == 0 && u.size.height == size.height; }

// The attributes a new cell's empty text takes from its source cell's first character.
Ref<AttributedString> emptyContentsLike(const TQTableCell& source) {
    // Without a first character there are no attributes to take, so the new text gets an empty
    // dictionary. It still holds the end-of-text string that mergeCellsFromStart drops from each
    // cell's text.
    const Ref<AttributedString> contents = source.contents();
    const Ref<Dictionary> attributes = contents && contents->length() > 0
                                           ? dictionaryByRemovingInlineAttributes(*contents->attributesAtIndex(0), true)
                                           : Dictionary::make();
    return AttributedString::make(eotString(), attributes);
}

}  // namespace

// Puts a textless copy of source in both stores. cells_ takes a reference, so the returned pointer
// stays valid after copy goes out of scope. Cells that held slots inside rect keep their own
// rects, which is why splitCells shrinks the divided cell first.
TQTableCell* TQEditableTable::addEmptyCopyOfCellAtRect(const TQTableCell& source, TQGridRect rect) {
    Ref<TQTableCell> copy = source.copy();
    copy->setContents(*emptyContentsLike(source));
    copy->setGridRect(rect);
    cellGrid_.setValueForGridRect(copy.get(), rect);
    cells_.push_back(copy);
    return copy.get();
}

// ---- Merging

bool TQEditableTable::canMergeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end) const {
    if (start.isEqualToCellSpec(&end)) return false;
    const TQGridRect u = selectionRect(start, end);
    const std::vector<TQTableCell*> cells = distinctCellsInRect(u);
    // A cell lies inside u exactly when joining it to u leaves u unchanged. With u over columns 0
    // and 1, a cell over columns 1 and 2 widens the union to three, and the merge is refused. The
    // empty list is tested apart because all_of accepts it.
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [u](const TQTableCell* cell) {
        return TQGridRectsEqual(TQGridRectUnion(u, cell->gridRect()), u);
    });
}

// The cell at the selection's top-left corner survives and grows over the whole rect. With
// mergeContents false it keeps its own text and the other texts are not carried over. Returns
// null, with nothing changed, when the merge is refused.
TQCellSpecRef TQEditableTable::mergeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, bool mergeContents) {
    if (!canMergeCellsFromStart(start, end)) return nullptr;
    const TQGridRect u = selectionRect(start, end);
    const std::vector<TQTableCell*> cells = distinctCellsInRect(u);
    TQTableCell* target = cellAtGridPoint(u.origin);
    if (mergeContents) {
        // Each cell's text (its contents less the final end-of-text character) one paragraph.
        auto gathered = AttributedString::make();
        for (const TQTableCell* cell : cells) {
            const Ref<AttributedString> contents = cell->contents();
            // A length below 2 means no text besides the end-of-text character, so empty cells add
            // no blank paragraph: A, nothing and B give A, a carriage return, B and one
            // end-of-text character.
            if (contents->length() < 2) continue;
            if (gathered->length() > 0)
                gathered->appendAttributedString(
                    AttributedString(QStringLiteral("\r"), gathered->attributesAtIndex(gathered->length() - 1)));
            gathered->appendAttributedString(*contents->attributedSubstringFromRange({0, contents->length() - 1}));
        }
        if (gathered->length() > 0) {
            gathered->appendAttributedString(
                AttributedString(eotString(), gathered->attributesAtIndex(gathered->length() - 1)));
            target->setContents(*gathered);
        }
    }
    // Slots and rect must both cover u before optimizeGrid looks for unused lines. The spec is
    // asked for last, because dropped lines can change the target's position.
    cellGrid_.setValueForGridRect(target, u);
    target->setGridRect(u);
    optimizeGrid();
    return specOfCell(target);
}

// ---- Deleting

bool TQEditableTable::canDeleteCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, bool* fullTable) const {
    const TQGridRect u = selectionRect(start, end);
    const TQGridSize size = gridSize();
    const bool rows = isWholeRows(u, size), columns = isWholeColumns(u, size);
    // Written before either refusal, so a caller can tell a selection of the entire table from a
    // partial one whatever the result.
    if (fullTable) *fullTable = rows && columns;
    if (!rows && !columns) return false;
    for (const TQTableCell* cell : distinctCellsInRect(u))
        if (!TQGridRectsEqual(TQGridRectUnion(u, cell->gridRect()), u)) return false;
    return true;
}

// Deletes whole rows or columns and returns the rect that takes their place. The rect is empty
// when the deletion is refused, which includes a selection of the entire table, or when no cell is
// found there.
TQGridRect TQEditableTable::deleteCellsFromStart(const TQCellSpec& start, const TQCellSpec& end) {
    bool fullTable = false;
    if (!canDeleteCellsFromStart(start, end, &fullTable) || fullTable) return TQGridRect{};
    TQGridRect u = selectionRect(start, end);
    const bool rows = isWholeRows(u, gridSize());
    const auto location = static_cast<std::uint64_t>(rows ? u.origin.y : u.origin.x);
    const auto length = static_cast<std::uint64_t>(rows ? u.size.height : u.size.width);
    if (rows)
        grid_->removeRowsInRange(MakeRange(location, length));
    else
        grid_->removeColumnsInRange(MakeRange(location, length));
    cellGrid_.removeRowsAndColumnsInGridRect(u);
    // The row (column) that took the deleted ones' place, or the one before at the end.
    const TQGridSize size = gridSize();
    if (rows) {
        // Deleting rows 2 and 3 of four leaves a height of 2, so origin 2 is pulled back to row 1.
        // Deleting row 1 of four keeps origin 1, now the row that followed.
        if (u.origin.y >= size.height) u.origin.y = size.height - 1;
        u.size.height = 1;
    } else {
        if (u.origin.x >= size.width) u.origin.x = size.width - 1;
        u.size.width = 1;
    }
    // Looked up while u still matches the grid's numbering, since optimizeGrid may drop lines and
    // renumber the rest. The rects are read after it, so the returned union is in the final
    // numbering.
    const TQTableCell* first = cellAtGridPoint(u.origin);
    const TQTableCell* last = cellAtGridPoint({TQGridRectMaxX(u) - 1, TQGridRectMaxY(u) - 1});
    optimizeGrid();
    if (!first || !last) return TQGridRect{};
    return TQGridRectUnion(first->gridRect(), last->gridRect());
}

// Removes the lines the cell grid reports as unused, from both grids so that their line counts
// stay equal. Both lists are collected before anything is removed.
void TQEditableTable::optimizeGrid() {
    const TQGridSize size = gridSize();
    std::vector<std::int64_t> columns, rows;
    for (std::int64_t c = 0; c < size.width; ++c)
        if (!cellGrid_.columnIsUsed(c)) columns.push_back(c);
    for (std::int64_t r = 0; r < size.height; ++r)
        if (!cellGrid_.rowIsUsed(r)) rows.push_back(r);
    if (columns.empty() && rows.empty()) return;
    // Line 0 is always used, so every removed column (row) has one before it.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // The indices date from before any removal, so each is lowered by the number already
        // removed: unused columns 2, 4 and 5 are removed at 2, 3 and 3.
        const std::int64_t c = columns[k] - static_cast<std::int64_t>(k);
        cellGrid_.removeColumn(c);
        grid_->mergeColumn(static_cast<std::uint64_t>(c));
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::int64_t r = rows[k] - static_cast<std::int64_t>(k);
        cellGrid_.removeRow(r);
        grid_->mergeRow(static_cast<std::uint64_t>(r));
    }
    cellGrid_.adjustCellGridRectsToGrid();
}

// ---- Splitting

TQGridRect TQEditableTable::splitCells(const TQCellSpec& start, const TQCellSpec& end, bool vertically) {
    const TQTableCell* startCell = tableCellWithSpec(&start);
    const TQTableCell* endCell = tableCellWithSpec(&end);
    if (!startCell || !endCell) return TQGridRect{};
    const std::vector<TQTableCell*> cells = distinctCellsInRect(selectionRect(start, end));
    for (TQTableCell* cell : cells) {
        std::uint64_t line = 0;
        if (vertically) {
            if (grid_->splitVerticallyIfNeeded(cell->gridRect(), line))
                cellGrid_.splitColumnAtIndex(static_cast<std::int64_t>(line) - 1);
        } else if (grid_->splitHorizontallyIfNeeded(cell->gridRect(), line)) {
            cellGrid_.splitRowAtIndex(static_cast<std::int64_t>(line) - 1);
        }
        // Read only now, because the new line can widen this cell, and lines added for earlier
        // cells in the list can have moved or widened it.
        const TQGridRect r = cell->gridRect();
        const auto s = static_cast<std::int64_t>(line);
        const std::int64_t from = vertically ? r.origin.x : r.origin.y;
        const std::int64_t to = vertically ? TQGridRectMaxX(r) : TQGridRectMaxY(r);
        if (s <= from || s >= to) continue;  // no line inside the cell (rows or columns without extent)
        if (vertically) {
            cell->setGridRect(TQGridRectMake(r.origin.x, r.origin.y, s - r.origin.x, r.size.height));
            addEmptyCopyOfCellAtRect(*cell, TQGridRectMake(s, r.origin.y, to - s, r.size.height));
        } else {
            cell->setGridRect(TQGridRectMake(r.origin.x, r.origin.y, r.size.width, s - r.origin.y));
            addEmptyCopyOfCellAtRect(*cell, TQGridRectMake(r.origin.x, s, r.size.width, to - s));
        }
    }
    grid_->adjustGridMinimums();
    // The start and end cells with the cells that took their second halves.
    TQGridRect result = startCell->gridRect();
    for (const TQTableCell* cell : {startCell, endCell}) {
        const TQGridRect r = cell->gridRect();
        result = TQGridRectUnion(result, r);
        // After a split, the point just past the cell's far edge on the split axis lies in its
        // second half.
        const TQGridPoint next =
            vertically ? TQGridPoint{TQGridRectMaxX(r), r.origin.y} : TQGridPoint{r.origin.x, TQGridRectMaxY(r)};
        if (const TQTableCell* half = cellAtGridPoint(next)) result = TQGridRectUnion(result, half->gridRect());
    }
    return result;
}

TQGridRect TQEditableTable::splitCellsHorizontallyFromStart(const TQCellSpec& start, const TQCellSpec& end) {
    return splitCells(start, end, false);
}

TQGridRect TQEditableTable::splitCellsVerticallyFromStart(const TQCellSpec& start, const TQCellSpec& end) {
    return splitCells(start, end, true);
}

// ---- Inserting rows and columns

void TQEditableTable::insertRowAtRowIndex(std::int64_t row) {
    const TQGridSize size = gridSize();
    // row may equal the height, which appends; addRow depends on that.
    if (size.width == 0 || size.height == 0 || row < 0 || row > size.height) return;
    // The new cells are modelled on the row above, or on row 0 when inserting at the top: row 3
    // copies from row 2. The templates must be collected before the insertion, while these indices
    // still hold.
    const std::vector<TQTableCell*> templates =
        distinctCellsInRect(TQGridRectMake(0, row == 0 ? 0 : row - 1, size.width, 1));
    grid_->insertRowAtIndex(static_cast<std::uint64_t>(row));
    cellGrid_.insertEmptyRowsAtRow(1, row);
    for (const TQTableCell* t : templates) {
        // Inserting a row leaves the columns alone, so a template spanning two columns yields a
        // new cell spanning two. The height is 1 whatever the template spans.
        const TQGridRect r = t->gridRect();
        addEmptyCopyOfCellAtRect(*t, TQGridRectMake(r.origin.x, row, r.size.width, 1));
    }
}

void TQEditableTable::addRow() { insertRowAtRowIndex(gridSize().height); }

// Mirrors insertRowAtRowIndex along x: the column before the new one, or column 0 when inserting
// at the start, supplies the templates.
void TQEditableTable::insertColumnAtColumnIndex(std::int64_t column) {
    const TQGridSize size = gridSize();
    if (size.width == 0 || size.height == 0 || column < 0 || column > size.width) return;
    const std::vector<TQTableCell*> templates =
        distinctCellsInRect(TQGridRectMake(column == 0 ? 0 : column - 1, 0, 1, size.height));
    grid_->insertColumnAtIndex(static_cast<std::uint64_t>(column));
    cellGrid_.insertEmptyColumnsAtColumn(1, column);
    for (const TQTableCell* t : templates) {
        const TQGridRect r = t->gridRect();
        addEmptyCopyOfCellAtRect(*t, TQGridRectMake(column, r.origin.y, 1, r.size.height));
    }
}

// Finds the next row boundary that no cell met on the way crosses. end is exclusive and grows
// during the loop, so rows reached through a tall cell are scanned too: from row 1, a cell over
// rows 1 and 2 raises end to 3, and one over rows 2 to 4 then raises it to 5.
std::int64_t TQEditableTable::findNextInsertionRowWithRowIndex(std::int64_t row) const {
    const TQGridSize size = gridSize();
    // A row outside the table comes back unchanged, including the append position, row == height.
    if (row < 0 || row >= size.height) return row;
    std::int64_t end = row + 1;
    for (std::int64_t y = row; y < end; ++y)
        for (std::int64_t x = 0; x < size.width; ++x)
            if (const TQTableCell* cell = cellAtGridPoint({x, y}))
                end = std::max(end, TQGridRectMaxY(cell->gridRect()));
    return end;
}

std::int64_t TQEditableTable::findNextInsertionColumnWithColumnIndex(std::int64_t column) const {
    const TQGridSize size = gridSize();
    if (column < 0 || column >= size.width) return column;
    std::int64_t end = column + 1;
    for (std::int64_t x = column; x < end; ++x)
        for (std::int64_t y = 0; y < size.height; ++y)
            if (const TQTableCell* cell = cellAtGridPoint({x, y}))
                end = std::max(end, TQGridRectMaxX(cell->gridRect()));
    return end;
}

std::int64_t TQEditableTable::findPreviousInsertionRowWithRowIndex(std::int64_t row) const {
    const TQGridSize size = gridSize();
    if (size.width == 0) return row;
    // Moves up to the start of a cell that crosses the row's top edge, then scans the new row from
    // its first column, as other cells may cross that edge. From row 3, a cell starting at row 2
    // leads there, and one starting at row 0 leads on to row 0. Each move lowers row, so the loop
    // ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::int64_t x = 0; x < size.width; ++x) {
            const TQTableCell* cell = cellAtGridPoint({x, row});
            if (cell && cell->gridRect().origin.y < row) {
                row = cell->gridRect().origin.y;
                moved = true;
                break;
            }
        }
    }
    return row;
}

TQGridRect TQEditableTable::getMinDivisibleRowRectForLocation(std::int64_t row) const {
    const TQGridSize size = gridSize();
    // Grows to the smallest run of full rows around row that cuts through no cell. From row 2,
    // cells over rows 2 and 3 and over rows 1 and 2 give origin 1 and height 3.
    std::int64_t top = row, bottom = row + 1;
    // Every row of the run is walked again while it grows: a cell met above may reach further up.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int64_t y = top; y < bottom; ++y)
            for (std::int64_t x = 0; x < size.width; ++x) {
                const TQTableCell* cell = cellAtGridPoint({x, y});
                if (!cell) continue;
                const TQGridRect r = cell->gridRect();
                if (r.origin.y < top) top = r.origin.y, changed = true;
                if (TQGridRectMaxY(r) > bottom) bottom = TQGridRectMaxY(r), changed = true;
            }
    }
    return TQGridRectMake(0, top, size.width, bottom - top);
}

TQGridRect TQEditableTable::getMinDivisibleColumnRectForLocation(std::int64_t column) const {
    const TQGridSize size = gridSize();
    // right is exclusive, so a run from column 1 to column 3 ends with left 1, right 4 and a width
    // of 3.
    std::int64_t left = column, right = column + 1;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::int64_t x = left; x < right; ++x)
            for (std::int64_t y = 0; y < size.height; ++y) {
                const TQTableCell* cell = cellAtGridPoint({x, y});
                if (!cell) continue;
                const TQGridRect r = cell->gridRect();
                if (r.origin.x < left) left = r.origin.x, changed = true;
                if (TQGridRectMaxX(r) > right) right = TQGridRectMaxX(r), changed = true;
            }
    }
    return TQGridRectMake(left, 0, right - left, size.height);
}

// ---- Sizes

void TQEditableTable::equalizeCellsFromStart(const TQCellSpec& start, const TQCellSpec& end, std::int64_t firstRow,
                                             std::int64_t endRow, double rowHeight) {
    grid_->equalizeColumnsInGridRect(selectionRect(start, end));
    // The rows are left alone unless endRow is at least firstRow + 2; the columns are equalized
    // either way.
    if (endRow - firstRow >= 2)
        grid_->equalizeRowsFromTo(static_cast<std::uint64_t>(firstRow), static_cast<std::uint64_t>(endRow), rowHeight);
}

// column must not be negative: the cast to unsigned would turn -1 into the largest 64-bit value.
// The same holds for the row in setRowHeightIndex.
void TQEditableTable::setColumnWidthIndex(double width, std::int64_t column) {
    grid_->setColumnToWidth(static_cast<std::uint64_t>(column), width);
}

void TQEditableTable::setRowHeightIndex(double height, std::int64_t row) {
    grid_->setRowToHeight(static_cast<std::uint64_t>(row), height);
}

// ---- Sub-tables

Ref<TQEditableTable> TQEditableTable::subtableWithGridRect(TQGridRect rect) const {
    const TQGridSize size = gridSize();
    const bool rows = isWholeRows(rect, size);
    // Only shape and bounds are tested. The rect must also cut through no cell, as the rects of
    // the getMinDivisible methods do: in a column cut, a cell starting before the rect matches no
    // x below and is not copied.
    if ((!rows && !isWholeColumns(rect, size)) || rect.origin.x < 0 || rect.origin.y < 0 ||
        TQGridRectMaxX(rect) > size.width || TQGridRectMaxY(rect) > size.height)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("subtableWithGridRect: grid must be a whole column or row"));
    const Ref<TQTableGrid> grid =
        rows ? grid_->subgridWithRowRange(
                   MakeRange(static_cast<std::uint64_t>(rect.origin.y), static_cast<std::uint64_t>(rect.size.height)))
             : grid_->subgridWithColumnRange(
                   MakeRange(static_cast<std::uint64_t>(rect.origin.x), static_cast<std::uint64_t>(rect.size.width)));
    TQCellGrid cellGrid;
    std::vector<Ref<TQTableCell>> cells;
    for (std::int64_t x = rect.origin.x; x < TQGridRectMaxX(rect); ++x)
        for (const TQTableCell* cell : distinctCellsInRect(TQGridRectMake(x, rect.origin.y, 1, rect.size.height))) {
            const TQGridRect r = cell->gridRect();
            // A cell over columns 1 and 2 turns up for x = 1 and x = 2, but is copied only at its
            // origin column, so the sub-table gets it once.
            if (r.origin.x != x) continue;  // met in an earlier column
            Ref<TQTableCell> copy = cell->copy();
            copy->setGridRect(
                TQGridRectMake(r.origin.x - rect.origin.x, r.origin.y - rect.origin.y, r.size.width, r.size.height));
            cellGrid.setValueForGridRect(copy.get(), copy->gridRect());
            cells.push_back(std::move(copy));
        }
    return makeRef<TQEditableTable>(grid, std::move(cellGrid), std::move(cells));
}

// Takes the range as given, without deleteCellsFromStart's tests for crossing cells and the entire
// table. The cell list and line heights are rebuilt last, once both grids have lost the rows.
void TQEditableTable::deleteRowsInRange(Range range) {
    grid_->removeRowsInRange(range);
    cellGrid_.removeRowsAndColumnsInGridRect(TQGridRectMake(0, static_cast<std::int64_t>(range.location),
                                                            gridSize().width, static_cast<std::int64_t>(range.length)));
    rebuildCellList();
    rebuildLineHeights();
}

void TQEditableTable::deleteColumnsInRange(Range range) {
    grid_->removeColumnsInRange(range);
    cellGrid_.removeRowsAndColumnsInGridRect(TQGridRectMake(
        static_cast<std::int64_t>(range.location), 0, static_cast<std::int64_t>(range.length), gridSize().height));
    rebuildCellList();
    rebuildLineHeights();
}

// The width is compared before the first change, so a mismatch raises with this table untouched.
// The cells are copied, which leaves the sub-table as it was.
void TQEditableTable::insertEditableTableAtRow(const TQEditableTable& subtable, std::int64_t row) {
    if (subtable.gridSize().width != gridSize().width)
        TQRaise(kInternalInconsistencyException, QStringLiteral("insertEditableTable:atRow grid width mismatch"));
    grid_->insertRowsAtRow(subtable.grid()->rows(), static_cast<std::uint64_t>(row));
    cellGrid_.insertEmptyRowsAtRow(subtable.gridSize().height, row);
    for (const TQTableCell* cell :
         subtable.distinctCellsInRect(TQGridRectMake(0, 0, subtable.gridSize().width, subtable.gridSize().height))) {
        Ref<TQTableCell> copy = cell->copy();
        const TQGridRect r = cell->gridRect();
        // A sub-table cell at row 1, inserted at row 4, lands at row 5; its x needs no shift
        // because the widths match.
        copy->setGridRect(TQGridRectMake(r.origin.x, r.origin.y + row, r.size.width, r.size.height));
        cellGrid_.setValueForGridRect(copy.get(), copy->gridRect());
        cells_.push_back(std::move(copy));
    }
    rebuildLineHeights();
}

// Here the heights must match, and the copied rects move along x: a cell at column 0 inserted at
// column 3 lands at 3.
void TQEditableTable::insertEditableTableAtColumn(const TQEditableTable& subtable, std::int64_t column) {
    if (subtable.gridSize().height != gridSize().height)
        TQRaise(kInternalInconsistencyException, QStringLiteral("insertEditableTable:atColumn grid height mismatch"));
    grid_->insertColumnsAtColumn(subtable.grid()->columns(), static_cast<std::uint64_t>(column));
    cellGrid_.insertEmptyColumnsAtColumn(subtable.gridSize().width, column);
    for (const TQTableCell* cell :
         subtable.distinctCellsInRect(TQGridRectMake(0, 0, subtable.gridSize().width, subtable.gridSize().height))) {
        Ref<TQTableCell> copy = cell->copy();
        const TQGridRect r = cell->gridRect();
        copy->setGridRect(TQGridRectMake(r.origin.x + column, r.origin.y, r.size.width, r.size.height));
        cellGrid_.setValueForGridRect(copy.get(), copy->gridRect());
        cells_.push_back(std::move(copy));
    }
    rebuildLineHeights();
}

}  // namespace kavrit
