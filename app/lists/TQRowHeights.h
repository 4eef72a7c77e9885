#pragma once
// The heights of a table's rows with their running sums: row r starts at the sum of the heights
// of rows 0..r-1, added up in single precision in row order, as a sum from row 0 would give, but
// kept with the heights so that a position or a row's top is found by bisection instead of by
// summing again. Heights that are negative or not numbers count as 0. A value; not shared between
// threads.

#include <cstddef>
#include <vector>

namespace kavrit {

class TQRowHeights {
public:
    TQRowHeights() = default;
    // The heights, each with `separator` added when it is positive.
    TQRowHeights(std::vector<double> heights, double separator);

    std::size_t count() const { return heights_.size(); }
    bool empty() const { return heights_.empty(); }
    double height(std::size_t row) const { return heights_[row]; }
    // The top of the row; for `count()` the total.
    float top(std::size_t row) const { return row == 0 ? 0.0f : ends_[row - 1]; }
    float total() const { return ends_.empty() ? 0.0f : ends_.back(); }
    // The first row whose end lies beyond y; the last row when none does; 0 without rows or for a
    // negative y.
    std::size_t rowAt(double y) const;
    // The height of one row changed: the sums from it on are made again.
    void setHeight(std::size_t row, double height, double separator);

private:
    void sumFrom(std::size_t row);

    std::vector<double> heights_;
    std::vector<float> ends_;
};

}  // namespace kavrit
