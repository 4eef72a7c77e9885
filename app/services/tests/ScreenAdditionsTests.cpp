/*
 * Checks screen geometry first as plain functions on lists of rectangles, which need no particular
 * display, then through the screens Qt reports. Both use a space whose y grows upward, while Qt's
 * grows downward, so the last test also checks the conversion.
 */
#include "app/services/TQScreenAdditions.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Two screens side by side in the y-up space: the second, taller one reaches 180 below the first.
const std::vector<Rect> kTwoScreens = {MakeRect(0, 0, 1440, 900), MakeRect(1440, -180, 1920, 1080)};

TEST(ScreenGeometry, KeyAndMouseScreen) {
    EXPECT_EQ(TQScreenConfigurationKey(kTwoScreens), "{{0, 0}, {1440, 900}};{{1440, -180}, {1920, 1080}}");
    EXPECT_EQ(TQScreenConfigurationKey({}), "");
    EXPECT_EQ(TQStringFromRect(MakeRect(0.5, -2, 3, 4)), "{{0.5, -2}, {3, 4}}");
    struct Case {
        Point point;
        std::size_t screen;
    };
    // The shared edge at x 1440 goes to the first screen, as does a point 0.4 beyond it. A point
    // far from both falls back to screen 0.
    for (const Case& c : {Case{{1440, 450}, 0}, Case{{1440.4, 100}, 0}, Case{{2000, -100}, 1}, Case{{-0.5, 900.5}, 0},
                          Case{{9000, 9000}, 0}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(TQFindMouseScreen(kTwoScreens, c.point), c.screen);
    }
    EXPECT_FALSE(TQFindMouseScreen({}, {0, 0}));
}

TEST(ScreenGeometry, LimitingAWindowFrame) {
    // With true, the frame loses one point at the left, right and bottom but keeps its top: 1 +
    // 877 is still 878.
    const Rect visible = TQFudgedVisibleFrame(MakeRect(0, 0, 1440, 878), true);
    EXPECT_EQ(visible, MakeRect(1, 1, 1438, 877));
    EXPECT_EQ(TQFudgedVisibleFrame(MakeRect(0, 0, 10, 10), false), MakeRect(0, 0, 10, 10));
    struct Case {
        const char* what;
        Rect frame;
        double titleBar;
        Rect limited;
    };
    // The frames move but keep their size. The top stops at 878, so y becomes 778 for a height of
    // 100. From below, the title bar's lower edge stops at 1: -77 + 100 - 22. The too wide frame
    // ends at the right edge, -561 + 2000 = 1439.
    const Case cases[] = {
        {"above the top", MakeRect(100, 850, 200, 100), 22, MakeRect(100, 778, 200, 100)},
        {"title bar below the bottom", MakeRect(100, -500, 200, 100), 22, MakeRect(100, -77, 200, 100)},
        {"left of the left", MakeRect(-50, 300, 200, 100), 0, MakeRect(1, 300, 200, 100)},
        {"wider than the screen", MakeRect(-50, 300, 2000, 100), 0, MakeRect(-561, 300, 2000, 100)},
        {"inside", MakeRect(10, 10, 20, 20), 0, MakeRect(10, 10, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TQLimitWindowFrame(c.frame, c.titleBar, visible), c.limited);
    }
}

// Run by the TwoScreensLayout test, whose offscreen platform has the two screens above.
TEST(TwoScreens, QtScreensInTheYUpSpace) {
    if (QGuiApplication::screens().size() != 2) GTEST_SKIP() << "needs the two-screen offscreen platform";
    EXPECT_EQ(currentScreenConfigurationKey(), "{{0, 0}, {1440, 900}};{{1440, -180}, {1920, 1080}}");
    EXPECT_EQ(findMouseScreen({1440, 450}), QGuiApplication::primaryScreen());
    EXPECT_NE(findMouseScreen({2000, -100}), QGuiApplication::primaryScreen());
    // The second screen's top is -180 + 1080 = 900, level with the first screen's, hence y 0 in
    // Qt's space.
    EXPECT_EQ(TQQtRectFromScreenRect(MakeRect(1440, -180, 1920, 1080)), QRectF(1440, 0, 1920, 1080));
}

}  // namespace
}  // namespace kavrit
