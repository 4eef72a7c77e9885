/*
 * Measures and draws tokens as badges, taking the text, arrows and picture from the virtual
 * methods that subclasses supply. A badge's width depends on that content and not on the glyph
 * number, so one measurement serves a whole run.
 */
#include "app/lists/TQBadgeRendering.h"

#include "app/controls/TQControlDrawing.h"

#include "shaping/TQGlyphArray.h"

namespace kavrit {

TQFontMetrics TQBadgeRendering::metrics() const { return TQBadgeMetricsDefault(); }

double TQBadgeRendering::getGlyphWidth(std::uint16_t) const {
    return TQBadgeWidth(badgeText(), badgeArrows(), badgeImage());
}

void TQBadgeRendering::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    const double width = getGlyphWidth(kTQInlineGlyph);
    // The width is multiplied by the glyph's scale: a badge 30 wide at scale 0.5 takes 15.
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = width * records[i].fGlyphScale;
}

std::uint32_t TQBadgeRendering::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 16;
}

void TQBadgeRendering::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count,
                                  const TQGlyphRunDrawing& drawing) const {
    if (!(drawing.renderOptions & kTQRenderDrawGlyphs) || !drawing.context) return;
    const QString text = badgeText();
    // The pen moves by the advance stored in each glyph, so spacing decided at layout is kept
    // instead of being measured again.
    double pen = drawing.at.x;
    for (std::uint64_t i = 0; i < count; ++i) {
        TQDrawBadge(*drawing.context, text,
                    {.arrows = badgeArrows(),
                     .image = badgeImage(),
                     .rightToLeft = drawing.rtl,
                     .fontSize = drawing.scale,
                     .baselineOrigin = {pen, drawing.at.y}});
        pen += glyphs[i].advance;
    }
}

}  // namespace kavrit
