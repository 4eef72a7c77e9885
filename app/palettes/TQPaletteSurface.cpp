/*
 * Makes the empty surface and grid that a palette fills, and offers two helpers for the controls
 * put on it.
 */
#include "app/palettes/TQPaletteSurface.h"

#include <QComboBox>
#include <QGridLayout>
#include <QWidget>

namespace kavrit {

TQPaletteSurface TQMakePaletteSurface(int height) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("palette_surface"));
    widget->resize(235, height);
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    return {widget, grid};
}

void TQFitPaletteControls(QWidget& surface) {
    // The search goes through all descendants but finds only the popups present at the time of the
    // call.
    for (QComboBox* popup : surface.findChildren<QComboBox*>()) {
        popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        popup->setMinimumContentsLength(4);
    }
}

void TQEnableControl(QWidget* control, bool enabled) {
    if (control) control->setEnabled(enabled);
}

}  // namespace kavrit
