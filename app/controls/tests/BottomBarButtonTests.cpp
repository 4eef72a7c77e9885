/*
 * Tests the bottom bar's buttons and the zoom popup with simulated mouse and key input, reading
 * results from a recording delegate, captions and grabbed pixels. The fixtures put a button in a
 * host widget and give it a delegate that counts calls and returns preset answers. A choice in a
 * popup menu is queued before the click that opens the menu, and its effects are checked right
 * after that click. Counts add up within a test, so the order of the steps matters.
 */
#include "app/controls/TQDocumentBottomBarButton.h"

#include "app/services/TQMainWindowTracker.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include "model/vocabulary/TQSmallEnums.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit::bottombartest {
namespace {

class RecordingDelegate final : public TQDocumentBottomBarButtonDelegate {
public:
    // Counts the question even when the answer is no, so a test can tell a press that was never
    // offered from one that was declined.
    bool wantsToOverrideMouseDownForButton(QMouseEvent*, TQDocumentBottomBarButton*) override {
        ++overrideQuestions;
        return overrides;
    }
    void bottomBarButtonAction(TQDocumentBottomBarButton*) override { ++actions; }
    std::optional<double> getActualZoomValueForZoomManager(TQZoomManager*) override { return actualZoom; }

    bool overrides = false;
    int overrideQuestions = 0, actions = 0;
    // Empty until a test sets it, which stands for a delegate with no answer.
    std::optional<double> actualZoom;
};

// Chooses the item of that title in the popup menu that opens next.
void chooseInNextPopup(const QString& title) {
    // The zero timer fires once events are next processed, by which time the click that follows
    // this call has opened the menu. Calling this after the click would be too late.
    QTimer::singleShot(0, [title] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->text() == title) {
                // Making the item active and pressing Return chooses it through the menu itself,
                // so the menu also closes as it does for a user.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        // With no such title the menu is closed, so that the test goes on to fail its expectations
        // and is not left waiting on an open popup.
        menu->close();
    });
}

class BottomBarButton : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is the parent and deletes the button.
        button = new TQDocumentBottomBarButton(&host);
        button->setGeometry(0, 0, 40, 22);
        button->setType(TQBottomBarButtonType::pushButton);
        button->setDelegate(&delegate);
        host.resize(200, 22);
    }
    QWidget host;
    TQDocumentBottomBarButton* button = nullptr;
    RecordingDelegate delegate;
};

TEST_F(BottomBarButton, APushButtonActsOnlyOnAReleaseInside) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(delegate.actions, 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_TRUE(button->isHilighted());
    // x = 80 lies beyond the button's width of 40 but still inside the 200 wide host.
    QTest::mouseMove(button, QPoint(80, 11));
    EXPECT_FALSE(button->isHilighted()) << "dragged out";
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(80, 11));
    // Still the one action of the first click; the release outside added none.
    EXPECT_EQ(delegate.actions, 1);
}

TEST_F(BottomBarButton, TheDelegateMayTakeThePressAndADisabledButtonIgnoresIt) {
    delegate.overrides = true;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(delegate.overrideQuestions, 1);
    EXPECT_EQ(delegate.actions, 0);
    // overrides stays true, so a press that reached the delegate would raise the question count to
    // 2.
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 11));
    EXPECT_EQ(delegate.overrideQuestions, 1) << "not even the override question";
    EXPECT_EQ(delegate.actions, 0);
}

TEST_F(BottomBarButton, TextAndBackgroundSegmentsHaveNoHitZoneAndOnlyPopupsAMenu) {
    EXPECT_EQ(button->hitZone(), MakeRect(0, 0, 40, 22));
    EXPECT_EQ(button->menu(), nullptr);
    button->setType(TQBottomBarButtonType::text);
    EXPECT_TRUE(button->hitZone().isEmpty());
    button->setFontSize(10);
    // In the 40 x 22 button this leaves 2 at each side (40 - 4 = 36), and the 13 high text runs
    // from y = 5 to 18.
    EXPECT_EQ(button->textAreaBounds(), MakeRect(2, 5, 36, 13));
    button->setType(TQBottomBarButtonType::popup);
    ASSERT_NE(button->menu(), nullptr);
    button->menu()->addAction(QStringLiteral("one"));
    // Going to another type and back must give an empty menu; the item added above shows whether
    // the old one survived.
    button->setType(TQBottomBarButtonType::text);
    button->setType(TQBottomBarButtonType::popup);
    EXPECT_TRUE(button->menu()->actions().isEmpty()) << "another type dropped the menu";
}

TEST_F(BottomBarButton, TheBorderIsLighterOutsideTheMainWindow) {
    // Without its right edge the last column, x = 39, shows the plain background. The samples at
    // mid height and mid width keep the top and left borders from being mistaken for each other.
    button->setDrawsRightEdge(false);
    const QImage background = windowtest::grabRegion(*button);
    EXPECT_EQ(qGray(background.pixel(20, 0)), 165) << "the top row";
    EXPECT_EQ(qGray(background.pixel(0, 11)), 165) << "the left edge";
    EXPECT_EQ(qGray(background.pixel(39, 11)), 236) << "no right edge";
    // The first grab was made before the host was shown. Both conditions are asserted because the
    // darker 136 is expected only in the main window.
    ASSERT_TRUE(windowtest::showAndFocus(&host));
    ASSERT_TRUE(TQMainWindowTracker::shared().isMainWindow(button));
    EXPECT_EQ(qGray(windowtest::grabRegion(*button).pixel(20, 0)), 136);
}

class ZoomButton : public ::testing::Test {
protected:
    void SetUp() override {
        zoom = new TQDocumentZoomButton(&host);
        zoom->setGeometry(0, 0, 90, 22);
        zoom->setDelegate(&delegate);
        host.resize(200, 100);
    }
    QWidget host;
    TQDocumentZoomButton* zoom = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ZoomButton, ShowsTheItemOfItsNominalValue) {
    EXPECT_EQ(zoom->caption(), QStringLiteral("100%"));
    // 137 is no preset, so this title exists only once the menu's spare number item has taken the
    // value on.
    zoom->setZoomPercent(137);
    EXPECT_EQ(zoom->caption(), QStringLiteral("137%"));
    zoom->setZoomPercent(kTQZoomFitPage);
    EXPECT_EQ(zoom->caption(), QStringLiteral("Fit Page"));
    EXPECT_EQ(delegate.actions, 0) << "set from the document, without any action";
}

TEST_F(ZoomButton, FitModesAskTheDelegateForTheActualZoom) {
    zoom->setZoomPercent(kTQZoomFitWidth);
    // Fit width is stored as 1, which is no percentage, so 100 is reported while the delegate
    // gives none.
    EXPECT_EQ(zoom->getActualZoomValueForZoomManager(&zoom->zoomManager()), 100) << "no answer";
    delegate.actualZoom = 83;
    EXPECT_EQ(zoom->getActualZoomValueForZoomManager(&zoom->zoomManager()), 83);
    // The delegate still answers 83, so getting 150 shows that a plain percentage does not defer
    // to it.
    zoom->setZoomPercent(150);
    EXPECT_EQ(zoom->getActualZoomValueForZoomManager(&zoom->zoomManager()), 150);
}

TEST_F(ZoomButton, AChoiceInItsMenuSetsTheValueAndTellsTheDelegateOnce) {
    host.show();
    chooseInNextPopup(QStringLiteral("400%"));
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(45, 11));
    EXPECT_EQ(delegate.actions, 1);
    EXPECT_TRUE(zoom->isZoomAction());
    EXPECT_EQ(zoom->getZoomPercent(), 400);
    EXPECT_EQ(zoom->caption(), QStringLiteral("400%"));
    EXPECT_FALSE(zoom->isHilighted());

    // The second choice is of the other kind: the count rises to 2, isZoomAction turns false and
    // the zoom stays at 400.
    const TQSpreadMode* spread = TQSpreadMode::spreadModeWithValue(3);
    chooseInNextPopup(spread->stringDescription());
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(45, 11));
    EXPECT_EQ(delegate.actions, 2);
    EXPECT_FALSE(zoom->isZoomAction());
    EXPECT_EQ(zoom->getSpreadMode(), spread);
    EXPECT_EQ(zoom->caption(), QStringLiteral("400%")) << "the item of the nominal value stays shown";
}

// Each zoom menu is its button's, transient for the button's window, and named.
TEST_F(ZoomButton, TheMenusBelongToTheirButtons) {
    TQZoomPopup popup;
    // The first pair spells out its type so that the braces of the second can convert to it, and
    // both buttons are handled as QWidget.
    for (const auto& [button, menu] : {std::pair<QWidget*, QMenu*>{zoom, zoom->menu()}, {&popup, popup.zoomMenu()}}) {
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->parentWidget(), button);
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("Zoom"));
    }
}

TEST(ZoomPopup, ShowsTheChosenItemAndCallsItsAction) {
    TQZoomPopup popup;
    int actions = 0;
    QObject::connect(&popup, &TQZoomPopup::chosen, &popup, [&] { ++actions; });
    EXPECT_EQ(popup.text(), QStringLiteral("100%"));
    // Setting the value from code must not emit chosen; the count of 1 below belongs to the
    // triggered item alone.
    popup.setZoomPercent(kTQZoomFitWidth);
    EXPECT_EQ(popup.text(), QStringLiteral("Fit Width"));
    EXPECT_EQ(popup.getActualZoomValueForZoomManager(nullptr), 100);
    // The actions are triggered directly, so the menu need not open. The spare number item is not
    // titled "75%" here, so just one action matches.
    for (QAction* action : popup.zoomMenu()->actions())
        if (action->text() == QStringLiteral("75%")) action->trigger();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(popup.isZoomAction());
    EXPECT_EQ(popup.text(), QStringLiteral("75%"));
}

}  // namespace
}  // namespace kavrit::bottombartest
