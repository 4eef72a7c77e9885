/*
 * Reads control colours from the application's palette on each call, so a changed palette shows in
 * the next answer, and converts them to the colour type of the graphics context.
 */
#include "app/controls/TQPlatformColors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace kavrit {

TQContextColor TQContextColorOfQColor(const QColor& color) {
    // Brings colours held in another model, such as HSV, to RGB first; the parts then run from 0
    // to 1, opaque red giving {1, 0, 0, 1}.
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

TQContextColor TQAlternateSelectedControlColor() {
    return TQContextColorOfQColor(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

TQContextColor TQAlternateSelectedControlTextColor() {
    return TQContextColorOfQColor(QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
}

TQContextColor TQDisabledControlTextColor() {
    return TQContextColorOfQColor(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

TQContextColor TQSelectedTextBackgroundColor() {
    // lighter(150) multiplies the HSV value by 1.5, so a value of 100 becomes 150.
    return TQContextColorOfQColor(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight).lighter(150));
}

}  // namespace kavrit
