#pragma once
// The surface an attribute palette lays its controls on: a widget named "palette_surface", as wide
// as the heap's surface area (235 points) and as high as the palette asks, with the grid its rows
// go in. Main thread only.

#include <QString>

class QGridLayout;
class QWidget;

namespace kavrit {

struct TQPaletteSurface {
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;
};

TQPaletteSurface TQMakePaletteSurface(int height);
// Once the controls are in: the popups of the surface and of its popovers show their titles in
// the width the grid gives them (cut short where too long) rather than asking for their longest
// title's, so that the rows fit the surface's width at any font.
void TQFitPaletteControls(QWidget& surface);

// Enables the control when there is one (an outlet may be missing).
void TQEnableControl(QWidget* control, bool enabled);

// The control named by the name its outlet and the tests find it by.
template <class Widget>
Widget* TQNamedControl(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace kavrit
