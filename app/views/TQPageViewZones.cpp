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

Rect transformedRect(const AffineTransform& t, const Rect& r) {
    const Point a = t.apply(r.origin), b = t.apply({r.maxX(), r.maxY()});
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Qt's own shapes stand in for the pictures of the edge and resize cursors.
QCursor qtCursor(const TQCursor& cursor) {
    switch (cursor.cursorType) {
    case kTQCursorPointingHand: return Qt::PointingHandCursor;
    case kTQCursorIBeam: return Qt::IBeamCursor;
    case kTQCursorColumnEdge: return Qt::SplitHCursor;
    case kTQCursorRowEdge: return Qt::SplitVCursor;
    case kTQCursorTableLeadingSpaceRTL:
    case kTQCursorTableLeadingSpaceLTR:
    case kTQCursorHorizontalPicture: return Qt::SizeHorCursor;
    case kTQCursorVerticalPicture: return Qt::SizeVerCursor;
    case kTQCursorResizeTopLeftBottomRight: return Qt::SizeFDiagCursor;
    case kTQCursorResizeTopRightBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

AffineTransform paneTransform(const TQPageViewMeasurements& m) {
    return {m.annotationsPaneScale,      0, 0, m.annotationsPaneScale, m.annotationsPaneRect.minX(),
            m.annotationsPaneRect.minY()};
}

}  // namespace

void TQPageView::invalidateFeatureZones() {
    tooltipsValid_ = false;
    cursorRectsValid_ = false;
}

void TQPageView::setupTooltips() {
    if (tooltipsValid_) return;
    tooltips_.clear();
    const auto add = [this](const TQViewFeatureZoneList& zones, const AffineTransform& toView) {
        for (const Ref<const TQViewFeatureZone>& zone : zones) {
            if (!zone || zone->featureType() != TQViewFeatureZone::kTooltip) continue;
            const auto& tip = static_cast<const TQTooltipRect&>(*zone);
            if (const auto* owner = dynamic_cast<const TQTooltipOwner*>(tip.tooltipOwner()))
                tooltips_.push_back({transformedRect(toView, tip.rect()), owner});
        }
    };
    TQViewFeatureZoneList zones;
    pageRendering().addViewFeatureZones(zones, {0, 0}, nullptr);
    add(zones, pageRenderingTransform());
    if (TQAnnotationsPane* pane = annotationsPane()) {
        zones.clear();
        pane->addViewFeatureZones(zones, nullptr);
        add(zones, paneTransform(measurements()));
    }
    tooltipsValid_ = true;
}

void TQPageView::addCursorRect(const Rect& rect, const TQCursor& cursor) { cursorRects_.push_back({rect, cursor}); }

void TQPageView::resetCursorRects() {
    cursorRects_.clear();
    cursorRectsValid_ = true;
    if (!rendering_ || height() <= 0) return;
    TQRenderingDelegate* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    const Rect limit = MakeRect(0, 0, width(), height());
    const auto add = [this, &limit](const TQViewFeatureZoneList& zones, const AffineTransform& toView) {
        for (const Ref<const TQViewFeatureZone>& zone : zones) {
            if (!zone || zone->featureType() != TQViewFeatureZone::kCursor) continue;
            const auto& shape = static_cast<const TQCursorRect&>(*zone);
            TQCursorRect(shape.cursorType(), transformedRect(toView, shape.rect())).addToView(this, limit);
        }
    };
    const AffineTransform toView = pageRenderingTransform();
    TQViewFeatureZoneList zones;
    rendering_->addViewFeatureZones(zones, {0, 0}, delegate);
    add(zones, toView);
    if (TQAnnotationsPane* pane = annotationsPane()) {
        zones.clear();
        pane->addViewFeatureZones(zones, delegate);
        add(zones, paneTransform(measurements()));
    }
    TQCursorRect(kTQCursorIBeam, transformedRect(toView, rendering_->contentBounds())).addToView(this, limit);
}

QString TQPageView::toolTipAtPoint(Point point) {
    setupTooltips();
    for (const TooltipZone& zone : tooltips_)
        if (zone.rect.containsPoint(point)) return zone.owner->stringForToolTip(point);
    return {};
}

const TQCursor* TQPageView::cursorAtPoint(Point point) {
    if (!cursorRectsValid_) resetCursorRects();
    for (const CursorZone& zone : cursorRects_)
        if (zone.rect.containsPoint(point)) return &zone.cursor;
    return nullptr;
}

// ---- the document view's hover

bool TQTextDocumentView::showToolTipOfPageView(const QHelpEvent& help) {
    const Point point = convertPointFromWidget(help.pos());
    TQPageView* page = pageViewAtLocalPoint(point, false);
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
        if (!showToolTipOfPageView(*static_cast<QHelpEvent*>(event))) event->ignore();
        return true;
    }
    return TQView::event(event);
}

void TQTextDocumentView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) updateCursorOverPageView(event->position());
    TQView::mouseMoveEvent(event);
}

void TQTextDocumentView::updateCursorOverPageView(QPointF position) {
    TQPageView* page = pageViewAtLocalPoint(convertPointFromWidget(position), false);
    const TQCursor* shape =
        page ? page->cursorAtPoint(page->convertPointFromWidget(page->mapFrom(this, position))) : nullptr;
    setCursor(shape ? qtCursor(*shape) : QCursor(Qt::ArrowCursor));
}

}  // namespace kavrit
