// The table commands of the multipart editor: what the table and cell editors ask of their owner
// (each structural command one table edit of the current part's text through a table string
// adapter), moving from cell to cell, deleting a table, and the column widths, leading space and
// row heights the document view sets on any part.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/tables/TQTableStringAdapter.h"
#include "editing/tables/TQTableUIClient.h"

#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Value.h"

#include "base/TQValueTypes.h"

namespace kavrit {

// One table edit of the current part: the adapter over the cell's table run and the cell made
// relative to the run.
struct TQMultipartEditor::TableEdit {
    // The adapter owns the table that table() hands out, so a reference to that table must not
    // outlive this struct.
    std::unique_ptr<TQTableStringAdapter> adapter;
    // Its table offset counts from the start of the run, not from the start of the part. Add
    // tableOffset() back before looking the cell up in the part's text.
    Ref<const TQCellSpec> cell;
    // Kept so that a later move resolves the text of the part where the edit began, whatever
    // position is current by then.
    Ref<const TQDocumentPart> part;

    TQEditableTable& table() const { return *adapter->tableRepresentation(); }
    std::uint64_t tableOffset() const { return adapter->tableDocumentTextRange()->fineRange().location; }
    // Call this after changing table() and before looking anything up in the part's text that
    // depends on the change.
    void commit() const { adapter->madeChangesInTableRepresentation(); }
};

// Gives nullopt, with nothing changed, when there is no current text or position or when no table
// run is found at the cell's offset. Callers then drop the command silently.
std::optional<TQMultipartEditor::TableEdit> TQMultipartEditor::beginTableEdit(const TQCellSpec& cell) {
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(nullptr);
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!wrapper || !current) return std::nullopt;
    // The cell's offset may point at any table character of the run, so the whole run is looked up
    // first and the adapter gets the entire table.
    const Range run = getTableRangeForOffsetDocumentPart(cell.tableOffset(), *current->documentPart());
    if (run.length == 0) return std::nullopt;
    TableEdit edit;
    edit.part = current->documentPart();
    edit.adapter = std::make_unique<TQTableStringAdapter>(
        wrapper, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(edit.part, run));
    // With a run starting at 40, a cell whose table offset is 41 becomes one with offset 1, which
    // is how the adapter's table counts.
    edit.cell = cell.cellSpecBySubtractingTableOffset(run.location);
    return edit;
}

// Runs the command on the whole table with the run-relative cell, then commits once, whether or
// not the command changed anything. If no edit can begin, the command is never called.
void TQMultipartEditor::runTableEdit(const TQCellSpec& cell,
                                     const std::function<void(TQEditableTable&, const TQCellSpec&)>& command) {
    std::optional<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    command(edit->table(), *edit->cell);
    edit->commit();
}

// Does not go through runTableEdit because the grid rectangle returned by the split is needed
// after the commit, to put the cell editor on the first resulting cell.
void TQMultipartEditor::splitCellHorizontallySender(const TQCellSpec& cell, bool horizontally, TQCurrentEditor&) {
    std::optional<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    // The same cell is passed as start and end, so the split covers a selection of one cell.
    const TQGridRect rect = horizontally ? edit->table().splitCellsHorizontallyFromStart(*edit->cell, *edit->cell)
                                         : edit->table().splitCellsVerticallyFromStart(*edit->cell, *edit->cell);
    // Committed before the location lookup below, which reads the part's text and has to find the
    // cells as they are after the split.
    edit->commit();
    TQCellSpecRef start, end;
    edit->table().getSpecsForGridRect(rect, start, end);
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(nullptr);
    // Stopping here keeps the split; only the cell editor's location is left as it was.
    if (!start || !wrapper || !currentTableCell_) return;
    // The start cell is relative to the run, so the run's offset is added back to match offsets in
    // the part's text.
    if (const auto location = TQTableCellLocationForCellSpec(
            *wrapper->text(), *start->cellSpecByAdditingTableOffset(edit->tableOffset())))
        currentTableCell_->setTableCellLocation(TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            currentTableCell_->tableCellLocation()->documentPart(), TQTextLocationRangeMake(0, *location)));
}

void TQMultipartEditor::setDirectionForCellSender(bool rightToLeft, const TQCellSpec& cell, TQCurrentEditor&) {
    // The cell serves only to find the table; the direction is set on the table as a whole.
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec&) {
        table.setTableDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft));
    });
}

void TQMultipartEditor::addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) {
    runTableEdit(cell, [](TQEditableTable& table, const TQCellSpec& rel) {
        // The union of the cell with itself gives the full grid rectangle it covers, which matters
        // for a merged cell.
        const TQGridRect g = table.getUnionGridRectForStart(rel, rel);
        // The search starts from the last row the cell covers: a cell at row 2 that is 3 rows high
        // has a maximum Y of 5, so it starts from row 4.
        table.insertRowAtRowIndex(table.findNextInsertionRowWithRowIndex(TQGridRectMaxY(g) - 1));
    });
}

void TQMultipartEditor::addColumnToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) {
    runTableEdit(cell, [](TQEditableTable& table, const TQCellSpec& rel) {
        const TQGridRect g = table.getUnionGridRectForStart(rel, rel);
        // As with rows, the last covered column is the starting point: a cell at column 1 that is
        // 2 wide has a maximum X of 3, so the search starts from column 2.
        table.insertColumnAtColumnIndex(table.findNextInsertionColumnWithColumnIndex(TQGridRectMaxX(g) - 1));
    });
}

void TQMultipartEditor::setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                                 const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        // The borders arrive packed in one integer and are unpacked here; the one cell is both
        // ends of the selection.
        table.setCellBorderTypeForSelectionStart(rel, rel, type, TQSelectedBorders::unpack(borders));
    });
}

void TQMultipartEditor::setCellBorderWidthSelectedBordersCellSpec(double width, std::uint32_t borders,
                                                                  const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        table.setCellBorderWidthForSelectionStart(rel, rel, width, TQSelectedBorders::unpack(borders));
    });
}

void TQMultipartEditor::setCellBorderColorSelectedBordersCellSpec(const TQColorValue* color, std::uint32_t borders,
                                                                  const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        // The colour is passed on as a pointer without a check, so null reaches the table as null.
        table.setCellBorderColorForSelectionStart(rel, rel, color, TQSelectedBorders::unpack(borders));
    });
}

// True only when the selection was made and the table editor is the current one afterwards.
// Callers rely on this before they use tableEditor_.
bool TQMultipartEditor::selectTableOfCell(const TQCellSpec& cell) {
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(nullptr);
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!wrapper || !current) return false;
    const Range run = wrapper->getTableRangeAtOffset(cell.tableOffset());
    const TQTextLocation table =
        TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(run.location));
    // The editor kind is asked for after the selection, since selecting is what may switch
    // editors.
    return selectTextLocationRange(TQTextLocationRangeMake(0, table), current->documentPart(), kTQScrollWhenHidden) &&
           isEditingTable();
}

// The cell keeps its offset in the part here, unlike in the edit commands, which work with
// run-relative cells.
void TQMultipartEditor::selectCellsOfCell(const TQCellSpec& cell, void (TQTableUIClient::*select)()) {
    if (!selectTableOfCell(cell)) return;
    if (TQTableUIClient* client = tableEditor_->tableUIClient()) {
        // The click comes first so that the row, column or whole-table selection that follows
        // starts from this cell.
        client->userClickedCell(cell);
        (client->*select)();
    }
}

void TQMultipartEditor::selectRowForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectRow);
}

void TQMultipartEditor::selectColumnForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectColumn);
}

void TQMultipartEditor::selectAllForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectAllCells);
}

bool TQMultipartEditor::pasteFromPasteboardForCell(TQPasteboard& pasteboard, const TQCellSpec& cell) {
    // Taken before the table is selected, because selecting changes the current position; its part
    // is needed again at the end.
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!current || !selectTableOfCell(cell)) return false;
    bool pasted = false;
    if (TQTableUIClient* client = tableEditor_->tableUIClient()) {
        // The selection tells the table editor where the pasted cells go, so it must be made
        // before the paste.
        client->selectAllCellsStaringFrom(cell);
        pasted = tableEditor_->pasteFromPasteboard(pasteboard, false);
    }
    // The text is fetched again after the paste, and the cell is looked up in it by its spec. If
    // it is not found, the selection stays where the paste left it.
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(nullptr);
    if (const auto location = wrapper ? TQTableCellLocationForCellSpec(*wrapper->text(), cell) : std::nullopt)
        selectTextLocationRange(TQTextLocationRangeMake(0, *location), current->documentPart(), kTQScrollWhenHidden);
    // Reports the paste alone, even if the return to the cell failed.
    return pasted;
}

// False can mean that no table is being edited, so the command is not for this method. The three
// keys handled here return true even when they only beep.
bool TQMultipartEditor::performTableCommand(TQCommandId command) {
    if (!isEditingTable()) return false;
    if (command != TQCommandId::InsertTab && command != TQCommandId::InsertBacktab &&
        command != TQCommandId::InsertNewline)
        return tableEditor_->performAction(command);
    // Tab leaves from the last selected cell and Backtab from the first: with cells 2 to 4 of a
    // row selected, Tab looks for the cell after 4 and Backtab for the one before 2.
    const std::vector<Ref<const TQCellSpec>> cells = tableEditor_->selectedCells();
    if (cells.empty())
        TQSystemBeep();
    else if (command == TQCommandId::InsertTab)
        switchToNextCell(*cells.back());
    else if (command == TQCommandId::InsertBacktab)
        switchToPreviousCell(*cells.front());
    else
        editFirstSelectedCell();
    return true;
}

// The table edit is begun only to find the cell and is never committed, so the text stays
// unchanged. The result tells whether a cell's text is being edited at the end.
bool TQMultipartEditor::editFirstSelectedCell() {
    const std::vector<Ref<const TQCellSpec>> cells = tableEditor_->selectedCells();
    std::optional<TableEdit> edit = cells.empty() ? std::nullopt : beginTableEdit(*cells.front());
    if (!edit) return false;
    moveToCell(*edit, *edit->cell);
    return isEditingTableCell();
}

bool TQMultipartEditor::typeStringOverSelectedCells(const QString& string, const TQTextLanguage* language) {
    // The checks run in this order so that an editor with editing disabled does not move its
    // selection.
    if (!isEditingTable() || !editingEnabled() || !editFirstSelectedCell()) return false;
    // moveToCell has selected the cell's contents, so the typed string goes in at that selection.
    if (TQTextEditor* text = tableCellEditor_->cellTextEditor()) text->typeStringAtSelection(string, language);
    return true;
}

// Nullopt means the table editor does not answer for this command; false means it does but the
// command is not available now.
std::optional<bool> TQMultipartEditor::validateTableCommand(TQCommandId command) const {
    if (!isEditingTable() || !tableEditor_->respondsToAction(command)) return std::nullopt;
    return tableEditor_->validateAction(command);
}

void TQMultipartEditor::moveToCell(const TableEdit& edit, const TQCellSpec& relative) {
    // Resolves the text of the edit's own part, not of whichever part is current.
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(edit.part.get());
    const auto location = wrapper ? TQTableCellLocationForCellSpec(
                                        *wrapper->text(), *relative.cellSpecByAdditingTableOffset(edit.tableOffset()))
                                  : std::nullopt;
    if (!location || !selectTextLocationRange(TQTextLocationRangeMake(0, *location), edit.part, kTQScrollWhenHidden))
        return;
    // A successful selection need not end in a cell, and the lines below use the cell editor.
    if (!isEditingTableCell()) return;
    // The cell's contents, all but the end character.
    const auto* table = wrapper->attributesAtIndex(location->rootOffset)->valueForKey<TQTable>(kInlineTableKey);
    // The root offset names one table character, and the cell index counts within the table held
    // there, not over the whole run.
    const std::uint64_t length =
        table ? table->cells()[location->locationInTableCell.cellIndex]->contents()->length() : 0;
    // Contents of 6 characters select {0, 5}; empty contents, or no table at the offset, give {0,
    // 0}.
    tableCellEditor_->setSelectedRange({0, length > 0 ? length - 1 : 0});
    tableCellEditor_->scrollToShowSelection(kTQScrollAlways);
}

void TQMultipartEditor::switchToNextCell(const TQCellSpec& cell) {
    std::optional<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    TQCellSpecRef next = edit->table().getNextCell(*edit->cell);
    // No next cell means the last one was reached, so a row is added. The commit must precede
    // moveToCell, which looks the new cell up in the part's text. A plain move commits nothing.
    if (!next) {
        edit->table().addRow();
        edit->commit();
        next = edit->table().getNextCell(*edit->cell);
    }
    if (next) moveToCell(*edit, *next);
}

// Unlike the forward move, this adds no row and leaves the text untouched; without a previous cell
// nothing happens.
void TQMultipartEditor::switchToPreviousCell(const TQCellSpec& cell) {
    std::optional<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    if (const TQCellSpecRef previous = edit->table().getPrevCellRollOver(*edit->cell, true))
        moveToCell(*edit, *previous);
}

void TQMultipartEditor::deleteAllMyCells(TQCurrentEditor&) {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    TQString* wrapper = currentDocumentPartWrapperWithOverrideDocumentPart(nullptr);
    if (!current || !wrapper || !tableModelAdapter_) return;
    // The owner is told before the text changes, and only once it is known that there is a table
    // to delete.
    if (owner_) owner_->willPerformEditForMultipartEditor(*this);
    const Range run = getTableRangeForOffsetDocumentPart(
        tableModelAdapter_->tableDocumentTextRange()->fineRange().location, *current->documentPart());
    // The triggers stay off from before the removal until the selection has left the table, as the
    // table editor still stands on the text being removed.
    tableEditor_->disableEditorTriggers();
    const TQTrackChangesDisplayMode* mode = trackChangesDisplayMode();
    // A missing display mode counts as not hiding deletions.
    const Range removed =
        wrapper->removeCharactersInRange(run, changeAuthor(), mode && mode->shouldHideDeletions(), false);
    // The caret goes to the end of the range the removal returns: {40, 3} puts it at 43, {40, 0}
    // at 40.
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(MaxRange(removed))),
                            current->documentPart(), kTQScrollWhenHidden);
    tableEditor_->enableEditorTriggers();
}

const TQStrikeContainerProvider* TQMultipartEditor::partContainerProviderForTableEditor(const TQCurrentEditor&) {
    return tableModelAdapter_
               ? containerProviderForPart(tableModelAdapter_->tableDocumentTextRange()->documentPart().get())
               : nullptr;
}

void TQMultipartEditor::setTableColumnsLeadingSpaceTableRangeDocumentPart(const std::vector<double>& widths,
                                                                          double leadingSpace, Range tableRange,
                                                                          const TQDocumentPart& part) {
    // The part is the caller's and need not be the current one, so its text is fetched by part.
    // The table range is also taken as given, without a search for the run.
    const PartTextWrapper w = textWrapperForDocumentPart(part, true);
    if (!w.wrapper || tableRange.length == 0) return;
    TQTableStringAdapter adapter(w.wrapper, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                                Ref<const TQDocumentPart>(&part), tableRange));
    TQEditableTable& table = *adapter.tableRepresentation();
    // Widths go to columns counted from 0, so a list shorter than the table leaves the remaining
    // columns as they are.
    for (std::size_t i = 0; i < widths.size(); ++i) table.setColumnWidthIndex(widths[i], static_cast<std::int64_t>(i));
    table.grid()->setLeadingSpace(leadingSpace);
    // One commit covers all the widths and the leading space together.
    adapter.madeChangesInTableRepresentation();
}

void TQMultipartEditor::setTableRowHeightIndexTableRangeDocumentPart(double height, std::uint64_t index,
                                                                     Range tableRange, const TQDocumentPart& part) {
    const PartTextWrapper w = textWrapperForDocumentPart(part, true);
    if (!w.wrapper || tableRange.length == 0) return;
    TQTableStringAdapter adapter(w.wrapper, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                                Ref<const TQDocumentPart>(&part), tableRange));
    // The index counts rows from the start of the table that the given range covers.
    adapter.tableRepresentation()->setRowHeightIndex(height, static_cast<std::int64_t>(index));
    adapter.madeChangesInTableRepresentation();
}

}  // namespace kavrit
