#pragma once
// What the expression editor shows of an expression: in its string representation every element
// but literal text is one custom-inline placeholder (U+F701) whose "custom-inline" attribute holds
// a TQRegexInlineGlypher describing the picture: its type, the repeat count, greed and negation
// marks, the capturing group number and the backreference number or code point. Group names and
// the members of sets and ranges carry kTQBackgroundDrawingKey (1 a name, 2 set or range members).
//
// The glypher is the picture: its named image, its repeat text in the 5-row pixel font, and the
// marks of capture, negation and greed composed into one picture 17 points high (TQRegexPictures.h)
// that it draws with render option 4, ascent 12 and descent 5. It stands for no font glyph: every
// character maps to glyph 65534 and it lays out nothing of its own.
//
// Immutable but for the composed pictures, made once a direction on first use (safe from any
// thread) and kept with the glypher.

#include "find/TQRegex.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQGlypher.h"

#include <QString>

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

namespace kavrit {

inline const QString kTQBackgroundDrawingKey = QStringLiteral("TQBackgroundDrawingKey");

// What one picture shows. The negated boundaries always show the negation mark.
struct TQRegexPicture {
    std::int32_t type = kTQRegexPictureOr;  // TQRegexPictureType
    TQRegexRepeats repeats = {.greedy = false};
    bool negated = false;
    // Shown when above 0.
    std::int64_t capturingIndex = 0;
    // The backreference number (a backreference) or the code point (a character).
    std::uint64_t indexExtra = 0;
};

class TQRegexInlineGlypher final : public TQGlypher, public TQCustomInlineGlyphing {
public:
    explicit TQRegexInlineGlypher(const TQRegexPicture& picture);
    // The one-character attributed string of the picture.
    static Ref<AttributedString> attributedStringWithRegInline(const TQRegexPicture& picture);

    std::int32_t type() const { return picture_.type; }
    const TQRegexPicture& picture() const { return picture_; }
    // The repeat text drawn beside the picture: "x2>5", right to left "5<2x".
    QString microString(bool rightToLeft) const;
    // The named image the picture draws.
    QString drawnImage(bool rightToLeft) const;
    // The glypher's width for a named image of the given width.
    double calculateWidthWithImageWidth(double imageWidth) const;
    // The width of the picture: the named image's, its marks' and its repeat text's.
    double calculateWidth() const;
    // The composed picture for a direction (cached); null when it could not be drawn.
    Ref<const TQGraphicsImage> composeImage(bool rightToLeft) const;

    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t glyph) const override;
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t character) const override;
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    // With render option 4, the picture at each glyph's pen, its origin on whole points 5 below
    // the baseline.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // A cursor zone over the pictures of elements that open or edit something.
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation, double scale,
                             TQRenderingDelegate* delegate) const override;
    // The same glypher: it holds nothing a caller could change.
    Ref<const TQGlypher> copyGlypher() const override;
    bool shouldEditOnDoubleClick() const { return false; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexInlineGlypher"); }

private:
    TQRegexPicture picture_;
    mutable std::array<std::once_flag, 2> composed_;
    mutable std::array<Ref<const TQGraphicsImage>, 2> composedImages_;
};

// ---- The pixel font of counts and marks

// One glyph: 5 rows of width pixels, row by row from the top, each an opacity index 0 to 5.
struct TQRegexPixelGlyph {
    char character;
    std::uint8_t width;
    const char* pixels;  // 5 x width digits
};
// The 20 glyphs: digits, "x", "-", "+", space, "~", ">", "<", "?", "!", "g".
std::span<const TQRegexPixelGlyph> TQRegexPixelFont();
// The glyph of a character; a character the font lacks gets the fallback glyph.
const TQRegexPixelGlyph& TQRegexPixelGlyphForCharacter(char character);
// Opacity of a pixel value: 0, 0.13, 0.2, 0.6, 0.8, 1.0.
double TQRegexPixelOpacity(int value);
// Columns a text takes, one empty column between characters.
int TQRegexPixelTextWidth(const QString& text);

}  // namespace kavrit
