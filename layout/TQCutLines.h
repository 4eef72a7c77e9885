#pragma once
// The main lines of laid-out pages that are taller than their column: the layout places such a
// line (a row of a table among them) whole in an empty column, and drawing cuts it at the
// column's foot. The drawing tools name each so that nothing is lost silently.
//
// Stateless; on the calling thread.

#include "layout/TQColumnProvider.h"

#include <QStringList>

#include <cstdint>

namespace kavrit {

// Whether a line of that height is drawn cut by a column of that height (half a point allowed).
inline bool TQLineIsCutByItsColumn(double lineHeight, double columnHeight) { return lineHeight > columnHeight + 0.5; }

// One line a cut line of pages first to last (counting from 1, within the pages):
// "page P: the line at text offset O is H pt tall, cut to its column's C pt" (H and C in whole
// points, past what a 64-bit count holds in exponent form; "is too tall" in place of "is H pt
// tall" for a line of an infinite height).
QStringList TQLinesCutByTheirColumn(const TQPlannedPages& pages, std::int64_t first, std::int64_t last);
// The same for one page, named as page number.
QStringList TQLinesCutOnPage(const TQPlannedPage& page, std::int64_t number);

}  // namespace kavrit
