#pragma once
// The document view's press handlers of tables: inside a cell's text the cell-selection tracker
// (TQTableTracker) follows the press, switching between text selection in the pressed cell and a
// selection of whole cells as the mouse leaves and re-enters it. The view takes these when the
// click handlers' hook binds none of its own.
//
// Main thread only.

#include "editing/TQTracker.h"

namespace kavrit {

class TQDocumentTextRange;
class TQTextDocumentView;

void TQTableCellClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& location,
                      bool mouseWentUp);

}  // namespace kavrit
