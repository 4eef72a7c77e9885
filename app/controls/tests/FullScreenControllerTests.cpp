// The FullScreenMode suite runs on one offscreen screen of 1440 by 900 (tests/one-large-screen.json).
#include "app/controls/TQFullScreenController.h"

#include "app/controls/TQPaletteManagerAccess.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::fullscreentest {
namespace {

// A document for the controller to switch: it owns a normal window with a content view and logs
// the notifications in calls, so tests can check their order. The test fixture declares it before
// any controller exists, so it outlives them.
class FakeDocument final : public TQFullScreenControllerClient {
public:
    FakeDocument() {
        window.resize(800, 600);
        content = new QWidget(&window);
        content->resize(800, 600);
        window.show();
    }
    QWidget* detachDocumentContentViewForFullScreen() override {
        // Runs first, while the content is still in the normal window, so a test can act in the
        // middle of the switch.
        if (onDetach) onDetach();
        // Without a parent the view is no longer deleted with the window; it has to be given back
        // through the reattach method.
        content->setParent(nullptr);
        return content;
    }
    void reattachDocumentContentViewForFullScreen(QWidget* view) override {
        view->setParent(&window);
        view->setGeometry(window.rect());
        // Needed because setParent hides a widget, even one that was visible before.
        view->show();
    }
    // Returns the size unchanged, so the frames the tests expect come from the controller's own
    // arithmetic.
    Size constrainFullScreenWindowSize(Size size) override { return size; }
    QWidget* normalWindow() override { return &window; }
    QColor backgroundColorForFullScreen() override { return background; }
    void willEnterFullScreenMode() override { calls << QStringLiteral("willEnter"); }
    void didEnterFullScreenMode() override { calls << QStringLiteral("didEnter"); }
    void willExitFullScreenMode() override { calls << QStringLiteral("willExit"); }
    void didExitFullScreenMode() override { calls << QStringLiteral("didExit"); }
    // Answers at once, inside the call, with whatever the test has set; refusal is the default.
    void canCloseDocument(std::function<void(bool)> answer) override { answer(closingAllowed); }
    void closeDocument() override { calls << QStringLiteral("close"); }
    QMenuBar* fullScreenMenuBar() override { return &menuBar; }
    QList<QAction*> fullScreenActions() override { return {&save}; }

    QWidget window;
    QWidget* content;
    // A plain member, not a heap object. A parent still holding it when destroyed would try to
    // delete it, so the controller has to release it on leaving the mode.
    QMenuBar menuBar;
    QAction save{QStringLiteral("Save")};
    QColor background = Qt::darkBlue;
    bool closingAllowed = false;
    std::function<void()> onDetach;
    QStringList calls;
};

// Supplies a single palette group 318 wide, the number behind the narrower document frame expected
// below.
class OneGroup final : public TQPaletteManagerAccess {
public:
    OneGroup() { group.resize(318, 600); }
    QWidget* fullScreenPaletteGroup() const override { return const_cast<QWidget*>(&group); }
    QWidget group;
};

class FullScreenMode : public ::testing::Test {
protected:
    // The expected frames are worked out for this one screen size. A fatal failure here skips the
    // test body, so a wrong screen gives one clear message instead of many wrong frames.
    void SetUp() override { ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1440, 900)); }
    FakeDocument document;
};

TEST_F(FullScreenMode, TheDocumentWindowFillsTheScreenLessTheMarginsBesideThePalettes) {
    TQFullScreenController controller(&document);
    controller.enterFullScreenMode();
    controller.enterFullScreenMode();
    ASSERT_TRUE(controller.inFullScreenMode());
    EXPECT_EQ(document.calls, (QStringList{QStringLiteral("willEnter"), QStringLiteral("didEnter")}))
        << "entering twice";
    // A margin of 6 on every side: 1440 - 12 = 1428 wide and 888 high.
    EXPECT_EQ(controller.fullScreenDocumentWindow()->geometry(), QRect(6, 6, 1428, 888));
    EXPECT_EQ(document.content->window(), controller.fullScreenDocumentWindow());
    EXPECT_TRUE(document.window.isHidden());
    EXPECT_EQ(controller.fullScreenBackgroundWindow()->backgroundColor(), QColor(Qt::darkBlue));

    OneGroup palettes;
    // Declared after palettes and so destroyed before it, which means the hook's scope ends while
    // the group still exists.
    const ScopedHook<TQPaletteManagerAccess*> bound(TQPaletteManagerAccessHook(), &palettes);
    controller.paletteGroupWillShow();
    // The group takes its width of 318 plus one more margin of 6, 324 in all, which leaves 1104.
    // Hiding it gives the full width back.
    EXPECT_EQ(controller.documentWindowTargetFrame(), QRect(6, 6, 1428 - 324, 888));
    controller.paletteGroupDidHide();
    EXPECT_EQ(controller.documentWindowTargetFrame(), QRect(6, 6, 1428, 888));

    document.background = Qt::darkRed;
    // The background window took its colour on entering; this call makes it ask the document
    // again.
    controller.refreshBackgroundColor();
    EXPECT_EQ(controller.fullScreenBackgroundWindow()->backgroundColor(), QColor(Qt::darkRed));
}

// The normal window's command actions come along: their keys work in the full-screen window, whose
// menu bar is hidden.
TEST_F(FullScreenMode, TheCommandsKeysWorkInTheFullScreenWindow) {
    int saved = 0;
    document.save.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(&document.save, &QAction::triggered, [&saved] { ++saved; });
    TQFullScreenController controller(&document);
    controller.enterFullScreenMode();
    QWidget* window = controller.fullScreenDocumentWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->actions().contains(&document.save));
    window->activateWindow();
    // A window shortcut fires only in the active window, so the key must not be sent before
    // activation has gone through.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
    controller.exitFullScreenMode();
}

TEST_F(FullScreenMode, TheApplicationLosingActivationLeavesTheModeButNotDuringTheSwitch) {
    TQFullScreenController controller(&document);
    // Reports lost activation from within enterFullScreenMode, at the moment the content is
    // detached. Hiding one window and showing another can cause this by itself, so it must not end
    // the mode that is just being entered.
    document.onDetach = [&] { controller.applicationDidResignActive(); };
    controller.enterFullScreenMode();
    EXPECT_TRUE(controller.inFullScreenMode()) << "the switch itself";
    controller.applicationDidResignActive();
    EXPECT_FALSE(controller.inFullScreenMode());
    EXPECT_EQ(document.content->parentWidget(), &document.window);
    EXPECT_FALSE(document.window.isHidden());
    EXPECT_EQ(controller.fullScreenDocumentWindow(), nullptr);
    // The mode has already ended, so this second exit must do nothing; the count of one "didExit"
    // below shows it.
    controller.exitFullScreenMode();
    EXPECT_EQ(document.calls.count(QStringLiteral("didExit")), 1) << "leaving twice";
}

TEST_F(FullScreenMode, ClosingAsksTheDocumentAndLeavesTheModeFirst) {
    TQFullScreenController controller(&document);
    controller.enterFullScreenMode();
    // The document refuses by default, so the window stays and the mode goes on. The second
    // attempt uses performClose after permission is given, so both ways of closing are seen to
    // ask.
    controller.fullScreenDocumentWindow()->close();
    EXPECT_TRUE(controller.inFullScreenMode()) << "closing refused";
    document.closingAllowed = true;
    controller.fullScreenDocumentWindow()->performClose();
    EXPECT_FALSE(controller.inFullScreenMode());
    // The last two calls fix the order: the mode is left completely, with the content back in its
    // window, before the document is told to close.
    EXPECT_EQ(document.calls.mid(document.calls.size() - 2),
              (QStringList{QStringLiteral("didExit"), QStringLiteral("close")}));
}

TEST_F(FullScreenMode, AControllerReleasedInTheModeReturnsTheContent) {
    {
        // Goes out of scope without exitFullScreenMode, so its destructor has to return the
        // content and send the closing notifications.
        TQFullScreenController controller(&document);
        controller.enterFullScreenMode();
    }
    EXPECT_EQ(document.content->parentWidget(), &document.window);
    EXPECT_FALSE(document.window.isHidden());
    EXPECT_EQ(document.calls.last(), QStringLiteral("didExit"));
}

TEST_F(FullScreenMode, TheMenuBarShowsWhileThePointerIsAtTheTopEdge) {
    TQFullScreenController controller(&document);
    controller.enterFullScreenMode();
    EXPECT_TRUE(document.menuBar.isHidden());
    // Two pixels below the top counts as being at the edge; a height of 400 does not, and the bar
    // hides again.
    controller.pointerMoved(QPoint(700, 2));
    EXPECT_FALSE(document.menuBar.isHidden());
    controller.pointerMoved(QPoint(700, 400));
    EXPECT_TRUE(document.menuBar.isHidden());
    controller.exitFullScreenMode();
    // The bar belongs to the document, so after leaving it must have no parent that could delete
    // it.
    EXPECT_EQ(document.menuBar.parentWidget(), nullptr) << "handed back";
}

}  // namespace
}  // namespace kavrit::fullscreentest
