/*
 * Draws one border line of the page picture with a grip handle at its middle. Everything is
 * measured along the line's axis from startPoint_, so one drawing path serves horizontal and
 * vertical borders. The layers go from back to front: red extensions, selection band, the line in
 * two pieces around the handle, then the grip.
 */
#include "app/pagesetup/TQPageWidgetBorder.h"

#include "strikes/TQStrokeDrawing.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

namespace kavrit {

namespace {

constexpr std::int32_t kSolid = 1;
constexpr std::int32_t kDashed = 4;  // dash-3
constexpr TQRGBColor kSelectionBlue{56 / 255.0, 117 / 255.0, 215 / 255.0};
constexpr TQRGBColor kExtensionRed{1, 190 / 255.0, 188 / 255.0};
constexpr TQRGBColor kDisabledGrey{197 / 255.0, 197 / 255.0, 197 / 255.0};

}  // namespace

void TQPageWidgetBorder::setStart(Point start, double length, double prefixLength, double suffixLength) {
    startPoint_ = start;
    length_ = length;
    prefixLength_ = prefixLength;
    suffixLength_ = suffixLength;
}

Rect TQPageWidgetBorder::handleFrame() const {
    const Point s = startPoint_;
    // The handle is 11 along the line and 5 across it, centred on both. A horizontal line from
    // (10, 20) of length 100 has its handle at x 54.5 to 65.5 and y 17.5 to 22.5.
    if (isHorizontal_) return MakeRect(s.x + length_ / 2 - 5.5, s.y - 2.5, 11, 5);
    return MakeRect(s.x - 2.5, s.y + length_ / 2 - 5.5, 5, 11);
}

Point TQPageWidgetBorder::referencePoint() const {
    const Rect h = handleFrame();
    return MakePoint(h.midX(), h.midY());
}

void TQPageWidgetBorder::drawInContext(TQGraphicsContext& context) const {
    const Point s = startPoint_;
    // A point at a distance along the line's axis.
    const auto along = [&](double d) { return isHorizontal_ ? MakePoint(s.x + d, s.y) : MakePoint(s.x, s.y + d); };
    const TQStrokeDrawingOptions options{.onScreen = true};
    // A disabled border is only a grey dashed line, unbroken since no handle is drawn, whatever
    // its selection or extensions.
    if (!enabled_) {
        TQDrawStroke(&context, kDashed, kDisabledGrey, options, 1, s, along(length_));
        return;
    }
    if (prefixLength_ > 0 || suffixLength_ > 0) {
        const TQGraphicsStateScope scope(context);
        if (prefixLength_ > 0) TQDrawStroke(&context, kDashed, kExtensionRed, options, 1, along(-prefixLength_), s);
        if (suffixLength_ > 0)
            TQDrawStroke(&context, kDashed, kExtensionRed, options, 1, along(length_), along(length_ + suffixLength_));
    }
    // Three units wide and drawn before the line itself, so the blue shows on both sides of it.
    if (selected_) {
        const TQGraphicsStateScope scope(context);
        context.setStrokeColor({kSelectionBlue.Red, kSelectionBlue.Green, kSelectionBlue.Blue, 1});
        context.setLineWidth(3);
        context.setLineCap(TQLineCap::square);
        context.setLineDash({});
        context.beginPath();
        context.moveTo(s);
        context.lineTo(along(length_));
        context.strokePath();
    }
    const Rect h = handleFrame();
    // The handle's ends as distances from the start: for length 100 they are 44.5 and 55.5,
    // leaving pieces 0 to 44.5 and 55.5 to 100. At length 11 or less both tests below fail and
    // only the handle remains.
    const double gapStart = isHorizontal_ ? h.minX() - s.x : h.minY() - s.y;
    const double gapEnd = isHorizontal_ ? h.maxX() - s.x : h.maxY() - s.y;
    {
        const TQGraphicsStateScope scope(context);
        const TQRGBColor color{borderColor_.Red, borderColor_.Green, borderColor_.Blue};
        const std::int32_t type = isDashed_ ? kDashed : kSolid;
        if (gapStart > 0) TQDrawStroke(&context, type, color, options, 1, s, along(gapStart));
        if (gapEnd < length_) TQDrawStroke(&context, type, color, options, 1, along(gapEnd), along(length_));
    }
    const TQGraphicsStateScope scope(context);
    if (selected_) {
        context.setFillColor({kSelectionBlue.Red, kSelectionBlue.Green, kSelectionBlue.Blue, 1});
        context.beginPath();
        // The disc, 13 across, is larger than the handle and covers the gap; the grip is then
        // white to stand out on it.
        context.addEllipseInRect(MakeRect(h.midX() - 6.5, h.midY() - 6.5, 13, 13));
        context.fillPath();
        context.setFillColor({1, 1, 1, 1});
    } else {
        context.setFillColor({0, 0, 0, 1});
    }
    if (isHorizontal_) {
        // Two bars of 7 by 1, inset 2 at each end (2 + 7 + 2 = 11) and lying in the second and
        // fourth of the handle's 5 rows.
        const Rect grip[] = {MakeRect(h.minX() + 2, h.minY() + 1, 7, 1), MakeRect(h.minX() + 2, h.minY() + 3, 7, 1)};
        context.fillRects(grip, 2);
    } else {
        const Rect grip[] = {MakeRect(h.minX() + 1, h.minY() + 2, 1, 7), MakeRect(h.minX() + 3, h.minY() + 2, 1, 7)};
        context.fillRects(grip, 2);
    }
}

}  // namespace kavrit
