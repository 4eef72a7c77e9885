// fuzz-libs: startup editing_tables
// Editable tables changed by the bytes: a grid of up to 6 × 8 cells (either direction), then up
// to 32 operations as the table editors call them (merges, splits, rows and columns inserted at
// the lines the model answers, whole rows and columns deleted, row groups cut out and put back,
// borders set), each with slots that may lie outside the table. After every operation the grid is
// well formed (every slot holds a cell whose rectangle is exactly its slots, the table grid has
// the cell grid's size), and at the end the table written as row groups and read back has the
// same grid, cells, rectangles and identification. Queries at points outside the table answer
// nothing (the sanitizers catch a read outside the slots).
#include "startup/KavritStartUp.h"

#include "editing/tables/TQEditableTable.h"
#include "editing/tables/tests/TableTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace kavrit {

namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

void check(bool condition) {
    if (!condition) std::abort();
}

void checkWellFormed(const TQEditableTable& table) {
    const TQGridSize size = table.gridSize();
    check(TQGridSizesEqual(size, table.grid()->gridSize()));
    check(!table.cellGrid().checkForNilPointers());
    for (std::int64_t y = 0; y < size.height; ++y)
        for (std::int64_t x = 0; x < size.width; ++x) {
            const TQTableCell* cell = table.cellAtGridPoint({x, y});
            const TQGridRect r = cell->gridRect();
            check(TQGridPointInRect({x, y}, r) && TQGridRectMaxX(r) <= size.width && TQGridRectMaxY(r) <= size.height);
            // The slot at the cell's origin and at its far corner hold it too.
            check(table.cellAtGridPoint(r.origin) == cell);
            check(table.cellAtGridPoint({TQGridRectMaxX(r) - 1, TQGridRectMaxY(r) - 1}) == cell);
        }
}

// A slot somewhere near the table: inside it mostly, outside it sometimes.
TQGridPoint pointFrom(Bytes& bytes, TQGridSize size) {
    const std::uint8_t b = bytes.next();
    const std::int64_t x = (b & 0x0f) % (size.width + 2) - 1;
    const std::int64_t y = (b >> 4) % (size.height + 2) - 1;
    return {x, y};
}

TQGridPoint clampedPoint(Bytes& bytes, TQGridSize size) {
    const TQGridPoint p = pointFrom(bytes, size);
    return {std::clamp<std::int64_t>(p.x, 0, size.width - 1), std::clamp<std::int64_t>(p.y, 0, size.height - 1)};
}

void queryOutside(const TQEditableTable& table, TQGridPoint p) {
    const TQTableCell* cell = table.cellAtGridPoint(p);
    const TQGridSize size = table.gridSize();
    check(cell || !(p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height));
    const auto spec = table.cellSpecFromGridRect(TQGridRectMake(p.x, p.y, 1, 1));
    (void)table.getNextCell(*spec);
    (void)table.getPrevCellRollOver(*spec, true);
    (void)table.getNextCellWithDirection(*spec, 4);
    (void)table.indexOfCellSpec(*spec);
}

void operate(TQEditableTable& table, Bytes& bytes) {
    const TQGridSize size = table.gridSize();
    const std::uint8_t op = bytes.next();
    const bool grow = size.width < 12 && size.height < 16;
    queryOutside(table, pointFrom(bytes, size));
    const TQGridPoint a = clampedPoint(bytes, size), b = clampedPoint(bytes, size);
    const auto start = tables_test::specAt(table, a.x, a.y), end = tables_test::specAt(table, b.x, b.y);
    switch (op % 8) {
    case 0: (void)table.mergeCellsFromStart(*start, *end, op & 0x10); break;
    case 1:
        if (grow) (void)table.splitCellsHorizontallyFromStart(*start, *end);
        break;
    case 2:
        if (grow) (void)table.splitCellsVerticallyFromStart(*start, *end);
        break;
    case 3:
        if (grow) table.insertRowAtRowIndex(table.findNextInsertionRowWithRowIndex(a.y));
        break;
    case 4:
        if (grow) table.insertColumnAtColumnIndex(table.findNextInsertionColumnWithColumnIndex(a.x));
        break;
    case 5: (void)table.deleteCellsFromStart(*start, *end); break;
    case 6: {
        // A row group cut out and put back at the top or the bottom.
        const TQGridRect rows = table.getMinDivisibleRowRectForLocation(a.y);
        if (rows.size.height == size.height) break;
        const auto subtable = table.subtableWithGridRect(rows);
        table.deleteRowsInRange(MakeRange(std::uint64_t(rows.origin.y), std::uint64_t(rows.size.height)));
        table.insertEditableTableAtRow(*subtable, (op & 0x10) ? table.gridSize().height : 0);
        break;
    }
    default: {
        TQTableBorderSet set;
        set.top = op & 0x08;
        set.bottom = op & 0x10;
        set.left = op & 0x20;
        set.right = op & 0x40;
        set.horizontal = set.vertical = op & 0x80;
        set.diagonalLTR = op & 0x04;
        table.setCellBorderWidthForSelectionStart(*start, *end, 0.5 + (op >> 5), set);
        break;
    }
    }
    checkWellFormed(table);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 256) return 0;
    Bytes bytes{data, size};
    const std::uint8_t shape = bytes.next();
    const int width = 1 + (shape & 0x07) % 6, height = 1 + ((shape >> 3) & 0x07);
    tables_test::Picture picture(std::size_t(height), std::string(std::size_t(width), ' '));
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture[y][x] = letters[y * width + x];
    const Ref<TQEditableTable> table = tables_test::editableTable(picture, {}, {}, {}, shape & 0x80);
    checkWellFormed(*table);
    for (int i = 0; i < 32 && !bytes.done(); ++i) operate(*table, bytes);

    const std::vector<Ref<const TQTable>> bands = table->decompose();
    const Ref<TQEditableTable> joined = makeRef<TQEditableTable>(0, *tables_test::textOfBands(bands));
    check(joined->tableIdentification() == table->tableIdentification());
    check(joined->grid()->isEqualToTableGrid(*table->grid()));
    checkWellFormed(*joined);
    const TQGridSize grid = table->gridSize();
    for (std::int64_t y = 0; y < grid.height; ++y)
        for (std::int64_t x = 0; x < grid.width; ++x) {
            const TQTableCell* was = table->cellAtGridPoint({x, y});
            const TQTableCell* is = joined->cellAtGridPoint({x, y});
            check(TQGridRectsEqual(was->gridRect(), is->gridRect()));
            check(was->contents()->isEqualToAttributedString(*is->contents()));
        }
    const std::vector<Ref<const TQTable>> again = joined->decompose();
    check(again.size() == bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) check(again[i]->isDeeplyEqual(*bands[i], false));
    return 0;
}

}  // namespace kavrit
