/*
 * Tests a frameless window that places one content view inside its frame view, hides when closed
 * and is dragged by its frame. Geometry is checked straight after each setter, because the
 * content's rectangle follows from the window size and the inset taken when the view was set. The
 * drag test feeds synthetic mouse events to the frame view and reads the window position after
 * each one, so the events must run as press, moves, release.
 */
#include "app/services/TQKavritBorderlessWindow.h"

#include "app/services/TQScreenAdditions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The global position is worked out from where the widget is now, so the same local point means
// another screen point once the window has moved. The button is given as left for moves as well;
// the buttons argument tells whether it is still held.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(BorderlessWindow, ContentSitsInsideTheInset) {
    TQKavritBorderlessWindow window(QRect(100, 100, 200, 100));
    window.setContentInset(10);
    auto* content = new QWidget;
    window.setContentView(content);
    EXPECT_EQ(window.contentView(), content);
    EXPECT_EQ(content->parentWidget(), window.frameView());
    EXPECT_EQ(content->geometry(), QRect(10, 10, 180, 80));
    window.show();
    window.resize(300, 200);
    EXPECT_EQ(content->geometry(), QRect(10, 10, 280, 180));

    // The inset applies to the next content view only.
    window.setContentInset(0);
    // Setting the view that is already in place takes up no new inset: the margin stays 10
    // although the inset is now 0.
    window.setContentView(content);
    EXPECT_EQ(content->geometry(), QRect(10, 10, 280, 180));
    QWidget replacement;
    window.setContentView(&replacement);
    EXPECT_EQ(replacement.geometry(), QRect(0, 0, 300, 200));
    EXPECT_EQ(content->parentWidget(), nullptr);
    // The replaced view came back without a parent, so the test must delete it. The replacement is
    // a local and is taken out of the window before it goes out of scope.
    delete content;
    window.setContentView(nullptr);
}

TEST(BorderlessWindow, CloseOnlyHides) {
    TQKavritBorderlessWindow window(QRect(100, 100, 200, 100));
    window.setContentView(new QWidget);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Either answer of close() will do, as long as the window is hidden afterwards.
    EXPECT_TRUE(window.close() || !window.isVisible());
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.frameView());
}

TEST(BorderlessWindow, ADragStaysOnTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const QRect available = screen->availableGeometry();
    TQKavritBorderlessWindow window(QRect(available.x() + 100, available.y() + 100, 200, 100));
    window.setContentView(new QWidget);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* frame = window.frameView();

    sendMouse(frame, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    // Moved by (30, 40): the window follows.
    sendMouse(frame, QEvent::MouseMove, {50, 60}, Qt::LeftButton);
    // The press was at 120, 120 from the available corner and the move at 150, 160, so the origin
    // goes from 100, 100 to 130, 140.
    EXPECT_EQ(window.pos(), QPoint(available.x() + 130, available.y() + 140));
    // Far above the top and left of the left: held inside the fudged visible frame.
    const QPointF outside = frame->mapFromGlobal(QPointF(available.x() - 500, available.y() - 500));
    sendMouse(frame, QEvent::MouseMove, outside, Qt::LeftButton);
    const Rect visible = fudgedVisibleFrame(screen);
    EXPECT_EQ(window.pos(), TQQtRectFromScreenRect(visible).topLeft().toPoint());
    sendMouse(frame, QEvent::MouseButtonRelease, outside, Qt::NoButton);
    // With the button released, a further move must leave the window where it came to rest.
    const QPoint rested = window.pos();
    sendMouse(frame, QEvent::MouseMove, {80, 80}, Qt::NoButton);
    EXPECT_EQ(window.pos(), rested);
}

}  // namespace
}  // namespace kavrit
