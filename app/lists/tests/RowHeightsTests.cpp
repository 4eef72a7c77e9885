/*
 * Checks how TQRowHeights maps between rows and vertical positions: rowAt goes from a position to
 * a row, top and height go back from a row, and total spans the whole list. Most expectations can
 * be worked out by hand from one repeating cycle of four heights. Totals and tops are compared
 * exactly, as single-precision values, with no tolerance.
 */
#include "app/lists/TQRowHeights.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavrit::rowheightstest {
namespace {

// The four heights add up to 644, so 1000 rows are 250 whole cycles and end at 644 * 250 = 161000.
std::vector<double> mixedHeights(std::size_t count) {
    const double cycle[] = {21, 32, 140, 451};
    std::vector<double> heights;
    for (std::size_t r = 0; r < count; ++r) heights.push_back(cycle[r % 4]);
    return heights;
}

TEST(RowHeights, PositionsFindTheirRowsAtTheEdges) {
    const TQRowHeights heights(mixedHeights(1000), 0);
    struct Case {
        const char* name;
        double y;
        std::size_t row;
    } cases[] = {
        {"negative", -40, 0},
        {"top", 0, 0},
        {"just inside the first", 20.5, 0},
        {"the first's end starts the second", 21, 1},
        {"inside the fourth", 21 + 32 + 140 + 1, 3},
        {"the last's end", 644 * 250, 999},
        {"beyond the last", 1e9, 999},
    };
    for (const Case& c : cases) EXPECT_EQ(heights.rowAt(c.y), c.row) << c.name;
    EXPECT_EQ(heights.total(), 644.0f * 250);
    EXPECT_EQ(TQRowHeights().rowAt(10), 0u);
    EXPECT_EQ(TQRowHeights().total(), 0.0f);
}

TEST(RowHeights, PositiveSeparatorAddsToEveryRowAndOthersAddNothing) {
    // Only 2 widens the rows: the total becomes 161000 + 2000 = 163000, while -3 and 0 both leave
    // it at 161000.
    for (double separator : {-3.0, 0.0, 2.0}) {
        const TQRowHeights heights(mixedHeights(1000), separator);
        const double extra = separator > 0 ? separator : 0;
        EXPECT_EQ(heights.height(999), 451 + extra) << separator;
        EXPECT_EQ(heights.total(), static_cast<float>(644 * 250 + 1000 * extra)) << separator;
        EXPECT_EQ(heights.top(1), 21 + extra) << separator;
    }
}

// The tops are the single-precision sums from row 0, also after one row changed.
TEST(RowHeights, TopsAreTheRunningSingleSumsAfterAChange) {
    std::vector<double> values;
    for (int r = 0; r < 5000; ++r) values.push_back(17.3 + (r % 7) * 0.37);
    TQRowHeights heights(values, 0);
    values[1234] = 88.8;
    heights.setHeight(1234, 88.8, 0);
    // Must stay a float: rounding after each addition is what the tops are compared with, and a
    // double sum would drift away from them.
    float sum = 0;
    for (std::size_t r = 0; r < values.size(); ++r) {
        ASSERT_EQ(heights.top(r), sum) << r;
        sum += values[r];
    }
    EXPECT_EQ(heights.total(), sum);
}

TEST(RowHeights, NegativeAndNotANumberHeightsCountAsNothing) {
    // The tops are 0, 10, 10 and 10. Position 10 starts three rows at once, and the last of them,
    // the one with a real height, is found.
    const TQRowHeights heights({10, -5, std::numeric_limits<double>::quiet_NaN(), 10}, 0);
    EXPECT_EQ(heights.total(), 20.0f);
    EXPECT_EQ(heights.rowAt(10), 3u);
}

}  // namespace
}  // namespace kavrit::rowheightstest
