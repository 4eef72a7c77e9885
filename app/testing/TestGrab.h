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

// The widget's rectangle as its window shows it now: the pixels of the window's backing store,
// which scrolling moves and repaints only in part (the offscreen and xcb platforms), in the same
// format. Null when the window has no screen.
QImage shownPixels(QWidget& widget);

}  // namespace kavrit::windowtest
