// Rectangle outlines (the union polylines point by point, loners, empty rectangles, obscuring),
// cursor zones and their cursors, and the character-rectangle array.

#include "strikes/TQRectangleOutlines.h"
#include "strikes/tests/StrikeBoxTestSupport.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using strikeboxtest::RecordingView;

// The subpaths of a path: each the points of its move and lines.
std::vector<std::vector<Point>> subpaths(const TQGraphicsPath& path) {
    // The path is replayed into a recording context, which gives its points back as calls. A move
    // opens a new list and a line extends the last one, so a path has to begin with a move; other
    // calls, such as closing a subpath, leave no point.
    TQRecordingGraphicsContext context;
    path.addToContext(&context);
    std::vector<std::vector<Point>> out;
    for (const TQGraphicsCall& call : context.calls()) {
        if (call.kind == TQGraphicsCallKind::moveTo) out.emplace_back();
        if (call.kind == TQGraphicsCallKind::moveTo || call.kind == TQGraphicsCallKind::lineTo)
            out.back().push_back(call.points.front());
    }
    return out;
}

// Starts at (minX, minY) and goes along the bottom first, the order in which a rectangle outlined
// on its own is expected. An empty Rect gives four points at (0, 0).
std::vector<Point> corners(const Rect& r) {
    return {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
}

// Checks each union path point by point, so the starting point, the direction and repeated points
// are all part of the expectation. The rectangles are listed from the top line down, with y
// pointing up. Where two neighbours have flush edges, the joint appears twice: in the first case
// both upper lines start at x 0, which gives (0, 20) two times. Rectangles that share a corner
// stay one polyline that passes (10, 10) twice; a gap of 1 breaks the union, and an all-zero
// subpath then comes before the separate rectangles.
TEST(RectangleOutlines, UnionPolylinesAndLoners) {
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        std::vector<std::vector<Point>> outline;
    };
    const Case cases[] = {
        {"steps down to the right",
         {MakeRect(0, 20, 60, 10), MakeRect(0, 10, 100, 10), MakeRect(70, 0, 30, 10)},
         {{{0, 30},
           {60, 30},
           {60, 20},
           {100, 20},
           {100, 10},
           {100, 10},
           {100, 0},
           {70, 0},
           {70, 10},
           {0, 10},
           {0, 20},
           {0, 20}}}},
        {"the start's step walked once",
         {MakeRect(40, 20, 60, 10), MakeRect(0, 10, 100, 10), MakeRect(0, 0, 30, 10)},
         {{{0, 20},
           {40, 20},
           {40, 30},
           {100, 30},
           {100, 20},
           {100, 20},
           {100, 10},
           {30, 10},
           {30, 0},
           {0, 0},
           {0, 10},
           {0, 10}}}},
        {"two full lines",
         {MakeRect(0, 10, 100, 10), MakeRect(0, 0, 100, 10)},
         {{{0, 20}, {100, 20}, {100, 10}, {100, 10}, {100, 0}, {0, 0}, {0, 10}, {0, 10}}}},
        {"sharing a corner",
         {MakeRect(0, 10, 10, 10), MakeRect(10, 0, 10, 10)},
         {{{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {10, 0}, {10, 10}, {0, 10}}}},
        {"1 point apart",
         {MakeRect(0, 10, 10, 10), MakeRect(11, 0, 10, 10)},
         {corners({}), corners(MakeRect(0, 10, 10, 10)), corners(MakeRect(11, 0, 10, 10))}},
        {"empty ones ignored", {MakeRect(0, 0, 0, 10), MakeRect(5, 5, 10, 0)}, {corners({})}},
        {"none", {}, {corners({})}},
    };
    for (const Case& c : cases) EXPECT_EQ(subpaths(CreateUnionPathFromRectArray(c.rects)), c.outline) << c.what;
}

// A segment is listed as from, to and position; with edge 1 the position is the rectangle's maxY,
// so MakeRect(0, 0, 100, 20) gives {0, 100, 20}. The edge at the higher position hides what lies
// below it.
TEST(RectangleOutlines, ObscuringCutsSplitsAndKeepsEqualPositions) {
    // A narrow top edge inside a wider one's span splits the lower one in two.
    std::vector<LineSegment> split = NewSegmentsFromRects({MakeRect(0, 0, 100, 10), MakeRect(40, 0, 20, 20)}, 1);
    ProcessSegementObscuring(split);
    // The edge at 20 covers 40 to 60, so the one at 10 keeps 0 to 40 and 60 to 100. The higher
    // edge comes first in the result.
    EXPECT_EQ(split, (std::vector<LineSegment>{{40, 60, 20}, {0, 40, 10}, {60, 100, 10}}));
    // Overlapping edges at one position are never cut.
    std::vector<LineSegment> same = NewSegmentsFromRects({MakeRect(0, 0, 50, 10), MakeRect(20, 0, 50, 10)}, 1);
    ProcessSegementObscuring(same);
    EXPECT_EQ(same.size(), 2u);
    // A wholly hidden edge goes.
    std::vector<LineSegment> hidden = NewSegmentsFromRects({MakeRect(0, 0, 100, 20), MakeRect(10, 0, 20, 10)}, 1);
    ProcessSegementObscuring(hidden);
    EXPECT_EQ(hidden, (std::vector<LineSegment>{{0, 100, 20}}));

    std::vector<Point> points{{0, 0}, {1, 1}, {2, 2}};
    // The added list begins at (1, 1), which the first list already holds. The first list is cut
    // back to that point, so (2, 2) goes and the joint stands once.
    ConcatPoints(points, {{1, 1}, {5, 5}});
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {1, 1}, {5, 5}}));
    // (9, 9) is not in the list, so nothing is cut and the point is appended.
    ConcatPoints(points, {{9, 9}});
    EXPECT_EQ(points.size(), 4u);
}

TEST(ViewFeatureZones, CursorsAndLimitedCursorRects) {
    const TQCursor* hand = TQCursorRect::cursorForCursorType(kTQCursorPointingHand);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->systemShape, TQCursor::kPointingHand);
    const TQCursor* row = TQCursorRect::cursorForCursorType(kTQCursorRowEdge);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pictureName, QStringLiteral("cursorVertical"));
    EXPECT_EQ(row->hotSpot, (Point{8, 6}));
    EXPECT_EQ(TQCursorRect::cursorForCursorType(10)->pictureName, QStringLiteral("cursorHorizontal.png"));
    EXPECT_EQ(TQCursorRect::cursorForCursorType(11), nullptr);
    EXPECT_EQ(TQCursorRect::cursorForCursorType(-1), nullptr);
    EXPECT_EQ(TQCursorRect::cursorForCursorType(4), row);  // made once

    RecordingView view;
    const Rect limit = MakeRect(0, 0, 100, 100);
    // The zone reaches from x 90 to 110 and is cut at the limit's 100, which leaves a width of 10.
    TQCursorRect(kTQCursorIBeam, MakeRect(90, 50, 20, 20)).addToView(&view, limit);
    TQCursorRect(kTQCursorIBeam, MakeRect(0, 100, 20, 20)).addToView(&view, limit);  // only touching
    TQCursorRect(kTQCursorIBeam, MakeRect(200, 0, 20, 20)).addToView(&view, limit);  // outside
    TQCursorRect(11, MakeRect(10, 10, 20, 20)).addToView(&view, limit);              // no cursor
    // Four zones were offered and one is registered: an empty intersection or a missing cursor
    // adds nothing to the view.
    ASSERT_EQ(view.cursorRects.size(), 1u);
    EXPECT_EQ(view.cursorRects[0].first, MakeRect(90, 50, 10, 20));
    EXPECT_EQ(view.cursorRects[0].second.cursorType, kTQCursorIBeam);

    const Ref<const TQCursorRect> zone = TQCursorRect::cursorRectWithCursorType(kTQCursorIBeam, limit);
    const Ref<const TQTooltipRect> tip = TQTooltipRect::tooltipRectWithRect(MakeRect(1, 2, 3, 4), zone.get());
    EXPECT_EQ(zone->featureType(), TQViewFeatureZone::kCursor);
    EXPECT_EQ(tip->featureType(), TQViewFeatureZone::kTooltip);
    EXPECT_EQ(tip->tooltipOwner(), zone.get());
}

// One character running left to right. Its right edge carries the next offset with leading false,
// so the edges (1, false) and (1, true) name the same text offset but belong to neighbouring
// rectangles.
TQCharacterRect charRect(std::uint64_t offset, double left, double right) {
    return {{offset, true}, left, {offset + 1, false}, right};
}

TEST(CharacterRectsArray, OrderAndNearestEdges) {
    TQCharacterRectsArray rects;
    EXPECT_EQ(rects.edgeForPosition(5).fOffset, kNotFound);
    EXPECT_EQ(rects.indexForEdge({0, true}), kNotFound);
    // Centres 10, 30, 20 added in that order.
    rects.addCharacterRect(charRect(0, 5, 15));
    rects.addCharacterRect(charRect(2, 25, 35));
    rects.addCharacterRect(charRect(1, 15, 25));
    std::vector<double> centres;
    for (std::size_t i = 0; i < rects.count(); ++i) centres.push_back(rects.rectAtIndex(i).centre());
    EXPECT_EQ(centres, (std::vector<double>{10, 20, 30}));
    // The index equal to the count is already out of range and throws.
    EXPECT_THROW(rects.rectAtIndex(3), Exception);

    struct Case {
        double x;
        std::uint64_t offset;
        bool leading;
    };
    // At 15 the first rectangle's right edge and the second's left edge meet: the first found.
    for (const Case& c : {Case{15, 1, false}, Case{21, 2, false}, Case{4, 0, true}, Case{40, 3, false}}) {
        const TQCharacterEdge e = rects.edgeForPosition(c.x);
        EXPECT_EQ(e.fOffset, c.offset) << c.x;
        EXPECT_EQ(e.fLeadingEdge, c.leading) << c.x;
    }
    EXPECT_EQ(rects.indexForEdge({1, false}), 0u);  // the first rectangle's right edge
    EXPECT_EQ(rects.indexForEdge({1, true}), 1u);
    EXPECT_EQ(rects.positionForEdge({2, true}), 25);
    // An edge that is not in the array gives 0, which is also a possible x; indexForEdge tells the
    // two apart.
    EXPECT_EQ(rects.positionForEdge({9, true}), 0);
    // The search is strict: the edge at 15 itself does not count, so the next one to the right is
    // at 25, offset 2. To the left of 25 it is the one at 15, offset 1.
    EXPECT_EQ(rects.rightEdgeForPosition(15).fOffset, 2u);
    EXPECT_EQ(rects.rightEdgeForPosition(35).fOffset, kNotFound);
    EXPECT_EQ(rects.leftEdgeForPosition(25).fOffset, 1u);
    EXPECT_EQ(rects.leftEdgeForPosition(5).fOffset, kNotFound);

    // Half-way between a right x of 10 and the next left x of 20: the right edge of the first.
    TQCharacterRectsArray gap;
    gap.addCharacterRect(charRect(0, 0, 10));
    gap.addCharacterRect(charRect(5, 20, 30));
    // Both edges are 5 away. The offsets 1 and 5 differ, so the result shows which side wins the
    // tie.
    EXPECT_EQ(gap.edgeForPosition(15).fOffset, 1u);
    EXPECT_FALSE(gap.edgeForPosition(15).fLeadingEdge);
}

}  // namespace
}  // namespace kavrit
