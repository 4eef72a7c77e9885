/*
 * Decodes a PNG to a smaller premultiplied image while holding one source row and one band of
 * sums. Both entry points have readHeaderInto read the header first. readPNGScaledTo then sets
 * libpng's conversions, maps source columns to result columns and hands its buffers to
 * readRowsInto, which adds rows to a Band and has emitBand write each finished result row. Errors
 * in libpng come back by a long jump, so each function here that calls it sets a jump point first.
 */
#include "model/content/TQPNGScaledReading.h"

#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPNGReader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kavrit {

namespace {

// Reads the header into header; false on a damaged one. Only trivially destructible objects live
// in this frame, which libpng's errors leave by a long jump.
bool readHeaderInto(TQPNGReader& reader, TQPNGHeader& header) {
    if (setjmp(png_jmpbuf(reader.png()))) return false;
    png_read_info(reader.png(), reader.info());
    header.pixels = QSize(static_cast<int>(png_get_image_width(reader.png(), reader.info())),
                          static_cast<int>(png_get_image_height(reader.png(), reader.info())));
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(reader.png(), reader.info(), &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        header.hasResolution = true;
        // Capped at 2^30 so that the unsigned value fits a signed int.
        header.dotsPerMeterX = static_cast<int>(std::min<png_uint_32>(x, 1u << 30));
        header.dotsPerMeterY = static_cast<int>(std::min<png_uint_32>(y, 1u << 30));
    }
    header.interlaced = png_get_interlace_type(reader.png(), reader.info()) != PNG_INTERLACE_NONE;
    return true;
}

// Sums of premultiplied components for one band of result rows.
struct Band {
    std::vector<std::uint64_t> sums;  // four a result pixel: blue, green, red, alpha
    int rows = 0;
};

void emitBand(Band& band, const std::vector<int>& columnCounts, TQPixelImage& image, int row) {
    std::uint32_t* out = image.row(row);
    for (int x = 0; x < image.width(); ++x) {
        const std::uint64_t n = std::uint64_t(columnCounts[std::size_t(x)]) * std::uint64_t(band.rows);
        const std::uint64_t* s = &band.sums[std::size_t(x) * 4];
        // Adding half the divisor rounds to nearest: a sum of 7 over 2 pixels gives 8 / 2 = 4.
        // Each summed component is at most 255, so no mean passes 255 and the shifted bytes cannot
        // overlap.
        const auto mean = [n](std::uint64_t v) { return std::uint32_t(n ? (v + n / 2) / n : 0); };
        out[x] = (mean(s[3]) << 24) | (mean(s[2]) << 16) | (mean(s[1]) << 8) | mean(s[0]);
    }
    std::fill(band.sums.begin(), band.sums.end(), 0);
    band.rows = 0;
}

// Reads the rows after the header into image; false on damaged data. As readHeaderInto, the
// buffers are made before the jump point and only filled after it.
bool readRowsInto(TQPNGReader& reader, TQPixelImage& image, std::vector<unsigned char>& row, Band& band,
                  const std::vector<int>& columnOf, const std::vector<int>& columnCounts) {
    // A jump point of its own is needed here: a jump back to the one in readPNGScaledTo would pass
    // over the vectors made after it.
    if (setjmp(png_jmpbuf(reader.png()))) return false;
    const int width = static_cast<int>(columnOf.size());
    const int height = static_cast<int>(png_get_image_height(reader.png(), reader.info()));
    int bandRow = 0;
    for (int y = 0; y < height; ++y) {
        png_read_row(reader.png(), row.data(), nullptr);
        // Five source rows to two result rows give targets 0, 0, 0, 1, 1. The result is never
        // taller than the source, so no target is skipped and a change of target means that the
        // band is complete.
        const int target = static_cast<int>(std::int64_t(y) * image.height() / height);
        if (target != bandRow) {
            emitBand(band, columnCounts, image, bandRow);
            bandRow = target;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &row[std::size_t(x) * 4];
            const std::uint32_t a = p[3];
            std::uint64_t* s = &band.sums[std::size_t(columnOf[std::size_t(x)]) * 4];
            // Weighting by alpha before averaging keeps the hidden color of transparent pixels out
            // of the mean. A component of 200 at alpha 128 adds (25600 + 127) / 255 = 100. The row
            // is RGBA while the sums start with blue, hence the crossed indexes.
            s[0] += (p[2] * a + 127) / 255;
            s[1] += (p[1] * a + 127) / 255;
            s[2] += (p[0] * a + 127) / 255;
            s[3] += a;
        }
        ++band.rows;
    }
    // The loop emits only when the target changes, so the last band is still pending here.
    emitBand(band, columnCounts, image, bandRow);
    return true;
}

}  // namespace

TQPNGHeader readPNGHeader(const QByteArray& bytes) {
    TQPNGHeader header;
    if (!TQIsPNG(bytes)) return header;
    TQPNGReader reader(bytes);
    if (!reader.ok() || !readHeaderInto(reader, header)) return {};
    return header;
}

TQPixelImage readPNGScaledTo(const QByteArray& bytes, QSize size) {
    if (!TQIsPNG(bytes)) return {};
    TQPNGReader reader(bytes);
    TQPNGHeader header;
    if (!reader.ok() || !readHeaderInto(reader, header) || header.interlaced || header.pixels.isEmpty()) return {};
    const int width = header.pixels.width();
    size = size.boundedTo(header.pixels).expandedTo(QSize(1, 1));
    png_structp png = reader.png();
    if (setjmp(png_jmpbuf(png))) return {};
    // Every form becomes eight-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the conversions: it updates the info from which png_get_rowbytes then answers.
    // The row buffer and the column loop rely on four bytes a pixel.
    png_read_update_info(png, reader.info());
    if (png_get_rowbytes(png, reader.info()) != std::size_t(width) * 4) return {};

    TQPixelImage image(size.width(), size.height());
    if (image.isNull()) return {};
    std::vector<unsigned char> row(std::size_t(width) * 4);
    std::vector<int> columnOf(static_cast<std::size_t>(width));
    std::vector<int> columnCounts(std::size_t(size.width()), 0);
    for (int x = 0; x < width; ++x) {
        // A source width of 5 and a result width of 2 give columns 0, 0, 0, 1, 1 and counts 3 and
        // 2. The product is taken in 64 bits so that large widths do not overflow.
        columnOf[std::size_t(x)] = static_cast<int>(std::int64_t(x) * size.width() / width);
        ++columnCounts[std::size_t(columnOf[std::size_t(x)])];
    }
    Band band{std::vector<std::uint64_t>(std::size_t(size.width()) * 4, 0), 0};
    if (!readRowsInto(reader, image, row, band, columnOf, columnCounts)) return {};
    return image;
}

}  // namespace kavrit
