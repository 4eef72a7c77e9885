// The structure commands of the table editor: each changes the adapter's editable table and
// writes it back once, then sets the selection the command leaves.

#include "editing/tables/TQTableEditorImp.h"

#include "render/TQRenderedTable.h"

#include "model/content/TQTrackChangesDisplayMode.h"

#include "editing/TQTextEditorOwner.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

// Merge, split and delete share this because they change the grid, after which the old anchor and
// end specs may name cells that no longer exist. Both are cleared before the triggers are enabled
// again, so that enabling them does not meet specs of the old grid. The caller sets the new
// selection afterwards.
void TQTableEditorImp::writeBackClearingSelection() {
    disableEditorTriggers();
    adapter_->madeChangesInTableRepresentation();
    anchore_ = nullptr;
    end_ = nullptr;
    enableEditorTriggers();
}

// Runs one change between the anchor and end cells and writes the table back once. Without both
// specs, or without a table, nothing is changed or written. The specs are kept, so this suits
// changes that leave the grid as it is, such as borders, padding and colours; a change to rows,
// columns or spans needs writeBackClearingSelection instead.
void TQTableEditorImp::changeSelectionRect(
    const std::function<void(TQEditableTable&, const TQCellSpec&, const TQCellSpec&)>& change) {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    change(*table, *anchore_, *end_);
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

void TQTableEditorImp::setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet borders) {
    changeSelectionRect([&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) {
        t.setCellBorderTypeForSelectionStart(a, e, type, borders);
    });
}

void TQTableEditorImp::setCellBorderWidthSelectedBorders(double width, TQTableBorderSet borders) {
    changeSelectionRect([&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) {
        t.setCellBorderWidthForSelectionStart(a, e, width, borders);
    });
}

void TQTableEditorImp::setCellBorderColorSelectedBorders(Ref<const TQColorValue> color, TQTableBorderSet borders) {
    changeSelectionRect([&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) {
        t.setCellBorderColorForSelectionStart(a, e, color, borders);
    });
}

void TQTableEditorImp::setCellPadding(double padding) {
    changeSelectionRect(
        [&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) { t.setCellPaddingForStart(a, e, padding); });
}

void TQTableEditorImp::setCellVerticalAlignment(std::int32_t alignment) {
    changeSelectionRect([&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) {
        t.setCellVerticalAlignmentForStart(a, e, alignment);
    });
}

void TQTableEditorImp::setBackgroundColor(Ref<const TQBackgroundColor> color) {
    changeSelectionRect([&](TQEditableTable& t, const TQCellSpec& a, const TQCellSpec& e) {
        t.setCellBackgroundColorForStart(a, e, color);
    });
}

// The direction belongs to the whole table, so unlike the cell commands this one needs no
// selection.
void TQTableEditorImp::setTableDirection(const TQParagraphDirection* direction) {
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    table->setTableDirection(direction);
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

void TQTableEditorImp::mergeCells(bool mergeContents) {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    TQCellSpecRef merged = table->mergeCellsFromStart(*anchore_, *end_, mergeContents);
    // With no merged cell there is no write-back, and the old selection stays.
    if (!merged) return;
    writeBackClearingSelection();
    // Anchor and end are the same spec, so the selection is exactly the merged cell.
    anchore_ = merged;
    end_ = merged;
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

void TQTableEditorImp::splitCells(bool vertically) {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    // The result is kept as plain grid coordinates because the write-back drops the editable table
    // it was computed on. The specs are looked up from it on the table that is read afterwards.
    const TQGridRect rect = vertically ? table->splitCellsVerticallyFromStart(*anchore_, *end_)
                                       : table->splitCellsHorizontallyFromStart(*anchore_, *end_);
    writeBackClearingSelection();
    // Both specs are null here; if no table can be read again, the selection simply stays empty.
    if (TQEditableTable* fresh = tableRepresentation(true)) fresh->getSpecsForGridRect(rect, anchore_, end_);
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

void TQTableEditorImp::deleteSelectedCells() {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    bool fullTable = false;
    if (!table || !table->canDeleteCellsFromStart(*anchore_, *end_, &fullTable)) return;
    // When the full table is selected, the request goes to the owner and nothing is changed here.
    // The adapter writes nothing back for a table that yields no bands, so removing the whole
    // table has to happen in the owner's text.
    if (fullTable) {
        if (owner_) owner_->deleteAllMyCells(*this);
        return;
    }
    const TQGridRect rect = table->deleteCellsFromStart(*anchore_, *end_);
    writeBackClearingSelection();
    // An empty rect means there is no cell to select next; the selection then stays cleared by the
    // write-back.
    if (rect.size.width != 0 && rect.size.height >= 1) {
        if (TQEditableTable* fresh = tableRepresentation(true)) fresh->getSpecsForGridRect(rect, anchore_, end_);
        triggerSelectionCalculation();
    }
    triggerStatusAdjust();
}

// Gives the rows around the selection one common height, taken from the rendered cells. The row
// range is first widened to the insertion rows before and after the selection, then the largest
// height per row found in that range is used for all of it.
void TQTableEditorImp::equalizeCells() {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    const TQGridRect u = table->getUnionGridRectForStart(*anchore_, *end_);
    const std::int64_t startRow = table->findPreviousInsertionRowWithRowIndex(u.origin.y);
    // TQGridRectMaxY is one past the last row: a union with y 2 and height 3 gives 5, so row 4 is
    // the last selected one.
    const std::int64_t endRow = table->findNextInsertionRowWithRowIndex(TQGridRectMaxY(u) - 1);
    const auto rendered = renderedCellsForSpecs(table->cellSpecsForStartRow(startRow, endRow, tableOffset()));
    float rowHeight = 0;
    for (const TQRenderedTableCell* cell : rendered) {
        // A cell that spans rows counts with its share per row; the lower bound of 1 keeps the
        // division away from zero.
        const float rows = static_cast<float>(std::max<std::int64_t>(cell->gridRect().size.height, 1));
        // Example: a box 30 high in one row gives 30, a box 91 high over two rows gives 45.5,
        // rounded up to 46, so the height becomes 46.
        rowHeight = std::max(rowHeight, std::ceil(static_cast<float>(cell->boxSize().height) / rows));
    }
    rowHeight = std::ceil(rowHeight);
    // The rendered cells were looked up through the owner's containers: take the table again.
    table = tableRepresentation(true);
    table->equalizeCellsFromStart(*anchore_, *end_, startRow, endRow, rowHeight);
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

// Inserts after the selection: a union with y 1 and height 2 has its maximum at 3, so the search
// for the insertion row starts from row 2. Without a selection the empty rect passes -1 to the
// search.
void TQTableEditorImp::addRow() {
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    const TQGridRect u =
        anchore_ && end_ ? table->getUnionGridRectForStart(*anchore_, *end_) : TQGridRectMake(0, 0, 0, 0);
    table->insertRowAtRowIndex(table->findNextInsertionRowWithRowIndex(TQGridRectMaxY(u) - 1));
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

// Works like addRow, with the horizontal extent of the selection; here too the search gets -1 when
// nothing is selected.
void TQTableEditorImp::addColumn() {
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    const TQGridRect u =
        anchore_ && end_ ? table->getUnionGridRectForStart(*anchore_, *end_) : TQGridRectMake(0, 0, 0, 0);
    table->insertColumnAtColumnIndex(table->findNextInsertionColumnWithColumnIndex(TQGridRectMaxX(u) - 1));
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

// Runs a text change on each selected cell and writes the table back once at the end, not once per
// cell. A single scratch string is lent to the cells in turn, so the callback must not keep it or
// its range beyond the call.
void TQTableEditorImp::changeSelectedCells(const std::function<void(TQString& scratch, Range range)>& change) {
    if (!anchore_ || !end_) return;
    TQEditableTable* table = tableRepresentation(true);
    if (!table) return;
    const Ref<TQString> scratch = TQString::withInsideTable(true);
    for (TQTableCell* cell : table->getSelectionCellsForStart(*anchore_, *end_)) {
        // The contents come from willChangeContents, not from the read-only contents(), because
        // the callback is going to edit them.
        scratch->attachMutableAttributedString(cell->willChangeContents());
        const std::uint64_t length = scratch->length();
        // The last character is kept out of the range: contents of length 6 give {0, 5}. A cell of
        // length 1 still calls the change, with the empty range {0, 0}, so callbacks must cope
        // with that.
        if (length > 0) change(*scratch, {0, length - 1});
        // Detached before the next cell's contents are attached, so that a change cannot reach the
        // previous cell.
        scratch->detachMutableAttributedString();
    }
    adapter_->madeChangesInTableRepresentation();
    triggerStatusAdjust();
}

// Empties the cells but keeps the cells themselves and their last character. The author and the
// display mode are read once, before the loop, so all cells are treated alike; without a provider
// the author is null and deletions are not hidden.
void TQTableEditorImp::deleteSelectedCellsContent() {
    TQTrackChangesInfoProvider* info = owner_ ? owner_->trackChangesInfoProvider() : nullptr;
    const Ref<const TQChangeAuthor> author = info ? info->changeAuthor() : nullptr;
    const TQTrackChangesDisplayMode* mode = info ? info->trackChangesDisplayMode() : nullptr;
    const bool hide = mode && mode->shouldHideDeletions();
    changeSelectedCells([&](TQString& scratch, Range range) {
        // A cell that holds just its last character arrives with an empty range and has nothing to
        // remove.
        if (range.length > 0) scratch.removeCharactersInRange(range, author, hide, false);
    });
}

}  // namespace kavrit
