#pragma once
// What a page view asks of the document that shows it, and the overlay over a header or footer
// edited in place. Apart from the page view, so that the document's side of it does not depend on
// the page view.

#include "app/views/TQGhostInlinePicker.h"

#include "editing/TQCommandIds.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Geometry.h"

#include <memory>
#include <vector>

namespace kavrit {

class TQAutotitleSetup;
class TQGraphicsContext;
class TQPageView;
class TQViewFeatureZone;
class TQRenderingDelegate;
class TQRevisionMarksInfoProvider;
struct TQMouseEvent;

// The overlay over a header or footer edited in place, with its height control and its accept
// and reject buttons; the page set-up interface makes it (TQPageViewOwner::makeHooterEditingOverlay).
// Its owner is the page view, which passes the overlay's requests to its own owner.
class TQHooterEditingOverlay {
public:
    virtual ~TQHooterEditingOverlay() = default;
    // The edited frame, in the page view's coordinates, and the page's scale.
    virtual void setIsHeaderHooterRectScale(bool isHeader, const Rect& hooterRect, double scale) = 0;
    // After the page, in the page view's coordinates.
    virtual void drawInContext(TQGraphicsContext& context) = 0;
    // point in the page view's coordinates.
    virtual bool hitTest(Point point) const = 0;
    // The press on the overlay, followed until the button goes up.
    virtual void trackMouse(const TQMouseEvent& event) = 0;
    // The pointer-shape zones (page view coordinates).
    virtual void addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const { (void)zones; }
};

// The comment being edited: its text so far and its identifier; no text, none.
struct TQOverridingAnnotation {
    Ref<const AttributedString> text;
    std::uint64_t annotationID = 0;
};

// What a page view asks of the document that shows it.
class TQPageViewOwner {
public:
    virtual ~TQPageViewOwner() = default;
    // The overlay of a page whose header or footer is edited in place; null: none is shown (so
    // far every owner but the document).
    virtual std::unique_ptr<TQHooterEditingOverlay> makeHooterEditingOverlay(TQPageView&) { return nullptr; }
    // What the overlay asks, passed on.
    virtual void setHooterOverrideHeightAutoHeight(double /*height*/, bool /*autoHeight*/) {}
    // Around the heights of one drag of the overlay's line: the undo group stays open.
    virtual void continueHooterHeightDrag() {}
    virtual const TQAutotitleSetup* hooterAutotitleSetup() { return nullptr; }
    // An insert command of the overlay, to the header or footer being edited.
    virtual void performHooterCommand(TQCommandId /*command*/, const ObjectRef& /*representedObject*/) {}
    virtual void acceptHooter() {}
    virtual void rejectHooter() {}
    // The annotations and tracked changes of a text range of the page, in document order.
    virtual std::vector<Ref<const TQAnnotationLocation>>
    collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange&) {
        return {};
    }
    virtual void selectAnnotationLocation(const TQAnnotationLocation&) {}
    virtual void rejectAnnotationLocation(const TQAnnotationLocation&) {}
    virtual void acceptAnnotationLocation(const TQAnnotationLocation&) {}
    // Shown in its bubble in place of the comment's stored text.
    virtual TQOverridingAnnotation getOverridingAnnotation() { return {}; }
    // Null: no revision marks are drawn.
    virtual const TQRevisionMarksInfoProvider* revisionMarksInfoProvider() { return nullptr; }
    virtual TQRenderingDelegate* renderingDelegate() = 0;
    virtual Ref<const TQDocumentTextRange> currentDocumentTextRange() = 0;
    // The rows of the picker over a ghost-inline indicator standing for the range.
    virtual std::vector<TQGhostInlinePickerItem> ghostInlinePickerItemsForDocumentRange(const TQDocumentTextRange&) {
        return {};
    }
    // A row of the picker chosen: its index mark or story point edited.
    virtual void editIndexMarkAtLocation(const TQDocumentTextRange&) {}
    virtual void editStoryPointAtLocation(const TQDocumentTextRange&) {}
};

}  // namespace kavrit
