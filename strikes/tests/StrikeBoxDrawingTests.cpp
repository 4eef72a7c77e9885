// Drawing strike boxes: the revision bars of each strength, the layers and what the delegate
// hears, annotation markup, the repaint of a range, and a frame drawn to pixels.

#include "strikes/tests/StrikeBoxTestSupport.h"

#include "platform/graphics/TQGraphicsStateScope.h"
#include "platform/graphics/TQRecordingGraphicsContext.h"

#include "platform/graphics/tests/TestOutputFolder.h"

#include <array>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace strikeboxtest;

Ref<const TQRevisionMarkRange> mark(std::uint64_t location, std::uint64_t length, bool strong) {
    return TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
        TQTextLocationRangeMakeFromNSRange(MakeRange(location, length)), strong);
}

// A box of three lines of 5 characters at (100, 200): lines at y 40, 20 and 0 in the box.
Ref<TQStrikeBox> threeLines(std::uint8_t flags = 0) {
    return makeRef<TQStrikeBox>(MakeRect(100, 200, 200, 60), plainFrame({5, 5, 5}), TQWrappableInlines{}, flags);
}

// The bars filled, each with the fill colour it was filled in.
std::vector<std::pair<Rect, TQContextColor>> bars(const TQRecordingGraphicsContext& context) {
    std::vector<std::pair<Rect, TQContextColor>> out;
    TQContextColor fill{};
    for (const TQGraphicsCall& call : context.calls()) {
        if (call.kind == TQGraphicsCallKind::setFillColor) fill = call.color;
        if (call.kind == TQGraphicsCallKind::fillRect || call.kind == TQGraphicsCallKind::fillRects)
            for (const Rect& r : call.rects) out.emplace_back(r, fill);
    }
    return out;
}

constexpr TQContextColor kGrey{0.72, 0.72, 0.72, 1};
constexpr TQContextColor kBlack{0, 0, 0, 1};

TEST(StrikeBoxDrawing, RevisionBarsByStrength) {
    struct Case {
        const char* what;
        TQRevisionMarkRanges ranges;
        std::vector<std::pair<Rect, TQContextColor>> bars;
    };
    // Line 0 spans y 40-60: a bar from 3 below its top to 1 above the bottom of the last line.
    const Case cases[] = {
        {"all strong",
         {mark(1, 2, true), mark(6, 6, true)},
         {{MakeRect(-7, 57, 2, 41 - 57), kBlack}, {MakeRect(-7, 37, 2, 1 - 37), kBlack}}},
        {"all weak", {mark(1, 2, false)}, {{MakeRect(-7, 57, 2, 41 - 57), kGrey}}},
        {"strong over weak",
         {mark(6, 1, true), mark(1, 2, false)},
         {{MakeRect(-7, 57, 2, 41 - 57), kGrey}, {MakeRect(-7, 37, 2, 21 - 37), kBlack}}},
        // 4 points shorter than its line: 3 at the top, 1 at the bottom.
        {"empty range", {mark(2, 0, false)}, {{MakeRect(-7, 57, 2, 41 - 57), kGrey}}},
    };
    for (const Case& c : cases) {
        const Ref<TQStrikeBox> box = threeLines();
        box->setRevisionMarkRanges(c.ranges);
        RecordingDelegate delegate;
        TQRecordingGraphicsContext context;
        // Only the bar area, left of the frame: the text is not drawn and the delegate hears nothing.
        box->renderInRect(MakeRect(92, 200, 4, 60), &context, kTQRenderPageView, &delegate);
        EXPECT_EQ(bars(context), c.bars) << c.what << "\n" << context.describe();
        EXPECT_TRUE(delegate.events.empty()) << c.what;
        EXPECT_EQ(context.callsOfKind(TQGraphicsCallKind::translateCTM).size(), 1u) << c.what;
    }
    // Without 0x100 no bars.
    const Ref<TQStrikeBox> box = threeLines();
    box->setRevisionMarkRanges({mark(1, 2, true)});
    TQRecordingGraphicsContext context;
    box->renderInRect(MakeRect(92, 200, 4, 60), &context, kTQRenderPageViewWithAnnotationsPane, nullptr);
    EXPECT_TRUE(context.calls().empty());
}

TEST(StrikeBoxDrawing, LayersAndWhatTheDelegateHears) {
    struct Case {
        const char* what;
        std::uint8_t flags;
        std::uint32_t options;
        int annotationQuestions;
        std::vector<std::string> events;
        std::size_t strokes;
    };
    const Case cases[] = {
        {"annotations asked",
         kTQStrikeBoxMayContainAnnotations,
         kTQRenderPageView,
         1,
         {"will 0,15 0", "background", "foreground", "did"},
         1},
        {"flag bit 0 clear", 0, kTQRenderPageView, 0, {"will 0,15 0", "background", "foreground", "did"}, 0},
        {"print", kTQStrikeBoxMayContainAnnotations, kTQRenderPrint, 0, {"will 0,15 0", "did"}, 0},
    };
    for (const Case& c : cases) {
        const Ref<TQStrikeBox> box = threeLines(c.flags);
        RecordingDelegate delegate;
        delegate.annotations = {MakeRange(2, 6)};
        TQRecordingGraphicsContext context;
        box->renderInRect(MakeRect(0, 0, 1000, 1000), &context, c.options, &delegate);
        EXPECT_EQ(delegate.annotationQuestions, c.annotationQuestions) << c.what;
        EXPECT_EQ(delegate.events, c.events) << c.what;
        std::size_t strokes = 0;
        for (const TQGraphicsCall& call : context.callsOfKind(TQGraphicsCallKind::drawPath))
            strokes += call.option == int(TQPathDrawingMode::stroke);
        EXPECT_EQ(strokes, c.strokes) << c.what;
    }

    // The outline of (2, 6): the rest of line 0 and the first 3 characters of line 1, one shape.
    const Ref<TQStrikeBox> box = threeLines(kTQStrikeBoxMayContainAnnotations);
    TQRecordingGraphicsContext context;
    box->drawAnnotationMarkupForegroundRanges({MakeRange(2, 6)}, &context, {}, kTQRenderPageView);
    std::vector<Point> outline;
    for (const TQGraphicsCall& call : context.calls())
        if (call.kind == TQGraphicsCallKind::moveTo || call.kind == TQGraphicsCallKind::lineTo)
            outline.push_back(call.points.front());
    EXPECT_EQ(outline,
              (std::vector<Point>{{0, 40}, {20, 40}, {20, 60}, {50, 60}, {50, 40}, {30, 40}, {30, 20}, {0, 20}}));
}

TEST(StrikeBoxDrawing, WithoutRootStrikeDrawsItsInlines) {
    auto wrappable = makeRef<Wrappable>(MakeRect(5, 5, 10, 10), 0);
    auto box = makeRef<TQStrikeBox>(MakeRect(10, 10, 50, 50), Ref<TQStrike>{}, TQWrappableInlines{wrappable}, 0);
    RecordingDelegate delegate;
    TQRecordingGraphicsContext context;
    box->renderInRect(MakeRect(0, 0, 100, 100), &context, kTQRenderPageView, &delegate);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will 0,0 0", "did"}));
    // In box coordinates.
    EXPECT_EQ(wrappable->renders, (std::vector<Rect>{MakeRect(-10, -10, 100, 100)}));
}

TEST(StrikeBoxDrawing, RefreshOfARange) {
    const Ref<TQStrikeBox> box = threeLines();
    RecordingView view;
    Column column;
    column.view = &view;
    box->setSuperContainer(&column);
    // A caret at 2 (x 20 of line 0): 2 points wide, doubled by the column's scale.
    box->refreshRenderingOfRange(MakeRange(2, 0));
    // Across lines 0 and 1.
    box->refreshRenderingOfRange(MakeRange(3, 4));
    const AffineTransform t{2, 0, 0, 2, 10 + 200, 20 + 400};
    EXPECT_EQ(view.repaints, (std::vector<Rect>{TQRectApplyAffineTransform(MakeRect(19, 40, 2, 20), t),
                                                TQRectApplyAffineTransform(MakeRect(0, 20, 50, 40), t)}));
}

TEST(StrikeBoxDrawing, FrameWithBarsAndOutlineToPixels) {
    // Box at (20, 10), 200 x 60, in a 260 x 90 image: line 0 at y 50-70, line 2 at y 10-30.
    auto box = makeRef<TQStrikeBox>(MakeRect(20, 10, 200, 60), plainFrame({5, 5, 5}), TQWrappableInlines{},
                                    kTQStrikeBoxMayContainAnnotations);
    box->setRevisionMarkRanges({mark(1, 2, true), mark(11, 2, false)});
    RecordingDelegate delegate;
    delegate.annotations = {MakeRange(1, 2)};
    auto image = TQGraphicsContext::makeImage(260, 90);
    ASSERT_TRUE(image);
    image->setFillColor({1, 1, 1, 1});
    image->fillRect(MakeRect(0, 0, 260, 90));
    {
        const TQGraphicsStateScope state(*image);
        box->renderInRect(MakeRect(0, 0, 260, 90), image.get(), kTQRenderPageView, &delegate);
    }
    const TestOutputFolder output;
    ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("strike-box.png"))));

    auto channels = [](std::uint32_t p) {
        return std::array<int, 3>{int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    };
    auto at = [&](double x, double y) { return image->pixelAt(int(x), image->pixelHeight() - 1 - int(y)) & 0xFFFFFF; };
    // The strong bar of line 0 (box y 41-57) at box x -7..-5: image x 13, 14.
    EXPECT_EQ(at(13, 60), 0x000000u);
    EXPECT_EQ(at(14, 60), 0x000000u);
    EXPECT_EQ(at(12, 60), 0xFFFFFFu);
    EXPECT_EQ(at(15, 60), 0xFFFFFFu);
    EXPECT_EQ(at(13, 68), 0xFFFFFFu);  // 3 points below the line's top
    EXPECT_EQ(at(13, 50), 0xFFFFFFu);  // 1 point above its bottom
    // The weak bar of line 2 (box y 1-17).
    for (double x : {13, 14})
        for (int c : channels(at(x, 20))) EXPECT_NEAR(c, 0.72 * 255, 1);
    EXPECT_EQ(at(15, 20), 0xFFFFFFu);
    // The annotated characters 1-3 of line 0 (box x 10-30): the background inside, the outline on
    // its edge, white outside.
    const std::array<int, 3> inside = channels(at(40, 60));
    EXPECT_NEAR(inside[0], 0.7 * 252 + 0.3 * 255, 2);
    EXPECT_NEAR(inside[1], 0.7 * 240 + 0.3 * 255, 2);
    EXPECT_NEAR(inside[2], 0.7 * 167 + 0.3 * 255, 2);
    EXPECT_NE(at(30, 60), at(40, 60));
    EXPECT_LT(channels(at(30, 60))[2], inside[2]);
    EXPECT_EQ(at(25, 60), 0xFFFFFFu);
}

}  // namespace
}  // namespace kavrit
