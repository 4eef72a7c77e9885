#pragma once
// The font glypher: one font face, named by its PostScript name, in the role of a glypher.
// Shaping asks it for glyphs, advances in points or design units, kerning and tracking; glyph-run
// strikes ask it to draw positioned glyphs with kashida fill, tab leaders and the symbols of
// hidden characters. Everything derived from the platform font (character map, width tables,
// kern table, leader and kashida glyphs, metrics, the drawing face) is made once, on first use,
// and kept for the font's life; a font is shared by every run and strike of its face and may be
// used from any thread.
//
// Glyph identifiers from 0xFFE3 up are the program's special codes in every font: they never
// index the font, whatever its glyph count.

#include "shaping/TQGlypher.h"
#include "shaping/TQOpenTypeShaping.h"

#include "platform/fonts/TQCharacterMap.h"
#include "platform/fonts/TQKernTable.h"
#include "platform/fonts/TQPlatformFont.h"

#include "platform/graphics/TQGraphicsFont.h"

#include <QString>

#include <mutex>
#include <vector>

namespace kavrit {

// The OpenType tables of a platform font, as the layout-table readers take them.
class TQPlatformFontTableSource final : public TQOpenTypeTableSource {
public:
    explicit TQPlatformFontTableSource(const TQPlatformFont& font) : font_(font) {}
    std::vector<std::uint8_t> copyTableWithTag(std::uint32_t tag) const override;
    QString getNameTableString(std::uint16_t nameID, std::uint16_t platform, std::uint16_t encoding,
                               std::uint16_t language) const override;

private:
    const TQPlatformFont& font_;
};

class TQFont final : public TQGlypher, public TQOpenTypeGlypherTables {
public:
    // Null when no installed font has the name.
    static Ref<TQFont> fontWithPostscriptName(const QString& name);
    static Ref<TQFont> fontWithPlatformFont(Ref<TQPlatformFont> platformFont);

    explicit TQFont(Ref<TQPlatformFont> platformFont);
    ~TQFont() override;

    // TQGlypher.
    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    // The widths of the drawable glyphs: at size 1 as positionGlyphs reads them, and in design
    // units as positionOTGlyphs does.
    TQFixedAdvances fixedAdvances() const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t character) const override;
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;

    // TQOpenTypeGlypherTables. The tables load together on first use; each is null when the font
    // lacks it or is no OpenType font.
    const TQGDEF* gdef() const override;
    const TQGSUB* gsub() const override;
    const TQGPOS* gpos() const override;

    const QString& postscriptName() const { return platformFont_->postscriptName(); }
    std::uint16_t numOfGlyphs() const { return numOfGlyphs_; }
    std::uint16_t getUnitsPerEM() const override { return unitsPerEM_; }
    const TQPlatformFont& platformFont() const { return *platformFont_; }

    const TQUnicodeTable* unicodeTable() const override;
    std::uint16_t spaceGlyph() const;
    // Per glyph: the advance at size 1, and in design units.
    const std::vector<double>& widthsTable() const;
    const std::vector<std::uint16_t>& designUnitsWidths() const;
    const TQKern* kernTable() const;
    // The font of glyph runs of drawing contexts, made on first use; null when none can be made.
    const Ref<const TQGraphicsFont>& graphicsFont() const;

    // The width at size 1 of a special code (0 for codes without one).
    static double getSpecialGlyphWidth(std::uint16_t glyph);

    // OpenType positioning in design units: absolute pen positions in fGlyphX.fInt; answers the
    // final pen (negative for right to left).
    std::int64_t positionOTGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking,
                                  bool rtl) const override;

    // The kashida glyph (0 when the font has none) and its advance at size 1.
    std::uint16_t kashidaGlyph() const;
    double kashidaAdvance() const;
    struct LeaderGlyph {
        std::uint16_t glyph = 0;
        double advance = 1;
    };
    // The leader glyph of a tab-leader code (0xFFEE ellipsis ... 0xFFF3 dot); glyph 0 and
    // advance 1 for other codes.
    LeaderGlyph leaderGlyph(std::uint16_t code) const;
    // Draws the dots, dashes ... of a tab of tabWidth points at (x, y), flush with the tab's end
    // in left-to-right text and from its start in right-to-left text.
    void drawTabLeader(std::uint16_t code, double x, double y, double tabWidth, double scale, bool rtl,
                       TQGraphicsContext* context) const;

    QString className() const override { return QStringLiteral("TQFont"); }

private:
    void makeUnicodeTable() const;
    void makeWidths() const;
    void makeLeaders() const;
    void makeKashida() const;
    void makeOpenTypeFlags() const;
    void loadOpenTypeTables() const;
    // Glyph width at size 1: the table's for a drawable glyph, else the special width.
    double widthAtSize1(std::uint16_t glyph) const;
    bool isDrawable(std::uint16_t glyph) const { return glyph < drawableLimit_; }
    void zeroHebrewPointWidths() const;

    Ref<TQPlatformFont> platformFont_;
    std::uint16_t numOfGlyphs_ = 0;
    std::uint16_t unitsPerEM_ = 2048;
    std::uint16_t drawableLimit_ = 0;

    mutable std::once_flag cmapOnce_, widthsOnce_, metricsOnce_, kernOnce_, leadersOnce_, kashidaOnce_,
        graphicsFontOnce_, openTypeOnce_, openTypeTablesOnce_;
    mutable std::unique_ptr<TQUnicodeTable> cmap_;
    mutable std::uint16_t spaceGlyph_ = 0xFFFF;
    mutable std::vector<double> widthsTable_;
    mutable std::vector<std::uint16_t> designUnitsWidths_;
    mutable TQFontMetrics metrics_;
    mutable TQKern* kern_ = nullptr;
    mutable LeaderGlyph leaders_[6];  // dot, dash, star, bullet, underline, ellipsis
    mutable std::uint16_t kashidaGlyphID_ = 0xFFFF;
    mutable double kashidaAdvance_ = 1;
    mutable Ref<const TQGraphicsFont> graphicsFont_;
    mutable bool isOpenType_ = false;
    mutable std::uint32_t defaultOpentypeScript_ = 0;
    TQPlatformFontTableSource tableSource_;
    mutable TQFontOpenTypeTables openTypeTables_;
};

// The special width table of glyph codes (em fractions), as getSpecialGlyphWidth answers it.
double TQSpecialGlyphWidth(std::uint16_t glyph);

}  // namespace kavrit
