/*
 * Checks how wrap zones divide a line of text or push it down, how inline elements are set in
 * rows, and how chunks of lines track their heights and offsets. The zone tests build zones in
 * column coordinates, ask for the part that a line's vertical span meets, and compare the free
 * segments left to right. The inline tests hand small fixed-size elements to a container, which
 * writes an origin back into each one and keeps matching auxiliary zones in a reference the caller
 * passes from call to call. The order of those calls therefore matters: a later element is placed
 * against the earlier ones.
 */
#include "layout/TQLineChunk.h"
#include "layout/TQWrappableInlines.h"
#include "layout/TQWrappingZones.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The margin comes last here so that it can be left out, whereas the zone itself takes it before
// the type.
TQWrapZone zone(double x, double y, double w, double h, std::int32_t type, double margin = 0) {
    return {Rect{{x, y}, {w, h}}, margin, type};
}

// Asks for a line from y to y + h, by default 0 to 10 in a column 300 wide. The result is null
// when no zone affects the line, so callers test it before using it.
Ref<TQLineWrappingZones> query(std::vector<TQWrapZone> zones, double y = 0, double h = 10, double width = 300) {
    auto column = makeRef<TQColumnWrappingZones>(zones.data(), zones.size(), width);
    return column->lineWrappingZonesAtLocation(y, h);
}

// Reads the segments by index into plain pairs of location and length, which compare directly with
// a written list. For right-to-left text the index order and the positions are both mirrored
// within the width.
std::vector<std::pair<double, double>> segments(const TQLineWrappingZones& z, bool rtl = false, double width = 300) {
    std::vector<std::pair<double, double>> out;
    for (std::uint64_t i = 0; i < z.segmentCount(); ++i) {
        const TQFloatRange r = z.segmentAtIndex(i, rtl, width);
        out.emplace_back(r.location, r.length);
    }
    return out;
}

using Segments = std::vector<std::pair<double, double>>;

// An element of a size and type, as the container sees it.
class Element final : public TQWrapableInlineElement {
public:
    Element(double w, double h, std::int32_t type, std::uint64_t lineOffset, double extra = 0)
        : size_{w, h}, type_(type), lineOffset_(lineOffset), extra_(extra) {}
    std::uint64_t lineOffset() const override { return lineOffset_; }
    void setLineOffset(std::uint64_t o) override { lineOffset_ = o; }
    std::uint64_t offsetInLine() const override { return 0; }
    std::int32_t wrapAroundTypeValue() const override { return type_; }
    // The container's answer is kept here, so a test reads the placement from the same element it
    // handed over.
    void setFlippedOrigin(Point p) override { origin_ = p; }
    Point flippedOrigin() const override { return origin_; }
    Rect flippedFrame() const override { return {origin_, size_}; }
    Size effectiveSize() const override { return size_; }
    // The column width is ignored: an element keeps its size even where it does not fit, and the
    // container has to find it another row.
    Size calculateAndSetEffectiveSizeWithColumnWidth(double) override { return size_; }
    // No rendering is made, as the tests look at placement and not at drawing.
    Ref<TQWrappableInlineElementRendering> newRenderingWithContainerHeight(double) const override { return {}; }
    Ref<TQWrappableInlineElementRendering> newRenderingWithOrigin(Point) const override { return {}; }
    double wrapAroundExtraSpace() const override { return extra_; }
    const TQXRefTargetRendering* xrefTarget() const override { return nullptr; }

private:
    Size size_;
    std::int32_t type_;
    std::uint64_t lineOffset_;
    double extra_;
    Point origin_;
};

// Returns the base type that the container and its vectors take.
Ref<TQWrapableInlineElement> element(double w, double h, std::int32_t type, std::uint64_t lineOffset,
                                     double extra = 0) {
    return makeRef<Element>(w, h, type, lineOffset, extra);
}

}  // namespace

TEST(WrappingZones, LineQueries) {
    struct Case {
        const char* name;
        std::vector<TQWrapZone> zones;
        Segments expected;
        // How far below the line's top the text must go to get past the zones; 0 when the line can
        // be set where it is.
        double skip;
    };
    // The zones are worked out against a line from 0 to 10. For type 4, a zone from 100 to 200
    // leaves 100 on both sides and the tie goes right, while one from 180 to 280 leaves 180
    // against 20 and the left wins. The skip zone runs from -5 to 35, so the skip is 35 although
    // the other zone ends at 20. Of two blocking zones ending at 30 and 12, the nearer bottom
    // gives 12. A margin of 10 moves the zone's left edge from 100 to 90.
    const std::vector<Case> cases = {
        {"left of a type-1 zone", {zone(100, 0, 50, 20, kTQWrapAroundLeft)}, {{0, 100}}, 0},
        {"both sides of type 3", {zone(100, 0, 100, 20, kTQWrapAroundLeftAndRight)}, {{0, 100}, {200, 100}}, 0},
        {"centred type 4 takes the right", {zone(100, 0, 100, 20, kTQWrapAroundBiggerSide)}, {{200, 100}}, 0},
        {"type 4 nearer the right takes the left", {zone(180, 0, 100, 20, kTQWrapAroundBiggerSide)}, {{0, 180}}, 0},
        {"a 1-point gap is no segment",
         {zone(0, 0, 100, 20, kTQWrapAroundLeftAndRight), zone(101, 0, 199, 20, kTQWrapAroundLeftAndRight)},
         {},
         20},
        {"a skip zone anywhere skips",
         {zone(100, 0, 50, 20, kTQWrapAroundLeftAndRight), zone(0, -5, 10, 40, kTQWrapAroundSkipCenter)},
         {},
         35},
        {"a fully blocked line skips to the nearest bottom",
         {zone(0, 0, 150, 30, kTQWrapAroundLeftAndRight), zone(150, 0, 150, 12, kTQWrapAroundLeftAndRight)},
         {},
         12},
        {"the margin grows the zone", {zone(100, 0, 50, 20, kTQWrapAroundLeft, 10)}, {{0, 90}}, 0},
    };
    for (const Case& c : cases) {
        const Ref<TQLineWrappingZones> z = query(c.zones);
        // A null result would mean a free line; stopping here keeps the next lines from reading
        // through it.
        ASSERT_TRUE(z) << c.name;
        EXPECT_EQ(segments(*z), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(z->skipZoneHeight(), c.skip) << c.name;
    }
    EXPECT_FALSE(query({zone(100, 20, 50, 20, kTQWrapAroundLeft)})) << "a zone below the line leaves it free";
    EXPECT_FALSE(query({zone(100, -20, 50, 20, kTQWrapAroundLeft)})) << "a zone ending at the line's top";
    EXPECT_FALSE(query({zone(100, 0, 50, 20, kTQWrapAroundNone)}));
}

TEST(WrappingZones, SkipsAndSegments) {
    // A skip as small as 0.05 is reported as 0.1, while a height of 0 makes no skip zone at all.
    EXPECT_DOUBLE_EQ(TQLineWrappingZones(nullptr, 0, 0.05, false).skipZoneHeight(), 0.1);
    EXPECT_FALSE(TQLineWrappingZones(nullptr, 0, 0, false).isSkipZone());

    // The objects below take the first two, one or three of these ranges through their count.
    const TQFloatRange stored[] = {{0, 100}, {200, 100}, {250, 10}};
    const TQLineWrappingZones two(stored, 2, 0, false);
    EXPECT_EQ(segments(two, true), (Segments{{0, 100}, {200, 100}}))
        << "index 0 is the stored segment at 200, mirrored";
    const TQLineWrappingZones left(stored, 1, 0, false);
    EXPECT_EQ(segments(left, true), (Segments{{200, 100}}));
    // The terminating zone is what remains after the last segment: from 100 to the frame's 300.
    // With two segments the last one ends at 300 and nothing remains.
    const TQFloatRange term = left.terminatingZoneWithFrameWidth(300, false);
    EXPECT_DOUBLE_EQ(term.location, 100);
    EXPECT_DOUBLE_EQ(term.length, 200);
    EXPECT_DOUBLE_EQ(two.terminatingZoneWithFrameWidth(300, false).length, 0);
    // The index equals the count, one past the last segment, and is refused with an exception.
    EXPECT_THROW(two.segmentAtIndex(2, false, 300), Exception);
    const TQLineWrappingZones three(stored, 3, 0, false);
    EXPECT_EQ(segments(three).size(), 3u) << "segments past two";

    EXPECT_TRUE(TQLineWrappingZones::zonesEqual(nullptr, nullptr));
    EXPECT_FALSE(TQLineWrappingZones::zonesEqual(&two, nullptr));
    // The two differ in their last flag, which does not count towards equality.
    EXPECT_TRUE(two.isEqual(TQLineWrappingZones(stored, 2, 0, true)));
    EXPECT_FALSE(two.isEqual(three));

    // A table moved below every zone it meets, and those the longer span meets.
    const TQWrapZone zones[] = {zone(0, 10, 50, 20, kTQWrapAroundLeft), zone(200, 25, 50, 30, kTQWrapAroundRight),
                                zone(0, 100, 10, 10, kTQWrapAroundLeft)};
    const auto column = makeRef<TQColumnWrappingZones>(zones, 3, 300);
    const Ref<TQLineWrappingZones> skip = column->skipZoneAtLocation(0, 15, true);
    // At 0 the table, 15 high, meets the zone from 10 to 30. Moved to 30 it covers 30 to 45 and
    // meets the one from 25 to 55. At 55 it ends at 70, clear of the zone at 100, so the skip is
    // 55.
    EXPECT_DOUBLE_EQ(skip->skipZoneHeight(), 55);
    EXPECT_TRUE(skip->blockWouldHaveBeenTable());
    // Nothing lies between 60 and 70, yet the result is an object with height 0 and not null,
    // unlike a line query.
    EXPECT_DOUBLE_EQ(column->skipZoneAtLocation(60, 10, false)->skipZoneHeight(), 0);
}

TEST(WrappingZones, PageToColumnAndAuxiliaryZones) {
    const TQWrapZone page[] = {zone(100, 100, 50, 50, kTQWrapAroundLeft, 5), zone(400, 100, 50, 50, kTQWrapAroundLeft),
                               zone(0, 0, 500, 500, kTQWrapAroundNone)};
    auto pageZones = makeRef<TQPageWrapZones>(page, 3);
    // The first zone ends at 150 and its margin of 5 brings it to 155, exactly the column's left
    // edge, which is enough to count. The second starts at 400, past the column's right edge at
    // 355, and the third has a type that wraps nothing.
    const Ref<TQColumnWrappingZones> column =
        pageZones->columnWrapZoneForFlippedColumnRect(Rect{{155, 50}, {200, 300}});
    ASSERT_TRUE(column) << "touching by its margin";
    ASSERT_EQ(column->zones().size(), 1u);
    // The rectangle moves into the column's coordinates, 100 - 155 and 100 - 50, and does not
    // include the margin, which would have given -60.
    EXPECT_EQ(column->zones()[0].rect.origin, (Point{-55, 50}));
    EXPECT_DOUBLE_EQ(column->frameWidth(), 200);
    // This column runs from 200 to 390, between the two wrapping zones, so there is no object for
    // it.
    EXPECT_FALSE(pageZones->columnWrapZoneForFlippedColumnRect(Rect{{200, 50}, {190, 300}}));

    auto aux = makeRef<TQColumnWrappingZones>(nullptr, 0, 300);
    EXPECT_TRUE(aux->isEmpty());
    const TQWrapZone a[] = {zone(0, 0, 10, 10, 1), zone(20, 0, 10, 10, 2), zone(40, 0, 10, 10, 3)};
    // An empty range at 0 inserts the three zones without replacing any. The next call replaces
    // one zone at index 1 with nothing, which removes the middle one and leaves types 1 and 3.
    aux->replaceAuxWrappingZonesInRange(Range{0, 0}, a, 3);
    aux->replaceAuxWrappingZonesInRange(Range{1, 1}, nullptr, 0);
    ASSERT_EQ(aux->auxZones().size(), 2u);
    EXPECT_EQ(aux->auxZones()[1].type, 3);
    // The range would end at 3 with two zones left, so it throws.
    EXPECT_THROW(aux->replaceAuxWrappingZonesInRange(Range{1, 2}, nullptr, 0), Exception);
}

TEST(WrappableInlines, RowsOfOneLine) {
    for (const bool rtl : {false, true}) {
        TQWrappableInlinesContainer container(300);
        // Starts as null; the container creates the zones when it places an element.
        Ref<TQColumnWrappingZones> zones;
        // All three belong to the line at offset 7 and so share a row. Their widths add up to 150,
        // which leaves 75 on either side of the 300: left to right they start at 75, 115 and 165,
        // and right to left the first one ends at 225 and starts at 185.
        std::vector<Ref<TQWrapableInlineElement>> three = {element(40, 10, kTQWrapAroundLeftAndRight, 7),
                                                           element(50, 10, kTQWrapAroundBiggerSide, 7),
                                                           element(60, 10, kTQWrapAroundNone, 7)};
        for (const auto& e : three) EXPECT_TRUE(container.addWrapableInline(e, rtl, false, 0, 20, zones));
        const std::vector<double> expected =
            rtl ? std::vector<double>{185, 135, 75} : std::vector<double>{75, 115, 165};
        // Checked after the last addition, because the row is centred as a whole and its earlier
        // elements have to move when another joins.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(three[i]->flippedOrigin().x, expected[i]) << rtl << i;
            EXPECT_DOUBLE_EQ(three[i]->flippedOrigin().y, 20);
        }
        ASSERT_TRUE(zones);
        EXPECT_EQ(zones->auxZones().size(), 3u);
        EXPECT_DOUBLE_EQ(zones->auxZones()[2].rect.origin.x, expected[2]);
    }

    TQWrappableInlinesContainer container(300);
    Ref<TQColumnWrappingZones> zones;
    const auto right = element(40, 30, kTQWrapAroundRight, 3, 2);
    const auto left = element(50, 10, kTQWrapAroundLeft, 3, 2);
    EXPECT_TRUE(container.addWrapableInline(right, false, false, 0, 10, zones));
    EXPECT_EQ(right->flippedOrigin(), (Point{0, 12})) << "first one at the text advance plus its extra space";
    EXPECT_TRUE(container.addWrapableInline(left, false, false, 0, 10, zones));
    EXPECT_EQ(right->flippedOrigin(), (Point{0, 12})) << "type 2 at the left edge";
    EXPECT_EQ(left->flippedOrigin(), (Point{250, 12})) << "type 1 at the right edge of the same row";
    // Too wide for the current row: 40 + 50 + 250 is more than 300.
    const auto wide = element(250, 10, kTQWrapAroundLeft, 3, 1);
    EXPECT_TRUE(container.addWrapableInline(wide, false, false, 0, 10, zones));
    EXPECT_DOUBLE_EQ(wide->flippedOrigin().y, 10 + 32 + 1) << "below the row: its bottom plus own extra space";
    const auto later = element(20, 5, kTQWrapAroundLeft, 9);
    // The element would go at 53 and end at 58, past the 55 given. The same element is accepted
    // next with 0, which sets no limit here.
    EXPECT_FALSE(container.addWrapableInline(later, false, false, 55, 10, zones)) << "not within the fitting height";
    EXPECT_TRUE(container.addWrapableInline(later, false, false, 0, 10, zones));
    EXPECT_DOUBLE_EQ(later->flippedOrigin().y, 53) << "a new line goes below every element";
    EXPECT_DOUBLE_EQ(container.maxInlineExtent(), 58);
    // Four zones for four placed elements: the refused attempt left none behind.
    EXPECT_EQ(zones->auxZones().size(), 4u);

    // Takes away the element of the line at offset 9 and keeps the three at offset 3. The extent
    // falls back to the wide element's bottom, 43 + 10.
    container.pullWrappableInlinesAfter(4, zones);
    EXPECT_EQ(container.inlines().size(), 3u);
    EXPECT_DOUBLE_EQ(container.maxInlineExtent(), 53);
    container.pullWrappableInlinesAfter(0, zones);
    EXPECT_FALSE(container.hasInlines());
    EXPECT_FALSE(zones) << "no page zones: the zones go with the last element";
}

TEST(WrappableInlines, WrappingSections) {
    TQWrappableInlinesContainer container(300);
    Ref<TQColumnWrappingZones> zones;
    // The three elements are 10 high and go straight to the given heights, so they cover 20 to 30,
    // 30.5 to 40.5 and 42.5 to 52.5.
    container.addSingleWrappableInline(element(10, 10, 1, 0), 20, {10, 10}, zones);
    container.addSingleWrappableInline(element(10, 10, 1, 0), 30.5, {10, 10}, zones);
    container.addSingleWrappableInline(element(10, 10, 1, 0), 42.5, {10, 10}, zones);
    // The sections cover the height from 0 to 100 without gaps, text-only ones filling the space
    // before, between and after those with elements.
    const std::vector<TQWrappingSection> sections = container.wrappingSectionsWithHeight(100);
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_TRUE(sections[0].inlines.empty());
    EXPECT_FLOAT_EQ(sections[0].bottom, 20);
    EXPECT_EQ(sections[1].inlines.size(), 2u) << "0.5 points apart: one section";
    EXPECT_FLOAT_EQ(sections[1].bottom, 40.5);
    EXPECT_TRUE(sections[2].inlines.empty()) << "2 points apart: a text-only section between";
    EXPECT_FLOAT_EQ(sections[2].bottom, 42.5);
    EXPECT_FLOAT_EQ(sections[3].bottom, 52.5);
    EXPECT_FLOAT_EQ(sections[4].bottom, 100);
}

TEST(LineChunks, HeightsAndOffsets) {
    double lines = 60, first = 20, position = 100;
    // The room from the position to 180 is larger than the lines' height here, and it is the
    // result: 180 - 100.
    EXPECT_DOUBLE_EQ(TQResolveChunkHeight(position, 180, lines), 80);
    // Moving the chunk down by 10 takes the same amount off the lines' height, so the bottom at
    // 180 stays where it was and the chunk's height becomes 70.
    TQCalculateChunkParams(&lines, &first, &position, 10);
    EXPECT_DOUBLE_EQ(position, 110);
    EXPECT_DOUBLE_EQ(lines, 50);
    EXPECT_DOUBLE_EQ(TQResolveChunkHeight(position, 180, lines), 70);

    TQLineStrikeSpec spec;
    spec.logicalRange = {40, 25};
    auto full = makeRef<TQLineStrike>(spec);
    // Without lines the chunk ends at the offset it was given as its start.
    auto chunk = makeRef<TQLineChunkImp>(0, std::vector<Ref<TQWrapableInlineElement>>{}, 0, TQLineOffset{40, 0});
    EXPECT_EQ(chunk->endLineOffset(), (TQLineOffset{40, 0}));
    chunk->addLine(full);
    EXPECT_EQ(chunk->endLineOffset(), (TQLineOffset{65, 0}));
    // An empty line does not move the logical offset on. The secondary offset goes from 2 to 3
    // instead, so that whatever follows has an offset different from this line's own.
    spec.logicalRange = {65, 0};
    spec.secondaryOffset = 2;
    chunk->addLine(makeRef<TQLineStrike>(spec));
    EXPECT_EQ(chunk->endLineOffset(), (TQLineOffset{65, 3})) << "after an empty last line";
    EXPECT_EQ(chunk->lineForLineOffset({65, 2}), chunk->lineAtIndex(1));
    // Offset 50 is inside the first line, which covers 40 to 65, but the lookup matches the start
    // of a line exactly.
    EXPECT_EQ(chunk->lineForLineOffset({50, 0}), nullptr) << "between two lines' offsets";
    // Returns the chunk's length, 25 + 0, and renumbers its lines one after another: the first now
    // starts at 100 and the empty one at 125.
    EXPECT_EQ(chunk->setLogicalOffset(100), 25u);
    EXPECT_EQ(chunk->lineAtIndex(1)->logicalOffset(), 125u);
    std::vector<Ref<TQWrappableInlineElementRendering>> renderings;
    // The chunk was made without inline elements, so nothing is added to the array and the height
    // is 0.
    EXPECT_DOUBLE_EQ(chunk->renderChunkInlinesToArray(renderings, 5), 0);
    EXPECT_TRUE(renderings.empty());
    EXPECT_THROW(chunk->lineAtIndex(2), Exception);

    const double height = chunk->chunkHeight();
    chunk->setChunkHeight(height);
    EXPECT_DOUBLE_EQ(chunk->chunkHeight(), height) << "the current height changes nothing";
    // The chunk holds this same line object, so the new offset shows here as well: 100 + 25.
    EXPECT_EQ(full->endLineOffset(), (TQLineOffset{125, 0})) << "a line is a chunk of itself";
    EXPECT_EQ(full->lastLineOfChunk(), full.get());
}

}  // namespace kavrit
