#pragma once
// The glyph substitution table: finds a feature's lookups for a script and language and applies
// single, multiple, alternate, ligature, contextual, chaining and reverse chaining substitutions
// (extension subtables included) to a range of a glyph array, with the joining forms of Arabic and
// Syriac and the repair of fonts whose chaining backtracks are stored in reading order.
//
// The table is validated once when it is loaded; applying it is bounded: contextual lookups nest
// at most 8 deep, multiple substitution grows a range to at most 64 times its length, and the
// lookup work of one call is limited by the length of its range.

#include "shaping/TQGDEF.h"

#include <QString>

namespace kavrit {

struct TQGSUB {
    TQOTLayoutTable layout;
};

// The font's 'GSUB' table (null when absent), repaired when the font's version string says so.
TQGSUB* TQGSUB_AllocWithFontRef(const TQOpenTypeTableSource& font, const TQGDEF* gdef);
// Takes the bytes; gdef is not owned and must outlive the record.
TQGSUB* TQGSUB_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes, const TQGDEF* gdef, bool repairChaining);
void TQGSUB_Dispose(TQGSUB* gsub);

// Whether the version string names a font whose chaining backtracks are in reading order.
bool TQGSUB_VersionHasBuggyType6Table(const QString& version);
bool TQGSUB_FontHasBuggyType6Table(const TQOpenTypeTableSource& font);

// Each answers the signed count of glyphs added.
std::int64_t TQGSUB_ApplyFeatureWithRange(const TQGSUB* gsub, std::uint32_t feature, std::uint32_t script,
                                          std::uint32_t language, TQGlyphArray* array, std::uint64_t first,
                                          std::uint64_t end);
std::int64_t TQGSUB_ApplyArabicCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end);
std::int64_t TQGSUB_ApplySyriacCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end);
std::int64_t TQGSUB_ApplyCursiveFeature(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language,
                                        std::uint32_t feature, std::uint16_t formType, TQGlyphArray* array,
                                        std::uint64_t first, std::uint64_t end);
std::int64_t TQGSUB_ApplyLookup(const TQGSUB* gsub, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                                std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd);

// Queries; arrays are owned by the caller (null record: empty arrays, no feature).
TQFI* TQGSUB_GetFeatureInfo(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
bool TQGSUB_HasFeature(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
bool TQGSUB_SupportsLanguage(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language);
TQTA* TQGSUB_GetScriptArray(const TQGSUB* gsub);
TQTA* TQGSUB_GetLanguageArray(const TQGSUB* gsub, std::uint32_t script);
TQTA* TQGSUB_GetFeatureArray(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language);
TQIA* TQGSUB_GetLookupArray(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature);
TQIA* TQGSUB_GetLookupAndSubtableTypes(const TQGSUB* gsub, std::uint16_t lookupIndex);

}  // namespace kavrit
