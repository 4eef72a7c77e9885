// The strike node and container strikes: offsets, half-open containment, caret relevance, the
// logged neutral answers, the vertical cluster's stacking, hit tests and selection.

#include "strikes/TQContainerStrike.h"

#include "base/tests/LogCapture.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// A strike of a fixed size that answers its own band: hits give its location (leading), its
// selection is its bounds.
class Block final : public TQStrike {
public:
    // Sets the advance at once, so a Block has its bounds without being measured; the tests hit
    // test and select blocks on which they never call calculateMeasures.
    Block(Range range, Size size) : TQStrike(range), size_(size) { setAdvance(size); }
    void calculateMeasures() override { setAdvance(size_); }
    // Ignores the point and gives the leading edge of its own offset, so the edge a container
    // returns tells which child it chose.
    TQCharacterEdge hitTestStrike(Point, bool) const override { return {logicalOffset(), true}; }
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override {
        // Leaves the decision to the base's caret rule, so a child the range does not touch adds
        // no rectangle and the region lists just the children that were chosen.
        if (!rangeRelevantToStrike(range, options.leadingEdge)) return {};
        return {bounds()};
    }
    Point getCharacterEdgePosition(TQCharacterEdge edge) const override {
        // One unit of x per character and no regard for the leading flag: in a block starting at
        // offset 100 with x 7, offset 110 lies at x 17.
        return {origin().x + double(edge.fOffset - logicalOffset()), origin().y};
    }

private:
    Size size_;
};

TEST(Strike, LaidEndToEndContainmentAndCaretRelevance) {
    std::vector<Ref<TQStrike>> strikes{makeRef<TQStrike>(MakeRange(0, 3)), makeRef<TQStrike>(MakeRange(0, 0)),
                                       makeRef<TQStrike>(MakeRange(0, 5))};
    std::uint64_t offset = 0;
    std::vector<std::uint64_t> offsets;
    for (const Ref<TQStrike>& s : strikes) {
        offsets.push_back(offset);
        // setLogicalOffset gives back the strike's length, which places the next one: 0 + 3 = 3,
        // then 3 + 0 = 3, so the empty strike shares its offset with the strike after it.
        offset += s->setLogicalOffset(offset);
    }
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 3, 3}));

    Block block(MakeRange(0, 1), {10, 4});
    EXPECT_TRUE(block.localPointInStrike({0, 0}));
    // The block is 10 wide and 4 high: x 10 and y 4 are already outside, while its origin is
    // inside. Neighbours laid edge to edge therefore never both claim a point.
    EXPECT_FALSE(block.localPointInStrike({10, 1}));
    EXPECT_FALSE(block.localPointInStrike({1, 4}));
    // Without an advance the half-open box is empty, so not even the origin is contained.
    const TQStrike empty(MakeRange(0, 1));
    EXPECT_FALSE(empty.localPointInStrike({0, 0}));
    // localPointInStrike counts from the strike's own origin, pointInStrike from its container's;
    // moved to (5, 5), the block holds (5, 5) but not (4.9, 5).
    block.translateTo(5, 5);
    EXPECT_TRUE(block.pointInStrike({5, 5}));
    EXPECT_FALSE(block.pointInStrike({4.9, 5}));

    const TQStrike s(MakeRange(10, 5));
    // The strike covers offsets 10 to 14 and ends at 15. A caret (length 0) on a boundary goes by
    // its edge: at 10 a leading caret belongs here and a trailing one to the text before, at 15 it
    // is the other way round. A range with length must overlap: 15+2 starts past the last
    // character, 14+3 shares character 14.
    struct Case {
        Range range;
        bool leading;
        bool relevant;
    };
    for (const Case& c :
         {Case{MakeRange(12, 0), true, true}, Case{MakeRange(12, 0), false, true}, Case{MakeRange(10, 0), true, true},
          Case{MakeRange(10, 0), false, false}, Case{MakeRange(15, 0), false, true},
          Case{MakeRange(15, 0), true, false}, Case{MakeRange(15, 2), true, false}, Case{MakeRange(14, 3), true, true}})
        EXPECT_EQ(s.rangeRelevantToStrike(c.range, c.leading), c.relevant)
            << c.range.location << "," << c.range.length << " leading " << c.leading;
}

TEST(Strike, BaseAnswersAreNeutralAndLogged) {
    LogCapture log;
    TQStrike s(MakeRange(2, 3));
    s.translateTo(4, 6);
    const TQCharacterEdge hit = s.hitTestStrike({1, 1}, true);
    EXPECT_EQ(hit.fOffset, kTQStrikeMiss);
    EXPECT_FALSE(hit.fLeadingEdge);
    EXPECT_EQ(s.strikeAtOffset(2), nullptr);
    EXPECT_EQ(s.lineStrikeAtOffset(2), nullptr);
    EXPECT_EQ(s.pageIndex(), 0u);
    TQRenderingView* view = nullptr;
    EXPECT_EQ(s.fetchTransformAndView(&view), (AffineTransform{0, 0, 0, 0, 0, 0}));
    // Each of the five calls logs once, in call order; translateTo logs nothing. A strike without
    // a container answers page 0 and an all-zero transform rather than the identity.
    EXPECT_EQ(log.messages(),
              (QStringList{"TQStrike:hitTestStrike:Should never get called",
                           "TQStrike:strikeAtOffset:Should never get called",
                           "TQStrike:lineStrikeAtOffset:Should never get called",
                           "-[TQStrike pageIndex] called while renderingContainer == nil",
                           "-[TQStrike fetchTransformAndView:] called while renderingContainer == nil"}));
    // The base measures to nothing and keeps its origin.
    s.calculateMeasures();
    EXPECT_EQ(s.bounds(), MakeRect(4, 6, 0, 0));
    EXPECT_EQ(s.getCharacterEdgePosition({3, true}), (Point{4, 6}));
}

class Page final : public TQRenderingContainer {
public:
    // Stands at the top of the container chain: scale 2 and a shift of (100, 200), with the view
    // argument left untouched.
    AffineTransform fetchTransformAndView(TQRenderingView**) const override { return {2, 0, 0, 2, 100, 200}; }
    std::uint64_t pageIndex() const override { return 7; }
};

TEST(Strike, TransformAndPageChainThroughContainers) {
    auto child = makeRef<Block>(MakeRange(0, 2), Size{5, 5});
    child->translateTo(3, 4);
    auto line = makeRef<TQContainerStrike>(std::vector<Ref<TQStrike>>{child}, MakeRange(0, 2));
    line->translateTo(10, 20);
    Page page;
    // Only the line is given the page; the child reaches it through the line, which became its
    // container when it was made. The offsets add up before the scale applies: x is 2 * (10 + 3) +
    // 100 = 126, y is 2 * (20 + 4) + 200 = 248.
    line->setRenderingContainer(&page);
    EXPECT_EQ(child->renderingContainer(), line.get());
    EXPECT_EQ(child->pageIndex(), 7u);
    // (3, 4) in the line, the line at (10, 20) on a page scaled by 2 at (100, 200).
    EXPECT_EQ(child->fetchTransformAndView(nullptr), (AffineTransform{2, 0, 0, 2, 126, 248}));
}

// Builds a laid out cluster with one ten-character line per height, the first on top. The lines'
// ranges count from 0 and the cluster's from 100, so the tests expect offsets such as 110 for the
// start of the second line.
Ref<TQVerticalStrikeCluster> clusterOf(std::vector<double> heights, Point origin = {}) {
    std::vector<Ref<TQStrike>> lines;
    std::uint64_t offset = 0;
    for (double h : heights) {
        // The width grows with the height, so the cluster's width shows which line it came from:
        // heights 12, 14 and 10 give widths 62, 64 and 60, and the widest wins.
        lines.push_back(makeRef<Block>(MakeRange(offset, 10), Size{50 + h, h}));
        offset += 10;
    }
    auto cluster = makeRef<TQVerticalStrikeCluster>(std::move(lines), MakeRange(100, offset));
    cluster->layout();
    cluster->translateTo(origin.x, origin.y);
    return cluster;
}

TEST(VerticalStrikeCluster, StacksMeasuresAndHitTests) {
    LogCapture log;
    const Ref<TQVerticalStrikeCluster> cluster = clusterOf({12, 14, 10});
    EXPECT_EQ(cluster->advance(), (Size{64, 36}));
    std::vector<double> ys;
    for (const Ref<TQStrike>& s : cluster->strikes()) ys.push_back(s->origin().y);
    // y grows upwards, so the last line sits at 0 and each earlier one on top of those after it:
    // 10, then 10 + 14 = 24. The heights sum to 36.
    EXPECT_EQ(ys, (std::vector<double>{24, 10, 0}));

    struct Case {
        double y;
        std::uint64_t offset;
        bool leading;
    };
    // The lines take y 24 to 36, 10 to 24 and 0 to 10, each without its upper end. A point below
    // them all gives the trailing edge of the cluster's end, 100 + 30 = 130; one at or above the
    // top falls to the first line.
    for (const Case& c :
         {Case{30, 100, true}, Case{23.9, 110, true}, Case{0, 120, true}, Case{-1, 130, false}, Case{36, 100, true}}) {
        const TQCharacterEdge edge = cluster->hitTestStrike({5, c.y}, true);
        EXPECT_EQ(edge.fOffset, c.offset) << c.y;
        EXPECT_EQ(edge.fLeadingEdge, c.leading) << c.y;
    }
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ContainerStrike, SelectionEdgesAndLookups) {
    LogCapture log;
    // The four lines have their origins at y 30, 20, 10 and 0 in the cluster, 3 more outside it.
    // Characters 112 to 121 touch the second and third lines, and each answers with its whole
    // bounds, at y 23 and 13.
    const Ref<TQVerticalStrikeCluster> cluster = clusterOf({10, 10, 10, 10}, {7, 3});
    // Lines 2 and 3 of four (offsets 110-129, the cluster at 100).
    EXPECT_EQ(cluster->getSelectionRegion(MakeRange(112, 10), {}),
              (std::vector<Rect>{MakeRect(7, 23, 60, 10), MakeRect(7, 13, 60, 10)}));
    EXPECT_TRUE(cluster->getSelectionRegion(MakeRange(300, 2), {}).empty());

    // A trailing edge belongs to the character before it, but not before the start.
    EXPECT_EQ(cluster->getCharacterEdgePosition({110, false}), (Point{7 + 10, 3 + 30}));
    // The same offset with the leading edge belongs to the second line, at its start; the trailing
    // one above is the end of the first line.
    EXPECT_EQ(cluster->getCharacterEdgePosition({110, true}), (Point{7 + 0, 3 + 20}));
    EXPECT_EQ(cluster->getCharacterEdgePosition({100, false}), (Point{7 + 0, 3 + 30}));

    // Offset 125 is in the third line, so the cluster asks that block and the base's message is
    // logged; 500 is in no line, so the cluster logs its own.
    EXPECT_EQ(cluster->strikeAtOffset(125), nullptr);  // a block logs as the base does
    EXPECT_EQ(cluster->strikeAtOffset(500), nullptr);
    // An offset outside the cluster is logged and answered with the cluster's origin.
    EXPECT_EQ(cluster->getCharacterEdgePosition({500, true}), (Point{7, 3}));
    EXPECT_EQ(log.messages(),
              (QStringList{"TQStrike:strikeAtOffset:Should never get called", "strikeAtOffset:should nevert ger here",
                           "getCharacterEdgePosition:should nevert ger here"}));
}

// A line's children in logical order are found by their ranges, in visual order (right to left)
// walked: both give the rectangles of the children a range touches, in the children's order.
TEST(ContainerStrike, SelectionOfChildrenInEitherOrder) {
    // The second child is empty and shares offset 3 with the end of the first and the start of the
    // third, the case in which a search by range could miss a neighbour.
    const Range ranges[] = {MakeRange(0, 3), MakeRange(3, 0), MakeRange(3, 2), MakeRange(5, 4)};
    std::vector<Ref<TQStrike>> children;
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        children.push_back(makeRef<Block>(ranges[i], Size{10, 4}));
        children.back()->translateTo(10.0 * double(i), 0);
    }
    const auto rect = [](double i) { return MakeRect(10 * i, 0, 10, 4); };
    struct Case {
        Range range;
        bool leading;
        std::vector<Rect> region;
    };
    // A caret at 3 picks two children either way: leading, the empty one and the one starting
    // there; trailing, the one ending there and the empty one. At 9, the end of the line, only a
    // trailing caret finds a child.
    const Case cases[] = {
        {MakeRange(1, 1), true, {rect(0)}},
        {MakeRange(2, 2), true, {rect(0), rect(1), rect(2)}},
        {MakeRange(0, 9), true, {rect(0), rect(1), rect(2), rect(3)}},
        {MakeRange(3, 0), true, {rect(1), rect(2)}},
        {MakeRange(3, 0), false, {rect(0), rect(1)}},
        {MakeRange(9, 0), false, {rect(3)}},
        {MakeRange(9, 0), true, {}},
        {MakeRange(0, 0), true, {rect(0)}},
        {MakeRange(20, 1), true, {}},
    };
    const auto line = makeRef<TQContainerStrike>(children, MakeRange(0, 9));
    const auto reversed =
        makeRef<TQContainerStrike>(std::vector<Ref<TQStrike>>(children.rbegin(), children.rend()), MakeRange(0, 9));
    for (const Case& c : cases) {
        const TQSelectionRegionOptions options{.leadingEdge = c.leading};
        EXPECT_EQ(line->getSelectionRegion(c.range, options), c.region) << c.range.location << "+" << c.range.length;
        // The same children are held in reverse, so the same rectangles are expected in reverse
        // order.
        EXPECT_EQ(reversed->getSelectionRegion(c.range, options), std::vector<Rect>(c.region.rbegin(), c.region.rend()))
            << c.range.location << "+" << c.range.length;
    }
}

TEST(ContainerStrike, DrawsChildrenAtItsOrigin) {
    auto child = makeRef<Block>(MakeRange(0, 1), Size{1, 1});
    auto line = makeRef<TQContainerStrike>(std::vector<Ref<TQStrike>>{child}, MakeRange(0, 1));
    line->translateTo(4, 5);
    TQRecordingGraphicsContext context;
    line->drawStrikeInContext(&context, MakeRect(0, 0, 100, 100), kTQRenderPrint, nullptr);
    // A Block draws nothing of its own, so the calls are the container's alone: save, move by its
    // origin, restore. The count is asserted because the lines below index into the calls.
    ASSERT_EQ(context.calls().size(), 3u);
    EXPECT_EQ(context.calls()[0].kind, TQGraphicsCallKind::saveState);
    EXPECT_EQ(context.calls()[1].values, (std::vector<double>{4, 5}));
    EXPECT_EQ(context.calls()[2].kind, TQGraphicsCallKind::restoreState);
}

}  // namespace
}  // namespace kavrit
