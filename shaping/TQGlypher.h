#pragma once
// Glyphers supply the glyphs of the shaper and draw them again when a page is drawn: fonts, and
// every inline element that shows something other than font glyphs. This header holds what glyph
// records need of them: the metrics record, the flags, the strike's per-glyph entry, the glypher
// interface with the drawing of glyph runs, and the shared blank glypher of spacer and slop glyphs.
// The metrics record (TQFontMetrics) is the platform fonts' own.

#include "platform/fonts/TQFontMetrics.h"
#include "platform/graphics/TQGraphicsContext.h"

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

struct TQGlyphRecord;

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

// Render option bits of glyph-run drawing.
enum : std::uint32_t {
    kTQRenderDrawGlyphs = 4,
    kTQRenderShowHiddenCharacters = 0x40,
};

// Hidden-character options of documentViewOptions.
enum : std::uint32_t {
    kTQHiddenSpaces = 1,
    kTQHiddenTabs = 2,
    kTQHiddenParagraphEnds = 4,
    kTQHiddenLineBreaks = 8,
    kTQHiddenPageBreaks = 0x10,
    kTQHiddenSoftHyphens = 0x20,
    kTQHiddenColumnBreaks = 0x40,
    kTQHiddenSectionBreaks = 0x80,
    kTQHiddenPageStyleBreaks = 0x100,
    kTQHiddenAllCharacters = 0x1FF,
};

// What drawing asks of the view it draws for.
class TQRenderingDelegate {
public:
    virtual ~TQRenderingDelegate() = default;
    // The hidden-character options and the other view option bits.
    virtual std::uint32_t documentViewOptions() const = 0;
};

// The arguments of one glyph-run draw.
struct TQGlyphRunDrawing {
    Point at;  // the run's pen origin (left end of the run), y up
    TQGraphicsContext* context = nullptr;
    bool rtl = false;
    double scale = 0;  // the size in points
    double previousBaseWidth = 0;
    double kashidaExtension = 0;
    std::uint8_t glyphEffect = 0;
    std::uint32_t renderOptions = 0;
    const TQRenderingDelegate* renderingDelegate = nullptr;
};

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
    // Draws count glyphs of a run; glyphers that show nothing of their own draw nothing.
    virtual void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const;
    virtual bool hitTestPoint(Point, Point, double, bool) const { return false; }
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
