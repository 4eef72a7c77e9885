#pragma once
// The glyph definition table: glyph classes (base, ligature, mark, component), mark attachment
// classes and the mark glyph sets of GDEF 1.2, answered as the definition bits of a glyph
// (TQOpenTypeValues.h). Loaded once; a damaged class definition or mark set is logged and taken as
// absent.

#include "shaping/opentype/TQOpenTypeCommon.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQOpenTypeTableSource;

struct TQGDEF {
    std::vector<std::uint8_t> bytes;
    TQOTBytes table;
    std::size_t glyphClassDef = 0;  // 0: none
    std::size_t markAttachClassDef = 0;
    TQClassDefProc glyphClassProc = GenericClassDefProc;
    TQClassDefProc markAttachClassProc = GenericClassDefProc;
    // Coverage offsets of the mark glyph sets (from the table start); 0 for a damaged set.
    std::vector<std::size_t> markGlyphSets;
};

// The font's 'GDEF' table; null when it has none.
TQGDEF* TQGDEF_AllocWithFontRef(const TQOpenTypeTableSource& font);
// Takes the bytes; empty bytes give a record without class definitions.
TQGDEF* TQGDEF_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes);
void TQGDEF_Dispose(TQGDEF* gdef);

// The definition bits of one glyph.
std::uint16_t TQGDEF_GlyphDefinition(const TQGDEF* gdef, std::uint16_t glyph);
// Whether the glyph is in the mark glyph set (false for a missing set or no GDEF).
bool TQGDEF_MarkSetCovers(const TQGDEF* gdef, std::uint16_t set, std::uint16_t glyph);

}  // namespace kavrit
