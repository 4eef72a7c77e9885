#pragma once
// Pictures made in memory for the tests, and an archive writer and reader with the images folder.

#include "model/content/TQImageData.h"

#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/FileWrapper.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>

namespace kavrit {

namespace graphicstest {

// A picture of the size in pixels at 72 dots per inch, opaque unless asked.
inline QImage picture(int width, int height, bool transparent = false) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(transparent ? QColor(10, 200, 30, 100) : QColor(10, 200, 30));
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

// The toolkit image's pixels, premultiplied, with its resolution and alpha channel.
inline TQPixelImage pixelsOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TQPixelImage pixels(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(pixels.row(y), argb.constScanLine(y), std::size_t(argb.width()) * 4);
    pixels.setDotsPerMeter(image.dotsPerMeterX(), image.dotsPerMeterY());
    pixels.setAlphaChannel(image.hasAlphaChannel());
    return pixels;
}

inline QSize sizeOf(const TQPixelImage& pixels) { return {pixels.width(), pixels.height()}; }

inline Ref<const Data> encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return Data::with(bytes);
}

// A one-page PDF of the size in points.
inline Ref<const Data> pdf(double width, double height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 20, 20), Qt::red);
    }
    return Data::with(bytes);
}

class Archiver final : public archivetest::PooledArchiver<> {
public:
    Archiver() { addBinaryTypePrefix(TQXMLImagesFolder, QStringLiteral("IMG")); }
};

class Unarchiver final : public archivetest::PooledUnarchiver<> {
protected:
    void registerBuildersAndFolders() override { registerBinaryFolder(TQXMLImagesFolder); }
};

inline Ref<FileWrapper> archive(const Dictionary& root) {
    return TQXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(root);
}

// The root read back with the builders by key; null when it cannot be read.
inline Ref<const Dictionary> unarchive(const Ref<const FileWrapper>& package, TQXMLBuilderMap builders,
                                       bool wantsUniqueObjects = false) {
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<Unarchiver>(
            package, TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)), nullptr, nullptr,
            wantsUniqueObjects, nullptr);
    return refCast<const Dictionary>(root);
}

}  // namespace graphicstest

}  // namespace kavrit
