// Trackers driven through the tracking loop by scripted mouse events: a frame dragged by its
// centre or resized by a handle, snapping to the guides of its page.

#include "editing/TQTracker.h"
#include "editing/graphics/TQRectPart.h"
#include "editing/graphics/TQTrackingGuideLocation.h"
#include "editing/graphics/tests/GraphicEditorTestSupport.h"

#include "strikes/TQRenderedPage.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace kavrit {
namespace {

// Plays back a fixed list of events and records how the loop uses its periodic timer, so that a
// whole drag runs without waiting or real input.
class ScriptedSource final : public TQMouseEventSource {
public:
    std::deque<TQMouseEvent> events;
    std::vector<std::pair<double, double>> periodicStarts;
    int periodicStops = 0;

    TQMouseEvent nextMouseEvent() override {
        // A script that ends with the button down would block a real loop: end it here.
        if (events.empty()) return {.type = TQMouseEventType::leftMouseUp};
        const TQMouseEvent event = events.front();
        events.pop_front();
        // The clock moves only when a scripted event is handed out, which makes currentTime follow
        // the script. The release supplied for an empty script leaves it unchanged.
        now_ = event.timestamp;
        return event;
    }
    void startPeriodicEvents(double delay, double period) override { periodicStarts.emplace_back(delay, period); }
    void stopPeriodicEvents() override { ++periodicStops; }
    double currentTime() const override { return now_; }

private:
    double now_ = 0;
};

// Window and view coordinates are the same; y down.
class ScriptedView final : public TQTrackingView {
public:
    ScriptedSource source;
    std::vector<Point> autoscrolledTo;
    std::vector<Point> pinnedTo;

    TQMouseEventSource& mouseEventSource() override { return source; }
    Point convertPointFromWindow(Point p) const override { return p; }
    void autoscroll(const TQMouseEvent& event) override { autoscrolledTo.push_back(event.locationInWindow); }
    void pinMouseToPoint(Point p) override { pinnedTo.push_back(p); }
};

TQMouseEvent drag(double x, double y, double t) {
    return {.type = TQMouseEventType::leftMouseDragged, .locationInWindow = {x, y}, .timestamp = t};
}
// Carries no location, so the loop has to use the last real mouse event when it autoscrolls on a
// tick.
TQMouseEvent tick(double t) { return {.type = TQMouseEventType::periodic, .timestamp = t}; }

constexpr double kPageHeight = 800;

// Drags a floating frame (page space) by its centre or resizes it by a handle, snapping to guides.
class FrameTracker final : public TQTracker {
public:
    FrameTracker(ScriptedView& view, Rect frame, TQTrackingGuideLocations guides)
        : view_(view), original_(frame), frame_(frame), guides_(std::move(guides)) {}

    void startTrackingWithViewPoint(Point p) override {
        ++starts;
        start_ = p;
        // Handles are tried before the inside of the frame, since their reach extends into it. The
        // point (140, 270) is 30 from the nearest handles of the view rect (100, 240, 80, 60),
        // beyond the tolerance, so it grabs the centre. A point that hits neither leaves the part
        // at none, and later steps do nothing.
        part_ = TQRectHitTestHandle(p, kTQRectHandleTolerance, toView(original_), &grabDelta_);
        if (part_ == kTQRectPartNone && toView(original_).containsPoint(p)) part_ = kTQRectPartCenter;
    }
    void trackToViewPoint(Point p) override {
        if (part_ == kTQRectPartCenter) {
            // Restarting from the original keeps earlier snaps from adding up and lets the frame
            // leave a guide again once the pointer has moved on.
            frame_ = original_;
            frame_.origin.x += p.x - start_.x;
            // View y grows downwards and page y upwards, so the pointer's vertical movement is
            // subtracted.
            frame_.origin.y -= p.y - start_.y;
            snapMovedFrame();
        } else if (TQRectPartIsHandle(part_)) {
            // The grab delta was measured in view space, so it is added before the flip to page
            // space.
            const Point handle{p.x + grabDelta_.x, kPageHeight - (p.y + grabDelta_.y)};
            frame_ = TQRectResizeByPart(original_, handle, part_, {.minimumSize = kTQRectResizeMinimumSize});
            snapResizedEdges();
        }
    }
    void stopTracking() override { ++stops; }
    TQTrackingView* view() const override { return &view_; }
    bool wantsToPinMouse() const override { return pin; }
    Point mousePinningPoint() const override { return start_; }

    const Rect& frame() const { return frame_; }
    TQRectPart part() const { return part_; }
    int starts = 0, stops = 0;
    bool pin = false;

private:
    static Rect toView(const Rect& r) { return MakeRect(r.origin.x, kPageHeight - r.maxY(), r.width(), r.height()); }

    void snapMovedFrame() {
        for (const bool vertical : {true, false}) {
            for (const TQTrackingGuideLocation& guide : guides_) {
                double delta = 0;
                // The first guide in list order that accepts the frame wins on its axis, and the
                // break stops a second one from moving it again. Distances are not compared here,
                // unlike for resized edges below.
                if (guide.vertical() != vertical || !guide.shouldSnapToRect(frame_, &delta)) continue;
                (vertical ? frame_.origin.x : frame_.origin.y) += delta;
                break;
            }
        }
    }
    void snapResizedEdges() {
        for (const bool vertical : {true, false}) {
            const TQTrackingGuideLocation* best = nullptr;
            double bestDistance = 0;
            for (const TQTrackingGuideLocation& guide : guides_) {
                double distance = 0;
                if (guide.vertical() != vertical ||
                    !guide.shouldSnapRectPart(part_, frame_, kTQRectSizeSnapTolerance, &distance))
                    continue;
                // The strict comparison keeps the earlier guide when two are equally near.
                if (!best || distance < bestDistance) best = &guide, bestDistance = distance;
            }
            // Done once per axis, so the y pass already sees the frame as snapped in x. Passing
            // false leaves the proportions free, so the x snap does not change the height.
            if (best) frame_ = best->snapRectPart(part_, frame_, false);
        }
    }

    ScriptedView& view_;
    Rect original_;
    Rect frame_;
    TQTrackingGuideLocations guides_;
    Point start_;
    Point grabDelta_;
    TQRectPart part_ = kTQRectPartNone;
};

constexpr Rect kEdited = MakeRect(100, 500, 80, 60);  // page space; in the view (100, 240, 80, 60)

TQTrackingGuideLocations guidesBesideTheEditedFrame() {
    TQRenderedPageSpec spec;
    spec.pageBounds = MakeRect(0, 0, 600, kPageHeight);
    spec.contentBounds = MakeRect(50, 50, 500, 700);
    spec.floatingElements = {makeRef<graphics_test::Floater>(QStringLiteral("edited"), kEdited),
                             makeRef<graphics_test::Floater>(QStringLiteral("other"), MakeRect(300, 200, 100, 100))};
    // Leaving out the edited floater keeps the frame from snapping to its own starting edges. The
    // other floater's left edge is at x 300, the same as the page's middle, 600 / 2.
    return possibleTrackingGuideLocations(*makeRef<TQRenderedPage>(std::move(spec)), QStringLiteral("edited"));
}

TEST(ScriptedTracking, TheLoopAutoscrollsWithTheLastEventAndStopsOnRelease) {
    ScriptedView view;
    FrameTracker tracker(view, kEdited, {});
    tracker.pin = true;
    const TQMouseEvent down{.type = TQMouseEventType::leftMouseDown, .locationInWindow = {140, 270}};
    // The first tick comes before any drag and autoscrolls with the press at (140, 270); the two
    // later ticks use the drag to (150, 270). The last drag follows the release and must stay
    // unread.
    view.source.events = {tick(0.1),
                          drag(150, 270, 0.105),
                          tick(0.11),
                          tick(0.12),
                          drag(160, 280, 0.125),
                          {.type = TQMouseEventType::leftMouseUp, .locationInWindow = {160, 280}, .timestamp = 0.13},
                          drag(500, 500, 0.2)};
    trackEventWithTracker(down, tracker);

    EXPECT_EQ(view.autoscrolledTo, (std::vector<Point>{{140, 270}, {150, 270}, {150, 270}}));
    EXPECT_EQ(view.pinnedTo, (std::vector<Point>{{140, 270}, {140, 270}})) << "after each drag";
    EXPECT_EQ(view.source.periodicStarts, (std::vector<std::pair<double, double>>{{0.1, 0.01}}));
    EXPECT_EQ(view.source.periodicStops, 1);
    EXPECT_EQ(tracker.starts, 1);
    EXPECT_EQ(tracker.stops, 1);
    // The pointer went from (140, 270) to (160, 280): 20 to the right, and 10 down, which lowers
    // the page y from 500 to 490.
    EXPECT_EQ(tracker.frame(), MakeRect(120, 490, 80, 60));
    EXPECT_EQ(view.source.events.size(), 1u) << "nothing read after the release";
}

TEST(ScriptedTracking, ADraggedFrameSnapsItsMiddleToAGuide) {
    ScriptedView view;
    FrameTracker tracker(view, kEdited, guidesBesideTheEditedFrame());
    const TQMouseEvent down{.type = TQMouseEventType::leftMouseDown, .locationInWindow = {140, 270}};
    // Moved 157 to the right: mid x 297, 3 short of the page's centre line.
    view.source.events = {drag(200, 270, 0.1), drag(297, 270, 0.2)};
    trackEventWithTracker(down, tracker);
    EXPECT_EQ(tracker.part(), kTQRectPartCenter);
    EXPECT_EQ(tracker.frame(), MakeRect(260, 500, 80, 60));
}

TEST(ScriptedTracking, AResizedEdgeSnapsToTheNearestGuideOnItsAxis) {
    ScriptedView view;
    FrameTracker tracker(view, kEdited, guidesBesideTheEditedFrame());
    // Grabbed 2 right of and 1 below the top-right handle (180, 240).
    const TQMouseEvent down{.type = TQMouseEventType::leftMouseDown, .locationInWindow = {182, 241}};
    // The grab delta is (-2, -1), so the last drag puts the handle at x 297 and view y 199, which
    // is page y 601. Snapping the right edge to 300 gives a width of 200; the height stays at 601
    // - 500 = 101.
    view.source.events = {drag(250, 150, 0.1), drag(299, 200, 0.2)};
    trackEventWithTracker(down, tracker);
    ASSERT_EQ(tracker.part(), kTQRectPartTopRight);
    // The right edge at 297 snaps to x 300; the top at 601 has no guide within 5.
    EXPECT_EQ(tracker.frame(), MakeRect(100, 500, 200, 101));

    ScriptedView shrinking;
    FrameTracker small(shrinking, kEdited, guidesBesideTheEditedFrame());
    // The handle ends at x 58 and page y 401, past the fixed bottom-left corner (100, 500) on both
    // axes. The frame stops at 2 by 2 on that corner instead of turning over.
    shrinking.source.events = {drag(60, 400, 0.1)};
    trackEventWithTracker(down, small);
    EXPECT_EQ(small.frame(), MakeRect(100, 500, 2, 2)) << "never below the minimum size";
}

}  // namespace
}  // namespace kavrit
