#pragma once
// What the expression editor shows of an expression: in its string representation every element
// but literal text is one custom-inline placeholder (U+F701) whose "custom-inline" attribute holds
// a TQRegexInlineGlypher describing the picture: its type, the repeat count, greed and negation
// marks, the capturing group number and the backreference number or code point. Group names and
// the members of sets and ranges carry kTQBackgroundDrawingKey (1 a name, 2 set or range members).
//
// The glypher here is the picture's description: its named image, its repeat text and the 5-row
// pixel font that measures that text. Composing and drawing the pictures waits for the render tree
// (the glypher contract of render/core).
//
// Immutable; safe from any thread.

#include "find/TQRegex.h"

#include <QString>

#include <cstdint>
#include <span>

namespace kavrit {

inline const QString kTQBackgroundDrawingKey = QStringLiteral("TQBackgroundDrawingKey");

// What one picture shows. Types 15 and 17 always show the negation mark.
struct TQRegexPicture {
    std::int32_t type = 0;
    TQRegexRepeats repeats = {.greedy = false};
    bool negated = false;
    // Shown when above 0.
    std::int64_t capturingIndex = 0;
    // The backreference number (type 20) or the code point (type 24).
    std::uint64_t indexExtra = 0;
};

class TQRegexInlineGlypher final : public Object {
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

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexInlineGlypher"); }

private:
    TQRegexPicture picture_;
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
