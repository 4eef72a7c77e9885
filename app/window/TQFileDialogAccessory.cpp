/*
 * Swaps the extra view of a file dialog. The dialog keeps its current view in a dynamic property,
 * so the next call can find it, hide it and unparent it before the new one goes in.
 */
#include "app/window/TQFileDialogAccessory.h"

#include <QFileDialog>
#include <QGridLayout>

namespace kavrit {

namespace {
const char* const kAccessoryProperty = "TQAccessoryView";
}

void TQSetFileDialogAccessory(QFileDialog& dialog, QWidget* view) {
    // Set before layout() is read, because only Qt's own dialog has a widget layout to add a row
    // to.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (auto* old = dialog.property(kAccessoryProperty).value<QWidget*>()) {
        old->hide();
        old->setParent(nullptr);
    }
    dialog.setProperty(kAccessoryProperty, QVariant::fromValue(view));
    if (!view) return;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid) {
        grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
    } else {
        view->setParent(&dialog);
    }
    view->show();
}

}  // namespace kavrit
