/*
 * Draws small views, grabs them into images and reads single pixels to check orientation, extra
 * drawing, resizing and backing images. The painted shapes are lopsided on purpose of position:
 * the square touches one corner and the stripe the far edge, so a wrong flip, a stale size or a
 * shifted exposure puts the wrong colour under a tested pixel.
 */
#include "app/services/TQView.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// QRgb is alpha, red, green, blue from the high byte down; both colours are opaque, to match the
// fill colours exactly.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// A red square at the view origin, and a red stripe along its whole width at the far side.
class SquareView final : public TQView {
    Q_OBJECT
public:
    explicit SquareView(bool flipped) : flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }
    void drawRect(TQGraphicsContext& context, const Rect&) override {
        context.setFillColor({1, 0, 0, 1});
        context.fillRect(MakeRect(0, 0, 10, 10));
        // Placed from the current height, so the stripe moves when the view is resized.
        context.fillRect(MakeRect(0, double(height()) - 2, double(width()), 2));
    }

private:
    bool flipped_;
};

// Covers 4 by 4 of the red 10 by 10 square, so (1, 1) turns blue while (6, 6) stays red.
class BlueCorner final : public TQExtraDrawingHandler {
public:
    void extraDrawingHandlerDrawInContext(TQGraphicsContext& context) override {
        context.setFillColor({0, 0, 1, 1});
        context.fillRect(MakeRect(0, 0, 4, 4));
    }
};

// Renders the widget again on each call. The coordinates are image pixels, which match widget
// units at a device pixel ratio of 1.
QRgb pixel(QWidget& widget, int x, int y) { return widget.grab().toImage().pixel(x, y); }

TEST(ViewDrawing, ViewCoordinatesGrowUpUnlessFlipped) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "not flipped");
        SquareView view(flipped);
        view.resize(40, 30);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // In the unflipped view of height 30, y 0 to 10 lies in rows 20 to 29, so row 27 hits the
        // square; the stripe at y 28 to 30 lies in rows 0 and 1.
        const int squareRow = flipped ? 2 : 27, stripeRow = flipped ? 29 : 0;
        EXPECT_EQ(pixel(view, 2, squareRow), kRed);
        EXPECT_NE(pixel(view, 20, squareRow), kRed) << "nothing beside the square";
        EXPECT_EQ(pixel(view, 39, stripeRow), kRed);
        EXPECT_EQ(view.convertPointFromWidget(QPointF(2, squareRow)).y, flipped ? 2.0 : 30.0 - squareRow);
        EXPECT_EQ(view.convertRectToWidget(MakeRect(0, 0, 10, 10)),
                  flipped ? QRectF(0, 0, 10, 10) : QRectF(0, 20, 10, 10));
    }
}

TEST(ViewDrawing, ExtraDrawingComesLastAndAResizedViewIsDrawnWhole) {
    SquareView view(true);
    view.resize(40, 30);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    BlueCorner corner;
    view.setExtraDrawingHandler(&corner);
    EXPECT_EQ(pixel(view, 1, 1), kBlue);
    EXPECT_EQ(pixel(view, 6, 6), kRed);
    view.removeExtraDrwingHandler(&corner);
    EXPECT_EQ(pixel(view, 1, 1), kRed);

    // The stripe moves from rows 28 and 29 to rows 58 and 59, so red at (39, 29) would be a
    // leftover.
    view.resize(80, 60);
    EXPECT_EQ(pixel(view, 79, 59), kRed) << "the stripe of the new size";
    EXPECT_NE(pixel(view, 39, 29), kRed) << "nothing left of the old stripe";
}

TEST(ViewDrawing, AViewThatKeepsNoImageOrIsTallerThanOneDrawsEveryExposureInPlace) {
    // Taller than one image: drawn all the same, to its far end.
    for (const bool keeps : {true, false}) {
        for (const bool flipped : {false, true}) {
            SCOPED_TRACE(std::string(keeps ? "keeping" : "not keeping") + (flipped ? ", flipped" : ""));
            SquareView view(flipped);
            view.setKeepsBackingImage(keeps);
            view.resize(40, kTQViewMostImageSide + 8000);
            // Past the size limit the answer is false even when keeping was asked for.
            EXPECT_FALSE(view.keepsBackingImage());
            // Only ten rows at each end are grabbed. Unflipped, the square fills the far ten rows
            // and the stripe the first two; flipped, the square is near and the stripe takes rows
            // 8 and 9 of the far strip.
            const int far = view.height() - 10;
            const QImage nearEnd = view.grab(QRect(0, 0, 40, 10)).toImage();
            const QImage farEnd = view.grab(QRect(0, far, 40, 10)).toImage();
            EXPECT_EQ((flipped ? nearEnd : farEnd).pixel(2, flipped ? 2 : 7), kRed) << "the square";
            EXPECT_EQ((flipped ? farEnd : nearEnd).pixel(39, flipped ? 9 : 0), kRed) << "the stripe";
            EXPECT_NE((flipped ? farEnd : nearEnd).pixel(20, flipped ? 5 : 4), kRed);
            EXPECT_TRUE(view.backingImage().isNull());
        }
    }
    SquareView small(true);
    small.resize(40, 30);
    EXPECT_FALSE(small.keepsBackingImage()) << "none kept unless asked";
    small.setKeepsBackingImage(true);
    EXPECT_TRUE(small.keepsBackingImage());
    small.setKeepsBackingImage(false);
    EXPECT_FALSE(small.keepsBackingImage());
    EXPECT_EQ(small.grab().toImage().pixel(2, 2), kRed);
    // Pixel (34, 9) of this grab is (39, 29) in the view, the end of the stripe.
    EXPECT_EQ(small.grab(QRect(5, 20, 35, 10)).toImage().pixel(34, 9), kRed) << "an exposure off the origin";
}

}  // namespace
}  // namespace kavrit

#include "ViewDrawingTests.moc"
