/*
 * Checks how stroke types turn into dash patterns and how those reach a graphics context, a drawn
 * line, a menu image and a path. Drawing is checked through a recording context whose calls are
 * compared as text, so the order of the calls counts as much as their values; the menu images are
 * checked by their pixels. Most tests are tables that also try types outside the valid range,
 * which must leave the target as it was.
 */
#include "strikes/TQStrokeDrawing.h"

#include "base/tests/LogCapture.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <thread>

namespace kavrit {
namespace {

using Kind = TQGraphicsCallKind;

TEST(StrokeDrawing, DashPatternsScaleWithTheWidth) {
    struct Case {
        std::int32_t type;
        double width;
        std::vector<double> lengths;
    };
    // The lengths are multiples of the width: type 6 is 4 on and 1 off, so width 0.5 gives 2 and
    // 0.5. Types past the end and negative ones, down to the smallest integer, give an empty
    // pattern with count 0.
    const Case cases[] = {
        {2, 1, {0.5, 0.5}},
        {3, 2, {2, 2}},
        {4, 1, {2, 1}},
        {5, 1, {1, 2}},
        {6, 0.5, {2, 0.5}},
        {7, 1, {4, 1, 1, 1}},
        {8, 1, {4, 1, 1, 1, 1, 1}},
        {9, 2, {16, 2}},
        {10, 1, {}},
        {-1, 1, {}},
        {INT32_MIN, 1, {}},
    };
    for (const Case& c : cases) {
        const TQDashPattern p = DashBufferForType(c.type, c.width);
        EXPECT_EQ(p.lineDash().lengths, c.lengths) << c.type;
        EXPECT_EQ(p.count, int(c.lengths.size())) << c.type;
    }
}

TEST(StrokeDrawing, TypesWithoutADashAreLoggedAndGiveTheFirstDash) {
    LogCapture log;
    // Both types are inside the table but have no dash of their own. They get type 2's pattern,
    // half the width on and off, so width 2 gives 1 and 1, and each call logs once.
    for (std::int32_t type : {0, 1})
        EXPECT_EQ(DashBufferForType(type, 2).lineDash().lengths, (std::vector<double>{1, 1}));
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("DashBufferForType: bad type"),
                                           QStringLiteral("DashBufferForType: bad type")}));
}

TEST(StrokeDrawing, PatternsAreMadePerCallOnEveryThread) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread asks for its own width, so a pattern kept in storage shared by the
                // threads would show another thread's length: type 9 starts with 8 times the
                // width, 8, 16, 24 or 32.
                const double width = 1 + t;
                if (DashBufferForType(9, width).lengths[0] != 8 * width) ++wrong;
            }
        });
    // The joins come before the count is read, so no thread is still adding to it.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}

TEST(StrokeDrawing, SettingATypeOnAContext) {
    struct Case {
        std::int32_t type;
        std::string calls;
    };
    // A solid line still sets an empty dash, which clears one left by earlier drawing. Type 5 at
    // width 3 is 3 on, 6 off. Type 0 and types outside the table make no call at all.
    const Case cases[] = {
        {1, "setLineCap 0\nsetLineWidth 3\nsetLineDash phase 0\n"},
        {5, "setLineCap 0\nsetLineWidth 3\nsetLineDash phase 0 3 6\n"},
        {0, ""},
        {10, ""},
        {-3, ""},
    };
    for (const Case& c : cases) {
        TQRecordingGraphicsContext context;
        TQCGContextSetStrokeType(&context, c.type, 3);
        EXPECT_EQ(context.describe(), c.calls) << c.type;
    }
    // A null context has to be tolerated; returning is the whole check.
    TQCGContextSetStrokeType(nullptr, 2, 1);
}

TEST(StrokeDrawing, DrawingOneLine) {
    struct Case {
        const char* name;
        std::int32_t type;
        TQStrokeDrawingOptions options;
        std::string calls;  // empty: nothing at all
    };
    const std::string line = "beginPath\nmoveTo 1,2\nlineTo 11,2\ndrawPath 2\n";
    const std::uint32_t guides = kTQDocumentViewInvisibleTableLines;
    // Type 0 draws a guide only when the line is a border, on screen, with the table lines option
    // set; the rows after it take away one condition at a time. The guide uses its own colour and
    // a width of 0.2, not the 2 passed in. For a solid line, border changes the cap from 0 to 2.
    const Case cases[] = {
        {"dashed", 9, {}, "setStrokeColor 1 0.5 0 1\nsetLineCap 0\nsetLineWidth 2\nsetLineDash phase 0 16 2\n" + line},
        {"solid", 1, {}, "setStrokeColor 1 0.5 0 1\nsetLineCap 0\nsetLineWidth 2\nsetLineDash phase 0\n" + line},
        {"solid border",
         1,
         {.border = true},
         "setStrokeColor 1 0.5 0 1\nsetLineCap 2\nsetLineWidth 2\nsetLineDash phase 0\n" + line},
        {"guide",
         0,
         {.onScreen = true, .documentViewOptions = guides, .border = true},
         "setStrokeColor 0 0 1 1\nsetLineWidth 0.20000000000000001\n" + line},
        {"guide printed", 0, {.onScreen = false, .documentViewOptions = guides, .border = true}, ""},
        {"guide not a border", 0, {.onScreen = true, .documentViewOptions = guides}, ""},
        {"guides not shown", 0, {.onScreen = true, .documentViewOptions = ~guides, .border = true}, ""},
        {"beyond the table", 10, {.onScreen = true, .documentViewOptions = guides, .border = true}, ""},
        {"negative", -1, {.onScreen = true, .documentViewOptions = guides, .border = true}, ""},
    };
    for (const Case& c : cases) {
        TQRecordingGraphicsContext context;
        // Starts from a cap and dash that no case asks for, so a guide that changed them would
        // show. clear drops the recorded calls but keeps this state.
        context.setLineDash({0, {7, 7}});
        context.setLineCap(TQLineCap::round);
        context.clear();
        TQDrawStroke(&context, c.type, TQRGBColor{1, 0.5, 0}, c.options, 2, {1, 2}, {11, 2});
        EXPECT_EQ(context.describe(), c.calls) << c.name;
        if (c.type == 0) {
            // The guide leaves the cap and the dash as they were.
            EXPECT_EQ(context.lineCap(), TQLineCap::round) << c.name;
            EXPECT_EQ(context.lineDash(), (TQLineDash{0, {7, 7}})) << c.name;
        }
    }
}

TEST(StrokeDrawing, MenuImages) {
    EXPECT_TRUE(TQMenuImageForStrokeType(0).isNull());
    const TQPixelImage solid = TQMenuImageForStrokeType(1);
    // Asserted, since the pixel reads below rely on this size.
    ASSERT_EQ(solid.width(), 90);
    ASSERT_EQ(solid.height(), 12);
    // The line from (2, 6) to (88, 6), 2 points wide: rows 5 and 6 from the top, columns 2 to 87.
    EXPECT_EQ(solid.pixel(2, 5), 0xFF000000u);
    EXPECT_EQ(solid.pixel(87, 6), 0xFF000000u);
    EXPECT_EQ(qAlpha(solid.pixel(1, 5)), 0);
    EXPECT_EQ(qAlpha(solid.pixel(88, 5)), 0);
    EXPECT_EQ(qAlpha(solid.pixel(40, 3)), 0);
    // Value 9 at width 2: 16 on, 2 off, from x 2.
    const TQPixelImage dashed = TQMenuImageForStrokeType(9);
    // Forty columns of row 5: 2 blank before the line starts, then 16 on, 2 off, 16 on, 2 off and
    // the first 2 of the next dash.
    std::string runs;
    for (int x = 0; x < 40; ++x) runs += qAlpha(dashed.pixel(x, 5)) ? '#' : '.';
    EXPECT_EQ(runs, "..################..################..##");
    // The second argument scales the image: 90 by 12 points become 180 by 24 pixels.
    const TQPixelImage sharp = TQMenuImageForStrokeType(1, 2);
    EXPECT_EQ(sharp.width(), 180);
    EXPECT_EQ(sharp.height(), 24);
}

TEST(StrokeDrawing, SettingATypeOnAPath) {
    TQGraphicsPath path;
    setStrokeTypeWidth(path, 7, 2);
    EXPECT_EQ(path.lineDash(), (TQLineDash{0, {8, 2, 2, 2}}));
    EXPECT_EQ(path.lineWidth(), 2);
    // A type outside the table changes nothing, not even the width: it stays 2 although 5 was
    // passed.
    setStrokeTypeWidth(path, 12, 5);
    EXPECT_EQ(path.lineWidth(), 2);
    path.setLineCap(TQLineCap::round);
    // The solid type also undoes what the path had: the dash of type 7 is emptied and the round
    // cap becomes butt.
    setStrokeTypeWidth(path, 1, 3);
    EXPECT_EQ(path.lineDash(), TQLineDash{});
    EXPECT_EQ(path.lineCap(), TQLineCap::butt);
}

}  // namespace
}  // namespace kavrit
