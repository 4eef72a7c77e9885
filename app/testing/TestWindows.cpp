/*
 * Brings a widget's window up in steps that depend on each other, exposed, then active, then
 * focused, since a widget has the focus only in the active window; each wait gets the full
 * timeout.
 */
#include "app/testing/TestWindows.h"

#include <QTest>
#include <QWidget>

namespace kavrit::windowtest {

bool showAndFocus(QWidget* widget, int timeoutMilliseconds) {
    if (!widget) return false;
    QWidget* window = widget->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window, timeoutMilliseconds)) return false;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, timeoutMilliseconds)) return false;
    if (widget->focusPolicy() == Qt::NoFocus) return true;
    widget->setFocus(Qt::OtherFocusReason);
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, timeoutMilliseconds);
}

}  // namespace kavrit::windowtest
