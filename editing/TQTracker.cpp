/*
 * Runs blocking loops over a mouse-event source, either to feed a drag to its consumer or to
 * decide what a press turns into. Each loop holds a PeriodicEvents object while it reads, because
 * ticks are what wakes it when the mouse stands still. The two dragging loops pass moves to a
 * tracker or a callback and remember the last mouse event, which ticks reuse for autoscrolling.
 * The waits compare drags with the mouse-down instead.
 */
#include "editing/TQTracker.h"

#include <cmath>

namespace kavrit {

namespace {

// Periodic events run for the scope's life.
class PeriodicEvents {
public:
    PeriodicEvents(TQMouseEventSource& source, double delay, double period) : source_(source) {
        source_.startPeriodicEvents(delay, period);
    }
    ~PeriodicEvents() { source_.stopPeriodicEvents(); }
    // A copy would stop the source's events a second time, possibly while a loop still depends on
    // them.
    PeriodicEvents(const PeriodicEvents&) = delete;
    PeriodicEvents& operator=(const PeriodicEvents&) = delete;

private:
    TQMouseEventSource& source_;
};

}  // namespace

// The straight-line distance must exceed the threshold: 2 points across and 0 down gives 2.0, not
// yet a drag, while 2 across and 1 down gives about 2.24, a drag.
bool TQMouseEventMovedBeyondThreshold(const TQMouseEvent& down, const TQMouseEvent& event) {
    return std::hypot(event.locationInWindow.x - down.locationInWindow.x,
                      event.locationInWindow.y - down.locationInWindow.y) > kTQMouseDragThreshold;
}

void trackEventWithTracker(const TQMouseEvent& mouseDown, TQTracker& tracker) {
    TQTrackingView* view = tracker.view();
    // Without a view the tracker gets neither the start nor the stop call.
    if (!view) return;
    TQMouseEventSource& source = view->mouseEventSource();
    tracker.startTrackingWithViewPoint(view->convertPointFromWindow(mouseDown.locationInWindow));
    TQMouseEvent last = mouseDown;
    {
        // This scope closes before stopTracking, so ticks are already off when the tracker cleans
        // up.
        const PeriodicEvents periodic(source, kTQTrackingPeriodicDelay, kTQTrackingPeriodicPeriod);
        for (;;) {
            const TQMouseEvent event = source.nextMouseEvent();
            if (event.type == TQMouseEventType::leftMouseUp) break;
            if (event.type == TQMouseEventType::periodic) {
                view->autoscroll(last);
                continue;
            }
            if (event.type != TQMouseEventType::leftMouseDragged) continue;
            last = event;
            // Converted afresh for each drag, since autoscrolling in between can change the view
            // point under a window point.
            tracker.trackToViewPoint(view->convertPointFromWindow(event.locationInWindow));
            if (tracker.wantsToPinMouse()) view->pinMouseToPoint(tracker.mousePinningPoint());
        }
    }
    tracker.stopTracking();
}

void trackDragWithAutoscroll(TQTrackingView& view, const TQMouseEvent& mouseDown,
                             const std::function<void(const TQMouseEvent&)>& dragged) {
    TQMouseEventSource& source = view.mouseEventSource();
    TQMouseEvent last = mouseDown;
    const PeriodicEvents periodic(source, kTQTrackingPeriodicDelay, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) return;
        if (event.type != TQMouseEventType::periodic) {
            last = event;
            dragged(event);
            continue;
        }
        const Point before = view.convertPointFromWindow(last.locationInWindow);
        view.autoscroll(last);
        // One window point maps to a different view point only if the view scrolled, so a tick
        // that scrolled nothing causes no call.
        if (view.convertPointFromWindow(last.locationInWindow) == before) continue;
        // The repeat keeps the type, modifiers and click count of the last event, so dragged never
        // receives a periodic type; before the first drag that event is the mouse-down.
        TQMouseEvent moved = last;
        moved.locationInWindow = event.locationInWindow;
        dragged(moved);
    }
}

TQMouseWaitResult waitForMouseWithEvent(TQMouseEventSource& source, const TQMouseEvent& mouseDown, double timeout) {
    const double start = source.currentTime();
    // Ticks start without delay because the timeout is tested only after an event arrives; with a
    // motionless mouse, nextMouseEvent would otherwise keep blocking past it.
    const PeriodicEvents periodic(source, 0, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) return kTQMouseWaitWentUp;
        if (event.type == TQMouseEventType::leftMouseDragged && TQMouseEventMovedBeyondThreshold(mouseDown, event))
            return kTQMouseWaitMoved;
        // Tested last, so a release or a real move that arrives late still wins over the timeout.
        if (timeout >= 0 && source.currentTime() - start > timeout) return kTQMouseWaitTimedOut;
    }
}

bool waitForMouseHoldOrDrag(TQMouseEventSource& source, const TQMouseEvent& mouseDown, double timeout) {
    const double start = source.currentTime();
    const PeriodicEvents periodic(source, 0, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) return false;
        if (event.type == TQMouseEventType::leftMouseDragged && TQMouseEventMovedBeyondThreshold(mouseDown, event))
            return true;
        if (source.currentTime() - start > timeout) return true;
    }
}

// Ticks match neither test and are read past, so holding still does not end this wait.
bool waitForMouseUpOrMove(TQMouseEventSource& source, const TQMouseEvent& mouseDown) {
    const PeriodicEvents periodic(source, kTQMouseHoldDelay, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        if (event.type == TQMouseEventType::leftMouseUp) return true;
        if (event.type == TQMouseEventType::leftMouseDragged && TQMouseEventMovedBeyondThreshold(mouseDown, event))
            return false;
    }
}

bool waitMouseMovedMouseWentUp(TQMouseEventSource& source, const TQMouseEvent& mouseDown, bool* wentUp) {
    const PeriodicEvents periodic(source, kTQMouseHoldDelay, kTQTrackingPeriodicPeriod);
    for (;;) {
        const TQMouseEvent event = source.nextMouseEvent();
        const bool up = event.type == TQMouseEventType::leftMouseUp;
        const bool moved =
            event.type == TQMouseEventType::leftMouseDragged && TQMouseEventMovedBeyondThreshold(mouseDown, event);
        // The first tick comes after kTQMouseHoldDelay, 0.5 seconds, and ends the wait as a hold.
        // A hold and a move both give false.
        if (up || moved || event.type == TQMouseEventType::periodic) {
            if (wentUp) *wentUp = up;
            return up;
        }
    }
}

}  // namespace kavrit
