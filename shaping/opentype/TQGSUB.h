#pragma once
// The glyph substitution table: single, multiple, alternate, ligature, contextual, chaining and
// reverse chaining substitutions (extension subtables included), each subtable validated once when
// the table is loaded (a damaged one is dropped and logged), the repair of fonts whose chaining
// backtracks are stored in reading order, and the script, language and feature queries. Applying
// it to glyphs is shaping's (shaping/TQGSUBApply.h).

#include "shaping/opentype/TQGDEF.h"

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
