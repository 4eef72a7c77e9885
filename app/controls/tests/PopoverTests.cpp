/*
 * Checks the popover in two halves: first the geometry functions, given plain rectangles, then a
 * real popover over a focused parent window. The geometry works with y running up, so "below"
 * means a smaller y, while window positions in the second half are Qt's, with y running down.
 * PopoverInUse prepares the parent, the content and a count of the hidden signal; a popover shows
 * only once, so tests that need several create their own. Palettes are simulated by binding
 * FakePalettes to the palette manager hook for a scope.
 */
#include "app/controls/TQPaletteManagerAccess.h"
#include "app/controls/TQPopover.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kavrit::popovertest {
namespace {

using Side = TQPopoverSide;

// The preferred side is kept if the content and the gap of 10 fit there, even when another side is
// roomier; otherwise the roomiest side is taken. In the first case the content is centred on x 500
// and ends 10 below y 400, so it starts at 290. In the tied cases each side has 100 but needs 110,
// so the result overlaps the area by 10 and is pushed back in: y -10 becomes 0. Content larger
// than the area keeps its right and top edges inside.
TEST(PopoverGeometry, PlacementTakesTheRoomiestSideAndClampsIntoTheArea) {
    struct Case {
        const char* what;
        Size content;
        Side preferred;
        Rect area, anchor, expected;
    };
    const Rect wide = MakeRect(0, 0, 1000, 800), square = MakeRect(0, 0, 300, 300);
    const Case cases[] = {
        {"room below", {200, 100}, Side::bottom, wide, MakeRect(450, 400, 100, 20), MakeRect(400, 290, 200, 100)},
        {"anchor near the bottom opens above",
         {200, 100},
         Side::bottom,
         wide,
         MakeRect(450, 50, 100, 20),
         MakeRect(400, 80, 200, 100)},
        {"all tied: below stays, clamped up",
         {100, 100},
         Side::bottom,
         square,
         MakeRect(100, 100, 100, 100),
         MakeRect(100, 0, 100, 100)},
        {"all tied without a preference: above",
         {100, 100},
         Side::none,
         square,
         MakeRect(100, 100, 100, 100),
         MakeRect(100, 200, 100, 100)},
        {"left and right tied: left",
         {100, 100},
         Side::bottom,
         MakeRect(0, 0, 300, 200),
         MakeRect(100, 50, 100, 100),
         MakeRect(0, 50, 100, 100)},
        {"larger than the area: pinned right and top",
         {400, 400},
         Side::bottom,
         square,
         MakeRect(100, 100, 10, 10),
         MakeRect(-100, -100, 400, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQPopoverRectBesideRect(c.content.width, c.content.height, 10, c.preferred, c.area, c.anchor),
                  c.expected)
            << c.what;
}

// The frame reaches 10 beyond the content, so the content has to stay 10 inside the area. In the
// first case the anchor's middle is x 25 and centring would put the content at -75; it is slid to
// 10. The arrow then belongs 15 from the left end, and since positions on the top edge count from
// the right, that is 185. Positions on the bottom edge count from the left: in the corner case 5
// is raised to 15, the nearest at which the arrow is still drawn.
TEST(PopoverGeometry, FrameStaysWholeInTheAreaWithItsArrowOnTheAnchor) {
    struct Case {
        const char* what;
        Side preferred;
        Rect anchor, content;
        TQPopoverArrow arrow;
    };
    const Rect area = MakeRect(0, 0, 1000, 800);
    const Case cases[] = {
        {"left edge: slid right",
         Side::bottom,
         MakeRect(5, 400, 40, 20),
         MakeRect(10, 290, 200, 100),
         {Side::top, 185}},
        {"right edge: slid left",
         Side::bottom,
         MakeRect(955, 400, 40, 20),
         MakeRect(790, 290, 200, 100),
         {Side::top, 15}},
        {"bottom edge: flipped above",
         Side::bottom,
         MakeRect(480, 5, 40, 20),
         MakeRect(400, 35, 200, 100),
         {Side::bottom, 100}},
        {"top edge: flipped below",
         Side::top,
         MakeRect(480, 775, 40, 20),
         MakeRect(400, 665, 200, 100),
         {Side::top, 100}},
        {"bottom left corner: above, slid right, the arrow as near the end as drawn",
         Side::bottom,
         MakeRect(0, 0, 30, 20),
         MakeRect(10, 30, 200, 100),
         {Side::bottom, 15}},
    };
    for (const Case& c : cases) {
        const Rect content = TQPopoverContentRect(200, 100, c.preferred, area, c.anchor);
        EXPECT_EQ(content, c.content) << c.what;
        // A negative inset enlarges the rectangle, here to the whole frame, which is what must lie
        // in the area.
        const Rect frame = RectInset(content, -kTQPopoverFrameMargin, -kTQPopoverFrameMargin);
        EXPECT_TRUE(frame.minX() >= area.minX() && frame.maxX() <= area.maxX() && frame.minY() >= area.minY() &&
                    frame.maxY() <= area.maxY())
            << c.what;
        const TQPopoverArrow arrow = TQPopoverArrowForRect(kTQPopoverArrowLeastDistance, content, c.anchor);
        EXPECT_EQ(arrow, c.arrow) << c.what;
        const QPainterPath path = TQPopoverFramePath(arrow, kTQPopoverCornerRadius, kTQPopoverArrowSize, content);
        // A path without an arrow has just the content's bounds, so different bounds prove that
        // the arrow was drawn.
        EXPECT_NE(path.boundingRect(), QRectF(content.minX(), content.minY(), 200, 100)) << c.what << ": arrow drawn";
    }
}

// The anchor fills the full height at the left edge. On the right the strip of 200 by 20 is turned
// to 20 by 200, starts 10 past the anchor at x 60, and is centred on y 400, so it begins at 300.
TEST(PopoverGeometry, StripTurnsAQuarterOnASideOfTheOtherOrientation) {
    // Only the right has room for the strip's 20 + 10 thickness.
    EXPECT_EQ(TQRectBesideRect(200, 20, 10, Side::bottom, MakeRect(0, 0, 1000, 800), MakeRect(0, 0, 50, 800)),
              MakeRect(60, 300, 20, 200));
}

// The edge is the one facing the anchor, and the position is where the anchor's middle meets it,
// kept at least 10 from an end. A position of -1 means no arrow: either the anchor's middle lies
// beyond the edge, as y 160 does beside a popover that ends at 100, or the popover covers the
// anchor.
TEST(PopoverGeometry, ArrowPointsAtTheAnchorOrIsLeftOut) {
    struct Case {
        const char* what;
        Rect popover, anchor;
        TQPopoverArrow expected;
    };
    const Case cases[] = {
        {"below the anchor", MakeRect(400, 80, 200, 100), MakeRect(450, 190, 100, 20), {Side::top, 100}},
        {"anchor at the corner: 10 from the end",
         MakeRect(400, 80, 200, 100),
         MakeRect(590, 190, 20, 20),
         {Side::top, 10}},
        {"above the anchor", MakeRect(0, 100, 100, 100), MakeRect(40, 50, 20, 20), {Side::bottom, 50}},
        {"left of the anchor", MakeRect(0, 0, 100, 100), MakeRect(110, 40, 20, 20), {Side::right, 50}},
        {"right of the anchor, its point off it",
         MakeRect(100, 0, 100, 100),
         MakeRect(0, 150, 50, 20),
         {Side::left, -1}},
        {"clamped over the anchor", MakeRect(0, 0, 100, 100), MakeRect(50, 50, 10, 10), {Side::top, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(TQPopoverArrowForRect(10, c.popover, c.anchor), c.expected) << c.what;
}

// On the edge of 100 the arrow is drawn from 15 to 85 and left out at 14 and 86. The probe points
// lie 6 outside the rectangle, within an arrow of size 10. Position 30 on the top edge is probed
// at x 70, because that edge counts from the right.
TEST(PopoverGeometry, FrameDrawsTheArrowOnlyFifteenFromTheEdgeEnds) {
    struct Case {
        TQPopoverArrow arrow;
        bool drawn;
        QPointF insideTip;  // just inside the tip, outside the rectangle
    };
    const Case cases[] = {
        {{Side::bottom, 14}, false, {14, -6}}, {{Side::bottom, 15}, true, {15, -6}},
        {{Side::bottom, 85}, true, {85, -6}},  {{Side::bottom, 86}, false, {86, -6}},
        {{Side::top, 30}, true, {70, 66}},     {{Side::right, 30}, true, {106, 30}},
        {{Side::left, 30}, true, {-6, 30}},    {{Side::top, -1}, false, {50, 66}},
    };
    const Rect rect = MakeRect(0, 0, 100, 60);
    for (const Case& c : cases) {
        const QPainterPath path = TQPopoverFramePath(c.arrow, 10, 10, rect);
        const QRectF bounds = path.boundingRect();
        EXPECT_EQ(path.contains(c.insideTip), c.drawn) << int(c.arrow.edge) << " at " << c.arrow.position;
        // With no arrow the outline must be exactly the rectangle, with nothing sticking out on
        // another side.
        if (!c.drawn) EXPECT_EQ(bounds, QRectF(0, 0, 100, 60));
    }
}

// Counts the presses that reach it, which tells whether the popover let a click through or used it
// up. The Q_OBJECT macro in a source file is why the moc output is included at the end.
class PressCounter final : public QWidget {
    Q_OBJECT
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class FakePalettes final : public TQPaletteManagerAccess {
public:
    // The palette pointer is only compared, never followed, so null simply stands for no palette
    // window.
    explicit FakePalettes(const QWidget* palette, double palettesTop = 0) : palette_(palette), top_(palettesTop) {}
    bool isPaletteWindow(const QWidget* window) const override { return window == palette_; }
    // Palettes along the bottom of the screen, up to the top given.
    Rect visibleFrameMinusPalettes(const Rect& frame) const override {
        // Raises the bottom of the frame to the palettes' top and keeps its upper edge: a frame
        // from 0 to 800 with a top of 30 becomes 30 to 800, so 770 high.
        return MakeRect(frame.minX(), top_, frame.width(), frame.maxY() - top_);
    }

private:
    const QWidget* palette_;
    double top_;
};

// The parent is declared before the popover and so is destroyed after it. The field belongs to the
// content and is held here just for looking up its position.
class PopoverInUse : public ::testing::Test {
protected:
    void SetUp() override {
        parent.setGeometry(100, 100, 400, 300);
        // The popover reacts to changes of focus, so its parent has to be shown and active before
        // a test begins.
        ASSERT_TRUE(windowtest::showAndFocus(&parent));
        auto* content = new QWidget;
        content->resize(120, 80);
        field = new QLineEdit(content);
        popover.setParentView(&parent);
        popover.setRectInParent(QRectF(100, 100, 40, 20));
        popover.setContentView(content);
        QObject::connect(&popover, &TQPopover::hidden, [this] { ++aborts; });
    }
    // The window is null until the first show, so it is checked first. Afterwards both the
    // popover's own state and Qt's visibility have to agree.
    bool shown() const { return popover.window() && popover.window()->isDisplayed() && popover.window()->isVisible(); }

    PressCounter parent;
    TQPopover popover;
    QLineEdit* field = nullptr;
    int aborts = 0;
};

TEST_F(PopoverInUse, OpensBelowItsAnchorWithTheContentOnTheBestRect) {
    popover.show();
    ASSERT_TRUE(shown());
    // The anchor spans x 200..240 and ends at y 220 in Qt's global space: the content is centred
    // under it, 10 below, inside the frame's 10 margin.
    EXPECT_EQ(popover.window()->geometry(), QRect(150, 220, 140, 100));
    EXPECT_EQ(field->mapToGlobal(QPoint(0, 0)), QPoint(160, 230));

    const QImage image = windowtest::grabRegion(*popover.window()->view());
    // The window is 140 wide, so x 70 is its middle, and y 5 falls in the margin of 10 above the
    // content, which only the arrow fills. The two transparent points lie in that same margin.
    const QRgb fill = image.pixel(70, 5);
    EXPECT_EQ(qRed(fill), 232) << "the arrow on the top edge, over the anchor";
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0) << "outside the round corner";
    EXPECT_EQ(qAlpha(image.pixel(20, 5)), 0) << "beside the arrow";
}

TEST_F(PopoverInUse, ContentNeverSizedTakesItsLayoutsSize) {
    TQPopover laidOut;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLineEdit(content));
    // The content is never resized, so the popover has to fall back on this size from the layout
    // rather than on a new widget's default size.
    const QSize hint = content->sizeHint();
    laidOut.setParentView(&parent);
    laidOut.setRectInParent(QRectF(100, 100, 40, 20));
    laidOut.setContentView(content);
    laidOut.show();
    ASSERT_TRUE(laidOut.window() && laidOut.window()->isVisible());
    EXPECT_EQ(content->size(), hint);
    EXPECT_EQ(laidOut.window()->geometry().size(), hint + QSize(20, 20)) << "the content and the frame's margins";
    laidOut.dismiss();
}

TEST_F(PopoverInUse, AvoidsThePalettesUnlessAllowedOverThem) {
    // Palettes cover the screen up to 30 below the anchor: too little room below it.
    const Rect anchor = popover.focusRectInScreen();
    ASSERT_EQ(anchor.size, MakeSize(40, 20));
    // The content needs its own 80 and the gap of 10 below the anchor, and the palettes leave 30.
    FakePalettes palettes(nullptr, anchor.minY() - 30);
    ScopedHook<TQPaletteManagerAccess*> bound(TQPaletteManagerAccessHook(), &palettes);
    // Kept clear, the roomiest side is the right, slid up so that the frame's margin clears them.
    const Rect right = MakeRect(anchor.maxX() + 10, anchor.minY() - 30 + 10, 120, 80);
    const Rect below = MakeRect(anchor.midX() - 60, anchor.minY() - 10 - 80, 120, 80);
    for (const auto& [overPalettes, expected] : {std::pair{false, right}, std::pair{true, below}}) {
        // The popover is never shown here; bestPopoverRect works the place out afresh, so one
        // object can answer for both settings.
        popover.setAllowOverPalettes(overPalettes);
        EXPECT_EQ(popover.bestPopoverRect(), expected) << overPalettes;
    }
}

TEST_F(PopoverInUse, ClickInTheParentOnlyClosesThePopover) {
    popover.show();
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(shown());
    // The press that closes the popover must not also act on the parent. The second click finds
    // nothing to close, so it gets through and sends no further hidden signal.
    EXPECT_EQ(parent.presses, 0);
    EXPECT_EQ(aborts, 1);
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(parent.presses, 1) << "once hidden, clicks pass";
    EXPECT_EQ(aborts, 1);
}

TEST_F(PopoverInUse, ClickInAPaletteClosesUnlessPaletteClicksAreAllowed) {
    PressCounter palette;
    palette.setGeometry(600, 100, 100, 100);
    palette.show();
    FakePalettes palettes(&palette);
    ScopedHook<TQPaletteManagerAccess*> bound(TQPaletteManagerAccessHook(), &palettes);
    // The two results go together: an allowed click reaches the palette and leaves the popover up,
    // a disallowed one closes the popover and never arrives.
    for (const bool allowed : {true, false}) {
        TQPopover shownOnce;
        auto* content = new QWidget;
        content->resize(50, 50);
        shownOnce.setParentView(&parent);
        shownOnce.setContentView(content);
        shownOnce.setAllowPaletteClicks(allowed);
        shownOnce.show();
        // The palette is shared by both rounds, so the presses are counted from here.
        const int pressesBefore = palette.presses;
        QTest::mouseClick(&palette, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(shownOnce.window()->isDisplayed(), allowed) << allowed;
        EXPECT_EQ(palette.presses - pressesBefore, allowed ? 1 : 0) << allowed;
    }
}

TEST_F(PopoverInUse, ReturnAndEnterCloseItOtherKeysPass) {
    struct Case {
        Qt::Key key;
        bool closes;
    };
    for (const Case c : {Case{Qt::Key_A, false}, Case{Qt::Key_Return, true}, Case{Qt::Key_Enter, true}}) {
        TQPopover once;
        auto* content = new QWidget;
        content->resize(50, 50);
        int hidings = 0;
        once.setParentView(&parent);
        once.setContentView(content);
        QObject::connect(&once, &TQPopover::hidden, [&hidings] { ++hidings; });
        once.show();
        // The key goes to the popover's window itself, not to a widget in its content.
        QTest::keyClick(once.window(), c.key);
        EXPECT_EQ(once.window()->isDisplayed(), !c.closes) << c.key;
        EXPECT_EQ(hidings, c.closes ? 1 : 0) << c.key;
    }
}

TEST_F(PopoverInUse, HidesWhenAnotherWindowBecomesActive) {
    popover.show();
    // Qt counts a tool window active while its parent is: wait for the focus itself.
    const auto focusIn = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
    };
    // The popover must really have the focus first; otherwise activating the parent would change
    // nothing and there would be no loss of focus to react to.
    ASSERT_TRUE(focusIn(popover.window()));
    parent.activateWindow();
    ASSERT_TRUE(focusIn(&parent));
    EXPECT_FALSE(shown());
    EXPECT_EQ(aborts, 1);
}

TEST_F(PopoverInUse, ShownOnceAndAbortedOncePerHiding) {
    popover.show();
    TQPopoverWindow* window = popover.window();
    popover.dismiss();
    // The second dismissal finds the popover already hidden and must not send the signal again.
    popover.dismiss();
    EXPECT_EQ(aborts, 1);
    popover.show();
    // The second show keeps the old window but leaves it hidden, so a caller that wants the
    // popover again has to make a new one.
    EXPECT_EQ(popover.window(), window);
    EXPECT_FALSE(shown()) << "a popover shows once";
    EXPECT_EQ(aborts, 1);
}

TEST_F(PopoverInUse, NewAnchorMovesItWithoutResizing) {
    popover.show();
    const QRect before = popover.window()->geometry();
    // A new anchor takes effect at once while the popover is up: 50 further right in the parent
    // moves the window by 50 and keeps its size.
    popover.setRectInParent(QRectF(150, 100, 40, 20));
    EXPECT_EQ(popover.window()->geometry(), before.translated(50, 0));
}

TEST_F(PopoverInUse, VanishedContentOrParentShowsNothing) {
    TQPopover orphan;
    {
        // The parent view dies before the popover is shown. The popover must notice this and not
        // make a window, as it has nothing left to be placed beside.
        QWidget gone;
        orphan.setParentView(&gone);
    }
    // This content is a child of the fixture's parent, so it is valid and the vanished parent view
    // is the sole reason for showing nothing.
    orphan.setContentView(new QWidget(&parent));
    orphan.show();
    EXPECT_EQ(orphan.window(), nullptr);
}

}  // namespace
}  // namespace kavrit::popovertest

#include "PopoverTests.moc"
