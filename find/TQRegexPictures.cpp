// The named images, the pixel text and the composed pictures of the expression editor.

#include "find/TQRegexPictures.h"

#include "find/TQRegexDisplay.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kavrit {

namespace {

// Letters of the image labels, in the pixel font's style; the font's own glyphs serve the rest.
constexpr std::array<TQRegexPixelGlyph, 19> kLabelLetters = {{
    {'|', 1, "33333"},
    {'.', 1, "00003"},
    {'_', 3,
     "000"
     "000"
     "000"
     "000"
     "333"},
    {'A', 3,
     "232"
     "303"
     "333"
     "303"
     "303"},
    {'a', 3,
     "000"
     "233"
     "303"
     "303"
     "233"},
    {'W', 5,
     "30003"
     "30003"
     "30303"
     "30303"
     "23032"},
    {'P', 3,
     "332"
     "303"
     "332"
     "300"
     "300"},
    {'C', 3,
     "233"
     "300"
     "300"
     "300"
     "233"},
    {'H', 3,
     "303"
     "303"
     "333"
     "303"
     "303"},
    {'#', 5,
     "03030"
     "33333"
     "03030"
     "33333"
     "03030"},
    {'B', 3,
     "332"
     "303"
     "332"
     "303"
     "332"},
    {'R', 3,
     "332"
     "303"
     "332"
     "303"
     "303"},
    {'V', 3,
     "303"
     "303"
     "303"
     "303"
     "030"},
    {'*', 3,
     "303"
     "030"
     "333"
     "030"
     "303"},
    {'\\', 3,
     "300"
     "300"
     "030"
     "003"
     "003"},
    {'S', 3,
     "233"
     "300"
     "232"
     "003"
     "332"},
    {'L', 3,
     "300"
     "300"
     "300"
     "300"
     "333"},
    {'T', 3,
     "333"
     "030"
     "030"
     "030"
     "030"},
    {'N', 4,
     "3003"
     "3303"
     "3033"
     "3003"
     "3003"},
}};

// Runs at compile time. The pixel string of a glyph is one run of digits, row after row, so a
// letter of width 5 such as W needs exactly 25 of them. A missing row or a wrong width stops the
// build here instead of making drawPixels read past the string.
constexpr bool labelLettersFit() {
    for (const TQRegexPixelGlyph& glyph : kLabelLetters) {
        std::size_t n = 0;
        while (glyph.pixels[n]) {
            // drawPixels uses the digit as an index into its six batches, so a digit above 5 would
            // land outside the array.
            if (glyph.pixels[n] < '0' || glyph.pixels[n] > '5') return false;
            ++n;
        }
        if (n != std::size_t(5) * glyph.width) return false;
    }
    return true;
}
static_assert(labelLettersFit(), "every label letter holds 5 rows of its width in pixel values 0 to 5");

using GlyphLookup = const TQRegexPixelGlyph& (*)(char);

// The label table wins over the font. In the label "A1" the A comes from kLabelLetters and the 1
// from the font, while "0-9" comes wholly from the font.
const TQRegexPixelGlyph& labelGlyph(char character) {
    for (const TQRegexPixelGlyph& glyph : kLabelLetters)
        if (glyph.character == character) return glyph;
    return TQRegexPixelGlyphForCharacter(character);
}

// The glyph lookups take a single char, so every UTF-16 unit from 0x80 up becomes the same 0x7F
// instead of being cut down to an unrelated ASCII letter.
char pixelCharacter(QChar c) { return c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7F'; }

// Measures and draws with the same loop, so both always agree on the width. The point is the lower
// left corner of the text with y going up, and the result is the width in pixels, 0 for empty
// text. With draw false nothing touches the context, which may then be null.
int drawPixels(TQGraphicsContext* context, Point at, const QString& text, const TQContextColor& color, bool draw,
               GlyphLookup lookup) {
    // One batch of squares per opacity value.
    std::array<std::vector<Rect>, 6> squares;
    int x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One blank column goes between glyphs and none after the last: "|W" in label letters is 1
        // + 1 + 5 = 7 wide.
        if (i > 0) ++x;
        const TQRegexPixelGlyph& glyph = lookup(pixelCharacter(text[i]));
        if (draw) {
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < glyph.width; ++column) {
                    const int value = glyph.pixels[row * glyph.width + column] - '0';
                    // Glyph rows are stored from the top down while y goes up, so row 0 lands at
                    // at.y + 4 and row 4 at at.y. Value 0 is skipped, which leaves batch 0 empty.
                    if (value > 0)
                        squares[std::size_t(value)].push_back(MakeRect(at.x + x + column, at.y + 4 - row, 1, 1));
                }
        }
        x += glyph.width;
    }
    if (draw && context) {
        for (int value = 1; value < 6; ++value) {
            const std::vector<Rect>& rects = squares[std::size_t(value)];
            if (rects.empty()) continue;
            TQContextColor c = color;
            // Scales the alpha of the given colour instead of replacing it, so a translucent
            // colour stays translucent. The copy is taken anew for each value so the factors don't
            // pile up.
            c.alpha *= TQRegexPixelOpacity(value);
            context->setFillColor(c);
            context->fillRects(rects.data(), rects.size());
        }
    }
    return x;
}

// ---- Named images

enum class ImageShape { pill, bracketLeft, bracketRight, darkLeft, darkRight, arrowRight, arrowLeft, separator };

// Fill, outline and label colours of a family of pills.
struct PillColours {
    TQContextColor fill, outline, label;
};

constexpr PillColours kClassColours = {{0.86, 0.91, 0.98, 1}, {0.42, 0.55, 0.78, 1}, {0.12, 0.23, 0.45, 1}};
constexpr PillColours kBoundaryColours = {{0.97, 0.93, 0.80, 1}, {0.72, 0.60, 0.30, 1}, {0.40, 0.30, 0.05, 1}};
constexpr PillColours kObjectColours = {{0.87, 0.95, 0.86, 1}, {0.40, 0.65, 0.40, 1}, {0.12, 0.35, 0.12, 1}};
constexpr PillColours kSpecialColours = {{0.92, 0.92, 0.92, 1}, {0.55, 0.55, 0.55, 1}, {0.20, 0.20, 0.20, 1}};
constexpr PillColours kFoundColours = {{0.98, 0.89, 0.82, 1}, {0.80, 0.50, 0.30, 1}, {0.45, 0.20, 0.05, 1}};

constexpr int kPillMargin = 4;

// A pill needs colours, because TQRegexDrawImage dereferences the pointer for that shape. The
// other shapes leave it null and use fixed colours, but must give a width: with their empty label
// the computed one would be just the two margins, 8.
struct NamedImage {
    std::string_view name;
    ImageShape shape;
    const char* label = "";
    const PillColours* colours = nullptr;
    int width = 0;             // 0: the label's width and its margins
    int labelX = kPillMargin;  // clear of the numbers composing adds
};

// A fixed width on a pill keeps room beside the label. The backslash of regex_backreference fills
// columns 4 to 6 of 15, and composing writes the number from column 9.
constexpr std::array<NamedImage, 36> kImages = {{
    {"regex_or", ImageShape::pill, "|", &kBoundaryColours},
    {"regex_dark_group_delimiter_left", ImageShape::darkLeft, "", nullptr, 5},
    {"regex_dark_group_delimiter_right", ImageShape::darkRight, "", nullptr, 5},
    {"regex_group_delimiter_left", ImageShape::bracketLeft, "", nullptr, 5},
    {"regex_group_delimiter_right", ImageShape::bracketRight, "", nullptr, 5},
    {"regex_any_character", ImageShape::pill, ".", &kClassColours, 9},
    {"regex_digit", ImageShape::pill, "0-9", &kClassColours},
    {"regex_whitespace", ImageShape::pill, "_", &kClassColours},
    {"regex_letter", ImageShape::pill, "Aa", &kClassColours},
    {"regex_alphanumeric", ImageShape::pill, "A1", &kClassColours},
    {"regex_word_boundary", ImageShape::pill, "|W", &kBoundaryColours},
    {"regex_paragraph_boundery", ImageShape::pill, "|P", &kBoundaryColours},
    {"regex_start_end_left", ImageShape::pill, "|<", &kBoundaryColours},
    {"regex_start_end_right", ImageShape::pill, ">|", &kBoundaryColours},
    {"regex_backreference", ImageShape::pill, "\\", &kFoundColours, 15},
    {"regex_found", ImageShape::pill, "\\0", &kFoundColours},
    {"regex_range_arrow_ltr", ImageShape::arrowRight, "", nullptr, 9},
    {"regex_range_arrow_rtl", ImageShape::arrowLeft, "", nullptr, 9},
    {"regex_set_separator", ImageShape::separator, "", nullptr, 3},
    {"regex_anything", ImageShape::pill, "*", &kClassColours},
    {"regex_citation", ImageShape::pill, "C", &kObjectColours},
    {"regex_hyperlink", ImageShape::pill, "H", &kObjectColours},
    {"regex_autotitle", ImageShape::pill, "#", &kObjectColours},
    {"regex_bookmark", ImageShape::pill, "B", &kObjectColours},
    {"regex_reference", ImageShape::pill, "R", &kObjectColours},
    {"regex_tab_ltr", ImageShape::pill, "->", &kSpecialColours},
    {"regex_tab_rtl", ImageShape::pill, "<-", &kSpecialColours},
    {"regex_page_break", ImageShape::pill, "P-", &kSpecialColours},
    {"regex_paragraph_break", ImageShape::pill, "P", &kSpecialColours},
    {"regex_line_break", ImageShape::pill, "L", &kSpecialColours},
    {"regex_direction_breaking_space", ImageShape::pill, "<_>", &kSpecialColours},
    {"regex_page_style_break", ImageShape::pill, "PS", &kSpecialColours},
    {"regex_section_break", ImageShape::pill, "S", &kSpecialColours},
    {"regex_column_break", ImageShape::pill, "||", &kSpecialColours},
    {"regex_page_total", ImageShape::pill, "T", &kSpecialColours},
    {"regex_page_number", ImageShape::pill, "N", &kSpecialColours},
}};

// Outside the table: the variable picture, whose number composing adds at x + 6 or x + 8.
constexpr NamedImage kVariableImage = {"regex_variable", ImageShape::pill, "V", &kSpecialColours, 15, 2};

// Never fails, so callers need no check for an unknown name. The returned reference is to a
// constant of this file and stays valid.
const NamedImage& namedImage(const QString& name) {
    if (name == QLatin1String(kVariableImage.name.data(), qsizetype(kVariableImage.name.size()))) return kVariableImage;
    for (const NamedImage& image : kImages)
        if (name == QLatin1String(image.name.data(), qsizetype(image.name.size()))) return image;
    // An unknown name gets the small separator dot. The first table entry is returned only if the
    // separator should ever leave the table.
    for (const NamedImage& image : kImages)
        if (image.name == "regex_set_separator") return image;
    return kImages.front();
}

// Without a fixed width, "|W" gives 7 + 2 * 4 = 15 and "C" gives 3 + 8 = 11. Measuring must use
// labelGlyph, as drawing does, or the pill would not fit its label.
int imageWidth(const NamedImage& image) {
    if (image.width > 0) return image.width;
    return drawPixels(nullptr, {}, QString::fromLatin1(image.label), {}, false, labelGlyph) + 2 * kPillMargin;
}

// A rectangle with rounded corners on the chosen sides.
void addRoundedRect(TQGraphicsContext& context, const Rect& r, double radius, bool roundLeft, bool roundRight) {
    const double left = r.origin.x, right = r.origin.x + r.size.width;
    const double bottom = r.origin.y, top = r.origin.y + r.size.height;
    context.beginPath();
    // Starts in the middle of the top edge, not at a corner, so that each arc is reached along a
    // straight edge. From there the path goes right, down, left and up again, and closing it draws
    // the rest of the top edge.
    context.moveTo({(left + right) / 2, top});
    if (roundRight) {
        context.addArcToPoint({right, top}, {right, bottom}, radius);
        context.addArcToPoint({right, bottom}, {left, bottom}, radius);
    } else {
        context.lineTo({right, top});
        context.lineTo({right, bottom});
    }
    if (roundLeft) {
        context.addArcToPoint({left, bottom}, {left, top}, radius);
        context.addArcToPoint({left, top}, {right, top}, radius);
    } else {
        context.lineTo({left, bottom});
        context.lineTo({left, top});
    }
    context.closePath();
}

constexpr TQContextColor kDelimiterGrey = {0.45, 0.45, 0.45, 1};
constexpr TQContextColor kDarkDelimiter = {0.33, 0.33, 0.36, 1};

// Strokes an open path with the current stroke colour and line settings, so the caller sets these
// first.
void drawPolyline(TQGraphicsContext& context, std::initializer_list<Point> points) {
    context.beginPath();
    bool first = true;
    for (const Point& p : points) {
        if (first)
            context.moveTo(p);
        else
            context.lineTo(p);
        first = false;
    }
    context.drawPath(TQPathDrawingMode::stroke);
}

}  // namespace

// Uses the plain font glyphs, not the label letters, so the same character can look and measure
// differently here than in an image label. To measure only, pass draw as false; the context may
// then be null.
int TQRegexDrawPixelText(TQGraphicsContext* context, Point at, const QString& text, const TQContextColor& color,
                         bool draw) {
    return drawPixels(context, at, text, color, draw, TQRegexPixelGlyphForCharacter);
}

int TQRegexImageWidth(const QString& name) { return imageWidth(namedImage(name)); }

void TQRegexDrawImage(const QString& name, TQGraphicsContext& context, Point origin) {
    const NamedImage& image = namedImage(name);
    const double width = imageWidth(image);
    const double x = origin.x, y = origin.y;
    const TQGraphicsStateScope state(context);
    context.setLineWidth(1);
    context.setLineCap(TQLineCap::round);
    context.setLineJoin(TQLineJoin::round);
    switch (image.shape) {
    case ImageShape::pill:
        // The half pixel inset puts the middle of the 1 wide outline on pixel centres, so it
        // covers whole pixels: the pill fills y + 1 to y + 16 and exactly its width.
        addRoundedRect(context, MakeRect(x + 0.5, y + 1.5, width - 1, 14), 3, true, true);
        context.setFillColor(image.colours->fill);
        context.setStrokeColor(image.colours->outline);
        context.drawPath(TQPathDrawingMode::fillStroke);
        // Five rows from y + 6 reach up to y + 11, which centres the label on y + 8.5, the middle
        // of the pill.
        drawPixels(&context, {x + image.labelX, y + 6}, QString::fromLatin1(image.label), image.colours->label, true,
                   labelGlyph);
        break;
    case ImageShape::bracketLeft:
        context.setStrokeColor(kDelimiterGrey);
        // The coordinates are fixed and rely on the width of 5 in the table. The upright stands at
        // x + 1.5 and both tips point right, towards the group's content.
        drawPolyline(context, {{x + 4, y + 15.5}, {x + 1.5, y + 15.5}, {x + 1.5, y + 1.5}, {x + 4, y + 1.5}});
        break;
    case ImageShape::bracketRight:
        context.setStrokeColor(kDelimiterGrey);
        drawPolyline(context, {{x + 1, y + 15.5}, {x + 3.5, y + 15.5}, {x + 3.5, y + 1.5}, {x + 1, y + 1.5}});
        break;
    case ImageShape::darkLeft:
    case ImageShape::darkRight:
        // Only the outer side is rounded; the side facing the group stays square. The fill spans y
        // + 1 to y + 16, the same height as an outlined pill.
        addRoundedRect(context, MakeRect(x + 0.5, y + 1, width - 1, 15), 3, image.shape == ImageShape::darkLeft,
                       image.shape == ImageShape::darkRight);
        context.setFillColor(kDarkDelimiter);
        context.drawPath(TQPathDrawingMode::fill);
        break;
    case ImageShape::arrowRight:
        context.setStrokeColor(kDarkDelimiter);
        // The shaft and the head are separate strokes that meet at the tip, x + 7.5, which leaves
        // a column free at either end of the 9 wide image.
        drawPolyline(context, {{x + 1.5, y + 8.5}, {x + 7.5, y + 8.5}});
        drawPolyline(context, {{x + 5, y + 6}, {x + 7.5, y + 8.5}, {x + 5, y + 11}});
        break;
    case ImageShape::arrowLeft:
        context.setStrokeColor(kDarkDelimiter);
        drawPolyline(context, {{x + 7.5, y + 8.5}, {x + 1.5, y + 8.5}});
        drawPolyline(context, {{x + 4, y + 6}, {x + 1.5, y + 8.5}, {x + 4, y + 11}});
        break;
    case ImageShape::separator:
        context.setFillColor(kDelimiterGrey);
        context.beginPath();
        // A dot 2 wide, centred on x + 1.5 and y + 8.5: the middle of the 3 wide image, on the
        // middle line of the pills.
        context.addEllipseInRect(MakeRect(x + 0.5, y + 7.5, 2, 2));
        context.drawPath(TQPathDrawingMode::fill);
        break;
    }
}

// Draws the image and its small text first, then cuts holes into them for the number and the
// marks. The result is empty when the rounded width is not positive or a context can't be made.
Ref<const TQGraphicsImage> TQRegexComposePicture(const TQRegexInlineGlypher& glypher, bool rightToLeft) {
    const int width = static_cast<int>(std::lround(glypher.calculateWidth()));
    const int height = kTQRegexPictureHeight;
    if (width <= 0) return {};
    // The buffer starts as zeros, and clearing writes the same zero, so a cleared area equals one
    // never drawn on.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0);
    const TQGraphicsPixelTarget target{pixels.data(), width, height, std::ptrdiff_t(width) * 4};
    // Each step draws through its own context, so a clear between steps sees what came before.
    bool drawn = true;
    const auto draw = [&](const std::function<void(TQGraphicsContext&)>& step) {
        std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImageOnPixels(target);
        if (!context) {
            // A failed step only sets the flag; the remaining steps still run, and the flag is
            // checked once at the end.
            drawn = false;
            return;
        }
        step(*context);
    };
    // Clears a rectangle given y up from the bottom row.
    const auto clear = [&](int x, int y, int w, int h) {
        // Row 0 of the buffer is the top, so y is flipped: y 3 with height 7 covers rows height -
        // 10 to height - 4. The limits matter, since callers pass rectangles that stick out, such
        // as y -1 or, for a numbered image at 1, column -1.
        const int firstRow = std::max(0, height - (y + h)), endRow = std::min(height, height - y);
        const int firstColumn = std::max(0, x), endColumn = std::min(width, x + w);
        for (int row = firstRow; row < endRow; ++row)
            for (int column = firstColumn; column < endColumn; ++column) pixels[std::size_t(row) * width + column] = 0;
    };
    constexpr TQContextColor black = {0, 0, 0, 1};
    constexpr TQContextColor darkRed = {0.8, 0, 0, 1};

    const TQRegexPicture& picture = glypher.picture();
    const QString name = glypher.drawnImage(rightToLeft);
    const int imageWidth = TQRegexImageWidth(name);
    const QString micro = glypher.microString(rightToLeft);
    const int microWidth = TQRegexDrawPixelText(nullptr, {}, micro, black, false);
    // An index of 0 or less means no number, and then no extra column is set aside for one.
    const bool numbered = picture.capturingIndex > 0;
    int imageX = 0, microX = 0;
    if (!rightToLeft) {
        imageX = numbered ? 1 : 0;
        microX = imageWidth + 1;
    } else {
        // Lays the parts out from the right edge. With a width of 30, a numbered image 5 wide
        // starts at 24 and leaves column 29 for the number; small text 7 wide starts at 16 and
        // ends at 22, with column 23 blank.
        imageX = width - (numbered ? imageWidth + 1 : imageWidth);
        microX = imageX - (microWidth + 1);
    }

    draw([&](TQGraphicsContext& context) {
        TQRegexDrawImage(name, context, {double(imageX), 0});
        if (!micro.isEmpty()) TQRegexDrawPixelText(&context, {double(microX), 12}, micro, black);
    });
    if (numbered) {
        // The number sits across the outer edge of the image, one column beyond it: the left edge
        // for left to right, the right edge otherwise.
        const int x = rightToLeft ? imageX + imageWidth - 2 : imageX - 1;
        // Must come before the number is drawn. The 5 by 7 hole leaves a one pixel margin around a
        // digit of 3 by 5, so the outline of the image doesn't run into it.
        clear(x - 1, 3, 5, 7);
        draw([&](TQGraphicsContext& context) {
            TQRegexDrawPixelText(&context, {double(x), 4}, QString::number(picture.capturingIndex), black);
        });
    }
    if (picture.negated) {
        // The mark goes to the top corner on the side away from the number, so the two holes sit
        // at opposite edges.
        const int x = rightToLeft ? imageX : imageX + imageWidth - 5;
        clear(x - 1, 11, 7, 7);
        draw([&](TQGraphicsContext& context) {
            TQRegexDrawPixelText(&context, {double(x), 12}, QStringLiteral("!"), darkRed);
        });
    }
    if (picture.repeats.greedy) {
        const int x = rightToLeft ? imageX : imageX + imageWidth - 3;
        // The letter stands on the bottom row, so the hole starts one row below the picture and is
        // cut off there; in effect it clears rows 0 to 4 from the bottom.
        clear(x - 1, -1, 7, 6);
        draw([&](TQGraphicsContext& context) {
            TQRegexDrawPixelText(&context, {double(x), 0}, QStringLiteral("g"), black);
        });
    }
    if (picture.type == kTQRegexPictureBackreference) {
        draw([&](TQGraphicsContext& context) {
            // No clearing is needed: column 9 lies beyond the backslash of the regex_backreference
            // pill, and y 6 puts the number on the label's line.
            TQRegexDrawPixelText(&context, {9, 6}, QString::number(picture.indexExtra), black);
        });
    }
    if (picture.type == kTQRegexPictureCharacter && picture.indexExtra >= TQFirstDocumentVariableCharacter &&
        picture.indexExtra <= TQLastDocumentVariableCharacter) {
        // Counts down from 0xF800, so 0xF7FF gives 1 and 0xF7F6 gives 10. The range check above
        // has to come first, as it keeps other characters out of this subtraction.
        const std::uint64_t number = 0xF800 - picture.indexExtra;
        // A single digit starts at 8 and longer numbers two columns earlier. Both clear the V,
        // which the variable image puts at columns 2 to 4 instead of behind the usual margin.
        const double x = imageX + (number < 10 ? 8 : 6);
        draw([&](TQGraphicsContext& context) {
            TQRegexDrawPixelText(&context, {x, 6}, QString::number(number), black);
        });
    }
    // One failed step drops the whole picture, so callers never get one that lacks its number or a
    // mark.
    if (!drawn) return {};
    // The pixel vector ends with this function, so the image needs its own copy of the data.
    return TQGraphicsImage::copyOf({pixels.data(), width, height, std::ptrdiff_t(width) * 4});
}

}  // namespace kavrit
