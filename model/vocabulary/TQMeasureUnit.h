#pragma once
// The units lengths are shown and typed in: points, centimetres, inches. All lengths of the model
// are points; the user's unit is kept in the user defaults.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// User default: the value of the user's unit; registered as 0 (points).
inline const QString tqdefaultUnits = QStringLiteral("tqdefaultUnits");
// Posted with the new default unit as object; rulers, palettes and editors re-show their values.
inline const QString tqmeasureUnitsChanged = QStringLiteral("tqmeasureUnitsChanged");

class TQMeasureUnit final : public TQEnumKind<TQMeasureUnit> {
    TQENUM_CLASS(TQMeasureUnit)
public:
    static constexpr std::int32_t kPoints = 0;
    static constexpr std::int32_t kCentimeters = 1;
    static constexpr std::int32_t kInches = 2;
    // Exactly these factors (not 72 / 2.54).
    static constexpr double kPointsPerCentimeter = 28.346456;
    static constexpr double kPointsPerInch = 72;
    // One millimetre.
    static constexpr double kCentimeterStep = 2.8346456;

    static const TQMeasureUnit* measureUnitWithValue(std::int32_t value) { return lookup(value); }
    // The unit of the stored value, cached after the first lookup; nothing (logged) when the
    // stored value has no entry.
    static const TQMeasureUnit* defaultMeasureUnit();
    // value stepped by count steps of the default unit (one millimetre in centimetres, else one
    // point); with snap, a value off the grid first moves onto it.
    static double incrementPointValue(double value, std::int64_t count, bool snap);

    // Points in one unit of a unit value; 1 for a value that is no unit.
    static double pointsPerUnitForValue(std::int32_t value);
    // The localized suffix of a unit value ("pt", "cm", "in"); a null string for no unit.
    static QString suffixForValue(std::int32_t value);

    // Stores this unit as the default, drops the cache and posts tqmeasureUnitsChanged.
    void makeDefault() const;
    double pointsPerUnit() const { return pointsPerUnitForValue(value()); }
    QString suffix() const { return suffixForValue(value()); }
};

}  // namespace kavrit
