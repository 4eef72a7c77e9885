/*
 * Keeps the drawing state that back ends share and supplies defaults for the calls they need not
 * override. Setters change one current state; saves and transparency layers push copies of it on a
 * single stack, tagged by kind, and a pop works only when the top entry is of the kind asked for,
 * so the two must nest. Transform calls all pass through concatCTM, which ends in the
 * transformChanged hook. The box blur uses only this interface's own drawing calls, so it needs
 * nothing special from a back end.
 */
#include "platform/graphics/TQGraphicsContext.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kavrit {

Ref<const TQGraphicsImage> TQGraphicsImage::copyOf(const TQGraphicsPixels& pixels) {
    if (!pixels.isValid()) return nullptr;
    std::vector<std::uint32_t> copy(std::size_t(pixels.width) * std::size_t(pixels.height));
    const auto* row = reinterpret_cast<const unsigned char*>(pixels.data);
    // The source steps by bytesPerRow, in bytes, since its rows may be padded; the copy is packed
    // at width words a row, the stride that pixels() reports.
    for (int y = 0; y < pixels.height; ++y, row += pixels.bytesPerRow)
        std::memcpy(copy.data() + std::size_t(y) * std::size_t(pixels.width), row, std::size_t(pixels.width) * 4);
    return adoptNew(new TQGraphicsImage(std::move(copy), pixels.width, pixels.height));
}

// Points multiply from the left as row vectors, so order matters: scaling by 2 and then moving by
// 10 gives tx = 10 and takes x = 3 to 16; the reverse gives tx = 20 and takes it to 26.
AffineTransform TQConcatTransforms(const AffineTransform& t1, const AffineTransform& t2) {
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,           t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

QString TQGraphicsContext::encodedDestinationName(const QString& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char byte : name.toUtf8()) {
        // Unsigned, because a byte above 0x7F could be negative as a char and c >> 4 would then
        // index outside kHex. "é" is the bytes C3 A9 and becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.') {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 15]);
        }
    }
    return out;
}

TQGraphicsContext::~TQGraphicsContext() = default;

void TQGraphicsContext::pushState(bool layer) {
    saved_.push_back({state_, layer});
    if (layer) state_.alpha = 1;
}

bool TQGraphicsContext::popState(bool layer) {
    if (saved_.empty() || saved_.back().layer != layer) return false;
    // Compared before the move replaces state_, so the hook runs only when the matrix really
    // differs.
    const bool transformChanges = !(saved_.back().state.ctm == state_.ctm);
    state_ = std::move(saved_.back().state);
    saved_.pop_back();
    if (transformChanges) transformChanged();
    return true;
}

void TQGraphicsContext::resetState() {
    saved_.clear();
    state_ = State{};
    transformChanged();
}

void TQGraphicsContext::setFillColor(const TQContextColor& color) {
    state_.fill = color;
    state_.pattern = {};
}

void TQGraphicsContext::setFillPattern(const TQFillPattern& pattern) { state_.pattern = pattern; }

void TQGraphicsContext::fillRectWithBoxBlur(const Rect& rect, const TQContextColor& color, double width) {
    const TQGraphicsStateScope state(*this);
    // Written as a negation so that a NaN width also takes the plain fill.
    if (!(width > 0)) {
        setFillColor(color);
        fillRect(rect);
        return;
    }
    const double h = width / 2;
    // The share of the filter's box over [x - h, x + h] that the span [lo, hi] covers.
    const auto coverage = [width, h](double x, double lo, double hi) {
        return std::clamp((std::min(x + h, hi) - std::max(x - h, lo)) / width, 0.0, 1.0);
    };
    // A side from 0 to 10 with width 4 gives -2, 2, 8 and 12: full colour from 2 to 8, with ramps
    // over -2 to 2 and 8 to 12. At x = 0 the coverage is 2 / 4 = 0.5.
    const double x0 = rect.minX() - h, x1 = rect.minX() + h, x2 = rect.maxX() - h, x3 = rect.maxX() + h;
    const double y0 = rect.minY() - h, y1 = rect.minY() + h, y2 = rect.maxY() - h, y3 = rect.maxY() + h;
    // Keeps the colour's components, so only the alpha changes along a ramp.
    const TQContextColor clear{color.red, color.green, color.blue, 0};
    if (x2 > x1 && y2 > y1) {
        setFillColor(color);
        fillRect(MakeRect(x1, y1, x2 - x1, y2 - y1));
        // The four edges: one ramp across each.
        const auto ramp = [&](const Rect& band, Point from, Point to) {
            // The clip only narrows, so each band needs its own scope; otherwise the next band
            // would be cut by this one.
            const TQGraphicsStateScope bandState(*this);
            clipToRect(band);
            drawLinearGradient(from, to, {{0, clear}, {1, color}});
        };
        ramp(MakeRect(x0, y1, width, y2 - y1), {x0, 0}, {x1, 0});
        ramp(MakeRect(x2, y1, width, y2 - y1), {x3, 0}, {x2, 0});
        ramp(MakeRect(x1, y0, x2 - x1, width), {0, y0}, {0, y1});
        ramp(MakeRect(x1, y2, x2 - x1, width), {0, y3}, {0, y2});
    }
    // The corners (and a rectangle narrower than the width whole): cells of the product.
    constexpr int kCells = 8;
    const auto cells = [&](double left, double right, double bottom, double top) {
        const double w = (right - left) / kCells, ht = (top - bottom) / kCells;
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                // Coverage is sampled at the cell's centre. With width 4 a corner cell is 0.5
                // wide, and the outermost has coverage 0.25 / 4 = 1/16 each way, so 1/256 of the
                // alpha.
                const double cx = left + (i + 0.5) * w, cy = bottom + (j + 0.5) * ht;
                const double a = coverage(cx, rect.minX(), rect.maxX()) * coverage(cy, rect.minY(), rect.maxY());
                if (a <= 0) continue;
                setFillColor({color.red, color.green, color.blue, color.alpha * a});
                fillRect(MakeRect(left + i * w, bottom + j * ht, w, ht));
            }
    };
    if (x2 > x1 && y2 > y1) {
        cells(x0, x1, y0, y1);
        cells(x2, x3, y0, y1);
        cells(x0, x1, y2, y3);
        cells(x2, x3, y2, y3);
    } else {
        cells(x0, x3, y0, y3);
    }
}

// NaN is tested first because clamp would pass it through.
void TQGraphicsContext::setAlpha(double alpha) { state_.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0); }

void TQGraphicsContext::translateCTM(double tx, double ty) { concatCTM({1, 0, 0, 1, tx, ty}); }

void TQGraphicsContext::scaleCTM(double sx, double sy) { concatCTM({sx, 0, 0, sy, 0, 0}); }

void TQGraphicsContext::rotateCTM(double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    concatCTM({c, s, -s, c, 0, 0});
}

void TQGraphicsContext::concatCTM(const AffineTransform& transform) {
    // The new transform goes first: after a scale by 2, a translation by 5 moves the origin 10
    // points on the page.
    state_.ctm = TQConcatTransforms(transform, state_.ctm);
    transformChanged();
}

bool TQGraphicsContext::transformIsUsable() const {
    const AffineTransform& m = state_.ctm;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    // Finite entries can still overflow here, as 1e200 * 1e200 does, so the determinant is checked
    // too.
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && det != 0;
}

void TQGraphicsContext::endTransparencyLayer() {
    while (topIsSave()) restoreState();
    popState(true);
}

Rect TQGraphicsContext::clipBoundingBox() const { return MakeRect(-1e9, -1e9, 2e9, 2e9); }

bool TQGraphicsContext::beginPage(Size) { return false; }

bool TQGraphicsContext::endPage() { return false; }
void TQGraphicsContext::setPagesWrittenMeanwhile(bool) {}

void TQGraphicsContext::addDestination(const QString&, Point) {}

void TQGraphicsContext::addLink(const Rect&, const TQPDFLinkTarget&) {}

int TQGraphicsContext::addOutlineItem(const TQPDFOutlineItem&) { return 0; }

void TQGraphicsContext::setDocumentInformation(const TQPDFDocumentInformation&) {}

std::uint32_t TQGraphicsContext::pixelAt(int, int) const { return 0; }

bool TQGraphicsContext::writePNG(const QString&) const { return false; }

}  // namespace kavrit
