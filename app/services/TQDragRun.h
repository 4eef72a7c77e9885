#pragma once
// Every drag the windows start runs through TQRunDrag: QDrag::exec, unless a test shadows
// TQDragRunHook with its double (app/services/tests/TestDrags.h), which takes the drag as made
// (data, pixmap, hot spot) and answers the action in place of the drag and drop. Main thread only.

#include "platform/foundation/Hook.h"

#include <Qt>

class QDrag;

namespace kavrit {

using TQDragRunFunction = Qt::DropAction (*)(QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction);
// Unbound in the programs: the drag runs as QDrag::exec.
Hook<TQDragRunFunction>& TQDragRunHook();

// The drag, created on the heap with its source as parent, run; the action it ended with.
Qt::DropAction TQRunDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction = Qt::IgnoreAction);

}  // namespace kavrit
