/*
 * Picks the cell at one end of the selection by the move's direction and puts a caret at its
 * start. A backward move ends there; a forward move uses that caret only as the point from which
 * stepOut finds the final place.
 */
#include "editing/tables/TQCollapsedCellSelection.h"

#include "editing/TQArrowMovementsHelper.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSABounderies.h"

#include <optional>

namespace kavrit {

Ref<const TQDocumentTextRange> TQCollapsedCellSelectionLocation(const TQDocumentTextRange& current,
                                                                const AttributedString& string,
                                                                const std::vector<Ref<const TQCellSpec>>& cells,
                                                                std::int32_t direction,
                                                                const TQCellSteppingOut& stepOut) {
    // front() and back() below need at least one cell.
    if (cells.empty()) return nullptr;
    const Range table = getTableRangeAtOffset(string, current.location().rootOffset);
    const bool rtl = TQTableIsRTLAtOffset(string, table.location);
    // A direction other than up, left or right counts as forward, whichever way the table runs.
    const bool backward =
        direction == kTQMoveUp || (direction == kTQMoveRight && rtl) || (direction == kTQMoveLeft && !rtl);
    const std::optional<TQTextLocation> edge =
        TQTableCellLocationForCellSpec(string, backward ? *cells.front() : *cells.back());
    if (!edge) return nullptr;
    const Ref<const TQDocumentTextRange> inCell = current.locationBySettingTextLocationEdge({*edge, true});
    if (backward) return inCell;
    return current.locationBySettingTextLocationEdge(stepOut(*inCell));
}

}  // namespace kavrit
