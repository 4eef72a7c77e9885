/*
 * Draws the box behind a text field and lets the views inside find it. The divider setters store a
 * rounded position and ask for a repaint, and drawRect turns the stored positions into lines, so
 * nothing is drawn at the time of setting. A resize is passed on as a signal once the base class
 * has dealt with it.
 */
#include "app/views/TQKavritFieldFrameView.h"

#include "app/controls/TQImageAdditions.h"
#include "app/controls/TQInterfaceColors.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <cmath>

namespace kavrit {

TQKavritFieldFrameView::TQKavritFieldFrameView(QWidget* parent) : TQPseudoAutoresizingView(parent) {}

void TQKavritFieldFrameView::setLeftDividerPosition(double position) {
    leftDividerPosition_ = double(std::round(float(position)));
    update();
}

void TQKavritFieldFrameView::setRightDividerPosition(double position) {
    rightDividerPosition_ = double(std::round(float(position)));
    update();
}

void TQKavritFieldFrameView::resizeEvent(QResizeEvent* event) {
    TQPseudoAutoresizingView::resizeEvent(event);
    emit resized();
}

void TQKavritFieldFrameView::drawRect(TQGraphicsContext& context, const Rect&) {
    const double w = width(), h = height();
    // Half a point in from the edges, so the one-point line covers the outermost point exactly,
    // from 0 to 1, instead of being half cut off.
    const Rect outline = MakeRect(0.5, 0.5, w - 1, h - 1);
    const TQGraphicsStateScope state(context);
    context.setLineWidth(1);
    context.beginPath();
    if (rightDividerPosition_ > 0)
        TQAddPartiallyRoundedRect(context, outline, 4, 3);
    else
        context.addRect(outline);
    context.setFillColor({1, 1, 1, 1});
    context.setStrokeColor(fieldBorderColor());
    context.drawPath(TQPathDrawingMode::fillStroke);
    auto divider = [&](double x) {
        context.beginPath();
        context.moveTo({x, 0});
        context.lineTo({x, h});
        context.drawPath(TQPathDrawingMode::stroke);
    };
    // The half point centres the line on a whole point: a left position of 20 gives x 20.5, which
    // covers 20 to 21.
    if (leftDividerPosition_ > 0) divider(leftDividerPosition_ + 0.5);
    // Measured from the right edge: 24 in a width of 200 gives x 175.5, which covers 175 to 176.
    if (rightDividerPosition_ != 0) divider(w - rightDividerPosition_ - 0.5);
}

TQKavritFieldFrameView* TQEnclosingKavritFieldFrameView(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<TQKavritFieldFrameView*>(w)) return frame;
    return nullptr;
}

}  // namespace kavrit
