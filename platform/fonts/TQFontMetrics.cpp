/*
 * Scales a metrics record in place and compares two exactly; one factor suits all fields, so an
 * ascent of 0.8 scaled by 12 becomes 9.6.
 */
#include "platform/fonts/TQFontMetrics.h"

namespace kavrit {

void ScaleMetrics(TQFontMetrics* metrics, double factor) {
    if (!metrics) return;
    metrics->ascent *= factor;
    metrics->descent *= factor;
    metrics->leading *= factor;
    metrics->underlinePosition *= factor;
    metrics->underlineThickness *= factor;
    metrics->xHeight *= factor;
}

bool EqualFontMetrics(const TQFontMetrics& a, const TQFontMetrics& b) {
    // No tolerance is applied, so a NaN field makes a record unequal even to itself.
    return a.ascent == b.ascent && a.descent == b.descent && a.leading == b.leading &&
           a.underlinePosition == b.underlinePosition && a.underlineThickness == b.underlineThickness &&
           a.xHeight == b.xHeight;
}

}  // namespace kavrit
