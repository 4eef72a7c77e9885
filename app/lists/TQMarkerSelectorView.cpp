// The marker selector.

#include "app/lists/TQMarkerSelectorView.h"

#include "platform/graphics/TQGraphicsContext.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QMouseEvent>

#include <cmath>

namespace kavrit {

namespace {

// The values 0 to 8, with 0 standing for no marker.
constexpr int kBitCount = 9;

// Nine bits of 13 points make 117, and the eight spaces between them are two gaps each. A gap of 4
// gives 181, the width of the size hint.
double stripWidth(double gap) { return 16 * gap + 117; }

}  // namespace

TQMarkerSelectorView::TQMarkerSelectorView(QWidget* parent) : TQView(parent) {
    marker_ = TQMarkerType::markerTypeWithValue(0);
}

// Markers are compared by pointer here and in drawRect, which relies on markerTypeWithValue giving
// the same object for the same value.
void TQMarkerSelectorView::setMarker(const TQMarkerType* marker) {
    if (marker == marker_) return;
    marker_ = marker;
    update();
}

// Tried from the widest down: at a width of 160, gaps 4 and 3 need 181 and 165, so the gap is 2
// with 149.
double TQMarkerSelectorView::gap() const {
    for (double g : {4.0, 3.0, 2.0, 1.0})
        if (stripWidth(g) <= width()) return g;
    return 0;
}

// With a width of 181 and a gap of 4, the hit rectangles run 0 to 17, 17 to 38, and so on to 164
// to 181: the two end bits have a gap on their inner side only. The drawing rectangle leaves the
// gaps out, so bit 1 is drawn at 21, one point above the middle.
QRectF TQMarkerSelectorView::markerBitRect(std::int32_t value, QSizeF exactSize) const {
    const double g = gap();
    const double start = width() - stripWidth(g);
    const double midY = height() / 2.0;
    const double t = value;
    if (!exactSize.isEmpty())
        return QRectF(start + (2 * g + kBitSize) * t, midY - exactSize.height() / 2 - 1, exactSize.width(),
                      exactSize.height());
    const double x = value == 0 ? start : start + (2 * g + kBitSize) * t - g;
    double w = kBitSize;
    if (value != 0) w += g;
    if (value != 8) w += g;
    return QRectF(x, midY - 10, w, 20);
}

// A point on the edge shared by two bits belongs to the lower value, as it is tested first.
const TQMarkerType* TQMarkerSelectorView::hitTestMarkerBit(QPointF point) const {
    for (std::int32_t value = 0; value < kBitCount; ++value)
        if (markerBitRect(value).contains(point)) return TQMarkerType::markerTypeWithValue(value);
    return nullptr;
}

// A new tracked marker starts as pressed in; null ends the tracking.
void TQMarkerSelectorView::setTrackedMarker(const TQMarkerType* marker) {
    tracked_ = marker;
    trackingIn_ = marker != nullptr;
    update();
}

// Redraws only when the pointer crosses the edge of the tracked bit, not on each move.
void TQMarkerSelectorView::setTrackingIn(bool in) {
    if (!tracked_ || in == trackingIn_) return;
    trackingIn_ = in;
    update();
}

void TQMarkerSelectorView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setTrackedMarker(hitTestMarkerBit(event->position()));
}

void TQMarkerSelectorView::mouseMoveEvent(QMouseEvent* event) {
    setTrackingIn(tracked_ && hitTestMarkerBit(event->position()) == tracked_);
}

void TQMarkerSelectorView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Worked out before the tracking is cleared, which resets tracked_.
    const TQMarkerType* picked = tracked_ && hitTestMarkerBit(event->position()) == tracked_ ? tracked_ : nullptr;
    setTrackedMarker(nullptr);
    if (!picked) return;
    setMarker(picked);
    emit markerChosen(picked);
}

void TQMarkerSelectorView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    (void)dirtyRect;
    const QSizeF bit(kBitSize, kBitSize);
    for (std::int32_t value = 0; value < kBitCount; ++value) {
        const TQMarkerType* type = TQMarkerType::markerTypeWithValue(value);
        const QRectF r = markerBitRect(value, bit);
        const Rect circle = MakeRect(r.x(), r.y(), r.width(), r.height());
        if (value == 0) {
            // No marker: a grey ring crossed by a slash.
            context.setStrokeColor({0.55, 0.55, 0.55, 1});
            context.setLineWidth(1);
            context.beginPath();
            context.addEllipseInRect(MakeRect(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
            context.strokePath();
            context.beginPath();
            context.moveTo(MakePoint(r.left() + 3, r.bottom() - 3));
            context.lineTo(MakePoint(r.right() - 3, r.top() + 3));
            context.strokePath();
        } else {
            const TQRGBAColor c = type->nsColor();
            context.setFillColor({c.Red, c.Green, c.Blue, 1});
            context.beginPath();
            context.addEllipseInRect(circle);
            context.fillPath();
        }
        // The ring and the pressed shade are painted after the bit, so that they lie on top of it.
        if (type == marker_) {
            // The chosen bit: a dark ring around it.
            context.setStrokeColor({0.2, 0.2, 0.2, 1});
            context.setLineWidth(1.5);
            context.beginPath();
            // Outset by 1.5 with a line of 1.5, the ring covers 0.75 to 2.25 points outside the
            // bit, leaving a thin space between them.
            context.addEllipseInRect(MakeRect(r.x() - 1.5, r.y() - 1.5, r.width() + 3, r.height() + 3));
            context.strokePath();
        }
        if (type == tracked_ && trackingIn_) {
            context.setFillColor({0, 0, 0, 0.5});
            context.beginPath();
            context.addEllipseInRect(circle);
            context.fillPath();
        }
    }
}

}  // namespace kavrit
