/*
 * Loads a glyph definition table into a record and answers from it a glyph's definition bits and
 * its membership of a mark set. Loading stores an offset only after checking what it points to,
 * and 0 stands for none. The queries test for a null record and for that 0 before they read, so
 * damaged parts answer 0 or false.
 */
#include "shaping/opentype/TQGDEF.h"

#include "base/Log.h"

namespace kavrit {

TQGDEF* TQGDEF_AllocWithFontRef(const TQOpenTypeTableSource& font) {
    std::vector<std::uint8_t> bytes = font.copyTableWithTag(TQOTTag("GDEF"));
    if (bytes.empty()) return nullptr;
    return TQGDEF_AllocWithBufferNoCopy(std::move(bytes));
}

TQGDEF* TQGDEF_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes) {
    TQGDEF* gdef = new TQGDEF;
    // The view must be made from the record's own bytes after the move; the offsets stored below
    // count from their start.
    gdef->bytes = std::move(bytes);
    gdef->table = TQOTBytes(gdef->bytes);
    const TQOTBytes& t = gdef->table;
    if (!t.has(0, 12) || t.u16(0) != 1) {
        if (!gdef->bytes.empty()) TQLog_imp(1, QStringLiteral("TQGDEF: table header damaged, no glyph classes"));
        return gdef;
    }
    if (const std::size_t classDef = t.u16(4)) {
        if (TQOTValidClassDef(t, classDef)) {
            gdef->glyphClassDef = classDef;
            gdef->glyphClassProc = GetClassDefTable(t, classDef);
        } else {
            TQLog_imp(1, QStringLiteral("Unknown GDEF class def table format"));
        }
    }
    if (const std::size_t classDef = t.u16(10)) {
        if (TQOTValidClassDef(t, classDef)) {
            gdef->markAttachClassDef = classDef;
            gdef->markAttachClassProc = GetClassDefTable(t, classDef);
        } else {
            TQLog_imp(1, QStringLiteral("Unknown GDEF mark attchment def table %1:"), t.u16(classDef));
        }
    }
    // Mark glyph sets: GDEF 1.2 and later.
    if (t.u32(0) >= 0x00010002u && t.has(0, 14) && t.u16(12) != 0) {
        const std::size_t sets = t.u16(12);
        const std::uint16_t count = t.u16(sets + 2);
        if (t.u16(sets) == 1 && t.hasArray16(sets + 4, count, 2)) {
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::size_t coverage = sets + t.u32(sets + 4 + 4 * std::size_t(i));
                const bool valid = TQOTValidCoverage(t, coverage);
                if (!valid) TQLog_imp(1, QStringLiteral("TQGDEF: mark glyph set %1 damaged, taken as empty"), i);
                // A damaged set keeps its place as 0, because sets are named by index: were set 1
                // of three left out, a request for set 2 would fall past the end.
                gdef->markGlyphSets.push_back(valid ? coverage : 0);
            }
        } else {
            TQLog_imp(1, QStringLiteral("TQGDEF: mark glyph sets damaged, taken as empty"));
        }
    }
    return gdef;
}

void TQGDEF_Dispose(TQGDEF* gdef) { delete gdef; }

std::uint16_t TQGDEF_GlyphDefinition(const TQGDEF* gdef, std::uint16_t glyph) {
    if (!gdef || gdef->glyphClassDef == 0) return 0;
    switch (gdef->glyphClassProc(gdef->table, gdef->glyphClassDef, glyph)) {
    case 1: return kTQGlyphClassBase;
    case 2: return kTQGlyphClassLigature;
    case 3: {
        std::uint16_t bits = kTQGlyphClassMark;
        // The attachment class goes into the high byte, above the class bits: class 2 adds 0x0200.
        // Only marks carry it, and the cast keeps no more than the low eight bits of the class.
        if (gdef->markAttachClassDef)
            bits |= std::uint16_t(gdef->markAttachClassProc(gdef->table, gdef->markAttachClassDef, glyph) << 8);
        return bits;
    }
    case 4: return kTQGlyphClassComponent;
    default: return 0;
    }
}

bool TQGDEF_MarkSetCovers(const TQGDEF* gdef, std::uint16_t set, std::uint16_t glyph) {
    if (!gdef || set >= gdef->markGlyphSets.size() || gdef->markGlyphSets[set] == 0) return false;
    return GetCoverageIndex(gdef->table, gdef->markGlyphSets[set], glyph) != kTQNotCovered;
}

}  // namespace kavrit
