/*
 * Checks drawing helpers in two ways: a recording context gives back the sequence of path and
 * colour calls as text, and a bitmap shows which pixels end up inked. The text pins order and
 * coordinates, while the pixels show what calls alone do not, such as clipping and which end of a
 * gradient is up.
 */
#include "strikes/TQDrawingFunctions.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {
namespace {

using Kind = TQGraphicsCallKind;

// Drawing has y pointing up but bitmap rows run down from the top, so y is flipped: in an image 40
// high, y 13 reads row 40 - 1 - 13 = 26.
std::uint32_t at(const TQGraphicsContext& c, double x, double y) {
    return c.pixelAt(int(std::floor(x)), c.pixelHeight() - 1 - int(std::floor(y)));
}

TEST(Lollipop, GeometryFromTheMetrics) {
    TQFontMetrics metrics;
    metrics.ascent = 10;
    metrics.xHeight = 6;
    double d = 0;
    Rect hit;
    // The diameter is the ascent less the x height, 10 - 6 = 4.
    EXPECT_EQ(Lollypop_GetHeightAndCircleDiameter(&d, &hit, 1, 20, 30, metrics), 10);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(hit, MakeRect(20 - 6, 30 + 4, 8, 8));
    // Both results may be declined with null, and scale 2 doubles the height.
    EXPECT_EQ(Lollypop_GetHeightAndCircleDiameter(nullptr, nullptr, 2, 0, 0, metrics), 20);

    // A 6-point stem, then the circle from its bottom, centred 8 above the origin.
    TQRecordingGraphicsContext context;
    Lollypop_DrawInContext(&context, 20, 30, 1, metrics, TQRGBColor{0, 0.5, 1});
    EXPECT_EQ(context.describe(),
              "beginPath\nmoveTo 20,30\nlineTo 20,36\naddArc 0 20,38 2 4.71 4.7096859999999996\nclosePath\n"
              "setFillColor 0 0.5 1 1\nsetStrokeColor 0 0.5 1 1\ndrawPath 3\n");

    // Drawn: the circle's top is 10 above the origin, the stem is inked, beside it is not.
    auto image = TQGraphicsContext::makeImage(40, 40);
    // At x 20.5 a stroke one unit wide covers column 20 exactly; at x 20 it would straddle two
    // columns and neither would be fully black.
    Lollypop_DrawInContext(image.get(), 20.5, 10, 1, metrics, TQRGBColor{0, 0, 0});
    EXPECT_EQ(at(*image, 20.5, 13), 0xFF000000u);  // stem
    EXPECT_EQ(at(*image, 20.5, 18), 0xFF000000u);  // circle
    EXPECT_EQ(at(*image, 20.5, 21.5), 0u);         // above it
    EXPECT_EQ(at(*image, 23, 13), 0u);
}

TEST(Gradients, InterpolationAndAxis) {
    const double info[8] = {1, 1, 1, 1, 0, 0.5, 0, 0};
    for (double t : {0.0, 0.25, 1.0}) {
        double out[4];
        InterpolateWithAlpha(info, &t, out);
        EXPECT_DOUBLE_EQ(out[0], 1 - t);
        EXPECT_DOUBLE_EQ(out[1], 1 - t / 2);
        EXPECT_DOUBLE_EQ(out[3], 1 - t);
    }

    // White to black in (0, 0, 10, 100): white at the top (y 100), black at the bottom.
    auto image = TQGraphicsContext::makeImage(20, 100);
    // Pixel centres lie half a unit inside the ends, so the extremes are not quite reached: at y
    // 99.5 white has faded by 0.005, and 255 * 0.995 is about 253.7, hence the bound 0xFD.
    MYCGContextDrawGradientInRect(image.get(), false, MakeRect(0, 0, 10, 100), {1, 1, 1}, {0, 0, 0});
    EXPECT_GE(at(*image, 5, 99.5) & 0xFF, 0xFDu);
    EXPECT_LE(at(*image, 5, 0.5) & 0xFF, 0x02u);
    EXPECT_EQ(at(*image, 5, 0.5) >> 24, 0xFFu);
    EXPECT_EQ(at(*image, 15, 50), 0u);                             // clipped to the rectangle
    EXPECT_EQ(image->clipBoundingBox(), MakeRect(0, 0, 20, 100));  // the clip is restored

    TQRecordingGraphicsContext context;
    // The horizontal axis runs at mid-height, 20 / 2 = 10.
    MYCGContextDrawAlphaGradientInRect(&context, true, MakeRect(0, 0, 10, 20), {1, 0, 0, 1}, {0, 0, 1, 0.5});
    EXPECT_EQ(context.describe(), "saveState\nclipToRect (0 0 10 20)\n"
                                  "drawLinearGradient 0,10 10,10 0:(1 0 0 1) 1:(0 0 1 0.5)\nrestoreState\n");
}

TEST(Gradients, RoundRectangles) {
    TQRecordingGraphicsContext context;
    TQContextSetPathToRoundRect(&context, 3, MakeRect(0, 0, 10, 20));
    EXPECT_EQ(context.describe(),
              "moveTo 0,3\naddArcToPoint 0,0 3,0 3\naddArcToPoint 10,0 10,3 3\naddArcToPoint 10,20 7,20 3\n"
              "addArcToPoint 0,20 0,0 3\nclosePath\n");

    auto image = TQGraphicsContext::makeImage(40, 40);
    // Equal end colours leave just the clip to test. The corner pixel 5.5,5.5 is about 10.6 from
    // the arc's centre 13,13, beyond the radius 8.
    MYCGContextDrawGradientInRoundRect(image.get(), 8, MakeRect(5, 5, 30, 30), {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(at(*image, 20, 20), 0xFF000000u);
    EXPECT_EQ(at(*image, 20, 5.5), 0xFF000000u);  // an edge
    for (Point corner : {Point{5.5, 5.5}, Point{34.5, 5.5}, Point{34.5, 34.5}, Point{5.5, 34.5}})
        EXPECT_EQ(at(*image, corner.x, corner.y), 0u) << corner.x << "," << corner.y;
}

TEST(OverflowMark, SquareAndPlusAroundThePoint) {
    TQRecordingGraphicsContext context;
    // The square reaches 5 from the point and the arms of the plus 3.5, so they stop 1.5 short of
    // its sides.
    DrawOverflowIndicatorAroundPoint(&context, {50, 50});
    EXPECT_EQ(context.describe(),
              "setStrokeColor 0.498 0.37 0.38 0.56000000000000005\nstrokeRect (45 45 10 10)\nbeginPath\n"
              "moveTo 46.5,50\nlineTo 53.5,50\nmoveTo 50,46.5\nlineTo 50,53.5\ndrawPath 2\n");
}

}  // namespace
}  // namespace kavrit
