/*
 * Checks the geometry of rect parts: where the handles lie, which one a point grabs, which edges a
 * part moves, and how a rect is resized by a part or snapped to a position. Handle points and hit
 * tests work in view space, where y grows downwards and the top has the smaller y. Edges, resizing
 * and snapping work with y upwards, so there the top edge is the max y. The tests call free
 * functions on plain rects and share no state; expectRect compares the resulting rects.
 */
#include "editing/graphics/TQRectPart.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Compares each component with a tolerance of a few rounding steps, because proportional results
// come from multiplying by factors such as 1.2 that have no exact binary form.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

TEST(RectParts, HandlesLieAtTheViewSpaceCornersAndMiddlesInOrder) {
    const TQRectHandlePointArray handles = TQRectHandlePoints(MakeRect(10, 20, 100, 50));
    // The order runs clockwise on screen from the top left. The loop also relies on the part
    // values being consecutive in that order, starting at kTQRectPartTopLeft.
    const Point expected[] = {{10, 20}, {60, 20}, {110, 20}, {110, 45}, {110, 70}, {60, 70}, {10, 70}, {10, 45}};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(handles[i].part, kTQRectPartTopLeft + std::int32_t(i));
        EXPECT_EQ(handles[i].point, expected[i]) << i;
    }
    EXPECT_EQ(TQRectPartPoint(kTQRectPartCenter, MakeRect(10, 20, 100, 50)), MakePoint(60, 45));
    // The value 10 names no handle and not the centre either; it yields the zero point and not a
    // point of the rect.
    EXPECT_EQ(TQRectPartPoint(10, MakeRect(10, 20, 100, 50)), MakePoint(0, 0));
}

TEST(RectParts, HitTestIsStrictAndTheNearestEarlierHandleWins) {
    const Rect r = MakeRect(0, 0, 100, 50);
    Point delta{-1, -1};
    EXPECT_EQ(TQRectHitTestHandle({120, 0}, kTQRectHandleTolerance, r, &delta), kTQRectPartNone);
    EXPECT_EQ(delta, MakePoint(-1, -1)) << "untouched on a miss";
    // The delta leads from the grabbed point to the handle, 100 - 119.5 = -19.5. Adding it to
    // later pointer positions keeps the handle from jumping to the pointer.
    EXPECT_EQ(TQRectHitTestHandle({119.5, 0}, kTQRectHandleTolerance, r, &delta), kTQRectPartTopRight);
    EXPECT_EQ(delta, MakePoint(-19.5, 0));
    // Halfway between the top-left and top handles: the earlier in the order.
    EXPECT_EQ(TQRectHitTestHandle({25, 0}, 30, r), kTQRectPartTopLeft);
    // Nearer the top handle than the top-left one.
    EXPECT_EQ(TQRectHitTestHandle({30, 0}, 30, r), kTQRectPartTop);
}

TEST(RectParts, EdgesByPartAndAxis) {
    struct Case {
        std::int32_t part;
        // The first column is the edge that moves along x, asked for with true, and the second the
        // one that moves along y. Corners have both, the middle handles one, the centre none.
        TQRectEdge vertical, horizontal;
    } cases[] = {
        {kTQRectPartTopLeft, kTQRectEdgeLeft, kTQRectEdgeTop},
        {kTQRectPartTop, kTQRectEdgeNone, kTQRectEdgeTop},
        {kTQRectPartTopRight, kTQRectEdgeRight, kTQRectEdgeTop},
        {kTQRectPartRight, kTQRectEdgeRight, kTQRectEdgeNone},
        {kTQRectPartBottomRight, kTQRectEdgeRight, kTQRectEdgeBottom},
        {kTQRectPartBottom, kTQRectEdgeNone, kTQRectEdgeBottom},
        {kTQRectPartBottomLeft, kTQRectEdgeLeft, kTQRectEdgeBottom},
        {kTQRectPartLeft, kTQRectEdgeLeft, kTQRectEdgeNone},
        {kTQRectPartCenter, kTQRectEdgeNone, kTQRectEdgeNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQRectPartEdge(c.part, true), c.vertical) << c.part;
        EXPECT_EQ(TQRectPartEdge(c.part, false), c.horizontal) << c.part;
    }
    const TQRectEdgeSegment top = TQRectGetEdgeSegment(kTQRectEdgeTop, MakeRect(10, 20, 100, 50));
    // The top edge is at 20 + 50 = 70, and its extent is the start and length along x, (10, 100).
    // The right edge has its extent along y.
    EXPECT_EQ(top.position, 70);
    EXPECT_TRUE(TQFloatRangesEqual(top.extent, TQFloatRangeMake(10, 100)));
    const TQRectEdgeSegment right = TQRectGetEdgeSegment(kTQRectEdgeRight, MakeRect(10, 20, 100, 50));
    EXPECT_EQ(right.position, 110);
    EXPECT_TRUE(TQFloatRangesEqual(right.extent, TQFloatRangeMake(20, 50)));
}

TEST(RectParts, ResizeByPart) {
    // A part keeps the side or corner opposite to it in place. With kept proportions the top-right
    // corner at (150, 60) offers factors 1.5 and 1.2, and the smaller gives 120 by 60. A side
    // handle has one factor: the left edge at -100 doubles the width, so the height grows from 50
    // to 100 and the extra 50 is split, giving y -25.
    const Rect r = MakeRect(0, 0, 100, 50);
    // Snapping looks at the resized size, not at the pointer: height 78 is 2 from 80 and snaps, 74
    // is 6 away and stays. For the bottom part the top stays at 50, so the bottom goes to -30. The
    // centre ignores the point, yet the width of 100 is still 2 from 98 and snaps.
    struct Case {
        const char* name;
        std::int32_t part;
        Point point;
        TQRectResizeOptions options;
        Rect expected;
        bool snapped;
    } cases[] = {
        {"corner, kept: the smaller factor",
         kTQRectPartTopRight,
         {150, 60},
         {.keepProportions = true},
         MakeRect(0, 0, 120, 60),
         false},
        {"corner, free", kTQRectPartTopRight, {150, 60}, {}, MakeRect(0, 0, 150, 60), false},
        {"top, kept: the width about the centre",
         kTQRectPartTop,
         {0, 60},
         {.keepProportions = true},
         MakeRect(-10, 0, 120, 60),
         false},
        {"top, free", kTQRectPartTop, {0, 60}, {}, MakeRect(0, 0, 100, 60), false},
        {"never below the minimum nor inverted",
         kTQRectPartTopRight,
         {1, 1},
         {.minimumSize = 2},
         MakeRect(0, 0, 2, 2),
         false},
        {"bottom-left keeps the top-right corner",
         kTQRectPartBottomLeft,
         {-20, -10},
         {},
         MakeRect(-20, -10, 120, 60),
         false},
        {"left, kept: the height about the middle",
         kTQRectPartLeft,
         {-100, 0},
         {.keepProportions = true},
         MakeRect(-100, -25, 200, 100),
         false},
        {"height within the tolerance snaps",
         kTQRectPartTop,
         {0, 78},
         {.snapSize = {0, 80}, .snapTolerance = 5},
         MakeRect(0, 0, 100, 80),
         true},
        {"height beyond it stays",
         kTQRectPartTop,
         {0, 74},
         {.snapSize = {0, 80}, .snapTolerance = 5},
         MakeRect(0, 0, 100, 74),
         false},
        {"a bottom part snaps by moving the bottom",
         kTQRectPartBottom,
         {0, -28},
         {.snapSize = {0, 80}, .snapTolerance = 5},
         MakeRect(0, -30, 100, 80),
         true},
        {"a part outside the handles still snaps",
         kTQRectPartCenter,
         {500, 500},
         {.snapSize = {98, 0}, .snapTolerance = 5},
         MakeRect(0, 0, 98, 50),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so the check also fails if the function
        // never writes the flag.
        bool snapped = !c.snapped;
        expectRect(TQRectResizeByPart(r, c.point, c.part, c.options, &snapped), c.expected);
        EXPECT_EQ(snapped, c.snapped);
    }
}

TEST(RectParts, AZeroSizedRectResizesToFiniteEdges) {
    const Rect flat = MakeRect(10, 10, 0, 0);
    // A factor computed from a zero width or height would divide by zero, so keeping proportions
    // must give the same finite result as a free resize: 40 - 10 = 30 by 30 - 10 = 20. The side
    // handle gets no minimum size, so the height stays 0.
    for (const bool keep : {false, true}) {
        const Rect r =
            TQRectResizeByPart(flat, {40, 30}, kTQRectPartTopRight, {.keepProportions = keep, .minimumSize = 2});
        expectRect(r, MakeRect(10, 10, 30, 20));
        const Rect side = TQRectResizeByPart(flat, {40, 30}, kTQRectPartRight, {.keepProportions = keep});
        expectRect(side, MakeRect(10, 10, 30, 0));
    }
    const Rect snappedFlat = TQRectSnapPartToPosition(kTQRectPartTopRight, true, true, 50, flat);
    expectRect(snappedFlat, MakeRect(10, 10, 40, 0));
}

TEST(RectParts, SnapPartToPosition) {
    // The factor comes from the edge that snaps. Right to 120 is 1.2, so the height becomes 60 and
    // its extra 10 is split about the middle, y -5. Bottom-left to y 25 halves the height, so the
    // width becomes 50 and x moves to 50 to keep the right edge at 100. The top handle has no edge
    // along x, so a vertical position leaves the rect alone.
    const Rect r = MakeRect(0, 0, 100, 50);
    struct Case {
        const char* name;
        std::int32_t part;
        bool vertical, keep;
        double position;
        Rect expected;
    } cases[] = {
        {"right edge, free", kTQRectPartRight, true, false, 120, MakeRect(0, 0, 120, 50)},
        {"right edge, kept: the height about the middle", kTQRectPartRight, true, true, 120, MakeRect(0, -5, 120, 60)},
        {"left edge of a top corner, kept: the bottom stays", kTQRectPartTopLeft, true, true, -100,
         MakeRect(-100, 0, 200, 100)},
        {"bottom-right on x, kept: the top stays", kTQRectPartBottomRight, true, true, 200, MakeRect(0, -50, 200, 100)},
        {"top edge, kept: the width about the centre", kTQRectPartTop, false, true, 100, MakeRect(-50, 0, 200, 100)},
        {"bottom-left on y, kept: the right stays", kTQRectPartBottomLeft, false, true, 25, MakeRect(50, 25, 50, 25)},
        {"top handle against a vertical position: unchanged", kTQRectPartTop, true, true, 300, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(TQRectSnapPartToPosition(c.part, c.vertical, c.keep, c.position, r), c.expected);
    }
}

}  // namespace
}  // namespace kavrit
