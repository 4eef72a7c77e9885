// The window geometry that needs no window: frame strings in their stored form, the standard
// frame and the frame fitWindow gives.

#include "app/window/TQKavritDocumentFrame.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Compares the frame functions with frames worked out by hand, from plain values alone. Two
// coordinate systems meet here: QRect counts y down from the top of the first screen, while the
// saved strings and Rect count it up from the bottom. The first test converts between the two in
// both directions, with this screen's height of 900 as the pivot. The other tests stay in Rect,
// where the top edge is y plus height.
const QRect kFirstScreen(0, 0, 1440, 900);

// The stored y is the first screen's height less the frame's y and height: 900 - 50 - 600 = 250,
// and for the second rectangle 900 - 25 - 875 = 0. The string ends in a space.
TEST(DocumentFrame, SavedStringsKeepTheOriginAtTheBottomLeftOfTheFirstScreen) {
    const QRect frame(100, 50, 800, 600);
    const QString saved = TQStringWithSavedFrame(frame, QRect(0, 25, 1440, 875), kFirstScreen);
    EXPECT_EQ(saved, QStringLiteral("100 250 800 600 0 0 1440 875 "));
    EXPECT_EQ(TQFrameFromSavedString(saved, kFirstScreen), frame);
    // A second screen above the first has negative Qt coordinates and stays where it was.
    const QRect above(10, -700, 500, 400);
    // A y of -700 is stored as 900 + 700 - 400 = 1200, beyond the first screen's height, so
    // neither direction may clamp it to that screen.
    EXPECT_EQ(TQFrameFromSavedString(TQStringWithSavedFrame(above, above, kFirstScreen), kFirstScreen), above);
    // Too few numbers, words for numbers, a zero width and a negative height each give no frame at
    // all.
    for (const char* bad : {"", "1 2 3", "a b c d", "0 0 0 600", "0 0 800 -1"})
        EXPECT_FALSE(TQFrameFromSavedString(QString::fromLatin1(bad), kFirstScreen)) << bad;
}

// In the first case the width is 612 + 15 = 627 and the height 792 + 15 + 60 = 867, so x is 720 -
// 313.5 = 406.5 and y is 875 - 867 = 8. The palette case leaves 1440 - 238 - 2 = 1200.
TEST(DocumentFrame, TheStandardFrameFitsThePagesOrFillsTheArea) {
    const Rect area = MakeRect(0, 0, 1440, 875);
    struct Case {
        const char* name;
        TQStandardFrameInput input;
        Rect expected;
    } cases[] = {
        {"100 % shrinks to the pages, scrollers and chrome, centred, top at the top",
         {.defaultFrame = area,
          .slotSize = {612, 792},
          .scrollViewFrameExtra = {15, 15},
          .chrome = {0, 60},
          .minimumSize = {320, 240}},
         MakeRect(720 - 627 / 2.0, 875 - 867, 627, 867)},
        {"a fitted zoom fills the area",
         {.defaultFrame = area,
          .fittedZoom = true,
          .slotSize = {612, 792},
          .scrollViewFrameExtra = {15, 15},
          .chrome = {0, 60},
          .minimumSize = {320, 240}},
         MakeRect(0, 0, 1440, 875)},
        {"the last palette group's width and 2 more are kept free",
         {.defaultFrame = area,
          .lastPaletteGroupWidth = 238,
          .fittedZoom = true,
          .slotSize = {612, 792},
          .minimumSize = {320, 240}},
         MakeRect(0, 0, 1200, 875)},
        {"never below the minimum",
         {.defaultFrame = area, .slotSize = {100, 80}, .minimumSize = {320, 240}},
         MakeRect(720 - 160, 875 - 240, 320, 240)},
        {"a tall page is cut to the area's height",
         {.defaultFrame = MakeRect(0, 100, 1440, 500), .slotSize = {612, 2000}, .minimumSize = {320, 240}},
         MakeRect(720 - 306, 100, 612, 500)},
    };
    for (const Case& c : cases) {
        const Rect frame = TQStandardWindowFrame(c.input);
        EXPECT_EQ(frame.origin.x, c.expected.origin.x) << c.name;
        EXPECT_EQ(frame.origin.y, c.expected.origin.y) << c.name;
        EXPECT_EQ(frame.size.width, c.expected.size.width) << c.name;
        EXPECT_EQ(frame.size.height, c.expected.size.height) << c.name;
    }
}

// 100 + 640 = 740 stays within 1440, so x is kept; 1000 + 640 = 1640 does not, so x becomes the
// standard 400. The window's own y and height are kept throughout, never the standard 8 and 867.
TEST(DocumentFrame, FittingWidensOnlyAndMovesLeftOnlyPastTheRightEdge) {
    const Rect visible = MakeRect(0, 0, 1440, 875);
    const Rect standard = MakeRect(400, 8, 640, 867);
    struct Case {
        const char* name;
        Rect window;
        Rect expected;
    } cases[] = {
        {"narrow, room on the right: wider in place", MakeRect(100, 300, 400, 500), MakeRect(100, 300, 640, 500)},
        {"narrow near the right edge: moved to the standard x", MakeRect(1000, 300, 400, 500),
         MakeRect(400, 300, 640, 500)},
        {"already wide enough: unchanged", MakeRect(50, 20, 900, 700), MakeRect(50, 20, 900, 700)},
    };
    for (const Case& c : cases) {
        const Rect fitted = TQFittedWindowFrame(c.window, visible, standard);
        EXPECT_EQ(fitted.origin.x, c.expected.origin.x) << c.name;
        EXPECT_EQ(fitted.origin.y, c.expected.origin.y) << c.name;
        EXPECT_EQ(fitted.size.width, c.expected.size.width) << c.name;
        EXPECT_EQ(fitted.size.height, c.expected.size.height) << c.name;
    }
}

}  // namespace
}  // namespace kavrit
