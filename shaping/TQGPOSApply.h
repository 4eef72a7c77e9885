#pragma once
// Glyph positioning on a glyph array's run: a feature's lookups (or one lookup) applied in integer
// design units to the pen positions (over the table of shaping/opentype/TQGPOS.h). Advance changes
// are held as the array's pending amounts and applied lazily (TQGlyphArray.h).
//
// Contextual lookups nest at most 8 deep and the lookup work of one call is limited by the length
// of its range (spent: logged once, the rest of the range is left as it is). A null table or a
// range outside the array changes nothing. One thread at a time per array; the table may be
// shared.

#include "shaping/TQOpenTypeCommonApply.h"

#include "shaping/opentype/TQGPOS.h"

#include <cstdint>

namespace kavrit {

// Every lookup of the feature in ascending lookup order over [first, end), context [first, end).
// digest, when given, is TQOTDigestOfGlyphs of the range (or of more), taken once for the features
// of one run.
void TQGPOS_ApplyFeatureWithRange(const TQGPOS* gpos, std::uint32_t feature, std::uint32_t script,
                                  std::uint32_t language, TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                                  const TQOTGlyphDigest* digest = nullptr);
void TQGPOS_ApplyLookup(const TQGPOS* gpos, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                        std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd);

}  // namespace kavrit
