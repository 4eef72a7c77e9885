// Glyph runs drawn through the context with a real font: the text matrix and the global alpha.

#include "platform/fonts/TQPlatformFont.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavrit {
namespace {

// The ink of the columns, as the strongest alpha in each.
std::vector<int> columnInk(const TQGraphicsContext& c) {
    std::vector<int> ink(std::size_t(c.pixelWidth()), 0);
    for (int x = 0; x < c.pixelWidth(); ++x)
        for (int y = 0; y < c.pixelHeight(); ++y)
            ink[std::size_t(x)] = std::max(ink[std::size_t(x)], int(c.pixelAt(x, y) >> 24));
    return ink;
}

int firstInkedColumn(const std::vector<int>& ink) {
    return int(std::find_if(ink.begin(), ink.end(), [](int a) { return a > 0; }) - ink.begin());
}

TEST(GlyphRunDrawing, TextMatrixMovesGlyphsOnlyAndAlphaMultipliesThem) {
    const Ref<TQPlatformFont> font =
        TQPlatformFont::fontWithFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(font);
    const Ref<const TQGraphicsFont> graphicsFont = font->makeGraphicsFont();
    ASSERT_TRUE(graphicsFont);
    const TQGraphicsGlyph glyph{font->glyphWithName("H"), 5, 5};
    ASSERT_NE(glyph.glyph, 0xFFFF);

    auto draw = [&](const AffineTransform& textMatrix, double alpha) {
        auto c = TQGraphicsContext::makeImage(60, 30);
        c->setFont(graphicsFont);
        c->setFontSize(20);
        c->setAlpha(alpha);
        c->setTextMatrix(textMatrix);
        c->showGlyphs(&glyph, 1);
        // A rectangle is not moved by the text matrix.
        c->fillRect(MakeRect(58, 0, 2, 2));
        return columnInk(*c);
    };
    const std::vector<int> plain = draw({}, 1);
    const std::vector<int> moved = draw({1, 0, 0, 1, 20, 0}, 1);
    const std::vector<int> faint = draw({}, 0.5);
    const int start = firstInkedColumn(plain);
    ASSERT_LT(start, 20);
    EXPECT_EQ(firstInkedColumn(moved), start + 20);
    EXPECT_EQ(*std::max_element(plain.begin(), plain.begin() + 40), 255);
    EXPECT_NEAR(*std::max_element(faint.begin(), faint.begin() + 40), 128, 1);
    for (const std::vector<int>* ink : {&plain, &moved}) EXPECT_EQ((*ink)[59], 255);
}

}  // namespace
}  // namespace kavrit
