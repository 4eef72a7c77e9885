/*
 * Keeps rows_ and size_ in step while slots are filled, copied, opened and removed: each row holds
 * exactly size_.width pointers, which the unchecked at() relies on. The slots are the source, and
 * adjustCellGridRectsToGrid derives the cells' rectangles from them. columnIsUsed and rowIsUsed
 * read those stored rectangles, so after setValueForGridRect, removeRow or removeColumn they need
 * an adjusting pass before their answers match the slots.
 */
#include "editing/tables/TQCellGrid.h"

#include "model/content/TQTable.h"

#include <algorithm>
#include <unordered_set>

namespace kavrit {

// Each dimension is taken on its own: a grid 3 wide and 2 high asked for {2, 5} becomes 3 by 5.
void TQCellGrid::resizeGrid(TQGridSize size) {
    const std::int64_t width = std::max(size.width, size_.width);
    const std::int64_t height = std::max(size.height, size_.height);
    if (width == size_.width && height == size_.height) return;
    if (width != size_.width)
        for (std::vector<TQTableCell*>& row : rows_) row.resize(static_cast<std::size_t>(width), nullptr);
    // Added rows are new blocks; the old ones move unchanged.
    rows_.resize(static_cast<std::size_t>(height), std::vector<TQTableCell*>(static_cast<std::size_t>(width), nullptr));
    size_ = {width, height};
}

void TQCellGrid::setValueForGridRect(TQTableCell* cell, TQGridRect rect) {
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    // A rectangle at (2, 1) of size 2 by 1 grows a 2 by 1 grid to 4 by 2. The slots it does not
    // cover, such as (2, 0) and (0, 1), stay empty until they are filled too.
    resizeGrid({TQGridRectMaxX(rect), TQGridRectMaxY(rect)});
    for (std::int64_t y = rect.origin.y; y < TQGridRectMaxY(rect); ++y)
        std::fill_n(rows_[static_cast<std::size_t>(y)].begin() + rect.origin.x, rect.size.width, cell);
}

TQTableCell* TQCellGrid::valueAtGridPoint(TQGridPoint point) const {
    return contains(point) ? at(point.x, point.y) : nullptr;
}

TQCellGridEnumerator TQCellGrid::cellEnumeratorWithGridRect(TQGridRect rect) const { return {*this, rect}; }

void TQCellGrid::adjustCellGridRectsToGrid() {
    std::unordered_set<TQTableCell*> handled;
    for (std::int64_t y = 0; y < size_.height; ++y)
        for (std::int64_t x = 0; x < size_.width; ++x) {
            TQTableCell* cell = at(x, y);
            // A merged cell is met once a slot; the set makes the first meeting count, so its
            // rectangle is written once.
            if (!cell || !handled.insert(cell).second) continue;
            std::int64_t left = x, top = y, right = x + 1, bottom = y + 1;
            while (left > 0 && at(left - 1, y) == cell) --left;
            while (top > 0 && at(x, top - 1) == cell) --top;
            while (right < size_.width && at(right, y) == cell) ++right;
            while (bottom < size_.height && at(x, bottom) == cell) ++bottom;
            // A cell in columns 1 and 2 of rows 0 and 1 is first met at (1, 0); right stops at 3
            // and bottom at 2, giving origin (1, 0) and size 2 by 2.
            cell->setGridRect(TQGridRectMake(left, top, right - left, bottom - top));
        }
}

namespace {

TQGridRect rectOf(const TQTableCell* cell) { return cell ? cell->gridRect() : TQGridRect{}; }

}  // namespace

bool TQCellGrid::columnIsUsed(std::int64_t line) const {
    if (size_.height == 0 || line < 0 || line > size_.width) return false;
    for (std::int64_t y = 0; line > 0 && y < size_.height; ++y)
        if (TQGridRectMaxX(rectOf(at(line - 1, y))) == line) return true;
    for (std::int64_t y = 0; line < size_.width && y < size_.height; ++y)
        if (rectOf(at(line, y)).origin.x == line) return true;
    return false;
}

bool TQCellGrid::rowIsUsed(std::int64_t line) const {
    if (size_.width == 0 || line < 0 || line > size_.height) return false;
    for (std::int64_t x = 0; line > 0 && x < size_.width; ++x)
        if (TQGridRectMaxY(rectOf(at(x, line - 1))) == line) return true;
    for (std::int64_t x = 0; line < size_.height && x < size_.width; ++x)
        if (rectOf(at(x, line)).origin.y == line) return true;
    return false;
}

void TQCellGrid::splitRowAtIndex(std::int64_t index) {
    if (index < 0 || index >= size_.height) return;
    // The argument is an element of the vector being changed; insert by const reference allows for
    // that.
    rows_.insert(rows_.begin() + index + 1, rows_[static_cast<std::size_t>(index)]);
    ++size_.height;
    adjustCellGridRectsToGrid();
}

void TQCellGrid::splitColumnAtIndex(std::int64_t index) {
    if (index < 0 || index >= size_.width) return;
    for (std::vector<TQTableCell*>& row : rows_)
        row.insert(row.begin() + index + 1, row[static_cast<std::size_t>(index)]);
    ++size_.width;
    adjustCellGridRectsToGrid();
}

void TQCellGrid::insertEmptyRowsAtRow(std::int64_t count, std::int64_t row) {
    if (count <= 0 || row < 0 || row > size_.height) return;
    rows_.insert(rows_.begin() + row, static_cast<std::size_t>(count),
                 std::vector<TQTableCell*>(static_cast<std::size_t>(size_.width), nullptr));
    size_.height += count;
    // A cell in rows 0 and 1 with one row opened at 1 now has slots in rows 0 and 2, so its height
    // becomes 1. Once the gap is filled with the same cell, another pass gives 3.
    adjustCellGridRectsToGrid();
}

void TQCellGrid::insertEmptyColumnsAtColumn(std::int64_t count, std::int64_t column) {
    if (count <= 0 || column < 0 || column > size_.width) return;
    for (std::vector<TQTableCell*>& row : rows_)
        row.insert(row.begin() + column, static_cast<std::size_t>(count), nullptr);
    size_.width += count;
    adjustCellGridRectsToGrid();
}

bool TQCellGrid::removeRowsAndColumnsInGridRect(TQGridRect rect) {
    const TQGridPoint o = rect.origin;
    const TQGridSize s = rect.size;
    if (o.x == 0 && s.width == size_.width && o.y >= 0 && s.height >= 0 && o.y + s.height <= size_.height) {
        rows_.erase(rows_.begin() + o.y, rows_.begin() + o.y + s.height);
        size_.height -= s.height;
    } else if (o.y == 0 && s.height == size_.height && o.x >= 0 && s.width >= 0 && o.x + s.width <= size_.width) {
        for (std::vector<TQTableCell*>& row : rows_) row.erase(row.begin() + o.x, row.begin() + o.x + s.width);
        size_.width -= s.width;
    } else {
        return false;
    }
    // Reaches just the cells still in the grid: one that lost all its slots keeps its old
    // rectangle.
    adjustCellGridRectsToGrid();
    return true;
}

void TQCellGrid::removeRow(std::int64_t row) {
    if (row < 0 || row >= size_.height) return;
    rows_.erase(rows_.begin() + row);
    --size_.height;
}

void TQCellGrid::removeColumn(std::int64_t column) {
    if (column < 0 || column >= size_.width) return;
    for (std::vector<TQTableCell*>& row : rows_) row.erase(row.begin() + column);
    --size_.width;
}

bool TQCellGrid::checkForNilPointers() const {
    for (const std::vector<TQTableCell*>& row : rows_)
        if (std::find(row.begin(), row.end(), nullptr) != row.end()) return true;
    return false;
}

QString TQCellGrid::description() const {
    QString out;
    for (std::int64_t y = 0; y < size_.height; ++y) {
        // No separator follows the row number: an empty slot in a 1 by 1 grid reads "row: 0col:
        // 0-nil, " and a line break.
        out += QStringLiteral("row: %1").arg(y);
        for (std::int64_t x = 0; x < size_.width; ++x) {
            out += QStringLiteral("col: %1-").arg(x);
            const TQTableCell* cell = at(x, y);
            out += cell ? cell->description() + QStringLiteral(", ") : QStringLiteral("nil, ");
        }
        out += QLatin1Char('\n');
    }
    return out;
}

TQTableCell* TQCellGridEnumerator::nextCell() {
    // A width of 0 must stop here, since x_ would step past it and y_ would never advance.
    if (gridRect_.size.width <= 0 || y_ >= gridRect_.size.height) return nullptr;
    // Null can also mean an empty slot, so a caller walking a grid with gaps has to count slots
    // instead of stopping at the first null.
    TQTableCell* cell = cellGrid_->valueAtGridPoint({gridRect_.origin.x + x_, gridRect_.origin.y + y_});
    if (++x_ == gridRect_.size.width) {
        x_ = 0;
        ++y_;
    }
    return cell;
}

}  // namespace kavrit
