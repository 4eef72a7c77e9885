#pragma once
// A picture's pixels as a value: premultiplied ARGB in native-endian 32-bit words (the layout of
// TQGraphicsPixels), rows from the top, with its resolution in dots per metre. Copies share the
// pixels; the first change through a copy whose pixels are shared copies them (copy on write), so
// an image handed to other threads is read there while its owner goes on drawing into its own.
//
// Drawing into an image goes through the Cairo context (`drawingContext`, y up as every context);
// `scaled` resamples through Cairo, bound at the start-up of the programs that draw
// (bindPixelImageScaling), so that a program that only reads pictures' pixels loads no Cairo.
// PNG coding is in TQPNGCoding.h, every other kind in TQImageCoding.h.

#include "platform/graphics/TQGraphicsContext.h"

#include "platform/foundation/Hook.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

// What a new image has when nothing gives its resolution (100 dots per inch).
inline constexpr int kTQDefaultDotsPerMeter = 3937;

// Premultiplied from straight alpha and back, rounded as the pictures of documents always were.
std::uint32_t TQPremultiplied(std::uint32_t argb);
std::uint32_t TQUnpremultiplied(std::uint32_t premultiplied);

class TQPixelImage {
public:
    // The null image: no pixels.
    TQPixelImage() = default;
    // Transparent pixels; null when a side is not positive or the pixels would pass 2 GiB.
    TQPixelImage(int width, int height);

    bool isNull() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t bytesPerLine() const { return std::ptrdiff_t(width_) * 4; }
    std::size_t sizeInBytes() const { return std::size_t(bytesPerLine()) * std::size_t(height_); }

    int dotsPerMeterX() const { return dotsPerMeterX_; }
    int dotsPerMeterY() const { return dotsPerMeterY_; }
    void setDotsPerMeter(int x, int y) {
        dotsPerMeterX_ = x;
        dotsPerMeterY_ = y;
    }
    // Whether the pixels came with an alpha channel (an opaque picture's coding writes none);
    // true for a new image.
    bool hasAlphaChannel() const { return alphaChannel_; }
    void setAlphaChannel(bool alpha) { alphaChannel_ = alpha; }
    // Some pixel not fully opaque.
    bool hasTransparency() const;

    const std::uint32_t* constRow(int y) const { return pixels_->data() + std::size_t(y) * std::size_t(width_); }
    // The row to change (the pixels copied first when shared).
    std::uint32_t* row(int y);
    std::uint32_t pixel(int x, int y) const { return constRow(y)[x]; }
    void fill(std::uint32_t premultiplied);

    // Borrowed for as long as the image is neither changed nor destroyed.
    TQGraphicsPixels pixels() const;
    // The pixels to draw into in place (copied first when shared); invalid for a null image.
    TQGraphicsPixelTarget target();
    // A Cairo context drawing into the pixels (scale pixels a point, y up); null for a null image.
    // The image must outlive it and is not copied from until it is finished.
    std::unique_ptr<TQGraphicsContext> drawingContext(double scale = 1);

    // Resampled to the size through Cairo's good filter (box averaging when reducing, bilinear
    // when enlarging), the edges padded; the resolution and alpha flag kept. A picture with a side
    // beyond Cairo's surfaces (32,767 pixels) is first averaged down by whole factors. Null for a
    // null image or a size with a side that is not positive, and in a program that draws nothing
    // (the scaler unbound).
    TQPixelImage scaled(int width, int height) const;

    // Whether the two share their pixels (copies untouched since).
    bool sharesPixelsWith(const TQPixelImage& other) const { return pixels_ && pixels_ == other.pixels_; }

    // Same size and same pixels (the resolution and alpha flag not compared).
    friend bool operator==(const TQPixelImage& a, const TQPixelImage& b);

private:
    std::shared_ptr<std::vector<std::uint32_t>> pixels_;
    int width_ = 0;
    int height_ = 0;
    int dotsPerMeterX_ = kTQDefaultDotsPerMeter;
    int dotsPerMeterY_ = kTQDefaultDotsPerMeter;
    bool alphaChannel_ = true;
};

// The resampling of TQPixelImage::scaled, the drawing back end's.
using TQPixelImageScaler = TQPixelImage (*)(const TQPixelImage& image, int width, int height);
Hook<TQPixelImageScaler>& TQPixelImageScalerHook();
// Binds Cairo's resampling.
void bindPixelImageScaling();

}  // namespace kavrit
