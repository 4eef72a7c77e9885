/*
 * Tests two ways of storing a union of ranges. TQRefreshRangeArray covers a text of fixed length
 * with a list of boundary points at which marked and unmarked stretches alternate, and answers
 * whether an offset is marked. TQFloatRangeArray keeps sorted, separate ranges and can also report
 * the gaps between them up to a given width. In both, ranges that touch or overlap must end up as
 * one, which the tests check after each group of additions.
 */
#include "base/TQFloatRangeArray.h"
#include "base/TQRefreshRangeArray.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

// Copies out the boundary points, including the first, 0, and the last, the length, so that a
// whole state can be compared at once.
std::vector<std::uint64_t> points(const TQRefreshRangeArray& a) {
    std::vector<std::uint64_t> v;
    for (std::uint64_t i = 0; i < a.pointCount(); ++i) v.push_back(a.pointAtIndex(i));
    return v;
}

}  // namespace

TEST(TQRefreshRangeArray, StartsWithNothingMarked) {
    TQRefreshRangeArray a(100);
    for (std::uint64_t i = 0; i < 100; ++i) EXPECT_FALSE(a.shouldRefreshLineAtOffset(i)) << i;
    EXPECT_EQ(a.count(), 0u);
    // An empty range marks nothing and must not leave a pair of equal points behind.
    a.addRefreshRange(MakeRange(30, 0));
    EXPECT_EQ(points(a), (std::vector<std::uint64_t>{0, 100}));
}

TEST(TQRefreshRangeArray, UnionsInAlternatingForm) {
    // The points cut the text into stretches that alternate between marked and unmarked, and
    // firstRefresh tells which kind comes first. Points 0, 10, 20, 100 with false mean that only
    // 10..20 is marked; count is the number of marked stretches.
    struct Case {
        std::vector<Range> added;
        std::vector<std::uint64_t> points;
        bool firstRefresh;
        std::uint64_t count;
    } cases[] = {
        {{{0, 100}}, {0, 100}, true, 1},
        {{{10, 10}}, {0, 10, 20, 100}, false, 1},
        {{{10, 10}, {20, 10}}, {0, 10, 30, 100}, false, 1},
        {{{20, 10}, {10, 10}}, {0, 10, 30, 100}, false, 1},
        {{{10, 10}, {40, 10}, {15, 30}}, {0, 10, 50, 100}, false, 1},
        {{{10, 10}, {40, 10}}, {0, 10, 20, 40, 50, 100}, false, 2},
        {{{0, 10}, {90, 10}}, {0, 10, 90, 100}, true, 2},
        {{{0, 10}, {10, 90}}, {0, 100}, true, 1},
        {{{50, 500}}, {0, 50, 100}, false, 1},       // clipped to the string
        {{{100, 5}, {200, 1}}, {0, 100}, false, 0},  // wholly beyond it
        {{{10, 10}, {12, 3}}, {0, 10, 20, 100}, false, 1},
    };
    for (const Case& c : cases) {
        // A new array per case, with the ranges added in the order listed, since the result must
        // not depend on which neighbour came first.
        TQRefreshRangeArray a(100);
        for (Range r : c.added) a.addRefreshRange(r);
        EXPECT_EQ(points(a), c.points) << c.added.size() << " " << StringFromRange(c.added.back()).toStdString();
        EXPECT_EQ(a.firstRangeReferesh(), c.firstRefresh) << StringFromRange(c.added.back()).toStdString();
        EXPECT_EQ(a.count(), c.count) << StringFromRange(c.added.back()).toStdString();
    }
}

TEST(TQRefreshRangeArray, AgreesWithAPlainUnionForEveryRange) {
    // The start sets include no range at all, ranges touching offset 0 or the end at 12, several
    // separate ranges, and the full length.
    const std::vector<std::vector<Range>> starts = {
        {}, {{0, 1}}, {{3, 2}}, {{1, 1}, {4, 2}, {8, 1}}, {{0, 2}, {5, 5}}, {{2, 3}, {6, 1}, {9, 3}}, {{0, 12}},
    };
    for (const auto& s : starts)
        EXPECT_TRUE(TQRefreshRangeArray::testImplementationWithStartRanges(s.data(), s.size(), 12)) << s.size();
}

TEST(TQRefreshRangeArray, QueriesInAnyOrderAndRaisesAtTheEnd) {
    TQRefreshRangeArray a(50);
    a.addRefreshRange(MakeRange(5, 5));
    a.addRefreshRange(MakeRange(30, 10));
    EXPECT_EQ(a.graphicDescription(), QStringLiteral("00000111110000000000000000000011111111110000000000"));
    // The offsets jump back and forth, so an answer must not depend on the previous query. Pairs
    // such as 29 and 30 or 9 and 10 lie on either side of a boundary; the end of a range is not
    // part of it, so 10 is unmarked.
    const std::uint64_t order[] = {45, 31, 2, 7, 29, 30, 49, 0, 9, 10};
    const bool expected[] = {false, true, false, true, false, true, false, false, true, false};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.shouldRefreshLineAtOffset(order[i]), expected[i]) << order[i];
    try {
        // With length 50 the last valid offset is 49, so 50 raises instead of returning false.
        a.shouldRefreshLineAtOffset(50);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), QStringLiteral("TQRefreshRangeArray: moveToRangeOfOffset - couldn't locate range"));
    }
    EXPECT_FALSE(a.shouldRefreshLineAtOffset(49));  // still usable afterwards
    EXPECT_TRUE(a.description().endsWith(QStringLiteral("\n{\t(5, 5)\n\t(30, 10)\n}")));
}

TEST(TQRefreshRangeArray, Primitives) {
    TQRefreshRangeArray a(100);
    // Returns the index of the last point that is not beyond the offset. The points are 0 and 100
    // here, so 99 gives 0, while 100 and anything larger give 1.
    EXPECT_EQ(a.offsetToPointIndex(0), 0);
    EXPECT_EQ(a.offsetToPointIndex(99), 0);
    EXPECT_EQ(a.offsetToPointIndex(100), 1);
    EXPECT_EQ(a.offsetToPointIndex(1000), 1);
    // Inserting at the index of the last point puts p just before 100, which keeps the list
    // ascending as long as the values rise.
    for (std::uint64_t p : {10, 20, 30, 40, 50, 60, 70, 80}) a.insertPointAtIndex(p, a.pointCount() - 1);
    EXPECT_EQ(a.pointCount(), 10u);  // grown past the first 8 points
    // Removes only the points strictly between the two indexes. Neighbours 1 and 2 have none
    // between them, while 0 and 9 enclose eight points and leave just the two ends.
    a.removePointsBetweenAnd(1, 2);
    EXPECT_EQ(a.pointCount(), 10u);
    a.removePointsBetweenAnd(0, 9);
    EXPECT_EQ(points(a), (std::vector<std::uint64_t>{0, 100}));
}

TEST(TQFloatRangeArray, MergesIntoASortedUnion) {
    TQFloatRangeArray a;
    a.addRange(TQFloatRangeMake(10, 5));
    a.addRange(TQFloatRangeMake(15, 5));  // touching: merged
    ASSERT_EQ(a.count(), 1u);
    EXPECT_TRUE(TQFloatRangesEqual(a.ranges()[0], TQFloatRangeMake(10, 10)));

    a.addRange(TQFloatRangeMake(40, 5));
    a.addRange(TQFloatRangeMake(0, 2));
    a.addRange(TQFloatRangeMake(25, 2));
    ASSERT_EQ(a.count(), 4u);
    EXPECT_TRUE(TQFloatRangesEqual(a.ranges()[0], TQFloatRangeMake(0, 2)));
    EXPECT_TRUE(TQFloatRangesEqual(a.ranges()[2], TQFloatRangeMake(25, 2)));
    // The merged range runs from 10 to 27, hence length 17. The ranges 0..2 and 40..45 are not
    // touched, which brings the count from four to three.
    a.addRange(TQFloatRangeMake(12, 14));  // 12..26 absorbs 10..20 and 25..27
    ASSERT_EQ(a.count(), 3u);
    EXPECT_TRUE(TQFloatRangesEqual(a.ranges()[1], TQFloatRangeMake(10, 17)));
    a.addRange(TQFloatRangeMake(11, 1));  // inside
    EXPECT_EQ(a.count(), 3u);
    a.addRange(TQFloatRangeMake(0, 100));
    ASSERT_EQ(a.count(), 1u);
    EXPECT_TRUE(TQFloatRangesEqual(a.ranges()[0], TQFloatRangeMake(0, 100)));
    a.clear();
    EXPECT_EQ(a.count(), 0u);
}

TEST(TQFloatRangeArray, GapsDropNarrowOnes) {
    TQFloatRangeArray a;
    // Starts at a value that cannot be right, so the check below fails if the call does not write
    // the count.
    std::uint64_t n = 99;
    const TQFloatRange* gaps = a.inverseRangesArray(&n, 5, 100);
    ASSERT_EQ(n, 1u);
    EXPECT_TRUE(TQFloatRangesEqual(gaps[0], TQFloatRangeMake(0, 100)));

    a.addRange(TQFloatRangeMake(10, 10));
    a.addRange(TQFloatRangeMake(22, 8));
    // The gaps are 0..10, 20..22 and 30..100. The middle one is 2 wide, less than the minimum of
    // 5, and is left out.
    gaps = a.inverseRangesArray(&n, 5, 100);
    ASSERT_EQ(n, 2u);
    EXPECT_TRUE(TQFloatRangesEqual(gaps[0], TQFloatRangeMake(0, 10)));
    EXPECT_TRUE(TQFloatRangesEqual(gaps[1], TQFloatRangeMake(30, 70)));
    gaps = a.inverseRangesArray(&n, 10, 100);  // a gap of exactly the minimum is dropped
    ASSERT_EQ(n, 1u);
    EXPECT_TRUE(TQFloatRangesEqual(gaps[0], TQFloatRangeMake(30, 70)));

    // This range covers 90..120, so the last gap shrinks from 30..100 to 30..90, a length of 60.
    a.addRange(TQFloatRangeMake(90, 30));  // reaches beyond the width: no closing gap
    gaps = a.inverseRangesArray(&n, 5, 100);
    ASSERT_EQ(n, 2u);
    EXPECT_TRUE(TQFloatRangesEqual(gaps[1], TQFloatRangeMake(30, 60)));
}

}  // namespace kavrit
