#pragma once
// The drawing interface: a user space in points with the origin at the bottom left (y up), fill
// and stroke colours, the line width (1.0 at the start), a text drawing mode, rectangles, and
// glyph runs of a font (a TQGraphicsFont of the context's back end) at a size. The colours, the
// line width, the text mode, the font and its size form the state, which the interface itself
// keeps: saveState pushes it, restoreState pops it (with nothing saved it changes nothing).
// Subclasses draw: over Cairo (TQCairoGraphicsContext, which makeImage and makePDF make) or into
// a list of calls (TQRecordingGraphicsContext); a subclass that overrides a state call calls the
// interface's too. Image queries answer nothing for contexts without pixels.
//
// A context is used by one thread at a time.

#include "platform/graphics/TQGraphicsFont.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kavrit {

enum class TQTextDrawingMode { fill = 0, stroke = 1, fillStroke = 2, invisible = 3 };

struct TQContextColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend constexpr bool operator==(const TQContextColor&, const TQContextColor&) = default;
};

// A glyph of a run: the glyph of the state's font and its baseline origin in user space.
struct TQGraphicsGlyph {
    std::uint16_t glyph = 0;
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const TQGraphicsGlyph&, const TQGraphicsGlyph&) = default;
};

class TQGraphicsContext {
public:
    // Cairo contexts (TQCairoGraphicsContext): a transparent ARGB image of width x height pixels,
    // scale pixels a point; a one-page PDF of the page size in points, written into out as the
    // context finishes (or is destroyed), out outliving the context. Null for a size that is not
    // positive, a null out or a surface Cairo cannot make.
    static std::unique_ptr<TQGraphicsContext> makeImage(int width, int height, double scale = 1);
    static std::unique_ptr<TQGraphicsContext> makePDF(std::vector<std::uint8_t>* out, double width, double height);

    virtual ~TQGraphicsContext();
    TQGraphicsContext(const TQGraphicsContext&) = delete;
    TQGraphicsContext& operator=(const TQGraphicsContext&) = delete;

    virtual void saveState();
    virtual void restoreState();

    virtual void setFillColor(const TQContextColor& color) { state_.fill = color; }
    virtual void setStrokeColor(const TQContextColor& color) { state_.stroke = color; }
    const TQContextColor& fillColor() const { return state_.fill; }
    const TQContextColor& strokeColor() const { return state_.stroke; }
    virtual void setLineWidth(double width) { state_.lineWidth = width; }
    double lineWidth() const { return state_.lineWidth; }
    virtual void setTextDrawingMode(TQTextDrawingMode mode) { state_.textMode = mode; }
    TQTextDrawingMode textDrawingMode() const { return state_.textMode; }

    // Rectangles in the fill colour (one fill for all of fillRects), or outlined in the stroke
    // colour and line width.
    virtual void fillRect(const Rect& rect) { fillRects(&rect, 1); }
    virtual void fillRects(const Rect* rects, std::size_t count) = 0;
    virtual void strokeRect(const Rect& rect) = 0;

    // The font of glyph runs (null for none) and its size in points.
    virtual void setFont(Ref<const TQGraphicsFont> font) { state_.font = std::move(font); }
    virtual void setFontSize(double size) { state_.fontSize = size; }
    const Ref<const TQGraphicsFont>& font() const { return state_.font; }
    double fontSize() const { return state_.fontSize; }
    // Draws the glyphs of the font in the text mode: filled in the fill colour, outlined in the
    // stroke colour and line width, both, or not at all. Without a font of the context's back end
    // nothing is drawn.
    virtual void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) = 0;

    // Ends the drawing: a PDF is written out. Drawing afterwards does nothing.
    virtual void finish() = 0;

    // Image contexts: the pixel (premultiplied ARGB) at a device column and row, rows counted from
    // the top (0 outside the image), and the size in pixels; 0 for other contexts.
    virtual std::uint32_t pixelAt(int x, int rowFromTop) const;
    virtual int pixelWidth() const { return 0; }
    virtual int pixelHeight() const { return 0; }
    // Writes an image context as a PNG; false when it cannot or the context has no pixels.
    [[nodiscard]] virtual bool writePNG(const QString& path) const;

protected:
    TQGraphicsContext() = default;

private:
    struct State {
        TQContextColor fill{0, 0, 0, 1};
        TQContextColor stroke{0, 0, 0, 1};
        double lineWidth = 1.0;
        TQTextDrawingMode textMode = TQTextDrawingMode::fill;
        Ref<const TQGraphicsFont> font;
        double fontSize = 12;
    };

    State state_;
    std::vector<State> saved_;
};

}  // namespace kavrit
