// Strike boxes: placing the root strike and the wrappable inlines, transforms through the super
// container and views, offsets and lookups, deep hit tests into inline elements, text boxes and
// tables, caret points; the header and footer column and the view-contained box.

#include "strikes/tests/StrikeBoxTestSupport.h"

#include "strikes/TQHooterColumn.h"

#include "model/strings/TQDocumentTextRange.h"

#include "base/tests/LogCapture.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace strikeboxtest;
using Kind = TQInlineTextSegment::Kind;

// Text hangs from the top of the box in a y-up system: the root's origin is the box height less
// the text height, here 100 - 60 = 40.
TEST(StrikeBox, HangsTheRootStrikeAndFollowsItsHeight) {
    auto wrappable = makeRef<Wrappable>(MakeRect(5, 10, 20, 20), 3);
    auto box = makeRef<TQStrikeBox>(MakeRect(7, 9, 100, 100), plainFrame({4, 4, 4}), TQWrappableInlines{wrappable}, 0);
    EXPECT_EQ(wrappable->container, box.get());
    EXPECT_EQ(box->strikes()->renderingContainer(), box.get());
    EXPECT_EQ(box->strikes()->origin(), (Point{0, 40}));

    box->setBoxHeight(120);
    // Growing by 20 lifts the root from 40 to 60 and the wrappable from 10 to 30, keeping both at
    // the same distance from the top.
    EXPECT_EQ(box->strikes()->origin(), (Point{0, 60}));
    EXPECT_EQ(wrappable->frame().origin, (Point{5, 30}));
    // Setting the same height again must not move the inlines: they shift by the change in height,
    // which is now zero.
    box->setBoxHeight(120);
    EXPECT_EQ(wrappable->frame().origin, (Point{5, 30}));
    // limitBoxHeight is a ceiling: 150 leaves the height at 120, and 80 cuts it down. Unlike
    // setBoxHeight it leaves the root where it was, at 60, rather than hanging it again at 20.
    box->limitBoxHeight(150);
    EXPECT_EQ(box->box(), MakeRect(7, 9, 100, 120));
    box->limitBoxHeight(80);
    EXPECT_EQ(box->box(), MakeRect(7, 9, 100, 80));
    EXPECT_EQ(box->strikes()->origin(), (Point{0, 60}));

    box->setRevisionMarkRanges({TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
        TQTextLocationRangeMakeFromNSRange(MakeRange(0, 1)), true)});
    EXPECT_EQ(box->revisionMarkRanges().size(), 1u);
    box->setRevisionMarkRanges({});
    EXPECT_TRUE(box->revisionMarkRanges().empty());

    // Offsets and lookups of a plain box.
    EXPECT_EQ(box->logicalRange(), MakeRange(0, 12));
    // Start at 9 so that the zeros checked below prove the call wrote both corrections.
    std::int64_t offsetCorrection = 9, lengthCorrection = 9;
    const TQStrike* line = box->lineStrikeAtOffset(5, offsetCorrection, lengthCorrection);
    EXPECT_EQ(line, box->strikes()->lineStrikeAtOffset(5));
    EXPECT_EQ(line->logicalRange(), MakeRange(4, 4));
    EXPECT_EQ(offsetCorrection, 0);
    EXPECT_EQ(lengthCorrection, 0);
    // Offset 5 is the second character of the second line: x is 10, and y adds the root at 60, the
    // line at 20 and the baseline at 5.
    EXPECT_EQ(box->getGlyphOriginAtOffset(5), (Point{10, 60 + 20 + 5}));
    // With no inline at the offset, the offset itself comes back.
    EXPECT_EQ(box->findInlineEndOffset(5), 5u);
}

TEST(StrikeBox, TransformsThroughItsColumnAndViews) {
    LogCapture log;
    auto box = makeRef<TQStrikeBox>(MakeRect(30, 40, 100, 20), plainFrame({4}), TQWrappableInlines{}, 0);
    // Without a column: the identity, no view, page 0, logged.
    RecordingView own, other;
    // Set to a real view beforehand, so that null afterwards shows the call cleared it.
    TQRenderingView* view = &own;
    EXPECT_EQ(box->fetchTransformAndView(&view), AffineTransform{});
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(box->pageIndex(), 0u);
    // Checked after pageIndex as well, so the single message also shows that asking for the page
    // without a column logs nothing.
    EXPECT_EQ(log.messages(), (QStringList{"-[TQStrikeBox fetchTransformAndView:]: called while superContainer==nil"}));

    other.shift = {1000, 0};
    Column column;
    column.view = &own;
    box->setSuperContainer(&column);
    EXPECT_EQ(box->getView(), &own);
    EXPECT_EQ(box->pageIndex(), 4u);
    // Scaled by 2 at (10, 20), the box at (30, 40).
    EXPECT_EQ(box->fetchTransformAndView(nullptr), (AffineTransform{2, 0, 0, 2, 70, 100}));
    // The box's point is doubled and then moved by (70, 100), so (1, 1) becomes (72, 102); the
    // next check runs the same path backwards.
    EXPECT_EQ(box->transPointToView({1, 1}, &own), (Point{72, 102}));
    EXPECT_EQ(box->transPointFromView({72, 102}, &own), (Point{1, 1}));
    // The other view lies 1000 points right of the box's view.
    EXPECT_EQ(box->transPointToView({1, 1}, &other), (Point{72 - 1000, 102}));
    EXPECT_EQ(box->transPointFromView({72 - 1000, 102}, &other), (Point{1, 1}));
    // Unlike a change of view, the column's transform also scales the size: 5 points become 10.
    EXPECT_EQ(box->transRectToView(MakeRect(1, 1, 5, 5), &own), MakeRect(72, 102, 10, 10));
    EXPECT_EQ(box->transRectFromView(MakeRect(72, 102, 10, 10), &own), MakeRect(1, 1, 5, 5));
}

// Three lines (each 20 high, 10 points a character) and a fourth of small inlines, at (100, 200):
//   line 0, 0-8:   autotitle P (0-2), text (2-6), autotitle Q's first chunk (6-8)
//   line 1, 8-14:  Q's second chunk (8-10), text (10-12), hyperlink H's first chunk (12-14)
//   line 2, 14-21: H's second chunk (14-16), table (16, 60 wide), inline text box (17, 40 wide),
//                  wrappable placeholder (18, no width), text (19-21)
//   line 3, 21-26: bookmark, custom inline, note symbol, image, text
// with a wrappable text box at 18 and two wrappable images at 19.
struct Frame {
    // Stands as the strike container of the autotitle and hyperlink chunks. It has no root strike
    // and is used for its address, to show when a hit reports the segment's container.
    Ref<TQStrikeBox> dummy = makeRef<TQStrikeBox>(Rect{}, Ref<TQStrike>{}, TQWrappableInlines{}, 0);
    // The addresses of these serve as identities of the three segmented inlines; the values are
    // unused. Since glyphers hold these addresses, a Frame must stay where it was built and not be
    // copied.
    int p = 0, q = 0, h = 0;
    Ref<TQStrikeBox> cell0 = makeRef<TQStrikeBox>(MakeRect(0, 0, 60, 20), plainFrame({3}), TQWrappableInlines{}, 0);
    Ref<TQStrikeBox> cell1 = makeRef<TQStrikeBox>(MakeRect(0, 0, 60, 20), plainFrame({3}), TQWrappableInlines{}, 0);
    // Members are initialized in declaration order, so both cells must be declared above the table
    // that copies their references.
    Ref<TableGlypher> table = makeRef<TableGlypher>(std::vector<Ref<TQStrikeBox>>{cell0, cell1});
    Ref<TextBoxGlypher> textBox =
        makeRef<TextBoxGlypher>(makeRef<TQStrikeBox>(MakeRect(0, 0, 40, 20), plainFrame({4}), TQWrappableInlines{}, 0));
    ForwardingContainer wrappedText{
        makeRef<TQStrikeBox>(MakeRect(0, 0, 40, 20), plainFrame({4}), TQWrappableInlines{}, 0)};
    Ref<Wrappable> textBoxWrappable = makeRef<Wrappable>(MakeRect(150, 0, 40, 25), 18, &wrappedText);
    Ref<Wrappable> image = makeRef<Wrappable>(MakeRect(150, 50, 40, 25), 19);
    // Has the same offset as image, to show that a lookup by offset returns the first in the list.
    Ref<Wrappable> image2 = makeRef<Wrappable>(MakeRect(300, 300, 1, 1), 19);
    // Declared last, so its reference is dropped first, while wrappedText and the identities still
    // exist.
    Ref<TQStrikeBox> box;

    Frame() {
        // Takes two offsets: where the chunk starts in its line, and where it starts in its
        // inline's text. Q's second chunk has 0 for the first and 2 for the second.
        auto segment = [&](Kind kind, std::uint64_t offset, std::uint64_t inModel, const void* identity) {
            return run(offset, 2, makeRef<SegmentGlypher>(kind, inModel, 2, identity, dummy.get()));
        };
        auto kind = [](std::uint64_t offset, TQRenderGlypherKind k, std::uint32_t flags = 0) {
            return run(offset, 1, makeRef<KindGlypher>(k, flags));
        };
        auto line = [](std::vector<Ref<TQStrike>> runs, std::uint64_t at, std::uint64_t n) -> Ref<TQStrike> {
            return makeRef<Line>(std::move(runs), MakeRange(at, n));
        };
        std::vector<Ref<TQStrike>> lines{
            line({segment(Kind::autotitle, 0, 0, &p), run(2, 4), segment(Kind::autotitle, 6, 0, &q)}, 0, 8),
            line({segment(Kind::autotitle, 0, 2, &q), run(2, 2), segment(Kind::hyperlink, 4, 0, &h)}, 8, 6),
            line({segment(Kind::hyperlink, 0, 2, &h), run(2, 1, table, 60), run(3, 1, textBox, 40),
                  run(4, 1, makeRef<KindGlypher>(TQRenderGlypherKind::wrappablePlaceholder), 0), run(5, 2)},
                 14, 7),
            line({kind(0, TQRenderGlypherKind::bookmark),
                  kind(1, TQRenderGlypherKind::other, kTQGlypherCustomInlineRendering),
                  kind(2, TQRenderGlypherKind::noteSymbol),
                  kind(3, TQRenderGlypherKind::other, kTQGlypherGraphicObjectRendering), run(4, 1)},
                 21, 5),
        };
        box = makeRef<TQStrikeBox>(MakeRect(100, 200, 200, 80), frameOf(std::move(lines)),
                                   TQWrappableInlines{textBoxWrappable, image, image2}, 0);
    }
};

// inner counts within the inline's own text, root is the offset at which the inline stands in the
// frame; for a wrapped inline that is the start of its first chunk.
TQTextLocation inlineAt(TQInlineLocationType type, std::uint64_t inner, std::uint64_t root) {
    return TQTextLocationMakeByMakingInline(type, inner, TQTextLocationMakePlain(root));
}

TEST(StrikeBox, DeepHitTests) {
    LogCapture log;
    Frame f;
    const TQStrikeContainer* box = f.box.get();
    using T = TQInlineLocationType;
    struct Case {
        const char* what;
        Point at;  // box coordinates
        bool tableResult;
        TQTextLocation location;
        bool leading;
        const TQStrikeContainer* container;
    };
    const Case cases[] = {
        {"wrappable image over text", {160, 60}, true, TQTextLocationMakeWrappableInline(19), true, box},
        {"wrappable text box", {163, 5}, true, inlineAt(T::TextBox, 1, 18), true, &f.wrappedText},
        {"left of the frame, autotitle's first chunk", {-5, 70}, true, TQTextLocationMakePlain(0), true, box},
        {"left of the frame, autotitle's later chunk",
         {-5, 50},
         true,
         TQTextLocationMakeAutotitle(6, 2),
         true,
         f.dummy.get()},
        {"inside an autotitle, trailing edge", {15, 70}, true, TQTextLocationMakeAutotitle(0, 1), true, f.dummy.get()},
        {"plain text", {25, 70}, true, TQTextLocationMakePlain(3), false, box},
        {"cell edge with a table result", {30, 30}, true, inlineAt(T::Table, 0, 16), true, f.cell1.get()},
        {"cell edge without one",
         {30, 30},
         false,
         TQTextLocationMakeByPackingInTableCell(16, 1, TQTextLocationMakePlain(1)),
         false,
         f.cell1.get()},
        {"inline text box", {93, 28}, true, inlineAt(T::TextBox, 1, 17), true, f.textBox.get()},
        {"bookmark", {5, 10}, true, inlineAt(T::Bookmark, 0, 21), true, box},
        {"custom inline, leading", {12, 10}, true, inlineAt(T::CustomInline, 0, 22), true, box},
        {"custom inline, trailing", {18, 10}, true, inlineAt(T::CustomInline, 1, 22), true, box},
        {"note symbol, trailing", {28, 10}, true, inlineAt(T::NoteReference, 1, 23), true, box},
        {"graphic object", {32, 10}, true, TQTextLocationMakeInlineElement(24), true, box},
        {"text at the end", {45, 10}, true, TQTextLocationMakePlain(26), false, box},
    };
    for (const Case& c : cases) {
        TQTableHitTestResult result;
        const TQStrikeContainer* container = nullptr;
        const TQTextLocationEdge edge =
            f.box->deepHitTestContainer({c.at.x + 100, c.at.y + 200}, c.tableResult ? &result : nullptr, &container);
        // Compared through the library's equality, with the description printed on failure, since
        // a location has several parts that can differ.
        EXPECT_TRUE(TQTextLocationsEqual(edge.location, c.location))
            << c.what << ": " << TQTextLocationDescription(edge.location).toStdString();
        EXPECT_EQ(edge.leadingEdge, c.leading) << c.what;
        EXPECT_EQ(container, c.container) << c.what;
        // With a result to fill, the table is asked unconstrained and its column edge is passed
        // on. Without one the hit goes on into cell 1 and yields a text location there, as the two
        // cell edge cases show.
        if (c.tableResult && c.location.inlineLocationType == T::Table) {
            EXPECT_EQ(result.tablePart, kTQTablePartColumnEdge);
            EXPECT_EQ(result.cellIndex, 1u);
            EXPECT_FALSE(result.leadingEdge);
        }
    }
    // The table is asked relative to its glyph rectangle (x 20, baseline 25).
    EXPECT_EQ(f.table->hits.back(), (Point{10, 5}));
    EXPECT_EQ(f.box->wrappableInlineForOffset(19), f.image.get());
    EXPECT_EQ(f.box->wrappableInlineForOffset(20), nullptr);
    EXPECT_EQ(f.box->findInlineEndOffset(12), 16u);  // H's two chunks
    EXPECT_EQ(f.box->findInlineEndOffset(6), 10u);   // Q's two chunks across the line end
    EXPECT_EQ(f.box->findInlineEndOffset(0), 2u);    // P stops at the text
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(StrikeBox, CaretPoints) {
    LogCapture log;
    Frame f;
    using T = TQInlineLocationType;
    struct Case {
        const char* what;
        TQTextLocation location;
        bool found;
        TQCaretPoint caret;
    };
    const Case cases[] = {
        // The line's bottom, the baseline 5 above, the line's top 15 above that.
        {"plain", TQTextLocationMakePlain(2), true, {{20, 60}, 5, 15}},
        {"in a cell", TQTextLocationMakeTableCell(16, 1, 2), true, {{20 + 20, 0 + 25}, 5, 15}},
        {"in a cell of a table elsewhere", TQTextLocationMakeTableCell(40, 1, 2), false, {}},
        {"wrapped hyperlink, second chunk", inlineAt(T::Hyperlink, 3, 12), true, {{10, 25}, 2, 8}},
        {"past the hyperlink's end", inlineAt(T::Hyperlink, 5, 12), false, {}},
        {"inline text box", inlineAt(T::TextBox, 1, 17), true, {{10 + 80, 25}, 5, 15}},
        {"wrappable text box", inlineAt(T::TextBox, 1, 18), true, {{10 + 150, 0}, 5, 15}},
        {"text box location on text", inlineAt(T::TextBox, 1, 19), false, {}},
        {"bookmark", inlineAt(T::Bookmark, 0, 21), false, {}},
    };
    for (const Case& c : cases) {
        // Filled with -1 so that a write on a failed lookup shows up; a lookup that fails must
        // leave the caller's caret as it was.
        TQCaretPoint caret{{-1, -1}, -1, -1};
        EXPECT_EQ(f.box->pointForTextLocation(&caret, c.location), c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(caret.point, (Point{-1, -1})) << c.what << ": written on failure";
            continue;
        }
        EXPECT_EQ(caret.point, c.caret.point) << c.what;
        EXPECT_EQ(caret.descent, c.caret.descent) << c.what;
        EXPECT_EQ(caret.ascent, c.caret.ascent) << c.what;
    }
    // A null caret is allowed and just asks whether the location can be found.
    EXPECT_TRUE(f.box->pointForTextLocation(nullptr, TQTextLocationMakePlain(2)));
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(StrikeBox, PassesGoToInlinesRootAndDelegate) {
    Frame f;
    TQViewFeatureZoneList zones;
    f.box->addViewFeatureZones(zones, {1, 2}, nullptr);
    // Each wrappable's arrow zone, moved by the translation and the box origin.
    ASSERT_EQ(zones.size(), 3u);
    // Zones follow the order of the inlines. The first is the text box frame at (150, 0) plus the
    // box origin (100, 200) plus the translation (1, 2).
    EXPECT_EQ(zones[0]->rect(), MakeRect(251, 202, 40, 25));
}

TEST(HooterColumn, ClipsTallTextAndKeepsItsHeight) {
    // Two lines make 40 points of text, which fill the box exactly until its height is reduced.
    auto header = makeRef<TQHooterColumn>(MakeRect(0, 0, 200, 40), plainFrame({5, 5}), TQWrappableInlines{}, 0);
    header->setBoxHeight(30);
    // The height from before the adjustment stays available after the box itself has become 30.
    EXPECT_EQ(header->unadjustedHeight(), 40);
    EXPECT_EQ(header->box().size.height, 30);
    // 30 - 40 = -10: the text still hangs from the top, so the lowest 10 points fall below the box
    // and are what the clip removes.
    EXPECT_EQ(header->strikes()->origin(), (Point{0, -10}));
    TQRecordingGraphicsContext context;
    header->renderInRect(MakeRect(0, 0, 200, 40), &context, kTQRenderPrint, nullptr);
    const std::vector<TQGraphicsCall> clips = context.callsOfKind(TQGraphicsCallKind::clipToRect);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rects, (std::vector<Rect>{MakeRect(0, 0, 200, 30)}));
    // The clip has to be undone, so the whole drawing stands between a save and a restore;
    // otherwise it would also cut what the caller draws next.
    EXPECT_EQ(context.calls().front().kind, TQGraphicsCallKind::saveState);
    EXPECT_EQ(context.calls().back().kind, TQGraphicsCallKind::restoreState);

    auto footer = makeRef<TQHooterColumn>(MakeRect(0, 0, 200, 20), plainFrame({5}), TQWrappableInlines{}, 0);
    footer->setIsFooter(true);
    footer->setBoxHeight(40);
    EXPECT_EQ(footer->unadjustedHeight(), 20);
    // The same rule for a box taller than its text: 40 - 20 = 20, so a footer's text is at the top
    // too.
    EXPECT_EQ(footer->strikes()->origin(), (Point{0, 20}));
    // Drops the header's calls, or its clip would be counted against the footer.
    context.clear();
    footer->renderInRect(MakeRect(0, 0, 200, 40), &context, kTQRenderPrint, nullptr);
    EXPECT_TRUE(context.callsOfKind(TQGraphicsCallKind::clipToRect).empty());
    // Unclipped, the box's translation stays for the caller's restore.
    EXPECT_EQ(context.calls().front().kind, TQGraphicsCallKind::translateCTM);
}

TEST(ViewContainedStrikeBox, TransformGoesStraightToItsView) {
    LogCapture log;
    RecordingView view;
    // Needs no super container: the box holds its view directly, null here until setView.
    auto box =
        makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, 100, 20), nullptr, plainFrame({3}), TQWrappableInlines{}, 0);
    box->setBoxOrigin({12, 34});
    // The transform is the box's origin with no scaling, and it is available even before there is
    // a view.
    EXPECT_EQ(box->fetchTransformAndView(nullptr), (AffineTransform{1, 0, 0, 1, 12, 34}));
    EXPECT_EQ(box->getView(), nullptr);
    box->setView(&view);
    TQRenderingView* got = nullptr;
    box->fetchTransformAndView(&got);
    EXPECT_EQ(got, &view);
    EXPECT_EQ(box->transPointFromView({13, 35}, &view), (Point{1, 1}));
    // A plain strike box without a super container logs a message when asked for its transform;
    // this kind must stay silent.
    EXPECT_TRUE(log.messages().isEmpty());
}

}  // namespace
}  // namespace kavrit
