#pragma once
// Glyphers supply the glyphs of the shaper and draw them again when a page is drawn: fonts, and
// every inline element that shows something other than font glyphs. This header holds what glyph
// records need of them: the metrics record, the flags, the strike's per-glyph entry, the glypher
// interface with the drawing of glyph runs, the rendering delegate drawing reports to and asks, and
// the shared blank glypher of spacer and slop glyphs. The metrics record (TQFontMetrics) is the
// platform fonts' own. The render-tree types the interfaces name (the rendering container, view
// feature zones) are the render tree's, and the maps' recordings the pass after layout reports to
// are layout's; both are only declared here.

#include "base/TQValueTypes.h"

#include "platform/fonts/TQCharacterMap.h"
#include "platform/fonts/TQFontMetrics.h"
#include "platform/graphics/TQGraphicsContext.h"

#include "platform/foundation/Object.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

struct TQGlyphRecord;
class TQCitationMapRecording;
class TQDocumentPart;
class TQRenderingContainer;
class TQStoryPointMapRecording;
class TQViewFeatureZone;
class TQXRefKimboaRecording;

// The zones a view collects: cursor and tooltip rectangles in the view's coordinates.
using TQViewFeatureZoneList = std::vector<Ref<const TQViewFeatureZone>>;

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
    // UTF-16 units of the run's text the glyph shows (a partial group's on its first glyph).
    std::uint16_t textLength = 0;
    std::uint8_t insideCluster = 0;  // not the first glyph of its cluster
    double advance = 0;
};
// A line holds one a character: the small fields share the first eight bytes.
static_assert(sizeof(TQStrikeGlyph) == 16);

// A glyph's shift from its place in the run: a mark's offset and its share of tracking. Mostly
// 0, so a run keeps them only when one of its glyphs has one.
struct TQStrikeGlyphShift {
    double yOffset = 0;  // upward positive
    double trackingExtra = 0;
    friend constexpr bool operator==(const TQStrikeGlyphShift&, const TQStrikeGlyphShift&) = default;
};

// The strike entry of a positioned glyph record (character count from its low 15 bits).
TQStrikeGlyph TQStrikeGlyphMake(const TQGlyphRecord& record);
TQStrikeGlyphShift TQStrikeGlyphShiftOf(const TQGlyphRecord& record);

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

// What drawing asks of its owner (view settings, colours, overlays, annotation levels), and the
// nested reports of what it draws: part, then container, then table, then cell. Every answer of
// the base is zero (no overlays, options 0, black, no colours, no levels) and every report does
// nothing: drawing without a delegate draws through none(). A delegate keeps the will/did state
// of one drawing at a time; none() keeps nothing and may be used by any thread.
class TQRenderingDelegate {
public:
    virtual ~TQRenderingDelegate() = default;
    // The shared null object: stateless, answers zeros.
    static TQRenderingDelegate& none();
    // The delegate, or none() for null.
    static TQRenderingDelegate& orNone(TQRenderingDelegate* delegate) { return delegate ? *delegate : none(); }

    // With render option 0x2, behind and over an object's content, in its coordinates.
    virtual void drawBackgroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) {}
    virtual void drawForegroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) {}
    // The zones of the current editor for the object, translated by the given offset.
    virtual void addViewFeatureZonesForObject(TQViewFeatureZoneList&, const Object*, Point) {}
    // The hidden-character options and the other view option bits.
    virtual std::uint32_t documentViewOptions() const { return 0; }
    // Bit 1: run markers in output that is not on screen.
    virtual std::uint32_t documentPrintOptions() const { return 0; }
    // True, with the colour written, when the tracked-change author has one.
    virtual bool getChangesAuthorColorForID(TQRGBColor*, std::uint64_t) const { return false; }
    // The colour of text shown as a link; none where the drawing has no such colour.
    virtual std::optional<TQRGBColor> getHyperlinkColor() const { return std::nullopt; }
    // The paper on screen of a page whose own colour is white.
    virtual TQRGBColor screenBackgroundColor() const { return {}; }
    // With render option 0x80: the annotated ranges of a container (in its offsets), one a level.
    virtual std::vector<Range> annotationLevelsForObject(const Object*) const { return {}; }
    virtual void willRenderDocumentPart(const TQDocumentPart*) {}
    virtual void didRenderDocumentPart(const TQDocumentPart*) {}
    virtual void willRenderContainerWithRange(Range, std::int64_t /*containerOffsetCorrection*/) {}
    virtual void didRenderContainer() {}
    virtual void willRenderTableAtOffset(std::uint64_t) {}
    virtual void didRenderTable() {}
    virtual void willRenderTableCellOfIndex(std::uint64_t) {}
    virtual void didRenderTableCell() {}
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
    TQRenderingDelegate* renderingDelegate = nullptr;  // null: none()
    const TQStrikeGlyphShift* shifts = nullptr;        // one a glyph; null: every shift is 0
    // With kTQGlyphEffectKashida, a bit a glyph in logical order (glyph g: bit g % 8 of byte g / 8)
    // set for the glyphs the kashida extension lengthens; null: every glyph.
    const std::uint8_t* kashidaGlyphs = nullptr;
    // The characters the glyphs show, in logical order, split among them by their textLength;
    // empty when the run has none (glyphs drawn without text).
    QStringView text{};
};

// The one glyph that glyphers other than fonts answer for every character.
inline constexpr std::uint16_t kTQInlineTextSegmentGlyph = 0xFFE5;
inline constexpr std::uint16_t kTQInlineGlyph = 0xFFFE;

// The shared table that maps every character to one glyph, made once per glyph on first use
// (safe from any thread) and kept for the program's life; of kTQInlineTextSegmentGlyph and
// kTQInlineGlyph only, null for any other glyph.
const TQUnicodeTable* TQSharedSingleGlyphTable(std::uint16_t glyph);

// The ways a font's glyphs are placed: by their widths at size 1 (TQGlypher::positionGlyphs) or by
// their design units (OpenType positioning).
enum class TQAdvanceWay : std::uint8_t { width, units };

// A glypher's glyph widths at size 1 and in design units, each table for the glyphs below its size.
struct TQFixedAdvances {
    std::span<const double> widths;
    std::span<const std::uint16_t> units;
    double unitsPerEm = 0;
    // The advance of the glyph at a size as the way places it (its width times the size, or its
    // units times the size over the units per em), when the way's table holds the glyph.
    bool advanceAtSize(std::uint16_t glyph, double size, TQAdvanceWay way, double* advance) const {
        if (way == TQAdvanceWay::width) {
            if (glyph >= widths.size()) return false;
            *advance = widths[glyph] * size;
            return true;
        }
        if (glyph >= units.size() || unitsPerEm == 0) return false;
        *advance = double(units[glyph]) * (size / unitsPerEm);
        return true;
    }
};

class TQGlypher : public Object {
public:
    // Per unit of size for a scaleable glypher, in points for the others.
    virtual TQFontMetrics metrics() const = 0;
    // The glyph's advance at scale 1.
    virtual double getGlyphWidth(std::uint16_t glyph) const = 0;
    // What shaping gives the glyphs nothing moves, in tables that stay as they are while the
    // glypher lives, so that a run may read its advances back from them; none by default.
    virtual TQFixedAdvances fixedAdvances() const { return {}; }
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
    // Whether a point (the strike's parent coordinates) hits the drawing of the run at origin
    // (its left end on the baseline); asked only of glyphers with kTQGlypherSelfHitTestingMarker.
    virtual bool hitTestPoint(Point, Point, double, bool) const { return false; }
    // The table the shaper tests coverage with; the shared single-glyph table of kTQInlineGlyph
    // unless a glypher has its own.
    virtual const TQUnicodeTable* unicodeTable() const;
    // Appends the cursor and tooltip zones of the run drawn at viewOrigin (view coordinates) at
    // a scale; fonts add none.
    virtual void addViewFeatureZones(TQViewFeatureZoneList&, Point, double, TQRenderingDelegate*) const {}
    // Adds the destinations and links of the run drawn at origin (page coordinates) on a PDF
    // context; fonts add none.
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, double, Point) const {}
    // Tells the document maps, in the pass after layout, what the run holds that they record
    // (references, bookmarks, autotitles and other cross-reference targets, citations, story
    // points), at the offset of its first character in the text walked. Any map may be null; fonts
    // and the other glyphers report nothing.
    virtual void reportToPostRenderingMaps(TQXRefKimboaRecording*, TQCitationMapRecording*, TQStoryPointMapRecording*,
                                           std::uint64_t) const {}
    // The union of the line flags (layout's TQLineFlags) of a text the glypher lays out itself,
    // a text box's; the line that holds the run takes those the pass after layout reads. 0 for
    // the others.
    virtual std::uint32_t ownTextLineFlags() const { return 0; }
    // Drops the spelling marks of text the glypher lays out itself; fonts do nothing.
    virtual void clearSpellingMarksRendering() const {}
    // The container the glypher was last placed in (not retained), or null; glyphers that need
    // their place on a page keep it (a back link, not part of their value), the others ignore it.
    virtual TQRenderingContainer* renderingContainer() const { return nullptr; }
    virtual void setRenderingContainer(TQRenderingContainer*) const {}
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
    // No table: it stands for no character.
    const TQUnicodeTable* unicodeTable() const override { return nullptr; }
    QString className() const override { return QStringLiteral("TQBlankGlypher"); }
};

}  // namespace kavrit
