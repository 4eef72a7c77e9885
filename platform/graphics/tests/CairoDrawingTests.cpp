/*
 * Draws small scenes into image contexts and compares single pixels, or whole images, with values
 * worked out by hand: blending, saved state, layers, paths, clips, shadings, pictures, patterns
 * and dashes. Each test makes its own contexts and mostly reads them through a helper that takes
 * y-up coordinates, so a failure in one scene does not carry into another test. Expected colours
 * are premultiplied ARGB words, and 0xFF000000 is the opaque black that a new context fills and
 * strokes with. The path class's own stroking is checked by the calls it leaves in a recording
 * context instead.
 */
#include "platform/graphics/TQCairoGraphicsContext.h"
#include "platform/graphics/TQGraphicsPath.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace kavrit {
namespace {

constexpr double kPi = std::numbers::pi;

// The channels come out as stored, premultiplied: half-transparent blue reads as alpha 0x80 and
// blue 0x80, not 0xFF.
int alphaOf(std::uint32_t pixel) { return int(pixel >> 24); }
int redOf(std::uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
int blueOf(std::uint32_t pixel) { return int(pixel & 0xFF); }

// The pixel under the point (x, y) of y-up user space at one pixel a point.
std::uint32_t at(const TQGraphicsContext& c, double x, double y) {
    // Pixel rows count down from the top, so y is flipped: in an image 40 high, y 25 is row 40 - 1
    // - 25 = 14. The floor makes any point inside a pixel name that pixel, 5.5 as well as 5.
    return c.pixelAt(int(std::floor(x)), c.pixelHeight() - 1 - int(std::floor(y)));
}

// Row by row from the top, so two images of one size can be compared as a whole and a difference
// anywhere shows.
std::vector<std::uint32_t> allPixels(const TQGraphicsContext& c) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x) out.push_back(c.pixelAt(x, y));
    return out;
}

// A filled square and a thick horizontal line: what a state change shows in.
void probe(TQGraphicsContext& c) {
    // The square covers 4 to 14 both ways and the line covers x 8 to 30, y 28 to 32. Fill colour
    // and line width are set here, so a leftover change to either would be hidden; a case that
    // tests those two needs another probe.
    c.setFillColor({1, 0, 0, 1});
    c.fillRect(MakeRect(4, 4, 10, 10));
    c.setLineWidth(4);
    c.beginPath();
    c.moveTo({8, 30});
    c.lineTo({30, 30});
    c.strokePath();
}

// White drawn with exclusion inverts what lies under it: the caret over black and white text.
TEST(CairoGraphicsContext, ExclusionOfWhiteInvertsWithoutAntialiasing) {
    auto c = TQGraphicsContext::makeImage(20, 10);
    c->setFillColor({0, 0, 0, 1});
    c->fillRect(MakeRect(0, 0, 10, 10));
    c->setFillColor({1, 1, 1, 1});
    c->fillRect(MakeRect(10, 0, 10, 10));
    // Exclusion gives s + d - 2sd for each channel. With white, s = 1, that is 1 - d: black 0
    // turns to 1 and white 1 to 0.
    c->setBlendMode(TQBlendMode::exclusion);
    c->setShouldAntialias(false);
    // Spans x 5.4 to 15.4, so the pixels at 7 and 12 are inverted, while those at 2 and 17 lie
    // outside and keep their colour.
    c->fillRect(MakeRect(5.4, 0, 10, 10));
    EXPECT_EQ(at(*c, 2, 5), 0xFF000000u);
    EXPECT_EQ(at(*c, 7, 5), 0xFFFFFFFFu);   // black under it turned white
    EXPECT_EQ(at(*c, 12, 5), 0xFF000000u);  // white under it turned black
    EXPECT_EQ(at(*c, 17, 5), 0xFFFFFFFFu);
    // Without antialiasing the edge at 5.4 falls on a whole pixel: no grey.
    EXPECT_TRUE(at(*c, 5, 5) == 0xFF000000u || at(*c, 5, 5) == 0xFFFFFFFFu);
}

TEST(CairoGraphicsContext, ABoxBlurredRectangleFallsLinearlyAcrossItsEdges) {
    auto c = TQGraphicsContext::makeImage(80, 80);
    // A blur of 10 spreads each edge over 10 points, 5 to either side, so the left ramp runs from
    // 15 to 25. Pixel 20 has its centre at 20.5, hence (20.5 - 15) / 10 = 0.55, or 140 of 255;
    // pixel 17 gives 0.25, or 64. At a corner the two ramps multiply: 0.55 x 0.55 is about 0.30,
    // or 77. At (16, 16) the product is 0.15 x 0.15, about 6, which passes as 0 within the
    // tolerance.
    c->fillRectWithBoxBlur(MakeRect(20, 20, 40, 40), {0, 0, 0, 1}, 10);
    struct Case {
        const char* name;
        double x, y;
        int alpha;  // of 255 at the pixel's centre, within 8
    } cases[] = {
        {"inside", 40, 40, 255},
        {"just inside the left edge", 20, 40, 140},
        {"a quarter into the ramp", 17, 40, 64},
        {"beyond the ramp", 14, 40, 0},
        {"just outside the top edge", 40, 60, 115},
        {"at a corner", 20, 20, 77},
        {"past a corner", 16, 16, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_NEAR(alphaOf(at(*c, k.x, k.y)), k.alpha, 8);
    }
    // The fill colour and the clip are as before.
    c->fillRect(MakeRect(0, 0, 5, 5));
    EXPECT_EQ(alphaOf(at(*c, 2, 2)), 0xFF);
    EXPECT_EQ(redOf(at(*c, 2, 2)), 0);
}

// Half-transparent blue drawn over a left half of opaque red in each mode; the pixel over red and
// the pixel over nothing.
TEST(CairoGraphicsContext, CompositionModes) {
    struct Case {
        TQBlendMode mode;
        std::uint32_t overRed;
        std::uint32_t overNothing;
        std::uint32_t outside;
    };
    // The source is 0x80000080 once premultiplied. Copy replaces what lies under the shape.
    // SourceIn scales the source by the alpha beneath it, so nothing is left over empty pixels,
    // and it also clears the red outside the shape. Add sums the channels and stops at 255: alpha
    // 255 + 128 stays 0xFF, red stays 0xFF and blue is 0x80.
    const Case cases[] = {
        {TQBlendMode::copy, 0x80000080u, 0x80000080u, 0xFFFF0000u},
        {TQBlendMode::sourceIn, 0x80000080u, 0x00000000u, 0x00000000u},
        {TQBlendMode::add, 0xFFFF0080u, 0x80000080u, 0xFFFF0000u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.mode));
        auto c = TQGraphicsContext::makeImage(20, 10);
        c->setFillColor({1, 0, 0, 1});
        c->fillRect(MakeRect(0, 0, 10, 10));
        c->setBlendMode(k.mode);
        c->setFillColor({0, 0, 1, 0.5});
        c->fillRect(MakeRect(5, 0, 15, 10));
        EXPECT_EQ(at(*c, 2, 5), k.outside) << "outside the shape";
        // Half of 255 is 127.5, which may round either way, hence the tolerance of 1. Outside the
        // shape the pixel is either untouched or cleared, so that check is exact.
        EXPECT_NEAR(double(alphaOf(at(*c, 7, 5))), double(alphaOf(k.overRed)), 1);
        EXPECT_NEAR(double(redOf(at(*c, 7, 5))), double(redOf(k.overRed)), 1);
        EXPECT_NEAR(double(blueOf(at(*c, 7, 5))), double(blueOf(k.overRed)), 1);
        EXPECT_NEAR(double(alphaOf(at(*c, 15, 5))), double(alphaOf(k.overNothing)), 1);
        EXPECT_NEAR(double(blueOf(at(*c, 15, 5))), double(blueOf(k.overNothing)), 1);
    }
}

TEST(CairoGraphicsContext, RestoreUndoesEverythingSetAfterTheSave) {
    struct Case {
        const char* name;
        std::function<void(TQGraphicsContext&)> change;
    };
    const TQLineDash dash{0, {2, 2}};
    // Every change has to show in the probe, or the first check of the loop fails. The clip cuts
    // the square down to its lower left corner, the square cap lengthens the line by 2 at each end
    // and the dash breaks it up. Scaling x by 0 leaves a matrix without an inverse, so a restore
    // cannot work by undoing the change; it has to bring back the saved matrix.
    const Case cases[] = {
        {"clip", [](TQGraphicsContext& c) { c.clipToRect(MakeRect(0, 0, 6, 6)); }},
        {"translation", [](TQGraphicsContext& c) { c.translateCTM(10, 3); }},
        {"cap", [](TQGraphicsContext& c) { c.setLineCap(TQLineCap::square); }},
        {"dash", [&](TQGraphicsContext& c) { c.setLineDash(dash); }},
        {"alpha", [](TQGraphicsContext& c) { c.setAlpha(0.5); }},
        {"singular transform", [](TQGraphicsContext& c) { c.scaleCTM(0, 1); }},
    };
    auto reference = TQGraphicsContext::makeImage(40, 40);
    probe(*reference);
    for (const Case& c : cases) {
        // The change shows without a restore...
        auto changed = TQGraphicsContext::makeImage(40, 40);
        changed->saveState();
        c.change(*changed);
        probe(*changed);
        EXPECT_NE(allPixels(*changed), allPixels(*reference)) << c.name;
        // ...and is gone after it.
        auto restored = TQGraphicsContext::makeImage(40, 40);
        restored->saveState();
        c.change(*restored);
        restored->restoreState();
        probe(*restored);
        EXPECT_EQ(allPixels(*restored), allPixels(*reference)) << c.name;
        EXPECT_EQ(restored->currentTransform(), AffineTransform{}) << c.name;
        // ...and so it is two levels deep, made in the inner one, after both restores.
        auto nested = TQGraphicsContext::makeImage(40, 40);
        {
            // Scopes end in reverse order, inner before outer, and both have restored by the time
            // the probe draws.
            const TQGraphicsStateScope outer(*nested);
            const TQGraphicsStateScope inner(*nested);
            c.change(*nested);
        }
        probe(*nested);
        EXPECT_EQ(allPixels(*nested), allPixels(*reference)) << c.name;
    }
}

TEST(CairoGraphicsContext, TransparencyLayerCompositesOnceAtTheAlpha) {
    auto c = TQGraphicsContext::makeImage(40, 20);
    c->setFillColor({1, 0, 0, 1});
    c->setAlpha(0.5);
    c->beginTransparencyLayer();
    // Inside the layer the alpha starts again at 1. The 0.5 is kept for the moment the finished
    // layer is laid down; otherwise it would count twice.
    EXPECT_EQ(c->alpha(), 1);
    c->fillRect(MakeRect(0, 0, 20, 20));
    c->fillRect(MakeRect(10, 0, 20, 20));
    c->saveState();  // left open: ending the layer restores it
    // A clip of one point: had it outlived the layer, the fill further down could not reach (5,
    // 10).
    c->clipToRect(MakeRect(0, 0, 1, 1));
    c->endTransparencyLayer();
    EXPECT_EQ(c->alpha(), 0.5);
    // x 5 lies in the first square only and x 15 in both. They match because the squares merge at
    // full strength before the alpha applies.
    const std::uint32_t single = at(*c, 5, 10), overlap = at(*c, 15, 10);
    EXPECT_EQ(single, overlap);
    EXPECT_NEAR(alphaOf(overlap), 128, 1);
    EXPECT_EQ(alphaOf(at(*c, 35, 10)), 0);
    // Without a layer each square composites on its own: three quarters where they overlap.
    c->fillRect(MakeRect(0, 0, 20, 20));
    // Half over half: 0.5 + 0.5 x (1 - 0.5) = 0.75, and 0.75 x 255 is 191.
    EXPECT_NEAR(alphaOf(at(*c, 5, 10)), 191, 1);
    // A restore cannot end a layer.
    c->beginTransparencyLayer();
    // No save was made inside this layer, so the restore has nothing of its own to undo. The fill
    // after it still goes into the layer, which is why the pixel stays empty until the layer ends.
    c->restoreState();
    c->fillRect(MakeRect(36, 0, 4, 4));
    EXPECT_EQ(alphaOf(at(*c, 37, 1)), 0);
    c->endTransparencyLayer();
    EXPECT_NEAR(alphaOf(at(*c, 37, 1)), 128, 1);
}

TEST(CairoGraphicsContext, GlobalAlphaMultipliesStrokesShadingsAndPictures) {
    const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const TQGraphicsPixels picture{white, 2, 2, 8};
    auto c = TQGraphicsContext::makeImage(40, 40);
    c->setAlpha(0.5);
    c->setStrokeColor({0, 0, 1, 1});
    c->setLineWidth(4);
    c->beginPath();
    c->moveTo({0, 35});
    c->lineTo({40, 35});
    c->strokePath();
    c->saveState();
    c->clipToRect(MakeRect(0, 20, 10, 10));
    // Both stops are the same red, so the shading is flat and its alpha can be read at any point
    // between the ends.
    c->drawLinearGradient({0, 0}, {10, 0}, {{0, {1, 0, 0, 1}}, {1, {1, 0, 0, 1}}});
    c->restoreState();
    // The picture's own 0.5 multiplies the context's 0.5: a quarter of 255 is 64.
    c->drawImage(picture, MakeRect(20, 0, 10, 10), MakeRect(0, 0, 2, 2), 0.5);
    EXPECT_NEAR(alphaOf(at(*c, 20, 35)), 128, 1);
    EXPECT_NEAR(alphaOf(at(*c, 5, 25)), 128, 1);
    EXPECT_NEAR(alphaOf(at(*c, 25, 5)), 64, 1);
}

TEST(CairoGraphicsContext, ArcsEllipsesAndFillRules) {
    struct Case {
        const char* name;
        std::function<void(TQGraphicsContext&)> path;
        TQPathDrawingMode mode;
        Point inked;
        Point clear;
    };
    // The inked point must be fully black and the clear one fully empty, so both have to lie off
    // the antialiased edges. Filling closes an open path with a straight line: the half circles
    // are cut along y = 20.
    const Case cases[] = {
        {"counter-clockwise half circle is the upper half",
         [](TQGraphicsContext& c) {
             // In y-up space angles grow counter-clockwise, so going from 0 to pi this way passes
             // (20, 30). The clockwise case has the same two angles but passes (20, 10).
             c.addArc({20, 20}, 10, 0, kPi, TQArcDirection::counterClockwise);
         },
         TQPathDrawingMode::fill,
         {20, 25},
         {20, 15}},
        {"clockwise half circle is the lower half",
         [](TQGraphicsContext& c) {
             c.addArc({20, 20}, 10, 0, kPi, TQArcDirection::clockwise);
         },
         TQPathDrawingMode::fill,
         {20, 15},
         {20, 25}},
        {"ellipse",
         [](TQGraphicsContext& c) { c.addEllipseInRect(MakeRect(10, 15, 20, 10)); },
         TQPathDrawingMode::fill,
         {20, 20},
         {11, 16}},
        {"even-odd leaves the inner square open",
         [](TQGraphicsContext& c) {
             // The centre lies inside both rectangles. Even-odd counts two crossings and leaves it
             // open; the winding rule, in the next case, adds two turns of the same direction and
             // fills it.
             c.addRect(MakeRect(5, 5, 30, 30));
             c.addRect(MakeRect(15, 15, 10, 10));
         },
         TQPathDrawingMode::evenOddFill,
         {8, 8},
         {20, 20}},
        {"winding fills it",
         [](TQGraphicsContext& c) {
             c.addRect(MakeRect(5, 5, 30, 30));
             c.addRect(MakeRect(15, 15, 10, 10));
         },
         TQPathDrawingMode::fill,
         {20, 20},
         {2, 2}},
        // From (5, 30) down to the corner (5, 5), then right: the arc of radius 10 keeps the
        // corner itself clear and passes 10 - 10/sqrt(2) from both legs.
        {"arc through a corner",
         [](TQGraphicsContext& c) {
             c.moveTo({5, 30});
             // The arc touches the legs at (5, 15) and (15, 5), around the centre (15, 15). The
             // pixel at (9, 9) is about 7.8 from that centre, inside the radius of 10, and the one
             // at the corner is about 13.4 away, outside it.
             c.addArcToPoint({5, 5}, {30, 5}, 10);
             c.lineTo({30, 30});
             c.closePath();
         },
         TQPathDrawingMode::fill,
         {9, 9},
         {5.5, 5.5}},
        {"curve",
         [](TQGraphicsContext& c) {
             c.moveTo({0, 0});
             // A cubic does not reach its control points: halfway along, y is 3/8 x 40 + 3/8 x 40
             // = 30, so (20, 20) is filled and (20, 35) is not.
             c.curveTo({0, 40}, {40, 40}, {40, 0});
         },
         TQPathDrawingMode::fill,
         {20, 20},
         {20, 35}},
    };
    for (const Case& k : cases) {
        auto c = TQGraphicsContext::makeImage(40, 40);
        c->beginPath();
        k.path(*c);
        c->drawPath(k.mode);
        EXPECT_EQ(at(*c, k.inked.x, k.inked.y), 0xFF000000u) << k.name;
        EXPECT_EQ(at(*c, k.clear.x, k.clear.y), 0u) << k.name;
    }
}

TEST(CairoGraphicsContext, ArcThroughACornerEndsOnTheSecondLeg) {
    // A rounded corner stroked on its own: the arc's end meets the leg towards (30, 5) at (15, 5).
    auto c = TQGraphicsContext::makeImage(40, 40);
    c->setLineWidth(2);
    c->beginPath();
    c->moveTo({5, 30});
    c->addArcToPoint({5, 5}, {30, 5}, 10);
    c->lineTo({30, 5});
    c->strokePath();
    EXPECT_EQ(at(*c, 5, 20), 0xFF000000u);  // the first leg
    EXPECT_EQ(at(*c, 20, 5), 0xFF000000u);  // the second
    EXPECT_EQ(at(*c, 5, 5), 0u);            // the corner is cut
    // The arc's middle lies on the diagonal at 15 - 7.07 = 7.93. The stroke covers that pixel only
    // in part, so the check asks for some ink and not for full black.
    const double d = 15 - 10 / std::numbers::sqrt2;
    EXPECT_GT(alphaOf(at(*c, d, d)), 0);  // the arc's middle
    // Points in line, or a radius of 0: a straight line to the corner.
    auto straight = TQGraphicsContext::makeImage(40, 40);
    straight->setLineWidth(2);
    straight->beginPath();
    straight->moveTo({5, 30});
    straight->addArcToPoint({5, 5}, {30, 5}, 0);
    straight->lineTo({30, 5});
    straight->strokePath();
    EXPECT_EQ(at(*straight, 5, 5), 0xFF000000u);
}

TEST(CairoGraphicsContext, ClipsToAPathRectangleAndRectangles) {
    auto c = TQGraphicsContext::makeImage(40, 40);
    // The third rectangle overlaps the first from 5 to 10. The clip is the union of the three:
    // (12, 12) is in the third alone, and (17, 17) falls in the gap before the second.
    const Rect rects[] = {MakeRect(0, 0, 10, 10), MakeRect(20, 20, 10, 10), MakeRect(5, 5, 10, 10)};
    c->saveState();
    c->clipToRects(rects, 3);
    c->fillRect(MakeRect(0, 0, 40, 40));
    c->restoreState();
    for (Point p : {Point{2, 2}, Point{25, 25}, Point{12, 12}}) EXPECT_EQ(at(*c, p.x, p.y), 0xFF000000u);
    EXPECT_EQ(at(*c, 17, 17), 0u);
    EXPECT_EQ(at(*c, 35, 2), 0u);

    auto circle = TQGraphicsContext::makeImage(40, 40);
    circle->beginPath();
    circle->addEllipseInRect(MakeRect(0, 0, 40, 40));
    circle->clipToPath(TQFillRule::winding);
    // A further clip narrows the one before it, leaving the lower half of the circle. The bounding
    // box is that of the circle, 40 x 40, cut to a height of 20.
    circle->clipToRect(MakeRect(0, 0, 40, 20));
    EXPECT_EQ(circle->clipBoundingBox(), MakeRect(0, 0, 40, 20));
    {
        // In a translated state the clip's bounds are in that state's space, as is one set there.
        const TQGraphicsStateScope state(*circle);
        circle->translateCTM(10, 5);
        // Moving the origin to (10, 5) shifts the unchanged clip the other way: its corner (0, 0)
        // now reads (-10, -5).
        EXPECT_EQ(circle->clipBoundingBox(), MakeRect(-10, -5, 40, 20));
        circle->clipToRect(MakeRect(0, 0, 5, 5));
        EXPECT_EQ(circle->clipBoundingBox(), MakeRect(0, 0, 5, 5));
    }
    EXPECT_EQ(circle->clipBoundingBox(), MakeRect(0, 0, 40, 20));
    circle->fillRect(MakeRect(0, 0, 40, 40));
    EXPECT_EQ(at(*circle, 20, 10), 0xFF000000u);
    EXPECT_EQ(at(*circle, 1, 1), 0u);    // outside the circle
    EXPECT_EQ(at(*circle, 20, 30), 0u);  // outside the rectangle

    auto none = TQGraphicsContext::makeImage(10, 10);
    // An empty list means an empty clip, not the lack of one: nothing can be drawn afterwards.
    none->clipToRects(nullptr, 0);
    none->fillRect(MakeRect(0, 0, 10, 10));
    EXPECT_EQ(at(*none, 5, 5), 0u);
}

TEST(CairoGraphicsContext, AxialShadingStopsAtItsEnds) {
    auto c = TQGraphicsContext::makeImage(40, 10);
    // The colours do not extend past the axis, so x 5 and x 35 stay empty. The pixel at 20 has its
    // centre at 20.5, which is 0.525 of the way: red is about 121 and blue about 134, both within
    // 8 of 128.
    c->drawLinearGradient({10, 0}, {30, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}});
    EXPECT_EQ(at(*c, 5, 5), 0u);
    EXPECT_EQ(at(*c, 35, 5), 0u);
    EXPECT_GT(redOf(at(*c, 10.5, 5)), 240);
    EXPECT_GT(blueOf(at(*c, 29.5, 5)), 240);
    const std::uint32_t middle = at(*c, 20, 5);
    EXPECT_EQ(alphaOf(middle), 255);
    EXPECT_NEAR(redOf(middle), 128, 8);
    EXPECT_NEAR(blueOf(middle), 128, 8);
}

// A 2 x 2 picture, rows from the top: red, green / blue, white.
constexpr std::uint32_t kQuad[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
const TQGraphicsPixels kQuadPixels{kQuad, 2, 2, 8};

// The picture's pixel an opaque pixel comes nearest to (pictures are smoothed as they scale);
// -1 for a pixel that is not opaque.
int quadPixel(std::uint32_t pixel) {
    if (alphaOf(pixel) != 255) return -1;
    // Starts above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is
    // always taken; on a tie the lower index stays.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 4; ++i) {
        int distance = 0;
        for (int shift : {0, 8, 16}) {
            const int d = int((pixel >> shift) & 0xFF) - int((kQuad[i] >> shift) & 0xFF);
            distance += d * d;
        }
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

TEST(CairoGraphicsContext, PicturesStandUprightWholeOrInPart) {
    auto c = TQGraphicsContext::makeImage(40, 40);
    // The picture's rows run from the top while user space runs up, so its first row, red and
    // green, has to appear at the higher y.
    c->drawImage(kQuadPixels, MakeRect(0, 0, 20, 20), MakeRect(0, 0, 2, 2), 1);
    EXPECT_EQ(quadPixel(at(*c, 2, 18)), 0);  // top left
    EXPECT_EQ(quadPixel(at(*c, 18, 18)), 1);
    EXPECT_EQ(quadPixel(at(*c, 2, 2)), 2);  // bottom left
    EXPECT_EQ(quadPixel(at(*c, 18, 2)), 3);
    EXPECT_EQ(at(*c, 22, 2), 0u);
    // The upper right pixel (x 1, y up 1) alone, scaled into 10 x 10.
    c->drawImage(kQuadPixels, MakeRect(25, 25, 10, 10), MakeRect(1, 1, 1, 1), 1);
    // Both far corners of the square are green: smoothing must not mix in neighbours from outside
    // the source rectangle.
    EXPECT_EQ(quadPixel(at(*c, 26, 26)), 1);
    EXPECT_EQ(quadPixel(at(*c, 34, 34)), 1);
    EXPECT_EQ(at(*c, 24, 30), 0u);
    // Degenerate requests draw nothing and leave the context working.
    c->drawImage(kQuadPixels, MakeRect(0, 0, 0, 10), MakeRect(0, 0, 2, 2), 1);
    c->drawImage(kQuadPixels, MakeRect(0, 0, 10, 10), MakeRect(0, 0, 0, 2), 1);
    c->drawImage(kQuadPixels, MakeRect(0, 0, NAN, 10), MakeRect(0, 0, 2, 2), 1);
    c->drawImage(TQGraphicsPixels{}, MakeRect(0, 0, 10, 10), MakeRect(0, 0, 2, 2), 1);
    // Cairo keeps an error once it is set and ignores later drawing. This fill would be missing if
    // the empty destination, the empty source, the NaN width or the picture without pixels had
    // caused one.
    c->fillRect(MakeRect(38, 0, 2, 2));
    EXPECT_EQ(at(*c, 39, 1), 0xFF000000u);
}

TEST(CairoGraphicsContext, PicturePatternsRepeat) {
    auto c = TQGraphicsContext::makeImage(40, 40);
    // The 2 x 2 picture fills a cell of 4 x 4 points, so each of its pixels covers 2 x 2 points.
    // In a cell that starts at base, red is at (base + 1, base + 3) and blue below it.
    c->setFillPattern({.image = TQGraphicsImage::copyOf(kQuadPixels), .cell = MakeRect(0, 0, 4, 4)});
    c->fillRect(MakeRect(0, 0, 16, 16));
    for (double base : {0.0, 4.0, 12.0}) {
        EXPECT_EQ(quadPixel(at(*c, base + 1, base + 3)), 0) << base;
        EXPECT_EQ(quadPixel(at(*c, base + 1, base + 1)), 2) << base;
        EXPECT_EQ(quadPixel(at(*c, base + 3, base + 1)), 3) << base;
    }
    EXPECT_EQ(at(*c, 20, 20), 0u);
    // At half the alpha, and ended by a colour.
    c->setAlpha(0.5);
    c->fillRect(MakeRect(20, 20, 4, 4));
    EXPECT_NEAR(alphaOf(at(*c, 21, 23)), 128, 1);
    c->setFillColor({0, 0, 1, 1});
    // A fill has either a colour or a pattern: setting the colour drops the pattern.
    EXPECT_FALSE(c->fillPattern().image);
}

TEST(CairoGraphicsContext, DrawsOnTheCallersPixels) {
    std::vector<std::uint32_t> pixels(10 * 6, 0);
    {
        // Ten pixels of 4 bytes make rows of 40 bytes. The vector owns the memory and is declared
        // outside the block, so it outlives the context that draws on it.
        auto c = TQGraphicsContext::makeImageOnPixels({pixels.data(), 10, 6, 40});
        ASSERT_TRUE(c);
        c->fillRect(MakeRect(0, 0, 1, 1));
        EXPECT_TRUE(c->finish());
    }
    // User y 0 is the last of the six rows, so the filled point is at index 5 x 10 and the top row
    // stays empty.
    EXPECT_EQ(pixels[5 * 10], 0xFF000000u);  // the bottom row
    EXPECT_EQ(pixels[0], 0u);
    // Rows of 20 bytes cannot hold ten pixels, which need 40, so no context is made; nor is one
    // for null pixels.
    EXPECT_FALSE(TQGraphicsContext::makeImageOnPixels({pixels.data(), 10, 6, 20}));
    EXPECT_FALSE(TQGraphicsContext::makeImageOnPixels({nullptr, 10, 6, 40}));
}

TEST(CairoGraphicsContext, DashesCapsAndBadDashes) {
    struct Case {
        const char* name;
        TQLineCap cap;
        TQLineDash dash;
        Point inked;
        Point clear;
    };
    // The line runs from x 10 to 30 and is 4 wide. A square cap adds half the width, up to 32, so
    // 31 is inked and 34 clear. Dashes of 4 ink 10 to 14 and skip 14 to 18, which leaves 15 clear.
    // Cairo treats a negative or all-zero dash as an error that stops all later drawing, so such a
    // dash must not reach it; the line is drawn solid instead.
    const Case cases[] = {
        {"butt", TQLineCap::butt, {}, {10.5, 10}, {31, 10}},
        {"square reaches past the end", TQLineCap::square, {}, {31, 10}, {34, 10}},
        {"dash 4 on 4 off", TQLineCap::butt, {0, {4, 4}}, {11, 10}, {15, 10}},
        {"a negative dash is solid", TQLineCap::butt, {0, {4, -1}}, {15, 10}, {31, 10}},
        {"an all-zero dash is solid", TQLineCap::butt, {0, {0, 0}}, {15, 10}, {31, 10}},
    };
    for (const Case& k : cases) {
        auto c = TQGraphicsContext::makeImage(40, 20);
        c->setLineWidth(4);
        c->setLineCap(k.cap);
        c->setLineDash(k.dash);
        c->beginPath();
        c->moveTo({10, 10});
        c->lineTo({30, 10});
        c->strokePath();
        EXPECT_EQ(at(*c, k.inked.x, k.inked.y), 0xFF000000u) << k.name;
        EXPECT_EQ(at(*c, k.clear.x, k.clear.y), 0u) << k.name;
    }
}

TEST(GraphicsPath, StrokesWithItsOwnStyle) {
    TQGraphicsPath path;
    path.moveTo({10, 10});
    path.lineTo({30, 10});
    path.setLineWidth(4);
    path.setLineCap(TQLineCap::square);
    TQRecordingGraphicsContext recording;
    path.stroke(&recording);
    // The whole text is compared, so order counts: the style is set between the save and the
    // restore, before the path is drawn. Cap and drawing mode appear as their enumerations'
    // numbers, so reordering those enumerations changes this text.
    EXPECT_EQ(recording.describe(),
              "saveState\nsetLineWidth 4\nsetLineCap 2\nsetLineDash phase 0\nbeginPath\nmoveTo 10,10\n"
              "lineTo 30,10\ndrawPath 2\nrestoreState\n");
    // The path's width of 4 does not stay behind: the restore brings back the context's own 1.
    EXPECT_EQ(recording.lineWidth(), 1);
}

}  // namespace
}  // namespace kavrit
