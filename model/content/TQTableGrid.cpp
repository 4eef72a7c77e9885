/*
 * Implements a mutable table grid as two plain arrays of extents, column widths and row heights,
 * from which positions are found by running sums. Conversions between grid positions and points
 * read these arrays together with the stored pixel size, so that size has to match the arrays
 * before any conversion. The editing methods therefore check their arguments, change an array and
 * then work the sizes out again through invalidateSizeCaches. The helpers at the top hold the
 * bounds checks, the sums and the split algorithm that rows and columns share.
 */
#include "model/content/TQTableGrid.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <numeric>

namespace kavrit {

namespace {

// Inserting passes allowEnd, because an index equal to the count is a legal place to append;
// access to an existing element does not.
void checkIndex(const std::vector<double>& values, std::uint64_t index, bool allowEnd, const char* operation) {
    if (index < values.size() || (allowEnd && index == values.size())) return;
    TQRaise(kRangeException, TQFormat(QStringLiteral("-[TQTableGrid %1]: index %2 beyond bounds %3"),
                                      QString::fromLatin1(operation), index, values.size()));
}

void checkRange(const std::vector<double>& values, Range range, const char* operation) {
    // The location is tested first so that the unsigned subtraction cannot wrap, and location plus
    // length is never formed, so a huge length cannot overflow. With 4 values, {3, 2} fails
    // because 2 exceeds 4 - 3, while {4, 0} passes as an empty range at the end.
    if (range.location <= values.size() && range.length <= values.size() - range.location) return;
    TQRaise(kRangeException, TQFormat(QStringLiteral("-[TQTableGrid %1]: range {%2, %3} beyond bounds %4"),
                                      QString::fromLatin1(operation), range.location, range.length, values.size()));
}

double sumOf(const std::vector<double>& values, std::uint64_t from, std::uint64_t to) {
    // Sums the half-open range [from, to); bounds are the caller's duty. The start value must be
    // 0.0, as an integer 0 would make accumulate cut each partial sum to an integer.
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from),
                           values.begin() + static_cast<std::ptrdiff_t>(to), 0.0);
}

std::vector<double> slice(const std::vector<double>& values, Range range) {
    return {values.begin() + static_cast<std::ptrdiff_t>(range.location),
            values.begin() + static_cast<std::ptrdiff_t>(range.end())};
}

// The first index whose running sum (from start) passes the value, among all but the last index.
std::int64_t runningIndex(const std::vector<double>& values, double start, double value) {
    // No values and a single value both give 0, so for an empty axis the result is not an index
    // that can be used on the array.
    if (values.size() < 2) return 0;
    double end = start;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        // With values {10, 20, 30} and start 5, value 12 gives 0, value 15 gives 1 because the
        // comparison is strict, and value 100 falls through to the last index, 2.
        end += values[i];
        if (end > value) return static_cast<std::int64_t>(i);
    }
    return static_cast<std::int64_t>(values.size() - 1);
}

// Cuts values[from, from + count) through its middle (the split algorithm of both axes).
bool splitIfNeeded(std::vector<double>& values, std::int64_t from, std::int64_t count, std::uint64_t& splitIndex,
                   const char* operation) {
    // The signs are tested before the casts below, which would turn a negative number into a huge
    // index.
    if (from < 0 || count < 0 || static_cast<std::uint64_t>(from + count) > values.size())
        TQRaise(kRangeException, TQFormat(QStringLiteral("-[TQTableGrid %1]: block {%2, %3} beyond bounds %4"),
                                          QString::fromLatin1(operation), from, count, values.size()));
    const auto first = static_cast<std::uint64_t>(from);
    const auto last = first + static_cast<std::uint64_t>(count);
    // Half is measured in extent, not in number of entries: {4, 10} has its middle at 7, inside
    // the second entry.
    const double half = 0.5 * sumOf(values, first, last);
    double e = 0;
    for (std::uint64_t j = first; j < last; ++j) {
        // A boundary already lies at the middle, so nothing is cut: {5, 5} reports index 1. A
        // block whose extents are all 0 ends here at once with its own first index.
        if (e == half) {
            splitIndex = j;
            return false;
        }
        // The middle falls inside entry j. For {4, 10}, e is 4, so upper is 3 and lower is 7; the
        // array becomes {4, 3, 7} and the split index 2. The total is unchanged, but every later
        // index moves up by one.
        if (e + values[j] > half) {
            const double upper = half - e;
            const double lower = values[j] - upper;
            values[j] = upper;
            values.insert(values.begin() + static_cast<std::ptrdiff_t>(j + 1), lower);
            splitIndex = j + 1;
            return true;
        }
        e += values[j];
    }
    // An empty block gets here, since the loop has nothing to walk. The caller then receives index
    // 0 and false, the same return value as for a boundary that was already in place.
    TQLog_imp(1, QStringLiteral("%1 could not find split point..."), QString::fromLatin1(operation));
    splitIndex = 0;
    return false;
}

QString describeValues(const std::vector<double>& values) {
    QStringList parts;
    for (double v : values) parts << QString::number(v);
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace

TQTableGrid::TQTableGrid(std::vector<double> columns, std::vector<double> rows, double leadingSpace, bool isRTL)
    : columns_(std::move(columns)), rows_(std::move(rows)), leadingSpace_(leadingSpace), isRTL_(isRTL) {
    // The sizes are computed from the members, not from the parameters, which have been moved from
    // by now.
    invalidateSizeCaches();
}

Ref<TQTableGrid> TQTableGrid::gridWithTotalWidth(double totalWidth, std::uint64_t count, bool isRTL) {
    // The test on count avoids dividing by zero; a count of 0 gives a grid without columns that
    // still has its one row.
    std::vector<double> columns(count, count ? totalWidth / static_cast<double>(count) : 0.0);
    return makeRef<TQTableGrid>(std::move(columns), std::vector<double>{kNewRowHeight}, 0.0, isRTL);
}

// Recomputes at once rather than marking the sizes stale, so it must run after the arrays or the
// leading space have changed, not before. Direction does not enter into either size.
void TQTableGrid::invalidateSizeCaches() {
    gridSize_ = {static_cast<std::int64_t>(columns_.size()), static_cast<std::int64_t>(rows_.size())};
    pixelSize_ = {leadingSpace_ + sumOf(columns_, 0, columns_.size()), sumOf(rows_, 0, rows_.size())};
}

Point TQTableGrid::pointFromGridPoint(TQGridPoint point) const {
    // The upper comparisons are strict because a point equal to the count is the far edge of the
    // last column or row. Negative values are caught first, since the casts would hide them.
    if (point.x < 0 || point.y < 0 || static_cast<std::uint64_t>(point.x) > columns_.size() ||
        static_cast<std::uint64_t>(point.y) > rows_.size())
        TQRaise(kRangeException, TQFormat(QStringLiteral("-[TQTableGrid pointFromGridPoint:]: %1 outside grid %2"),
                                          describeGridPoint(point), describeGridSize(gridSize_)));
    const double sx = sumOf(columns_, 0, static_cast<std::uint64_t>(point.x));
    const double sy = sumOf(rows_, 0, static_cast<std::uint64_t>(point.y));
    // For columns {10, 20} and leading space 5 the full width is 35. Grid x 1 lies at 15 from left
    // to right, and at 35 - 5 - 10 = 20 when mirrored.
    const double x = isRTL_ ? pixelSize_.width - leadingSpace_ - sx : leadingSpace_ + sx;
    return MakePoint(x, pixelSize_.height - sy);
}

Rect TQTableGrid::rectFromGridRect(TQGridRect rect) const {
    const Point p1 = pointFromGridPoint(rect.origin);
    // This is the corner diagonally opposite the origin. Both corners go through the bounds check,
    // so a block reaching past the grid raises.
    const Point p2 = pointFromGridPoint(TQGridPointMake(TQGridRectMaxX(rect), TQGridRectMaxY(rect)));
    // In a mirrored grid the far corner has the smaller x, so the corners swap roles to keep the
    // width positive. The rectangle starts at p2.y because y grows upwards and the block's last
    // row is lowest.
    const double x = isRTL_ ? p2.x : p1.x;
    const double width = isRTL_ ? p1.x - p2.x : p2.x - p1.x;
    return MakeRect(x, p2.y, width, p1.y - p2.y);
}

TQGridPoint TQTableGrid::gridPointFromPoint(Point point) const {
    // Mirroring the point first lets one running sum serve both directions. With columns {10, 20},
    // leading space 5 and right to left, x 25 becomes 10 and gives column 0; x 20 becomes 15 and
    // gives column 1. A point in the leading space also gives column 0.
    const double x = isRTL_ ? pixelSize_.width - point.x : point.x;
    const double y = pixelSize_.height - point.y;
    return TQGridPointMake(runningIndex(columns_, leadingSpace_, x), runningIndex(rows_, 0, y));
}

Ref<TQTableGrid> TQTableGrid::subgridWithRowRange(Range range) const {
    checkRange(rows_, range, "subgridWithRowRange:");
    return makeRef<TQTableGrid>(columns_, slice(rows_, range), leadingSpace_, isRTL_);
}

Ref<TQTableGrid> TQTableGrid::subgridWithColumnRange(Range range) const {
    checkRange(columns_, range, "subgridWithColumnRange:");
    return makeRef<TQTableGrid>(slice(columns_, range), rows_, range.location == 0 ? leadingSpace_ : 0.0, isRTL_);
}

bool TQTableGrid::isEqualToTableGrid(const TQTableGrid& other) const {
    // The sizes are left out since they follow from the compared values. Extents are compared
    // exactly, without tolerance.
    return &other == this || (leadingSpace_ == other.leadingSpace_ && isRTL_ == other.isRTL_ &&
                              columns_ == other.columns_ && rows_ == other.rows_);
}

bool TQTableGrid::isEqual(const Object& other) const {
    const auto* grid = objectCast<const TQTableGrid>(&other);
    return grid && isEqualToTableGrid(*grid);
}

std::size_t TQTableGrid::hash() const {
    // Only the leading space and the counts go in, so grids differing just in widths, heights or
    // direction share a hash and isEqual has to tell them apart. The hash changes when rows or
    // columns are added or removed.
    std::size_t h = TQHashCombine(std::hash<double>()(leadingSpace_), columns_.size());
    return TQHashCombine(h, rows_.size());
}

QString TQTableGrid::description() const {
    return TQFormat(QStringLiteral("%1: isRTL:%2 columns:%3 rows:%4 gridSize:%5 pixelSize:%6/n"), Object::description(),
                    isRTL_ ? QStringLiteral("yes") : QStringLiteral("no"), describeValues(columns_),
                    describeValues(rows_), describeGridSize(gridSize_),
                    TQFormat(QStringLiteral("{%1, %2}"), pixelSize_.width, pixelSize_.height));
}

void TQTableGrid::setLeadingSpace(double leadingSpace) {
    leadingSpace_ = leadingSpace;
    invalidateSizeCaches();
}

void TQTableGrid::setRowToHeight(std::uint64_t row, double height) {
    checkIndex(rows_, row, false, "setRow:toHeight:");
    // No least height is enforced here; adjustGridMinimums does that separately.
    rows_[row] = height;
    invalidateSizeCaches();
}

void TQTableGrid::setColumnToWidth(std::uint64_t column, double width) {
    checkIndex(columns_, column, false, "setColumn:toWidth:");
    columns_[column] = width;
    invalidateSizeCaches();
}

void TQTableGrid::removeRowsInRange(Range range) {
    checkRange(rows_, range, "removeRowsInRange:");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(range.location),
                rows_.begin() + static_cast<std::ptrdiff_t>(range.end()));
    invalidateSizeCaches();
}

void TQTableGrid::removeColumnsInRange(Range range) {
    checkRange(columns_, range, "removeColumnsInRange:");
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(range.location),
                   columns_.begin() + static_cast<std::ptrdiff_t>(range.end()));
    invalidateSizeCaches();
}

void TQTableGrid::insertRowAtIndex(std::uint64_t index) { insertRowsAtRow({kNewRowHeight}, index); }

void TQTableGrid::insertColumnAtIndex(std::uint64_t index) {
    // Guards the division below, which needs at least one column.
    if (columns_.empty())
        TQRaise(kRangeException, QStringLiteral("-[TQTableGrid insertColumnAtIndex:]: the grid has no column"));
    // The stored width includes the leading space. Columns {30, 50} without leading space give a
    // new column of 40, while {4, 6} give 5, raised to 10. Existing columns keep their widths, so
    // the table grows.
    const double width = pixelSize_.width / static_cast<double>(columns_.size());
    insertColumnsAtColumn({std::max(width, kMinimumInsertedColumnWidth)}, index);
}

void TQTableGrid::insertRowsAtRow(const std::vector<double>& heights, std::uint64_t row) {
    checkIndex(rows_, row, true, "insertRows:atRow:");
    // The heights must not be this grid's own rows vector, because vector insert does not accept a
    // source range inside itself. The same holds for widths in insertColumnsAtColumn.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), heights.begin(), heights.end());
    invalidateSizeCaches();
}

void TQTableGrid::insertColumnsAtColumn(const std::vector<double>& widths, std::uint64_t column) {
    checkIndex(columns_, column, true, "insertColumns:atColumn:");
    columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(column), widths.begin(), widths.end());
    invalidateSizeCaches();
}

void TQTableGrid::addGrid(const TQTableGrid& other) {
    const std::vector<double> added = other.rows_;  // other may be this grid
    // The column counts of the two grids are not compared.
    rows_.insert(rows_.end(), added.begin(), added.end());
    invalidateSizeCaches();
}

void TQTableGrid::setGrid(const TQTableGrid& other) {
    if (&other == this) return;
    columns_ = other.columns_;
    rows_ = other.rows_;
    isRTL_ = other.isRTL_;
    leadingSpace_ = other.leadingSpace_;
    invalidateSizeCaches();
}

void TQTableGrid::mergeColumn(std::uint64_t index) {
    // Index 0 must be refused before index - 1 is formed, as the unsigned value would wrap.
    if (index == 0) TQRaise(kRangeException, QStringLiteral("-[TQTableGrid mergeColumn:]: index 0"));
    checkIndex(columns_, index, false, "mergeColumn:");
    // The widths are added before the erase, while both entries still exist. Merging index 1 of
    // {10, 20, 30} gives {30, 30}, so the total width stays.
    columns_[index - 1] += columns_[index];
    columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateSizeCaches();
}

void TQTableGrid::mergeRow(std::uint64_t index) {
    if (index == 0) TQRaise(kRangeException, QStringLiteral("-[TQTableGrid mergeRow:]: index 0"));
    checkIndex(rows_, index, false, "mergeRow:");
    rows_[index - 1] += rows_[index];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateSizeCaches();
}

void TQTableGrid::equalizeColumnsInGridRect(TQGridRect rect) {
    // Returning here also keeps the range length above 0 for the division below. A width of 0 or
    // less is ignored even when the origin is negative.
    if (rect.size.width <= 0) return;
    if (rect.origin.x < 0) TQRaise(kRangeException, QStringLiteral("-[TQTableGrid equalizeColumnsInGridRect:]"));
    const Range range =
        MakeRange(static_cast<std::uint64_t>(rect.origin.x), static_cast<std::uint64_t>(rect.size.width));
    checkRange(columns_, range, "equalizeColumnsInGridRect:");
    // The mean is taken before any column is overwritten. For {10, 20, 60} and a block of two
    // columns from index 1 the result is {10, 40, 40}, with the same total.
    const double mean = sumOf(columns_, range.location, range.end()) / static_cast<double>(range.length);
    for (std::uint64_t i = range.location; i < range.end(); ++i) columns_[i] = mean;
    invalidateSizeCaches();
}

void TQTableGrid::equalizeRowsFromTo(std::uint64_t from, std::uint64_t to, double rowHeight) {
    // Comes before the subtraction, which would wrap for from above to. Unlike the column version,
    // this sets a given height, so the total height can change.
    if (from >= to) return;
    checkRange(rows_, MakeRange(from, to - from), "equalizeRowsFrom:to:rowHeight:");
    for (std::uint64_t i = from; i < to; ++i) rows_[i] = rowHeight;
    invalidateSizeCaches();
}

void TQTableGrid::scaleColums(double factor) {
    // The leading space is not scaled: leading space 5 and columns {10, 20} with factor 2 give a
    // full width of 65, not 70.
    for (double& width : columns_) width *= factor;
    invalidateSizeCaches();
}

void TQTableGrid::adjustGridMinimums() {
    for (double& width : columns_) width = std::max(width, kMinimumExtent);
    for (double& height : rows_) height = std::max(height, kMinimumExtent);
    invalidateSizeCaches();
}

void TQTableGrid::adjustGridRectForHeight(TQGridRect rect, double height) {
    // Also serves as the bounds check, raising before any row is touched.
    const double current = rectFromGridRect(rect).height();
    if (height <= current) return;
    // A block that ends at row 0 has no last row, which gives -1 here and raises below.
    const std::int64_t last = TQGridRectMaxY(rect) - 1;
    if (last < 0) TQRaise(kRangeException, QStringLiteral("-[TQTableGrid adjustGridRect:forHeight:]: empty block"));
    // Rows {2, 8} asked for height 15 become {2, 13}. The block is only ever made taller; a
    // smaller height has already returned.
    rows_[static_cast<std::uint64_t>(last)] += height - current;
    invalidateSizeCaches();
}

bool TQTableGrid::splitHorizontallyIfNeeded(TQGridRect rect, std::uint64_t& splitRowIndex) {
    // Only the vertical part of the block is used, so the cut runs through the row across the
    // whole grid. The index is set even when the result is false.
    const bool cut = splitIfNeeded(rows_, rect.origin.y, rect.size.height, splitRowIndex, "splitHorizontallyIfNeeded");
    if (cut) invalidateSizeCaches();
    return cut;
}

bool TQTableGrid::splitVerticallyIfNeeded(TQGridRect rect, std::uint64_t& splitColumnIndex) {
    const bool cut =
        splitIfNeeded(columns_, rect.origin.x, rect.size.width, splitColumnIndex, "splitVerticallyIfNeeded");
    if (cut) invalidateSizeCaches();
    return cut;
}

}  // namespace kavrit
