/*
 * Describes the three length units and keeps track of which one the user works in. The choice is
 * stored as a number in the user defaults and cached as an instance, so storing a new one has to
 * be followed by dropping the cache and then by the notification. Stepping of values depends on
 * that current unit, while factors and suffixes are plain lookups by unit value.
 */
#include "model/vocabulary/TQMeasureUnit.h"

#include "base/TQLockedCache.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>

namespace kavrit {

namespace {

constexpr TQEnumRow kMeasureUnits[] = {
    {TQMeasureUnit::kPoints, "points", nullptr},
    {TQMeasureUnit::kCentimeters, "centimeters", nullptr},
    {TQMeasureUnit::kInches, "inches", nullptr},
};

TQLockedCache<const TQMeasureUnit*>& defaultUnitCache() {
    static TQLockedCache<const TQMeasureUnit*> cache;
    return cache;
}

}  // namespace

TQEnumInstances TQMeasureUnit::getInstances() {
    // The registration sits inside the initializer so that it runs once, together with the
    // building of the table.
    static const Table TQMeasureUnit_Instances = [] {
        const Table table = makeTable(std::span<const TQEnumRow>(kMeasureUnits));
        UserDefaults::standardUserDefaults().registerDefaults(Dictionary{{tqdefaultUnits, Number::withInt(kPoints)}});
        return table;
    }();
    return TQMeasureUnit_Instances;
}

const TQMeasureUnit* TQMeasureUnit::defaultMeasureUnit() {
    getInstances();  // registers the default before the first read
    return defaultUnitCache().get([] {
        // Read only on a cache miss; a change written to the defaults without makeDefault() is not
        // seen while the cache is filled.
        const std::int64_t stored = UserDefaults::standardUserDefaults().integerForKey(tqdefaultUnits);
        // A stored number beyond 32 bits has no entry; it must not wrap around onto one.
        const bool fits =
            stored >= std::numeric_limits<std::int32_t>::min() && stored <= std::numeric_limits<std::int32_t>::max();
        return fits ? measureUnitWithValue(static_cast<std::int32_t>(stored))
                    : static_cast<const TQMeasureUnit*>(lookupInstance(0, {}));
    });
}

// The order matters: observers that ask for the default unit during the notification must find the
// new number stored and the old instance dropped.
void TQMeasureUnit::makeDefault() const {
    UserDefaults::standardUserDefaults().setIntegerForKey(value(), tqdefaultUnits);
    defaultUnitCache().invalidate();
    NotificationCenter::defaultCenter().postNotificationName(tqmeasureUnitsChanged, this);
}

// With snap and a step of 1 point, 10.6 goes up to 11 and 10.3 goes down to 10, each a full step.
// Away from the nearest grid point the count is added to it: 10.3 stepped up by 1 gives 10 + 1 =
// 11. Inches also step by one point.
double TQMeasureUnit::incrementPointValue(double value, std::int64_t count, bool snap) {
    const TQMeasureUnit* unit = defaultMeasureUnit();
    const double step = unit && unit->value() == kCentimeters ? kCentimeterStep : 1;
    const double steps = static_cast<double>(count) * step;
    if (!snap) return value + steps;
    const double snapped = std::round(static_cast<float>(value / step)) * step;
    // Compares in hundredths of a point, because multiples of the millimetre step are rarely exact
    // in floating point.
    if (std::round(static_cast<float>(value * 100)) == std::round(static_cast<float>(snapped * 100)))
        return value + steps;  // already on the grid
    // Moving towards the grid point is the whole step.
    if ((snapped > value && count > 0) || (snapped <= value && count < 0)) return snapped;
    // A count of 0 ends here as well and only moves the value onto the grid.
    return snapped + steps;
}

// Points share the default branch, since their factor is 1 too.
double TQMeasureUnit::pointsPerUnitForValue(std::int32_t value) {
    switch (value) {
    case kCentimeters: return kPointsPerCentimeter;
    case kInches: return kPointsPerInch;
    default: return 1;
    }
}

QString TQMeasureUnit::suffixForValue(std::int32_t value) {
    switch (value) {
    case kPoints: return TQEnumLocalizedString("pt");
    case kCentimeters: return TQEnumLocalizedString("cm");
    case kInches: return TQEnumLocalizedString("in");
    default: return QString();
    }
}

}  // namespace kavrit
