#pragma once
// The glyph run, leaf of the strike tree: consecutive glyphs of one line sharing one glypher, size,
// direction level and set of run attributes. It draws the run's background or marker, hands the
// glyphs to the glypher with the colours, stroke and text mode of its attributes set, draws the
// underlines, strike-throughs, overlines and the deletion line of tracked changes, and answers
// character edges, selection rectangles and hit tests (a ligature's characters share its width
// equally; a click in it lands before or after the whole ligature).
//
// The drawable run attributes are kept in a strike-parameters record: two header words (count,
// section flags), then only the sections present, in flag order, each a small struct of 8-byte
// words. Widths of 0 or below are relative: a glyph stroke of w is (-w / 100) x (size / 72)
// points, a line stroke (-w / 100) x the underline thickness.
//
// Runs whose glyphs come from a substitute font are tinted on screen while the highlight switch
// is on (user default TQAntiCubeOn, registered NO; kTQAnticubeSettingsChanged posted when it
// changes) and no block is open (interface strings draw between blockAnticubeDrawing and
// unblockAnticubeDrawing). The switch and the block counter are per thread: each thread reads the
// user default when it first asks, and its blocks nest on it alone.
//
// A strike is immutable once made but for the position and offset of TQStrike; records are
// immutable and may be shared (their count is atomic). A document keeps a strike for every run of
// every line laid out, so one block holds the strike with its glyphs (a plain run's in 6 bytes
// each, TQStrikeGlyphs), their shifts (only when one is not 0), its characters (a byte each when
// they are ASCII and one block of 128 units), the fields
// most runs leave at 0 (only when one is not) and which of its glyphs kashida lengthens (only when
// some are and others not).

#include "strikes/TQStrike.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlypher.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kavrit {

inline const QString kTQAntiCubeOnDefault = QStringLiteral("TQAntiCubeOn");
inline const QString kTQAnticubeSettingsChanged = QStringLiteral("TQAnticubeSettingsChanged");

// ---- the strike parameters record

enum TQStrikeParameterSection : std::uint64_t {
    kTQCGSPFillColor = 0x01,
    kTQCGSPStroke = 0x02,
    kTQCGSPLine = 0x04,
    kTQCGSPLineStroke = 0x08,
    kTQCGSPBackgroundColor = 0x10,
    kTQCGSPMarker = 0x20,
    kTQCGSPInsertionDeletion = 0x40,
    // A flag without a section: the run is the display text of a hyperlink shown as a link.
    kTQCGSPHyperlink = 0x80,
};

struct TQCGSPColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    TQRGBColor rgb() const { return {red, green, blue}; }
};
static_assert(sizeof(TQCGSPColor) == 24);

// A glyph stroke or the stroke of the text lines.
struct TQCGSPStroke {
    std::int64_t type = 0;  // TQStrokeType value
    double width = 0;
    TQCGSPColor color;
};
static_assert(sizeof(TQCGSPStroke) == 40);

// The line type (TQLineType bits: 1 under, 2 across, 4 above, 0x10 double) or a marker value.
struct TQCGSPValue {
    std::int64_t value = 0;
};
static_assert(sizeof(TQCGSPValue) == 8);

struct TQCGSPInsertionDeletion {
    std::uint64_t authorID = 0;
    std::int64_t type = 0;  // 2: deletion
};
static_assert(sizeof(TQCGSPInsertionDeletion) == 16);

struct TQStrikeParameters {
    std::atomic<std::uint64_t> count{1};
    std::uint64_t flags = 0;
    // The sections follow.
};
static_assert(sizeof(TQStrikeParameters) == 16);

enum TQLineTypeBits : std::int64_t {
    kTQLineUnder = 1,
    kTQLineAcross = 2,
    kTQLineAbove = 4,
    kTQLineDouble = 0x10,
};
inline constexpr std::int64_t kTQCharacterDeletion = 2;

// Null when the attributes have none of the sections (and for null attributes); else one count of
// a record, which may be shared with an equal one made before on this thread.
TQStrikeParameters* TQCGSP_AllocWithGlyphRunAttributes(const TQGlyphRunAttributes* attributes);
TQStrikeParameters* TQCGSP_Retain(TQStrikeParameters* record);
// Frees the record as its count reaches 0.
void TQCGSP_Release(TQStrikeParameters* record);
// 0 for null.
std::uint64_t TQCGSP_GetFlags(const TQStrikeParameters* record);
// A section, null for a null record or one without the section.
const TQCGSPColor* TQCGSP_GetFillColor(const TQStrikeParameters* record);
const TQCGSPStroke* TQCGSP_GetStroke(const TQStrikeParameters* record);
const TQCGSPValue* TQCGSP_GetLine(const TQStrikeParameters* record);
const TQCGSPStroke* TQCGSP_GetLineStroke(const TQStrikeParameters* record);
const TQCGSPColor* TQCGSP_GetBackgroundColor(const TQStrikeParameters* record);
const TQCGSPValue* TQCGSP_GetMarkerType(const TQStrikeParameters* record);
const std::uint64_t* TQCGSP_GetInsertionDeletionAuthorID(const TQStrikeParameters* record);
const std::int64_t* TQCGSP_GetInsertionDeletionType(const TQStrikeParameters* record);

// Holds one count of a record.
class TQStrikeParametersRef {
public:
    TQStrikeParametersRef() = default;
    // Takes over the caller's count.
    static TQStrikeParametersRef adopt(TQStrikeParameters* record) { return TQStrikeParametersRef(record); }
    static TQStrikeParametersRef fromAttributes(const TQGlyphRunAttributes* attributes) {
        return adopt(TQCGSP_AllocWithGlyphRunAttributes(attributes));
    }
    TQStrikeParametersRef(const TQStrikeParametersRef& other) : record_(TQCGSP_Retain(other.record_)) {}
    TQStrikeParametersRef(TQStrikeParametersRef&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
    TQStrikeParametersRef& operator=(TQStrikeParametersRef other) noexcept {
        std::swap(record_, other.record_);
        return *this;
    }
    ~TQStrikeParametersRef() { TQCGSP_Release(record_); }
    const TQStrikeParameters* get() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }

private:
    explicit TQStrikeParametersRef(TQStrikeParameters* record) : record_(record) {}
    TQStrikeParameters* record_ = nullptr;
};

// ---- the strike

// The glyphs of a strike, read by value. A plain run (each glyph one character of one unit,
// starting its cluster, but for at most one glyph in eight, listed apart: a ligature, a glyph of a
// pair of units or of none) keeps only each glyph's number and advance: 6 bytes in place of 16
// when every advance is exactly a float but for stretched spaces, all of the run's as wide (that
// width kept once), else 10; only the number (2 bytes) and the few advances that are not what the
// font gives the glyph at the run's size (with a lengthened letter's kashida; 16 bytes each) when
// that takes less.
class TQStrikeGlyphs {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    TQStrikeGlyph operator[](std::size_t g) const {
        if (glyphs_) return glyphs_[g];
        TQStrikeGlyph glyph;
        glyph.glyph = numbers_[g];
        glyph.characterCount = 1;
        glyph.textLength = 1;
        if (oddCount_) readOdd(g, glyph);
        glyph.advance = wideAdvances_ ? wideAdvances_[g] : plainAdvance(g, glyph.glyph);
        return glyph;
    }
    class iterator {
    public:
        using value_type = TQStrikeGlyph;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const TQStrikeGlyphs* glyphs, std::size_t at) : glyphs_(glyphs), at_(at) {}
        TQStrikeGlyph operator*() const { return (*glyphs_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const TQStrikeGlyphs* glyphs_ = nullptr;
        std::size_t at_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, count_}; }

    // A glyph of a plain run that shows other than one character of one unit.
    struct Odd {
        std::uint32_t glyph = 0;
        std::uint16_t characterCount = 0;
        std::uint16_t textLength = 0;
    };
    // An advance a run kept with the font's advances holds where the font's is not the glyph's.
    struct Kept {
        std::uint64_t glyph = 0;
        double advance = 0;
    };

private:
    friend class TQCGStrike;
    // The counts of glyph g when it is one of the odd glyphs (in the order of their glyphs).
    void readOdd(std::size_t g, TQStrikeGlyph& glyph) const;
    // A plain run keeps a lengthened letter's advance without its kashida extension.
    double kashidaExtensionOf(std::size_t g) const {
        return kashida_ && ((kashida_[g / 8] >> (g % 8)) & 1) ? kashidaExtension_ : 0;
    }
    // The advance of glyph g, number glyph, of a run kept with floats or the font's advances.
    double plainAdvance(std::size_t g, std::uint16_t glyph) const {
        if (widths_) return fontAdvance(g, glyph);
        if (glyph == kTQGIDStretched) return stretched_;
        return double(advances_[g]) + kashidaExtensionOf(g);
    }
    double fontAdvance(std::size_t g, std::uint16_t glyph) const;
    const TQStrikeGlyph* glyphs_ = nullptr;  // null for a plain run
    const float* advances_ = nullptr;
    const double* wideAdvances_ = nullptr;
    const std::uint16_t* numbers_ = nullptr;
    const std::uint8_t* kashida_ = nullptr;  // a plain run's lengthened glyphs, a bit each
    // A run kept with the font's advances: its font's table of widths or units, times factor_.
    bool widths_ = false;
    const double* widthTable_ = nullptr;
    const std::uint16_t* unitTable_ = nullptr;
    double factor_ = 0;
    const Kept* kept_ = nullptr;
    std::size_t keptCount_ = 0;
    const Odd* odd_ = nullptr;
    std::size_t oddCount_ = 0;
    double stretched_ = 0;
    double kashidaExtension_ = 0;
    std::size_t count_ = 0;
};

// What a graphic object glypher answers a glyph-run strike's selection: the height its picture
// starts above the run's baseline.
class TQVerticallyPlacedGlypher {
public:
    virtual ~TQVerticallyPlacedGlypher() = default;
    virtual double verticalPosition() const = 0;
};

struct TQCGStrikeSpec {
    std::vector<TQStrikeGlyph> glyphs;  // logical order
    // One a glyph, or fewer (the rest are 0); empty when every glyph's is 0.
    std::vector<TQStrikeGlyphShift> shifts;
    // With kTQGlyphEffectKashida: one a glyph, or fewer (the rest are 0), not 0 for the glyphs
    // kashidaExtension lengthens (their advances hold it); empty when it lengthens every glyph.
    std::vector<std::uint8_t> kashidaGlyphs;
    Ref<const TQGlypher> glypher;
    TQFontMetrics fontMetrics;  // at the run's size
    double fontSize = 0;
    double kashidaExtension = 0;
    double baselineShift = 0;   // above the line's baseline
    std::int16_t dirLevel = 0;  // odd: right to left
    std::uint8_t glyphEffect = 0;
    Range logicalRange;
    // When the run starts inside a cluster of the previous strike: its base glyph's advance, its
    // characters and how many of them earlier strikes hold; else 0.
    double lastBaseAdvance = 0;
    std::uint32_t lastClusterSize = 0;
    std::uint32_t lastClusterPosition = 0;
    // When the run's last cluster continues into the next strike: its characters; else 0.
    std::uint32_t nextClusterSize = 0;
    TQStrikeParametersRef strikeParameters;
    // The characters the glyphs show, logical order, split among them by their textLength (PDF
    // text that extracts as typed), from textStart of text (a string the line's runs may share;
    // the strike keeps a copy of its part); empty: glyphs without text.
    QString text;
    qsizetype textStart = 0;
};

class TQCGStrike final : public TQStrike {
public:
    // A null glypher draws as the blank glypher.
    static Ref<TQCGStrike> make(TQCGStrikeSpec spec);
    TQCGStrike(const TQCGStrike&) = delete;
    TQCGStrike& operator=(const TQCGStrike&) = delete;
    ~TQCGStrike() override;

    std::int16_t dirLevel() const { return dirLevel_; }
    bool isRightToLeft() const { return (dirLevel_ & 1) != 0; }
    const TQGlypher& glypher() const { return *glypher_; }
    std::uint32_t glypherFlags() const { return glypherFlags_; }
    std::uint64_t numberOfGlyphs() const { return glyphCount_; }
    TQStrikeGlyphs glyphs() const;
    TQStrikeGlyphShift glyphShift(std::size_t g) const {
        return (parts_ & kShifts) ? shiftData()[g] : TQStrikeGlyphShift{};
    }
    double fontSize() const { return fontSize_; }
    const TQFontMetrics& fontMetrics() const;
    double baselineShift() const { return rare().baselineShift; }
    std::uint8_t glyphEffect() const { return glyphEffect_; }
    // The characters the glyphs show (their textLength summed), copied from the line's text.
    QString text() const;
    // The same without making a string: where they are kept in bytes, written to buffer (which a
    // caller asking run after run keeps), else where they are kept.
    QStringView text(std::vector<char16_t>& buffer) const;
    const TQStrikeParameters* strikeParameters() const { return parameters_.get(); }

    // The metrics; the drawn descent is the descent, or deeper for an underline (its position
    // plus the width, three widths for a double one).
    TQFontMetrics fontMetricsWithDrawnDescent(double* drawnDescent) const;

    void drawStrikeBackgroundInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                       TQRenderingDelegate* delegate) const override;
    void drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                             TQRenderingDelegate* delegate) const override;
    // The text lines of the line section at origin (on the shifted baseline); a link's underline
    // where it has none, both in the link colour when there is one.
    void drawLineInContext(TQGraphicsContext* context, Point origin, std::uint32_t documentViewOptions,
                           std::uint64_t sectionFlags, bool onScreen, const std::optional<TQRGBColor>& linkColor) const;
    void drawCharacterChangeDeletionLineInContext(TQGraphicsContext* context, Point origin,
                                                  std::uint32_t documentViewOptions, bool onScreen,
                                                  const TQRGBColor& color) const;

    Point getCharacterEdgePosition(TQCharacterEdge edge) const override;
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override;
    TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const override;
    const TQStrike* strikeAtOffset(std::uint64_t) const override { return this; }
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset) const override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    void clearSpellingMarksRendering() const override { glypher_->clearSpellingMarksRendering(); }
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;

    // The highlight switch of this thread.
    static bool antiCubeOn();
    // Stores this thread's flag, writes the user default and posts kTQAnticubeSettingsChanged;
    // nothing when it is unchanged.
    static void setAntiCubeOn(bool on);
    static void blockAnticubeDrawing();
    static void unblockAnticubeDrawing();

    QString className() const override { return QStringLiteral("TQCGStrike"); }

private:
    // What most runs leave at 0: kept after the strike only when one of them is not (bitwise).
    struct Rare {
        double kashidaExtension = 0;
        double baselineShift = 0;
        double lastBaseAdvance = 0;
        std::uint32_t lastClusterSize = 0;
        std::uint32_t lastClusterPosition = 0;
        std::uint32_t nextClusterSize = 0;
    };
    // The parts that follow the strike in its block, in this order (kOddGlyphs: their count in a
    // word, then the odd glyphs of a plain run), then the glyphs, the text and the bits of the
    // glyphs kashida lengthens (kKashidaGlyphs); kPlain: the glyphs are kept as the stretched
    // spaces' advance (double), the advances (float; a lengthened glyph's without the extension)
    // and the numbers; kPlainWide: as the advances (double) and the numbers; kWidths: as the
    // stretched spaces' advance, the count of the kept advances in a word, those advances and the
    // numbers, the other advances the font's by its units with kWidthsByUnits, else by its widths
    // (TQStrikeGlyphs).
    enum : std::uint8_t {
        kRare = 1,
        kShifts = 2,
        kPlain = 4,
        kPlainWide = 8,
        kKashidaGlyphs = 16,
        kOddGlyphs = 32,
        kWidths = 64,
        kWidthsByUnits = 128,
    };
    // The bytes of count glyphs kept in the form the parts name.
    static std::size_t glyphsBytes(std::uint8_t parts, std::size_t count, std::size_t kept);
    std::size_t glyphsBytes() const;
    struct Layout;
    struct Block {
        std::size_t bytes;
    };
    static void* operator new(std::size_t size, Block block);
    static void operator delete(void* p, Block) noexcept;
    static void operator delete(void* p) noexcept;
    TQCGStrike(TQCGStrikeSpec& spec, const Layout& layout);

    const Rare& rare() const;
    const unsigned char* glyphBytes() const;
    const TQStrikeGlyphShift* shiftData() const;
    const unsigned char* oddBytes() const;  // the count word of kOddGlyphs
    const char16_t* textData() const;
    // The characters kept in bytes (kTextInBytes), written to units.
    void decodeText(char16_t* units) const;
    const std::uint8_t* kashidaData() const;  // null without kKashidaGlyphs

    struct Cluster {
        double width = 0;
        std::uint64_t characters = 0;
    };
    // The cluster starting at glyph g (which moves past it).
    Cluster clusterAt(std::size_t& g) const;
    std::size_t skipLeadingInsideGlyphs(std::uint64_t* characters) const;
    // The line width of the line stroke section, else the underline thickness.
    double lineWidth() const;
    double glyphStrokeWidth(double width) const;

    Ref<const TQGlypher> glypher_;
    // Metrics equal to those of a recent run on this thread are shared with it.
    struct SharedMetrics;
    static Ref<const SharedMetrics> shareMetrics(const TQFontMetrics& metrics);
    Ref<const SharedMetrics> metrics_;
    TQStrikeParametersRef parameters_;
    double fontSize_;
    std::uint32_t glyphCount_;  // a run of 2^32 glyphs would take 64 GiB
    // With kTextInBytes: the characters are kept as the first unit of their block of 128 above
    // ASCII, then a byte each (ASCII as it is, the block's from 0x80).
    static constexpr std::uint32_t kTextInBytes = 0x80000000u;
    std::size_t textLength() const { return textLength_ & ~kTextInBytes; }
    std::uint32_t textLength_;  // a run of 2^31 characters would take more than 4 GiB
    std::uint32_t glypherFlags_ = 0;
    std::int16_t dirLevel_;
    std::uint8_t glyphEffect_;
    std::uint8_t parts_;
};

}  // namespace kavrit
