#pragma once
// The orders of the story panes' lists.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQStorySortingType final : public TQEnumKind<TQStorySortingType> {
    TQENUM_CLASS(TQStorySortingType)
public:
    // 0 "alphabetically", 1 "first-apperance", 2 "chronologically", 3 "importance", 4 "marker",
    // 5 "story-character", 6 "story-location".
    static const TQStorySortingType* storySortingTypeWithValue(std::int32_t value) { return lookup(value); }
    static QString erxmlTag() { return QStringLiteral("sorting-type"); }
    // "Sort alphabetically" and so on, localized; empty outside the table.
    QString stringDescription() const override;
};

}  // namespace kavrit
