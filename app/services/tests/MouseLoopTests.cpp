/*
 * Drives a view's nested mouse loops without a real mouse or real time. A test posts events or
 * queues steps first, then makes the blocking call, whose loop takes them up; time passes only
 * through the manual clock. Whatever is to end a wait, be it a release, a move or a clock advance,
 * therefore has to be arranged before the call.
 */
#include "app/services/TQView.h"
#include "app/services/tests/ManualMouseClock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace kavrit {
namespace {

// Flipped, so that view points count down from the top as Qt's do and can be compared with widget
// coordinates. Q_OBJECT in a source file is why this one ends by including its own moc output.
class FlippedView final : public TQView {
    Q_OBJECT
public:
    bool isFlipped() const override { return true; }
};

// Posted, not sent: the events wait in the queue for the nested loop.
void postMouse(QWidget* view, QEvent::Type type, QPointF windowPoint) {
    // The caller gives a window point because the view may be scrolled by the time of the call;
    // the same window point then maps to another place in the view.
    const QPointF local = view->mapFrom(view->window(), windowPoint);
    // Qt's convention: a move is caused by no button but reports those held, while a release names
    // its button and no longer lists it as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        view, new QMouseEvent(type, local, view->mapToGlobal(local), button, buttons, Qt::NoModifier));
}

// Steps run one by one inside the nested loop; each next step comes after the loop has taken
// what the previous one posted or ticked.
void runSteps(std::deque<std::function<void()>> steps) {
    if (steps.empty()) return;
    // A zero timer fires in whichever event loop is running, so the step runs inside the blocking
    // call made after this one. The lambda is mutable because it takes the step off its own copy
    // of the queue.
    QTimer::singleShot(0, [steps]() mutable {
        const std::function<void()> step = steps.front();
        steps.pop_front();
        step();
        // Delivers what the step posted before the next step is scheduled, so that step can read
        // the result.
        QCoreApplication::sendPostedEvents();
        runSteps(std::move(steps));
    });
}

struct Window {
    Window() {
        view.resize(300, 200);
        view.setMouseLoopClock(clock);
        view.show();
        // Kept for the test to assert on, since gtest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        shown = QTest::qWaitForWindowExposed(&view);
    }
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    FlippedView view;
    bool shown = false;
};

// The drag threshold lies between the cases: 2 points off is still a click, 3 points are a drag.
// The jitter case needs its release because the small move does not end the wait. The last case
// advances 0.6 s past a timeout of 0.5 s.
TEST(MouseLoop, WaitsTellAClickFromADragAndAHold) {
    const Point down{50, 50};
    struct Case {
        const char* name;
        std::function<void(Window&)> script;
        TQMouseWaitResult expected;
    } cases[] = {
        {"released without moving",
         [down](Window& w) {
             postMouse(&w.view, QEvent::MouseButtonRelease, {down.x, down.y});
         },
         kTQMouseWaitWentUp},
        {"a 2-point jitter is no drag",
         [down](Window& w) {
             postMouse(&w.view, QEvent::MouseMove, {down.x + 2, down.y});
             postMouse(&w.view, QEvent::MouseButtonRelease, {down.x + 2, down.y});
         },
         kTQMouseWaitWentUp},
        {"a 3-point move is",
         [down](Window& w) {
             postMouse(&w.view, QEvent::MouseMove, {down.x, down.y + 3});
         },
         kTQMouseWaitMoved},
        {"held past the timeout", [](Window& w) { runSteps({[&w] { w.clock->advance(0.6); }}); }, kTQMouseWaitTimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and clock for each case, so no leftover event or elapsed time reaches the
        // next one.
        Window w;
        ASSERT_TRUE(w.shown);
        const TQMouseEvent mouseDown{.type = TQMouseEventType::leftMouseDown, .locationInWindow = down};
        c.script(w);
        EXPECT_EQ(w.view.waitForMouseWithEventTimeout(mouseDown, 0.5), c.expected);
    }
}

TEST(MouseLoop, AHoldEndsTheMoveWaitAtTheFirstTickButNotTheUpOrMoveWait) {
    Window w;
    ASSERT_TRUE(w.shown);
    const TQMouseEvent mouseDown{.type = TQMouseEventType::leftMouseDown, .locationInWindow = {50, 50}};
    runSteps({[&w] { w.clock->advance(0.5); }});
    // Starts as true so that the check for false proves the call wrote to it.
    bool wentUp = true;
    EXPECT_FALSE(w.view.waitMouseMovedMouseWentUp(mouseDown, &wentUp));
    EXPECT_FALSE(wentUp);

    // The first step lets 2 s pass, which must not end this wait; the release in the second step
    // does.
    runSteps({[&w] { w.clock->advance(2); }, [&w] { postMouse(&w.view, QEvent::MouseButtonRelease, {50, 50}); }});
    EXPECT_TRUE(w.view.waitForMouseUpOrMove(mouseDown));
}

// A view that notes the mouse events its handlers get.
class NotingView final : public TQView {
    Q_OBJECT
public:
    bool isFlipped() const override { return true; }
    std::vector<QEvent::Type> handled;

protected:
    // The handlers only note the type and do not call the base class, so the list shows just what
    // was delivered and in which order.
    void mousePressEvent(QMouseEvent* event) override { handled.push_back(event->type()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { handled.push_back(event->type()); }
    void mouseReleaseEvent(QMouseEvent* event) override { handled.push_back(event->type()); }
};

// A busy program reads a double click whole in one pass: the loop of the first press ends at its
// release, and what follows reaches the handlers after it, in order, none lost.
TEST(MouseLoop, TheEventsAfterTheReleaseThatEndsALoopReachTheHandlersOnceItHasEnded) {
    NotingView view;
    view.resize(300, 200);
    view.setMouseLoopClock(std::make_shared<ManualMouseClock>());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const Point down{50, 50};
    for (const QEvent::Type type : {QEvent::MouseButtonRelease, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease})
        postMouse(&view, type, {down.x, down.y});
    const TQMouseEvent mouseDown{.type = TQMouseEventType::leftMouseDown, .locationInWindow = down};
    // The press that began the loop is passed in and never posted. The wait consumes the first
    // release, which is why the list below has three events for four posted.
    EXPECT_EQ(view.waitForMouseWithEventTimeout(mouseDown, 0.5), kTQMouseWaitWentUp);
    EXPECT_TRUE(view.handled.empty()) << "nothing reaches the handlers while the loop runs";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.handled, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                                       QEvent::MouseButtonRelease}));
}

class RecordingTracker final : public TQTracker {
public:
    explicit RecordingTracker(TQView* view) : view_(view) {}
    void startTrackingWithViewPoint(Point point) override { start = point; }
    void trackToViewPoint(Point point) override { tracked.push_back(point); }
    void stopTracking() override { ++stops; }
    TQTrackingView* view() const override { return view_; }

    Point start;
    std::vector<Point> tracked;
    int stops = 0;

private:
    TQView* view_;
};

// The steps run at 0.05, 0.11 and 0.16 s on the manual clock. The pointer moves once, to 40 below
// the viewport, and stays there, so further scrolling can come only from the periodic ticks.
TEST(MouseLoop, ATrackerHeldOutsideTheVisibleAreaKeepsScrolling) {
    QScrollArea area;
    area.resize(220, 220);
    auto* view = new FlippedView;
    view->resize(400, 2000);
    area.setWidget(view);
    auto clock = std::make_shared<ManualMouseClock>();
    view->setMouseLoopClock(clock);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);

    const QWidget* viewport = area.viewport();
    const QPointF below = viewport->mapTo(&area, QPointF(50, viewport->height() + 40));
    // A step that never ran leaves its -1 behind, which fails the checks below.
    int beforeTicks = -1, afterTwoTicks = -1, later = -1;
    runSteps({
        [&] {
            postMouse(view, QEvent::MouseMove, below);
            clock->advance(0.05);
        },
        [&] {
            // Read at the start of the second step, after the move has been delivered but before a
            // tick is due.
            beforeTicks = bar->value();
            clock->advance(0.06);
        },
        [&] {
            afterTwoTicks = bar->value();
            clock->advance(0.05);
        },
        [&] {
            later = bar->value();
            postMouse(view, QEvent::MouseButtonRelease, below);
        },
    });
    RecordingTracker tracker(view);
    const TQMouseEvent mouseDown{.type = TQMouseEventType::leftMouseDown, .locationInWindow = {60, 60}};
    // Converted before tracking, because scrolling changes which view point lies under a window
    // point.
    const Point start = view->convertPointFromWindow(mouseDown.locationInWindow);
    view->trackEventWithTracker(mouseDown, tracker);

    EXPECT_EQ(beforeTicks, 0) << "no periodic events before 0.1 s";
    EXPECT_GT(afterTwoTicks, beforeTicks);
    EXPECT_GT(later, afterTwoTicks) << "scrolling goes on without further movement";
    // One point for the one move: neither the ticks nor the release add another. Its coordinates
    // equal the viewport's because the bar still stood at 0 when the move came.
    ASSERT_EQ(tracker.tracked.size(), 1u);
    EXPECT_EQ(tracker.tracked[0], MakePoint(50, viewport->height() + 40)) << "where the drag was, unscrolled";
    EXPECT_EQ(tracker.stops, 1);
    EXPECT_EQ(tracker.start, start);
}

}  // namespace
}  // namespace kavrit

#include "MouseLoopTests.moc"
