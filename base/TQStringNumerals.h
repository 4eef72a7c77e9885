#pragma once
// Numeral notations for list items, notes, autotitles and page numbers.

#include <QString>

#include <cstdint>

namespace kavrit {

// Lower-case Roman; values below 1 count as 1, at most nine "m".
QString smallCapsRomanNumeralsWithInt(std::int64_t value);
QString capitalRomanNumeralsWithInt(std::int64_t value);
// Hebrew letters; with the mark, U+0022 goes before the last character of a result longer than one.
QString hebrewNumeralsWithInt(std::int64_t value, bool addGershayim);
QString hebrewNumeralsWithInt(std::int64_t value);
// a, b, ..., z, aa, ab, ... (bijective base 26); values below 1 count as 1.
QString smallCapsLatinNumeralsWithInt(std::int64_t value);
QString capitalLatinNumeralsWithInt(std::int64_t value);
// Greek letters for 1 to 999999; standard adds the lower numeral sign and the keraia.
QString greekNumeralsWithInt(std::int64_t value, bool standard);
// Decimal with the digits U+0660-U+0669.
QString arabicIndicNumeralsWithInt(std::int64_t value);
// Decimal with the digits U+06F0-U+06F9.
QString persianNumeralsWithInt(std::int64_t value);
// 1 to 100 asterisks.
QString asteriskNumeralsWithInt(std::int64_t value);
// *, dagger, double dagger, section sign, then each doubled, and so on (at most 100 repetitions).
QString symbolNumeralsWithInt(std::int64_t value);

}  // namespace kavrit
