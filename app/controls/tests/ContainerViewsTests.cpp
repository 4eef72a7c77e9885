/*
 * Checks view containers and controls by their visible results: frames after resizes, actions
 * counted, keys recorded and one grabbed pixel. The autoresizing tests set masks, record a layout
 * and then resize, so the recording has to come after the masks and the starting frames. The
 * background control runs its own mouse loop, so its input is queued beforehand. The outline test
 * lets a delegate either swallow a key or pass it on, and reads the current row to see which
 * happened.
 */
#include "app/controls/TQContainerViews.h"

#include "app/testing/TestWindows.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::containertest {
namespace {

// The mask names the parts that may change; margins and sizes left out of it are held. The pinned
// child has 30 points on each side of its 140, so at container width 260 it gets 260 - 30 - 30 =
// 200.
TEST(PseudoAutoresizing, FixedMarginsAndSizesHoldOverManyResizes) {
    TQPseudoAutoresizingView container;
    container.resize(200, 100);
    QWidget fixedLeft(&container), floating(&container), pinned(&container);
    fixedLeft.setGeometry(10, 20, 50, 30);
    TQSetAutoresizingMask(&fixedLeft, kTQViewMaxXMargin | kTQViewMinYMargin);
    floating.setGeometry(80, 20, 40, 30);
    TQSetAutoresizingMask(&floating, kTQViewMinXMargin | kTQViewMaxXMargin | kTQViewMinYMargin);
    pinned.setGeometry(30, 60, 140, 10);
    TQSetAutoresizingMask(&pinned, kTQViewWidthSizable | kTQViewMinYMargin);
    container.resetPseudoAutoresizing();
    ASSERT_TRUE(windowtest::showAndFocus(&container));

    // Widths run from 150 to 449 in a scattered order. Frames derived from the previous frame
    // would gather rounding errors here; the expected values need frames derived from the recorded
    // layout.
    for (int i = 0; i < 1000; ++i) container.resize(150 + (i * 37) % 300, 100 + (i * 13) % 50);
    container.resize(260, 100);
    EXPECT_EQ(fixedLeft.geometry(), QRect(10, 20, 50, 30)) << "left margin and width as recorded";
    EXPECT_EQ(floating.geometry(), QRect(80, 20, 40, 30)) << "two flexible margins: neither moves nor grows";
    EXPECT_EQ(pinned.geometry(), QRect(30, 60, 200, 10)) << "the flexible width takes the whole change";

    // The two held margins need 60 of the 40 points, which would leave a width of -20. The left
    // edge would be at 30 and the right edge at 40 - 30 = 10, and x takes the smaller.
    container.resize(40, 100);
    EXPECT_EQ(pinned.width(), 0) << "squeezed past its margins: width 0, not negative";
    EXPECT_EQ(pinned.x(), 10) << "at the lesser edge";
}

TEST(PseudoAutoresizing, ReEnablingRecordsTheLayoutOfThatMoment) {
    TQPseudoAutoresizingView container;
    container.resize(200, 100);
    QWidget child(&container);
    child.setGeometry(10, 10, 50, 20);
    TQSetAutoresizingMask(&child, kTQViewMinXMargin);  // fixed right margin and width
    container.resetPseudoAutoresizing();
    ASSERT_TRUE(windowtest::showAndFocus(&container));
    container.setPseudoAutoresizingEnabled(false);
    container.resize(300, 100);
    EXPECT_EQ(child.x(), 10) << "left alone while disabled";
    // At this moment the right margin is 300 - 10 - 50 = 240, so width 320 puts the child at 320 -
    // 240 - 50 = 30. The margin of 140 from the first recording would give 130 instead.
    container.setPseudoAutoresizingEnabled(true);
    container.resize(320, 100);
    EXPECT_EQ(child.x(), 30) << "its right margin of the re-enabling kept";
}

TEST(PseudoAutoresizing, YUpFramesKeepTopAndBottomMargins) {
    // A fixed top margin (flexible bottom): the frame's distance from the maximum y stays.
    const Rect recordedBounds = MakeRect(0, 0, 100, 100);
    // The top margin is 100 - (60 + 30) = 10. In bounds 150 high the frame keeps it with y = 150 -
    // 10 - 30 = 110.
    const Rect recorded = MakeRect(10, 60, 20, 30);
    const Rect frame =
        TQPseudoAutoresizedFrame(kTQViewMinYMargin, recorded, recordedBounds, MakeRect(0, 0, 100, 150), recorded);
    EXPECT_EQ(frame, MakeRect(10, 110, 20, 30));
}

// Posted: the control's mouse loop takes them after the press.
void post(QWidget* view, QEvent::Type type, QPoint local) {
    // Qt reports no causing button for a move, only the buttons held, and a release no longer
    // lists the released button as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The event must be on the heap, because postEvent takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(view, new QMouseEvent(type, QPointF(local), view->mapToGlobal(QPointF(local)), button,
                                                      buttons, Qt::NoModifier));
}

TEST(BackgroundControl, ActsOnlyWhenReleasedInside) {
    struct Case {
        const char* name;
        std::vector<QPoint> drags;
        QPoint release;
        int actions;
    };
    // The control covers 100 by 50 points, so x = 120 is outside it though still inside the
    // window. Only the place of the release decides; leaving on the way does not cancel the
    // action.
    const Case cases[] = {
        {"a click", {}, {20, 20}, 1},
        {"dragged out and released there", {{60, 20}, {120, 20}}, {120, 20}, 0},
        {"dragged out and back in", {{120, 20}, {30, 25}}, {30, 25}, 1},
    };
    QWidget window;
    window.resize(200, 100);
    TQBackgroundControlView control(&window);
    control.setGeometry(0, 0, 100, 50);
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    int actions = 0;
    QObject::connect(&control, &TQBackgroundControlView::clicked, &control, [&] { ++actions; });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        actions = 0;
        // The whole gesture is queued before anything is delivered. Sent directly, the press would
        // enter the mouse loop with no release waiting to end it.
        post(&control, QEvent::MouseButtonPress, {20, 20});
        for (const QPoint& p : k.drags) post(&control, QEvent::MouseMove, p);
        post(&control, QEvent::MouseButtonRelease, k.release);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(actions, k.actions);
    }
}

class RecordingDelegate final : public TQOutlineViewKeyDownDelegate {
public:
    // The return value tells the tree whether the key is used up; the key is recorded either way.
    bool outlineViewReceivedKeyDown(TQNSOutlineViewWithKeyDownOverride&, QKeyEvent& event) override {
        keys.push_back(event.key());
        return consume;
    }
    std::vector<int> keys;
    bool consume = true;
};

TEST(OutlineViewKeyOverride, TypedKeysGoToTheDelegateFirstOthersToTheTree) {
    QStandardItemModel model;
    for (const char* name : {"apple", "banana", "cherry"})
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    TQNSOutlineViewWithKeyDownOverride tree;
    tree.setModel(&model);
    tree.setCurrentIndex(model.index(0, 0));
    RecordingDelegate delegate;
    tree.setKeyDownDelegate(&delegate);
    ASSERT_TRUE(windowtest::showAndFocus(&tree));

    // C would match "cherry" in the tree's own search, so an unchanged row 0 shows that the key
    // went no further.
    QTest::keyClick(&tree, Qt::Key_C);
    EXPECT_EQ(delegate.keys, std::vector<int>{Qt::Key_C});
    EXPECT_EQ(tree.currentIndex().row(), 0) << "consumed: the tree's keyboard search never saw it";

    QTest::keyClick(&tree, Qt::Key_Shift);
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(delegate.keys.size(), 1u) << "keys without characters are not offered";
    EXPECT_EQ(tree.currentIndex().row(), 1) << "the tree moved itself";

    delegate.consume = false;
    QTest::keyClick(&tree, Qt::Key_C);
    EXPECT_EQ(tree.currentIndex().row(), 2) << "not consumed: the tree searched for it";
}

TEST(SplitView, DividersInTheSeparatorColour) {
    TQSplitView split(Qt::Horizontal);
    split.addWidget(new QWidget);
    split.addWidget(new QWidget);
    split.setHandleWidth(3);
    split.resize(101, 40);
    const QImage image = split.grab().toImage();
    // Handle 1 lies between the two widgets; QSplitter keeps handle 0 hidden. Its geometry is read
    // after grab(), which lays out a splitter that was never shown.
    const int x = split.handle(1)->geometry().center().x();
    EXPECT_EQ(image.pixel(x, 20), qRgb(136, 136, 136));
}

}  // namespace
}  // namespace kavrit::containertest
