// Graphic object renderings: frames under alpha, pictures scaled, cropped and missing, text boxes
// laid out in their padding with the overflow mark, floating and wrappable containers, the
// placeholder glypher and the factories.

#include "TableTestSupport.h"

#include "render/TQGraphicRenderingFactories.h"
#include "render/TQInlineImageRendering.h"
#include "render/TQTextBoxRendering.h"

#include "strikes/TQGraphicElementRenderings.h"
#include "strikes/TQInterfaceImages.h"
#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQGlyphArray.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Kind = TQGraphicsCallKind;

// The defaults give a frame with no line, no fill and full opacity. The colours are set to black
// whatever the types, and a line width may be given with stroke 0, so tests can show that a width
// alone draws nothing.
TQGraphicFrameValues frameValues(Size size, std::int32_t stroke = 0, double lineWidth = 0, double radius = 0,
                                 std::int32_t fill = 0, double alpha = 1, double verticalPosition = 0) {
    TQGraphicFrameValues v;
    v.frameSize = size;
    v.frameStrokeType = TQStrokeType::strokeTypeWithValue(stroke);
    v.frameLineWidth = lineWidth;
    v.frameCornerRadius = radius;
    v.frameLineColor = TQColorValue::blackColor();
    v.fillType = TQFillType::fillTypeWithValue(fill);
    v.fillColor = TQColorValue::withRGBA(0, 0, 0);
    v.alpha = alpha;
    v.verticalPosition = verticalPosition;
    return v;
}

// A rendering that notes the content rectangle and options it is handed, and fills it black.
class Probe final : public TQGraphicObjectRendering {
public:
    using TQGraphicObjectRendering::TQGraphicObjectRendering;
    // Mutable because the drawing methods that write these fields are const; a test draws first
    // and reads them afterwards.
    mutable Rect content{};
    mutable std::uint32_t contentOptions = 0;
    mutable Point pdfTranslation{};
    mutable double pdfScale = 0;
    void drawGraphicObjectContentInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t options,
                                           TQRenderingDelegate*) const override {
        content = rect;
        contentOptions = options;
        context->setFillColor({0, 0, 0, 1});
        context->fillRect(rect);
    }
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext*, double scale, Point translation) const override {
        pdfScale = scale;
        pdfTranslation = translation;
    }
};

std::size_t count(const TQRecordingGraphicsContext& c, Kind kind) { return c.callsOfKind(kind).size(); }

// The grey of an opaque pixel, rows counted from the bottom.
int grey(const TQGraphicsContext& c, int x, int y) { return int(c.pixelAt(x, c.pixelHeight() - 1 - y) & 0xFF); }

std::unique_ptr<TQGraphicsContext> whiteImage(int width, int height) {
    auto image = TQGraphicsContext::makeImage(width, height);
    // White ground makes the grey of a pixel the measure of what was laid over it: 255 is
    // untouched, 0 is opaque black.
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, width, height));
    return image;
}

// ---- graphic object rendering

TEST(GraphicObjectRendering, AlphaOneDrawsDirectlyAndHalfCompositesOnce) {
    // The options 0x5 join 0x4, which draws the content and the frame line, with 0x1, which lets
    // the fill draw; the fill test below takes them apart.
    TQRecordingGraphicsContext opaque;
    Probe(frameValues({20, 20}, 1, 2, 0, 1, 1.0), 1).drawInContext(&opaque, {0, 0}, 0x5, nullptr);
    EXPECT_EQ(count(opaque, Kind::beginTransparencyLayer), 0u);

    TQRecordingGraphicsContext half;
    // Half alpha goes through one layer for the whole object: fill, content and line are drawn
    // opaque into it and blended once.
    Probe(frameValues({20, 20}, 1, 2, 0, 1, 0.5), 1).drawInContext(&half, {0, 0}, 0x5, nullptr);
    EXPECT_EQ(count(half, Kind::beginTransparencyLayer), 1u);
    EXPECT_EQ(count(half, Kind::endTransparencyLayer), 1u);

    // Fill, content and frame line all black: where they overlap the page is 50% grey, not darker.
    auto image = whiteImage(40, 40);
    // Black at half alpha over white gives 255 / 2, about 128. Blending fill and content one after
    // the other would leave 64 where both lie, which the tolerance of 2 rules out.
    Probe(frameValues({20, 20}, 1, 4, 0, 1, 0.5), 1).drawInContext(image.get(), {10, 10}, 0x5, nullptr);
    EXPECT_NEAR(grey(*image, 11, 20), 128, 2);  // frame line over fill and content
    EXPECT_NEAR(grey(*image, 22, 22), 128, 2);  // fill under content
    EXPECT_EQ(grey(*image, 5, 5), 255);
}

TEST(GraphicObjectRendering, CornerRadiusIsClampedToHalfTheSmallerSide) {
    TQRecordingGraphicsContext c;
    // A radius of 50 in a 20 x 20 frame comes down to 20 / 2 = 10.
    Probe(frameValues({20, 20}, 1, 0.5, 50), 1).drawInContext(&c, {0, 0}, 0x5, nullptr);
    const auto arcs = c.callsOfKind(Kind::addArcToPoint);
    ASSERT_FALSE(arcs.empty());
    for (const TQGraphicsCall& arc : arcs) EXPECT_DOUBLE_EQ(arc.values.at(0), 10);
    // A circle: the corners stay white, the middle of each edge is reached.
    auto image = whiteImage(24, 24);
    // The frame spans 2 to 22, so its circle has centre (12, 12) and radius 10. Pixel (3, 3) lies
    // about 12 from the centre and stays white, although Probe fills its whole rectangle: the
    // content is held to the rounded path as well.
    Probe(frameValues({20, 20}, 0, 0, 50, 1), 1).drawInContext(image.get(), {2, 2}, 0x5, nullptr);
    EXPECT_EQ(grey(*image, 3, 3), 255);
    EXPECT_EQ(grey(*image, 12, 2), 0);
}

TEST(GraphicObjectRendering, FrameLineMovesContentAndGrowsBounds) {
    struct Case {
        std::int32_t stroke;
        double width;
        Rect content;
        Size bounds;
    };
    // Drawn at (5, 7). With stroke 0 the width of 2 counts for nothing; with stroke 1 half of it
    // moves the content to (6, 8) and the whole of it makes the bounds 32 x 22.
    for (const Case& k : {Case{0, 2, MakeRect(5, 7, 30, 20), {30, 20}}, Case{1, 2, MakeRect(6, 8, 30, 20), {32, 22}}}) {
        Probe p(frameValues({30, 20}, k.stroke, k.width), 1);
        TQRecordingGraphicsContext c;
        p.drawInContext(&c, {5, 7}, 0x5, nullptr);
        EXPECT_EQ(p.content, k.content) << k.stroke;
        EXPECT_EQ(p.boundsWithBleed(), k.bounds) << k.stroke;
        EXPECT_DOUBLE_EQ(p.getGlyphWidth(0), k.bounds.width);
    }
}

TEST(GraphicObjectRendering, FillNeedsBackgroundsAndContentHearsOfNoFill) {
    Probe solid(frameValues({10, 10}, 1, 1, 0, 1), 1);
    TQRecordingGraphicsContext without;
    // Without 0x1 the one drawPath is the frame line; with it the fill adds a second.
    solid.drawInContext(&without, {0, 0}, 0x4, nullptr);
    // No fill of the path; the content (a fillRect) and the frame line still draw.
    EXPECT_EQ(count(without, Kind::drawPath), 1u);
    EXPECT_EQ(count(without, Kind::fillRect), 1u);
    // A frame that has a fill does not set the flag, even when the options kept the fill from
    // drawing.
    EXPECT_EQ(solid.contentOptions & kTQRenderObjectWithoutFill, 0u);
    TQRecordingGraphicsContext with;
    solid.drawInContext(&with, {0, 0}, 0x5, nullptr);
    EXPECT_EQ(count(with, Kind::drawPath), 2u);

    Probe unfilled(frameValues({10, 10}), 1);
    TQRecordingGraphicsContext c;
    unfilled.drawInContext(&c, {0, 0}, 0x5, nullptr);
    // The content gets the options it was drawn with plus the flag, so it can tell that nothing
    // lies behind it.
    EXPECT_EQ(unfilled.contentOptions, 0x5u | kTQRenderObjectWithoutFill);

    // A solid fill whose colour the file did not give is no fill, not a black one.
    TQGraphicFrameValues colourless = frameValues({10, 10}, 1, 1, 0, 1);
    // The fill type still says solid, so only the null colour can be what stops the fill; the one
    // drawPath left is the frame line.
    colourless.fillColor = nullptr;
    Probe noColour(colourless, 1);
    TQRecordingGraphicsContext none;
    noColour.drawInContext(&none, {0, 0}, 0x5, nullptr);
    EXPECT_EQ(count(none, Kind::drawPath), 1u);
    EXPECT_EQ(noColour.contentOptions, 0x5u | kTQRenderObjectWithoutFill);
}

TEST(GraphicObjectRendering, GlypherMetricsAdvanceAndDrawing) {
    struct Case {
        double v, ascent, descent;
    };
    // The frame is 20 high and stands v above the baseline: ascent is 20 + v and descent is -v, at
    // least 0. At -5 that is 15 and 5; at 5 it is 25 and 0.
    for (const Case& k : {Case{-5, 15, 5}, Case{5, 25, 0}, Case{0, 20, 0}}) {
        const Probe p(frameValues({30, 20}, 0, 0, 0, 0, 1, k.v), 1);
        const TQFontMetrics m = p.metrics();
        EXPECT_DOUBLE_EQ(m.ascent, k.ascent) << k.v;
        EXPECT_DOUBLE_EQ(m.descent, k.descent) << k.v;
        EXPECT_DOUBLE_EQ(m.xHeight, k.ascent) << k.v;
        EXPECT_DOUBLE_EQ(m.underlineThickness, 1.0);
    }
    const Probe p(frameValues({30, 20}, 0, 0, 0, 0, 1, -5), 1);
    TQGlyphRecord records[2];
    // Positions come from the frame width times the record's scale, 30 * 1 and 30 * 2; the 500
    // passed along does not show in them.
    records[0].fGlyphScale = 1;
    records[1].fGlyphScale = 2;
    p.positionGlyphs(records, 2, 500);
    EXPECT_DOUBLE_EQ(records[0].fGlyphX.fFloat, 30);
    EXPECT_DOUBLE_EQ(records[1].fGlyphX.fFloat, 60);
    EXPECT_EQ(p.getGlyphID(u'x'), kTQInlineGlyph);
    // Starts at 9 so that the 0 read below must have been written by the call.
    std::uint32_t script = 9;
    EXPECT_EQ(p.glypherFlags(&script), kTQGlypherGraphicObjectRendering);
    EXPECT_EQ(script, 0u);
    EXPECT_FALSE(p.isScaleable());

    TQRecordingGraphicsContext c;
    p.drawGlyphs(nullptr, 1, {.at = {3, 10}, .context = &c, .renderOptions = 0x1});
    EXPECT_TRUE(c.calls().empty());
    // The glyph origin is on the baseline: with a vertical position of -5 the content starts at 10
    // - 5 = 5.
    p.drawGlyphs(nullptr, 1, {.at = {3, 10}, .context = &c, .renderOptions = 0x4});
    EXPECT_EQ(p.content, MakeRect(3, 5, 30, 20));
}

// ---- inline image rendering

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture of one colour, 72 dots per inch (a pixel a point).
QImage solid(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    // 2835 dots per metre is 72 / 0.0254 rounded, so sizes in pixels below can be read as points.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

Ref<TQInlineImage> picture(const QByteArray& bytes, const QString& extension, Size frame, bool crop = false,
                           Size scaling = {1, 1}, Point offset = {}, std::int32_t stroke = 0) {
    TQInlineImageValues values{.imageData = makeRef<TQImageData>(Data::with(bytes), extension),
                               .fittingType = crop ? TQImageFittingType::crop() : TQImageFittingType::scale(),
                               .scaling = scaling,
                               .offsetFromOrigin = offset};
    // A stroke brings a 2-point line with it, so a framed picture's content starts 1 point in from
    // where it is drawn.
    return makeRef<TQInlineImage>(std::move(values), frameValues(frame, stroke, stroke ? 2 : 0), 0);
}

Ref<TQInlineImage> pngPicture(int width, int height, Size frame, bool crop = false, Size scaling = {1, 1},
                              Point offset = {}, std::int32_t stroke = 0) {
    return picture(encoded(solid(width, height, Qt::red), "PNG"), TQPNGExtension, frame, crop, scaling, offset, stroke);
}

TEST(InlineImageRendering, CropShowsThePartAtTheScaleAndOffset) {
    const TQInlineImageRendering r(*pngPicture(200, 100, {100, 50}, true, {2, 2}, {-10, -20}), nullptr);
    // The frame's window is taken back to picture points by undoing offset and scale: x = 10 / 2,
    // y = 20 / 2, size 100 / 2 by 50 / 2.
    EXPECT_EQ(r.cropSourceRect(), MakeRect(5, 10, 50, 25));
    TQRecordingGraphicsContext c;
    r.drawInContext(&c, {0, 0}, 0x5, nullptr);
    const auto images = c.callsOfKind(Kind::drawImage);
    ASSERT_EQ(images.size(), 1u);
    // The first rectangle is where the picture goes, the whole frame; the second is the part of it
    // that is shown.
    EXPECT_EQ(images[0].rects.at(0), MakeRect(0, 0, 100, 50));
    EXPECT_EQ(images[0].rects.at(1), MakeRect(5, 10, 50, 25));
}

TEST(InlineImageRendering, ScaleStretchesThePictureToTheFrame) {
    const TQInlineImageRendering r(*pngPicture(400, 200, {100, 100}), nullptr);
    TQRecordingGraphicsContext c;
    r.drawInContext(&c, {0, 0}, 0x5, nullptr);
    const auto scales = c.callsOfKind(Kind::scaleCTM);
    ASSERT_EQ(scales.size(), 1u);
    // 100 / 400 and 100 / 200: each axis is scaled by itself, so proportions are not kept. The
    // picture is then drawn at its own 400 x 200 under that scale.
    EXPECT_EQ(scales[0].values, (std::vector<double>{0.25, 0.5}));
    const auto images = c.callsOfKind(Kind::drawImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rects.at(0), MakeRect(0, 0, 400, 200));
    // On pixels: the whole frame is red.
    auto image = whiteImage(100, 100);
    r.drawInContext(image.get(), {0, 0}, 0x5, nullptr);
    // The mask drops the alpha byte; one point in from two opposite corners shows that the picture
    // reaches across the frame.
    EXPECT_EQ(image->pixelAt(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image->pixelAt(98, 98) & 0xFFFFFF, 0xFF0000u);
}

TEST(InlineImageRendering, MissingPicturesShowThePlaceholder) {
    struct Case {
        const char* name;
        Ref<TQInlineImage> image;
        bool outlined;
    };
    const QByteArray corrupt("\x89PNG\r\n\x1a\nnot a picture");
    // The outlined member tells whether the placeholder needs an outline of its own: a picture
    // with a frame line does without. A horizontal crop scaling of 0 spoils a sound PNG, since the
    // source width would be 100 / 0, and an eps picture gets the placeholder too.
    const std::vector<Case> cases = {
        {"corrupt, no frame line", picture(corrupt, TQPNGExtension, {100, 60}), true},
        {"corrupt, framed", picture(corrupt, TQPNGExtension, {100, 60}, false, {1, 1}, {}, 1), false},
        {"crop scaling 0", pngPicture(20, 20, {100, 60}, true, {0, 2}), true},
        {"eps", picture("%!PS-Adobe-3.0 EPSF-3.0", QStringLiteral("eps"), {100, 60}), true},
    };
    for (const Case& k : cases) {
        const TQInlineImageRendering r(*k.image, nullptr);
        EXPECT_TRUE(r.drawsAsMissingImage()) << k.name;
        TQRecordingGraphicsContext c;
        r.drawInContext(&c, {0, 0}, 0x5, nullptr);
        // Only the framed case has a line, 2 points wide, which moves the content by 1.
        const double half = k.outlined ? 0 : 1;
        const auto fills = c.callsOfKind(Kind::fillRect);
        ASSERT_FALSE(fills.empty()) << k.name;
        EXPECT_EQ(fills.back().rects.at(0), MakeRect(half, half, 100, 60)) << k.name;
        const auto images = c.callsOfKind(Kind::drawImage);
        ASSERT_EQ(images.size(), 1u) << k.name;
        // The 32 x 32 placeholder sits in the top left corner: with y up and no line, its bottom
        // is at 60 - 32 = 28.
        EXPECT_EQ(images[0].rects.at(0), MakeRect(half, half + 60 - 32, 32, 32)) << k.name;
        EXPECT_EQ(count(c, Kind::strokeRect), k.outlined ? 1u : 0u) << k.name;
    }
}

TEST(InlineImageRendering, PicturesBeyondCairosSurfaceAreDrawnReduced) {
    // Cairo's image surfaces end at 32767 pixels a side, which 40000 passes.
    const TQInlineImageRendering r(*pngPicture(40000, 4, {400, 4}), nullptr);
    TQRecordingGraphicsContext c;
    r.drawInContext(&c, {0, 0}, 0x5, nullptr);
    const auto images = c.callsOfKind(Kind::drawImage);
    ASSERT_EQ(images.size(), 1u);
    // Only the pixels are reduced; the rectangle below keeps the full 40000 points, so the scale
    // to the frame is unaffected.
    EXPECT_LE(images[0].values.at(0), 16384);
    EXPECT_EQ(images[0].rects.at(0), MakeRect(0, 0, 40000, 4));  // still the whole picture in its points
    auto image = whiteImage(400, 4);
    r.drawInContext(image.get(), {0, 0}, 0x5, nullptr);
    // Left end, middle and right end, so a picture cut off at a surface limit would show.
    for (int x : {1, 200, 399}) EXPECT_EQ(image->pixelAt(x, 2) & 0xFFFFFF, 0xFF0000u) << x;
    const TQInlineImageRendering small(*pngPicture(30000, 4, {400, 4}), nullptr);
    auto image2 = whiteImage(400, 4);
    small.drawInContext(image2.get(), {0, 0}, 0x5, nullptr);
    for (int x : {1, 200, 399}) EXPECT_EQ(image2->pixelAt(x, 2) & 0xFFFFFF, 0xFF0000u) << x;
}

TEST(InlineImageRendering, DestinationOneFrameHeightAboveAndNoneWithoutTarget) {
    Ref<TQInlineImage> target = pngPicture(10, 10, {40, 30});
    target->setXRefTargetID(QStringLiteral("fig-1"));
    TQRecordingGraphicsContext c;
    // The destination is the frame's top, 200 + 30 = 230. The scale of 3 is not applied to the
    // height, which would give 290.
    TQInlineImageRendering(*target, nullptr).setupPDFAnchorsAndLinksWithContext(&c, 3, {100, 200});
    const auto dests = c.callsOfKind(Kind::addDestination);
    ASSERT_EQ(dests.size(), 1u);
    EXPECT_EQ(dests[0].text, QStringLiteral("fig-1"));
    EXPECT_EQ(dests[0].points.at(0), (Point{100, 230}));

    TQRecordingGraphicsContext none;
    TQInlineImageRendering(*pngPicture(10, 10, {40, 30}), nullptr).setupPDFAnchorsAndLinksWithContext(&none, 1, {});
    EXPECT_TRUE(none.calls().empty());
}

// In the pass after layout a picture that is a target reports itself; one without a target does not.
TEST(InlineImageRendering, ReportsItselfToTheCrossReferenceMapAsATarget) {
    // Every callback leaves its own word or ID, so a report through the wrong one would show in
    // the list.
    class Recorder final : public TQXRefKimboaRecording {
    public:
        void kambeaReferenceRendering(const TQReferenceRendering&, std::uint64_t) override { calls << "reference"; }
        void kambeaBookmark(const TQGlypher&, std::uint64_t) override { calls << "bookmark"; }
        void kambeaAutotitle(const TQAutotitleStrikeContainer&, std::uint64_t) override { calls << "autotitle"; }
        void kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) override {
            calls << QStringLiteral("%1@%2").arg(target.xRefTargetID()).arg(offset);
        }
        void kambeaWrappableInline(const TQXRefTargetRendering&, std::uint64_t) override { calls << "wrappable"; }
        QStringList calls;
    };
    Ref<TQInlineImage> target = pngPicture(10, 10, {40, 30});
    target->setXRefTargetID(QStringLiteral("fig-1"));
    Recorder recorder;
    TQInlineImageRendering(*target, nullptr).reportToPostRenderingMaps(&recorder, nullptr, nullptr, 7);
    // A null map takes no report and must not be called; the picture after it has a map but no
    // target ID.
    TQInlineImageRendering(*target, nullptr).reportToPostRenderingMaps(nullptr, nullptr, nullptr, 8);
    TQInlineImageRendering(*pngPicture(10, 10, {40, 30}), nullptr)
        .reportToPostRenderingMaps(&recorder, nullptr, nullptr, 9);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("fig-1@7")});
}

// A landing record of a page and a text location.
class Landing final : public TQXRefKimboaInfo {
public:
    Landing(int page, std::uint64_t location) : page_(page), location_(location) {}
    bool isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const override {
        // A null or foreign record is unequal, because the cast gives null for both. The location
        // counts only when the caller asks for it.
        const auto* o = dynamic_cast<const Landing*>(other);
        return o && o->page_ == page_ && (!compareTextLocation || o->location_ == location_);
    }

private:
    int page_;
    std::uint64_t location_;
};

TEST(InlineImageRendering, KimboaInfoChangesOnlyWhenWhatItShowsChanges) {
    Ref<TQInlineImage> target = pngPicture(10, 10, {40, 30});
    target->setXRefTargetID(QStringLiteral("fig"));
    target->setImageTitle(QStringLiteral("Figure"));
    const Ref<const TQXRefKimboaInfo> first = makeRef<Landing>(1, 10);
    const TQInlineImageRendering r(*target, first);
    EXPECT_EQ(r.xRefItemType(), 5);
    EXPECT_EQ(r.xRefTargetID(), QStringLiteral("fig"));
    EXPECT_EQ(r.imageTitle(), QStringLiteral("Figure"));
    // Same page, other location: the landing counts as unchanged, so the call answers false and
    // the first object is kept.
    EXPECT_FALSE(r.setKimboaInfo(makeRef<Landing>(1, 99)));
    EXPECT_EQ(r.kimboaInfo(), first);
    const Ref<const TQXRefKimboaInfo> moved = makeRef<Landing>(2, 10);
    EXPECT_TRUE(r.setKimboaInfo(moved));
    EXPECT_EQ(r.kimboaInfo(), moved);
}

// ---- text box rendering

class TextBox : public tabletest::TableText {
protected:
    Ref<TQTextBox> box(Size frame, double padding, std::int32_t stroke, double lineWidth, int lines) const {
        QStringList paragraphs;
        for (int i = 0; i < lines; ++i) paragraphs << QStringLiteral("line %1").arg(i);
        return makeRef<TQTextBox>(*text(paragraphs), padding, frameValues(frame, stroke, lineWidth, 0, 1), 0);
    }
};

TEST_F(TextBox, LaysOutInsideBleedAndPadding) {
    // 6 - 2 * 4 = -2 would leave no room, so the width is held at 1 and the text is still laid
    // out.
    const TQTextBoxRendering narrow(*box({6, 100}, 4, 0, 0, 1));
    EXPECT_DOUBLE_EQ(narrow.layoutWidth(), 1);
    ASSERT_TRUE(narrow.strike());

    const TQTextBoxRendering r(*box({100, 80}, 4, 1, 2, 2));
    // Padding 4 and half of the 2-point line make 5 a side, which leaves 100 - 10 = 90.
    EXPECT_DOUBLE_EQ(r.bleedAndPadding(), 5);
    EXPECT_DOUBLE_EQ(r.layoutWidth(), 90);
    const TQStrike* s = r.strike();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->origin().y + s->advance().height, 80 - 5);
    EXPECT_DOUBLE_EQ(s->origin().x, (100 - s->advance().width) / 2);
    EXPECT_EQ(TQRenderGlypherKindOf(&r), TQRenderGlypherKind::textBox);
}

TEST_F(TextBox, OverflowMarkOnlyOnScreenWhenTextIsTallerThanTheRoom) {
    struct Case {
        double height;
        std::int32_t stroke;
        std::uint32_t options;
        bool mark;
        double inset;
    };
    // Two lines of 20 need 40 inside the paddings (4 a side, plus 1 with a 2-point line).
    const std::vector<Case> cases = {
        {48, 0, 0xC5, false, 2}, {47, 0, 0xC5, true, 2}, {47, 0, 0x85, false, 2},
        {50, 1, 0xC5, false, 3}, {49, 1, 0xC5, true, 3},
    };
    const Ref<const TQImage> mark = TQInterfaceImageNamed(kTQTextBoxOverflowImageName);
    ASSERT_TRUE(mark);
    for (const Case& k : cases) {
        const TQTextBoxRendering r(*box({100, k.height}, 4, k.stroke, 2, 2));
        // At 48 the two lines fit exactly and no mark appears; one point less is enough to bring
        // it. 0x85 is 0xC5 without the on-screen bit 0x40, so the same short box stays unmarked.
        TQRecordingGraphicsContext c;
        r.drawInContext(&c, {0, 0}, k.options, nullptr);
        const auto images = c.callsOfKind(Kind::drawImage);
        ASSERT_EQ(images.size(), k.mark ? 1u : 0u) << k.height;
        if (!k.mark) continue;
        const double w = 100;  // the content rectangle's width (the frame size)
        EXPECT_EQ(images[0].rects.at(0),
                  MakeRect(w - mark->size().width - k.inset, k.inset, mark->size().width, mark->size().height))
            << k.height;
    }
}

// A view that converts nothing and notes what it is asked to repaint, so the rectangles in dirty
// are those the rendering worked out.
class Surface final : public TQRenderingView {
public:
    Point convertPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point convertPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect convertRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect convertRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    void setNeedsDisplayInRect(const Rect& r) override { dirty.push_back(r); }
    void addCursorRect(const Rect&, const TQCursor&) override {}
    std::vector<Rect> dirty;
};

// Plays the line that holds a box: a fixed shift of (100, 200), page 4, and a view the test owns.
class Holder final : public TQRenderingContainer {
public:
    explicit Holder(TQRenderingView* view) : view_(view) {}
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override {
        if (view) *view = view_;
        return {1, 0, 0, 1, 100, 200};
    }
    std::uint64_t pageIndex() const override { return 4; }

private:
    TQRenderingView* view_;
};

TEST_F(TextBox, AnswersCaretsHitsAndRepaintsAsAStrikeContainer) {
    const TQTextBoxRendering r(*box({100, 80}, 4, 1, 2, 2));
    EXPECT_EQ(r.fetchTransformAndView(nullptr), (AffineTransform{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.pageIndex(), 0u);
    Surface view;
    Holder holder(&view);
    // Only the pointer is kept, so holder has to live as long as r is asked.
    r.setRenderingContainer(&holder);
    EXPECT_EQ(r.pageIndex(), 4u);
    TQRenderingView* got = nullptr;
    // Half of the 2-point line is added to the holder's shift on both axes: 100 + 1 and 200 + 1.
    EXPECT_EQ(r.fetchTransformAndView(&got), (AffineTransform{1, 0, 0, 1, 101, 201}));
    EXPECT_EQ(got, &view);
    EXPECT_EQ(r.getView(), &view);

    EXPECT_EQ(r.logicalRange().location, 0u);
    EXPECT_EQ(r.logicalLength(), r.text()->length());
    const TQStrike* s = r.strike();
    ASSERT_TRUE(s);
    // A click in the first line, left of the text, lands at its start; in the second line at 7.
    const double top = s->origin().y + s->advance().height;
    // Lines are 20 high, so 5 below the top is in the first and 25 below in the second.
    EXPECT_EQ(r.hitTestContainerPoint({s->origin().x - 1, top - 5}).fOffset, 0u);
    EXPECT_EQ(r.hitTestContainerPoint({s->origin().x - 1, top - 25}).fOffset, 7u);

    TQCaretPoint caret;
    ASSERT_TRUE(r.pointForTextLocation(&caret, TQTextLocationMakePlain(7)));
    // The caret stands on the bottom of the second line, two lines of 20 under the top, and its
    // two parts add up to one line.
    EXPECT_NEAR(caret.point.y, top - 40, 0.5);
    EXPECT_NEAR(caret.ascent + caret.descent, 20, 0.5);
    EXPECT_FALSE(r.pointForTextLocation(&caret, TQTextLocationMakeWrappableInline(3)));

    // The 9s show that both corrections are written.
    std::int64_t oc = 9, lc = 9;
    EXPECT_TRUE(r.lineStrikeAtOffset(8, oc, lc));
    EXPECT_EQ(oc, 0);
    EXPECT_EQ(lc, 0);
    EXPECT_EQ(r.wrappableInlineForOffset(0), nullptr);
    EXPECT_EQ(r.getBounds(), (Size{100, 80}));

    // A range repaints in the view's coordinates.
    r.refreshRenderingOfRange(MakeRange(7, 3));
    ASSERT_EQ(view.dirty.size(), 1u);
    const Rect selection = r.getSelectionRectsForRange(MakeRange(7, 3), {true, true}).at(0);
    // The transform is a pure shift, so the selection moves by (101, 201) and keeps its size.
    EXPECT_EQ(view.dirty[0], (Rect{{selection.minX() + 101, selection.minY() + 201}, selection.size}));
}

// ---- floating and wrappable elements

class Overlays final : public TQRenderingDelegate {
public:
    // Both drawing callbacks write to one list, so it shows their order as well as their number.
    void drawBackgroundForObject(const Object* o, TQGraphicsContext*, std::uint32_t) override {
        order.push_back("back");
        object = o;
    }
    void drawForegroundForObject(const Object*, TQGraphicsContext*, std::uint32_t) override {
        order.push_back("front");
    }
    void addViewFeatureZonesForObject(TQViewFeatureZoneList&, const Object* o, Point t) override {
        zonesFor = o;
        zoneTranslation = t;
    }
    std::vector<std::string> order;
    const Object* object = nullptr;
    const Object* zonesFor = nullptr;
    Point zoneTranslation{};
};

TEST(FloatingElementRendering, ContentNeedsOption4OverlaysOption2) {
    auto probe = makeRef<Probe>(frameValues({50, 40}), 1);
    const auto floater = makeRef<TQFloatingElementRenderingImp>(probe, QStringLiteral("FE-1"), Point{100, 200});
    Overlays overlays;
    TQRecordingGraphicsContext c;
    // 0x2 asks for overlays alone: the delegate is called behind and in front, and Probe's fill is
    // not drawn.
    floater->renderInRect({}, &c, 0x2, &overlays);
    EXPECT_EQ(overlays.order, (std::vector<std::string>{"back", "front"}));
    EXPECT_EQ(overlays.object, floater.get());
    EXPECT_EQ(count(c, Kind::fillRect), 0u);
    floater->renderInRect({}, &c, 0x4, &overlays);
    EXPECT_EQ(probe->content, MakeRect(100, 200, 50, 40));
    EXPECT_EQ(overlays.order.size(), 2u);
    EXPECT_EQ(floater->textBoxRendering(), nullptr);
}

TEST(FloatingElementRendering, ArrowZoneOverTheFrameThenTheDelegatesAndPDFAtTheOrigin) {
    auto probe = makeRef<Probe>(frameValues({50, 40}), 1);
    const auto floater = makeRef<TQFloatingElementRenderingImp>(probe, QStringLiteral("FE-1"), Point{100, 200});
    TQViewFeatureZoneList zones;
    Overlays overlays;
    // The zone is the frame shifted by the translation, (100 + 10, 200 + 20). Overlays adds no
    // zone itself, so the list holds just the arrow.
    floater->addViewFeatureZones(zones, {10, 20}, &overlays);
    ASSERT_EQ(zones.size(), 1u);
    const auto* cursor = objectCast<const TQCursorRect>(zones[0].get());
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->cursorType(), kTQCursorArrow);
    EXPECT_EQ(cursor->rect(), MakeRect(110, 220, 50, 40));
    EXPECT_EQ(overlays.zonesFor, floater.get());
    EXPECT_EQ(overlays.zoneTranslation, (Point{10, 20}));
    // Probe ignores the context, so null does here; the translation it gets is (1 + 100, 2 + 200).
    floater->setupPDFAnchorsAndLinksWithContext(nullptr, {1, 2});
    EXPECT_EQ(probe->pdfTranslation, (Point{101, 202}));
    EXPECT_EQ(floater->fetchTransformAndView(nullptr), (AffineTransform{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(floater->pageIndex(), 0u);
}

TEST(WrappableInlineElementRendering, PDFSetUpAddsTheFrameOriginAtScaleOne) {
    auto probe = makeRef<Probe>(frameValues({20, 10}), 1);
    const auto element = makeRef<TQWrappableInlineElementRenderingImp>(probe, MakeRect(30, 40, 20, 10), 7);
    // Probe is handed (5 + 30, 6 + 40), with a scale of 1 that this call does not take.
    element->setupPDFAnchorsAndLinksWithContext(nullptr, {5, 6});
    EXPECT_EQ(probe->pdfTranslation, (Point{35, 46}));
    EXPECT_DOUBLE_EQ(probe->pdfScale, 1.0);
    element->setFrameOrigin({1, 2});
    TQRecordingGraphicsContext c;
    element->renderInRect({}, &c, 0x4, nullptr);
    EXPECT_EQ(probe->content, MakeRect(1, 2, 20, 10));
    EXPECT_EQ(element->offset(), 7u);
}

TEST(WrapableInlineGraphicObjectGlypher, AdvancesNothingAndScalesItsMetrics) {
    const Ref<TQInlineImage> image = pngPicture(4, 4, {20, 20});
    const TQFontMetrics font{.ascent = 0.8, .descent = 0.2, .xHeight = 0.5};
    const TQWrapableInlineGraphicObjectGlypherImp g(image, font, nullptr);
    TQGlyphRecord records[2];
    records[0].fGlyphScale = 1;
    // The scale of 3 and the stale 9 are there to be overruled: the placeholder takes no room in
    // the line at any size.
    records[1].fGlyphScale = 3;
    records[1].fGlyphX.fFloat = 9;
    g.positionGlyphs(records, 2, 0);
    EXPECT_EQ(records[0].fGlyphX.fFloat, 0);
    EXPECT_EQ(records[1].fGlyphX.fFloat, 0);
    EXPECT_TRUE(g.isScaleable());
    // The metrics are the font's as given, unscaled, and not those of the 20 x 20 picture.
    EXPECT_DOUBLE_EQ(g.metrics().ascent, 0.8);
    EXPECT_EQ(g.wrappableGraphicObject(), image.get());
    EXPECT_EQ(TQRenderGlypherKindOf(&g), TQRenderGlypherKind::wrappablePlaceholder);
    // Layout's planned element of it is the picture's.
    EXPECT_TRUE(objectCast<const TQPlannedWrappableInlineImage>(TQMakePlannedWrappableInline(&g, 0).get()));
}

TEST(GraphicRenderingFactories, MakeTheRenderingsOfEachObject) {
    const TQRenderInlineGlypherFactory& f = TQRenderInlineGlypherFactory::shared();
    const Ref<TQInlineImage> image = pngPicture(4, 4, {20, 20});
    EXPECT_TRUE(objectCast<const TQInlineImageRendering>(f.makeInlineImageRendering(*image, nullptr).get()));
    const Ref<TQTextBox> textBox = TQTextBox::textBoxWithText(AttributedString(QStringLiteral("x")), {40, 20});
    // An empty request: no providers reach the box's own text.
    EXPECT_TRUE(objectCast<const TQTextBoxRendering>(f.makeTextBoxRendering(*textBox, {}).get()));
    EXPECT_TRUE(f.makeHiddenTextGlypher({}, 1));  // layout's

    const TQTableRenderingFactory layoutFactory;
    // The size given, 30 x 15, replaces the box's own 40 x 20, and it is this size, not the 31 x
    // 16 rectangle, that getBounds() gives back.
    const Ref<TQWrappableInlineElementRendering> w =
        layoutFactory.makeWrappableInlineRendering(*textBox, {30, 15}, MakeRect(1, 2, 31, 16), 5, nullptr);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->textBoxRendering());
    EXPECT_EQ(w->textBoxRendering()->getBounds(), (Size{30, 15}));
    const TQFloatingElement element(image, QStringLiteral("FE-9"), 0, {10, 20});
    const ObjectRef floating = layoutFactory.makeFloatingElementRendering(element, nullptr);
    const auto* rendering = objectCast<const TQFloatingElementRendering>(floating.get());
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->identification(), QStringLiteral("FE-9"));
    // The position comes from the element, the size from the picture's own frame.
    EXPECT_EQ(rendering->frame(), MakeRect(10, 20, 20, 20));
}

}  // namespace
}  // namespace kavrit
