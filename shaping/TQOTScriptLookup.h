#pragma once
// The OpenType script tag of a code point, for fonts that name no default script: a constant table
// of 67 code-point ranges, searched in its own order (three rows near the end overlap, and the
// first row the search lands in answers).

#include <cstdint>

namespace kavrit {

// The script tag (four letters packed big-endian) and the range of its row; "DFLT" with the range
// (0, 0) when no row holds the code point.
std::uint32_t GetOTScript(std::uint32_t codePoint, std::uint32_t* outRangeFirst, std::uint32_t* outRangeLast);

}  // namespace kavrit
