// Row heights and their running sums.

#include "app/lists/TQRowHeights.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Turns raw heights into cleaned ones and keeps the end of each row as a running sum. Heights 10,
// NaN and 20 with separator 1 become 11, 1 and 21, with ends 11, 12 and 33.
double rowHeightWithSeparator(double height, double separator) {
    // Written as a negation because every comparison with NaN is false; this catches NaN along
    // with negative heights.
    if (!(height > 0)) height = 0;
    if (separator > 0) height += separator;
    return height;
}

}  // namespace

TQRowHeights::TQRowHeights(std::vector<double> heights, double separator) : heights_(std::move(heights)) {
    for (double& h : heights_) h = rowHeightWithSeparator(h, separator);
    ends_.resize(heights_.size());
    sumFrom(0);
}

void TQRowHeights::sumFrom(std::size_t row) {
    // Resuming from the stored float gives the same rounding as summing from row 0.
    float sum = top(row);
    for (std::size_t r = row; r < heights_.size(); ++r) {
        sum += heights_[r];
        ends_[r] = sum;
    }
}

std::size_t TQRowHeights::rowAt(double y) const {
    if (ends_.empty() || y < 0) return 0;
    // The bisection needs ends that never fall, which heights of at least 0 ensure. With ends 11,
    // 12 and 33, y = 11 gives row 1, since a row's end belongs to the next row.
    const auto it = std::upper_bound(ends_.begin(), ends_.end(), y,
                                     [](double value, float end) { return static_cast<double>(end) > value; });
    if (it == ends_.end()) return ends_.size() - 1;
    return static_cast<std::size_t>(it - ends_.begin());
}

void TQRowHeights::setHeight(std::size_t row, double height, double separator) {
    if (row >= heights_.size()) return;
    heights_[row] = rowHeightWithSeparator(height, separator);
    sumFrom(row);
}

}  // namespace kavrit
