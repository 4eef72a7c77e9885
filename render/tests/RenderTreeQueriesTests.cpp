// The render-tree queries: tables in a range, closest edges, hit tests among containers,
// selection regions and drag images.

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQCGStrike.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {
namespace {

// Checks the render-tree queries against stub containers whose geometry is simple enough to work
// out by hand. The view converts nothing, so a container's place in it comes from its box origin
// alone. Each test sets a container's public fields (range, selection, strikes), runs a query over
// it, and compares the result with hand-computed numbers. The containers also record what they
// were asked, which lets a test check the coordinates a query passed down as well as its answer.
// Queries take containers as raw pointers, so the test's own references must outlive them.
class View final : public TQRenderingView {
public:
    Point convertPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point convertPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect convertRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect convertRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    void setNeedsDisplayInRect(const Rect&) override {}
    void addCursorRect(const Rect&, const TQCursor&) override {}
};

// A container at its origin in a view (or none) with a text of its own: its hit test answers its
// number; its selection is the given rectangles; it draws by filling its bounds black.
class Container final : public TQStrikeBox {
public:
    Container(const Rect& box, std::uint64_t number, TQRenderingView* view = nullptr)
        : TQStrikeBox(box, nullptr, {}, 0), number_(number), view_(view) {}
    TQRenderingView* getView() const override { return view_; }
    // Container and view coordinates differ only by the box origin: a box at (5, 5) puts the
    // container's (10, 40) at the view's (15, 45). The view argument is ignored, and
    // transPointFromView subtracts what transPointToView adds.
    Rect transRectToView(const Rect& r, const TQRenderingView*) const override {
        return {{r.origin.x + box().origin.x, r.origin.y + box().origin.y}, r.size};
    }
    Point transPointFromView(Point p, const TQRenderingView*) const override {
        return {p.x - box().origin.x, p.y - box().origin.y};
    }
    Point transPointToView(Point p, const TQRenderingView*) const override {
        return {p.x + box().origin.x, p.y + box().origin.y};
    }
    // The number comes back as the offset, so fOffset tells a test which container was picked. The
    // point is kept in a mutable field because the method is const; each later hit on the same
    // container overwrites it.
    TQCharacterEdge hitTestContainerPoint(Point p) const override {
        lastPoint = p;
        return {number_, true};
    }
    Range logicalRange() const override { return range; }
    // The range is ignored, so an empty region for a range outside the text must come from the
    // query's own check against logicalRange().
    std::vector<Rect> getSelectionRectsForRange(Range, TQSelectionRegionOptions) const override { return selection; }
    // The index is the absolute text offset, not one relative to range.location. A container that
    // starts later needs null entries in front, and an offset beyond the vector gives null.
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override {
        return offset < strikes.size() ? strikes[offset].get() : nullptr;
    }
    // The fill covers the whole box whatever rectangle is asked for, so any transparent pixel in a
    // drag image is due to the query's clipping and not to the drawing.
    void renderInRect(const Rect&, TQGraphicsContext* context, std::uint32_t, TQRenderingDelegate*) const override {
        context->setFillColor({0, 0, 0, 1});
        context->fillRect(box());
    }

    Range range{0, 10};
    std::vector<Rect> selection;
    std::vector<Ref<TQStrike>> strikes;
    mutable Point lastPoint{};

private:
    std::uint64_t number_;
    TQRenderingView* view_;
};

TEST(RenderTreeQueries, ClosestEdgeDelta) {
    const Rect r = MakeRect(10, 10, 20, 10);
    struct Case {
        const char* what;
        Point p;
        double delta;
    };
    // The rectangle spans x 10 to 30 and y 10 to 20. Beside an edge the delta is the plain
    // distance, as 25 - 20 = 5; off a corner it is the straight-line distance, as (33, 24) is 3
    // and 4 away, giving 5. Inside it is negative, so it sorts before every outside point.
    const Case cases[] = {
        {"above", {15, 25}, 5},
        {"below", {15, 7}, 3},
        {"left", {4, 12}, 6},
        {"right", {33, 12}, 3},
        {"inside", {12, 12}, -8},
        {"diagonal", {33, 24}, 5},
        {"diagonal below left", {7, 6}, 5},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TQClosestEdgeDelta(c.p, r), c.delta) << c.what;
}

TEST(RenderTreeQueries, HitTestAmongContainers) {
    View view;
    // The gap runs from x 100 to 130, so x 110 is 10 from the left box and 20 from the right, x
    // 125 is 25 and 5, and x 115 is 15 from both.
    const auto left = makeRef<Container>(MakeRect(0, 0, 100, 100), 1, &view);
    const auto right = makeRef<Container>(MakeRect(130, 0, 100, 100), 2, &view);
    const std::vector<const TQStrikeContainer*> both{left.get(), right.get()};
    EXPECT_EQ(TQHitTestPointInContainersWithParentView(both, &view, {110, 50}).fOffset, 1u) << "nearer the left";
    EXPECT_EQ(TQHitTestPointInContainersWithParentView(both, &view, {125, 50}).fOffset, 2u) << "nearer the right";
    EXPECT_EQ(TQHitTestPointInContainersWithParentView(both, &view, {115, 50}).fOffset, 1u) << "equal: the earlier";
    EXPECT_EQ(TQHitTestPointInContainersWithParentView(both, &view, {140, 20}).fOffset, 2u);
    // The view's (140, 20) less the origin (130, 0). This reads the point of the latest hit on the
    // right container, so it must directly follow that call.
    EXPECT_EQ(right->lastPoint, (Point{10, 20})) << "in the container's coordinates";

    // A click inside a container picks it, though an earlier one's edge is nearer.
    const auto wide = makeRef<Container>(MakeRect(0, 0, 300, 10), 3, &view);
    const auto under = makeRef<Container>(MakeRect(0, 12, 300, 300), 4, &view);
    EXPECT_EQ(TQHitTestPointInContainersWithParentView({wide.get(), under.get()}, &view, {50, 12.5}).fOffset, 4u);

    // With a parent view, containers in no view are skipped; without one they count.
    const auto unshown = makeRef<Container>(MakeRect(0, 0, 100, 100), 5, nullptr);
    // The skipped container holds the point, yet the other one, 80 away, is chosen.
    EXPECT_EQ(TQHitTestPointInContainersWithParentView({unshown.get(), right.get()}, &view, {50, 50}).fOffset, 2u);
    EXPECT_EQ(TQHitTestPointInContainersWithParentView({unshown.get(), right.get()}, nullptr, {50, 50}).fOffset, 5u);
    const TQCharacterEdge none = TQHitTestPointInContainersWithParentView({unshown.get()}, &view, {50, 50});
    EXPECT_EQ(none.fOffset, kNotFound);
    EXPECT_TRUE(none.fLeadingEdge);
    EXPECT_EQ(TQHitTestPointInContainersWithParentView({}, nullptr, {0, 0}).fOffset, kNotFound);
}

TEST(RenderTreeQueries, SelectionRegion) {
    const auto box = makeRef<Container>(MakeRect(0, 0, 200, 100), 1);
    box->selection = {MakeRect(10, 60, 80, 20)};
    // Starts as a non-empty rectangle so that a query which left it alone, or merged into it,
    // would show.
    Rect bounds = MakeRect(1, 1, 1, 1);
    EXPECT_EQ(TQSelectionRegionForRangeInContainer({2, 3}, *box, &bounds).size(), 1u);
    EXPECT_EQ(bounds, MakeRect(10, 60, 80, 20)) << "one line: its rectangle, not reaching the origin";
    box->selection = {MakeRect(50, 60, 100, 20), MakeRect(10, 40, 60, 20)};
    TQSelectionRegionForRangeInContainer({2, 3}, *box, &bounds);
    // The union runs from x 10 to 150 and from y 40 to 80.
    EXPECT_EQ(bounds, MakeRect(10, 40, 140, 40));
    // The container's range {0, 10} ends before offset 10. The selection still holds two
    // rectangles, and the bounds are reset rather than left at their last value.
    EXPECT_TRUE(TQSelectionRegionForRangeInContainer({10, 4}, *box, &bounds).empty()) << "past the text";
    EXPECT_EQ(bounds, Rect{});
    EXPECT_TRUE(TQSelectionRegionForRangeInContainer({3, 0}, *box, nullptr).empty()) << "no character";
}

TEST(RenderTreeQueries, DragImageAtScale2) {
    View view;
    const auto box = makeRef<Container>(MakeRect(5, 5, 200, 100), 1, &view);
    // Two lines: the first from x 50, the second to x 70.
    box->selection = {MakeRect(50, 60, 100, 20), MakeRect(10, 40, 60, 20)};
    Point at{};
    const Ref<const TQGraphicsImage> image = TQImageForRangeInContainer({0, 5}, *box, &at, 2);
    ASSERT_TRUE(image);
    // The region's bounds are 140 by 40, doubled by the scale; the returned origin stays unscaled.
    EXPECT_EQ(image->width(), 280);
    EXPECT_EQ(image->height(), 80);
    EXPECT_EQ(at, (Point{15, 45})) << "the region's origin in the view";
    const TQGraphicsPixels pixels = image->pixels();
    // Pixel rows from the top; a point (x, y) of the region's coordinates (y up from its bottom).
    const auto alphaAt = [&](double x, double y) {
        // 40 is the region's height, so (60, 30) reads column 120, row 20. Keep y above 0: y = 0
        // would give row 80, one past the last. Alpha is the top byte of a pixel, and 0.7 of 255
        // is about 178.
        const int column = int(x * 2), row = int((40 - y) * 2);
        return int(pixels.data[std::size_t(row) * std::size_t(pixels.width) + std::size_t(column)] >> 24);
    };
    EXPECT_NEAR(alphaAt(60, 30), 178, 2) << "inside the first line's rectangle, at 0.7";
    EXPECT_NEAR(alphaAt(20, 10), 178, 2) << "inside the second's";
    // In region coordinates the first rectangle covers x 40 to 140, y 20 to 40, and the second x 0
    // to 60, y 0 to 20. This point lies left of the first, and the next one right of the second.
    EXPECT_EQ(alphaAt(5, 30), 0) << "in the bounding rectangle, outside both";
    EXPECT_EQ(alphaAt(130, 10), 0);

    EXPECT_FALSE(TQImageForRangeInContainer({20, 5}, *box, &at, 2)) << "a range outside the container";
}

TEST(RenderTreeQueries, TablesInARange) {
    auto cell = makeRef<TQRenderedTableCell>(MakeRect(0, 0, 10, 10), TQRenderedTableCellSpec{});
    const auto band = makeRef<TQRenderedTable>(
        TQRenderedTableSpec{.cells = {cell}, .grid = TQTableGrid::gridWithTotalWidth(10, 1, false), .size = {10, 10}});
    // Makes a strike of one glyph and one character at the given offset. The glypher decides
    // whether it counts as a table; an empty one makes a plain strike.
    const auto strikeOf = [](std::uint64_t offset, Ref<const TQGlypher> glypher) {
        TQStrikeGlyph g;
        g.glyph = 1;
        g.characterCount = 1;
        g.advance = 10;
        return TQCGStrike::make(
            TQCGStrikeSpec{.glyphs = {g}, .glypher = std::move(glypher), .logicalRange = MakeRange(offset, 1)});
    };
    const auto first = makeRef<Container>(MakeRect(0, 0, 10, 10), 1);
    first->range = {0, 3};
    first->strikes = {strikeOf(0, band), strikeOf(1, band), strikeOf(2, {})};
    const auto second = makeRef<Container>(MakeRect(0, 0, 10, 10), 2);
    second->range = {3, 2};
    // The three nulls stand at offsets 0 to 2, which belong to the first container, so that 3 and
    // 4 index their own strikes.
    second->strikes = {nullptr, nullptr, nullptr, strikeOf(3, band), strikeOf(4, band)};

    class Provider final : public TQStrikeContainerProvider {
    public:
        const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override {
            // Counts look-ups, including those that find nothing, so a test can tell whether the
            // walk asks again for each character.
            ++asked;
            for (const TQStrikeContainer* c : containers)
                if (c->logicalRange().contains(offset)) return c;
            return nullptr;
        }
        const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
            return nullptr;
        }
        bool isRelevantContainer(const TQStrikeContainer&) const override { return true; }
        std::vector<const TQStrikeContainer*> allContainers() const override { return containers; }
        std::vector<const TQStrikeContainer*> containers;
        mutable int asked = 0;
    } provider;
    provider.containers = {first.get(), second.get()};

    const auto tables = provider.renderedTablesInRange({0, 5});
    // Offsets 0, 1, 3 and 4 each yield the same table, so repeats are kept and not merged.
    ASSERT_EQ(tables.size(), 4u) << "the plain strike at 2 is logged and skipped";
    for (const Ref<const TQRenderedTable>& t : tables) EXPECT_EQ(t.get(), band.get());
    // The look-ups are at offsets 0 and 3. The check has to come before the next query, which adds
    // to the same counter.
    EXPECT_EQ(provider.asked, 2) << "one look-up a container";
    // The range runs on to offset 13, but the containers end at 5, leaving the tables at 3 and 4.
    EXPECT_EQ(TQRenderedTablesInRangeInStrikeContainerProvider({3, 10}, provider).size(), 2u)
        << "the walk ends where no container shows the text";
}

}  // namespace
}  // namespace kavrit
