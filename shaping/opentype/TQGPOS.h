#pragma once
// The glyph positioning table: single and pair adjustments, cursive attachment, mark to base,
// mark to ligature and mark to mark attachment, contextual and chaining positioning (extension
// subtables included), each subtable validated once when the table is loaded (a damaged one is
// dropped and logged), and the script, language and feature queries. Applying it to glyphs is
// shaping's (shaping/TQGPOSApply.h).

#include "shaping/opentype/TQGDEF.h"

namespace kavrit {

struct TQGPOS {
    TQOTLayoutTable layout;
};

TQGPOS* TQGPOS_AllocWithFontRef(const TQOpenTypeTableSource& font, const TQGDEF* gdef);
TQGPOS* TQGPOS_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes, const TQGDEF* gdef);
void TQGPOS_Dispose(TQGPOS* gpos);

// Queries; arrays are owned by the caller (null record: empty arrays, no feature).
TQFI* TQGPOS_GetFeatureInfo(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
TQTA* TQGPOS_GetScriptArray(const TQGPOS* gpos);
TQTA* TQGPOS_GetLanguageArray(const TQGPOS* gpos, std::uint32_t script);
TQTA* TQGPOS_GetFeatureArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language);
TQIA* TQGPOS_GetLookupArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
TQIA* TQGPOS_GetLookupAndSubtableTypes(const TQGPOS* gpos, std::uint16_t lookupIndex);

}  // namespace kavrit
