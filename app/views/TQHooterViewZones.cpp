// The rich-text field's tooltips and pointer shapes, from the feature zones of its laid-out box,
// as the page view collects its own.

#include "app/views/TQHooterView.h"

#include <QMouseEvent>

namespace kavrit {

void TQHooterView::setupTooltips() {
    if (zones_.tooltipsValid()) return;
    // Started before the test for a box, so a field without a layout also begins a new set and
    // simply adds no zones to it.
    zones_.startTooltips();
    if (!strikeBox_) return;
    TQViewFeatureZoneList zones;
    strikeBox_->addViewFeatureZones(zones, {0, 0}, this);
    zones_.addTooltips(zones, AffineTransform{});
}

// Collects the zones afresh, limited to the visible part. The I-beam goes in last over that whole
// part, so points outside the box's own zones still have a shape; a field with nothing visible
// gets no shapes.
void TQHooterView::resetCursorRects() {
    zones_.startCursorRects();
    const Rect visible = convertRectFromWidget(QRectF(visibleRegion().boundingRect()));
    if (visible.width() <= 0) return;
    if (strikeBox_) {
        TQViewFeatureZoneList zones;
        strikeBox_->addViewFeatureZones(zones, {0, 0}, this);
        TQViewZones::addCursorZonesToView(zones, AffineTransform{}, this, visible);
    }
    TQCursorRect(kTQCursorIBeam, visible).addToView(this, visible);
}

QString TQHooterView::toolTipAtPoint(Point point) {
    setupTooltips();
    return zones_.toolTipAtPoint(point);
}

const TQCursor* TQHooterView::cursorAtPoint(Point point) {
    // Built on demand, so the first pointer move after the shapes become invalid pays for the new
    // collection.
    if (!zones_.cursorRectsValid()) resetCursorRects();
    return zones_.cursorAtPoint(point);
}

void TQHooterView::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the shape stays as it was, so it does not flicker during a drag.
    if (event->buttons() == Qt::NoButton) {
        const TQCursor* shape = enabled_ ? cursorAtPoint(convertPointFromWidget(event->position())) : nullptr;
        setCursor(shape ? TQQtCursorForCursor(*shape) : QCursor(Qt::ArrowCursor));
    }
    TQView::mouseMoveEvent(event);
}

}  // namespace kavrit
