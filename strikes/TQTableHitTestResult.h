#pragma once
// The answer of a hit test on a table band, as table renderings fill it, strike boxes pass it on
// and the table trackers keep it.

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace kavrit {

enum TQTablePart : int {
    kTQTablePartNone = 0,
    kTQTablePartCell = 1,
    kTQTablePartColumnEdge = 2,  // a vertical cell edge
    kTQTablePartRowEdge = 3,     // the bottom edge of a cell
};

struct TQTableHitTestResult {
    int tablePart = kTQTablePartNone;
    TQGridRect cellGridRect{};  // all zero when no cell was hit
    std::uint64_t cellIndex = kNotFound;
    // For a column edge: the cell's leading edge (left in a left-to-right table, right in a
    // right-to-left one); true for no part and cells, false for row edges.
    bool leadingEdge = true;
};

}  // namespace kavrit
