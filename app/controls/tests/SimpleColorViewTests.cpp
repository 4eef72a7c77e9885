/*
 * Paints a view 20 points square and reads single pixels from a grabbed image, so that the colour
 * found at a point tells which layer was drawn over which. Gradient, bars, border, frame and
 * delegate need nothing but that grab. The colour for background windows depends on which window
 * is active, so that test puts up a second window and moves the activation before grabbing.
 */
#include "app/controls/TQSimpleColorView.h"

#include "app/services/TQMainWindowTracker.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::colorviewtest {
namespace {

// QRgb is laid out as alpha, red, green, blue; these are opaque, so a pixel equals one of them
// only where nothing was blended.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

QImage shown(QWidget& view) { return windowtest::grabRegion(view); }

TEST(SimpleColorView, GradientBeatsTheColourAndStopsAboveTheBottomBorder) {
    TQSimpleColorView view;
    view.resize(20, 20);
    view.setBackgroundColor(TQContextColor{1, 0, 0, 1});
    // Both ends of the gradient are the same green, so interpolation cannot disturb an exact
    // comparison, while a red pixel would mean the plain colour had won.
    view.setBackgroundGradient({0, 1, 0, 1}, {0, 1, 0, 1}, false);
    view.setBottomBorderColor(TQContextColor{0, 0, 1, 1});
    const QImage image = shown(view);
    // Rows count from the top: 0 to 18 belong to the gradient and row 19, the last of 20, to the
    // border.
    for (int y = 0; y < 19; ++y) EXPECT_EQ(image.pixel(10, y), kGreen) << "row " << y;
    EXPECT_EQ(image.pixel(10, 19), kBlue) << "the border's row";
    EXPECT_EQ(image.pixel(0, 19), kBlue);
}

TEST(SimpleColorView, TopColoursStripeDownFromTheTopAndFramesStayInside) {
    TQSimpleColorView view;
    view.resize(20, 20);
    view.setBackgroundColor(TQContextColor{1, 1, 1, 1});
    view.setTopBarColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    QImage image = shown(view);
    EXPECT_EQ(image.pixel(10, 0), kRed);
    EXPECT_EQ(image.pixel(10, 1), kGreen);
    EXPECT_EQ(image.pixel(10, 2), kBlue);
    EXPECT_EQ(image.pixel(10, 3), kWhite);

    // The bars have to go first, or they would cover the frame's top rows.
    view.setTopBarColors({});
    view.setFrameColor(TQContextColor{0, 0, 1, 1});
    view.setFrameWidth(2);
    image = shown(view);
    EXPECT_EQ(image.pixel(0, 10), kBlue);
    EXPECT_EQ(image.pixel(1, 10), kBlue);
    EXPECT_EQ(image.pixel(2, 10), kWhite);
    EXPECT_EQ(image.pixel(19, 19), kBlue);

    // A corner radius without a frame rounds the fill out to the bounds.
    view.setFrameWidth(0);
    view.setCornerRadius(6);
    image = shown(view);
    EXPECT_NE(image.pixel(0, 0), kWhite) << "the rounded corner";
    EXPECT_EQ(image.pixel(0, 10), kWhite) << "the edge touches the bounds";
}

TEST(SimpleColorView, BackgroundWindowColourOnlyWhereTheWindowCanBeMain) {
    // The shared tracker is asked for before the first window is activated; its result is not
    // needed here.
    TQMainWindowTracker::shared();
    QWidget document;
    document.resize(100, 100);
    ASSERT_TRUE(windowtest::showAndFocus(&document));

    struct Case {
        const char* name;
        Qt::WindowFlags flags;
        QRgb expected;
    };
    const Case cases[] = {
        {"a window behind the main one", Qt::Window, kBlue},
        {"a panel, which cannot be main", Qt::Tool, kRed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TQSimpleColorView view(nullptr);
        // Setting window flags hides a widget in Qt, so they are set before show().
        view.setWindowFlags(k.flags);
        view.resize(20, 20);
        view.setBackgroundColor(TQContextColor{1, 0, 0, 1});
        view.setBackgroundColorForBackgroundWindow(TQContextColor{0, 0, 1, 1});
        EXPECT_TRUE(view.drawsDifferentlyOnBackgroundWindow());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        document.activateWindow();
        // Activation arrives asynchronously; a grab made without this wait could still see the
        // view's window as the active one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
        EXPECT_EQ(shown(view).pixel(10, 10), k.expected);
    }

    TQSimpleColorView view;
    view.resize(20, 20);
    view.setBackgroundColor(TQContextColor{1, 0, 0, 1});
    view.setBackgroundColorForBackgroundWindow(TQContextColor{0, 0, 1, 1});
    // With its own window in front the view keeps the plain colour, although a background colour
    // is set.
    ASSERT_TRUE(windowtest::showAndFocus(&view));
    EXPECT_EQ(shown(view).pixel(10, 10), kRed) << "its own window main";
    view.setBackgroundColorForBackgroundWindow(std::nullopt);
    EXPECT_FALSE(view.drawsDifferentlyOnBackgroundWindow());
}

class CornerMark final : public TQSimpleColorViewDelegate {
public:
    void drawSimpleColorView(TQSimpleColorView&, TQGraphicsContext& context, const Rect&) override {
        context.setFillColor({0, 1, 0, 1});
        // The origin is the bottom left: this square ends up in image rows 18 and 19, over the
        // border's left end, which is where the test looks for green.
        context.fillRect(MakeRect(0, 0, 2, 2));
    }
};

TEST(SimpleColorView, TheDelegateDrawsLast) {
    TQSimpleColorView view;
    view.resize(20, 20);
    view.setBottomBorderColor(TQContextColor{0, 0, 1, 1});
    CornerMark mark;
    view.setDelegate(&mark);
    const QImage image = shown(view);
    EXPECT_EQ(image.pixel(0, 19), kGreen);
    EXPECT_EQ(image.pixel(5, 19), kBlue);
    EXPECT_NE(image.pixel(5, 5), kBlue) << "nothing set, nothing drawn";
    EXPECT_NE(image.pixel(5, 5), kGreen);
}

}  // namespace
}  // namespace kavrit::colorviewtest
