#pragma once
// What a widget shows, read back as pixels.

#include <QImage>
#include <QRect>

class QWidget;

namespace kavrit::windowtest {

// The region (widget coordinates; the whole widget for a null rectangle) as the widget draws it
// now (QWidget::grab), in the format of the page renderings (ARGB32 premultiplied), at the
// widget's device pixel ratio.
QImage grabRegion(QWidget& widget, const QRect& region = {});

}  // namespace kavrit::windowtest
