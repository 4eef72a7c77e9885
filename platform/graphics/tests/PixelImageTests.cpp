/*
 * Pins down how pixel images share, compare, scale and premultiply their pixels, then how they
 * survive encoding to PNG, JPEG and TIFF and decoding again. A pixel is one 32-bit value with
 * alpha in the top byte, then red, green and blue, the colours already multiplied by alpha. Most
 * checks start from a flat picture made by filled() and change a pixel or two, so that a wrong
 * position or a lost pixel shows. The coding tests also damage the data and refuse it through a
 * byte limit or a callback.
 */
#include "platform/graphics/TQImageCoding.h"
#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

constexpr std::uint32_t kRed = 0xffff0000, kBlue = 0xff0000ff, kClear = 0;

TQPixelImage filled(int width, int height, std::uint32_t pixel) {
    TQPixelImage image(width, height);
    image.fill(pixel);
    return image;
}

// The shift picks the channel: 24 alpha, 16 red, 8 green, 0 blue. For 0xff2080c0 a shift of 8
// gives 0x80.
int channel(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xff); }

TEST(PixelImage, CopiesShareUntilOneChanges) {
    TQPixelImage image = filled(3, 2, kRed);
    const TQPixelImage copy = image;
    EXPECT_TRUE(copy.sharesPixelsWith(image));
    // Asking the non-const image for a row to write is what parts it from its copy. The pixel is
    // the last of the 3 by 2 picture, so a mistaken row or column would miss it.
    image.row(1)[2] = kBlue;
    EXPECT_FALSE(copy.sharesPixelsWith(image));
    EXPECT_EQ(copy.pixel(2, 1), kRed);
    EXPECT_EQ(image.pixel(2, 1), kBlue);

    // Filling and drawing into a shared image leave its copies as they were too.
    TQPixelImage drawn = copy;
    drawn.fill(kClear);
    auto context = drawn.drawingContext();
    ASSERT_TRUE(context);
    context->setFillColor({0, 0, 1, 1});
    context->fillRect(MakeRect(0, 0, 3, 1));
    // Finished before the pixels are read, so that a failed drawing is reported as such and not as
    // a wrong colour.
    ASSERT_TRUE(context->finish());
    EXPECT_EQ(copy.pixel(0, 0), kRed);
    // y up: the bottom row is filled, the top one left clear.
    EXPECT_EQ(drawn.pixel(0, 1), kBlue);
    EXPECT_EQ(drawn.pixel(0, 0), kClear);
}

TEST(PixelImage, EqualityIsOfSizeAndPixels) {
    TQPixelImage a = filled(2, 2, kRed);
    TQPixelImage b = filled(2, 2, kRed);
    // Resolution and the alpha flag differ from here on, yet the images still compare equal; a
    // test that cares for either has to check it separately.
    b.setDotsPerMeter(100, 200);
    b.setAlphaChannel(false);
    EXPECT_EQ(a, b);
    b.row(0)[1] = kBlue;
    EXPECT_NE(a, b);
    // Both hold four red pixels, so only the shape tells 2 by 2 from 4 by 1.
    EXPECT_NE(a, filled(4, 1, kRed));
    EXPECT_EQ(TQPixelImage(), TQPixelImage());
    EXPECT_NE(a, TQPixelImage());
    EXPECT_TRUE(TQPixelImage(0, 3).isNull());
    EXPECT_TRUE(TQPixelImage(-1, 3).isNull());
}

TEST(PixelImage, Scaling) {
    // Four pixels reduced to one: their mean.
    TQPixelImage quad(2, 2);
    // Two opaque and two clear pixels: alpha is (255 + 255) / 4 = 127.5, red and blue are 255 / 4
    // = 63.75 each. The tolerance of 1 below allows rounding either way.
    quad.row(0)[0] = kRed;
    quad.row(0)[1] = kBlue;
    quad.row(1)[0] = kClear;
    quad.row(1)[1] = kClear;
    quad.setDotsPerMeter(5000, 6000);
    const TQPixelImage one = quad.scaled(1, 1);
    ASSERT_FALSE(one.isNull());
    EXPECT_NEAR(channel(one.pixel(0, 0), 24), 128, 1);
    EXPECT_NEAR(channel(one.pixel(0, 0), 16), 64, 1);
    EXPECT_NEAR(channel(one.pixel(0, 0), 0), 64, 1);
    EXPECT_EQ(one.dotsPerMeterX(), 5000);
    EXPECT_EQ(one.dotsPerMeterY(), 6000);
    // A flat picture enlarged stays flat up to its padded edges.
    EXPECT_EQ(filled(3, 3, kBlue).scaled(7, 5), filled(7, 5, kBlue));
    // Wider than Cairo's surfaces: averaged down first.
    TQPixelImage wide = filled(40000, 2, kRed);
    // The left half stays red and the right half turns blue. Each of the 100 result pixels stands
    // for 400 columns, so the border falls at 50, and pixels 10 and 90 are far enough from it to
    // keep pure colours.
    for (int x = 20000; x < 40000; ++x) wide.row(0)[x] = wide.row(1)[x] = kBlue;
    const TQPixelImage narrow = wide.scaled(100, 1);
    ASSERT_FALSE(narrow.isNull());
    EXPECT_EQ(narrow.pixel(10, 0), kRed);
    EXPECT_EQ(narrow.pixel(90, 0), kBlue);
    EXPECT_TRUE(quad.scaled(0, 4).isNull());
    EXPECT_TRUE(TQPixelImage().scaled(4, 4).isNull());
}

TEST(PixelImage, PremultipliedEdges) {
    // With no alpha the colour is lost: clear white becomes plain 0.
    EXPECT_EQ(TQPremultiplied(0x00ffffff), 0u);
    EXPECT_EQ(TQPremultiplied(0xff123456), 0xff123456u);
    EXPECT_EQ(TQPremultiplied(0x80ff0000), 0x80800000u);
    EXPECT_EQ(TQUnpremultiplied(0), 0u);
    EXPECT_EQ(TQUnpremultiplied(0x80800000), 0x80ff0000u);
    // Every premultiplied value comes back from its straight form.
    int failures = 0;
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t v = 0; v <= a; ++v) {
            // The three colours are v, a - v and v / 2, none above a, as a premultiplied pixel
            // requires. With a = 128 and v = 128 the pixel is 0x80800040. The loops try 32896
            // pairs, and failures are counted so that a break gives one message and not thousands.
            const std::uint32_t p = (a << 24) | (v << 16) | ((a - v) << 8) | (v / 2);
            failures += TQPremultiplied(TQUnpremultiplied(p)) != p;
        }
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(filled(2, 2, kRed).hasTransparency());
    EXPECT_TRUE(filled(2, 2, 0x80800000).hasTransparency());
}

TEST(PNGCoding, RoundTrip) {
    // The pixels are premultiplied, so no colour exceeds its alpha: 0x80402010 has alpha 0x80 and
    // at most 0x40 in a colour.
    struct Case {
        const char* name;
        std::uint32_t pixel;
        bool alpha;
    } const cases[] = {{"opaque", 0xff336699, false}, {"translucent", 0x80402010, true}, {"clear", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQPixelImage image = filled(5, 3, c.pixel);
        // One odd pixel in the last corner shows up rows or columns that change places, which a
        // flat picture would hide.
        image.row(2)[4] = kRed;
        // Different values for x and y, so that swapping them fails the test.
        image.setDotsPerMeter(2835, 5669);
        image.setAlphaChannel(c.alpha);
        QString error;
        const QByteArray png = TQEncodePNG(image, &error);
        ASSERT_FALSE(png.isEmpty()) << error.toStdString();
        EXPECT_TRUE(TQIsPNG(png));
        const TQPixelImage back = TQDecodePNG(png, {}, &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        EXPECT_EQ(back, image);
        // Equality looks at neither the resolution nor the alpha flag, hence these separate
        // checks.
        EXPECT_EQ(back.dotsPerMeterX(), 2835);
        EXPECT_EQ(back.dotsPerMeterY(), 5669);
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
    }
}

TEST(PNGCoding, DamagedAndRefusedData) {
    const QByteArray png = TQEncodePNG(filled(16, 16, kBlue));
    QString error;
    EXPECT_TRUE(TQDecodePNG(QByteArray("GIF89a"), {}, &error).isNull());
    EXPECT_EQ(error, QStringLiteral("The data is not PNG."));

    QByteArray damaged = png;
    // Four bytes past the start of "IDAT" its name ends, so + 6 is the third byte of the
    // compressed data. The exclusive or always changes that byte, and the chunk's checksum no
    // longer matches.
    damaged[damaged.indexOf("IDAT") + 6] = char(damaged[damaged.indexOf("IDAT") + 6] ^ 0x55);
    EXPECT_TRUE(TQDecodePNG(damaged, {}, &error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("The PNG data is damaged: "))) << error.toStdString();
    EXPECT_TRUE(TQDecodePNG(png.left(png.size() / 2), {}, &error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("The PNG data is damaged: "))) << error.toStdString();

    // The limit and the caller's admission see the pixels before anything is decoded.
    EXPECT_TRUE(TQDecodePNG(png, {.mostBytes = 1000}, &error).isNull());
    double asked = 0;
    // The picture is 16 by 16, so this answers false and refuses it. Smaller sizes would be
    // admitted, so a wrong width or height passed here would fail the test.
    const auto refuse = [&](int width, int height, double bytes) {
        asked = bytes;
        return width < 16 || height < 16;
    };
    EXPECT_TRUE(TQDecodePNG(png, {.admit = refuse}, &error).isNull());
    EXPECT_EQ(asked, 16.0 * 16 * 4);
    // The picture needs 16 * 16 * 4 = 1024 bytes, and a limit of exactly that much still admits
    // it, while 1000 above does not.
    EXPECT_FALSE(TQDecodePNG(png, {.mostBytes = 1024}).isNull());
}

TEST(ImageCoding, JPEGAndTIFFThroughThePlugIn) {
    TQPixelImage image = filled(24, 16, 0xff2080c0);
    image.setAlphaChannel(false);
    // 5906 dots per metre is 150 dots per inch, which is 5905.5 when converted back; hence the
    // tolerance of 1 below.
    image.setDotsPerMeter(5906, 5906);
    for (const char* format : {"jpeg", "tiff"}) {
        SCOPED_TRACE(format);
        QString error;
        const QByteArray bytes = TQEncodeImage(image, format, 95, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        EXPECT_EQ(TQImageFormatOfBytes(bytes), QByteArray(format));
        const TQPixelImage read = TQDecodeImage(bytes, format, {}, &error);
        ASSERT_FALSE(read.isNull()) << error.toStdString();
        EXPECT_EQ(read.width(), 24);
        EXPECT_EQ(read.height(), 16);
        EXPECT_FALSE(read.hasAlphaChannel());
        EXPECT_NEAR(read.dotsPerMeterX(), 5906, 1);  // JPEG keeps whole dots per inch
        // A pixel from the middle, with some slack because JPEG does not keep colours exactly.
        EXPECT_NEAR(channel(read.pixel(12, 8), 16), 0x20, 4);
        EXPECT_NEAR(channel(read.pixel(12, 8), 8), 0x80, 4);
        EXPECT_NEAR(channel(read.pixel(12, 8), 0), 0xc0, 4);
        // Told by the content, and refused by the caller before it is read.
        EXPECT_FALSE(TQDecodeImage(bytes, {}).isNull());
        EXPECT_TRUE(TQDecodeImage(bytes, format, {.admit = [](int, int, double) { return false; }}).isNull());
    }
    QString error;
    // The data begins with the bytes of a JPEG file, so the failure has to come from reading what
    // follows.
    EXPECT_TRUE(TQDecodeImage(QByteArray("\xFF\xD8\xFF\xE0 not a picture"), "jpeg", {}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace kavrit
