/*
 * Checks drawing helpers mostly without a screen: a recording context keeps the graphics calls,
 * and the tests compare their points, colours and glyphs with worked values. Ruler tests go
 * through drawRuler, which reduces the calls to tick positions and number strings, with
 * DigitGlypher giving digits a known width. Image tests instead look at representations and single
 * pixels. The remaining tests cover badge sizes, partly rounded paths and the file extensions of
 * dropped data.
 */
#include "app/controls/TQControlDrawing.h"
#include "app/controls/TQImageAdditions.h"

#include "platform/foundation/Exception.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"
#include "shaping/TQGlypher.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kavrit::controldrawingtest {
namespace {

// Digits of width 0.5 a point of size; the glyph of a digit is its value.
class DigitGlypher final : public TQGlypher {
public:
    TQFontMetrics metrics() const override { return TQBadgeMetricsDefault(); }
    // Widths are per point of font size, so a digit at size 10 is 5 points wide. The number
    // positions expected below rest on this.
    double getGlyphWidth(std::uint16_t) const override { return 0.5; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    // drawRuler reverses this by adding '0' to the glyph, so the pair works for the digits 0 to 9
    // only.
    std::uint16_t getGlyphID(std::uint32_t c) const override { return std::uint16_t(c - '0'); }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        if (script) *script = 0;
        return 0;
    }
    bool isScaleable() const override { return true; }
};

// The x of every tick stroked (its moveTo) and the numbers drawn (glyphs as digits, at the x of
// the first).
struct RulerDrawing {
    std::vector<double> ticks;
    std::vector<std::pair<std::string, double>> numbers;
};

RulerDrawing drawRuler(const TQRulerTicks& ticks) {
    TQRecordingGraphicsContext c;
    TQDrawRulerTicks(c, ticks);
    RulerDrawing out;
    // The calls are read in drawing order, and the tests rely on that order to tell forward ticks
    // from backward ones. A showGlyphs call becomes one number, placed at its first glyph.
    for (const TQGraphicsCall& call : c.calls()) {
        if (call.kind == TQGraphicsCallKind::moveTo) out.ticks.push_back(call.points[0].x);
        if (call.kind == TQGraphicsCallKind::showGlyphs) {
            std::string digits;
            for (const TQGraphicsGlyph& g : call.glyphs) digits += char('0' + g.glyph);
            out.numbers.emplace_back(digits, call.glyphs[0].x);
        }
    }
    return out;
}

TEST(RulerTicks, ZeroOffsetDrawsTheZeroTickOnceThenBothWaysToTheLimits) {
    const DigitGlypher glypher;
    const TQRulerTicks base{.zeroLeftToRight = 20,
                            .zeroRightToLeft = 30,
                            .tickLength = 4,
                            .step = 10,
                            .fontSize = 10,
                            .baseline = 10,
                            .glypher = &glypher,
                            .leftLimit = 0,
                            .rightLimit = 50};
    struct Case {
        const char* name;
        TQRulerTicks ticks;
        std::vector<double> expected;
    };
    TQRulerTicks offset = base;
    // With an offset there is no single zero tick: the list opens with the pair 20 + 5 and 20 - 5.
    // The last pair is 45 and -5, so a backward tick may lie past the left limit when its partner
    // is still inside.
    offset.offset = 5;
    TQRulerTicks rtl = base;
    // Here counting starts from zeroRightToLeft, 30, and forward means towards smaller x, so the
    // half-point shifts change sides as well: 29.5 forward and 40.5 backward.
    rtl.rightToLeft = true;
    TQRulerTicks skip = base;
    // The round holding 30.5 and 9.5 is dropped and the next one drawn. A skipped round loses both
    // of its ticks.
    skip.skipPeriod = 1;
    TQRulerTicks halfWay = base;
    halfWay.zeroLeftToRight = 20.5;
    TQRulerTicks pastHalf = base;
    pastHalf.zeroLeftToRight = 20.6;
    const Case cases[] = {
        {"zero offset", base, {20.5, 30.5, 9.5, 40.5, -0.5}},
        {"offset 5", offset, {25.5, 14.5, 35.5, 4.5, 45.5, -5.5}},
        {"right to left: forward leftwards", rtl, {29.5, 19.5, 40.5, 9.5, 50.5}},
        {"skip period 1: every second round left out", skip, {20.5, 40.5, -0.5}},
        {"half-way rounds down", halfWay, {20.5, 30.5, 9.5, 40.5, -0.5}},
        {"past half-way rounds up", pastHalf, {21.5, 31.5, 10.5, 41.5, 0.5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(drawRuler(k.ticks).ticks, k.expected);
    }
    TQRulerTicks noStep = base;
    // A step of 0 would never reach a limit, so nothing at all is drawn, not even the zero tick.
    noStep.step = 0;
    EXPECT_TRUE(drawRuler(noStep).ticks.empty());
}

TEST(RulerTicks, SkipFourDropsEveryFifthTick) {
    // The offset of 1 matters to the reading below: without a lone zero tick the list is made of
    // pairs, and forward ticks sit at the even indices.
    TQRulerTicks ticks{.zeroLeftToRight = 0,
                       .tickLength = 2,
                       .offset = 1,
                       .step = 1,
                       .skipPeriod = 4,
                       .leftLimit = 0,
                       .rightLimit = 11};
    const RulerDrawing drawn = drawRuler(ticks);
    // Forward ticks only (the backward ones start below the left limit but are drawn in pairs).
    std::vector<double> forward;
    for (std::size_t i = 0; i < drawn.ticks.size(); i += 2) forward.push_back(drawn.ticks[i]);
    // Four ticks are drawn and the fifth is left out, so 5.5 and 10.5 are missing. The tick at 11
    // would fall on the right limit and is absent too.
    EXPECT_EQ(forward, (std::vector<double>{1.5, 2.5, 3.5, 4.5, 6.5, 7.5, 8.5, 9.5}));
}

TEST(RulerTicks, NumbersEveryPeriodAndOnlyWhereTheyFit) {
    const DigitGlypher glypher;
    // Digits 5 points wide: "0" fits anywhere, "12" needs more than 10 points before the limit.
    const TQRulerTicks ticks{.zeroLeftToRight = 0,
                             .tickLength = 4,
                             .step = 10,
                             .fontSize = 10,
                             .baseline = 10,
                             .numberY = 3,
                             .numberIncrement = 3,
                             .numberPeriod = 2,
                             .glypher = &glypher,
                             .leftLimit = 0,
                             .rightLimit = 52};
    // A number is the tick's index times the increment, shown at each second tick: index 2 at x =
    // 20 gives 2 * 3 = 6. It starts 2 points right of the stroked tick, so 20.5 becomes 22.5.
    const RulerDrawing drawn = drawRuler(ticks);
    using N = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(drawn.numbers, (N{{"0", 2.5}, {"6", 22.5}}))
        << "12 at 42.5 would end at 52.5, past the limit; its tick is drawn all the same";
    EXPECT_NE(std::find(drawn.ticks.begin(), drawn.ticks.end(), 40.5), drawn.ticks.end());

    TQRulerTicks rtl = ticks;
    rtl.rightToLeft = true;
    // The zero tick is stroked at 51.5, so "0" ends at 48.5 and, being 5 wide, starts at 43.5. The
    // "12" would start at 11.5 - 3 - 10 = -1.5, before the left limit, and is left out.
    rtl.zeroRightToLeft = 52;
    EXPECT_EQ(drawRuler(rtl).numbers, (N{{"0", 43.5}, {"6", 23.5}})) << "ending 3 points left of the tick";
}

TEST(Badges, WidthGrowsByTheArrowsAndTheImage) {
    const QString tag = QStringLiteral("Tag");
    const double plain = TQBadgeWidth(tag, false);
    EXPECT_GT(plain, 0.97);
    const TQInterfaceImage image = TQInterfaceImage::named(QStringLiteral("flat_popup_arrows"));
    // The extra widths are fixed amounts that simply add up, 0.6 + 1.07 = 1.67. The tolerance only
    // absorbs floating-point rounding of the sums.
    EXPECT_NEAR(TQBadgeWidth(tag, true) - plain, 0.6, 1e-12);
    EXPECT_NEAR(TQBadgeWidth(tag, false, &image) - plain, 1.07, 1e-12);
    EXPECT_NEAR(TQBadgeWidth(tag, true, &image) - plain, 1.67, 1e-12);
    const TQInterfaceImage none;
    EXPECT_EQ(TQBadgeWidth(tag, false, &none), plain) << "an empty image takes no room";
    EXPECT_EQ(TQBadgeMetricsDefault().descent, 0.3);
}

TEST(Badges, BoxIsTheRoundedWidthOfTheBadge) {
    TQRecordingGraphicsContext c;
    // At size 10 the descent is 0.3 * 10 = 3, so the box starts at y = 50 - 3 = 47. The path
    // begins on the left edge, one corner radius further along, which gives 51.
    TQDrawBadge(c, QStringLiteral("Tag"), {.arrows = true, .fontSize = 10, .baselineOrigin = {100, 50}});
    const auto moves = c.callsOfKind(TQGraphicsCallKind::moveTo);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].points[0], (Point{101, 47 + 4})) << "box from x + 1, y - 0.3 s, radius 4";
    const auto fills = c.callsOfKind(TQGraphicsCallKind::setFillColor);
    ASSERT_FALSE(fills.empty());
    EXPECT_NEAR(fills[0].color.red, 203 / 255.0, 1e-9);
}

TEST(ImageFitting, ScaleFitsInsideCropFillsBothCentred) {
    const Rect frame = MakeRect(10, 20, 50, 50);
    // Scale uses the smaller ratio, 50 / 100 = 0.5, giving 50 by 25 with 12.5 points spare above
    // and below. Crop uses the larger, 50 / 50 = 1, so the image keeps its 100 points and sticks
    // out 25 on each side; x is 10 - 25 = -15.
    EXPECT_EQ(TQFittedImageRect({100, 50}, frame, TQImageFitting::scale), MakeRect(10, 32.5, 50, 25));
    EXPECT_EQ(TQFittedImageRect({100, 50}, frame, TQImageFitting::crop), MakeRect(-15, 20, 100, 50));

    TQRecordingGraphicsContext c;
    TQDrawImageFitting(c, TQInterfaceImage(), frame, TQImageFitting::scale);
    // This frame has a height but no width, so one zero side is enough to count as empty.
    TQDrawImageFitting(c, TQInterfaceImage::named(QStringLiteral("flat_popup_arrows")), MakeRect(0, 0, 0, 5),
                       TQImageFitting::crop);
    EXPECT_TRUE(c.calls().empty()) << "an empty image or frame draws nothing";
}

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

TEST(ImageRepresentations, PickedByScaleAndTinted) {
    // The size is 4 by 4 points, so the bitmap of 4 pixels serves scale 1 and that of 8 pixels
    // scale 2.
    const TQInterfaceImage image({4, 4}, {filled(4, 4, 0xFF000000), filled(8, 8, 0xFF000000)});
    ASSERT_NE(TQRepresentationForBackingScale(image, 2), nullptr);
    EXPECT_EQ(TQRepresentationForBackingScale(image, 2)->width(), 8);
    // Only an exact scale matches; no nearest bitmap is offered. The extraction below falls back
    // to the whole image when nothing matches, hence two representations at scale 3.
    EXPECT_EQ(TQRepresentationForBackingScale(image, 1.5), nullptr);
    EXPECT_EQ(TQImageByExtractingRepresentation(image, 2).representations().size(), 1u);
    EXPECT_EQ(TQImageByExtractingRepresentation(image, 3).representations().size(), 2u) << "the image itself";

    // Black opaque, white opaque, transparent: colour, nothing, nothing.
    QImage source(3, 1, QImage::Format_ARGB32_Premultiplied);
    source.setPixel(0, 0, 0xFF000000);
    source.setPixel(1, 0, 0xFFFFFFFF);
    source.setPixel(2, 0, 0x00000000);
    // The tint turns darkness into coverage: black takes the full colour, while white becomes
    // transparent like the pixel that was already so. At scale 2 the 3 by 1 source gives 6 by 2
    // pixels but keeps its width of 3 points.
    const TQInterfaceImage tinted = TQImageTintedWithColor(TQInterfaceImage::fromQImage(source), {1, 0, 0, 1}, 2);
    ASSERT_EQ(tinted.representations().size(), 1u);
    const QImage& pixels = tinted.representations()[0];
    EXPECT_EQ(pixels.size(), QSize(6, 2));
    EXPECT_EQ(tinted.size().width, 3);
    // Each source pixel now covers two columns, so columns 0, 3 and 5 sample the black, the white
    // and the transparent one.
    EXPECT_EQ(pixels.pixel(0, 0), 0xFFFF0000);
    EXPECT_EQ(qAlpha(pixels.pixel(3, 1)), 0);
    EXPECT_EQ(qAlpha(pixels.pixel(5, 1)), 0);
    EXPECT_TRUE(TQImageTintedWithColor(TQInterfaceImage(), {1, 0, 0, 1}, 1).isEmpty());
}

TEST(ImportanceImage, LevelsAboveTenShowTen) {
    const TQContextColor blue{76 / 255.0, 149 / 255.0, 233 / 255.0, 1};
    const TQInterfaceImage ten = TQImportanceImage(10, 2, blue);
    ASSERT_EQ(ten.representations().size(), 1u);
    EXPECT_EQ(ten.representations()[0].size(), QSize(32, 32));
    EXPECT_EQ(ten.size().width, 16);
    EXPECT_EQ(TQImportanceImage(25, 2, blue).representations()[0], ten.representations()[0]);
    // Level 9 has to differ, or the equality of 25 and 10 would also hold for an image that
    // ignored its level.
    EXPECT_NE(TQImportanceImage(9, 2, blue).representations()[0], ten.representations()[0]);
    EXPECT_EQ(qAlpha(ten.representations()[0].pixel(0, 0)), 0) << "outside the disc";
}

TEST(PartiallyRoundedRect, RoundsTheNamedEdgeAndRefusesOthers) {
    struct Case {
        int edge;
        std::vector<Point> arcCorners;
        Point lineTo;
    };
    // The first point of an arc call is the corner being rounded. Edge 4 rounds the two corners at
    // x = 10 and edge 1 the two at y = 5; the line then runs to a corner that stays square.
    const Case cases[] = {
        {4, {{10, 0}, {10, 5}}, {0, 5}},
        {1, {{0, 5}, {10, 5}}, {10, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edge);
        TQRecordingGraphicsContext c;
        TQAddPartiallyRoundedRect(c, MakeRect(0, 0, 10, 5), k.edge, 2);
        std::vector<Point> corners;
        for (const auto& arc : c.callsOfKind(TQGraphicsCallKind::addArcToPoint)) corners.push_back(arc.points[0]);
        EXPECT_EQ(corners, k.arcCorners);
        EXPECT_EQ(c.callsOfKind(TQGraphicsCallKind::lineTo).at(0).points[0], k.lineTo);
        EXPECT_EQ(c.callsOfKind(TQGraphicsCallKind::closePath).size(), 1u);
    }
    TQRecordingGraphicsContext c;
    try {
        TQAddPartiallyRoundedRect(c, MakeRect(0, 0, 10, 5), 2, 2);
        // Reached only when the call returns normally, so a missing exception fails the test
        // instead of passing unnoticed.
        ADD_FAILURE() << "edge 2 accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kGenericException);
        EXPECT_EQ(e.reason(), QStringLiteral("bezierPathWithPartiallyRoundedRect edge value not implemented"));
    }
}

TEST(DroppedFiles, ExtensionsOfFileNamesOnly) {
    QMimeData text;
    // Plain text that looks like a path carries no URLs, so it does not count as a file.
    text.setText(QStringLiteral("/tmp/picture.png"));
    const QStringList extensions{QStringLiteral("png"), QStringLiteral("kavrit")};
    EXPECT_FALSE(TQMimeDataContainsFilesWithExtensions(text, extensions));
    QMimeData files;
    files.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/B.PNG"))});
    // One matching file is enough: a.txt is not in the list, but B.PNG is. The extension is
    // lower-cased before the comparison, so the list is given in lower case.
    EXPECT_TRUE(TQMimeDataContainsFilesWithExtensions(files, extensions)) << "lower-cased";
    EXPECT_FALSE(TQMimeDataContainsFilesWithExtensions(files, {QStringLiteral("rtf")}));
}

}  // namespace
}  // namespace kavrit::controldrawingtest
