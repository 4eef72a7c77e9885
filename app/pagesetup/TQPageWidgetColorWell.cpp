/*
 * Both controls draw one of a few prepared images in their frame and follow a press with the
 * shared tracking loop, switching their look as the pointer crosses the frame's edge. A change of
 * look asks the owner to redraw that frame, and setting the same look again asks for nothing. The
 * button hands the outcome of a click to its caller, while the well acts on it itself: it selects
 * itself and links its colour to the panel.
 */
#include "app/pagesetup/TQPageWidgetColorWell.h"

#include "app/services/TQView.h"

#include "base/TQValueTypes.h"

#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

// ---- TQElementButton

TQElementButton::TQElementButton(const QString& baseImageName, TQPageWidgetElementOwner& owner)
    : baseImageName_(baseImageName), owner_(owner),
      normal_(TQInterfaceImage::named(baseImageName + QStringLiteral("_n"))),
      over_(TQInterfaceImage::named(baseImageName + QStringLiteral("_mo"))),
      pressedImage_(TQInterfaceImage::named(baseImageName + QStringLiteral("_h"))), frame_{{}, normal_.size()} {}

void TQElementButton::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    owner_.setNeedsDisplayInRect(frame_);
}

void TQElementButton::setMouseOver(bool over) {
    if (over == mouseOver_) return;
    mouseOver_ = over;
    owner_.setNeedsDisplayInRect(frame_);
}

void TQElementButton::drawInContext(TQGraphicsContext& context) const {
    const TQInterfaceImage& image = pressed_ ? pressedImage_ : mouseOver_ ? over_ : normal_;
    image.drawInRect(context, frame_);
}

bool TQElementButton::trackMouse(const TQMouseEvent&) {
    setPressed(true);
    // The loop reports drags alone, so the press is set before it: a click without movement leaves
    // pressed_ true and counts.
    TQTrackPageWidgetMouse(owner_.pictureView(), [&](Point p) { setPressed(frame_.containsPoint(p)); });
    // Read before the look is reset, which would wipe the answer.
    const bool clicked = pressed_;
    setPressed(false);
    return clicked;
}

// ---- TQPageWidgetColorWell

TQPageWidgetColorWell::TQPageWidgetColorWell(TQPageWidgetElementOwner& owner)
    : owner_(owner), normal_(TQInterfaceImage::named(QStringLiteral("page_widget_color_well_n"))),
      hilightedImage_(TQInterfaceImage::named(QStringLiteral("page_widget_color_well_h"))), frame_{{}, normal_.size()} {
}

void TQPageWidgetColorWell::setFrame(const Rect& frame) { frame_.origin = frame.origin; }

void TQPageWidgetColorWell::setColor(const QColor& color) {
    color_ = color;
    // Linking also shows the panel, so a well that is not selected just stores the colour.
    if (selected_) owner_.linkToColorPanel(color_);
}

void TQPageWidgetColorWell::setHilight(bool hilight) {
    if (hilight == hilighted_) return;
    hilighted_ = hilight;
    owner_.setNeedsDisplayInRect(frame_);
}

void TQPageWidgetColorWell::drawInContext(TQGraphicsContext& context) {
    (hilighted_ ? hilightedImage_ : normal_).drawInRect(context, frame_);
}

double TQPageWidgetColorWell::hitTest(Point point) const {
    return frame_.containsPoint(point) ? NSRectArea(frame_) : 0;
}

void TQPageWidgetColorWell::trackMouse(const TQMouseEvent&) {
    owner_.deselectAllButMe(*this);
    setHilight(true);
    bool inside = true;
    TQTrackPageWidgetMouse(owner_.pictureView(), [&](Point p) {
        inside = frame_.containsPoint(p);
        setHilight(inside);
    });
    setHilight(false);
    // A release outside also drops a selection the well had before this press.
    setSelected(inside);
    if (inside) owner_.linkToColorPanel(color_);
}

}  // namespace kavrit
