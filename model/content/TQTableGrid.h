#pragma once
// The geometry of one row group of a table: the widths of the table's columns (index 0 the leading
// column), the heights of the row group's rows (index 0 the top row, each the least height the row
// has), the space before the table on its leading side and the direction. It turns grid positions
// into points and back: y grows upwards (the top of row 0 lies at the full height) and a
// right-to-left grid is mirrored (column 0 ends at width minus leading space).
//
// A grid is mutable: the table editors change their own copies; a grid held by a table in the
// text is never changed. Indexes and ranges outside the arrays raise kRangeException.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQTableGrid final : public Object {
public:
    // The least width or height adjustGridMinimums lets stand, the height of a new row, the least
    // width of a column inserted singly.
    static constexpr double kMinimumExtent = 2.0;
    static constexpr double kNewRowHeight = 2.0;
    static constexpr double kMinimumInsertedColumnWidth = 10.0;

    // No columns, no rows, leading space 0, left to right.
    TQTableGrid() = default;
    TQTableGrid(std::vector<double> columns, std::vector<double> rows, double leadingSpace, bool isRTL);
    // count columns of totalWidth / count, one row of kNewRowHeight, leading space 0.
    static Ref<TQTableGrid> gridWithTotalWidth(double totalWidth, std::uint64_t count, bool isRTL);
    // The same widths, heights, leading space and direction.
    Ref<TQTableGrid> copy() const { return makeRef<TQTableGrid>(columns_, rows_, leadingSpace_, isRTL_); }

    const std::vector<double>& columns() const { return columns_; }
    const std::vector<double>& rows() const { return rows_; }
    bool isRTL() const { return isRTL_; }
    double leadingSpace() const { return leadingSpace_; }

    // {columns, rows} and {leading space + all widths, all heights}: worked out at each change, so
    // that grids of a text may be read from several threads at once.
    TQGridSize gridSize() const { return gridSize_; }
    Size pixelSize() const { return pixelSize_; }

    // Grid points up to (columns, rows) are valid; beyond them raise kRangeException.
    Point pointFromGridPoint(TQGridPoint point) const;
    Rect rectFromGridRect(TQGridRect rect) const;
    // Points outside the grid give the nearest edge column or row; a point on a boundary belongs
    // to the column (row) after it.
    TQGridPoint gridPointFromPoint(Point point) const;

    // All columns, the rows of the range, the same leading space and direction.
    Ref<TQTableGrid> subgridWithRowRange(Range range) const;
    // The columns of the range, all rows, the direction; the leading space only from column 0.
    Ref<TQTableGrid> subgridWithColumnRange(Range range) const;

    bool isEqualToTableGrid(const TQTableGrid& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    QString className() const override { return QStringLiteral("TQTableGrid"); }
    // "<inherited>: isRTL:yes|no columns:(...) rows:(...) gridSize:... pixelSize:.../n".
    QString description() const override;

    // Changes. Setting the direction alone keeps the size caches.
    void setIsRTL(bool isRTL) { isRTL_ = isRTL; }
    void setLeadingSpace(double leadingSpace);
    void setRowToHeight(std::uint64_t row, double height);
    void setColumnToWidth(std::uint64_t column, double width);
    void removeRowsInRange(Range range);
    void removeColumnsInRange(Range range);
    // A row of kNewRowHeight at the index.
    void insertRowAtIndex(std::uint64_t index);
    // A column as wide as pixel width / columns (at least kMinimumInsertedColumnWidth); the grid
    // must have a column.
    void insertColumnAtIndex(std::uint64_t index);
    void insertRowsAtRow(const std::vector<double>& heights, std::uint64_t row);
    void insertColumnsAtColumn(const std::vector<double>& widths, std::uint64_t column);
    // Appends the other grid's rows; columns, direction and leading space stay.
    void addGrid(const TQTableGrid& other);
    // Takes the other grid's rows, columns, direction and leading space.
    void setGrid(const TQTableGrid& other);
    // Column (row) index - 1 takes the extent of both; index must be at least 1.
    void mergeColumn(std::uint64_t index);
    void mergeRow(std::uint64_t index);
    // The block's columns get their mean width; nothing for width 0.
    void equalizeColumnsInGridRect(TQGridRect rect);
    // Rows from up to (not including) to get the height; nothing when from is not below to.
    void equalizeRowsFromTo(std::uint64_t from, std::uint64_t to, double rowHeight);
    void scaleColums(double factor);
    // Every extent below kMinimumExtent becomes kMinimumExtent.
    void adjustGridMinimums();
    // The block's last row grows by what height exceeds the block's height.
    void adjustGridRectForHeight(TQGridRect rect, double height);
    // Makes a row (column) boundary run through the middle of the block: true when a row (column)
    // was cut in two; splitIndex is the first row (column) of the lower (trailing) half.
    bool splitHorizontallyIfNeeded(TQGridRect rect, std::uint64_t& splitRowIndex);
    bool splitVerticallyIfNeeded(TQGridRect rect, std::uint64_t& splitColumnIndex);
    // Works the sizes out again.
    void invalidateSizeCaches();
    // Legacy archives: columns and rows (arrays of numbers), leading space ("f"), direction ("c").
    static Ref<const Object> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::vector<double> columns_;
    std::vector<double> rows_;
    double leadingSpace_ = 0;
    bool isRTL_ = false;
    TQGridSize gridSize_{0, 0};
    Size pixelSize_{0, 0};
};

}  // namespace kavrit
