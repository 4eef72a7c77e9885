#pragma once
// The token glypher of a format element in a format field: one badge showing the element's
// display string (with the up and down arrows when the element has a popup), as wide as the
// badge. Subclasses answer the display string and whether there is a popup. Main thread only.

#include "shaping/TQGlypher.h"

#include <QString>

namespace kavrit {

class TQFormatElementRendering : public TQGlypher {
public:
    virtual QString displayString() const = 0;
    virtual bool hasPopup() const { return false; }

    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // The same class and display string.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return qHash(displayString()); }
};

}  // namespace kavrit
