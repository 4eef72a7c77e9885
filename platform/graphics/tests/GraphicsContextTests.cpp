/*
 * Draws through the graphics context interface and looks at what comes out, once as painted
 * pixels, once as PDF bytes and once as a list of noted calls. Drawing is in points with y up,
 * while pixels are read back by row from the top, so the image tests flip the row they expect. The
 * state tests rely on saveState and restoreState in pairs, with the getters showing what the
 * restore brought back. The recording test plays a fixed sequence of calls and compares it with a
 * list whose positions later checks use.
 */
#include "platform/graphics/TQCairoGraphicsContext.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Kind = TQGraphicsCallKind;

// A font of no back end: contexts note it, Cairo draws nothing with it.
class NamedFont final : public TQGraphicsFont {
public:
    explicit NamedFont(QString name) : TQGraphicsFont(std::move(name)) {}
};

TEST(GraphicsContext, RectanglesLandYUp) {
    auto context = TQGraphicsContext::makeImage(40, 40);
    ASSERT_TRUE(context);
    context->setFillColor({1, 0, 0, 1});
    context->fillRect(Rect{{11, 23}, {1, 1}});
    // Point (11, 23) up from the bottom left is the pixel row 40 - 24 from the top.
    EXPECT_EQ(context->pixelAt(11, 16), 0xFFFF0000u);
    // The rows above and below and the column to the right stay empty, so the fill neither spreads
    // nor is smoothed over its edges.
    EXPECT_EQ(context->pixelAt(11, 15), 0u);
    EXPECT_EQ(context->pixelAt(11, 17), 0u);
    EXPECT_EQ(context->pixelAt(12, 16), 0u);
    // A place outside the image reads as 0, the same as an unpainted pixel; the value alone does
    // not tell the two apart.
    EXPECT_EQ(context->pixelAt(-1, 0), 0u);
}

TEST(GraphicsContext, StateIsSavedAndRestored) {
    // Width and height are in pixels and the last argument is pixels a point, so this image is 10
    // pixels but 5 points wide.
    auto context = TQGraphicsContext::makeImage(10, 10, 2);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->pixelWidth(), 10);
    EXPECT_DOUBLE_EQ(context->lineWidth(), 1.0);
    const auto font = makeRef<NamedFont>(QStringLiteral("F"));
    context->setFillColor({0, 0, 1, 1});
    context->saveState();
    context->setFillColor({0, 1, 0, 1});
    context->setLineWidth(3);
    context->setTextDrawingMode(TQTextDrawingMode::stroke);
    context->setFont(font);
    context->setFontSize(30);
    // One reference is the test's own and one the context's current state; restoreState must drop
    // the second, which the count of 1 below shows.
    EXPECT_EQ(font->retainCount(), 2u);
    context->restoreState();
    EXPECT_EQ(context->fillColor(), (TQContextColor{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(context->lineWidth(), 1.0);
    EXPECT_EQ(context->textDrawingMode(), TQTextDrawingMode::fill);
    EXPECT_FALSE(context->font());
    EXPECT_DOUBLE_EQ(context->fontSize(), 12);
    EXPECT_EQ(font->retainCount(), 1u);
    context->restoreState();  // nothing saved: nothing changes
    // Two pixels a point: the point square (0, 0, 1, 1) covers the bottom left 2 x 2 pixels.
    context->fillRect(Rect{{0, 0}, {1, 1}});
    // Row 9 is the lowest of the 10 rows. Blue shows that Cairo paints with the restored colour
    // and that the extra restore did not disturb it.
    EXPECT_EQ(context->pixelAt(1, 9), 0xFF0000FFu);
    EXPECT_EQ(context->pixelAt(2, 9), 0u);

    // Glyphs of a font that is not Cairo's draw nothing.
    context->setFont(font);
    // At two pixels a point the glyph's origin (3, 3) is at pixel column 6, within the columns
    // scanned below; columns 0 and 1 hold the blue square and are left out.
    const TQGraphicsGlyph glyph{1, 3, 3};
    context->showGlyphs(&glyph, 1);
    for (int x = 2; x < 10; ++x)
        for (int y = 0; y < 10; ++y) EXPECT_EQ(context->pixelAt(x, y), 0u);
}

TEST(GraphicsContext, StrokedRectangleAndPNG) {
    auto context = TQGraphicsContext::makeImage(20, 20);
    ASSERT_TRUE(context);
    context->setStrokeColor({0, 0, 0, 1});
    // The line is centred on its path, so a width of 1 around 5.5 covers 5 to 6, one whole pixel
    // with no smoothing. Row 14 is 20 - 1 - 5, the bottom edge; (9, 10) lies inside the outline
    // and stays empty.
    context->strokeRect(Rect{{5.5, 5.5}, {8, 8}});
    EXPECT_EQ(context->pixelAt(5, 14), 0xFF000000u);
    EXPECT_EQ(context->pixelAt(9, 10), 0u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(context->writePNG(dir.filePath(QStringLiteral("r.png"))));
    EXPECT_FALSE(context->writePNG(QStringLiteral("/nonexistent/dir/r.png")));
}

TEST(GraphicsContext, PDFPage) {
    // Declared outside the block because the context writes into it and must be gone before the
    // bytes go.
    std::vector<std::uint8_t> pdf;
    {
        auto context = TQGraphicsContext::makePDF(&pdf, 200, 100);
        ASSERT_TRUE(context);
        context->fillRect(Rect{{10, 10}, {20, 20}});
        EXPECT_TRUE(context->finish());
        context->fillRect(Rect{{10, 10}, {20, 20}});  // after finishing: nothing
        EXPECT_FALSE(context->writePNG(QStringLiteral("x.png")));
        EXPECT_EQ(context->pixelWidth(), 0);
        EXPECT_EQ(context->pixelAt(0, 0), 0u);
    }
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    // No byte vector, no width or no scale: the result is a null context, which callers have to
    // test for.
    EXPECT_FALSE(TQGraphicsContext::makePDF(nullptr, 10, 10));
    EXPECT_FALSE(TQGraphicsContext::makeImage(0, 10));
    EXPECT_FALSE(TQCairoGraphicsContext::makeImage(10, 10, 0));
}

TEST(RecordingGraphicsContext, NotesEveryCallInOrder) {
    TQRecordingGraphicsContext context;
    const Ref<const TQGraphicsFont> font = makeRef<NamedFont>(QStringLiteral("Box"));
    const Rect a{{0, 0}, {2, 3}};
    const Rect b{{4, 5}, {1, 1}};
    const std::vector<TQGraphicsGlyph> glyphs = {{7, 1, 2}, {8, 3.5, 2}};

    context.saveState();
    context.setFillColor({1, 0, 0, 0.5});
    context.setStrokeColor({0, 1, 0, 1});
    context.setLineWidth(2);
    context.setTextDrawingMode(TQTextDrawingMode::fillStroke);
    context.fillRect(a);
    const Rect both[] = {a, b};
    // Two rectangles in one call are noted as one call holding both, not as two fillRect calls.
    context.fillRects(both, 2);
    context.strokeRect(b);
    context.setFont(font);
    context.setFontSize(10);
    context.showGlyphs(glyphs.data(), glyphs.size());
    // Asking for state in the middle of the sequence is not noted: the expected list has no entry
    // for these getters.
    EXPECT_EQ(context.fillColor(), (TQContextColor{1, 0, 0, 0.5}));
    EXPECT_EQ(context.font(), font);
    context.restoreState();
    EXPECT_TRUE(context.finish());

    // The checks below pick entries by position: 6 is fillRects, 8 setFont and 10 showGlyphs. A
    // call added earlier in the sequence moves them.
    const std::vector<TQGraphicsCall> expected = {
        {.kind = Kind::saveState},
        {.kind = Kind::setFillColor, .color = {1, 0, 0, 0.5}},
        {.kind = Kind::setStrokeColor, .color = {0, 1, 0, 1}},
        {.kind = Kind::setLineWidth, .value = 2},
        {.kind = Kind::setTextDrawingMode, .mode = TQTextDrawingMode::fillStroke},
        {.kind = Kind::fillRect, .rects = {a}},
        {.kind = Kind::fillRects, .rects = {a, b}},
        {.kind = Kind::strokeRect, .rects = {b}},
        {.kind = Kind::setFont, .font = font},
        {.kind = Kind::setFontSize, .value = 10},
        {.kind = Kind::showGlyphs, .glyphs = glyphs},
        {.kind = Kind::restoreState},
        {.kind = Kind::finish},
    };
    EXPECT_EQ(context.calls(), expected);
    // The state is kept as in every context.
    EXPECT_EQ(context.fillColor(), (TQContextColor{0, 0, 0, 1}));
    EXPECT_FALSE(context.font());

    EXPECT_EQ(context.callsOfKind(Kind::setFont), (std::vector<TQGraphicsCall>{expected[8]}));
    // Another font of the same name is another font.
    EXPECT_NE(context.calls()[8], (TQGraphicsCall{.kind = Kind::setFont, .font = makeRef<NamedFont>(font->name())}));
    // A rectangle is written as x, y, width and height, so b, at (4, 5) and 1 by 1, gives (4 5 1
    // 1).
    EXPECT_EQ(TQDescribeGraphicsCall(expected[6]), "fillRects (0 0 2 3) (4 5 1 1)");
    EXPECT_EQ(TQDescribeGraphicsCall(expected[8]), "setFont Box");
    EXPECT_EQ(TQDescribeGraphicsCall(expected[10]), "showGlyphs 7@1,2 8@3.5,2");
    context.clear();
    EXPECT_TRUE(context.calls().empty());
}

}  // namespace
}  // namespace kavrit
