/*
 * Turns a plain Return or Enter press on the focused widget into returnPressed; other events take
 * the usual QObject path.
 */
#include "app/lists/TQListReturnKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace kavrit {

bool TQListReturnKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QWidget*>(watched)->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            emit returnPressed();
            // True ends the event here, before the table sees it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kavrit
