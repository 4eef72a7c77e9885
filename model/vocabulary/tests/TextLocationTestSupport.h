#pragma once
// Text locations of any inline type, and locations moved into a table cell, for the tests.

#include "model/vocabulary/TQTextLocation.h"

#include <cstdint>

namespace kavrit {

namespace textlocationtest {

inline TQTextLocation inlineAt(std::uint64_t root, TQInlineLocationType type, std::uint64_t inner,
                               std::uint64_t annotationID = 0) {
    TQTextLocation l = TQTextLocationMakePlain(root);
    l.inlineLocationType = type;
    l.offsetInsideInline = inner;
    l.annotationID = annotationID;
    return l;
}

// The location with its inline part kept, inside cell of the table at table.
inline TQTextLocation inCell(TQTextLocation l, std::uint64_t table, std::uint64_t cell, std::uint64_t offset) {
    l.rootOffset = table;
    l.inTableCell = true;
    l.locationInTableCell = TQTableCellLocationMake(cell, offset);
    return l;
}

}  // namespace textlocationtest

}  // namespace kavrit
