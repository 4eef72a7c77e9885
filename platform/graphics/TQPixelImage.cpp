/*
 * Keeps pixels in a shared vector that is copied only when a sharer is about to change them, and
 * converts single pixels between straight and premultiplied alpha. Changes pass through row() or
 * fill(), which detach from other copies first; resampling goes through a hook bound elsewhere.
 */
#include "platform/graphics/TQPixelImage.h"

#include <algorithm>
#include <cstring>

namespace kavrit {

namespace {

constexpr std::size_t kMostBytes = std::size_t(1) << 31;

}  // namespace

// Red and blue are multiplied together in one word, green separately. Each lane adds its own high
// byte and 128, which divides by 255 with rounding and cannot carry into its neighbour: 0x80FF0000
// gives 0x80800000.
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
    // A 16.16 reciprocal of alpha. For alpha 128 it is 130560, which takes a channel of 128 back
    // to 255. The cap below handles a channel larger than its alpha.
    const std::uint32_t inverse = (255u * 0x10000u + a / 2) / a;
    const auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((p >> shift) & 0xff) * inverse + 0x8000) >> 16);
    };
    return (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

TQPixelImage::TQPixelImage(int width, int height) {
    // Exactly 2 GiB, such as 32768 x 16384, still passes. A refused size leaves width and height
    // 0.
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
    // Needs a non-null image. After this copy, row pointers taken earlier still point to the old
    // shared pixels.
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<std::uint32_t>>(*pixels_);
    return pixels_->data() + std::size_t(y) * std::size_t(width_);
}

void TQPixelImage::fill(std::uint32_t premultiplied) {
    if (!pixels_) return;
    // When shared, a new vector is made already filled, rather than copying pixels about to be
    // overwritten.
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

Hook<TQPixelImageScaler>& TQPixelImageScalerHook() {
    static Hook<TQPixelImageScaler> hook("TQPixelImageScaler");
    return hook;
}

TQPixelImage TQPixelImage::scaled(int width, int height) const {
    const TQPixelImageScaler scale = TQPixelImageScalerHook().get();
    return scale ? scale(*this, width, height) : TQPixelImage();
}

bool operator==(const TQPixelImage& a, const TQPixelImage& b) {
    // Equal sizes make the byte comparison below stay within both vectors; two null images compare
    // equal.
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    if (a.pixels_ == b.pixels_) return true;
    if (!a.pixels_ || !b.pixels_) return false;
    return std::memcmp(a.pixels_->data(), b.pixels_->data(), a.sizeInBytes()) == 0;
}

}  // namespace kavrit
