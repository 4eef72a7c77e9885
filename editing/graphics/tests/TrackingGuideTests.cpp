/*
 * Checks the geometry of tracking guides: when a dragged frame or a resized edge snaps to one,
 * which of two guides on the same line is kept, and which guides a page offers. The two helpers
 * below build the guides, and pageWith() builds a page whose origin differs from that of its
 * content, so that mixed-up coordinates show in the results. The page tests compare whole lists or
 * fixed indexes, so they also fix the order in which guides are produced.
 */
#include "editing/graphics/TQTrackingGuideLocation.h"
#include "editing/graphics/tests/GraphicEditorTestSupport.h"

#include "strikes/TQRenderedPage.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Guide = TQTrackingGuideLocation;

// The limit runs along the line: vertical(100, 0, 200) is the line x = 100 between y 0 and y 200.
Guide vertical(double x, double location, double length) {
    return Guide::trackingGuideLocationWithPositionLimitVertical(x, TQFloatRangeMake(location, length), true);
}
Guide horizontal(double y, double location, double length) {
    return Guide::trackingGuideLocationWithPositionLimitVertical(y, TQFloatRangeMake(location, length), false);
}

TEST(TrackingGuides, DraggedFrameSnapsWithTheFirstLineWithinTheTolerance) {
    const Guide guide = vertical(100, 0, 200);
    // No snap below yields -1, so the check after the two refusals proves that a refused drag
    // leaves delta untouched.
    double delta = -1;
    // The frame's bottom (y 200) ends where the limit ends: no overlap; nor starting where it ends.
    EXPECT_FALSE(vertical(100, 200, 100).shouldSnapToRect(MakeRect(98, 100, 10, 100), &delta));
    EXPECT_FALSE(vertical(100, 0, 100).shouldSnapToRect(MakeRect(98, 100, 10, 100), &delta));
    EXPECT_EQ(delta, -1);
    // min x 4.9 away snaps although mid x lies exactly on the line.
    EXPECT_TRUE(guide.shouldSnapToRect(MakeRect(95.1, 50, 9.8, 20), &delta));
    EXPECT_NEAR(delta, 4.9, 1e-9);
    // max x is 60 + 38 = 98, 2 short of the line; min x is 40 away and mid x 21.
    EXPECT_TRUE(guide.shouldSnapToRect(MakeRect(60, 50, 38, 20), &delta));
    EXPECT_DOUBLE_EQ(delta, 2) << "max x";
    // min x is exactly 5 away, and mid x and max x lie farther off.
    EXPECT_FALSE(guide.shouldSnapToRect(MakeRect(105, 50, 100, 20), &delta)) << "5.0 is not within";
    // Mid y is 20 + 40 / 2 = 40, on the line; both edges are 20 away.
    EXPECT_TRUE(horizontal(40, 0, 100).shouldSnapToRect(MakeRect(10, 20, 30, 40), &delta));
    EXPECT_DOUBLE_EQ(delta, 0) << "mid y";
}

TEST(TrackingGuides, ResizedEdgeSnapsOnlyOnTheHandlesAxis) {
    const Rect frame = MakeRect(10, 10, 100, 50);
    double distance = -1;
    // The right edge is at 10 + 100 = 110, 3 short of the line and within the tolerance of 5.
    EXPECT_TRUE(vertical(113, 0, 100).shouldSnapRectPart(kTQRectPartRight, frame, 5, &distance));
    EXPECT_DOUBLE_EQ(distance, 3);
    // A top handle moves in y, which a vertical line cannot guide. Unlike the drag, this refusal
    // writes 0.
    EXPECT_FALSE(vertical(113, 0, 100).shouldSnapRectPart(kTQRectPartTop, frame, 5, &distance));
    EXPECT_EQ(distance, 0);
    EXPECT_FALSE(vertical(113, 60, 100).shouldSnapRectPart(kTQRectPartRight, frame, 5, &distance)) << "limit after";
    // A corner handle moves in y as well: the edge at y 60 is 2 away from the line.
    EXPECT_TRUE(horizontal(62, 0, 200).shouldSnapRectPart(kTQRectPartTopLeft, frame, 5, &distance));
    // The right edge moves to 113 and the origin stays, so the width becomes 103.
    EXPECT_EQ(vertical(113, 0, 100).snapRectPart(kTQRectPartRight, frame, false), MakeRect(10, 10, 103, 50));
}

TEST(TrackingGuides, ALongerGuideOnTheSameLineReplacesAShorterOne) {
    TQTrackingGuideLocations shortFirst;
    TQAddTrackingGuideLocation(shortFirst, vertical(50, 10, 50));
    TQAddTrackingGuideLocation(shortFirst, vertical(50, 0, 100));
    EXPECT_EQ(shortFirst, TQTrackingGuideLocations{vertical(50, 0, 100)});

    TQTrackingGuideLocations longFirst;
    TQAddTrackingGuideLocation(longFirst, vertical(50, 0, 100));
    TQAddTrackingGuideLocation(longFirst, vertical(50, 10, 50));
    // A shorter guide added after a longer one stays beside it, so the order of adding matters.
    EXPECT_EQ(longFirst, (TQTrackingGuideLocations{vertical(50, 0, 100), vertical(50, 10, 50)}));

    // Guides of different directions do not compete, even at the same position and with a longer
    // limit.
    EXPECT_FALSE(horizontal(50, 0, 100).isBetterThenGuide(vertical(50, 10, 50)));
    EXPECT_FALSE(vertical(50, 0, 100).isBetterThenGuide(vertical(50, 0, 100))) << "not strictly longer";
}

Ref<TQRenderedPage> pageWith(TQRenderedFlachtas flachtas, TQFloatingElementRenderings floaters) {
    TQRenderedPageSpec spec;
    // The y origin of 1000 is absent from the page's own guides but present in the limits of the
    // floaters' vertical ones.
    spec.pageBounds = MakeRect(0, 1000, 600, 800);
    spec.contentBounds = MakeRect(50, 60, 500, 700);
    spec.flachtas = std::move(flachtas);
    spec.floatingElements = std::move(floaters);
    return makeRef<TQRenderedPage>(std::move(spec));
}

TEST(TrackingGuides, APageWithoutColumnsHasTheGuidesOfItsRectangleAndContentArea) {
    const TQTrackingGuideLocations guides = possibleTrackingGuideLocations(*pageWith({}, {}));
    // First the page, then the content area, each with three vertical lines before three
    // horizontal ones. The middles are 50 + 500 / 2 = 300 and 60 + 700 / 2 = 410.
    const TQTrackingGuideLocations expected = {
        vertical(0, 0, 800),     vertical(300, 0, 800),   vertical(600, 0, 800),    horizontal(0, 0, 600),
        horizontal(400, 0, 600), horizontal(800, 0, 600), vertical(50, 60, 700),    vertical(300, 60, 700),
        vertical(550, 60, 700),  horizontal(60, 50, 500), horizontal(410, 50, 500), horizontal(760, 50, 500),
    };
    EXPECT_EQ(guides, expected);
}

TEST(TrackingGuides, ColumnsSitInTheContentAreaAndFloatersSpanThePage) {
    TQRenderedColumns columns;
    columns.push_back(makeRef<TQRenderedColumn>(TQRenderedColumnSpec{.bounds = MakeRect(0, 0, 200, 300)}));
    auto flachta = makeRef<TQRenderedFlachta>(
        TQRenderedFlachtaSpec{.columns = std::move(columns), .bounds = MakeRect(0, 0, 500, 300)});
    flachta->setBoundsOrigin({10, 20});
    TQFloatingElementRenderings floaters = {
        makeRef<graphics_test::Floater>(QStringLiteral("edited"), MakeRect(100, 100, 40, 20)),
        makeRef<graphics_test::Floater>(QStringLiteral("other"), MakeRect(200, 300, 60, 40))};
    const Ref<TQRenderedPage> page = pageWith({flachta}, std::move(floaters));

    const TQTrackingGuideLocations all = possibleTrackingGuideLocations(*page);
    const TQTrackingGuideLocations others = possibleTrackingGuideLocations(*page, QStringLiteral("edited"));
    // A floater gives six guides, and naming one leaves its six out. The assertion stops the test
    // here because fixed indexes follow.
    ASSERT_EQ(others.size() + 6, all.size());
    // The column at the band origin plus the content origin: x 60, y 80.
    EXPECT_EQ(others[12], vertical(60, 80, 300));
    EXPECT_EQ(others[15], horizontal(80, 60, 200));
    // The other floater: horizontal lines first, limited to the page bounds.
    const TQTrackingGuideLocations tail(others.end() - 6, others.end());
    const TQTrackingGuideLocations expectedTail = {horizontal(300, 0, 600),  horizontal(320, 0, 600),
                                                   horizontal(340, 0, 600),  vertical(200, 1000, 800),
                                                   vertical(230, 1000, 800), vertical(260, 1000, 800)};
    EXPECT_EQ(tail, expectedTail);
}

}  // namespace
}  // namespace kavrit
