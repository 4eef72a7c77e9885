/*
 * Tests pictures that carry several pixel versions of one size, and the drawing of three and nine
 * part images built from them. Pictures are either loaded by name or made from flat colours, drawn
 * into a small image context and checked by reading single pixels. Each part has its own colour,
 * so a sampled pixel tells which part covered that point. Sample points are given in points with y
 * going up, while pixels are counted from the top.
 */
#include "app/services/TQInterfaceImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit::interfaceimagetest {
namespace {

// The colours used here are opaque, so the same value is right with and without premultiplied
// alpha.
QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The pixel under the point (x, y) of y-up user space.
QRgb at(const TQGraphicsContext& c, double x, double y) {
    // For example, the point (3, 3) in a context 20 pixels high with two pixels a point is column
    // 6 and row 20 - 1 - 6 = 13.
    const double s = c.pixelsPerPoint();
    return c.pixelAt(int(std::floor(x * s)), c.pixelHeight() - 1 - int(std::floor(y * s)));
}

constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

TEST(InterfaceImages, NamedPicturesHaveBothScalesAndTheContextPicksItsOwn) {
    const TQInterfaceImage arrows = TQInterfaceImage::named(QStringLiteral("flat_popup_arrows"));
    ASSERT_FALSE(arrows.isEmpty());
    EXPECT_EQ(arrows.size().width, 7);
    ASSERT_EQ(arrows.representations().size(), 2u);
    // A version with the exact scale is preferred. Asking for 3 has no match and falls back to the
    // 2x one.
    EXPECT_EQ(arrows.scaleOf(*arrows.bestRepresentation(2)), 2);
    EXPECT_EQ(arrows.scaleOf(*arrows.bestRepresentation(1)), 1);
    EXPECT_EQ(arrows.scaleOf(*arrows.bestRepresentation(3)), 2) << "else the largest";
    EXPECT_TRUE(TQInterfaceImage::named(QStringLiteral("no such picture")).isEmpty());

    // A picture first drawn at one pixel a point has its double-scale one for any other scale,
    // the first one handed out left where it was.
    const std::pair<const char*, double> laterScales[] = {
        {"annotation_bubble_accept", 2}, {"annotation_bubble_reject", 1.5}, {"auto_indent_reset_ltr", 3}};
    // Scale 1 is asked for first, so the second request comes when the picture has already been
    // used. Both 1.5 and 3 must give the 2x version.
    for (const auto& [picked, later] : laterScales) {
        SCOPED_TRACE(picked);
        const QString name = QString::fromLatin1(picked);
        const TQInterfaceImage picture = TQInterfaceImage::named(name);
        ASSERT_FALSE(picture.isEmpty());
        const QImage* one = picture.bestRepresentation(1);
        ASSERT_TRUE(one);
        EXPECT_EQ(picture.scaleOf(*one), 1);
        // This goes through a second, temporary handle, yet its result is used afterwards and the
        // first handle counts two versions too. The versions are therefore shared by name and
        // outlive the handle.
        const QImage* two = TQInterfaceImage::named(name).bestRepresentation(later);
        ASSERT_TRUE(two);
        EXPECT_EQ(picture.scaleOf(*two), 2);
        // The pointer handed out earlier must be unchanged: getting the second version may not
        // move the first.
        EXPECT_EQ(picture.bestRepresentation(1), one);
        EXPECT_EQ(picture.representations().size(), 2u);
    }

    // A 1x red and 2x blue image: a context of two pixels a point draws the blue one.
    const TQInterfaceImage image({4, 4}, {filled(4, 4, kRed), filled(8, 8, kBlue)});
    // The image is 4 points wide, so the version of 8 pixels has scale 8 / 4 = 2. The sample at
    // (3, 3) lies well inside the drawn square from 1 to 5.
    for (const double scale : {1.0, 2.0}) {
        auto c = TQGraphicsContext::makeImage(int(10 * scale), int(10 * scale), scale);
        image.drawInRect(*c, MakeRect(1, 1, 4, 4));
        EXPECT_EQ(at(*c, 3, 3), scale == 2 ? kBlue : kRed);
    }
}

TEST(InterfaceImages, ThreePartCapsKeepTheirLengthAndTheFillStretches) {
    // The caps differ in width, 3 and 2, and the fill is one pixel wide. Over a run of 20 the
    // start cap covers 0 to 3, the fill stretches from 3 to 18 and the end cap takes the rest.
    const TQThreePartImages parts{TQInterfaceImage::fromQImage(filled(3, 4, kRed)),
                                  TQInterfaceImage::fromQImage(filled(1, 4, kGreen)),
                                  TQInterfaceImage::fromQImage(filled(2, 4, kBlue))};
    struct Case {
        const char* name;
        bool vertical;
        Rect rect;
        // Samples along the run: start cap, fill, end cap.
        Point start, fill, end;
    };
    const Case cases[] = {
        {"horizontal", false, MakeRect(0, 0, 20, 6), {1, 3}, {10, 3}, {19, 3}},
        {"vertical: start at the top", true, MakeRect(0, 0, 6, 20), {3, 19}, {3, 10}, {3, 0.5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = TQGraphicsContext::makeImage(20, 20);
        TQDrawThreePartImage(*c, k.rect, parts, k.vertical);
        EXPECT_EQ(at(*c, k.start.x, k.start.y), kRed);
        EXPECT_EQ(at(*c, k.fill.x, k.fill.y), kGreen);
        EXPECT_EQ(at(*c, k.end.x, k.end.y), kBlue);
    }
    // Shorter than the caps: half each, no fill.
    auto c = TQGraphicsContext::makeImage(20, 20);
    // The caps need 3 + 2 = 5 but have 4. They meet in the middle at 2, so the samples at 1.5 and
    // 2.5 fall on either side.
    TQDrawThreePartImage(*c, MakeRect(0, 0, 4, 4), parts, false);
    EXPECT_EQ(at(*c, 1.5, 2), kRed);
    EXPECT_EQ(at(*c, 2.5, 2), kBlue);
}

TEST(InterfaceImages, NinePartCornersStayAndTheCentreStretches) {
    TQNinePartImages parts;
    TQInterfaceImage* all[] = {&parts.topLeft, &parts.top,        &parts.topRight, &parts.left,       &parts.centre,
                               &parts.right,   &parts.bottomLeft, &parts.bottom,   &parts.bottomRight};
    // All nine parts are made blue first, and then two are replaced. The order matters, since the
    // loop would overwrite the green and the red.
    for (TQInterfaceImage* part : all) *part = TQInterfaceImage::fromQImage(filled(2, 2, kBlue));
    parts.centre = TQInterfaceImage::fromQImage(filled(1, 1, kGreen));
    parts.topLeft = TQInterfaceImage::fromQImage(filled(2, 2, kRed));
    auto c = TQGraphicsContext::makeImage(20, 20);
    TQDrawNinePartImage(*c, MakeRect(0, 0, 20, 20), parts);
    // The corner covers x from 0 to 2 and y from 18 to 20, so the next sample, at 2.5, is just
    // past it and shows that the corner was not stretched.
    EXPECT_EQ(at(*c, 1, 19), kRed) << "top left at its own size";
    EXPECT_EQ(at(*c, 2.5, 19), kBlue) << "the top edge next to it";
    EXPECT_EQ(at(*c, 10, 10), kGreen);
    EXPECT_EQ(at(*c, 18.5, 0.5), kBlue);
}

}  // namespace
}  // namespace kavrit::interfaceimagetest
