#pragma once
// Mouse trackers and the loop that runs them. A tracker follows one press of the left button in
// the view it works in; the loop pulls the view's left-up, left-dragged and periodic events from a
// mouse-event source until the button goes up. The views' sources run a nested event loop
// (app/services); tests script one. The waits that tell a click from a drag or a hold share the
// source.
//
// A tracker that draws feedback registers an extra drawing handler with its view in
// startTrackingWithViewPoint, asks for redisplay of what it changes in trackToViewPoint and
// removes itself in stopTracking. Main thread only.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <functional>

namespace kavrit {

class TQGraphicsContext;

// Modifier bits of events (keys and mouse): Command is Ctrl, Option Alt, Control Meta on Linux.
enum TQEventModifierFlags : std::uint32_t {
    kTQEventCapsLockMask = 1u << 16,  // Caps Lock
    kTQEventShiftMask = 1u << 17,
    kTQEventControlMask = 1u << 18,
    kTQEventOptionMask = 1u << 19,  // Option
    kTQEventCommandMask = 1u << 20,
    // Command, Option or Caps Lock.
    kTQEventCommandOptionCapsMask = 0x190000,
};

enum class TQMouseEventType : std::int32_t { leftMouseDown, leftMouseUp, leftMouseDragged, periodic };

struct TQMouseEvent {
    TQMouseEventType type = TQMouseEventType::leftMouseDown;
    // In the window's coordinates (y down, origin at its top-left corner); a periodic event
    // carries the last location the source saw.
    Point locationInWindow;
    double timestamp = 0;  // seconds on the source's clock
    std::uint32_t modifierFlags = 0;
    int clickCount = 1;
};

// The events a loop pulls while the button is down.
class TQMouseEventSource {
public:
    virtual ~TQMouseEventSource() = default;
    // Blocks until the next left-up, left-dragged or periodic event.
    virtual TQMouseEvent nextMouseEvent() = 0;
    // Periodic events after the delay, then every period, until stopped.
    virtual void startPeriodicEvents(double delay, double period) = 0;
    virtual void stopPeriodicEvents() = 0;
    // Seconds on the clock of the events' timestamps.
    virtual double currentTime() const = 0;
};

// What the loop asks of the view a tracker works in.
class TQTrackingView {
public:
    virtual ~TQTrackingView() = default;
    virtual TQMouseEventSource& mouseEventSource() = 0;
    virtual Point convertPointFromWindow(Point pointInWindow) const = 0;
    // Scrolls toward the event's location when it lies outside the visible area.
    virtual void autoscroll(const TQMouseEvent& event) = 0;
    // point in the view's coordinates.
    virtual void pinMouseToPoint(Point point) = 0;
};

class TQTracker {
public:
    virtual ~TQTracker() = default;
    virtual void startTrackingWithViewPoint(Point point) = 0;
    virtual void trackToViewPoint(Point point) = 0;
    virtual void stopTracking() = 0;
    // The view whose coordinates the points are in.
    virtual TQTrackingView* view() const = 0;
    virtual bool wantsToPinMouse() const { return false; }
    virtual Point mousePinningPoint() const { return {}; }
};

class TQExtraDrawingHandler {
public:
    virtual ~TQExtraDrawingHandler() = default;
    // Called at the end of each drawing pass of the view, in its coordinates.
    virtual void extraDrawingHandlerDrawInContext(TQGraphicsContext& context) = 0;
};

class TQExtraDrawingView {
public:
    virtual ~TQExtraDrawingView() = default;
    // Appended to the view's handlers, drawn in the order of registration; not retained.
    virtual void setExtraDrawingHandler(TQExtraDrawingHandler* handler) = 0;
    virtual void removeExtraDrwingHandler(TQExtraDrawingHandler* handler) = 0;
    // rect in the view's coordinates.
    virtual void refreshExtraDrawingInRect(const Rect& rect) = 0;
};

// A move counts as a drag beyond this distance (window points) from the mouse-down.
inline constexpr double kTQMouseDragThreshold = 2.0;
inline constexpr double kTQTrackingPeriodicDelay = 0.1;
inline constexpr double kTQTrackingPeriodicPeriod = 0.01;
inline constexpr double kTQMouseHoldDelay = 0.5;

bool TQMouseEventMovedBeyondThreshold(const TQMouseEvent& down, const TQMouseEvent& event);

// Runs the tracker from the mouse-down until the button goes up: periodic events autoscroll the
// tracker's view with the last mouse event, drags go to trackToViewPoint (then pin the mouse when
// the tracker asks).
void trackEventWithTracker(const TQMouseEvent& mouseDown, TQTracker& tracker);

// A selecting drag from the mouse-down until the button goes up: every event but the periodic
// ones goes to dragged; periodic events autoscroll the view with the last of them, and when that
// scrolled, dragged gets the pointer's place again (it now stands over other content).
void trackDragWithAutoscroll(TQTrackingView& view, const TQMouseEvent& mouseDown,
                             const std::function<void(const TQMouseEvent&)>& dragged);

// The waits of the editing views. Each starts periodic events and stops them before it returns.
enum TQMouseWaitResult : std::int32_t {
    kTQMouseWaitTimedOut = 0,
    kTQMouseWaitWentUp = 1,
    kTQMouseWaitMoved = 2,
};
// A negative timeout waits without limit.
TQMouseWaitResult waitForMouseWithEvent(TQMouseEventSource& source, const TQMouseEvent& mouseDown, double timeout);
// NO only when the button went up within the time.
bool waitForMouseHoldOrDrag(TQMouseEventSource& source, const TQMouseEvent& mouseDown, double timeout);
// YES when the button went up, NO when the mouse moved.
bool waitForMouseUpOrMove(TQMouseEventSource& source, const TQMouseEvent& mouseDown);
// YES (and wentUp YES) when the button went up; NO when it moved or was held to the first tick.
bool waitMouseMovedMouseWentUp(TQMouseEventSource& source, const TQMouseEvent& mouseDown, bool* wentUp);

}  // namespace kavrit
