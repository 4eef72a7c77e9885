#pragma once
// The drawing context over Cairo: image and PDF surfaces with the origin at the bottom left (y
// up, one point a unit), fill and stroke colours, rectangles, a text drawing mode, the font and
// size of glyph runs and the line width (1.0 at the start). The colours, the line width, the
// text mode and the font are part of the state that saveState and restoreState keep.
//
// A context is used by one thread at a time.

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cairo.h>

#include <cstdint>
#include <memory>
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

class TQGraphicsContext {
public:
    // A transparent ARGB image of width x height pixels; scale pixels a point.
    static std::unique_ptr<TQGraphicsContext> makeImage(int width, int height, double scale = 1);
    // A one-page PDF of the page size in points, written into out as the context finishes (or is
    // destroyed); out must outlive the context.
    static std::unique_ptr<TQGraphicsContext> makePDF(std::vector<std::uint8_t>* out, double width, double height);

    ~TQGraphicsContext();
    TQGraphicsContext(const TQGraphicsContext&) = delete;
    TQGraphicsContext& operator=(const TQGraphicsContext&) = delete;

    void saveState();
    void restoreState();

    void setFillColor(const TQContextColor& color) { state_.fill = color; }
    void setStrokeColor(const TQContextColor& color) { state_.stroke = color; }
    const TQContextColor& fillColor() const { return state_.fill; }
    const TQContextColor& strokeColor() const { return state_.stroke; }
    void setLineWidth(double width) { state_.lineWidth = width; }
    double lineWidth() const { return state_.lineWidth; }
    void setTextDrawingMode(TQTextDrawingMode mode) { state_.textMode = mode; }
    TQTextDrawingMode textDrawingMode() const { return state_.textMode; }

    void fillRect(const Rect& rect);
    void fillRects(const Rect* rects, std::size_t count);
    void strokeRect(const Rect& rect);

    // The font face of glyph runs (retained) and its size in points.
    void setFont(cairo_font_face_t* face);
    void setFontSize(double size) { state_.fontSize = size; }
    cairo_font_face_t* font() const { return state_.font; }
    double fontSize() const { return state_.fontSize; }
    // Draws glyphs of the font at their positions (baseline origins, in points, y up) in the text
    // mode; without a font nothing is drawn.
    void showGlyphs(const cairo_glyph_t* glyphs, int count);

    // Ends the drawing: a PDF is written out. Drawing afterwards does nothing.
    void finish();

    // Image contexts: the pixel (premultiplied ARGB) at a device column and row, rows counted from
    // the top; 0 outside the image or for other contexts.
    std::uint32_t pixelAt(int x, int rowFromTop) const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Writes an image context as a PNG; false when it cannot.
    [[nodiscard]] bool writePNG(const QString& path) const;

    cairo_t* cairo() const { return cr_; }

private:
    struct State {
        TQContextColor fill{0, 0, 0, 1};
        TQContextColor stroke{0, 0, 0, 1};
        double lineWidth = 1.0;
        TQTextDrawingMode textMode = TQTextDrawingMode::fill;
        cairo_font_face_t* font = nullptr;  // retained
        double fontSize = 12;
    };

    TQGraphicsContext(cairo_surface_t* surface, double pageHeight, double scale);
    void setSource(const TQContextColor& color);
    void addRectPath(const Rect& rect);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    State state_;
    std::vector<State> saved_;
    bool finished_ = false;
};

}  // namespace kavrit
