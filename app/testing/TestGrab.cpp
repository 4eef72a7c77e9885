#include "app/testing/TestGrab.h"

#include <QPixmap>
#include <QWidget>

namespace kavrit::windowtest {

QImage grabRegion(QWidget& widget, const QRect& region) {
    const QRect rect = region.isNull() ? QRect(QPoint(0, 0), QSize(-1, -1)) : region;
    return widget.grab(rect).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kavrit::windowtest
