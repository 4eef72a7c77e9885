/*
 * Joins the bands of a table into one grid, answers questions about cells and selections there,
 * sets cell attributes and cuts the grid into bands again. addTable fills the grid's slots with
 * copies that cells_ owns, and originals_ remembers the source of each. Specs from outside become
 * grid rectangles through lineHeights_, and cells are then looked up by slot, so a merged cell
 * answers for whichever of its slots is asked. decompose works from the slots, not from
 * lineHeights_.
 */
#include "editing/tables/TQEditableTable.h"

#include "model/strings/TQSABounderies.h"

#include "model/content/TQCellVerticalAlignment.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace kavrit {

TQEditableTable::TQEditableTable() : grid_(makeRef<TQTableGrid>()) {}

TQEditableTable::TQEditableTable(std::uint64_t tableOffset, const AttributedString& string) : TQEditableTable() {
    if (tableOffset >= string.length()) return;
    const Range range = getTableRangeAtOffset(string, tableOffset);
    for (std::uint64_t i = range.location; i < range.end(); ++i)
        if (const auto* table = objectCast<const TQTable>(string.attributeAtIndex(kInlineTableKey, i).get()))
            addTable(*table);
}

TQEditableTable::TQEditableTable(Ref<TQTableGrid> grid, TQCellGrid cellGrid, std::vector<Ref<TQTableCell>> cells)
    : cells_(std::move(cells)), cellGrid_(std::move(cellGrid)), grid_(std::move(grid)) {
    // The division is worked out from the cell grid, so that has to be in place first. originals_
    // stays empty here, so decompose gives these cells back as copies.
    rebuildLineHeights();
}

bool TQEditableTable::addTable(const TQTable& table) {
    // Read before any cell of this band is stored. With 2 rows present, a cell at row 1 of the new
    // band lands at row 3.
    const std::int64_t top = cellGrid_.gridSize().height;
    // Without a band yet, this one decides the grid and the identification. A later band is
    // checked before anything changes, so a refusal leaves the model as it was.
    if (!lineHeights_.empty()) {
        if (table.identification() != tableIdentification_ ||
            table.grid()->columns().size() != grid_->columns().size()) {
            TQLog_imp(1, QStringLiteral("tried to concat tables..."));
            return false;
        }
        grid_->addGrid(*table.grid());
    } else {
        grid_->setGrid(*table.grid());
        tableIdentification_ = table.identification();
    }
    lineHeights_.push_back(table.grid()->gridSize().height);
    for (const Ref<const TQTableCell>& cell : table.cells()) {
        Ref<TQTableCell> copy = cell->copy();
        const TQGridRect r = cell->gridRect();
        copy->setGridRect(TQGridRectMake(r.origin.x, r.origin.y + top, r.size.width, r.size.height));
        cellGrid_.setValueForGridRect(copy.get(), copy->gridRect());
        // The key is the copy's address, which stays the same in cells_; the entry has to be made
        // before the move below gives copy away.
        originals_.emplace(copy.get(), cell);
        cells_.push_back(std::move(copy));
    }
    return true;
}

// ---- Positions

std::vector<TQTableCell*> TQEditableTable::distinctCellsInRect(TQGridRect rect) const {
    // A merged cell covers several slots and is taken at the first one met, so it appears once.
    // Cells that lie only partly in the rectangle are included.
    std::vector<TQTableCell*> cells;
    std::unordered_set<TQTableCell*> seen;
    const TQGridSize size = gridSize();
    // Only the part of the rectangle inside the grid holds cells.
    const std::int64_t x0 = std::max<std::int64_t>(rect.origin.x, 0), y0 = std::max<std::int64_t>(rect.origin.y, 0);
    const std::int64_t x1 = std::min(TQGridRectMaxX(rect), size.width),
                       y1 = std::min(TQGridRectMaxY(rect), size.height);
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x)
            if (TQTableCell* cell = cellAtGridPoint({x, y}); cell && seen.insert(cell).second) cells.push_back(cell);
    return cells;
}

// Only the origin of the spec's rectangle counts, so a spec at any slot of a merged cell finds
// that cell, and the size is ignored.
TQTableCell* TQEditableTable::tableCellWithSpec(const TQCellSpec* spec) const {
    return spec ? cellAtGridPoint(gridRectFromCellSpec(*spec).origin) : nullptr;
}

// With lineHeights_ {2, 3}, row 3 is past band 0 (0 + 2 is not above 3) but inside band 1 (2 + 3
// is), so it becomes row 1 of band 1.
TQCellSpecRef TQEditableTable::cellSpecFromGridRect(TQGridRect rect) const {
    std::int64_t start = 0;
    for (std::size_t band = 0; band < lineHeights_.size(); ++band) {
        if (start + lineHeights_[band] > rect.origin.y) {
            rect.origin.y -= start;
            return TQCellSpec::cellSpecWithTableOffset(band, rect);
        }
        start += lineHeights_[band];
    }
    // A row below the last band gets the index after it: with {2, 3}, row 6 becomes row 1 of band
    // 2, which gridRectFromCellSpec turns back into row 6.
    rect.origin.y -= start;
    return TQCellSpec::cellSpecWithTableOffset(lineHeights_.size(), rect);
}

TQGridRect TQEditableTable::gridRectFromCellSpec(const TQCellSpec& spec) const {
    TQGridRect rect = spec.gridRect();
    // An offset past the last band is cut to the number of bands, so lineHeights_ is not read
    // beyond its end.
    const std::size_t bands = std::min<std::uint64_t>(spec.tableOffset(), lineHeights_.size());
    for (std::size_t band = 0; band < bands; ++band) rect.origin.y += lineHeights_[band];
    return rect;
}

TQCellSpecRef TQEditableTable::specOfCell(const TQTableCell* cell) const {
    return cell ? cellSpecFromGridRect(cell->gridRect()) : nullptr;
}

// Takes the rectangles the cells have now, not those in the specs, so a cell merged since its spec
// was made counts in full. The spec's own rectangle serves only where no cell covers its origin.
TQGridRect TQEditableTable::getUnionGridRectForStart(const TQCellSpec& start, const TQCellSpec& end) const {
    const TQTableCell* first = tableCellWithSpec(&start);
    const TQTableCell* last = tableCellWithSpec(&end);
    return TQGridRectUnion(first ? first->gridRect() : gridRectFromCellSpec(start),
                           last ? last->gridRect() : gridRectFromCellSpec(end));
}

TQGridRect TQEditableTable::selectionRect(const TQCellSpec& start, const TQCellSpec& end) const {
    return getUnionGridRectForStart(start, end);
}

void TQEditableTable::getSpecsForGridRect(TQGridRect rect, TQCellSpecRef& start, TQCellSpecRef& end) const {
    start = specOfCell(cellAtGridPoint(rect.origin));
    end = specOfCell(cellAtGridPoint({TQGridRectMaxX(rect) - 1, TQGridRectMaxY(rect) - 1}));
}

std::vector<TQCellSpecRef> TQEditableTable::cellSpecsForStartRow(std::int64_t first, std::int64_t end,
                                                                 std::uint64_t tableOffset) const {
    std::vector<TQCellSpecRef> specs;
    // A cell that begins above the first row but reaches into it is met too. The offset turns band
    // indexes into text offsets: for a table at 40, band 2 becomes 42.
    for (TQTableCell* cell : distinctCellsInRect(TQGridRectMake(0, first, gridSize().width, end - first)))
        specs.push_back(specOfCell(cell)->cellSpecByAdditingTableOffset(tableOffset));
    return specs;
}

std::vector<TQCellSpecRef> TQEditableTable::getSelectionSpecsForStart(const TQCellSpec& start,
                                                                      const TQCellSpec& end) const {
    std::vector<TQCellSpecRef> specs;
    for (TQTableCell* cell : distinctCellsInRect(selectionRect(start, end))) specs.push_back(specOfCell(cell));
    return specs;
}

std::vector<TQTableCell*> TQEditableTable::getSelectionCellsForStart(const TQCellSpec& start,
                                                                     const TQCellSpec& end) const {
    return distinctCellsInRect(selectionRect(start, end));
}

// ---- Cell order

void TQEditableTable::cellIndexBottleneck(const std::function<bool(TQTableCell*, std::uint64_t)>& fn) const {
    // A cell gets its index at its top row. In a table of two rows and two columns whose left cell
    // spans both rows, row 0 numbers the left cell 0 and the upper right one 1; row 1 passes over
    // the left cell and numbers the lower right one 2.
    const TQGridSize size = gridSize();
    std::uint64_t index = 0;
    for (std::int64_t row = 0; row < size.height;) {
        // The next row at which some cell of this row ends; no cell can begin between.
        std::int64_t step = std::numeric_limits<std::int64_t>::max();
        for (std::int64_t x = 0; x < size.width;) {
            TQTableCell* cell = cellAtGridPoint({x, row});
            if (!cell) {
                // An empty slot does not tell where the next cell of its column begins, so the
                // very next row has to be looked at.
                step = 1;
                ++x;
                continue;
            }
            const TQGridRect r = cell->gridRect();
            if (r.origin.y == row && !fn(cell, index++)) return;
            step = std::min(step, TQGridRectMaxY(r) - row);
            x = std::max(x + 1, TQGridRectMaxX(r));
        }
        row += std::max<std::int64_t>(step, 1);
    }
}

std::uint64_t TQEditableTable::indexOfCell(const TQTableCell* cell) const {
    std::uint64_t found = kNotFound;
    if (!cell) return found;
    cellIndexBottleneck([&](TQTableCell* c, std::uint64_t index) {
        if (c != cell) return true;
        found = index;
        return false;
    });
    return found;
}

TQTableCell* TQEditableTable::cellAtIndex(std::uint64_t index) const {
    TQTableCell* found = nullptr;
    cellIndexBottleneck([&](TQTableCell* c, std::uint64_t i) {
        if (i != index) return true;
        found = c;
        return false;
    });
    return found;
}

std::uint64_t TQEditableTable::indexOfCellSpec(const TQCellSpec& spec) const {
    return indexOfCell(tableCellWithSpec(&spec));
}

TQCellSpecRef TQEditableTable::cellSpecForCellIndex(std::uint64_t index) const {
    return specOfCell(cellAtIndex(index));
}

TQCellSpecRef TQEditableTable::getNextCell(const TQCellSpec& spec) const {
    const TQTableCell* current = tableCellWithSpec(&spec);
    if (!current) return nullptr;
    const TQGridRect r = current->gridRect();
    const TQGridSize size = gridSize();
    // Starts after the cell's last column in its top row, then takes the rows below from column 0.
    // Only a cell whose top lies in the row is accepted, which keeps to the order of
    // cellIndexBottleneck: a tall cell reaching down from above was passed at its own top row.
    for (std::int64_t y = r.origin.y, x = TQGridRectMaxX(r); y < size.height; ++y, x = 0)
        while (x < size.width) {
            const TQTableCell* cell = cellAtGridPoint({x, y});
            if (!cell) {
                ++x;
                continue;
            }
            const TQGridRect c = cell->gridRect();
            if (cell != current && c.origin.y == y) return specOfCell(cell);
            x = std::max(x + 1, TQGridRectMaxX(c));
        }
    return nullptr;
}

TQCellSpecRef TQEditableTable::getPrevCellRollOver(const TQCellSpec& spec, bool rollOver) const {
    const TQTableCell* current = tableCellWithSpec(&spec);
    if (!current) return nullptr;
    const TQGridRect r = current->gridRect();
    const TQGridSize size = gridSize();
    // The mirror of getNextCell: leftwards from the cell, then the rows above from their last
    // column. A cell reaching down into a row is skipped there and found once the walk arrives at
    // its top row.
    for (std::int64_t y = r.origin.y, x = r.origin.x - 1; y >= 0; --y, x = size.width - 1)
        while (x >= 0) {
            const TQTableCell* cell = cellAtGridPoint({x, y});
            if (!cell) {
                --x;
                continue;
            }
            const TQGridRect c = cell->gridRect();
            if (cell != current && c.origin.y == y) return specOfCell(cell);
            x = std::min(x - 1, c.origin.x - 1);
        }
    return rollOver ? specOfCell(cellAtGridPoint({size.width - 1, size.height - 1})) : nullptr;
}

TQCellSpecRef TQEditableTable::getNextCellWithDirection(const TQCellSpec& spec, int direction) const {
    if (direction == 1 || direction == 2) {
        const int effective = grid_->isRTL() ? 3 - direction : direction;
        return effective == 1 ? getNextCell(spec) : getPrevCellRollOver(spec, false);
    }
    const TQTableCell* current = tableCellWithSpec(&spec);
    const TQGridRect r = current ? current->gridRect() : gridRectFromCellSpec(spec);
    // Steps from the cell's leading column past its whole height: from a cell covering rows 1 and
    // 2, down looks at row 3 and up at row 0. Off the grid there is no cell, and specOfCell passes
    // the null on.
    const TQGridPoint to{r.origin.x, direction == 4 ? TQGridRectMaxY(r) : r.origin.y - 1};
    return specOfCell(cellAtGridPoint(to));
}

// ---- Edges

void TQEditableTable::hasEdgesInSelectionStart(const TQCellSpec& start, const TQCellSpec& end, bool& vertical,
                                               bool& horizontal) const {
    const TQGridRect u = selectionRect(start, end);
    vertical = horizontal = false;
    for (const TQTableCell* cell : distinctCellsInRect(u)) {
        const TQGridRect r = cell->gridRect();
        // A cell that begins after the rectangle's leading side or ends before its trailing side
        // has a line within the selection. A single cell fills its own rectangle, so both answers
        // stay false.
        vertical = vertical || r.origin.x > u.origin.x || TQGridRectMaxX(r) < TQGridRectMaxX(u);
        horizontal = horizontal || r.origin.y > u.origin.y || TQGridRectMaxY(r) < TQGridRectMaxY(u);
    }
}

TQTableBorderSet TQEditableTable::mirroredForDirection(TQTableBorderSet set) const {
    // Cells store leading and trailing lines. In a right-to-left table the leading side is on the
    // right, so after the swap left stands for leading in either direction.
    if (grid_->isRTL()) {
        std::swap(set.left, set.right);
        std::swap(set.diagonalLTR, set.diagonalRTL);
    }
    return set;
}

Ref<const TQCellBorder> TQEditableTable::getFirstEdgeInSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                                                      TQTableBorderSet borderSet) const {
    const TQTableBorderSet set = mirroredForDirection(borderSet);
    const TQGridRect u = selectionRect(start, end);
    // The first cell with a chosen line decides, its inner lines asked before its outer ones. The
    // search ends there even if that line is null.
    for (const TQTableCell* cell : distinctCellsInRect(u)) {
        const TQGridRect r = cell->gridRect();
        const bool inside = TQGridRectInRect(r, u);
        if (set.horizontal) {
            if (r.origin.y > u.origin.y) return cell->topLine();
            if (TQGridRectMaxY(r) < TQGridRectMaxY(u)) return cell->bottomLine();
        }
        if (set.vertical) {
            if (r.origin.x > u.origin.x) return cell->leadingLine();
            if (TQGridRectMaxX(r) < TQGridRectMaxX(u)) return cell->trailingLine();
        }
        if (set.left && r.origin.x == u.origin.x) return cell->leadingLine();
        if (set.right && TQGridRectMaxX(r) == TQGridRectMaxX(u)) return cell->trailingLine();
        if (set.top && r.origin.y == u.origin.y) return cell->topLine();
        if (set.bottom && TQGridRectMaxY(r) == TQGridRectMaxY(u)) return cell->bottomLine();
        if (set.diagonalLTR && inside) return cell->ascendingDiagonal();
        if (set.diagonalRTL && inside) return cell->descendingDiagonal();
    }
    return nullptr;
}

const TQParagraphDirection* TQEditableTable::getTableDirection() const {
    return TQParagraphDirection::paragraphDirectionWithIsRTL(grid_->isRTL());
}

void TQEditableTable::setTableDirection(const TQParagraphDirection* direction) {
    // Compared by pointer, so any other direction, null included, means left to right. Only the
    // grid's flag changes; slots and cell rectangles count from the leading side and stay as they
    // are.
    grid_->setIsRTL(direction == TQParagraphDirection::rightToLeft());
}

// ---- Attribute setters

void TQEditableTable::setCellPaddingForStart(const TQCellSpec& start, const TQCellSpec& end, double cellPadding) {
    for (TQTableCell* cell : getSelectionCellsForStart(start, end)) cell->setCellPadding(cellPadding);
}

void TQEditableTable::setCellVerticalAlignmentForStart(const TQCellSpec& start, const TQCellSpec& end,
                                                       std::int32_t verticalAlignment) {
    const TQCellVerticalAlignment* alignment =
        TQCellVerticalAlignment::tableCellVerticalAlignmentWithValue(verticalAlignment);
    for (TQTableCell* cell : getSelectionCellsForStart(start, end)) cell->setVerticalAlignment(alignment);
}

void TQEditableTable::setCellBackgroundColorForStart(const TQCellSpec& start, const TQCellSpec& end,
                                                     Ref<const TQBackgroundColor> backgroundColor) {
    for (TQTableCell* cell : getSelectionCellsForStart(start, end)) cell->setBackgroundColor(backgroundColor);
}

void TQEditableTable::setBordersForSelection(
    const TQCellSpec& start, const TQCellSpec& end, TQTableBorderSet selected,
    const std::function<Ref<const TQCellBorder>(const TQCellBorder&)>& change) {
    const TQTableBorderSet set = mirroredForDirection(selected);
    const TQGridRect u = selectionRect(start, end);
    const std::int64_t left = u.origin.x, right = TQGridRectMaxX(u), top = u.origin.y, bottom = TQGridRectMaxY(u);
    // change needs a line to start from, so a missing one is replaced by a line of type 0.
    // Choosing only a width or colour for it therefore stores a line that is still undrawn.
    const auto changed = [&](const Ref<const TQCellBorder>& line) {
        return change(line ? *line
                           : *TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, TQColorValue::blackColor()));
    };
    // Every cell of the grid: the neighbours outside the selection share its edges.
    for (TQTableCell* cell : distinctCellsInRect(TQGridRectMake(0, 0, gridSize().width, gridSize().height))) {
        const TQGridRect r = cell->gridRect();
        const std::int64_t x0 = r.origin.x, x1 = TQGridRectMaxX(r), y0 = r.origin.y, y1 = TQGridRectMaxY(r);
        // A cell has one line for each whole side, so it is changed only if that side stays within
        // the selection. With just row 1 selected, a neighbour covering rows 0 and 1 keeps its
        // line, which also runs beside row 0.
        const bool rowsWithin = y0 >= top && y1 <= bottom;
        const bool columnsWithin = x0 >= left && x1 <= right;
        if (set.vertical && rowsWithin) {
            // Strictly between the sides. Columns 1 to 3 selected give left 1 and right 4; the
            // line at 2 is the trailing line of the cell ending there and the leading line of the
            // one starting there, and both are set.
            if (x0 > left && x0 < right) cell->setLeadingLine(changed(cell->leadingLine()));
            if (x1 > left && x1 < right) cell->setTrailingLine(changed(cell->trailingLine()));
        }
        if (set.left && rowsWithin) {
            // With left at 2, the selected cell starting at column 2 changes its leading line, and
            // the neighbour ending there its trailing line. The right, top and bottom edges below
            // work the same way.
            if (x0 == left) cell->setLeadingLine(changed(cell->leadingLine()));
            if (x1 == left) cell->setTrailingLine(changed(cell->trailingLine()));
        }
        if (set.right && rowsWithin) {
            if (x1 == right) cell->setTrailingLine(changed(cell->trailingLine()));
            if (x0 == right) cell->setLeadingLine(changed(cell->leadingLine()));
        }
        if (set.horizontal && columnsWithin) {
            if (y0 > top && y0 < bottom) cell->setTopLine(changed(cell->topLine()));
            if (y1 > top && y1 < bottom) cell->setBottomLine(changed(cell->bottomLine()));
        }
        if (set.top && columnsWithin) {
            if (y0 == top) cell->setTopLine(changed(cell->topLine()));
            if (y1 == top) cell->setBottomLine(changed(cell->bottomLine()));
        }
        if (set.bottom && columnsWithin) {
            if (y1 == bottom) cell->setBottomLine(changed(cell->bottomLine()));
            if (y0 == bottom) cell->setTopLine(changed(cell->topLine()));
        }
        // A diagonal has no facing line in another cell, so only cells wholly inside the selection
        // are changed.
        if (set.diagonalLTR && rowsWithin && columnsWithin)
            cell->setAscendingDiagonal(changed(cell->ascendingDiagonal()));
        if (set.diagonalRTL && rowsWithin && columnsWithin)
            cell->setDescendingDiagonal(changed(cell->descendingDiagonal()));
    }
}

void TQEditableTable::setCellBorderTypeForSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                                         std::int32_t borderType, TQTableBorderSet selectedBorders) {
    setBordersForSelection(start, end, selectedBorders,
                           [borderType](const TQCellBorder& line) { return line.borderWithNewType(borderType); });
}

void TQEditableTable::setCellBorderWidthForSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                                          double borderWidth, TQTableBorderSet selectedBorders) {
    setBordersForSelection(start, end, selectedBorders,
                           [borderWidth](const TQCellBorder& line) { return line.borderWithNewWidth(borderWidth); });
}

void TQEditableTable::setCellBorderColorForSelectionStart(const TQCellSpec& start, const TQCellSpec& end,
                                                          Ref<const TQColorValue> borderColor,
                                                          TQTableBorderSet selectedBorders) {
    // Capturing by reference is enough, as change is called only while setBordersForSelection runs
    // and is not kept.
    setBordersForSelection(start, end, selectedBorders,
                           [&borderColor](const TQCellBorder& line) { return line.borderWithNewColor(borderColor); });
}

// ---- Back to text

namespace {

template <class T>
bool sameValue(const Ref<const T>& a, const Ref<const T>& b) {
    // Two nulls are equal by the pointer test; a null and a value are not.
    return a.get() == b.get() || (a && b && a->isEqual(*b));
}

// The drawing values and the contents; the rectangle is the caller's.
bool equalExceptGridRect(const TQTableCell& a, const TQTableCell& b) {
    return a.verticalAlignment() == b.verticalAlignment() && a.cellPadding() == b.cellPadding() &&
           sameValue(a.backgroundColor(), b.backgroundColor()) && sameValue(a.topLine(), b.topLine()) &&
           sameValue(a.bottomLine(), b.bottomLine()) && sameValue(a.leadingLine(), b.leadingLine()) &&
           sameValue(a.trailingLine(), b.trailingLine()) && sameValue(a.ascendingDiagonal(), b.ascendingDiagonal()) &&
           sameValue(a.descendingDiagonal(), b.descendingDiagonal()) &&
           a.contents()->isEqualToAttributedString(*b.contents());
}

}  // namespace

std::vector<Ref<const TQTable>> TQEditableTable::decompose() const {
    // Measured over the whole table, so the bands all get the same pair, even where their own
    // cells need less.
    const double leadingBleed = calculateLeadingBleed();
    const double trailingBleed = calculateTrailingBleed();
    const TQGridSize size = gridSize();
    std::vector<Ref<const TQTable>> bands;
    for (std::int64_t s = 0; s < size.height;) {
        // The band grows to the bottom of every cell met in its rows, the rows it grew by included.
        std::int64_t e = s + 1;
        std::vector<Ref<const TQTableCell>> cells;
        std::unordered_set<const TQTableCell*> seen;
        // e is read again before each row, so rows gained on the way are scanned too. If a cell
        // covers rows 1 and 2, the band starting at row 1 begins with e at 2, grows to 3 and takes
        // in row 2.
        for (std::int64_t y = s; y < e; ++y)
            for (std::int64_t x = 0; x < size.width; ++x) {
                const TQTableCell* cell = cellAtGridPoint({x, y});
                if (!cell || !seen.insert(cell).second) continue;
                const TQGridRect r = cell->gridRect();
                e = std::max(e, TQGridRectMaxY(r));
                const TQGridRect inBand = TQGridRectMake(r.origin.x, r.origin.y - s, r.size.width, r.size.height);
                // The rectangle is compared as it stands within the band, so a cell whose band
                // only moved down, say after a row was inserted above, still matches its original.
                if (const auto original = originals_.find(cell);
                    original != originals_.end() && TQGridRectsEqual(original->second->gridRect(), inBand) &&
                    equalExceptGridRect(*cell, *original->second)) {
                    cells.push_back(original->second);
                    continue;
                }
                // Copied because the model's own cell must keep its rectangle in rows of the whole
                // table; the model stays usable after decompose.
                Ref<TQTableCell> moved = cell->copy();
                moved->setGridRect(inBand);
                cells.push_back(std::move(moved));
            }
        const Ref<TQTableGrid> band =
            grid_->subgridWithRowRange(MakeRange(static_cast<std::uint64_t>(s), static_cast<std::uint64_t>(e - s)));
        bands.push_back(makeRef<TQTable>(std::move(cells), *band, leadingBleed, trailingBleed, tableIdentification_));
        s = e;
    }
    return bands;
}

double TQEditableTable::calculateLeadingBleed() const {
    double bleed = 0;
    for (const TQTableCell* cell : distinctCellsInRect(TQGridRectMake(0, 0, 1, gridSize().height)))
        bleed = std::max(bleed, cell->calculateLeadBleed());
    return bleed;
}

double TQEditableTable::calculateTrailingBleed() const {
    double bleed = 0;
    const TQGridSize size = gridSize();
    // In an empty grid this rectangle starts at column -1; distinctCellsInRect cuts it to nothing
    // and the answer is 0.
    for (const TQTableCell* cell : distinctCellsInRect(TQGridRectMake(size.width - 1, 0, 1, size.height)))
        bleed = std::max(bleed, cell->calculateTrailBleed());
    return bleed;
}

// Specs made earlier still count by the old division and have to be made again. When {2, 1}
// becomes {1, 1, 1}, row 0 of band 1 was grid row 2 and is now grid row 1.
void TQEditableTable::rebuildLineHeights() {
    lineHeights_.clear();
    for (std::int64_t row = 0; row < gridSize().height;) {
        // At least one row is taken each time, so the loop comes to an end and no band has height
        // 0.
        const std::int64_t bottom = std::max(TQGridRectMaxY(getMinDivisibleRowRectForLocation(row)), row + 1);
        lineHeights_.push_back(bottom - row);
        row = bottom;
    }
}

void TQEditableTable::rebuildCellList() {
    std::vector<Ref<TQTableCell>> cells;
    std::unordered_set<const TQTableCell*> seen;
    const TQGridSize size = gridSize();
    for (std::int64_t x = 0; x < size.width; ++x)
        for (std::int64_t y = 0; y < size.height; ++y)
            if (TQTableCell* cell = cellAtGridPoint({x, y}); cell && seen.insert(cell).second) cells.emplace_back(cell);
    // The keys are bare addresses. If the entry of a dropped cell stayed, a later cell created at
    // the same address could be paired with the wrong original.
    std::erase_if(originals_, [&seen](const auto& entry) { return !seen.contains(entry.first); });
    // Lets go of the old list and with it the cells that no slot refers to; a plain pointer to
    // such a cell must not be used after this unless a Ref elsewhere still holds it.
    cells_ = std::move(cells);
}

}  // namespace kavrit
