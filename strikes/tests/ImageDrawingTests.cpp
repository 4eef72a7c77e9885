/*
 * Draws a tiny four-colour picture through the image helpers and reads back which colour lands
 * where, so that a flip, a wrong crop or a lost alpha shows up as a wrong letter. Crops are given
 * in the picture's points with y up, while the context receives them in pixels from the top, and
 * the tests pin that conversion.
 */
#include "strikes/TQBaseImageAdditions.h"

#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {
namespace {

std::uint32_t at(const TQGraphicsContext& c, double x, double y) {
    return c.pixelAt(int(std::floor(x)), c.pixelHeight() - 1 - int(std::floor(y)));
}

// A 2 x 2 picture of 4 x 4 points, rows from the top: red, green / blue, white.
Ref<const TQImage> quad() {
    // Two pixels span four points a side, so code that mixes up points and pixels gives wrong
    // results here. Pixels are packed as alpha, red, green, blue from the high byte down.
    TQPixelImage pixels(2, 2);
    pixels.row(0)[0] = 0xFFFF0000u;
    pixels.row(0)[1] = 0xFF00FF00u;
    pixels.row(1)[0] = 0xFF0000FFu;
    pixels.row(1)[1] = 0xFFFFFFFFu;
    return makeRef<TQImage>(pixels, Size{4, 4});
}

// Which of the four pixels an opaque pixel comes nearest to (pictures are smoothed as they
// scale): 'r', 'g', 'b', 'w'; '-' when it is not opaque.
char quadPixel(std::uint32_t pixel) {
    // White is tested before the comparisons because its equal channels would otherwise count as
    // red. A smoothed 0xFFC04010 has red 192, green 64 and blue 16, so it answers 'r'.
    if ((pixel >> 24) != 0xFF) return '-';
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    if (r > 160 && g > 160 && b > 160) return 'w';
    return r >= g && r >= b ? 'r' : g >= b ? 'g' : 'b';
}

TEST(ImageDrawing, WholePictureUprightAtAnAlpha) {
    auto c = TQGraphicsContext::makeImage(40, 40);
    // The samples lie 2 points in from the corners, away from the middle where smoothing blends
    // the four colours.
    drawInRectAlpha(*quad(), c.get(), MakeRect(0, 0, 20, 20), 1);
    EXPECT_EQ(quadPixel(at(*c, 2, 18)), 'r');
    EXPECT_EQ(quadPixel(at(*c, 18, 18)), 'g');
    EXPECT_EQ(quadPixel(at(*c, 2, 2)), 'b');
    EXPECT_EQ(quadPixel(at(*c, 18, 2)), 'w');
    drawInRectAlpha(*quad(), c.get(), MakeRect(20, 20, 20, 20), 0.5);
    EXPECT_NEAR(int(at(*c, 22, 38) >> 24), 128, 1);
}

TEST(ImageDrawing, ADecodedPNGKeepsItsTopRowOnTop) {
    const QByteArray png = TQEncodePNG(quad()->pixels());
    ASSERT_FALSE(png.isEmpty());
    const Ref<const TQImageData> data = makeRef<TQImageData>(Data::with(png), QStringLiteral("png"));
    const Ref<const TQImage> picture = data->image();
    ASSERT_FALSE(picture->isMissingImage());
    auto c = TQGraphicsContext::makeImage(20, 20);
    drawInRectAlpha(*picture, c.get(), MakeRect(0, 0, 20, 20), 1);
    EXPECT_EQ(quadPixel(at(*c, 2, 18)), 'r');
    EXPECT_EQ(quadPixel(at(*c, 18, 18)), 'g');
    EXPECT_EQ(quadPixel(at(*c, 2, 2)), 'b');
}

TEST(ImageDrawing, PartOfThePictureInItsPoints) {
    // The upper right quarter (2, 2, 2, 2 in points, y up) is the green pixel.
    auto c = TQGraphicsContext::makeImage(20, 20);
    // The crop's top edge is at y 2 + 2 = 4, the top of the picture, so it starts at pixel row 0.
    drawInRectFromRectAlpha(*quad(), c.get(), MakeRect(0, 0, 10, 10), MakeRect(2, 2, 2, 2), 1);
    EXPECT_EQ(quadPixel(at(*c, 1, 1)), 'g');
    EXPECT_EQ(quadPixel(at(*c, 9, 9)), 'g');
    EXPECT_EQ(at(*c, 11, 5), 0u);

    TQRecordingGraphicsContext recording;
    // Half a pixel per point turns x 2, width 2 and height 4 into x 1, width 1 and height 2: the
    // whole right column.
    drawInRectFromRectAlpha(*quad(), &recording, MakeRect(0, 0, 10, 10), MakeRect(2, 0, 2, 4), 0.25);
    EXPECT_EQ(recording.describe(), "drawImage 2x2 (0 0 10 10) (1 0 1 2) alpha 0.25\n");
}

TEST(ImageDrawing, PicturesThatCannotBeDrawn) {
    TQRecordingGraphicsContext recording;
    // Three refusals that must leave no call behind: no pixels, a size with zero width, which
    // gives no points-to-pixels scale, and a null context, which just has to return.
    drawInRectAlpha(TQImage(TQPixelImage(), Size{4, 4}), &recording, MakeRect(0, 0, 1, 1), 1);
    drawInRectAlpha(*makeRef<TQImage>(quad()->pixels(), Size{0, 4}), &recording, MakeRect(0, 0, 1, 1), 1);
    drawInRectAlpha(*quad(), nullptr, MakeRect(0, 0, 1, 1), 1);
    EXPECT_TRUE(recording.calls().empty());
}

TEST(ImageDrawing, PictureAsAPattern) {
    const TQFillPattern pattern = fillPatternWithImage(*quad(), MakeRect(0, 0, 5, 5));
    ASSERT_TRUE(pattern.image);
    EXPECT_EQ(pattern.image->width(), 2);
    auto c = TQGraphicsContext::makeImage(20, 20);
    c->setFillPattern(pattern);
    c->fillRect(MakeRect(0, 0, 20, 20));
    // Cells repeat every 5 points from the origin, so 6,9 is 1,4 within its cell, and 11,11 below
    // is 1,1.
    EXPECT_EQ(quadPixel(at(*c, 6, 9)), 'r');    // the second cell's top left
    EXPECT_EQ(quadPixel(at(*c, 11, 11)), 'b');  // the third's bottom left
    // A picture without pixels yields a pattern whose image is null, which callers can test.
    EXPECT_FALSE(fillPatternWithImage(TQImage(TQPixelImage(), Size{1, 1}), MakeRect(0, 0, 1, 1)).image);
}

}  // namespace
}  // namespace kavrit
