#pragma once
// The token glypher of a field whose tokens are badges (tags, named elements, format elements):
// each glyph one badge (`TQDrawBadge`) showing the token's text, its picture if it has one and the
// up and down arrows when it has a popup, as wide as the badge. Subclasses answer the text and
// the picture, equality and hash. Main thread only.

#include "app/services/TQInterfaceImage.h"
#include "shaping/TQGlypher.h"

#include <QString>

namespace kavrit {

class TQBadgeRendering : public TQGlypher {
public:
    virtual QString badgeText() const = 0;
    virtual bool badgeArrows() const { return false; }
    virtual const TQInterfaceImage* badgeImage() const { return nullptr; }

    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    // With the render option that draws glyphs, one badge a glyph at its pen.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
};

}  // namespace kavrit
