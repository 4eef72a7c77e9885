#pragma once
// The drawing interface over Cairo: an ARGB image surface or a one-page PDF surface, flipped once
// at creation so that user space is in points with y up. Glyph runs draw the Cairo back end's
// fonts (TQCairoGraphicsFont, made by platform fonts) with a flipped font matrix, so glyphs stand
// upright, and with hinting and hinted metrics off, so runs land where shaping put them; other
// fonts draw nothing. On a PDF surface glyphs stay text (an embedded font subset).
//
// A context is used by one thread at a time; contexts on different threads are independent.

#include "platform/graphics/TQGraphicsContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQCairoGraphicsContext final : public TQGraphicsContext {
public:
    // As TQGraphicsContext::makeImage and makePDF.
    static std::unique_ptr<TQCairoGraphicsContext> makeImage(int width, int height, double scale = 1);
    static std::unique_ptr<TQCairoGraphicsContext> makePDF(std::vector<std::uint8_t>* out, double width, double height);

    ~TQCairoGraphicsContext() override;

    void fillRects(const Rect* rects, std::size_t count) override;
    void strokeRect(const Rect& rect) override;
    void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) override;
    void finish() override;

    std::uint32_t pixelAt(int x, int rowFromTop) const override;
    int pixelWidth() const override;
    int pixelHeight() const override;
    [[nodiscard]] bool writePNG(const QString& path) const override;

private:
    struct Surface;  // the Cairo surface and its drawing context

    explicit TQCairoGraphicsContext(std::unique_ptr<Surface> surface);
    void setSource(const TQContextColor& color);
    void addRectPath(const Rect& rect);
    void strokePath();

    std::unique_ptr<Surface> s_;
    bool finished_ = false;
};

}  // namespace kavrit
