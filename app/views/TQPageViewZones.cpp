// The tooltips and pointer shapes of a page view, from the feature zones of its rendering and of
// its annotations pane; and the document view's hover, which asks the page view under the pointer
// (page views let the mouse through to the document view).

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"

#include "maps/TQAnnotationsPane.h"

#include "strikes/TQViewFeatureZone.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Scales a pane point, then moves it to the pane's origin in the view. At origin (600, 20) and
// scale 0.5, (100, 40) becomes (650, 40). The mouse-over update does the inverse for the pointer.
AffineTransform paneTransform(const TQPageViewMeasurements& m) {
    return {m.annotationsPaneScale,      0, 0, m.annotationsPaneScale, m.annotationsPaneRect.minX(),
            m.annotationsPaneRect.minY()};
}

}  // namespace

// Nothing is rebuilt here; the next tooltip or cursor query does it, so repeated calls cost
// little.
void TQPageView::invalidateFeatureZones() {
    zones_.invalidateTooltips();
    zones_.invalidateCursorRects();
}

void TQPageView::setupTooltips() {
    if (zones_.tooltipsValid()) return;
    zones_.startTooltips();
    TQViewFeatureZoneList zones;
    pageRendering().addViewFeatureZones(zones, {0, 0}, nullptr);
    zones_.addTooltips(zones, pageRenderingTransform());
    if (TQAnnotationsPane* pane = annotationsPane()) {
        // The page's zones are already added. Left in the list, they would be added again under
        // the pane's transform.
        zones.clear();
        pane->addViewFeatureZones(zones, nullptr);
        zones_.addTooltips(zones, paneTransform(measurements()));
    }
}

void TQPageView::addCursorRect(const Rect& rect, const TQCursor& cursor) { zones_.addCursorRect(rect, cursor); }

void TQPageView::resetCursorRects() {
    zones_.startCursorRects();
    if (!rendering_ || height() <= 0) return;
    TQRenderingDelegate* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    const Rect limit = MakeRect(0, 0, width(), height());
    const AffineTransform toView = pageRenderingTransform();
    TQViewFeatureZoneList zones;
    // The overlay's line first: the first zone holding the point wins.
    if (hooterOverlay_) {
        hooterOverlay_->addViewFeatureZones(zones);
        // The identity transform, because the overlay gives its zones in view coordinates; the
        // page's and the pane's need their own.
        TQViewZones::addCursorZonesToView(zones, AffineTransform{}, this, limit);
        zones.clear();
    }
    rendering_->addViewFeatureZones(zones, {0, 0}, delegate);
    TQViewZones::addCursorZonesToView(zones, toView, this, limit);
    if (TQAnnotationsPane* pane = annotationsPane()) {
        zones.clear();
        pane->addViewFeatureZones(zones, delegate);
        TQViewZones::addCursorZonesToView(zones, paneTransform(measurements()), this, limit);
    }
    // The I-beam goes last and covers the whole content, so it applies only where no earlier zone
    // holds the point. Added sooner, it would hide the shapes of the zones inside the text.
    TQCursorRect(kTQCursorIBeam, TQTransformedRect(toView, rendering_->contentBounds())).addToView(this, limit);
}

QString TQPageView::toolTipAtPoint(Point point) {
    setupTooltips();
    return zones_.toolTipAtPoint(point);
}

const TQCursor* TQPageView::cursorAtPoint(Point point) {
    if (!zones_.cursorRectsValid()) resetCursorRects();
    return zones_.cursorAtPoint(point);
}

// ---- the document view's hover

bool TQTextDocumentView::showToolTipOfPageView(const QHelpEvent& help) {
    const Point point = convertPointFromWidget(help.pos());
    TQPageView* page = pageViewAtLocalPoint(point, false);
    // Two steps: mapFrom takes the position from this widget to the page's widget, then the page
    // converts it to its own view coordinates.
    const QString text =
        page ? page->toolTipAtPoint(page->convertPointFromWidget(page->mapFrom(this, help.pos()))) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(help.globalPos(), text, this);
    return true;
}

bool TQTextDocumentView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Ignoring the event lets Qt offer it to the parent widget. It counts as handled here
        // either way, so the base class does not see it.
        if (!showToolTipOfPageView(*static_cast<QHelpEvent*>(event))) event->ignore();
        return true;
    }
    return TQView::event(event);
}

void TQTextDocumentView::mouseMoveEvent(QMouseEvent* event) {
    // With a button down, the hover target and the pointer shape stay as they were.
    if (event->buttons() == Qt::NoButton) updateCursorOverPageView(event->position());
    TQView::mouseMoveEvent(event);
}

void TQTextDocumentView::updateCursorOverPageView(QPointF position) {
    TQPageView* page = pageViewAtLocalPoint(convertPointFromWidget(position), false);
    // The page left behind gets no more moves, so its highlight and waiting popup are cleared
    // here, before the new page is recorded.
    if (mouseOverPage_ && mouseOverPage_ != page) mouseOverPage_->clearMouseOverTracking();
    mouseOverPage_ = page;
    const Point inPage = page ? page->convertPointFromWidget(page->mapFrom(this, position)) : Point{};
    if (page) page->mouseOverUpdateWithPoint(inPage);
    const TQCursor* shape = page ? page->cursorAtPoint(inPage) : nullptr;
    setCursor(shape ? TQQtCursorForCursor(*shape) : QCursor(Qt::ArrowCursor));
}

void TQTextDocumentView::leaveEvent(QEvent* event) {
    // Without this, a popup scheduled just before the pointer left could still open.
    if (mouseOverPage_) mouseOverPage_->clearMouseOverTracking();
    mouseOverPage_ = nullptr;
    TQView::leaveEvent(event);
}

}  // namespace kavrit
