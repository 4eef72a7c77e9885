#include "app/services/TQView.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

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
        context.fillRect(MakeRect(0, double(height()) - 2, double(width()), 2));
    }

private:
    bool flipped_;
};

class BlueCorner final : public TQExtraDrawingHandler {
public:
    void extraDrawingHandlerDrawInContext(TQGraphicsContext& context) override {
        context.setFillColor({0, 0, 1, 1});
        context.fillRect(MakeRect(0, 0, 4, 4));
    }
};

QRgb pixel(QWidget& widget, int x, int y) { return widget.grab().toImage().pixel(x, y); }

TEST(ViewDrawing, ViewCoordinatesGrowUpUnlessFlipped) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "not flipped");
        SquareView view(flipped);
        view.resize(40, 30);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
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

    view.resize(80, 60);
    EXPECT_EQ(pixel(view, 79, 59), kRed) << "the stripe of the new size";
    EXPECT_NE(pixel(view, 39, 29), kRed) << "nothing left of the old stripe";
}

}  // namespace
}  // namespace kavrit

#include "ViewDrawingTests.moc"
