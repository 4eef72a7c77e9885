#pragma once
// Where a table cell places its text in the cell's height.

#include "model/vocabulary/TQEnum.h"

#include <cstdint>

namespace kavrit {

class TQCellVerticalAlignment final : public TQEnumKind<TQCellVerticalAlignment> {
    TQENUM_CLASS(TQCellVerticalAlignment)
public:
    // 0 "top" (the first entry), 1 "middle", 2 "bottom", 3 "justify"; nothing (logged) for any
    // other value.
    static const TQCellVerticalAlignment* tableCellVerticalAlignmentWithValue(std::int32_t value) {
        return lookup(value);
    }
    static const TQCellVerticalAlignment* top() { return lookup(0); }
    static const TQCellVerticalAlignment* middle() { return lookup(1); }
    static const TQCellVerticalAlignment* bottom() { return lookup(2); }
    static const TQCellVerticalAlignment* justify() { return lookup(3); }
    // The element an alignment is written as.
    static QString erxmlTag() { return QStringLiteral("vertical-alignment"); }
    // "Top", "Middle", "Bottom", "Justify", localized.
    QString stringDescription() const override;
};

}  // namespace kavrit
