#include "platform/graphics/TQCairoGraphicsContext.h"

#include "platform/graphics/TQCairoGraphicsFont.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

namespace kavrit {

namespace {

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// ---- fonts ------------------------------------------------------------------------------------

TQCairoGraphicsFont::TQCairoGraphicsFont(cairo_font_face_t* face, QString name)
    : TQGraphicsFont(std::move(name)), face_(face) {}

TQCairoGraphicsFont::~TQCairoGraphicsFont() { cairo_font_face_destroy(face_); }

Ref<const TQCairoGraphicsFont> TQCairoGraphicsFont::adoptFace(cairo_font_face_t* face, QString name) {
    if (!face) return nullptr;
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return adoptNew(new TQCairoGraphicsFont(face, std::move(name)));
}

// ---- contexts ---------------------------------------------------------------------------------

struct TQCairoGraphicsContext::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Surface(cairo_surface_t* s, double pageHeight, double scale) : surface(s), cr(cairo_create(s)) {
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, 0, pageHeight);
        cairo_scale(cr, 1, -1);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool isImage() const { return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE; }
};

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makeImage(int width, int height, double scale) {
    if (width <= 0 || height <= 0 || !(scale > 0)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<TQCairoGraphicsContext>(
        new TQCairoGraphicsContext(std::make_unique<Surface>(surface, height / scale, scale)));
}

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makePDF(std::vector<std::uint8_t>* out, double width,
                                                                        double height) {
    if (!out || !(width > 0) || !(height > 0)) return nullptr;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToVector, out, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<TQCairoGraphicsContext>(
        new TQCairoGraphicsContext(std::make_unique<Surface>(surface, height, 1)));
}

TQCairoGraphicsContext::TQCairoGraphicsContext(std::unique_ptr<Surface> surface) : s_(std::move(surface)) {}

TQCairoGraphicsContext::~TQCairoGraphicsContext() { finish(); }

void TQCairoGraphicsContext::setSource(const TQContextColor& c) {
    cairo_set_source_rgba(s_->cr, c.red, c.green, c.blue, c.alpha);
}

void TQCairoGraphicsContext::addRectPath(const Rect& rect) {
    cairo_rectangle(s_->cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void TQCairoGraphicsContext::strokePath() {
    setSource(strokeColor());
    cairo_set_line_width(s_->cr, lineWidth());
    cairo_stroke(s_->cr);
}

void TQCairoGraphicsContext::fillRects(const Rect* rects, std::size_t count) {
    if (finished_ || !rects || count == 0) return;
    cairo_new_path(s_->cr);
    for (std::size_t i = 0; i < count; ++i) addRectPath(rects[i]);
    setSource(fillColor());
    cairo_fill(s_->cr);
}

void TQCairoGraphicsContext::strokeRect(const Rect& rect) {
    if (finished_) return;
    cairo_new_path(s_->cr);
    addRectPath(rect);
    strokePath();
}

void TQCairoGraphicsContext::showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) {
    const auto* font = objectCast<const TQCairoGraphicsFont>(this->font().get());
    const TQTextDrawingMode mode = textDrawingMode();
    if (finished_ || !font || !glyphs || count == 0 || mode == TQTextDrawingMode::invisible) return;
    cairo_t* cr = s_->cr;
    cairo_set_font_face(cr, font->face());
    // The user space is flipped; the glyphs stand upright with a flipped font matrix.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, fontSize(), 0, 0, -fontSize(), 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    constexpr std::size_t kChunk = 128;
    cairo_glyph_t chunk[kChunk];
    for (std::size_t start = 0; start < count; start += kChunk) {
        const std::size_t n = std::min(kChunk, count - start);
        for (std::size_t i = 0; i < n; ++i) {
            const TQGraphicsGlyph& g = glyphs[start + i];
            chunk[i] = cairo_glyph_t{g.glyph, g.x, g.y};
        }
        cairo_new_path(cr);
        if (mode == TQTextDrawingMode::fill || mode == TQTextDrawingMode::fillStroke) {
            setSource(fillColor());
            cairo_show_glyphs(cr, chunk, int(n));
        }
        if (mode == TQTextDrawingMode::stroke || mode == TQTextDrawingMode::fillStroke) {
            cairo_glyph_path(cr, chunk, int(n));
            strokePath();
        }
    }
}

void TQCairoGraphicsContext::finish() {
    if (finished_) return;
    finished_ = true;
    cairo_surface_flush(s_->surface);
    if (!s_->isImage()) {
        cairo_show_page(s_->cr);
        cairo_surface_finish(s_->surface);
    }
}

std::uint32_t TQCairoGraphicsContext::pixelAt(int x, int rowFromTop) const {
    if (!s_->isImage()) return 0;
    cairo_surface_flush(s_->surface);
    const int w = cairo_image_surface_get_width(s_->surface);
    const int h = cairo_image_surface_get_height(s_->surface);
    if (x < 0 || rowFromTop < 0 || x >= w || rowFromTop >= h) return 0;
    const unsigned char* data = cairo_image_surface_get_data(s_->surface);
    const int stride = cairo_image_surface_get_stride(s_->surface);
    return *reinterpret_cast<const std::uint32_t*>(data + std::size_t(rowFromTop) * stride + std::size_t(x) * 4);
}

int TQCairoGraphicsContext::pixelWidth() const {
    return s_->isImage() ? cairo_image_surface_get_width(s_->surface) : 0;
}

int TQCairoGraphicsContext::pixelHeight() const {
    return s_->isImage() ? cairo_image_surface_get_height(s_->surface) : 0;
}

bool TQCairoGraphicsContext::writePNG(const QString& path) const {
    if (!s_->isImage()) return false;
    cairo_surface_flush(s_->surface);
    return cairo_surface_write_to_png(s_->surface, path.toLocal8Bit().constData()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kavrit
