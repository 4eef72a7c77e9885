/*
 * Decodes PNG bytes straight into an image's own rows and then turns them in place into
 * premultiplied ARGB; encodes by building a straight-alpha copy and letting libpng append the file
 * to a byte array. A decode reads the header, checks the limits, allocates, and only then reads
 * rows, so a refused picture costs no pixel memory. libpng reports errors by a long jump, which
 * lands in readHeader, readRows or writeImage and becomes a false return. Buffers and owners
 * therefore live in the calling functions, whose destructors run normally.
 */
#include "platform/graphics/TQPNGCoding.h"

#include "platform/graphics/TQPNGReader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace kavrit {

namespace {

// libpng's message of the failure that ended the work, kept for the caller's error.
struct Failure {
    // Zeroed and filled to at most 127 characters, so the text always ends in a zero byte.
    char message[128] = {};
};

// libpng requires that an error handler never return, so this ends in the jump. The message is
// copied first, for the encoder to report after the jump.
void keepMessageAndJump(png_structp png, png_const_charp message) {
    if (auto* failure = static_cast<Failure*>(png_get_error_ptr(png)))
        std::strncpy(failure->message, message ? message : "", sizeof failure->message - 1);
    png_longjmp(png, 1);
}
// Replaces libpng's default handler, which prints warnings to stderr.
void quietWarning(png_structp, png_const_charp) {}

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
// The byte array needs no flushing, but a null flush function would make libpng use its default,
// which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString damaged(const TQPNGReader& reader) {
    return QStringLiteral("The PNG data is damaged: %1.").arg(QString::fromLatin1(reader.failureMessage()));
}

// Filled by readHeader through a reference to the caller's frame. The resolutions keep their
// defaults when the file gives none in metres.
struct Header {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    bool alpha = false;
    int dotsPerMeterX = kTQDefaultDotsPerMeter, dotsPerMeterY = kTQDefaultDotsPerMeter;
};

// Only trivially destructible objects live in the frames libpng's errors leave by a long jump;
// what they fill is made before.
bool readHeader(png_structp png, png_infop info, Header& header) {
    // Each function that calls into libpng sets its own jump target first; one left by an earlier
    // function would point into a frame that has already returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colorType, nullptr, nullptr,
                 nullptr);
    // A palette, grey or RGB picture with a tRNS chunk has transparency without an alpha channel
    // in its colour type. This is settled before the transforms below, which give every picture
    // four channels.
    header.alpha = (header.colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    // With an unknown unit, pHYs states only the pixels' aspect ratio, so it is ignored. The cap
    // of 2^30 keeps the values within int.
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        if (x > 0) header.dotsPerMeterX = int(std::min<png_uint_32>(x, 1u << 30));
        if (y > 0) header.dotsPerMeterY = int(std::min<png_uint_32>(y, 1u << 30));
    }
    // Every form becomes eight-bit RGBA, in byte order.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte after the colour only where the expanded pixel has none.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows go directly into image memory of four bytes a pixel, so 100 pixels must take
    // exactly 400 bytes; a longer row would write past its end.
    return png_get_rowbytes(png, info) == std::size_t(header.width) * 4;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads the chunks after the pixels as well, so an error there fails the picture even though
    // its rows are filled.
    png_read_end(png, info);
    return true;
}

bool writeImage(png_structp png, png_infop info, const TQPixelImage& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The colour type must agree with the rows TQEncodePNG lays out: four bytes a pixel with
    // alpha, three without.
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 image.hasAlphaChannel() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()), png_uint_32(image.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool TQIsPNG(const QByteArray& bytes) {
    // The size is tested first because png_sig_cmp reads eight bytes.
    return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) == 0;
}

TQPixelImage TQDecodePNG(const QByteArray& bytes, const TQImageDecodeLimits& limits, QString* error) {
    if (!TQIsPNG(bytes)) {
        setError(error, QStringLiteral("The data is not PNG."));
        return {};
    }
    TQPNGReader reader(bytes);
    if (!reader.ok()) {
        setError(error, QStringLiteral("The PNG reader could not be made."));
        return {};
    }
    png_structp png = reader.png();
    png_infop info = reader.info();
    Header header;
    if (!readHeader(png, info, header)) {
        setError(error, damaged(reader));
        return {};
    }
    // As large as a reader holds the pixels: 16-bit colour in 64 bits, everything else in 32.
    const bool wide = header.bitDepth == 16 && (header.colorType & PNG_COLOR_MASK_COLOR);
    // The product is taken in double so that two large 32-bit sides cannot wrap. 1000 x 1000
    // pixels count as 8,000,000 bytes in 16-bit RGB but 4,000,000 in 8-bit RGB or 16-bit grey.
    const double held = double(header.width) * header.height * (wide ? 8 : 4);
    if (limits.mostBytes > 0 && held > double(limits.mostBytes)) {
        setError(error, QStringLiteral("The PNG picture of %1 x %2 pixels passes the allocation limit.")
                            .arg(header.width)
                            .arg(header.height));
        return {};
    }
    if (limits.admit && !limits.admit(int(header.width), int(header.height), held)) {
        setError(error, QStringLiteral("The PNG picture passes what may still be decoded."));
        return {};
    }
    TQPixelImage image(int(header.width), int(header.height));
    if (image.isNull()) {
        setError(error, QStringLiteral("The PNG picture is too large."));
        return {};
    }
    std::vector<png_bytep> rows(header.height);
    // The image shares its pixels with no copy, so row() does not reallocate and the collected
    // pointers all stay valid.
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = reinterpret_cast<png_bytep>(image.row(int(y)));
    if (!readRows(png, info, rows.data())) {
        setError(error, damaged(reader));
        return {};
    }
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            // libpng left the bytes R, G, B, A in memory; taking them one by one gives the same
            // word on either byte order. Bytes FF 00 00 80 make 0x80FF0000, stored premultiplied
            // as 0x80800000 over the same four bytes.
            const auto* p = reinterpret_cast<const unsigned char*>(row + x);
            const std::uint32_t argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) |
                                       (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
            row[x] = TQPremultiplied(argb);
        }
    }
    image.setDotsPerMeter(header.dotsPerMeterX, header.dotsPerMeterY);
    image.setAlphaChannel(header.alpha);
    return image;
}

QByteArray TQEncodePNG(const TQPixelImage& image, QString* error) {
    if (image.isNull()) {
        setError(error, QStringLiteral("There is no picture to write."));
        return {};
    }
    const bool alpha = image.hasAlphaChannel();
    const std::size_t channels = alpha ? 4 : 3;
    // One tightly packed block holds all rows: 10 x 10 opaque pixels take 300 bytes. It must
    // outlive writeImage, since rows only points into it.
    std::vector<unsigned char> straight(image.sizeInBytes() / 4 * channels);
    std::vector<png_bytep> rows(std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* out = straight.data() + std::size_t(y) * std::size_t(image.width()) * channels;
        rows[std::size_t(y)] = out;
        const std::uint32_t* in = image.constRow(y);
        for (int x = 0; x < image.width(); ++x, out += channels) {
            // PNG stores straight alpha, so premultiplied colour is divided back. Without an alpha
            // channel the words are used as they are and their top byte is dropped.
            const std::uint32_t p = alpha ? TQUnpremultiplied(in[x]) : in[x];
            out[0] = (p >> 16) & 0xff;
            out[1] = (p >> 8) & 0xff;
            out[2] = p & 0xff;
            if (alpha) out[3] = p >> 24;
        }
    }
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, keepMessageAndJump, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Frees the libpng structs on every return below. It holds references and passes null for
    // whatever was not created, so it also covers a failed creation.
    struct Destroy {
        png_structp& png;
        png_infop& info;
        ~Destroy() { png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr); }
    } destroy{png, info};
    if (!info) {
        setError(error, QStringLiteral("The PNG writer could not be made."));
        return {};
    }
    QByteArray bytes;
    png_set_write_fn(png, &bytes, appendToBytes, flushNothing);
    // The array may already hold part of a file when this fails; it is discarded.
    if (!writeImage(png, info, image, rows.data())) {
        setError(error,
                 QStringLiteral("The PNG picture could not be written: %1.").arg(QString::fromLatin1(failure.message)));
        return {};
    }
    return bytes;
}

}  // namespace kavrit
