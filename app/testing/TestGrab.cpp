/*
 * Reads a widget's pixels in two ways: by having it paint itself anew, or by copying its rectangle
 * from the screen's picture of its window.
 */
#include "app/testing/TestGrab.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kavrit::windowtest {

QImage grabRegion(QWidget& widget, const QRect& region) {
    // QWidget::grab takes the size -1 by -1 as reaching to the widget's right and bottom edges.
    const QRect rect = region.isNull() ? QRect(QPoint(0, 0), QSize(-1, -1)) : region;
    return widget.grab(rect).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shownPixels(QWidget& widget) {
    QWidget* window = widget.window();
    QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!screen) return {};
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    return screen->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kavrit::windowtest
