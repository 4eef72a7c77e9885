// The pictures of the expression editor: pixel text, composition, drawing and zones, and a sheet of
// every picture compared with its stored image.

#include "find/TQRegexDisplay.h"
#include "find/TQRegexPictures.h"
#include "find/tests/FindTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "shaping/TQGlyphArray.h"
#include "strikes/TQViewFeatureZone.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace findtest;

// Pixels are 32-bit values with the alpha in the top byte, so 0xFFCC0000 gives 255.
std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

// Pixel (x, row from the top) of a picture.
std::uint32_t pixelOf(const TQGraphicsImage& image, int x, int row) {
    // Rows are stepped by bytesPerRow and not by the width, as a row can be longer than its
    // visible pixels. The division by 4 turns bytes into 32-bit pixels.
    const TQGraphicsPixels p = image.pixels();
    return p.data[std::size_t(row) * std::size_t(p.bytesPerRow / 4) + std::size_t(x)];
}

TEST(RegexPictures, PixelTextFillsOnePointSquaresAtTheirOpacity) {
    auto context = TQGraphicsContext::makeImage(12, 10);
    // Heights count upwards from the bottom of the image, while pixelAt() counts rows from the
    // top. The text stands on height 2 and is five squares high, so its top edge is at 7, which is
    // row 10 - 7 = 3.
    const int width = TQRegexDrawPixelText(context.get(), {1, 2}, QStringLiteral("0+"), {0, 0, 0, 1});
    EXPECT_EQ(width, 3 + 1 + 3);
    // Row 0 of "0" (232) lies at height 6 to 7, the fourth pixel row from the top.
    EXPECT_EQ(alphaOf(context->pixelAt(1, 3)), 51u);   // 0.2
    EXPECT_EQ(alphaOf(context->pixelAt(2, 3)), 153u);  // 0.6
    EXPECT_EQ(alphaOf(context->pixelAt(0, 3)), 0u);
    // "+" starts after one empty column: its centre column is 1 + 3 + 1 + 1.
    EXPECT_EQ(alphaOf(context->pixelAt(6, 5)), 153u);
    // Column 4 is the empty one between the characters: "0" covers columns 1 to 3 and "+" covers 5
    // to 7.
    EXPECT_EQ(alphaOf(context->pixelAt(4, 5)), 0u);
    // Measuring draws nothing.
    auto blank = TQGraphicsContext::makeImage(12, 10);
    // The last argument turns drawing off. The width stays 7, so measuring and drawing can't drift
    // apart.
    EXPECT_EQ(TQRegexDrawPixelText(blank.get(), {1, 2}, QStringLiteral("0+"), {0, 0, 0, 1}, false), 7);
    EXPECT_EQ(alphaOf(blank->pixelAt(2, 3)), 0u);
}

TEST(RegexPictures, ComposedPictureHasTheGlyphersWidthAndItsMarks) {
    // This type is negated by itself, so the picture carries the "!" without the flag being
    // passed.
    const auto negated = makeRef<TQRegexInlineGlypher>(TQRegexPicture{.type = 17});
    const Ref<const TQGraphicsImage> image = negated->composeImage(false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels().width, int(negated->calculateWidth()));
    EXPECT_EQ(image->pixels().height, kTQRegexPictureHeight);
    // "!" is opaque dark red from height 12 up: its top-left pixel is row 17 - 17 = 0.
    const int x = TQRegexImageWidth(negated->drawnImage(false)) - 5;
    // The pixel is compared as a whole, alpha and colour together. Full alpha means that it does
    // not depend on what was drawn beneath.
    EXPECT_EQ(pixelOf(*image, x, 0), 0xFFCC0000u);
    EXPECT_EQ(pixelOf(*image, x + 1, 1), 0u) << "the cross is cut out, the clear below shows";
    // A second call for the same direction returns the same object, so the image is composed once
    // and then reused.
    EXPECT_EQ(negated->composeImage(false).get(), image.get()) << "kept for its direction";

    // A right-to-left picture puts the image at the right and its repeat text left of it, one
    // column in.
    const auto counted = makeRef<TQRegexInlineGlypher>(TQRegexPicture{.type = 6, .repeats = {2, 5, false}});
    const Ref<const TQGraphicsImage> rtl = counted->composeImage(true);
    ASSERT_TRUE(rtl);
    const int imageX = rtl->pixels().width - TQRegexImageWidth(QStringLiteral("regex_digit"));
    // The mirrored text is 18 columns wide. One column is free before it and one between it and
    // the image, so the image begins at 20.
    EXPECT_EQ(imageX, TQRegexPixelTextWidth(QStringLiteral("5<2x")) + 2);
    // "5" (top row 333) at x 1, height 12 to 17.
    EXPECT_EQ(alphaOf(pixelOf(*rtl, 0, 0)), 0u);
    // Opacity step 3 is 0.6, and 0.6 of 255 is 153. Nothing lies beneath the text to add to it.
    EXPECT_EQ(alphaOf(pixelOf(*rtl, 1, 0)), 153u);

    // A variable shows its number: U+F7EE is 18, drawn from x 6 at height 6 ("1": 230 on top).
    const auto variable = makeRef<TQRegexInlineGlypher>(TQRegexPicture{.type = 24, .indexExtra = 0xF7EE});
    const Ref<const TQGraphicsImage> v = variable->composeImage(false);
    ASSERT_TRUE(v);
    // Ink is fully opaque with a red value below half. This tells the dark number from the lighter
    // image around it without fixing an exact colour.
    const auto isInk = [](std::uint32_t pixel) { return alphaOf(pixel) == 255 && ((pixel >> 16) & 0xFF) < 0x80; };
    // The digits start at x 6, so 7 is the middle column of the "1". The "8" starts at 6 + 3 + 1 =
    // 10, which puts its middle column at 11. Both top rows end at height 11.
    EXPECT_TRUE(isInk(pixelOf(*v, 7, 17 - 11)));
    EXPECT_TRUE(isInk(pixelOf(*v, 11, 17 - 11))) << "the 8's top row";
}

TEST(RegexPictures, DrawsOnlyWithGlyphDrawingAndAddsZonesForEditableElements) {
    const auto glypher = makeRef<TQRegexInlineGlypher>(TQRegexPicture{.type = 5});
    const TQStrikeGlyph glyph{.glyph = kTQInlineGlyph, .characterCount = 1, .advance = glypher->calculateWidth()};
    // The drawing call is made with and without the glyph flag, so the same pixel shows that the
    // flag alone decides.
    for (const std::uint32_t options : {0u, unsigned(kTQRenderDrawGlyphs)}) {
        auto context = TQGraphicsContext::makeImage(30, 30);
        // The position is fractional on purpose: 3.4 and 10.6 have to be rounded to whole pixels,
        // or the pixel picture would be smeared. The pixel tested lies at height 13 to 14, well
        // inside the pill.
        glypher->drawGlyphs(&glyph, 1, {.at = {3.4, 10.6}, .context = context.get(), .renderOptions = options});
        // The picture's origin is (3, 11 - 5): its pill spans heights 7.5 to 21.5 and x 3.5 on.
        EXPECT_EQ(alphaOf(context->pixelAt(6, 30 - 14)) > 0, options != 0);
    }

    // The ascent of 12 and the descent of 5 add up to 17, the height of the zones checked below.
    EXPECT_EQ(glypher->metrics().ascent, 12);
    EXPECT_EQ(glypher->metrics().descent, 5);
    // A letter too maps to the inline glyph, since the glypher has a picture to draw and no glyph
    // for each character.
    EXPECT_EQ(glypher->getGlyphID('a'), kTQInlineGlyph);
    // Copying returns the same object, so the copies share it together with the images it keeps.
    EXPECT_EQ(glypher->copyGlypher().get(), glypher.get());

    struct Case {
        std::int32_t type;
        bool zone;
    } cases[] = {{0, false},  {1, true},  {13, true},  {14, false}, {20, true},
                 {21, false}, {24, true}, {25, false}, {30, true}};
    // The types include neighbours on either side of a change, such as 13 with 14 and 24 with 25,
    // so a range moved by one shows up here.
    for (const Case& c : cases) {
        const TQRegexInlineGlypher g(TQRegexPicture{.type = c.type});
        TQViewFeatureZoneList zones;
        g.addViewFeatureZones(zones, {100, 50}, 1, nullptr);
        // ASSERT is needed because the first zone is read next, and an empty list would be indexed
        // out of range.
        ASSERT_EQ(zones.size(), c.zone ? 1u : 0u) << c.type;
        if (c.zone) {
            const auto* cursor = objectCast<const TQCursorRect>(zones[0].get());
            ASSERT_TRUE(cursor);
            EXPECT_EQ(cursor->cursorType(), 0);
            // The zone hangs from the baseline point (100, 50): its bottom is 50 - 5 = 45, it is
            // 17 high and as wide as the picture.
            EXPECT_EQ(zones[0]->rect(), MakeRect(100, 45, g.calculateWidth(), 17));
        }
    }
}

// Every picture type in both directions, with counts, marks and numbers, drawn as glyph runs.
std::unique_ptr<TQGraphicsContext> pictureSheet() {
    // A picture's place on the sheet follows from its index here. Inserting one anywhere but at
    // the end moves all later ones and changes the stored image with them.
    std::vector<TQRegexPicture> pictures;
    for (std::int32_t type = 0; type <= 30; ++type) pictures.push_back({.type = type});
    pictures.push_back({.type = 2, .repeats = {0, 0, true}, .capturingIndex = 1});
    pictures.push_back({.type = 1, .capturingIndex = 3});
    pictures.push_back({.type = 6, .repeats = {2, 5, false}, .negated = true});
    pictures.push_back({.type = 20, .indexExtra = 2});
    for (const std::uint64_t c :
         {0x9u, 0xCu, 0xDu, 0x2028u, 0xF500u, 0xF501u, 0xF502u, 0xF503u, 0xF6FFu, 0xF800u, 0xF7EEu, 0xF7FCu})
        pictures.push_back({.type = 24, .indexExtra = c});
    constexpr int kPerRow = 12, kRowHeight = 24, kColumnWidth = 40;
    // The 31 types, four variations and twelve characters make 47 pictures. (47 + 11) / 12 rounds
    // up to 4 rows, doubled below for the two directions, so the sheet is 480 by 192.
    const int rows = int(pictures.size() + kPerRow - 1) / kPerRow;
    auto context = TQGraphicsContext::makeImage(kPerRow * kColumnWidth, 2 * rows * kRowHeight);
    // An opaque white ground is laid first, so the translucent parts of the pictures blend into
    // opaque colours before they are compared.
    context->setFillColor({1, 1, 1, 1});
    context->fillRect(MakeRect(0, 0, double(kPerRow * kColumnWidth), double(2 * rows * kRowHeight)));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto glypher = makeRef<TQRegexInlineGlypher>(pictures[i]);
        const TQStrikeGlyph glyph{.glyph = kTQInlineGlyph, .characterCount = 1, .advance = glypher->calculateWidth()};
        for (const bool rtl : {false, true}) {
            // Each row of pictures takes two rows of the sheet, the right-to-left one directly
            // below. Picture 13 lands in row 2 at x 44, with its mirrored form in row 3.
            const int row = int(i) / kPerRow * 2 + (rtl ? 1 : 0);
            // Rows are counted from the top and heights from the bottom, so row 0 has its baseline
            // at 192 - 24 + 6 = 174. The 6 leaves room for the descent of 5.
            const Point at = {double(int(i) % kPerRow * kColumnWidth + 4),
                              double(2 * rows * kRowHeight - (row + 1) * kRowHeight + 6)};
            glypher->drawGlyphs(&glyph, 1,
                                {.at = at, .context = context.get(), .rtl = rtl, .renderOptions = kTQRenderDrawGlyphs});
        }
    }
    return context;
}

TEST(RegexPictures, SheetOfEveryPictureMatchesItsStoredImage) {
    const QString stored = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/find/pictures.png");
    const auto sheet = pictureSheet();
    // Writing does not end the test: the new file is read back and compared in the same run, so a
    // failed write or a lossy file is noticed at once.
    if (qEnvironmentVariableIsSet("KAVRIT_WRITE_STORED_IMAGES")) {
        QDir().mkpath(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/find"));
        ASSERT_TRUE(sheet->writePNG(stored));
    }
    QImage expected(stored);
    ASSERT_FALSE(expected.isNull()) << "missing " << stored.toStdString();
    // Both sides need the same pixel layout with premultiplied alpha, since the loop compares raw
    // 32-bit values.
    expected = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The sizes must agree before the loop, which uses the stored image's coordinates to read the
    // sheet.
    ASSERT_EQ(expected.width(), sheet->pixelWidth());
    ASSERT_EQ(expected.height(), sheet->pixelHeight());
    // Differences are counted and reported once. An expectation for each pixel could print
    // thousands of failures for one changed picture.
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != sheet->pixelAt(x, y)) ++differing;
    EXPECT_EQ(differing, 0)
        << "write the stored image again with KAVRIT_WRITE_STORED_IMAGES=1 after a deliberate change";
}

}  // namespace

}  // namespace kavrit
