// Spelling marks laid out against glyph runs and drawn, and ghost inline indicators.

#include "strikes/TQCGStrike.h"
#include "strikes/TQGhostInlineIndicator.h"
#include "strikes/TQSpellingMarkArray.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavrit {
namespace {

// Each glyph stands for one character and is 10 wide, so a run of 10 characters is 100 wide. The
// run begins at character 20 and can be moved off x 0, which tells values counted from the run's
// own start from absolute ones.
Ref<TQCGStrike> runOf(int characters, std::int16_t level, Point origin) {
    std::vector<TQStrikeGlyph> glyphs(static_cast<std::size_t>(characters));
    for (TQStrikeGlyph& g : glyphs) {
        g.characterCount = 1;
        g.advance = 10;
    }
    const Range range = MakeRange(20, std::uint64_t(characters));
    auto strike =
        TQCGStrike::make(TQCGStrikeSpec{.glyphs = std::move(glyphs), .dirLevel = level, .logicalRange = range});
    strike->translateTo(origin.x, origin.y);
    return strike;
}

TEST(SpellingMarkArray, OffsetsExtentsAndDrawing) {
    TQSpellingMarkArray marks;
    // The fraction is dropped, not rounded: 2.9 becomes 2.
    marks.addMarkWithStartOffset(2.9, 7.0);
    // Offsets that no unsigned integer holds count as 0.
    marks.addMarkWithStartOffset(-3, std::numeric_limits<double>::quiet_NaN());
    ASSERT_EQ(marks.count(), 2u);
    EXPECT_EQ(marks.markAtIndex(0).startOffset, 2u);
    EXPECT_EQ(marks.markAtIndex(0).endOffset, 7u);
    EXPECT_EQ(marks.markAtIndex(1).startOffset, 0u);
    EXPECT_EQ(marks.markAtIndex(1).endOffset, 0u);

    // Mark offsets count from the run's start, and the x values leave out its origin at 100. Left
    // to right, offsets 2 to 7 span 20 to 70; at level 1 they are measured back from the right
    // end, 100 - 70 = 30 to 100 - 20 = 80, so startX stays the smaller.
    for (std::int16_t level : {0, 1}) {
        marks.layout(*runOf(10, level, {100, 0}));
        const TQSpellingMark& m = marks.markAtIndex(0);
        EXPECT_LT(m.startX, m.endX) << level;
        EXPECT_EQ(m.startX, level ? 30 : 20);
        EXPECT_EQ(m.endX, level ? 80 : 70);
    }
    TQRecordingGraphicsContext context;
    // The marks still hold the level 1 layout of the loop's last pass: x is 30 + 5 = 35 and the
    // width 80 - 30 = 50.
    marks.drawMarksInContext(&context, {5, 6}, 12);
    ASSERT_EQ(context.calls().size(), 3u);
    EXPECT_EQ(context.calls()[0].color, (TQContextColor{1, 0, 0, 0.2}));
    EXPECT_EQ(context.calls()[1].rects[0], MakeRect(35, 6, 50, 12));

    const TQSpellingMarkArray empty;
    // Without marks not even the colour is set.
    context.clear();
    empty.drawMarksInContext(&context, {5, 6}, 12);
    EXPECT_TRUE(context.calls().empty());
}

TEST(GhostInlineIndicator, DiscAndHighlightedOutline) {
    TQGhostInlineIndicator indicator(MakeRect(-10, 40, 5, 5), TQDocumentTextRange::plainLocation(3));
    // A new context for each call keeps the paths of one state out of the next.
    auto kinds = [&] {
        TQRecordingGraphicsContext context;
        indicator.renderInRect({}, &context, kTQRenderPageView, nullptr);
        std::vector<int> modes;
        for (const TQGraphicsCall& call : context.calls())
            if (call.kind == TQGraphicsCallKind::drawPath) modes.push_back(call.option);
        return modes;
    };
    const int fill = int(TQPathDrawingMode::fill);
    const int stroke = int(TQPathDrawingMode::stroke);
    EXPECT_EQ(kinds(), (std::vector<int>{fill}));
    indicator.setHilight(true);
    // The order counts: the outline is stroked after the disc is filled, so the fill does not
    // cover it.
    EXPECT_EQ(kinds(), (std::vector<int>{fill, stroke}));
    EXPECT_TRUE(indicator.description().startsWith(QStringLiteral("frame: "))) << indicator.description().toStdString();
    EXPECT_TRUE(indicator.description().contains(QStringLiteral(", location: ")));
}

}  // namespace
}  // namespace kavrit
