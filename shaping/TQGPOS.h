#pragma once
// The glyph positioning table: single and pair adjustments, cursive attachment, mark to base,
// mark to ligature and mark to mark attachment, contextual and chaining positioning (extension
// subtables included), in integer design units on the pen positions of a glyph array's run.
// Advance changes are held as the array's pending amounts and applied lazily (TQGlyphArray.h).
//
// Validated once when loaded; contextual lookups nest at most 8 deep and the lookup work of one
// call is limited by the length of its range.

#include "shaping/TQGDEF.h"

namespace kavrit {

struct TQGPOS {
    TQOTLayoutTable layout;
};

TQGPOS* TQGPOS_AllocWithFontRef(const TQOpenTypeTableSource& font, const TQGDEF* gdef);
TQGPOS* TQGPOS_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes, const TQGDEF* gdef);
void TQGPOS_Dispose(TQGPOS* gpos);

// Every lookup of the feature in ascending lookup order over [first, end), context [first, end).
void TQGPOS_ApplyFeatureWithRange(const TQGPOS* gpos, std::uint32_t feature, std::uint32_t script,
                                  std::uint32_t language, TQGlyphArray* array, std::uint64_t first, std::uint64_t end);
void TQGPOS_ApplyLookup(const TQGPOS* gpos, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                        std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd);

TQFI* TQGPOS_GetFeatureInfo(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
TQTA* TQGPOS_GetScriptArray(const TQGPOS* gpos);
TQTA* TQGPOS_GetLanguageArray(const TQGPOS* gpos, std::uint32_t script);
TQTA* TQGPOS_GetFeatureArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language);
TQIA* TQGPOS_GetLookupArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
TQIA* TQGPOS_GetLookupAndSubtableTypes(const TQGPOS* gpos, std::uint16_t lookupIndex);

}  // namespace kavrit
