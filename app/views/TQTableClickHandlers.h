#pragma once
// The document view's press handlers of tables: on a border line the edge tracker
// (TQTableEdgeTracker) drags a row or column line; inside a cell's text the cell-selection tracker
// (TQTableTracker) follows the press, switching between text selection in the pressed cell and a
// selection of whole cells as the mouse leaves and re-enters it. The view takes these when the
// click handlers' hook binds none of its own.
//
// Main thread only.

#include "editing/TQTracker.h"

namespace kavrit {

class TQDocumentTextRange;
class TQTextDocumentView;

// On a table's border line: the edge tracker drags the row or column line (or the leading edge)
// and the multipart editor writes the result into the table. False when no edge was hit.
bool TQTableEdgeClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& location);

void TQTableCellClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& location,
                      bool mouseWentUp);

}  // namespace kavrit
