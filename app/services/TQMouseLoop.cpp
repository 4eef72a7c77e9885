/*
 * Turns Qt's mouse events into a queue that a drag handler reads by calling nextMouseEvent until
 * it gets the release. When the queue is empty, the call waits in a nested QEventLoop with this
 * object as an application-wide event filter; eventFilter and the clock's ticks both feed the
 * queue through enqueue, which ends the wait. A queued release sets released_, and from then on
 * the window's mouse events go to held_ until that release has been taken. Periodic ticks share
 * the queue with the mouse events.
 */
#include "app/services/TQMouseLoop.h"

#include "app/services/TQKeyEvent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <utility>

namespace kavrit {

namespace {

class SystemClock final : public TQMouseLoopClock {
public:
    SystemClock() {
        elapsed_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The timer starts with the delay as its interval, so the first timeout has to switch
            // it to the period: delay 0.4 and period 0.05 tick after 400 ms, then every 50 ms.
            timer_.setInterval(periodMilliseconds_);
            if (tick_) tick_();
        });
    }
    double now() const override { return double(elapsed_.nsecsElapsed()) / 1e9; }
    void startTicks(double delay, double period, std::function<void()> tick) override {
        tick_ = std::move(tick);
        // A period that rounds to 0 ms is raised to 1, as a QTimer with interval 0 fires on each
        // pass of the event loop.
        periodMilliseconds_ = std::max(1, int(std::lround(period * 1000)));
        timer_.start(std::max(0, int(std::lround(delay * 1000))));
    }
    void stopTicks() override {
        timer_.stop();
        tick_ = nullptr;
    }

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    int periodMilliseconds_ = 10;
    std::function<void()> tick_;
};

}  // namespace

std::shared_ptr<TQMouseLoopClock> TQMakeSystemMouseLoopClock() { return std::make_shared<SystemClock>(); }

TQMouseLoop::TQMouseLoop(QWidget* view, std::shared_ptr<TQMouseLoopClock> clock)
    : view_(view), clock_(clock ? std::move(clock) : TQMakeSystemMouseLoopClock()) {}

TQMouseLoop::~TQMouseLoop() {
    // The tick callback captures this and the shared clock may outlive the loop, so the ticks stop
    // here.
    clock_->stopTicks();
    if (filtering_) qApp->removeEventFilter(this);
    sendHeldEvents();
}

TQMouseEvent TQMouseLoop::mouseEventFromQt(const QWidget& receiver, QPointF position, TQMouseEventType type,
                                           Qt::KeyboardModifiers modifiers) const {
    const QWidget* window = view_ ? view_->window() : receiver.window();
    const QPointF inWindow = receiver.mapTo(window, position);
    return {.type = type,
            .locationInWindow = {inWindow.x(), inWindow.y()},
            .timestamp = clock_->now(),
            .modifierFlags = TQModifierFlagsFromQt(modifiers)};
}

void TQMouseLoop::ignoreNextMoveToWindowPoint(Point pointInWindow) { warpedTo_ = pointInWindow; }

void TQMouseLoop::enqueue(const TQMouseEvent& event) {
    queue_.push_back(event);
    if (running_) running_->quit();
}

bool TQMouseLoop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the whole application's events. Those of other windows pass through, and so
    // does the QWindow's own mouse event, from which Qt makes the widget event taken here.
    if (!widget || !view_ || widget->window() != view_->window()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Held events are clones, since Qt's own event is gone once its delivery ends.
    if (released_) {
        // After this loop's release: the next click's, for the handlers once the loop has ended.
        held_.emplace_back(widget, static_cast<QMouseEvent*>(mouse->clone()));
        return true;
    }
    if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        TQMouseEvent e =
            mouseEventFromQt(*widget, mouse->position(), TQMouseEventType::leftMouseDragged, mouse->modifiers());
        lastLocation_ = e.locationInWindow;
        enqueue(e);
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        TQMouseEvent e =
            mouseEventFromQt(*widget, mouse->position(), TQMouseEventType::leftMouseUp, mouse->modifiers());
        lastLocation_ = e.locationInWindow;
        released_ = true;
        enqueue(e);
    }
    // The loop owns the mouse while the button is down.
    return true;
}

TQMouseEvent TQMouseLoop::nextMouseEvent() {
    // Events reach widgets only while an event loop runs, so the filter is needed only here.
    qApp->installEventFilter(this);
    filtering_ = true;
    while (queue_.empty()) {
        QEventLoop loop;
        running_ = &loop;
        loop.exec();
        running_ = nullptr;
    }
    qApp->removeEventFilter(this);
    filtering_ = false;
    const TQMouseEvent event = queue_.front();
    queue_.pop_front();
    // Nothing of this press follows its release.
    if (event.type == TQMouseEventType::leftMouseUp) {
        // Only periodic ticks can be left here, as mouse events after the release went to held_.
        queue_.clear();
        released_ = false;
        sendHeldEvents();
    }
    return event;
}

void TQMouseLoop::sendHeldEvents() {
    // postEvent takes ownership, hence release(); the event of a widget destroyed meanwhile stays
    // with its unique_ptr and is freed by clear().
    for (auto& [widget, event] : held_)
        if (widget) QCoreApplication::postEvent(widget, event.release());
    held_.clear();
}

void TQMouseLoop::startPeriodicEvents(double delay, double period) {
    clock_->startTicks(delay, period, [this] {
        // A tick has no pointer position of its own, so it carries that of the last drag or
        // release.
        enqueue({.type = TQMouseEventType::periodic, .locationInWindow = lastLocation_, .timestamp = clock_->now()});
    });
}

void TQMouseLoop::stopPeriodicEvents() {
    clock_->stopTicks();
    // Ticks not yet taken are stale once the loop that asked for them ends.
    std::erase_if(queue_, [](const TQMouseEvent& e) { return e.type == TQMouseEventType::periodic; });
}

}  // namespace kavrit
