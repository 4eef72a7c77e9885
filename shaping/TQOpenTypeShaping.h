#pragma once
// Run shaping: an OpenType run (one font, size and level) goes through GDEF classification, the
// GSUB features of its scripts, languages and optional feature bits, and GPOS positioning in design
// units converted to points; a regular run through the program's own Arabic shaping and ligatures
// and the glyphers' advances. Both answer the glyphs added (negative when glyphs merged).
//
// What a font glypher gives run shaping is TQOpenTypeGlypherTables; the font's OpenType tables
// are loaded once into a TQFontOpenTypeTables that the font owns.

#include "shaping/TQGPOSApply.h"
#include "shaping/TQGSUBApply.h"

#include <memory>

namespace kavrit {

// What an OpenType font glypher answers to run shaping, besides TQGlypher: its tables (each null
// when absent), units per em and pen positions in design units.
class TQOpenTypeGlypherTables {
public:
    virtual ~TQOpenTypeGlypherTables() = default;
    virtual const TQGDEF* gdef() const = 0;
    virtual const TQGSUB* gsub() const = 0;
    virtual const TQGPOS* gpos() const = 0;
    virtual std::uint16_t getUnitsPerEM() const = 0;
    // Integer pen positions from 0 into fGlyphX, fGlyphY and fGlyphTrackingExtra of count records;
    // answers the total advance (negative for right to left).
    virtual std::int64_t positionOTGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking,
                                          bool rtl) const = 0;
};

// The tables of a glypher that is an OpenType font; null for every other glypher.
const TQOpenTypeGlypherTables* TQOpenTypeTablesOfGlypher(const TQGlypher* glypher);

// A font's GDEF, GSUB and GPOS, loaded once from its table source.
class TQFontOpenTypeTables {
public:
    TQFontOpenTypeTables() = default;
    TQFontOpenTypeTables(const TQFontOpenTypeTables&) = delete;
    TQFontOpenTypeTables& operator=(const TQFontOpenTypeTables&) = delete;
    ~TQFontOpenTypeTables();

    // Loads GDEF, then GSUB and GPOS with it; does nothing the second time.
    void initializeOpentypeTables(const TQOpenTypeTableSource& font);
    bool initialized() const { return initialized_; }
    // The one script both tables agree on, or that the only table with one script names; 0 when
    // there is none. Loads the tables first.
    std::uint32_t figureOutDefaultOpenTypeScript(const TQOpenTypeTableSource& font);

    const TQGDEF* gdef() const { return gdef_; }
    const TQGSUB* gsub() const { return gsub_; }
    const TQGPOS* gpos() const { return gpos_; }

private:
    bool initialized_ = false;
    TQGDEF* gdef_ = nullptr;
    TQGSUB* gsub_ = nullptr;
    TQGPOS* gpos_ = nullptr;
};

// One row of the optional feature table: a TQOpenTypeFeatures bit, its tag and a second tag (0
// for none), in the order they apply.
struct TQOptionalFeature {
    std::uint32_t bit;
    std::uint32_t tag;
    std::uint32_t secondTag;
};
const std::vector<TQOptionalFeature>& TQOptionalFeatureTable();

std::int64_t GG_ShapeOpenTypeRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
// Needs bit 0x002: the run has Arabic letters.
std::int64_t GG_ShapeRegularRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, std::uint32_t needs);

void GG_ResolveScripts(TQGlyphArray* array);
std::uint64_t GG_FindNextScriptAndLanguageRun(TQGlyphArray* array, const TQGSUB* gsub, std::uint64_t start,
                                              std::uint64_t end, std::uint32_t* outScript, std::uint32_t* outLanguage);
std::uint64_t GG_FindNextColorRun(const TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                  std::uint32_t* outFeatures);
std::int64_t GG_ApplyGSUBTables(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, const TQGSUB* gsub,
                                std::uint32_t script, std::uint32_t language);
// digest: as TQGSUB_ApplyFeatureWithRange's shared digest.
std::int64_t GG_ApplyGSUBOptionalFeature(TQGlyphArray* array, const TQGSUB* gsub, std::uint32_t bit,
                                         std::uint32_t script, std::uint32_t language, std::uint32_t tag,
                                         std::uint32_t secondTag, std::uint64_t start, std::uint64_t end,
                                         TQOTGlyphDigest* digest = nullptr);
void GG_MarkClustersOpenType(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
void GG_ApplyGPOSTables(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, const TQGPOS* gpos,
                        std::uint32_t script, std::uint32_t language);
bool GG_MarkClustersRegular(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
void GG_PositionRegularRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);
void GG_PositionMarksRegular(TQGlyphArray* array, std::uint64_t start, std::uint64_t end);

}  // namespace kavrit
