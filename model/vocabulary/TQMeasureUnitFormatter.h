#pragma once
// The text formatter of every length field: a point value to text in a unit, and typed text back
// to points. Numbers are shown and read with the user's locale conventions (decimal separator),
// never grouped.

#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// A formatter's settings; the defaults are the default formatter's: points, the user's unit, shows
// the unit, three digits, no negative values.
struct TQMeasureUnitFormatterOptions {
    std::int32_t measureUnit = TQMeasureUnit::kPoints;
    // Formats in measureUnit instead of the user's unit.
    bool usesSingleUnit = false;
    bool showsUnit = true;
    std::uint64_t precision = 3;
    bool canBeNegative = false;
};

class TQMeasureUnitFormatter {
public:
    TQMeasureUnitFormatter();
    explicit TQMeasureUnitFormatter(const TQMeasureUnitFormatterOptions& options);
    TQMeasureUnitFormatter(std::int32_t measureUnit, bool usesSingleUnit, bool showsUnit, std::uint64_t precision,
                           bool canBeNegative);

    void setDontTrimZeros(bool dontTrimZeros) { dontTrimZeros_ = dontTrimZeros; }
    void setShowsUnit(bool showsUnit) { showsUnit_ = showsUnit; }
    bool usesSingleUnit() const { return usesSingleUnit_; }
    bool showsUnit() const { return showsUnit_; }
    std::uint64_t precision() const { return precision_; }
    bool canBeNegative() const { return canBeNegative_; }
    std::int32_t measureUnit() const { return measureUnit_; }
    bool dontTrimZeros() const { return dontTrimZeros_; }

    // The text of the point value of a number or TQFloat; a null string for another kind of
    // object or a unit value that is no unit.
    QString stringForObjectValue(const Object* object) const;
    QString stringForPointValue(double points) const;

    // Reads a number (and, with showsUnit, a unit suffix anywhere after it) into a number object
    // of the point value in single precision. On failure answers false, sets the error text and
    // leaves object as it was.
    bool getObjectValue(ObjectRef* object, const QString& string, QString* errorDescription) const;

private:
    bool usesSingleUnit_;
    bool showsUnit_;
    std::uint64_t precision_;
    bool canBeNegative_;
    std::int32_t measureUnit_;
    bool dontTrimZeros_ = false;
};

}  // namespace kavrit
