#include "platform/graphics/TQGraphicsContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

TEST(GraphicsContext, RectanglesLandYUp) {
    auto context = TQGraphicsContext::makeImage(40, 40);
    ASSERT_TRUE(context);
    context->setFillColor({1, 0, 0, 1});
    context->fillRect(Rect{{11, 23}, {1, 1}});
    // Point (11, 23) up from the bottom left is the pixel row 40 - 24 from the top.
    EXPECT_EQ(context->pixelAt(11, 16), 0xFFFF0000u);
    EXPECT_EQ(context->pixelAt(11, 15), 0u);
    EXPECT_EQ(context->pixelAt(11, 17), 0u);
    EXPECT_EQ(context->pixelAt(12, 16), 0u);
    EXPECT_EQ(context->pixelAt(-1, 0), 0u);
}

TEST(GraphicsContext, StateIsSavedAndRestored) {
    auto context = TQGraphicsContext::makeImage(10, 10, 2);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->pixelWidth(), 10);
    EXPECT_DOUBLE_EQ(context->lineWidth(), 1.0);
    context->setFillColor({0, 0, 1, 1});
    context->saveState();
    context->setFillColor({0, 1, 0, 1});
    context->setLineWidth(3);
    context->setTextDrawingMode(TQTextDrawingMode::stroke);
    context->restoreState();
    EXPECT_EQ(context->fillColor(), (TQContextColor{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(context->lineWidth(), 1.0);
    EXPECT_EQ(context->textDrawingMode(), TQTextDrawingMode::fill);
    context->restoreState();  // nothing saved: nothing changes
    // Two pixels a point: the point square (0, 0, 1, 1) covers the bottom left 2 x 2 pixels.
    context->fillRect(Rect{{0, 0}, {1, 1}});
    EXPECT_EQ(context->pixelAt(1, 9), 0xFF0000FFu);
    EXPECT_EQ(context->pixelAt(2, 9), 0u);
}

TEST(GraphicsContext, StrokedRectangleAndPNG) {
    auto context = TQGraphicsContext::makeImage(20, 20);
    ASSERT_TRUE(context);
    context->setStrokeColor({0, 0, 0, 1});
    context->strokeRect(Rect{{5.5, 5.5}, {8, 8}});
    EXPECT_EQ(context->pixelAt(5, 14), 0xFF000000u);
    EXPECT_EQ(context->pixelAt(9, 10), 0u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(context->writePNG(dir.filePath(QStringLiteral("r.png"))));
    EXPECT_FALSE(context->writePNG(QStringLiteral("/nonexistent/dir/r.png")));
}

TEST(GraphicsContext, PDFPage) {
    std::vector<std::uint8_t> pdf;
    {
        auto context = TQGraphicsContext::makePDF(&pdf, 200, 100);
        ASSERT_TRUE(context);
        context->fillRect(Rect{{10, 10}, {20, 20}});
        context->finish();
        context->fillRect(Rect{{10, 10}, {20, 20}});  // after finishing: nothing
        EXPECT_FALSE(context->writePNG(QStringLiteral("x.png")));
    }
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    EXPECT_FALSE(TQGraphicsContext::makePDF(nullptr, 10, 10));
    EXPECT_FALSE(TQGraphicsContext::makeImage(0, 10));
}

}  // namespace
}  // namespace kavrit
