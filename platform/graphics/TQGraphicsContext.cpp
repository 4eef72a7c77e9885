#include "platform/graphics/TQGraphicsContext.h"

#include <cairo-pdf.h>

namespace kavrit {

namespace {

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makeImage(int width, int height, double scale) {
    if (width <= 0 || height <= 0 || !(scale > 0)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<TQGraphicsContext>(new TQGraphicsContext(surface, height / scale, scale));
}

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makePDF(std::vector<std::uint8_t>* out, double width,
                                                              double height) {
    if (!out || !(width > 0) || !(height > 0)) return nullptr;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToVector, out, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<TQGraphicsContext>(new TQGraphicsContext(surface, height, 1));
}

TQGraphicsContext::TQGraphicsContext(cairo_surface_t* surface, double pageHeight, double scale)
    : surface_(surface), cr_(cairo_create(surface)) {
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, 0, pageHeight);
    cairo_scale(cr_, 1, -1);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

TQGraphicsContext::~TQGraphicsContext() {
    finish();
    if (state_.font) cairo_font_face_destroy(state_.font);
    for (State& s : saved_)
        if (s.font) cairo_font_face_destroy(s.font);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void TQGraphicsContext::saveState() {
    saved_.push_back(state_);
    if (state_.font) cairo_font_face_reference(state_.font);
}

void TQGraphicsContext::restoreState() {
    if (saved_.empty()) return;
    if (state_.font) cairo_font_face_destroy(state_.font);
    state_ = saved_.back();
    saved_.pop_back();
}

void TQGraphicsContext::setSource(const TQContextColor& c) {
    cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
}

void TQGraphicsContext::addRectPath(const Rect& rect) {
    cairo_rectangle(cr_, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void TQGraphicsContext::fillRect(const Rect& rect) { fillRects(&rect, 1); }

void TQGraphicsContext::fillRects(const Rect* rects, std::size_t count) {
    if (finished_ || !rects || count == 0) return;
    cairo_new_path(cr_);
    for (std::size_t i = 0; i < count; ++i) addRectPath(rects[i]);
    setSource(state_.fill);
    cairo_fill(cr_);
}

void TQGraphicsContext::strokeRect(const Rect& rect) {
    if (finished_) return;
    cairo_new_path(cr_);
    addRectPath(rect);
    setSource(state_.stroke);
    cairo_set_line_width(cr_, state_.lineWidth);
    cairo_stroke(cr_);
}

void TQGraphicsContext::setFont(cairo_font_face_t* face) {
    if (face) cairo_font_face_reference(face);
    if (state_.font) cairo_font_face_destroy(state_.font);
    state_.font = face;
}

void TQGraphicsContext::showGlyphs(const cairo_glyph_t* glyphs, int count) {
    if (finished_ || !state_.font || !glyphs || count <= 0 || state_.textMode == TQTextDrawingMode::invisible) return;
    cairo_set_font_face(cr_, state_.font);
    // The user space is flipped; the glyphs stand upright with a flipped font matrix.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, state_.fontSize, 0, 0, -state_.fontSize, 0, 0);
    cairo_set_font_matrix(cr_, &matrix);
    cairo_new_path(cr_);
    switch (state_.textMode) {
    case TQTextDrawingMode::fill:
        setSource(state_.fill);
        cairo_show_glyphs(cr_, glyphs, count);
        break;
    case TQTextDrawingMode::stroke:
        cairo_glyph_path(cr_, glyphs, count);
        setSource(state_.stroke);
        cairo_set_line_width(cr_, state_.lineWidth);
        cairo_stroke(cr_);
        break;
    case TQTextDrawingMode::fillStroke:
        setSource(state_.fill);
        cairo_show_glyphs(cr_, glyphs, count);
        cairo_glyph_path(cr_, glyphs, count);
        setSource(state_.stroke);
        cairo_set_line_width(cr_, state_.lineWidth);
        cairo_stroke(cr_);
        break;
    case TQTextDrawingMode::invisible: break;
    }
}

void TQGraphicsContext::finish() {
    if (finished_) return;
    finished_ = true;
    cairo_surface_flush(surface_);
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_show_page(cr_);
        cairo_surface_finish(surface_);
    }
}

std::uint32_t TQGraphicsContext::pixelAt(int x, int rowFromTop) const {
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_);
    const int h = cairo_image_surface_get_height(surface_);
    if (x < 0 || rowFromTop < 0 || x >= w || rowFromTop >= h) return 0;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    return *reinterpret_cast<const std::uint32_t*>(data + std::size_t(rowFromTop) * stride + std::size_t(x) * 4);
}

int TQGraphicsContext::pixelWidth() const {
    return cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE ? cairo_image_surface_get_width(surface_) : 0;
}

int TQGraphicsContext::pixelHeight() const {
    return cairo_surface_get_type(surface_) == CAIRO_SURFACE_TYPE_IMAGE ? cairo_image_surface_get_height(surface_) : 0;
}

bool TQGraphicsContext::writePNG(const QString& path) const {
    if (cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.toLocal8Bit().constData()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace kavrit
