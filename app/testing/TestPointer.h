#pragma once
// Clicks in a widget, at a point of the widget or at a point of a page it shows.

#include "platform/foundation/Geometry.h"

#include <QPoint>
#include <QPointF>

class QWidget;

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

}  // namespace kavrit::windowtest
