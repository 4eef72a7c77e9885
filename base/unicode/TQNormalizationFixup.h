#pragma once
// Canonical composition with the fix-up for Hebrew points: canonical ordering sorts the points
// by Unicode's combining classes, an order fonts do not expect; the fix-up sorts each run of
// marks by the program's own levels instead.

#include <QString>

namespace kavrit {

// The level of a Hebrew mark (1 shin and sin dots, 2 dagesh, 3 holam, rafe and upper dot,
// 4 vowels, 5 accents and meteg), or 0 for a character without one.
int normalization_fixup_get_level_for_char(char16_t c);

// Stable-sorts every run of two or more characters with levels by level. Answers the string
// itself (shared, not copied) when nothing moved.
QString normalization_fixup_doit(const QString& string);

// QString::normalized(NFC) followed by normalization_fixup_doit.
QString precomposedStringWithCanonicalMapping_WithAdditionalFixes(const QString& string);

}  // namespace kavrit
