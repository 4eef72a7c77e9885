#pragma once
// The remaining small enumerations: stroke pattern (and the legacy cell-border type older
// archives hold in its place), fill, wrapping around graphic objects, the zoom and page
// arrangement of a document view, style-set locking, the brackets whose contents sorting
// ignores, and the break inserted before a new automatic title.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Pattern of a line, border or divider; the texts name the dash pattern (dash and gap lengths in
// multiples of the line width) and are not localized.
class TQStrokeType final : public TQEnumKind<TQStrokeType> {
    TQENUM_CLASS(TQStrokeType)
public:
    static const TQStrokeType* strokeTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// Legacy: two entries (0, 1) without XML words, no lookup by value and no texts. Older archives
// store a cell border's kind as this type; the reader of those archives turns it into a stroke
// type with strokeTypeForLegacyValue.
class TQCellBorderType final : public TQEnumKind<TQCellBorderType> {
    TQENUM_CLASS(TQCellBorderType)
public:
    // "solid" for 1, "none" for any other integer.
    static const TQStrokeType* strokeTypeForLegacyValue(std::int32_t value) {
        return TQStrokeType::strokeTypeWithValue(value == 1 ? 1 : 0);
    }
};

class TQFillType final : public TQEnumKind<TQFillType> {
    TQENUM_CLASS(TQFillType)
public:
    static const TQFillType* fillTypeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// How text flows around a graphic object or text box; no texts.
class TQWrapAroundType final : public TQEnumKind<TQWrapAroundType> {
    TQENUM_CLASS(TQWrapAroundType)
public:
    static const TQWrapAroundType* wrapAroundTypeWithValue(std::int32_t value) { return lookup(value); }
    // The type to use once the object floats (floating) or stands inline (!floating): a floating
    // object turns "skip-and-align-right" into "left" and "skip-and-align-left" into "right"; an
    // inline one turns "bigger-side" into "left-and-right"; anything else stays.
    const TQWrapAroundType* wrapAroundTypeSuitableForFloating(bool floating) const;
};

// Zoom of a document view; no texts.
class TQZoomMode final : public TQEnumKind<TQZoomMode> {
    TQENUM_CLASS(TQZoomMode)
public:
    static const TQZoomMode* zoomModeWithValue(std::int32_t value) { return lookup(value); }
};

// Page arrangement of a document view.
class TQSpreadMode final : public TQEnumKind<TQSpreadMode> {
    TQENUM_CLASS(TQSpreadMode)
public:
    static const TQSpreadMode* spreadModeWithValue(std::int32_t value) { return lookup(value); }
    QString stringDescription() const override;
};

// No texts; the style-set editor sets 1 when the user locks a set and 0 when it is unlocked.
class TQStyleSetLockingState final : public TQEnumKind<TQStyleSetLockingState> {
    TQENUM_CLASS(TQStyleSetLockingState)
public:
    static const TQStyleSetLockingState* lockingStateWithValue(std::int32_t value) { return lookup(value); }
};

// Brackets whose enclosed text sorting ignores; no texts.
class TQIgnoreEnclosureType final : public TQEnumKind<TQIgnoreEnclosureType> {
    TQENUM_CLASS(TQIgnoreEnclosureType)
public:
    static const TQIgnoreEnclosureType* ignoreEnclosureTypeWithValue(std::int32_t value) { return lookup(value); }
    // The bracket strings; the empty string for a value without brackets.
    QString opening() const;
    QString closing() const;
};

// What is inserted before a new automatic title.
class TQAutotitleInsertionPrefixType final : public TQEnumKind<TQAutotitleInsertionPrefixType> {
    TQENUM_CLASS(TQAutotitleInsertionPrefixType)
public:
    static const TQAutotitleInsertionPrefixType* autotitleInsertionPrefixTypeWithValue(std::int32_t value) {
        return lookup(value);
    }
    // Inserted as a mention, every break is reduced to a return: 0 for "none", else 1.
    std::int32_t valueForMention() const { return value() == 0 ? 0 : 1; }
    QString stringDescription() const override;
};

}  // namespace kavrit
