/*
 * Finds where a dragged frame or a resized edge lines up with the lines of a page.
 * possibleTrackingGuideLocations gathers those lines into a new vector, passing each through
 * TQAddTrackingGuideLocation so that a longer guide takes the place of a shorter one it covers. A
 * guide then answers for a whole frame with an offset (shouldSnapToRect), or for one edge with a
 * distance (shouldSnapRectPart), after which snapRectPart computes the resized frame. The vertical
 * flag picks the axis in all of these: position is compared across the guide, the limit along it.
 */
#include "editing/graphics/TQTrackingGuideLocation.h"

#include "strikes/TQRenderedPage.h"

#include <cmath>

namespace kavrit {

bool TQTrackingGuideLocation::shouldSnapToRect(const Rect& rect, double* delta) const {
    const double low = vertical_ ? rect.origin.y : rect.origin.x;
    const double high = vertical_ ? rect.origin.y + rect.size.height : rect.origin.x + rect.size.width;
    // Both comparisons are strict, so a frame that only touches the end of the limit doesn't snap:
    // with a limit of 0 to 100, a frame starting at 100 is refused.
    if (!(low < TQFloatRangeMax(limit_) && limit_.location < high)) return false;
    const double start = vertical_ ? rect.origin.x : rect.origin.y;
    const double length = vertical_ ? rect.size.width : rect.size.height;
    // The first line within tolerance wins, even when a later one is nearer. For a vertical guide
    // at 100, a frame at x 96 and 6 wide gives delta 4 from its left edge, although its centre,
    // 99, is 1 away.
    for (const double candidate : {start, start + 0.5 * length, start + length}) {
        if (std::abs(candidate - position_) < kTQGuideDragSnapTolerance) {
            if (delta) *delta = position_ - candidate;
            return true;
        }
    }
    return false;
}

bool TQTrackingGuideLocation::shouldSnapRectPart(std::int32_t part, const Rect& rect, double tolerance,
                                                 double* distance) const {
    // Cleared before the early returns, so 0 alone doesn't signal a hit; an edge exactly on the
    // guide gives 0 too.
    if (distance) *distance = 0;
    const TQRectEdge edge = TQRectPartEdge(part, vertical_);
    if (edge == kTQRectEdgeNone) return false;
    const TQRectEdgeSegment segment = TQRectGetEdgeSegment(edge, rect);
    const double d = std::abs(segment.position - position_);
    if (!(d < tolerance)) return false;
    if (!(segment.extent.location < TQFloatRangeMax(limit_) && limit_.location < TQFloatRangeMax(segment.extent)))
        return false;
    if (distance) *distance = d;
    return true;
}

Rect TQTrackingGuideLocation::snapRectPart(std::int32_t part, const Rect& rect, bool constrain) const {
    return TQRectSnapPartToPosition(part, vertical_, constrain, position_, rect);
}

bool TQTrackingGuideLocation::isBetterThenGuide(const TQTrackingGuideLocation& other) const {
    // Positions are compared exactly, and of two equal limits neither is better. On one line {0,
    // 100} beats {20, 50}: 100 > 50, 0 <= 20 and 100 >= 70.
    return vertical_ == other.vertical_ && position_ == other.position_ && limit_.length > other.limit_.length &&
           limit_.location <= other.limit_.location && TQFloatRangeMax(limit_) >= TQFloatRangeMax(other.limit_);
}

bool TQTrackingGuideLocation::isEqualToTrackingGuideLocation(const TQTrackingGuideLocation& other) const {
    return position_ == other.position_ && TQFloatRangesEqual(limit_, other.limit_) && vertical_ == other.vertical_;
}

void TQAddTrackingGuideLocation(TQTrackingGuideLocations& guides, const TQTrackingGuideLocation& guide) {
    for (TQTrackingGuideLocation& entry : guides) {
        if (guide.isBetterThenGuide(entry)) {
            entry = guide;
            return;
        }
    }
    // Also reached when an entry equals or covers the new guide, so several guides can share a
    // line.
    guides.push_back(guide);
}

namespace {

using Guide = TQTrackingGuideLocation;

void addRectangleGuides(TQTrackingGuideLocations& guides, const Rect& r) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    for (const double position : {x, x + 0.5 * w, x + w})
        TQAddTrackingGuideLocation(guides,
                                   Guide::trackingGuideLocationWithPositionLimitVertical(position, {y, h}, true));
    for (const double position : {y, y + 0.5 * h, y + h})
        TQAddTrackingGuideLocation(guides,
                                   Guide::trackingGuideLocationWithPositionLimitVertical(position, {x, w}, false));
}

}  // namespace

TQTrackingGuideLocations possibleTrackingGuideLocations(const TQRenderedPage& page, const QString& leftOut) {
    TQTrackingGuideLocations guides;
    const Rect& pageBounds = page.pageBounds();
    const Rect& content = page.contentBounds();
    addRectangleGuides(guides, MakeRect(0, 0, pageBounds.size.width, pageBounds.size.height));
    addRectangleGuides(guides, content);
    for (const Ref<TQRenderedFlachta>& flachta : page.flachtas()) {
        const Point origin = flachta->bounds().origin;
        for (const Ref<TQRenderedColumn>& column : flachta->columns()) {
            Rect r = column->bounds();
            // Column bounds are relative to their flachta, and the flachta's to the content area,
            // so both origins are added. With content at x 50, a flachta at 0 and a column at 20,
            // the column's left guide is at 70.
            r.origin.x += origin.x + content.origin.x;
            r.origin.y += origin.y + content.origin.y;
            addRectangleGuides(guides, r);
        }
    }
    const TQFloatRange across = TQFloatRangeMake(pageBounds.origin.x, pageBounds.size.width);
    const TQFloatRange down = TQFloatRangeMake(pageBounds.origin.y, pageBounds.size.height);
    for (const Ref<TQFloatingElementRendering>& element : page.floatingElements()) {
        // Without this, an element being dragged would meet guides made from its own frame.
        if (!leftOut.isNull() && element->identification() == leftOut) continue;
        const Rect f = element->frame();
        for (const double position : {f.minY(), f.midY(), f.maxY()})
            TQAddTrackingGuideLocation(guides,
                                       Guide::trackingGuideLocationWithPositionLimitVertical(position, across, false));
        for (const double position : {f.minX(), f.midX(), f.maxX()})
            TQAddTrackingGuideLocation(guides,
                                       Guide::trackingGuideLocationWithPositionLimitVertical(position, down, true));
    }
    return guides;
}

}  // namespace kavrit
