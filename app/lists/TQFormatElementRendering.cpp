#include "app/lists/TQFormatElementRendering.h"

#include "app/controls/TQControlDrawing.h"

#include "shaping/TQGlyphArray.h"

namespace kavrit {

TQFontMetrics TQFormatElementRendering::metrics() const { return TQBadgeMetricsDefault(); }

double TQFormatElementRendering::getGlyphWidth(std::uint16_t) const {
    return TQBadgeWidth(displayString(), hasPopup(), nullptr);
}

void TQFormatElementRendering::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    const double width = getGlyphWidth(kTQInlineGlyph);
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = width * records[i].fGlyphScale;
}

std::uint32_t TQFormatElementRendering::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 16;
}

void TQFormatElementRendering::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count,
                                          const TQGlyphRunDrawing& drawing) const {
    if (!(drawing.renderOptions & kTQRenderDrawGlyphs) || !drawing.context) return;
    double pen = drawing.at.x;
    for (std::uint64_t i = 0; i < count; ++i) {
        TQDrawBadge(*drawing.context, displayString(),
                    {.arrows = hasPopup(),
                     .image = nullptr,
                     .rightToLeft = drawing.rtl,
                     .fontSize = drawing.scale,
                     .baselineOrigin = {pen, drawing.at.y}});
        pen += glyphs[i].advance;
    }
}

bool TQFormatElementRendering::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) &&
           static_cast<const TQFormatElementRendering&>(other).displayString() == displayString();
}

}  // namespace kavrit
