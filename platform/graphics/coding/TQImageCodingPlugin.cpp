/*
 * Decodes and encodes pictures with Qt's readers and writers behind a table of two C functions,
 * which the exported entry point hands out. Decoding runs from the caller's bytes through a reader
 * to premultiplied ARGB rows, copied into memory that the request's pixels callback supplies.
 * Encoding wraps the caller's pixels, writes the coded picture into a local array and passes that
 * to the write callback. Nothing is kept between calls, and a failure returns false with its
 * reason in a 160-byte message.
 */
#include "platform/graphics/coding/TQImageCodingPlugin.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

namespace kavrit {

namespace {

// Keeps at most 159 bytes, so the closing zero still fits the 160-byte buffers.
void setMessage(char* message, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::size_t length = std::min<std::size_t>(std::size_t(utf8.size()), 159);
    std::memcpy(message, utf8.constData(), length);
    message[length] = '\0';
}

bool decodeImage(const KavritImageDecodeRequest* request, KavritImageDecoded* decoded) {
    decoded->message[0] = '\0';
    QBuffer buffer;
    // fromRawData copies nothing, so the request's bytes must stay in place until the read is
    // over.
    buffer.setData(QByteArray::fromRawData(request->bytes, qsizetype(request->length)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray(request->format));
    reader.setAutoDetectImageFormat(request->format[0] == '\0');
    reader.setAllocationLimit(request->allocationLimitMiB);
    const QSize size = reader.size();
    if (request->sizeFirst && !size.isValid()) {
        setMessage(decoded->message, QStringLiteral("The picture declares no size."));
        return false;
    }
    if (size.isValid() && request->admit) {
        // Counts at least 32 bits a pixel: 100 x 50 at 24 bits is put to admit as 20000 bytes. The
        // product is taken in double, where large sizes cannot overflow an int.
        const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        if (!request->admit(request->context, size.width(), size.height(),
                            double(size.width()) * size.height() * std::max(bits, 32) / 8)) {
            setMessage(decoded->message, QStringLiteral("The picture passes what may still be decoded."));
            return false;
        }
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        setMessage(decoded->message, reader.errorString());
        return false;
    }
    const QImage argb = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::ptrdiff_t bytesPerLine = 0;
    std::uint32_t* to = request->pixels(request->context, argb.width(), argb.height(), &bytesPerLine);
    if (!to) {
        setMessage(decoded->message, QStringLiteral("No room for the picture's pixels."));
        return false;
    }
    // Copied row by row, because the caller's bytesPerLine may differ from the QImage's.
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(reinterpret_cast<unsigned char*>(to) + std::ptrdiff_t(y) * bytesPerLine, argb.constScanLine(y),
                    std::size_t(argb.width()) * 4);
    // A reader that finds no resolution leaves the process's default, which differs between
    // programs with and without a screen.
    const QImage unset(1, 1, QImage::Format_ARGB32);
    const bool given = read.dotsPerMeterX() != unset.dotsPerMeterX() || read.dotsPerMeterY() != unset.dotsPerMeterY();
    decoded->dotsPerMeterX = given ? read.dotsPerMeterX() : 0;
    decoded->dotsPerMeterY = given ? read.dotsPerMeterY() : 0;
    // Asked of the picture as read: the converted one has an alpha channel in every case.
    decoded->alphaChannel = read.hasAlphaChannel();
    return true;
}

bool encodeImage(const KavritImageEncodeRequest* request, char* message) {
    message[0] = '\0';
    // The QImage wraps the caller's pixels without owning them. Format_RGB32 ignores the alpha
    // byte.
    QImage image(reinterpret_cast<const uchar*>(request->pixels), request->width, request->height,
                 qsizetype(request->bytesPerLine),
                 request->alphaChannel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDotsPerMeterX(request->dotsPerMeterX);
    image.setDotsPerMeterY(request->dotsPerMeterY);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray(request->format));
    if (request->quality >= 0) writer.setQuality(request->quality);
    if (!writer.write(image)) {
        setMessage(message, writer.errorString());
        return false;
    }
    // The array dies on return, so the callback must use or copy the bytes before it returns.
    request->write(request->context, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

constexpr KavritImageCodingFunctions kFunctions{.decode = decodeImage, .encode = encodeImage};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KavritImageCodingFunctions* KavritImageCodingFunctionTable() {
    return &kFunctions;
}

}  // namespace kavrit
