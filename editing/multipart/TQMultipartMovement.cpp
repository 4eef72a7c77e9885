// Arrow movement of the multipart editor: one movement inside one string by the arrow movements
// helper, lifted to document text ranges (main text, cells, notes, headers and footers, inline
// texts), continued from cell to cell and out of tables, and applied as a caret, an extended
// selection or a switch of part editor.

#include "editing/multipart/TQMultipartMovement.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/tables/TQCollapsedCellSelection.h"
#include "editing/tables/TQEditableTable.h"

#include "editing/TQArrowMovementsHelper.h"

#include "model/content/TQTable.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

bool isParagraphBreakAt(const QString& s, std::uint64_t offset) {
    return getNextParagraphBreakOffset(s, offset) == offset;
}

// A table stands as one table character a band (a row, or rows a merged cell joins), each with
// its own cells: a cell location names its band and its index in the band, the editable table
// counts the cells of the whole table.
std::uint64_t cellIndexInTable(const AttributedString& s, std::uint64_t tableStart, std::uint64_t bandOffset,
                               std::uint64_t indexInBand) {
    std::uint64_t index = 0;
    for (std::uint64_t band = tableStart; band < bandOffset && band < s.length(); ++band)
        if (const auto* b = s.attributesAtIndex(band)->valueForKey<TQTable>(kInlineTableKey))
            index += b->cells().size();
    return index + indexInBand;
}

// The selection end as a movement in the direction starts from it: the end of a caret or of a
// selection being extended, else the selection's edge in the direction of movement.
TQCharacterEdge selectionEndEdgeForMovement(Range selected, TQCharacterEdge end, std::int32_t direction,
                                            bool extending) {
    if (selected.length == 0 || extending) return end;
    const bool forward = direction == kTQMoveRight || direction == kTQMoveDown;
    return {forward ? MaxRange(selected) : selected.location, true};
}

}  // namespace

Ref<const TQDocumentTextRange> TQMultipartMovement::selectionEndLocationForMovementInDirection(std::int32_t direction,
                                                                                               bool extending) const {
    const Ref<const TQDocumentTextRange> current = multipart_.currentDocumentTextRange();
    if (!current) return nullptr;
    if (current->isTextLocation()) {
        TQCurrentEditor* editor = multipart_.currentEditor();
        const Range selected = editor->selectedRange();
        TQCharacterEdge end{MaxRange(selected), true};
        if (const TQTextEditor* text = multipart_.currentEventResponderEditor())
            end = text->selection().selectionEndCharacterEdge();
        return current->locationBySettingCharacterEdge(
            selectionEndEdgeForMovement(selected, end, direction, extending));
    }
    if (current->inlineType() == TQInlineLocationType::Table &&
        multipart_.currentEditorKind() == TQPartEditorKind::Table) {
        const std::uint64_t end = multipart_.tableEditor().selectionEnd();
        return end == kNotFound ? nullptr : current->locationBySettingFineRange({end, 0});
    }
    return nullptr;
}

std::uint64_t TQMultipartMovement::cellIndexInItsTable(const TQDocumentTextRange& cellLocation) {
    const Ref<const AttributedString> s =
        multipart_.currentAttributedStringAtLocation(*cellLocation.locationBySteppingOutOfTable());
    if (!s) return cellLocation.cellIndex();
    const Range table = getTableRangeAtOffset(*s, cellLocation.tableOffset());
    return cellIndexInTable(*s, table.location, cellLocation.tableOffset(), cellLocation.cellIndex());
}

TQTextLocationEdge
TQMultipartMovement::textLocationEdgeForSteppingOutOfTableCellWithLocation(const TQDocumentTextRange& location,
                                                                           std::int32_t direction) {
    const Ref<const TQDocumentTextRange> around = location.locationBySteppingOutOfTable();
    const Ref<const AttributedString> s = multipart_.currentAttributedStringAtLocation(*around);
    if (!s) return {TQTextLocationMakePlain(location.rootOffset()), true};
    const Range table = getTableRangeAtOffset(*s, location.tableOffset());
    const auto editable = makeRef<TQEditableTable>(table.location, *s);
    const std::uint64_t cellIndex =
        location.inTableCell() ? cellIndexInTable(*s, table.location, location.tableOffset(), location.cellIndex())
                               : location.fineOffset();
    const TQCellSpecRef spec = editable->cellSpecForCellIndex(cellIndex);
    const TQCellSpecRef next = spec ? editable->getNextCellWithDirection(*spec, direction) : nullptr;
    const bool rtl = editable->grid() && editable->grid()->isRTL();
    const bool backward =
        direction == kTQMoveUp || (direction == kTQMoveRight && rtl) || (direction == kTQMoveLeft && !rtl);
    // The neighbour as its band holds it: the band's table character and the cell at its origin.
    const std::uint64_t band = next ? table.location + next->tableOffset() : 0;
    const auto* cells =
        next && band < s->length() ? s->attributesAtIndex(band)->valueForKey<TQTable>(kInlineTableKey) : nullptr;
    for (std::size_t i = 0; cells && i < cells->cells().size(); ++i) {
        const TQTableCell& cell = *cells->cells()[i];
        if (!TQGridPointInRect(next->gridRect().origin, cell.gridRect())) continue;
        const std::uint64_t length = cell.contents()->length();
        const std::uint64_t inside = backward && length > 0 ? length - 1 : 0;
        return {TQTextLocationMakeTableCell(band, i, inside), true};
    }
    const QString& text = s->string();
    std::uint64_t p = 0;
    if (backward) {
        if (table.location > 0) p = isParagraphBreakAt(text, table.location - 1) ? table.location - 1 : table.location;
    } else {
        p = MaxRange(table);
        if (p + 1 < s->length() && isParagraphBreakAt(text, p)) ++p;
    }
    return {TQTextLocationMakePlain(p), true};
}

Ref<const TQDocumentTextRange> TQMultipartMovement::moveLocation(const TQDocumentTextRange& location,
                                                                 std::int32_t direction, std::int32_t granularity,
                                                                 bool maintainLocationFit) {
    // The neighbouring cell, all of its text.
    if (granularity == kTQMoveToNextCell) {
        const TQTextLocationEdge e = textLocationEdgeForSteppingOutOfTableCellWithLocation(location, direction);
        if (!TQTextLocationInTableCell(e.location)) return nullptr;
        const Ref<const TQDocumentTextRange> r = location.locationBySettingTextLocationEdge(e);
        const Ref<const AttributedString> s = multipart_.currentAttributedStringAtLocation(*r);
        return r->locationBySettingFineRange({0, s && s->length() > 0 ? s->length() - 1 : 0});
    }
    // A table selection moves to the neighbouring cell and never leaves its table.
    if (!location.isTextLocation()) {
        const TQTextLocationEdge e = textLocationEdgeForSteppingOutOfTableCellWithLocation(location, direction);
        if (!TQTextLocationInTableCell(e.location)) return nullptr;
        const Ref<const AttributedString> around =
            multipart_.currentAttributedStringAtLocation(*location.locationBySteppingOutOfTable());
        const std::uint64_t index = TQTextLocationGetCellIndex(e.location);
        if (!around) return location.locationBySettingFineOffset(index);
        const Range table = getTableRangeAtOffset(*around, location.tableOffset());
        return location.locationBySettingFineOffset(
            cellIndexInTable(*around, table.location, TQTextLocationRootOffset(e.location), index));
    }

    const TQInlineLocationType type = location.inlineType();
    const Ref<const AttributedString> s = multipart_.currentAttributedStringAtLocation(location);
    if (!s) return nullptr;
    const Ref<const TQDocumentTextRange> current = multipart_.currentDocumentTextRange();
    // The current editor's provider shows the string of its own position; the owner's otherwise.
    const TQStrikeContainerProvider* provider =
        current && current->fitsWithDocumentTextRange(location)
            ? multipart_.currentEditorStrikeContainerProvider()
            : (multipart_.owner() ? multipart_.owner()->containerProviderForDocumentTextRange(location) : nullptr);
    const TQCharacterEdge startEdge = location.characterEdge();
    bool out = false;
    TQTextLocationEdge e =
        TQArrowMovementsHelper(provider, *s).moveCharacterEdge(startEdge, direction, granularity, &out);
    const bool plainText = type == TQInlineLocationType::Plain;
    if (out && plainText && location.inTableCell()) {
        // Out of the cell: the neighbouring cell or the text around the table.
        e = textLocationEdgeForSteppingOutOfTableCellWithLocation(location, direction);
    } else if (plainText && location.inTableCell()) {
        e.location = TQTextLocationMakeByPackingInTableCell(location.tableOffset(), location.cellIndex(), e.location);
    } else if (!plainText) {
        e.location =
            TQTextLocationMakeByChangingFineOffset(TQTextLocationGetFineOffset(e.location), location.location());
    }
    if (maintainLocationFit && plainText && location.inTableCell() != TQTextLocationInTableCell(e.location)) {
        // An extended selection may not leave its cell, nor enter a table: it stops at the table.
        if (location.inTableCell()) return nullptr;
        std::uint64_t at = TQTextLocationRootOffset(e.location);
        if (at == TQCharacterEdgeGetRealOffset(startEdge)) ++at;
        e = {TQTextLocationMakePlain(at), true};
    }
    // Quantize: a run that is one unit is passed over whole; never past the end-of-text character.
    const Ref<const TQDocumentTextRange> moved = location.locationBySettingTextLocationEdge(e);
    const Ref<const AttributedString> s2 = multipart_.currentAttributedStringAtLocation(*moved);
    std::uint64_t offset = TQTextLocationGetFineOffset(e.location);
    bool leading = e.leadingEdge;
    if (s2) {
        const Range q = quantizeCharacterOffsetToRange(*s2, offset);
        if (q.length > 0) {
            const bool forward = offset > startEdge.fOffset;
            offset = forward ? MaxRange(q) : q.location;
            leading = !forward;
        }
        if (offset >= s2->length()) {
            offset = s2->length() > 0 ? s2->length() - 1 : 0;
            leading = true;
        }
    }
    return location.locationBySettingTextLocationEdge(
        {TQTextLocationMakeByChangingFineOffset(offset, e.location), leading});
}

void TQMultipartMovement::setSelectionEndLocation(const TQDocumentTextRange& location, bool extend) {
    const Ref<const TQDocumentTextRange> current = multipart_.currentDocumentTextRange();
    if (current && current->fitsWithDocumentTextRange(location)) {
        TQCurrentEditor* editor = multipart_.currentEditor();
        if (location.isTextLocation()) {
            if (TQTextEditor* text = multipart_.currentEventResponderEditor())
                return text->setSelectionEndEdge(location.characterEdge(), extend);
            // A part editor without edges (the cell editor's double): its range.
            const std::uint64_t to = location.fineOffset(false);
            const Range was = editor->selectedRange();
            const std::uint64_t anchor = to >= was.location ? was.location : MaxRange(was);
            return editor->setSelectedRange(
                extend ? Range{std::min(anchor, to), std::max(anchor, to) - std::min(anchor, to)} : Range{to, 0});
        }
        // A table selection's end moves; extending keeps its anchor cell.
        if (location.inlineType() == TQInlineLocationType::Table &&
            multipart_.currentEditorKind() == TQPartEditorKind::Table)
            multipart_.tableEditor().setSelectionEndExtend(location.fineOffset(false), extend);
        return;
    }
    if (extend && current && current->inTableCell() && location.inTableCell()) {
        const Ref<const TQDocumentTextRange> table = multipart_.documentAccessor().rangeOfTableAtLocation(location);
        const Ref<const TQDocumentTextRange> currentTable =
            multipart_.documentAccessor().rangeOfTableAtLocation(*current);
        if (table && currentTable && table->isEqualToDocumentTextRange(currentTable.get())) {
            // The cells from the one where the text selection began (the anchor) to the one
            // reached (the end), both counted over the whole table, not in their bands.
            const std::uint64_t anchor = cellIndexInItsTable(*current);
            const std::uint64_t end = cellIndexInItsTable(location);
            const Ref<const TQDocumentTextRange> cells =
                table->locationByMakingInline(TQInlineLocationType::Table)->locationBySettingFineRange({anchor, 0});
            multipart_.selectDocumentTextRange(cells.get(), kTQScrollWhenHidden);
            if (multipart_.currentEditorKind() != TQPartEditorKind::Table) {
                TQLog_imp(1, QStringLiteral("%1 current editor not table for some reason"),
                          QStringLiteral("-[TQMultipartEditor setSelectionEndLocation:extend:]"));
                return;
            }
            multipart_.tableEditor().setSelectionEndExtend(end, true);
            return;
        }
    }
    multipart_.selectDocumentTextRange(&location, kTQScrollWhenHidden);
}

bool TQMultipartMovement::moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend) {
    const Ref<const TQDocumentTextRange> start = selectionEndLocationForMovementInDirection(direction, extend);
    if (!start) return false;
    const Ref<const TQDocumentTextRange> current = multipart_.currentDocumentTextRange();
    // A character move collapses a selection onto its edge; the others go on from that edge (to
    // the line's, the paragraph's or the text's start or end). Selected cells are asked for
    // themselves, as the triggers may be disabled (a batch of keys).
    if (!extend && granularity == kTQMoveByCharacter && current && !current->isTextLocation() &&
        current->inlineType() == TQInlineLocationType::Table &&
        multipart_.currentEditorKind() == TQPartEditorKind::Table) {
        const std::vector<Ref<const TQCellSpec>> cells = multipart_.tableEditor().selectedCells();
        if (!cells.empty()) {
            const Ref<const AttributedString> s =
                multipart_.currentAttributedStringAtLocation(*current->locationBySteppingOutOfTable());
            const Ref<const TQDocumentTextRange> edge =
                s ? TQCollapsedCellSelectionLocation(*current, *s, cells, direction,
                                                     [&](const TQDocumentTextRange& inCell) {
                                                         return textLocationEdgeForSteppingOutOfTableCellWithLocation(
                                                             inCell, direction);
                                                     })
                  : nullptr;
            return edge && (multipart_.selectDocumentTextRange(edge.get(), kTQScrollWhenHidden), true);
        }
    }
    if (!extend && granularity == kTQMoveByCharacter && current && current->length() > 0) {
        setSelectionEndLocation(*start, false);
        return true;
    }
    // In a cell the text edges go to the neighbouring cell, all of it; the line edges (Home and
    // End) stay on the cell's line.
    if (start->inTableCell() && granularity == kTQMoveToTextEdge) {
        const Ref<const TQDocumentTextRange> cell = moveLocation(*start, direction, kTQMoveToNextCell, true);
        return cell && (multipart_.selectDocumentTextRange(cell.get(), kTQScrollWhenHidden), true);
    }
    const Ref<const TQDocumentTextRange> end = moveLocation(*start, direction, granularity, extend);
    if (!end) return false;
    setSelectionEndLocation(*end, extend);
    return true;
}

void TQMultipartMovement::markLocationAsSelectionEnd(const TQDocumentTextRange& location) {
    const Ref<const TQDocumentTextRange> current = multipart_.currentDocumentTextRange();
    TQTextEditor* text = multipart_.currentEventResponderEditor();
    const bool isStart = current && location.isEqualToDocumentTextRange(current->startLocation().get());
    const bool isEnd = current && location.isEqualToDocumentTextRange(current->endLocation().get());
    if (!text || !(isStart || isEnd)) {
        TQLog_imp(1, QStringLiteral("%1 location is not one of the current selection edges (%2)"),
                  QStringLiteral("-[TQMultipartEditor markLocationAsSelectionEnd:]"), location.description());
        return;
    }
    const TQSelection& selection = text->selection();
    const std::uint64_t end = location.fineOffset(false);
    const std::uint64_t anchor = end == selection.lowerOffset() ? selection.higherOffset() : selection.lowerOffset();
    if (selection.end() == end) return;
    text->setSelectionCharacterEdge({anchor, true});
    text->extendSelectionToCharacterEdge({end, true});
}

}  // namespace kavrit
