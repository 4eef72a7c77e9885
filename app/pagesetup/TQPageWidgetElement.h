#pragma once
// The parts of the page picture (TQPageWidgetImp) and what they ask of it. Every part is an
// element: it draws itself in the picture's view coordinates (points, y up from the view's
// bottom-left corner), answers a hit test with 0 for a miss or the area of the part it would take
// (the smallest area wins, the earlier element on equal areas), tracks the click it won until the
// button goes up, hears the hover areas of the view, keeps its own selection and offers keys.
// Elements keep no page value of their own: every edit goes to the picture as a complete value
// through TQPageWidgetElementOwner, and what they show comes back from the picture's next values.
// Main thread only.

#include "editing/TQTracker.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QColor>

#include <functional>
#include <vector>

namespace kavrit {

class TQGraphicsContext;
class TQPageBackgroundImage;
class TQPageWidgetMeasure;
class TQPageWidgetElement;
class TQView;
class TQViewFeatureZone;
struct TQKeyEvent;

// What a hover area names: the object told when the pointer enters and leaves it.
class TQMouseOverTarget {
public:
    virtual ~TQMouseOverTarget() = default;
    virtual void setMouseOver(bool over) = 0;
};

// A hover area of the view: its rectangle (view coordinates) and the object it names.
struct TQHoverArea {
    Rect rect;
    TQMouseOverTarget* object = nullptr;
};

// What the elements report to and ask of the picture.
class TQPageWidgetElementOwner {
public:
    virtual ~TQPageWidgetElementOwner() = default;
    // The view the elements are drawn in and track the mouse in.
    virtual TQView& pictureView() = 0;
    // A click landed in the element: every other element drops its selection, and so do the
    // owner's other pictures.
    virtual void deselectAllButMe(TQPageWidgetElement& element) = 0;
    virtual void setMargins(const TQPageMargins& margins) = 0;
    // The shared null image removes the image.
    virtual void setBackgroundImage(Ref<const TQPageBackgroundImage> image) = 0;
    virtual void setFirstMeasureValue(double first, double second, TQPageWidgetMeasure& measure) = 0;
    virtual void refreshRenderingForMeasure(TQPageWidgetMeasure& measure) = 0;
    // Shows the colour panel with the colour, its picks sent to the view that has the focus.
    virtual void linkToColorPanel(const QColor& color) = 0;
    // The element's hover areas replace those it added before.
    virtual void setHoverAreas(const TQPageWidgetElement& element, std::vector<TQHoverArea> areas) = 0;
    // Whole view; or only the rectangle (view coordinates).
    virtual void setNeedsDisplay() = 0;
    virtual void setNeedsDisplayInRect(const Rect& rect) = 0;
};

class TQPageWidgetElement {
public:
    virtual ~TQPageWidgetElement() = default;
    // In view coordinates, over the elements drawn before.
    virtual void drawInContext(TQGraphicsContext& context) = 0;
    // 0 (or less) for a miss, else the area in square view points of the part hit.
    virtual double hitTest(Point point) const = 0;
    // The mouse-down the element won; it tracks until the button goes up.
    virtual void trackMouse(const TQMouseEvent& event) = 0;
    // Puts the element's hover areas on the view (through its owner).
    virtual void setupTrackingAreas() {}
    // Every element hears every area entered and left; it acts on the objects it knows.
    virtual void mouseEntered(const TQHoverArea& area) { (void)area; }
    virtual void mouseExited(const TQHoverArea& area) { (void)area; }
    virtual void resetSelection() {}
    // True when the element used the key.
    virtual bool keyDown(const TQKeyEvent& event) {
        (void)event;
        return false;
    }
    // The pointer-shape zones (view coordinates).
    virtual void addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const { (void)zones; }
};

// The elements' tracking loop: from the mouse-down until the button goes up, with periodic events
// (after 0.1 s, every 0.01 s) that do nothing. Each drag's point, in the view's coordinates, goes
// to dragged; the answer is the point of the mouse-up.
Point TQTrackPageWidgetMouse(TQView& view, const std::function<void(Point)>& dragged);
// The same loop, each drag handed on with its event (its modifiers).
Point TQTrackPageWidgetMouseEvents(TQView& view, const std::function<void(Point, const TQMouseEvent&)>& dragged);

}  // namespace kavrit
