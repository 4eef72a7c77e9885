#pragma once
// The arrow movement of a multipart editor, a component it owns: within the current part and its
// inline texts, into, between and out of the tables of the part; never into another part. One
// movement inside one string by the arrow movements helper (TQArrowMovementsHelper.h, its
// directions and granularities), lifted to document text ranges and applied as a caret, an
// extended selection or a switch of part editor.
//
// Usage, as the document views handle an arrow key:
//   if (!multipart.movement().moveSelectionEndInDirection(kTQMoveRight, 0, shift)) beep();
//
// Main thread only.

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQDocumentTextRange;
class TQMultipartEditor;

class TQMultipartMovement {
public:
    explicit TQMultipartMovement(TQMultipartEditor& multipart) : multipart_(multipart) {}
    TQMultipartMovement(const TQMultipartMovement&) = delete;
    TQMultipartMovement& operator=(const TQMultipartMovement&) = delete;

    // Where a movement starts: the current range at the current editor's selection end (the edge
    // in the direction of movement of a selection not being extended), a table selection at its
    // end cell; null for a graphic element or no editor.
    Ref<const TQDocumentTextRange> selectionEndLocationForMovementInDirection(std::int32_t direction,
                                                                              bool extending) const;
    // The position after one movement; null when the movement is not possible (with fit, an
    // extended selection leaving its cell; granularity 5 without a neighbouring cell).
    Ref<const TQDocumentTextRange> moveLocation(const TQDocumentTextRange& location, std::int32_t direction,
                                                std::int32_t granularity, bool maintainLocationFit);
    // The new caret or selection end, switching the part editor when the position lies elsewhere.
    void setSelectionEndLocation(const TQDocumentTextRange& location, bool extend);
    // One arrow key as the document views handle it: the start, a selection collapsed without
    // extend (selected cells too, whatever the trigger level), the movement (in a cell the line and text edges take the neighbouring cell), the
    // position applied. False when there is no position (the caller beeps).
    bool moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend);
    // Makes an edge of the current selection its end; any other position is logged.
    void markLocationAsSelectionEnd(const TQDocumentTextRange& location);
    // Where a movement leaving a cell (or a table selection) goes: the neighbouring cell in the
    // direction, else the text before or after the table.
    TQTextLocationEdge textLocationEdgeForSteppingOutOfTableCellWithLocation(const TQDocumentTextRange& location,
                                                                             std::int32_t direction);

private:
    // The index of a cell location's cell among all the cells of its table (a location names its
    // band and its index in the band).
    std::uint64_t cellIndexInItsTable(const TQDocumentTextRange& cellLocation);

    TQMultipartEditor& multipart_;
};

}  // namespace kavrit
