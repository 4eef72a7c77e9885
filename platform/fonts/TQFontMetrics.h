#pragma once
// The metrics record of glyphers; fonts answer it at size 1 (fractions of the em).

namespace kavrit {

struct TQFontMetrics {
    double ascent = 0;
    double descent = 0;  // positive downwards
    double leading = 0;
    double underlinePosition = 0;  // positive distance below the baseline
    double underlineThickness = 0;
    double xHeight = 0;
    friend constexpr bool operator==(const TQFontMetrics&, const TQFontMetrics&) = default;
};

// Multiplies all six fields by the factor, in place.
void ScaleMetrics(TQFontMetrics* metrics, double factor);
// True only when all six fields are exactly equal.
bool EqualFontMetrics(const TQFontMetrics& a, const TQFontMetrics& b);

}  // namespace kavrit
