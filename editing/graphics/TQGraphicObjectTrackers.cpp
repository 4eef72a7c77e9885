/*
 * Turns mouse points into a new position or frame for a graphic element, and draws and measures
 * the handles it is resized by. A step takes the point into the view showing the page or element,
 * through an inverted transform into page space, lets guides adjust the result and hands it to the
 * editor. The drag tracker sets a position; the resize tracker sets a whole frame, read afresh
 * from the editor at each step. Starting opens the editor's manipulation session and stopTracking
 * removes the guides and closes it, so the two must be paired.
 */
#include "editing/graphics/TQGraphicObjectTrackers.h"

#include "editing/TQEditingUtilities.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"
#include "strikes/TQViewFeatureZone.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The page overlap a dragged element keeps.
constexpr double kPageOverlapInset = 1.0;
// A handle's square and line, in device pixels.
constexpr double kHandleSide = 7;
constexpr double kHandleLineWidth = 2;
// How far the handles draw past their rectangle: half a square and half its line, and half a
// pixel as the centres are rounded to whole device pixels.
constexpr double kHandleReach = kHandleSide / 2 + kHandleLineWidth / 2 + 0.5;
// The reach is 3.5 + 1 + 0.5 = 5 pixels. A larger side or line width raises it, and the build
// stops here once it exceeds what the overlay drawing allows for.
static_assert(kHandleReach <= kTQEditorOverlayReach, "the drawing of an object's overlays holds the handles");
constexpr TQContextColor kHandleFill{1, 1, 1, 1};
constexpr TQContextColor kHandleStroke{0.14901961386203766, 0.4470588266849518, 0.95686274766922, 1};

// The best guide of each axis: a later one replaces the best only when strictly nearer.
struct BestGuides {
    // These point into the list the caller loops over, so that list must stay alive and unchanged
    // until the best guides are copied or applied.
    const TQTrackingGuideLocation* vertical = nullptr;
    const TQTrackingGuideLocation* horizontal = nullptr;
    double verticalDistance = 0;
    double horizontalDistance = 0;

    void offer(const TQTrackingGuideLocation& guide, double distance) {
        const TQTrackingGuideLocation*& best = guide.vertical() ? vertical : horizontal;
        double& bestDistance = guide.vertical() ? verticalDistance : horizontalDistance;
        // The pointer is tested first because the distances start at 0, which would otherwise beat
        // each guide offered. With distances 4, -3 and 3 on one axis, -3 replaces 4, and 3 is
        // turned away as no nearer; the sign is kept for the later shift.
        if (best && std::abs(distance) >= std::abs(bestDistance)) return;
        best = &guide;
        bestDistance = distance;
    }
};

}  // namespace

std::optional<Rect> TQElementFrameInTrackerView(const TQGraphicObjectTrackerOwner& owner,
                                                const TQGraphicObjectEditor& editor) {
    Rect frame;
    const TQRenderingView* view = editor.getElementFrameAndView(&frame);
    if (!view) return std::nullopt;
    // Two opposite corners are converted and then sorted, since the two views may have opposite y
    // directions. Corners that arrive as (10, 90) and (30, 50) give origin (10, 50) and size 20 by
    // 40, never a negative height.
    const Point a = owner.convertTrackerPointFromView(frame.origin, view);
    const Point b = owner.convertTrackerPointFromView({frame.maxX(), frame.maxY()}, view);
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::optional<AffineTransform> TQAffineTransformInverse(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    // A non-finite a, b, c or d makes the determinant infinite or NaN, so testing it covers those
    // four; tx and ty do not enter it and need their own test.
    if (det == 0 || !std::isfinite(det) || !std::isfinite(t.tx) || !std::isfinite(t.ty)) return std::nullopt;
    AffineTransform inverse{.a = t.d / det, .b = -t.b / det, .c = -t.c / det, .d = t.a / det};
    // The inverse translation is the original one sent through the inverted linear part and
    // negated. For a scale of 2 with translation (10, 20), a and d become 0.5 and the translation
    // (-5, -10).
    inverse.tx = -(inverse.a * t.tx + inverse.c * t.ty);
    inverse.ty = -(inverse.b * t.tx + inverse.d * t.ty);
    return inverse;
}

// ---- drag

void TQGraphicObjectDragTracker::trackToViewPoint(Point point) {
    // Over the gap between pages there is no page, and the element stays where the last step put
    // it.
    const TQRenderedPage* page = owner_.pageRenderingAtPointForGraphicObjectTracker(point, *this);
    if (!page) return;
    // Only the size of this frame is used: its origin is replaced below by the mouse position plus
    // delta_.
    Rect frame;
    if (!editor_.getElementFrameAndView(&frame)) return;
    TQRenderingView* pageView = nullptr;
    AffineTransform transform{};
    if (TQRenderedPageRenderingContainer* container = page->renderingContainer())
        transform = container->fetchTransformAndViewForPageRendering(&pageView, page);
    else
        transform = AffineTransform{0, 0, 0, 0, 0, 0};
    // A page without a container got the all-zero transform above. Its determinant is 0, so the
    // step ends here, before pageView, still null, is used.
    const std::optional<AffineTransform> inverse = TQAffineTransformInverse(transform);
    if (!inverse) return;

    const Point inPageView = owner_.convertTrackerPointToView(point, pageView);
    // delta_ keeps the grabbed spot under the mouse: pressed at (50, 40) on a frame whose origin
    // is (45, 30), it is (-5, -10) for the whole drag.
    frame.origin = {inPageView.x + delta_.x, inPageView.y + delta_.y};
    // The frame is held to the page in the page view's space, so the page bounds go through the
    // same transform; only then are both position and size taken back to page space.
    frame = TQMoveRectInsideRect(frame, TQRectApplyAffineTransform(page->pageBounds(), transform), kPageOverlapInset);
    frame = TQRectApplyAffineTransform(frame, *inverse);
    // The editor wants the origin counted from the page's own origin, which need not be zero.
    frame.origin.x -= page->pageBounds().origin.x;
    frame.origin.y -= page->pageBounds().origin.y;

    BestGuides best;
    const TQTrackingGuideLocations guides = owner_.possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        page->pageIndex(), editor_.floatingObjectID(), *this);
    for (const TQTrackingGuideLocation& guide : guides) {
        double delta = 0;
        // The whole frame is offered to each guide, and the guide reports the shift that would
        // align it. One guide per axis can win, so a frame may snap in x and y together.
        if (guide.shouldSnapToRect(frame, &delta)) best.offer(guide, delta);
    }
    TQTrackingGuideLocations active;
    if (best.horizontal) {
        // A horizontal guide fixes a height on the page and so moves y; a vertical one moves x.
        // Moving the origin leaves the size alone.
        frame.origin.y += best.horizontalDistance;
        active.push_back(*best.horizontal);
    }
    if (best.vertical) {
        frame.origin.x += best.verticalDistance;
        active.push_back(*best.vertical);
    }
    // The index is raised by one because 0 stands for no page: guides on page 0 are sent with 1.
    // An empty list is sent as well, which clears guides that no longer apply.
    owner_.setTrackingGuideLocationsForPageIndexPlusOne(active, page->pageIndex() + 1, *this);
    editor_.dragElementToPageIndexOrigin(page->pageIndex(), frame.origin);
}

void TQGraphicObjectDragTracker::stopTracking() {
    owner_.setTrackingGuideLocationsForPageIndexPlusOne({}, 0, *this);
    editor_.endDirectManipulationSession();
}

// ---- resize

void TQGraphicObjectResizeTracker::startTrackingWithViewPoint(Point) {
    // The preferred size is asked for once, at the press, and holds for the whole drag while the
    // frame itself changes.
    snapToSize_ = editor_.snapToSizeForRectPart(options_.partHit);
    editor_.beginDirectManipulationSession();
}

void TQGraphicObjectResizeTracker::trackToViewPoint(Point point) {
    TQRenderingView* rootView = nullptr;
    const AffineTransform transform = editor_.elementRootContainerTransformAndView(&rootView);
    const std::optional<AffineTransform> inverse = TQAffineTransformInverse(transform);
    if (!inverse) return;
    const Rect frame = editor_.elementFrameInRootContainer();
    // Adding the delta gives the handle's point rather than the mouse's, so the handle does not
    // jump at the first step. A handle at (100, 50) pressed at (98, 51) has delta (2, -1); the
    // mouse at (108, 51) then puts it at (110, 50).
    const Point handle = inverse->apply(
        owner_.convertTrackerPointToView({point.x + options_.delta.x, point.y + options_.delta.y}, rootView));
    bool snapped = false;
    Rect resized = TQRectResizeByPart(frame, handle, options_.partHit,
                                      {.keepProportions = options_.constrain,
                                       .minimumSize = kTQRectResizeMinimumSize,
                                       .snapSize = snapToSize_,
                                       .snapTolerance = kTQRectSizeSnapTolerance},
                                      &snapped);
    // The preferred size goes before the guides: once the frame has taken it, a guide could pull
    // the edge off that size again.
    if (options_.snapToGuides && !snapped) resized = snapToGuidesRectPartOfRect(options_.partHit, resized);
    editor_.setElementFrameInRootContainer(resized);
}

Rect TQGraphicObjectResizeTracker::snapToGuidesRectPartOfRect(TQRectPart part, Rect frame) {
    const std::uint64_t pageIndex = editor_.elementPageIndex();
    const TQTrackingGuideLocations guides = owner_.possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        pageIndex, editor_.floatingObjectID(), *this);
    BestGuides best;
    for (const TQTrackingGuideLocation& guide : guides) {
        double distance = 0;
        if (guide.shouldSnapRectPart(part, frame, kGuideTolerance, &distance)) best.offer(guide, distance);
    }
    if (!best.vertical && !best.horizontal) {
        owner_.setTrackingGuideLocationsForPageIndexPlusOne({}, 0, *this);
        return frame;
    }
    TQTrackingGuideLocations chosen;
    if (best.vertical && best.horizontal && options_.constrain) {
        // Only one edge can be honoured with kept proportions.
        chosen.push_back(best.horizontalDistance < best.verticalDistance ? *best.horizontal : *best.vertical);
    } else {
        if (best.horizontal) chosen.push_back(*best.horizontal);
        if (best.vertical) chosen.push_back(*best.vertical);
    }
    // Each guide works on the frame the previous one returned, so with two of them both edges of a
    // corner end up snapped. The constrain flag goes along so that a guide can respect the
    // proportions.
    for (const TQTrackingGuideLocation& guide : chosen) frame = guide.snapRectPart(part, frame, options_.constrain);
    owner_.setTrackingGuideLocationsForPageIndexPlusOne(chosen, pageIndex + 1, *this);
    return frame;
}

void TQGraphicObjectResizeTracker::stopTracking() {
    owner_.setTrackingGuideLocationsForPageIndexPlusOne({}, 0, *this);
    editor_.endDirectManipulationSession();
}

Point TQGraphicObjectResizeTracker::mousePinningPoint() const {
    // The frame is read again at each call, so a resize held back by the minimum size or a snap
    // pins the mouse to where the handle really is. Taking the delta off reverses what
    // trackToViewPoint adds.
    const std::optional<Rect> frame = TQElementFrameInTrackerView(owner_, editor_);
    if (!frame) return {};
    const Point handle = TQRectPartPoint(options_.partHit, *frame);
    return {handle.x - options_.delta.x, handle.y - options_.delta.y};
}

// ---- handles

void TQGraphicObjectResizeTracker::drawHandlesForRect(const Rect& rect, TQGraphicsContext& context,
                                                      const AffineTransform& ctm) {
    const std::optional<AffineTransform> inverse = TQAffineTransformInverse(ctm);
    if (!inverse) return;
    std::vector<Point> points;
    for (const TQRectHandlePoint& handle : TQRectHandlePoints(rect)) points.push_back(handle.point);
    points.push_back({rect.midX(), rect.midY()});
    const TQGraphicsStateScope state(context);
    // Converts the width from device pixels to the context's units: at a plain scale of 2, a is
    // 0.5 and c is 0, so the line is 1 unit wide and covers 2 pixels.
    context.setLineWidth(kHandleLineWidth * (inverse->a + inverse->c));
    for (const Point p : points) {
        const Point device = ctm.apply(p);
        // Centres are rounded in device space and the square is taken back through the inverse,
        // which keeps handles the same size at any scale. A centre at 10.3 goes to 10, and its
        // square spans 6.5 to 13.5.
        const double x = std::round(float(device.x)), y = std::round(float(device.y));
        const Rect square = TQRectApplyAffineTransform(
            MakeRect(x - kHandleSide / 2, y - kHandleSide / 2, kHandleSide, kHandleSide), *inverse);
        context.setFillColor(kHandleFill);
        context.fillRect(square);
        context.setStrokeColor(kHandleStroke);
        context.strokeRect(square);
    }
}

Rect TQGraphicObjectResizeTracker::handlesBoundsForRect(const Rect& rect, const TQRenderingView& view) {
    // Their reach and a pixel of antialiasing, in window pixels (device pixels are as small or
    // smaller), whatever the view's scale.
    constexpr double kReach = kHandleReach + 1;
    // A null view means window coordinates here. The negative inset grows the rectangle by 6
    // window pixels on each side, which is 3 units in a view shown at twice its size.
    const Rect inWindow = view.convertRectToView(rect, nullptr);
    return view.convertRectFromView(RectInset(inWindow, -kReach, -kReach), nullptr);
}

int TQGraphicObjectResizeTracker::cursorTypeForHandle(TQRectPart part) {
    // Opposite handles resize along the same line and share a cursor; a part that is not a handle
    // gets the arrow.
    switch (part) {
    case kTQRectPartTopLeft:
    case kTQRectPartBottomRight: return kTQCursorResizeTopLeftBottomRight;
    case kTQRectPartTopRight:
    case kTQRectPartBottomLeft: return kTQCursorResizeTopRightBottomLeft;
    case kTQRectPartTop:
    case kTQRectPartBottom: return kTQCursorVerticalPicture;
    case kTQRectPartRight:
    case kTQRectPartLeft: return kTQCursorHorizontalPicture;
    default: return kTQCursorArrow;
    }
}

void TQGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(TQViewFeatureZoneList& zones,
                                                                         const Rect& rect) {
    // The tolerance is the full side of the zone, so it extends half of that to each side of the
    // handle's point.
    const double side = handleTolerance();
    for (const TQRectHandlePoint& handle : TQRectHandlePoints(rect)) {
        const Rect square = MakeRect(handle.point.x - side / 2, handle.point.y - side / 2, side, side);
        zones.push_back(TQCursorRect::cursorRectWithCursorType(cursorTypeForHandle(handle.part), square));
    }
}

}  // namespace kavrit
