/*
 * Checks how TQImageData turns encoded bytes and a file extension into a picture, a clipboard
 * form, a smaller copy and an archived value. The input is made in memory, and what comes back is
 * compared in pixels, in points or by object identity. picture() sets 2835 dots per metre, close
 * to 72 per inch, so a pixel counts as about one point. The archive tests write a root with
 * archive() and read it with unarchive(), which takes the builders by key.
 */
#include "model/content/TQImageData.h"
#include "model/content/TQPNGScaledReading.h"

#include "model/content/tests/GraphicsTestSupport.h"

#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QMimeData>

#include <cmath>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace graphicstest;

// 2835 dots per metre are 72.009 per inch, so 40 pixels come to 39.995 points and the sizes are
// compared within half a point. The last row names PNG bytes jpeg and must still decode.
TEST(ImageData, DecodesFromMemoryToTheirSizeInPoints) {
    struct Case {
        const char* name;
        Ref<const Data> data;
        QString extension;
        Size size;
    } cases[] = {
        {"png", encoded(picture(40, 30), "png"), QStringLiteral("png"), {40, 30}},
        {"jpeg", encoded(picture(41, 31), "jpeg"), QStringLiteral("JPG"), {41, 31}},
        {"tiff", encoded(picture(42, 32), "tiff"), QStringLiteral("tif"), {42, 32}},
        {"pdf", pdf(200, 100), QStringLiteral("pdf"), {200, 100}},
        {"png named jpeg", encoded(picture(43, 33), "png"), QStringLiteral("jpeg"), {43, 33}},
    };
    for (const Case& c : cases) {
        const auto data = makeRef<TQImageData>(c.data, c.extension);
        const Ref<const TQImage> image = data->image();
        EXPECT_FALSE(image->isMissingImage()) << c.name;
        EXPECT_NEAR(image->size().width, c.size.width, 0.5) << c.name;
        EXPECT_NEAR(image->size().height, c.size.height, 0.5) << c.name;
        EXPECT_EQ(data->image().get(), image.get()) << c.name;  // made once
    }
}

// Two red and two blue pixels average to 2 * 255 / 4 = 127.5 in red and in blue, rounded to 128.
// Picking one pixel instead of averaging would give pure red or blue.
TEST(ImageData, APNGReadSmallerAveragesThePixelsItCovers) {
    // Two 2 x 2 blocks: red and blue columns, white and black ones.
    QImage source(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        source.setPixel(0, y, qRgb(255, 0, 0));
        source.setPixel(1, y, qRgb(0, 0, 255));
        source.setPixel(2, y, qRgb(255, 255, 255));
        source.setPixel(3, y, qRgb(0, 0, 0));
    }
    const struct {
        const char* name;
        QImage::Format format;
    } forms[] = {{"rgb", QImage::Format_RGB32},
                 {"rgba", QImage::Format_ARGB32},
                 {"16-bit", QImage::Format_RGBA64},
                 {"palette", QImage::Format_Indexed8}};
    for (const auto& form : forms) {
        const QByteArray png = encoded(source.convertToFormat(form.format), "png")->bytes();
        const TQPixelImage half = readPNGScaledTo(png, QSize(2, 1));
        ASSERT_EQ(sizeOf(half), QSize(2, 1)) << form.name;
        EXPECT_EQ(half.pixel(0, 0), qRgb(128, 0, 128)) << form.name;
        EXPECT_EQ(half.pixel(1, 0), qRgb(128, 128, 128)) << form.name;
        EXPECT_EQ(sizeOf(readPNGScaledTo(png, QSize(9, 9))), QSize(4, 2)) << form.name;  // never larger
    }
    EXPECT_TRUE(readPNGScaledTo(QByteArray("not a picture"), QSize(2, 1)).isNull());
    // The size from the header is the decoded one, with a resolution of 0 (none) on an axis too.
    const QByteArray declared = encoded(picture(30, 20), "png")->bytes();
    // Puts a pHYs chunk with the given dots per metre into the encoded picture. The type goes into
    // chunk with the data because the CRC covers both, but not the length in front of them.
    const auto withResolution = [&](std::uint32_t x, std::uint32_t y) {
        QByteArray chunk("pHYs");
        for (const std::uint32_t v : {x, y})
            for (int shift = 24; shift >= 0; shift -= 8) chunk.append(char((v >> shift) & 0xFF));
        chunk.append(char(1));            // meters
        std::uint32_t crc = 0xFFFFFFFFu;  // the chunk's CRC-32
        for (const char c : chunk) {
            crc ^= std::uint8_t(c);
            // The lowest bit goes first. 0u - (crc & 1u) is all ones when that bit is set and zero
            // otherwise, so the polynomial is applied for set bits alone.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((9u >> shift) & 0xFF));
        bytes += chunk;
        for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((crc >> shift) & 0xFF));
        // After the signature (8 bytes) and the header chunk (25), without the encoder's own pHYs.
        QByteArray out = declared.left(33) + bytes;
        // indexOf finds the type, 4 bytes after the chunk's start, so the copy stops at own - 4.
        // It goes on at own + 17, past type (4), data (9) and CRC (4). Without such a chunk the
        // rest is copied whole.
        const qsizetype own = declared.indexOf("pHYs");
        out += own > 0 ? declared.mid(33, own - 4 - 33) + declared.mid(own + 17) : declared.mid(33);
        return out;
    };
    for (const QByteArray& bytes : {declared, withResolution(0, 0), withResolution(5906, 0)}) {
        const auto data = makeRef<TQImageData>(Data::with(bytes), QStringLiteral("png"));
        const Size fromHeader = data->declaredImageSize();
        ASSERT_FALSE(data->image()->isMissingImage());
        EXPECT_NEAR(fromHeader.width, data->imageSize().width, 0.001);
        EXPECT_NEAR(fromHeader.height, data->imageSize().height, 0.001);
    }
    const QByteArray png = encoded(source, "png")->bytes();
    // The closing chunk takes 12 bytes, so a cut of 20 also takes 8 from the chunk before it. The
    // result must be null, not the rows read so far.
    EXPECT_TRUE(readPNGScaledTo(png.left(png.size() - 20), QSize(2, 1)).isNull());  // cut short
    EXPECT_EQ(readPNGHeader(png).pixels, QSize(4, 2));
}

// At scale 0.1 the 2,400 points are drawn as 240, which times the pixels per point, rounded up, is
// the side read. The image must still report 2,400 points: fewer pixels lower the resolution, not
// the size.
TEST(ImageData, ALargePNGIsDrawnFromPixelsOfTheSizeItIsDrawnAt) {
    // 2,400 pixels square at 72 dots per inch, translucent: 2,400 points.
    const auto data = makeRef<TQImageData>(encoded(picture(2400, 2400, true), "png"), QStringLiteral("png"));
    EXPECT_NEAR(data->declaredImageSize().width, 2400, 0.01);
    const Ref<const TQImage> drawn = data->imageForDrawingAtScale(0.1);
    const int side = static_cast<int>(std::ceil(2400 * 0.1 * kTQImageDrawingPixelsPerPoint));
    EXPECT_EQ(sizeOf(drawn->pixels()), QSize(side, side));
    EXPECT_NEAR(drawn->size().width, 2400, 0.01);
    EXPECT_NEAR(drawn->size().height, 2400, 0.01);
    const QRgb pixel = drawn->pixels().pixel(side / 2, side / 2);
    // The pixels are premultiplied: alpha 100 turns red 10 into 10 * 100 / 255 = 4 and green 200
    // into 78. The checks allow 1 for rounding.
    const QRgb expected = qPremultiply(qRgba(10, 200, 30, 100));
    EXPECT_NEAR(qRed(pixel), qRed(expected), 1);
    EXPECT_NEAR(qGreen(pixel), qGreen(expected), 1);
    EXPECT_NEAR(qAlpha(pixel), 100, 1);
    // A smaller drawing keeps what was read; one that needs about every pixel decodes the whole.
    EXPECT_EQ(data->imageForDrawingAtScale(0.05).get(), drawn.get());
    EXPECT_EQ(data->imageForDrawingAtScale(1).get(), data->image().get());
    // A small picture is always the whole.
    const auto small = makeRef<TQImageData>(encoded(picture(40, 30), "png"), QStringLiteral("png"));
    EXPECT_EQ(small->imageForDrawingAtScale(0.1).get(), small->image().get());
}

TEST(ImageData, WhatCannotBeShownShowsTheMissingPicture) {
    // A good PNG, yet the rows that use it must show the missing picture, so the extension matters
    // as well as the bytes: pict, missing or a path will not do.
    const Ref<const Data> png = encoded(picture(4, 4), "png");
    const Ref<const TQImageData> cases[] = {
        makeRef<TQImageData>(Data::with("not a picture"), QStringLiteral("png")),
        makeRef<TQImageData>(Data::with("%PDF-1.4 broken"), QStringLiteral("pdf")),
        makeRef<TQImageData>(Data::with("%!PS-Adobe-3.0 EPSF-3.0"), QStringLiteral("eps")),  // never run
        makeRef<TQImageData>(png, QStringLiteral("../../png")),
        makeRef<TQImageData>(png, QStringLiteral("pict")),
        makeRef<TQImageData>(png, QStringLiteral("missing")),
    };
    for (const auto& data : cases) EXPECT_TRUE(data->image()->isMissingImage()) << qPrintable(data->fileExtension());
    const auto missing = TQImageData::missingImageData();
    EXPECT_FALSE(missing->originalData());
    // Starts non-empty, so that the last check proves the call clears it when there is nothing to
    // give.
    QString type = QStringLiteral("x");
    EXPECT_FALSE(missing->bestDataForClipboard(&type));
    EXPECT_TRUE(type.isEmpty());
}

// QPainter does not smooth edges unless asked, so the pixels have just two greys and can be
// compared exactly. The frame's lines lie at 1 and 31 and the pen is 2 wide, so it fills pixels 0,
// 1, 30 and 31 of the 32.
TEST(ImageData, TheMissingPictureIsAsAnUnsmoothedPenDrawsIt) {
    QImage drawn(32, 32, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(QColor(224, 224, 224));
    {
        QPainter painter(&drawn);
        painter.setPen(QPen(QColor(128, 128, 128), 2));
        painter.drawRect(1, 1, 30, 30);
        painter.drawLine(6, 6, 26, 26);
        painter.drawLine(26, 6, 6, 26);
    }
    EXPECT_EQ(TQMissingImage::sharedImage()->pixels(), pixelsOf(drawn));
}

// The stored form has a 512-byte header that the clipboard form leaves out. 400 bytes without one
// are stored as 912; 512 zeros and 88 bytes stay 600 and give 88. The 300 zeros are too short to
// be a header, so they gain one as well: 812.
TEST(ImageData, PICTKeepsItsHeader) {
    struct Case {
        QByteArray bytes;
        qsizetype stored;
        qsizetype clipboard;
    } cases[] = {
        {QByteArray(400, 'p'), 912, 400},
        {QByteArray(512, '\0') + QByteArray(88, 'p'), 600, 88},
        {QByteArray(300, '\0'), 812, 300},
    };
    for (const Case& c : cases) {
        const auto data = makeRef<TQImageData>(Data::with(c.bytes), QStringLiteral("pict"));
        EXPECT_EQ(data->originalData()->bytes().size(), c.stored);
        QString type;
        EXPECT_EQ(data->bestDataForClipboard(&type)->bytes().size(), c.clipboard);
        EXPECT_EQ(type, TQPICTMimeType);
    }
    const QByteArray marked = QByteArray(6, 'a') + QByteArray::fromHex("b77870720000000c") + QByteArray(4, 'z');
    EXPECT_EQ(extractBaselineDataFromPICTData(marked), -12);
    EXPECT_EQ(extractBaselineDataFromPICTData(QByteArray::fromHex("b77870720000000c")), 0);  // shorter than 15
    EXPECT_EQ(extractBaselineDataFromPICTData(QByteArray(20, 'a')), 0);
}

TEST(ImageData, ClipboardForms) {
    QString type;
    const auto tiff = makeRef<TQImageData>(encoded(picture(4, 4), "tiff"), QStringLiteral("tiff"));
    EXPECT_EQ(tiff->bestDataForClipboard(&type).get(), tiff->originalData().get());
    EXPECT_EQ(type, TQTIFFMimeType);
    const auto png = makeRef<TQImageData>(encoded(picture(4, 4), "png"), QStringLiteral("png"));
    // A PNG leaves as TIFF. Reading the bytes back shows that they decode and keep the size.
    const auto asTIFF = makeRef<TQImageData>(png->bestDataForClipboard(&type), QStringLiteral("tiff"));
    EXPECT_EQ(type, TQTIFFMimeType);
    EXPECT_EQ(asTIFF->imageSize(), MakeSize(4, 4));

    QMimeData both;
    both.setData(TQTIFFMimeType, tiff->originalData()->bytes());
    both.setData(TQPDFMimeType, pdf(10, 10)->bytes());
    // PDF wins over TIFF, though TIFF was set first.
    const auto pasted = TQImageData::withMimeData(both);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->fileExtension(), TQPDFExtension);
    QMimeData image;
    image.setImageData(picture(3, 3, true));
    // Has to come before the hook is bound, which then stays for the rest of the test.
    EXPECT_FALSE(TQImageData::withMimeData(image));  // no reader of the toolkit's images bound
    const ScopedHook reader(TQMimeDataImageHook,
                            [](const QMimeData& data) { return pixelsOf(qvariant_cast<QImage>(data.imageData())); });
    EXPECT_EQ(TQImageData::withMimeData(image)->fileExtension(), TQPNGExtension);
    EXPECT_FALSE(TQImageData::withMimeData(QMimeData()));
}

// Limiting scales by the smaller ratio and keeps the proportions: 400 x 200 into 100 x 100 gives
// min(0.25, 0.5) = 0.25, so 100 x 50. Opaque pictures become JPEG, which cannot hold an alpha
// channel.
TEST(ImageData, LimitingTheSize) {
    const auto large = makeRef<TQImageData>(encoded(picture(400, 200), "png"), QStringLiteral("png"));
    const auto limited = large->imageDataByLimitingSizeTo(MakeSize(100, 100));
    EXPECT_EQ(limited->fileExtension(), TQJPEGExtension);
    EXPECT_EQ(sizeOf(limited->image()->pixels()), QSize(100, 50));
    EXPECT_EQ(limited->imageSize(), MakeSize(100, 50));
    const auto small = makeRef<TQImageData>(encoded(picture(50, 50), "png"), QStringLiteral("png"));
    // Already within the limit, so the same object comes back and nothing is encoded again.
    EXPECT_EQ(small->imageDataByLimitingSizeTo(MakeSize(100, 100)).get(), small.get());
    // Transparent pictures stay PNG.
    const auto clear = makeRef<TQImageData>(encoded(picture(400, 200, true), "png"), QStringLiteral("png"));
    const auto limitedClear = clear->imageDataByLimitingSizeTo(MakeSize(100, 100));
    EXPECT_EQ(limitedClear->fileExtension(), TQPNGExtension);
    EXPECT_TRUE(limitedClear->image()->pixels().hasAlphaChannel());

    const TQPixelImage bitmap = small->bitmapRepresentationWithSize(MakeSize(100.4, 99.6));
    EXPECT_EQ(sizeOf(bitmap), QSize(100, 100));
    // 50 points at 144 dots per inch are 50 * 144 / 72 = 100 pixels. Reading 50 points back shows
    // that the resolution is written with them.
    const auto twice =
        makeRef<TQImageData>(Data::with(small->convertToBitmapWithResolution(144)), QStringLiteral("png"));
    EXPECT_EQ(sizeOf(twice->image()->pixels()), QSize(100, 100));
    EXPECT_NEAR(twice->imageSize().width, 50, 0.5);
}

TEST(ImageData, ArchivedInTheImagesFolder) {
    const auto png =
        makeRef<TQImageData>(encoded(picture(8, 6), "png"), QStringLiteral("PNG"), QStringLiteral("Photo"));
    const Dictionary root{{QStringLiteral("picture"), png},
                          {QStringLiteral("missing"), TQImageData::missingImageData()}};
    const Ref<FileWrapper> package = archive(root);
    const auto images = package->fileWrapperNamed(TQXMLImagesFolder);
    ASSERT_TRUE(images);
    EXPECT_EQ(images->fileWrappers().size(), 2u);
    const auto back = unarchive(package, {{QStringLiteral("picture"), TQImageData::xmlBuilder()},
                                          {QStringLiteral("missing"), TQImageData::xmlBuilder()}});
    ASSERT_TRUE(back);
    const auto* read = back->valueForKey<TQImageData>(QStringLiteral("picture"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqual(*png, false));
    // The name Photo is not archived, and the deep comparison above holds without it.
    EXPECT_TRUE(read->originalFileName().isEmpty());
    const auto* missing = back->valueForKey<TQImageData>(QStringLiteral("missing"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isMissing());
    EXPECT_EQ(missing->fileExtension(), missing_image_extension);

    // A reference to a file that is not in the images folder reads as missing.
    auto emptied = archive(root);
    // Takes the folder out of a fresh package, which leaves the reference in place. Reading must
    // still give a root, with a missing picture and not null under the key.
    emptied->removeFileWrapper(emptied->fileWrapperNamed(TQXMLImagesFolder).get());
    const auto without = unarchive(emptied, {{QStringLiteral("picture"), TQImageData::xmlBuilder()}});
    ASSERT_TRUE(without);
    const auto* lost = without->valueForKey<TQImageData>(QStringLiteral("picture"));
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->isMissing());
}

// The picture sits inside another object here, so its bytes must come back through the builder of
// the background.
TEST(ImageData, PageBackgroundsKeepTheirPictures) {
    const auto data = makeRef<TQImageData>(encoded(picture(8, 6), "png"), QStringLiteral("png"));
    const auto background = makeRef<TQPageBackgroundImage>(
        QStringLiteral("paper"), data, TQBackgroundImagePositioning::backgroundImagePositioningWithValue(0), 0.5);
    const auto back = unarchive(archive(Dictionary{{QStringLiteral("background"), background}}),
                                {{QStringLiteral("background"), TQPageBackgroundImage::xmlBuilder()}});
    ASSERT_TRUE(back);
    const auto* read = back->valueForKey<TQPageBackgroundImage>(QStringLiteral("background"));
    ASSERT_TRUE(read);
    const auto* readData = objectCast<const TQImageData>(read->imageData().get());
    ASSERT_TRUE(readData);
    EXPECT_TRUE(readData->isDeeplyEqual(*data, false));
}

}  // namespace
}  // namespace kavrit
