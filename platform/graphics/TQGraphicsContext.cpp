#include "platform/graphics/TQGraphicsContext.h"

#include "platform/graphics/TQCairoGraphicsContext.h"

namespace kavrit {

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makeImage(int width, int height, double scale) {
    return TQCairoGraphicsContext::makeImage(width, height, scale);
}

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makePDF(std::vector<std::uint8_t>* out, double width,
                                                              double height) {
    return TQCairoGraphicsContext::makePDF(out, width, height);
}

TQGraphicsContext::~TQGraphicsContext() = default;

void TQGraphicsContext::saveState() { saved_.push_back(state_); }

void TQGraphicsContext::restoreState() {
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

std::uint32_t TQGraphicsContext::pixelAt(int, int) const { return 0; }

bool TQGraphicsContext::writePNG(const QString&) const { return false; }

}  // namespace kavrit
