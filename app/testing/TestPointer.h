#pragma once
// Clicks in a widget, at a point of the widget or at a point of a page it shows; mouse events
// posted for a nested mouse loop and the steps that drive one.

#include "platform/foundation/Geometry.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace kavrit::windowtest {

struct ClickOptions {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool doubleClick = false;
};

// Presses and releases the button at the point (widget coordinates) through QTest.
void clickAt(QWidget* widget, QPoint point, const ClickOptions& options = {});

// Where a widget shows a page: the widget point of the page's top-left corner and the widget
// pixels a point.
struct PageInWidget {
    QPointF topLeft;
    double zoom = 1;
    Size pageSize;
};

// A point of a page in page coordinates (points, y up from the page's lower-left corner, as the
// render tree answers them) in widget coordinates.
QPointF widgetPointOfPagePoint(const PageInWidget& page, Point point);
// The widget pixel that shows a page point.
QPoint widgetPixelOfPagePoint(const PageInWidget& page, Point point);

inline void clickAtPagePoint(QWidget* widget, const PageInWidget& page, Point point, const ClickOptions& options = {}) {
    clickAt(widget, widgetPixelOfPagePoint(page, point), options);
}

// Posted, not sent: the events wait in the queue for the nested mouse loop.
inline void postMouse(QWidget* widget, QEvent::Type type, QPointF local, Qt::KeyboardModifiers modifiers = {}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget,
                                new QMouseEvent(type, local, widget->mapToGlobal(local), button, buttons, modifiers));
}

// Steps run one by one inside the nested loops; each next step comes after the loop has taken
// what the previous one posted or ticked.
inline void runSteps(std::deque<std::function<void()>> steps) {
    if (steps.empty()) return;
    QTimer::singleShot(0, [steps]() mutable {
        const std::function<void()> step = steps.front();
        steps.pop_front();
        step();
        QCoreApplication::sendPostedEvents();
        runSteps(std::move(steps));
    });
}

}  // namespace kavrit::windowtest
