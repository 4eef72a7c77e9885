// The rich-text field's frame: following the viewport of the scroll view it is the widget of, and
// the focus ring drawn inside the mask of a fixed frame.

#include "app/views/TQHooterView.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace kavrit {

namespace {

// Adjusts the field's frame and triggers text flow when the viewport around it is resized, and
// strokes the focus ring. At most one viewport is observed through an event filter, so the lookup
// must run again when the parent changes.
constexpr double kFocusRingWidth = 2.0;

}  // namespace

void TQHooterView::observeEnclosingScrollFrame() {
    QWidget* viewport = parentWidget();
    auto* scroll = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    // A parent that is not its scroll area's own viewport counts as none, so the old filter still
    // comes off below.
    if (!scroll || scroll->viewport() != viewport) viewport = nullptr;
    if (viewport == observedViewport_) return;
    if (observedViewport_) observedViewport_->removeEventFilter(this);
    observedViewport_ = viewport;
    if (viewport) viewport->installEventFilter(this);
}

bool TQHooterView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == observedViewport_ && event->type() == QEvent::Resize) enclosingScrollFrameChanged();
    return TQView::eventFilter(watched, event);
}

void TQHooterView::enclosingScrollFrameChanged() {
    adjustFrame();
    triggerTextFlow();
}

void TQHooterView::drawFocusRingMask(TQGraphicsContext& context) {
    const Rect mask = focusRingMaskBounds();
    if (mask.isEmpty() || !hasFocus()) return;
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const TQGraphicsStateScope state(context);
    context.setStrokeColor({highlight.redF(), highlight.greenF(), highlight.blueF(), 1});
    context.setLineWidth(kFocusRingWidth);
    // A stroke is centred on its path, so half the width keeps it inside the mask: a mask 100 wide
    // gets a rectangle 98 wide.
    const double inset = kFocusRingWidth / 2;
    context.strokeRect(
        MakeRect(mask.minX() + inset, mask.minY() + inset, mask.width() - 2 * inset, mask.height() - 2 * inset));
}

}  // namespace kavrit
