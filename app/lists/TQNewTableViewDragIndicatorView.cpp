// The drop indicator's drawing.

#include "app/lists/TQNewTableViewDragIndicatorView.h"

#include "app/controls/TQControlDrawing.h"
#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

// Paints one of two shapes, chosen by the relative position, or nothing when there is no drop. The
// indent moves the left end of either shape, and the size of the widget gives the rest. Mouse
// events pass through to the widgets beneath.
TQNewTableViewDragIndicatorView::TQNewTableViewDragIndicatorView(QWidget* parent) : TQView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQNewTableViewDragIndicatorView::setHilight(bool hilight) {
    if (hilight == hilight_) return;
    hilight_ = hilight;
    update();
}

void TQNewTableViewDragIndicatorView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    (void)dirtyRect;
    const Rect bounds = MakeRect(0, 0, width(), height());
    context.setStrokeColor(indicatorColor());
    context.setLineWidth(2);
    if (relative_ == TQNewTableViewDragPosition::Relative::on) {
        // The inset of 1 keeps the stroke of width 2 inside the widget: at width 200, height 20
        // and indent 24 the rectangle runs from 25 to 199 and from 1 to 19.
        const Rect r =
            MakeRect(bounds.minX() + indent_ + 1, bounds.minY() + 1, bounds.width() - indent_ - 2, bounds.height() - 2);
        if (hilight_) {
            context.setFillColor({0, 0, 0, 0.1});
            TQFillRoundedRect(context, r, 4);
        }
        TQStrokeRoundedRect(context, r, 4);
        return;
    }
    if (relative_ == TQNewTableViewDragPosition::Relative::none) return;
    const double midY = bounds.minY() + bounds.height() / 2;
    const Rect circle =
        MakeRect(bounds.minX() + indent_ - 4, midY - kCircleDiameter / 2, kCircleDiameter, kCircleDiameter);
    context.beginPath();
    context.addEllipseInRect(circle);
    context.strokePath();
    context.beginPath();
    // The line starts 1 inside the circle's right edge, where the ring's stroke begins, so no gap
    // shows: at indent 24 the circle spans 20 to 28 and the line starts at 27.
    context.moveTo(MakePoint(circle.maxX() - 1, midY));
    context.lineTo(MakePoint(bounds.maxX(), midY));
    context.strokePath();
}

}  // namespace kavrit
