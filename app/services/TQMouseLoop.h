#pragma once
// The one mouse-tracking loop of the windows: a mouse-event source over a nested QEventLoop. While
// a loop waits for the next event it takes the left-button drags and releases of the view's window
// (and nothing reaches the widgets' own mouse handlers), and the periodic ticks of its clock. The
// mouse events of the window that come after the release it ends with (a busy program reads a
// double click's second press in the same pass) are held and sent again to their widgets once the
// loop has ended, in order. The clock is injectable: tests advance time by hand and drive the
// ticks. Main thread only.

#include "editing/TQTracker.h"

#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QEventLoop;

namespace kavrit {

// Time and periodic ticks of a mouse loop.
class TQMouseLoopClock {
public:
    virtual ~TQMouseLoopClock() = default;
    virtual double now() const = 0;
    // tick after the delay, then every period, until stopped or started again.
    virtual void startTicks(double delay, double period, std::function<void()> tick) = 0;
    virtual void stopTicks() = 0;
};

// Monotonic time and QTimer ticks.
std::shared_ptr<TQMouseLoopClock> TQMakeSystemMouseLoopClock();

class TQMouseLoop final : public QObject, public TQMouseEventSource {
    Q_OBJECT
public:
    // Events of the view's window; the view is not owned.
    TQMouseLoop(QWidget* view, std::shared_ptr<TQMouseLoopClock> clock);
    ~TQMouseLoop() override;

    TQMouseEvent nextMouseEvent() override;
    void startPeriodicEvents(double delay, double period) override;
    void stopPeriodicEvents() override;
    double currentTime() const override { return clock_->now(); }

    TQMouseLoopClock& clock() const { return *clock_; }
    // Whether events of this pass of the event loop wait behind the last one taken.
    bool hasQueuedEvents() const { return !queue_.empty(); }
    // The move the window system reports for a cursor the program warped there is not a drag.
    void ignoreNextMoveToWindowPoint(Point pointInWindow);
    // The event of a press (or any mouse event) of a widget of the view's window, stamped now.
    TQMouseEvent mouseEventFromQt(const QWidget& receiver, QPointF position, TQMouseEventType type,
                                  Qt::KeyboardModifiers modifiers) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enqueue(const TQMouseEvent& event);

    // Posts the events held after the release again, to the widgets still there.
    void sendHeldEvents();

    QPointer<QWidget> view_;
    std::shared_ptr<TQMouseLoopClock> clock_;
    std::deque<TQMouseEvent> queue_;
    // The release that ends the loop is queued: the window's mouse events after it are held.
    bool released_ = false;
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QMouseEvent>>> held_;
    QEventLoop* running_ = nullptr;
    Point lastLocation_;
    std::optional<Point> warpedTo_;
    bool filtering_ = false;
};

}  // namespace kavrit
