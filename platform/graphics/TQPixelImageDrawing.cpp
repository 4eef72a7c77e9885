/*
 * Resamples images through Cairo and opens drawing contexts on their pixels. Cairo works directly
 * on the images' memory through borrowed surfaces, so nothing is copied in or out. Sources too
 * large for a surface are first averaged down, then sent through the same function again.
 */
#include "platform/graphics/TQPixelImage.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

// Cairo's image surfaces are at most this many pixels a side.
constexpr int kMostSurfaceSide = 32767;

// Each block of factorX by factorY pixels (fewer at the right and bottom edges) as their mean.
TQPixelImage boxReduced(const TQPixelImage& from, int factorX, int factorY) {
    // Rounds up so that a partial last block gets a pixel: width 5 by factor 2 gives 3.
    TQPixelImage to((from.width() + factorX - 1) / factorX, (from.height() + factorY - 1) / factorY);
    if (to.isNull()) return to;
    std::vector<std::uint64_t> sums(std::size_t(to.width()) * 4);
    std::vector<std::uint32_t> counts(std::size_t(to.width()));
    for (int ty = 0; ty < to.height(); ++ty) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        for (int y = ty * factorY; y < std::min(from.height(), (ty + 1) * factorY); ++y) {
            const std::uint32_t* row = from.constRow(y);
            for (int x = 0; x < from.width(); ++x) {
                const std::size_t tx = std::size_t(x / factorX);
                // Averages the four bytes as they stand. Since colour is premultiplied,
                // transparent pixels add no colour to the mean.
                for (int c = 0; c < 4; ++c) sums[tx * 4 + std::size_t(c)] += (row[x] >> (8 * c)) & 0xff;
                ++counts[tx];
            }
        }
        std::uint32_t* out = to.row(ty);
        for (std::size_t tx = 0; tx < counts.size(); ++tx) {
            // Adding half the count rounds to nearest: 10 and 13 sum to 23, and (23 + 1) / 2 gives
            // 12. Each output pixel covers at least one source pixel, so the count is never zero.
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t((sums[tx * 4 + std::size_t(c)] + counts[tx] / 2) / counts[tx]) << (8 * c);
            out[tx] = pixel;
        }
    }
    return to;
}

// The surface borrows the memory, which must outlive it. The const is cast away for Cairo's
// signature; scaledByCairo only reads from its source surface.
cairo_surface_t* surfaceOver(const std::uint32_t* data, int width, int height) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data)),
                                               CAIRO_FORMAT_ARGB32, width, height, width * 4);
}

TQPixelImage scaledByCairo(const TQPixelImage& image, int width, int height) {
    TQPixelImage result(width, height);
    if (image.isNull() || result.isNull()) return {};
    // A width of 40000 gives factor 2 and a reduced width of 20000, while a height of 100 keeps
    // factor 1. Both sides then fit, so the call recurses only once.
    if (image.width() > kMostSurfaceSide || image.height() > kMostSurfaceSide) {
        // Cairo reads no such source: reduced by whole factors first.
        TQPixelImage reduced = boxReduced(image, (image.width() + kMostSurfaceSide - 1) / kMostSurfaceSide,
                                          (image.height() + kMostSurfaceSide - 1) / kMostSurfaceSide);
        if (reduced.isNull()) return {};
        reduced.setDotsPerMeter(image.dotsPerMeterX(), image.dotsPerMeterY());
        reduced.setAlphaChannel(image.hasAlphaChannel());
        return scaledByCairo(reduced, width, height);
    }
    result.setDotsPerMeter(image.dotsPerMeterX(), image.dotsPerMeterY());
    result.setAlphaChannel(image.hasAlphaChannel());
    cairo_surface_t* from = surfaceOver(image.constRow(0), image.width(), image.height());
    cairo_surface_t* to = surfaceOver(result.row(0), width, height);
    cairo_t* cr = cairo_create(to);
    cairo_scale(cr, double(width) / image.width(), double(height) / image.height());
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Samples past the border repeat the edge pixels; otherwise the edges would blend with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    // Replaces the destination's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    // Read before the context is destroyed. A surface that could not be made also shows up here,
    // and gives a null image.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishes pending drawing before result's memory is used as pixels.
    cairo_surface_flush(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    return ok ? result : TQPixelImage();
}

}  // namespace

std::unique_ptr<TQGraphicsContext> TQPixelImage::drawingContext(double scale) {
    if (!pixels_) return nullptr;
    // target() detaches shared pixels first, so the drawing does not show in other copies of the
    // image.
    return TQGraphicsContext::makeImageOnPixels(target(), scale);
}

// Until this runs, TQPixelImage::scaled finds no scaler.
void bindPixelImageScaling() { TQPixelImageScalerHook().bind(&scaledByCairo); }

}  // namespace kavrit
