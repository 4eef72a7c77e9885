#pragma once
// Glyphers supply the glyphs of the shaper and draw them again when a page is drawn: fonts, and
// every inline element that shows something other than font glyphs. This header holds what glyph
// records need of them: the metrics record, the flags, the strike's per-glyph entry, the glypher
// interface without its drawing operations (those come with the drawing context), and the shared
// blank glypher of spacer and slop glyphs.

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

struct TQGlyphRecord;

// Metrics of a glypher's glyphs; fonts answer them at size 1 (fractions of the em).
struct TQFontMetrics {
    double ascent = 0;
    double descent = 0;  // positive downwards
    double leading = 0;
    double underlinePosition = 0;  // positive distance below the baseline
    double underlineThickness = 0;
    double xHeight = 0;
};

// Multiplies all six fields by the factor, in place.
void ScaleMetrics(TQFontMetrics* metrics, double factor);
// True only when all six fields are exactly equal.
bool EqualFontMetrics(const TQFontMetrics& a, const TQFontMetrics& b);

// The bits glypherFlags answers.
enum TQGlypherFlags : std::uint32_t {
    kTQGlypherGraphicObjectRendering = 1,
    kTQGlypherOpenTypeFont = 4,
    kTQGlypherSelfHitTestingMarker = 8,
    kTQGlypherCustomInlineRendering = 16,
    kTQGlypherBlank = 32,
};

// Glyph effect bits of a glyph run (taken from the run's first glyph record).
enum : std::uint8_t {
    kTQGlyphEffectKashida = 2,
    kTQGlyphEffectSubstituteFont = 4,
};

// One glyph of a glyph-run strike, as the strike hands it to its glypher's drawing.
struct TQStrikeGlyph {
    std::uint16_t glyph = 0;
    std::uint16_t isPartial : 1 = 0;
    // Characters behind a whole glyph, or the glyphs of its group when partial.
    std::uint16_t characterCount : 15 = 0;
    double advance = 0;
    double yOffset = 0;  // upward positive
    double trackingExtra = 0;
    std::uint8_t insideCluster = 0;  // not the first glyph of its cluster
};

// The strike entry of a positioned glyph record (character count from its low 15 bits).
TQStrikeGlyph TQStrikeGlyphMake(const TQGlyphRecord& record);

class TQGlypher : public Object {
public:
    // Per unit of size for a scaleable glypher, in points for the others.
    virtual TQFontMetrics metrics() const = 0;
    // The glyph's advance at scale 1.
    virtual double getGlyphWidth(std::uint16_t glyph) const = 0;
    // Sets the advance (fGlyphX) of count consecutive records of this glypher and of one
    // attribute run, for each record's scale; tracking is in thousandths of an em.
    virtual void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const = 0;
    // The glyph of a character; 0xFFFF when the glypher lacks it.
    virtual std::uint16_t getGlyphID(std::uint32_t character) const = 0;
    // The flags; defaultScript, when given, receives the default OpenType script tag of a font
    // and 0 for any other glypher.
    virtual std::uint32_t glypherFlags(std::uint32_t* defaultScript) const = 0;
    virtual bool isScaleable() const = 0;
};

// The one glypher of spacer and slop glyphs: an advance of 1 per unit of scale, draws nothing.
class TQBlankGlypher final : public TQGlypher {
public:
    // Made on first use, kept for the program's life; safe from any thread.
    static const TQBlankGlypher* sharedBlankGlypher();

    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t character) const override;
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    QString className() const override { return QStringLiteral("TQBlankGlypher"); }
};

}  // namespace kavrit
