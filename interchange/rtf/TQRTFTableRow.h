#pragma once
// A table row as the reader closed it, waiting in its group's state until the table ends: each
// cell's right edge, borders and text, the row's left edge and direction, the attributes in force
// at its end. One small object a row, since a table holds every row until its last one is read.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <vector>

namespace kavrit {

class TQRTFTableRow final : public Object {
public:
    struct Cell {
        double x = 0;                   // the right edge, in points
        Ref<const Dictionary> borders;  // border by side number ("1" to "6"), or null
        Ref<const AttributedString> contents;
    };

    std::vector<Cell> cells;
    // In force at the row's end, as at a paragraph's break: the table's paragraph takes its last
    // row's (the reader's shared run dictionary, one for rows of equal attributes).
    AttributedString::Attributes attributes;
    double leftEdge = 0;
    bool isRTL = false;

    QString className() const override { return QStringLiteral("TQRTFTableRow"); }
};

}  // namespace kavrit
