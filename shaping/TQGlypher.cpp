/*
 * Supplies the fallbacks that glyphers inherit and the glypher of blank glyphs. A glypher that
 * overrides neither draws nothing and tests coverage with the shared table of kTQInlineGlyph. The
 * strike functions copy a record's advance and shift as they stand, so positionGlyphs must have
 * run before them. The shared objects are function-local statics, made on first call.
 */
#include "shaping/TQGlypher.h"

#include "shaping/TQGlyphArray.h"

namespace kavrit {

void TQGlypher::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing&) const {}

const TQUnicodeTable* TQGlypher::unicodeTable() const { return TQSharedSingleGlyphTable(kTQInlineGlyph); }

TQRenderingDelegate& TQRenderingDelegate::none() {
    static TQRenderingDelegate shared;
    return shared;
}

const TQUnicodeTable* TQSharedSingleGlyphTable(std::uint16_t glyph) {
    // The first call makes both tables, whichever glyph it asks for; callers borrow the pointers
    // and must not free them.
    static const std::unique_ptr<TQUnicodeTable> segment = UTAllocateSingleGIDTable(kTQInlineTextSegmentGlyph);
    static const std::unique_ptr<TQUnicodeTable> inlineGlyph = UTAllocateSingleGIDTable(kTQInlineGlyph);
    if (glyph == kTQInlineTextSegmentGlyph) return segment.get();
    if (glyph == kTQInlineGlyph) return inlineGlyph.get();
    return nullptr;
}

TQStrikeGlyph TQStrikeGlyphMake(const TQGlyphRecord& record) {
    TQStrikeGlyph g;
    g.glyph = record.fGlyphGID;
    g.isPartial = record.fGlyphIsPartial;
    // The mask drops the top bit, so the count fits the 15-bit field: 0x8003 gives 3.
    g.characterCount = record.fGlyphCharacterCount & 0x7FFF;
    g.advance = record.fGlyphX.fFloat;
    g.insideCluster = record.fOffsetInsideCluster != 0 ? 1 : 0;
    return g;
}

TQStrikeGlyphShift TQStrikeGlyphShiftOf(const TQGlyphRecord& record) {
    return {record.fGlyphY.fFloat, record.fGlyphTrackingExtra.fFloat};
}

const TQBlankGlypher* TQBlankGlypher::sharedBlankGlypher() {
    static const TQBlankGlypher* const shared = makeImmortal(makeRef<TQBlankGlypher>());
    return shared;
}

TQFontMetrics TQBlankGlypher::metrics() const { return TQFontMetrics{0.7, 0.3, 0, 0, 0, 0.5}; }

double TQBlankGlypher::getGlyphWidth(std::uint16_t) const { return 1.0; }

// Tracking is ignored, and the advance is the scale itself, in step with a width of 1.0: scale 12
// gives 12.
void TQBlankGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = records[i].fGlyphScale;
}

std::uint16_t TQBlankGlypher::getGlyphID(std::uint32_t) const { return 0; }

std::uint32_t TQBlankGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return kTQGlypherBlank;
}

}  // namespace kavrit
