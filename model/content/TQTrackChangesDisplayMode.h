#pragma once
// How a document shows its tracked changes: which tracked text is packed away out of sight.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQTrackChangesDisplayMode final : public TQEnumKind<TQTrackChangesDisplayMode> {
    TQENUM_CLASS(TQTrackChangesDisplayMode)
public:
    // 0 "original" (the first entry), 1 "show-changes", 2 "final", 3 "final-with-markup";
    // nothing (logged) for any other value.
    static const TQTrackChangesDisplayMode* trackChangesDisplayModeWithValue(std::int32_t value) {
        return lookup(value);
    }

    // Only the original hides inserted text.
    bool shouldHideInsertions() const { return value() == 0; }
    // Final and final with markup hide deleted text (they differ only in what is drawn around it).
    bool shouldHideDeletions() const { return value() == 2 || value() == 3; }
    // "Original", "Show Changes", "Final", "Final with Markup", localized.
    QString stringDescription() const override;
};

}  // namespace kavrit
