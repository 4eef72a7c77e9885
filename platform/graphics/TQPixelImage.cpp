#include "platform/graphics/TQPixelImage.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kavrit {

namespace {

constexpr std::size_t kMostBytes = std::size_t(1) << 31;

// Cairo's image surfaces are at most this many pixels a side.
constexpr int kMostSurfaceSide = 32767;

// Each block of factorX by factorY pixels (fewer at the right and bottom edges) as their mean.
TQPixelImage boxReduced(const TQPixelImage& from, int factorX, int factorY) {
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
                for (int c = 0; c < 4; ++c) sums[tx * 4 + std::size_t(c)] += (row[x] >> (8 * c)) & 0xff;
                ++counts[tx];
            }
        }
        std::uint32_t* out = to.row(ty);
        for (std::size_t tx = 0; tx < counts.size(); ++tx) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= std::uint32_t((sums[tx * 4 + std::size_t(c)] + counts[tx] / 2) / counts[tx]) << (8 * c);
            out[tx] = pixel;
        }
    }
    return to;
}

cairo_surface_t* surfaceOver(const std::uint32_t* data, int width, int height) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(data)),
                                               CAIRO_FORMAT_ARGB32, width, height, width * 4);
}

}  // namespace

std::uint32_t TQPremultiplied(std::uint32_t x) {
    const std::uint32_t a = x >> 24;
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff) * a;
    x = x + ((x >> 8) & 0xff) + 0x80;
    x &= 0xff00;
    return x | t | (a << 24);
}

std::uint32_t TQUnpremultiplied(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    const std::uint32_t inverse = (255u * 0x10000u + a / 2) / a;
    const auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((p >> shift) & 0xff) * inverse + 0x8000) >> 16);
    };
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

TQPixelImage::TQPixelImage(int width, int height) {
    if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) * 4 > kMostBytes) return;
    pixels_ = std::make_shared<std::vector<std::uint32_t>>(std::size_t(width) * std::size_t(height), 0u);
    width_ = width;
    height_ = height;
}

bool TQPixelImage::hasTransparency() const {
    if (!pixels_) return false;
    return std::any_of(pixels_->begin(), pixels_->end(), [](std::uint32_t p) { return (p >> 24) != 255; });
}

std::uint32_t* TQPixelImage::row(int y) {
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint32_t>>(*pixels_);
    return pixels_->data() + std::size_t(y) * std::size_t(width_);
}

void TQPixelImage::fill(std::uint32_t premultiplied) {
    if (!pixels_) return;
    if (pixels_.use_count() > 1)
        pixels_ = std::make_shared<std::vector<std::uint32_t>>(pixels_->size(), premultiplied);
    else
        std::fill(pixels_->begin(), pixels_->end(), premultiplied);
}

TQGraphicsPixels TQPixelImage::pixels() const {
    if (!pixels_) return {};
    return {pixels_->data(), width_, height_, bytesPerLine()};
}

TQGraphicsPixelTarget TQPixelImage::target() {
    if (!pixels_) return {};
    return {row(0), width_, height_, bytesPerLine()};
}

std::unique_ptr<TQGraphicsContext> TQPixelImage::drawingContext(double scale) {
    if (!pixels_) return nullptr;
    return TQGraphicsContext::makeImageOnPixels(target(), scale);
}

TQPixelImage TQPixelImage::scaled(int width, int height) const {
    TQPixelImage result(width, height);
    if (!pixels_ || result.isNull()) return {};
    if (width_ > kMostSurfaceSide || height_ > kMostSurfaceSide) {
        // Cairo reads no such source: reduced by whole factors first.
        TQPixelImage reduced = boxReduced(*this, (width_ + kMostSurfaceSide - 1) / kMostSurfaceSide,
                                          (height_ + kMostSurfaceSide - 1) / kMostSurfaceSide);
        reduced.dotsPerMeterX_ = dotsPerMeterX_;
        reduced.dotsPerMeterY_ = dotsPerMeterY_;
        reduced.alphaChannel_ = alphaChannel_;
        return reduced.isNull() ? TQPixelImage() : reduced.scaled(width, height);
    }
    result.dotsPerMeterX_ = dotsPerMeterX_;
    result.dotsPerMeterY_ = dotsPerMeterY_;
    result.alphaChannel_ = alphaChannel_;
    cairo_surface_t* from = surfaceOver(pixels_->data(), width_, height_);
    cairo_surface_t* to = surfaceOver(result.row(0), width, height);
    cairo_t* cr = cairo_create(to);
    cairo_scale(cr, double(width) / width_, double(height) / height_);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(to);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
    return ok ? result : TQPixelImage();
}

bool operator==(const TQPixelImage& a, const TQPixelImage& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    if (a.pixels_ == b.pixels_) return true;
    if (!a.pixels_ || !b.pixels_) return false;
    return std::memcmp(a.pixels_->data(), b.pixels_->data(), a.sizeInBytes()) == 0;
}

}  // namespace kavrit
