// The drag and resize trackers against a recording editor and an owner with pages stacked in one
// view (y down, 20 points apart), each page's rendering flipped into it.

#include "editing/graphics/TQGraphicObjectTrackers.h"

#include "strikes/TQRenderedPage.h"
#include "strikes/TQViewFeatureZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace kavrit {
namespace {

// With these sizes page k covers view y from k * 820 to k * 820 + 800, so page 1 starts at 820 and
// the strip from 800 to 820 belongs to no page.
constexpr double kStackedPageWidth = 600, kStackedPageHeight = 800, kStackedGap = 20;

// Serves as both the rendering view and the tracking view, with identity conversions throughout.
// Window, view and tracker coordinates are therefore the same numbers, and the only real mapping
// in these tests is the page flip done by StackedPages.
class FlatView final : public TQRenderingView, public TQTrackingView {
public:
    Point convertPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point convertPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect convertRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect convertRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    void setNeedsDisplayInRect(const Rect&) override {}
    void addCursorRect(const Rect&, const TQCursor&) override {}
    // The tests here call the trackers' methods directly and script no mouse events, so a tracker
    // that asks for an event source ends the run at once instead of waiting.
    TQMouseEventSource& mouseEventSource() override { std::abort(); }
    Point convertPointFromWindow(Point p) const override { return p; }
    void autoscroll(const TQMouseEvent&) override {}
    void pinMouseToPoint(Point) override {}
};

// Page k's rendering coordinates (its page bounds at the origin) flipped into the view below the
// pages before it; singular leaves the transform all zero, as a page without a container.
class StackedPages final : public TQRenderedPageRenderingContainer {
public:
    FlatView* view = nullptr;
    bool singular = false;
    // The view is handed out even when the transform is singular, so a refused step can only be
    // due to the transform. For page 1 the mapping is view y = 1620 - page y: the page's top at
    // 800 lands on 820 and its bottom at 0 on 1620.
    AffineTransform fetchTransformAndViewForPageRendering(TQRenderingView** v,
                                                          const TQRenderedPage* page) const override {
        if (v) *v = view;
        if (singular) return {0, 0, 0, 0, 0, 0};
        return {.a = 1,
                .b = 0,
                .c = 0,
                .d = -1,
                .tx = 0,
                .ty = double(page->pageIndex()) * (kStackedPageHeight + kStackedGap) + kStackedPageHeight};
    }
};

// Page space to view space for page k.
Rect toView(const Rect& r, std::uint64_t page) {
    // The flip turns the rect's max y into its smallest view y, which is why maxY is subtracted
    // and not the origin. Page rect (100, 500, 80, 60) on page 0 has max y 560, so its view rect
    // is (100, 240, 80, 60).
    return MakeRect(r.origin.x, double(page) * (kStackedPageHeight + kStackedGap) + kStackedPageHeight - r.maxY(),
                    r.width(), r.height());
}

// Member order matters: view comes before container and container before pages, so the pages are
// destroyed first, while the container they were given still exists. The container keeps the
// address of this object's own view, so a copied owner would still refer to the view of the first.
class TrackerOwner final : public TQGraphicObjectTrackerOwner {
public:
    FlatView view;
    StackedPages container;
    std::vector<Ref<TQRenderedPage>> pages;
    TQTrackingGuideLocations guides;
    struct Shown {
        TQTrackingGuideLocations guides;
        std::uint64_t pageIndexPlusOne;
    };
    // Log of the guide updates in call order. Tests read its size to learn whether guides were
    // consulted at all, and its last entry to see what remains after a stop.
    std::vector<Shown> shown;

    explicit TrackerOwner(int pageCount) {
        container.view = &view;
        for (int i = 0; i < pageCount; ++i) {
            TQRenderedPageSpec spec;
            spec.pageBounds = MakeRect(0, 0, kStackedPageWidth, kStackedPageHeight);
            spec.contentBounds = MakeRect(50, 50, 500, 700);
            spec.pageIndex = std::uint64_t(i);
            pages.push_back(makeRef<TQRenderedPage>(std::move(spec)));
            pages.back()->setRenderingContainer(&container);
        }
    }
    TQTrackingView* trackerView() override { return &view; }
    Point convertTrackerPointToView(Point p, const TQRenderingView*) const override { return p; }
    Point convertTrackerPointFromView(Point p, const TQRenderingView*) const override { return p; }
    const TQRenderedPage* pageRenderingAtPointForGraphicObjectTracker(Point p, TQTracker&) override {
        // Dividing by page height plus gap picks the slot, and the remainder tells page from gap.
        // View y 810 gives slot 0 with remainder 810, which is not below 800, so no page; y 1200
        // gives slot 1 with remainder 380, so page 1. Only y is looked at, so a point far to the
        // side at x 2000 still finds the page beside it.
        const double slot = std::floor(p.y / (kStackedPageHeight + kStackedGap));
        if (slot < 0 || slot >= double(pages.size()) ||
            p.y - slot * (kStackedPageHeight + kStackedGap) >= kStackedPageHeight)
            return nullptr;
        return pages[std::size_t(slot)].get();
    }
    TQTrackingGuideLocations possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(std::uint64_t,
                                                                                              const QString&,
                                                                                              TQTracker&) override {
        // The same list is returned whatever the page and floater ID, so excluding the dragged
        // element's own guides is not exercised through this owner.
        return guides;
    }
    void setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations& g, std::uint64_t plusOne,
                                                      TQTracker&) override {
        shown.push_back({g, plusOne});
    }
};

// Records what a tracker asks for. A drag is only logged and leaves frame as it was, whereas a
// resize writes frame directly; drag tests therefore read drags and resize tests read frame.
class RecordingEditor final : public TQGraphicObjectEditor {
public:
    TrackerOwner& owner;
    Rect frame;  // page space of page
    std::uint64_t page = 0;
    Size snapSize{};
    bool floating = true;
    int begins = 0, ends = 0;
    std::vector<std::pair<std::uint64_t, Point>> drags;

    RecordingEditor(TrackerOwner& o, Rect f) : owner(o), frame(f) {}
    // The result is in view space, unlike the two root container methods below, which use frame in
    // page space unchanged. Mixing the two would put the y values on the wrong side of the flip.
    TQRenderingView* getElementFrameAndView(Rect* out) const override {
        if (out) *out = toView(frame, page);
        return &owner.view;
    }
    void beginDirectManipulationSession() override { ++begins; }
    void endDirectManipulationSession() override { ++ends; }
    bool wantsToPinMouseWhenTrackingCorner() const override { return !floating; }
    bool shouldConstrainProportions() const override { return false; }
    void dragElementToPageIndexOrigin(std::uint64_t index, Point origin) override { drags.emplace_back(index, origin); }
    bool isFloatingImageEditor() const override { return floating; }
    std::vector<Ref<TQContextualActionItem>> overlayContextActions() override { return {}; }
    Size snapToSizeForRectPart(TQRectPart) const override { return snapSize; }
    // Indexes the owner's pages without a bounds check, so page must stay below the page count the
    // owner was built with.
    AffineTransform elementRootContainerTransformAndView(TQRenderingView** v) const override {
        return owner.container.fetchTransformAndViewForPageRendering(v, owner.pages[page].get());
    }
    Rect elementFrameInRootContainer() const override { return frame; }
    void setElementFrameInRootContainer(const Rect& f) override { frame = f; }
    std::uint64_t elementPageIndex() const override { return page; }
    QString floatingObjectID() const override { return floating ? QStringLiteral("FE-1") : QString(); }
    bool canModifyOffsetFromOrigin() const override { return false; }
    Point offsetFromOrigin() const override { return {}; }
    void setElementOffsetFromOrigin(Point) override {}
};

// A vertical guide sits at an x and a horizontal one at a y, both in page space. The limit {0,
// 2000} exceeds the 600 by 800 page, which leaves the position as the value that decides a snap in
// these tests.
TQTrackingGuideLocation guide(double position, bool vertical) {
    return TQTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(position, {0, 2000}, vertical);
}

TEST(GraphicObjectTrackers, AHandleIsGrabbedStrictlyWithinTwentyPoints) {
    const Rect rect = MakeRect(100, 100, 200, 200);
    struct Case {
        Point point;
        TQRectPart part;
    };
    // The rect spans (100, 100) to (300, 300). The points 19 away from the top-left handle and
    // from the right handle at (300, 200) hit, while those exactly 20 away, at x 80 and x 320,
    // miss, so the tolerance itself is excluded.
    for (const Case& c : {Case{{81, 100}, kTQRectPartTopLeft}, Case{{80, 100}, kTQRectPartNone},
                          Case{{300, 219}, kTQRectPartRight}, Case{{320, 200}, kTQRectPartNone}}) {
        Point delta{-1, -1};
        EXPECT_EQ(TQGraphicObjectResizeTracker::hitTestImageHandleWithPointRectDelta(c.point, rect, &delta), c.part)
            << c.point.x << "," << c.point.y;
    }
}

TEST(GraphicObjectTrackers, ADraggedFloaterKeepsAPointOnItsPageAndStaysOverTheGap) {
    TrackerOwner owner(2);
    RecordingEditor editor(owner, MakeRect(100, 500, 80, 60));  // on page 0, view (100, 240)
    // The offset leads from the pointer to the frame's view origin: 140 - 40 = 100 and 270 - 30 =
    // 240.
    TQGraphicObjectDragTracker tracker(owner, editor, {-40, -30});
    tracker.startTrackingWithViewPoint({140, 270});
    // View y 810 finds no page, so the step must send the editor nothing rather than a position on
    // the nearest page.
    tracker.trackToViewPoint({140, 810});  // the gap below page 0
    EXPECT_TRUE(editor.drags.empty());
    // The frame's view top is 700 - 30 = 670 and its bottom 730, which is page y 70. Horizontally
    // its origin is held at 600 - 1 = 599, so that the floater can still be seen and grabbed on
    // its page.
    tracker.trackToViewPoint({2000, 700});  // far to the right of page 0
    ASSERT_EQ(editor.drags.size(), 1u);
    EXPECT_EQ(editor.drags[0].first, 0u);
    // The frame would start at view x 1960; it keeps one point on the page, at x 599.
    EXPECT_EQ(editor.drags[0].second, (Point{599, 800 - 730}));
    // The view top is 1200 - 30 = 1170 and the bottom 1230. Page 1 maps that bottom to 1620 - 1230
    // = 390, the value the expected formula gives.
    tracker.trackToViewPoint({200, 1200});  // page 1
    EXPECT_EQ(editor.drags.back(), (std::pair<std::uint64_t, Point>{1, {160, 800 - (1200 - 820) - 30}}));
    tracker.stopTracking();
    EXPECT_EQ(editor.begins, 1);
    EXPECT_EQ(editor.ends, 1);
    // Stopping must send one last update with no guides and page number 0, which clears whatever
    // the drag had shown. Real pages are counted from 1 in this call, so 0 is free to mean no
    // page.
    ASSERT_FALSE(owner.shown.empty());
    EXPECT_TRUE(owner.shown.back().guides.empty());
    EXPECT_EQ(owner.shown.back().pageIndexPlusOne, 0u);
}

TEST(GraphicObjectTrackers, ADragSnapsToTheNearestGuideOfEachAxisAndShowsThem) {
    TrackerOwner owner(1);
    // The farther vertical guide, at 303, comes first on purpose: taking the first match instead
    // of the nearest would move the frame by 3 and not by 1. The horizontal guide at 450 is 10
    // from the frame's min y of 440 and farther from its middle at 470, too far to snap.
    owner.guides = {guide(303, true), guide(301, true), guide(450, false)};
    RecordingEditor editor(owner, MakeRect(100, 500, 80, 60));
    TQGraphicObjectDragTracker tracker(owner, editor, {0, 0});
    tracker.trackToViewPoint({220, 300});  // frame (220, 440, 80, 60): max x 300, min y 440
    ASSERT_EQ(editor.drags.size(), 1u);
    EXPECT_EQ(editor.drags[0].second, (Point{221, 440})) << "the vertical guide 1 away wins, no horizontal";
    ASSERT_EQ(owner.shown.size(), 1u);
    EXPECT_EQ(owner.shown[0].guides, (TQTrackingGuideLocations{guide(301, true)}));
    EXPECT_EQ(owner.shown[0].pageIndexPlusOne, 1u);
}

TEST(GraphicObjectTrackers, ASingularPageTransformRefusesTheStep) {
    TrackerOwner owner(1);
    // The owner finds the page from the view point alone, so the page is still found here. What
    // fails is the way back from view to page space, as an all-zero matrix has no inverse, and
    // both trackers must then leave the editor untouched instead of writing a meaningless frame.
    owner.container.singular = true;
    RecordingEditor editor(owner, MakeRect(100, 500, 80, 60));
    TQGraphicObjectDragTracker drag(owner, editor, {0, 0});
    drag.trackToViewPoint({220, 300});
    EXPECT_TRUE(editor.drags.empty());
    TQGraphicObjectResizeTracker resize(owner, editor, {.partHit = kTQRectPartRight});
    resize.trackToViewPoint({400, 300});
    EXPECT_EQ(editor.frame, MakeRect(100, 500, 80, 60));
}

TEST(GraphicObjectTrackers, TheTopLeftHandlePastTheOppositeCornerKeepsTheMinimumInProportion) {
    TrackerOwner owner(1);
    RecordingEditor editor(owner, MakeRect(100, 500, 100, 50));  // view (100, 250) to (200, 300)
    editor.floating = false;
    // The fixed corner is view (200, 300), which is page (200, 500). The pointer ends beyond it on
    // both axes, so an unchecked resize would turn the frame inside out.
    TQGraphicObjectResizeTracker tracker(owner, editor, {.partHit = kTQRectPartTopLeft, .constrain = true});
    tracker.startTrackingWithViewPoint({100, 250});
    tracker.trackToViewPoint({500, 700});
    tracker.stopTracking();
    // The frame starts at 100 by 50, so the ratio is 2 to 1. With neither side below 2, the width
    // must be at least 4 to keep it; clamping both sides to 2 separately would satisfy the minimum
    // but break the ratio.
    EXPECT_GE(editor.frame.width(), 2);
    EXPECT_GE(editor.frame.height(), 2);
    EXPECT_DOUBLE_EQ(editor.frame.width(), 2 * editor.frame.height());
    EXPECT_EQ(editor.frame.maxX(), 200);
    EXPECT_EQ(editor.frame.minY(), 500);
    EXPECT_TRUE(owner.shown.back().guides.empty()) << "no guides remain";
    EXPECT_TRUE(tracker.wantsToPinMouse());
}

TEST(GraphicObjectTrackers, ATextBoxHeightSnapsToItsFittingHeightAndThenLeavesTheGuidesAlone) {
    TrackerOwner owner(1);
    owner.guides = {guide(403, false)};
    RecordingEditor editor(owner, MakeRect(100, 500, 100, 80));  // bottom at page y 500, view y 300
    editor.snapSize = {0, 100};
    TQGraphicObjectResizeTracker tracker(owner, editor, {.partHit = kTQRectPartBottom, .snapToGuides = true});
    tracker.startTrackingWithViewPoint({150, 300});
    // View y 316 is page y 484, and the top stays at 580, so the height is 96. It is 4 short of
    // 100 and snaps, which moves the bottom to 480.
    tracker.trackToViewPoint({150, 316});  // height 96: within 5 of 100
    EXPECT_EQ(editor.frame, MakeRect(100, 480, 100, 100));
    EXPECT_TRUE(owner.shown.empty()) << "guides are not consulted for a snapped step";
    // The height is now 580 - 402 = 178, far from 100, so the size snap does not apply and the
    // guides get their turn. The bottom moves 1 up to 403 and leaves a height of 177.
    tracker.trackToViewPoint({150, 398});  // bottom at page y 402: the guide at 403
    EXPECT_EQ(editor.frame, MakeRect(100, 403, 100, 177));
    ASSERT_EQ(owner.shown.size(), 1u);
    EXPECT_EQ(owner.shown[0].pageIndexPlusOne, 1u);
    tracker.stopTracking();
    EXPECT_EQ(owner.shown.back().pageIndexPlusOne, 0u);
}

TEST(GraphicObjectTrackers, WithKeptProportionsOnlyTheNearerGuideApplies) {
    // The bottom-right handle of (100, 500, 100, 100); the right edge and the bottom edge each
    // have a guide; the vertical one wins ties.
    struct Case {
        double horizontalDistance, verticalDistance;
        bool horizontalWins;
    };
    // Moving both edges to their own guides would break the ratio, so just one guide may act and
    // be shown. Distances 2 and 3 pick the horizontal guide, 4 and 1 the vertical one, and the tie
    // at 3 goes to the vertical.
    for (const Case& c : {Case{2, 3, true}, Case{3, 3, false}, Case{4, 1, false}}) {
        TrackerOwner owner(1);
        owner.guides = {guide(500 - c.horizontalDistance, false), guide(200 + c.verticalDistance, true)};
        RecordingEditor editor(owner, MakeRect(100, 500, 100, 100));
        TQGraphicObjectResizeTracker tracker(
            owner, editor, {.partHit = kTQRectPartBottomRight, .constrain = true, .snapToGuides = true});
        // This is exactly where the bottom-right handle already lies: page y 500 is view y 300.
        // The step itself changes nothing, so the guide distances stay the ones given in the case.
        tracker.trackToViewPoint({200, 300});
        ASSERT_EQ(owner.shown.size(), 1u);
        ASSERT_EQ(owner.shown[0].guides.size(), 1u);
        EXPECT_EQ(!owner.shown[0].guides[0].vertical(), c.horizontalWins) << c.horizontalDistance;
    }
}

TEST(GraphicObjectTrackers, HandlesHaveCursorZonesButTheCentreHasNone) {
    TQViewFeatureZoneList zones;
    TQGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(zones, MakeRect(0, 0, 100, 50));
    ASSERT_EQ(zones.size(), 8u);
    // The values repeat after four because handles i and i + 4 lie opposite each other and are
    // dragged along the same line, so they share a cursor.
    const int expected[] = {7, 9, 8, 10, 7, 9, 8, 10};
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // The unchecked cast relies on each zone added by the resize tracker being a cursor rect.
        const auto* zone = static_cast<const TQCursorRect*>(zones[i].get());
        EXPECT_EQ(zone->cursorType(), expected[i]) << i;
        EXPECT_EQ(zone->rect().size, (Size{20, 20}));
    }
    // Each zone is centred on its handle: the first handle is at (0, 0), so a 20 by 20 square
    // begins 10 before it on both axes.
    EXPECT_EQ(zones[0]->rect().origin, (Point{-10, -10}));
}

TEST(GraphicObjectTrackers, TheInverseOfATransformUndoesIt) {
    // The determinant is 2 * 3 - 0.5 * (-1) = 6.5. Dividing by it is not exact in binary, hence
    // the small tolerance below instead of equality.
    const AffineTransform t{.a = 2, .b = 0.5, .c = -1, .d = 3, .tx = 7, .ty = -4};
    const std::optional<AffineTransform> inverse = TQAffineTransformInverse(t);
    ASSERT_TRUE(inverse);
    const Point p = inverse->apply(t.apply({3, 5}));
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);
    // Here 1 * 4 - 2 * 2 = 0, so there is no inverse. The next case has determinant 1 but a
    // translation that is not a number, and it is refused as well, so callers need only test the
    // optional.
    EXPECT_FALSE(TQAffineTransformInverse({.a = 1, .b = 2, .c = 2, .d = 4}));
    EXPECT_FALSE(TQAffineTransformInverse({.a = 1, .d = 1, .tx = std::nan("")}));
}

}  // namespace
}  // namespace kavrit
