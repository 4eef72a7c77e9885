/*
 * Gathers tooltip and pointer zones into two lists and answers points from them. Each start
 * function empties its list and raises its valid flag before anything is added, so the caller adds
 * the zones of that pass right after it. Lowering a flag leaves the old entries answering until
 * the next start.
 */
#include "app/views/TQViewZones.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

QCursor TQQtCursorForCursor(const TQCursor& cursor) {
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

// Two opposite corners are enough while the transform keeps sides parallel to the axes. With y
// mapped to 100 - y, origin (10, 20) and size 30 by 5 give the corners (10, 80) and (40, 75),
// hence origin (10, 75) and the same size.
Rect TQTransformedRect(const AffineTransform& t, const Rect& r) {
    const Point a = t.apply(r.origin), b = t.apply({r.maxX(), r.maxY()});
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TQViewZones::startTooltips() {
    tooltips_.clear();
    tooltipsValid_ = true;
}

void TQViewZones::addTooltips(const TQViewFeatureZoneList& zones, const AffineTransform& toView) {
    for (const Ref<const TQViewFeatureZone>& zone : zones) {
        if (!zone || zone->featureType() != TQViewFeatureZone::kTooltip) continue;
        const auto& tip = static_cast<const TQTooltipRect&>(*zone);
        // The entry keeps a bare pointer, so the owner must outlive it; an owner of another type
        // is skipped.
        if (const auto* owner = dynamic_cast<const TQTooltipOwner*>(tip.tooltipOwner()))
            tooltips_.push_back({TQTransformedRect(toView, tip.rect()), owner});
    }
}

QString TQViewZones::toolTipAtPoint(Point point) const {
    for (const TooltipZone& zone : tooltips_)
        if (zone.rect.containsPoint(point)) return zone.owner->stringForToolTip(point);
    return {};
}

void TQViewZones::startCursorRects() {
    cursorRects_.clear();
    cursorRectsValid_ = true;
}

void TQViewZones::addCursorZonesToView(const TQViewFeatureZoneList& zones, const AffineTransform& toView,
                                       TQRenderingView* view, const Rect& limit) {
    for (const Ref<const TQViewFeatureZone>& zone : zones) {
        if (!zone || zone->featureType() != TQViewFeatureZone::kCursor) continue;
        const auto& shape = static_cast<const TQCursorRect&>(*zone);
        TQCursorRect(shape.cursorType(), TQTransformedRect(toView, shape.rect())).addToView(view, limit);
    }
}

// The result points into the list, so it must not be kept across addCursorRect or
// startCursorRects.
const TQCursor* TQViewZones::cursorAtPoint(Point point) const {
    for (const CursorZone& zone : cursorRects_)
        if (zone.rect.containsPoint(point)) return &zone.cursor;
    return nullptr;
}

}  // namespace kavrit
