#pragma once
// The two trackers that move and resize graphic elements on the page, and the handle vocabulary
// the editors and views share. The drag tracker moves a floating element, also onto another page,
// keeping a point of it on the page and snapping its edges and centre lines to the page's guides;
// the resize tracker drags one of the eight handles with a minimum size, optionally kept
// proportions, snapping to the element's preferred size and, for floating elements, to guides.
//
// Both act on the element through its editor (TQGraphicObjectEditor) and on the page through
// their owner (TQGraphicObjectTrackerOwner, the document view). Tracker points are in the owner's
// view (y down); frames in the element's root container and guides are in page space (y up). A
// transform that cannot be inverted refuses the step: no frame is computed from it.
//
// Main thread only; a tracker lives from one press to its release.

#include "editing/graphics/TQRectPart.h"
#include "editing/graphics/TQTrackingGuideLocation.h"

#include "editing/TQContextualActionItem.h"
#include "editing/TQTracker.h"

#include "strikes/TQStrike.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQGraphicsContext;
class TQRenderedPage;

// What the trackers and the view interactions ask of the editor of the selected element.
class TQGraphicObjectEditor {
public:
    virtual ~TQGraphicObjectEditor() = default;
    // The element's frame in the view that shows it, and that view; null when it is not shown
    // (the frame is then untouched).
    virtual TQRenderingView* getElementFrameAndView(Rect* frame) const = 0;
    // Changes between the two form one undo step.
    virtual void beginDirectManipulationSession() = 0;
    virtual void endDirectManipulationSession() = 0;
    virtual bool wantsToPinMouseWhenTrackingCorner() const = 0;
    virtual bool shouldConstrainProportions() const = 0;
    // Floating elements only: page index absolute, origin in page space from the page's origin.
    virtual void dragElementToPageIndexOrigin(std::uint64_t pageIndex, Point origin) = 0;
    virtual bool isFloatingImageEditor() const = 0;
    virtual std::vector<Ref<TQContextualActionItem>> overlayContextActions() = 0;
    // 0 in a dimension: no size snapping there.
    virtual Size snapToSizeForRectPart(TQRectPart part) const = 0;
    // The transform from the element's root container to its view (identity and no view without one).
    virtual AffineTransform elementRootContainerTransformAndView(TQRenderingView** view) const = 0;
    virtual Rect elementFrameInRootContainer() const = 0;
    virtual void setElementFrameInRootContainer(const Rect& frame) = 0;
    virtual std::uint64_t elementPageIndex() const = 0;
    // Empty for an inline element.
    virtual QString floatingObjectID() const = 0;
    // Panning a cropped image inside its frame.
    virtual bool canModifyOffsetFromOrigin() const = 0;
    virtual Point offsetFromOrigin() const = 0;
    virtual void setElementOffsetFromOrigin(Point offset) = 0;
};

// What the trackers ask of the view they run in.
class TQGraphicObjectTrackerOwner {
public:
    virtual ~TQGraphicObjectTrackerOwner() = default;
    // The view the tracker points are in, for the loop.
    virtual TQTrackingView* trackerView() = 0;
    // A point of the tracker's view in the coordinates of a view that shows an element, and back.
    virtual Point convertTrackerPointToView(Point point, const TQRenderingView* view) const = 0;
    virtual Point convertTrackerPointFromView(Point point, const TQRenderingView* view) const = 0;
    // The page under the point of the owner's view, or null (the gap between pages).
    virtual const TQRenderedPage* pageRenderingAtPointForGraphicObjectTracker(Point point, TQTracker& tracker) = 0;
    virtual TQTrackingGuideLocations
    possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(std::uint64_t pageIndex, const QString& floaterID,
                                                                     TQTracker& tracker) = 0;
    // Shows the guides on that page and removes those shown before; empty with 0 removes all.
    virtual void setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations& guides,
                                                              std::uint64_t pageIndexPlusOne, TQTracker& tracker) = 0;
};

// The editor's element frame in the tracker's view (y down: the frame's top is its minimum y), where
// handles are hit and pinned; none when the element is not shown.
std::optional<Rect> TQElementFrameInTrackerView(const TQGraphicObjectTrackerOwner& owner,
                                                const TQGraphicObjectEditor& editor);

// The inverse, or none for a singular transform (or one with a non-finite entry).
std::optional<AffineTransform> TQAffineTransformInverse(const AffineTransform& t);

class TQGraphicObjectDragTracker final : public TQTracker {
public:
    // delta: the element's frame origin minus the mouse-down point, in the element's view. Neither
    // owner nor editor is owned.
    TQGraphicObjectDragTracker(TQGraphicObjectTrackerOwner& owner, TQGraphicObjectEditor& editor, Point delta)
        : owner_(owner), editor_(editor), delta_(delta) {}

    void startTrackingWithViewPoint(Point) override { editor_.beginDirectManipulationSession(); }
    void trackToViewPoint(Point point) override;
    void stopTracking() override;
    TQTrackingView* view() const override { return owner_.trackerView(); }

private:
    TQGraphicObjectTrackerOwner& owner_;
    TQGraphicObjectEditor& editor_;
    Point delta_;
};

struct TQGraphicObjectResizeOptions {
    TQRectPart partHit = kTQRectPartNone;
    // Handle point minus the mouse-down point, from the hit test.
    Point delta{};
    bool constrain = false;
    bool snapToGuides = false;
};

class TQGraphicObjectResizeTracker final : public TQTracker {
public:
    static constexpr double handleTolerance() { return kTQRectHandleTolerance; }
    static constexpr double kGuideTolerance = 5.0;
    // The handle of rect (view space) under the point, within the handle tolerance.
    static TQRectPart hitTestImageHandleWithPointRectDelta(Point point, const Rect& rect, Point* delta = nullptr) {
        return TQRectHitTestHandle(point, handleTolerance(), rect, delta);
    }
    // The eight handles and one at the centre, on whole device pixels, white with a blue line.
    static void drawHandlesForRect(const Rect& rect, TQGraphicsContext& context, const AffineTransform& ctm);
    // What the handles of rect (the view's space) cover in the view, their line and the rounding
    // to device pixels within: the area to draw again when they go.
    static Rect handlesBoundsForRect(const Rect& rect, const TQRenderingView& view);
    // One cursor zone of the handle tolerance's side per handle (none for the centre).
    static void addViewFeatureZonesForHandlesWithRect(TQViewFeatureZoneList& zones, const Rect& rect);
    static int cursorTypeForHandle(TQRectPart part);

    TQGraphicObjectResizeTracker(TQGraphicObjectTrackerOwner& owner, TQGraphicObjectEditor& editor,
                                 const TQGraphicObjectResizeOptions& options)
        : owner_(owner), editor_(editor), options_(options) {}

    void startTrackingWithViewPoint(Point point) override;
    void trackToViewPoint(Point point) override;
    void stopTracking() override;
    TQTrackingView* view() const override { return owner_.trackerView(); }
    bool wantsToPinMouse() const override { return editor_.wantsToPinMouseWhenTrackingCorner(); }
    // Where the mouse would be if it still held the handle.
    Point mousePinningPoint() const override;

    // The resized frame (page space) snapped to the page's guides; shows the guides chosen.
    Rect snapToGuidesRectPartOfRect(TQRectPart part, Rect frame);

private:
    TQGraphicObjectTrackerOwner& owner_;
    TQGraphicObjectEditor& editor_;
    TQGraphicObjectResizeOptions options_;
    Size snapToSize_{};
};

}  // namespace kavrit
