#pragma once
// Where a character move without extend leaves a selection of whole cells, as a text selection
// collapses onto its edge; the multipart editor and the rich-text field both ask it.
//
// Main thread only.

#include "model/content/TQTable.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

class AttributedString;
class TQDocumentTextRange;

// Where a caret in a cell steps out of it moving on: the neighbouring cell, else the text beside
// the table (the owner's own stepping, which knows its strings).
using TQCellSteppingOut = std::function<TQTextLocationEdge(const TQDocumentTextRange& inCell)>;

// current stands at the table of string (the text around the table) whose cells (absolute specs,
// first to last) are selected. Backward (up, left; right in a right-to-left table) the caret
// stands at the first cell's start; forward where a caret in the last cell steps out of it
// (stepOut). Null without cells or when the cell is not in string.
Ref<const TQDocumentTextRange> TQCollapsedCellSelectionLocation(const TQDocumentTextRange& current,
                                                                const AttributedString& string,
                                                                const std::vector<Ref<const TQCellSpec>>& cells,
                                                                std::int32_t direction,
                                                                const TQCellSteppingOut& stepOut);

}  // namespace kavrit
