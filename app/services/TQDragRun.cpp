/*
 * Runs a drag through the function the hook holds at that moment, else through QDrag::exec; the
 * hook is made on first use.
 */
#include "app/services/TQDragRun.h"

#include <QDrag>

namespace kavrit {

Hook<TQDragRunFunction>& TQDragRunHook() {
    static Hook<TQDragRunFunction> hook("TQDragRunHook");
    return hook;
}

Qt::DropAction TQRunDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction) {
    if (const TQDragRunFunction run = TQDragRunHook().get()) return run(drag, actions, defaultAction);
    return drag.exec(actions, defaultAction);
}

}  // namespace kavrit
