/*
 * Sends test clicks through QTest and converts page points into widget points and pixels.
 */
#include "app/testing/TestPointer.h"

#include <QTest>
#include <QWidget>

#include <cmath>

namespace kavrit::windowtest {

void clickAt(QWidget* widget, QPoint point, const ClickOptions& options) {
    if (options.doubleClick)
        QTest::mouseDClick(widget, options.button, options.modifiers, point);
    else
        QTest::mouseClick(widget, options.button, options.modifiers, point);
}

QPointF widgetPointOfPagePoint(const PageInWidget& page, Point point) {
    // The y axis is flipped: with the top at 10, height 800 and zoom 2, y 700 lands at 10 + 100 *
    // 2 = 210.
    return {page.topLeft.x() + point.x * page.zoom, page.topLeft.y() + (page.pageSize.height - point.y) * page.zoom};
}

QPoint widgetPixelOfPagePoint(const PageInWidget& page, Point point) {
    const QPointF p = widgetPointOfPagePoint(page, point);
    // floor, unlike a plain cast, puts -0.5 in pixel -1, not 0.
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

}  // namespace kavrit::windowtest
