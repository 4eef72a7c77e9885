/*
 * Edits the text of one table cell and stands for that cell towards the table palette. Text work
 * goes to the wrapped text editor, and palette queries read the cell through its model. Commands
 * either go to the table owner with the cell's spec or change the cell in place through
 * modifyCell. The owner and the cell model must be set first: without them commands do nothing.
 * Taking focus registers this editor as the front client of the table UI manager; stopping work or
 * destruction resigns it.
 */
#include "editing/tables/TQTableCellEditor.h"

#include "editing/tables/TQTableCellArray.h"

#include "editing/TQPasteboard.h"

#include "model/content/TQCellVerticalAlignment.h"

#include "model/strings/TQFlattening.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

namespace kavrit {

TQTableCellEditor::TQTableCellEditor(TQTextEditorOwner* textOwner) : text_(makeRef<TQTextEditor>(textOwner)) {}

// Resigning here keeps the manager from holding on to a destroyed client. The hook may be empty,
// hence the test.
TQTableCellEditor::~TQTableCellEditor() {
    if (TQTableUIManager* ui = TQTableUIManagerHook().get()) ui->resignFrontTableUIClient(*this);
}

void TQTableCellEditor::setTableOwnerCellStringModel(TQTableEditorOwner* owner, TQTableCellModel* cell,
                                                     bool allowAutotitles) {
    tableOwner_ = owner;
    cell_ = cell;
    allowAutotitles_ = allowAutotitles;
}

// Tables are in the mask in either case; autotitles join them only when this cell does not allow
// them.
void TQTableCellEditor::filterPastedText(AttributedString& text) {
    flattenDiggingPlaces(text, allowAutotitles_ ? TQDiggingPlaceTable : TQDiggingPlaceTable | TQDiggingPlaceAutotitle,
                         {});
}

bool TQTableCellPartEditor::pasteFromPasteboard(TQPasteboard& pasteboard, bool select) {
    TQTextEditor* text = cellTextEditor();
    return text && text->pasteFromPasteboard(pasteboard, select);
}

bool TQTableCellPartEditor::canPasteFromPasteboard(const TQPasteboard& pasteboard) {
    const TQTextEditor* text = cellTextEditor();
    return text && text->canPasteFromPasteboard(pasteboard);
}

bool TQTableCellEditor::canPasteFromPasteboard(const TQPasteboard& pasteboard) {
    return pasteboard.hasType(kTQKavritTableCellArrayPasteboardType) || text_->canPasteFromPasteboard(pasteboard);
}

bool TQTableCellEditor::pasteFromPasteboard(TQPasteboard& pasteboard, bool select) {
    // A cell array can hold more than one cell's text, so it goes to the table owner. Without a
    // spec the paste fails, with no fallback to the text editor.
    if (!pasteboard.availableTypeFromArray({kTQKavritTableCellArrayPasteboardType}).isEmpty()) {
        const Ref<const TQCellSpec> cell = spec(true);
        return cell && tableOwner_->pasteFromPasteboardForCell(pasteboard, *cell);
    }
    return text_->pasteFromPasteboard(pasteboard, select);
}

// ---- triggers, focus and the palette

void TQTableCellEditor::enableEditorTriggers() {
    text_->enableEditorTriggers();
    // Makes the palette adjustment that was put off while triggers were nested, once the outermost
    // level is left. However many were requested, one is made.
    if (text_->triggerNestingLevel() == 0 && tablePaletteAdjustment_) triggerTablePaletteAdjustment();
}

void TQTableCellEditor::triggerStatusAdjust() {
    triggerTablePaletteAdjustment();
    text_->triggerStatusAdjust();
}

void TQTableCellEditor::triggerTablePaletteAdjustment() {
    tablePaletteAdjustment_ = true;
    if (text_->triggerNestingLevel() != 0) return;
    // Cleared before the call, so that a request put off during the adjustment is not wiped
    // afterwards.
    tablePaletteAdjustment_ = false;
    if (TQTableUIManager* ui = TQTableUIManagerHook().get()) ui->adjustForTableUIClient(*this);
}

void TQTableCellEditor::setIsFocused(bool focused) {
    text_->setIsFocused(focused);
    // Tests the text editor's resulting state, not the argument. Losing focus does not resign the
    // front client; stopWorking does.
    if (text_->isFocused())
        if (TQTableUIManager* ui = TQTableUIManagerHook().get()) ui->registerFrontTableUIClient(this);
}

void TQTableCellEditor::stopWorking() {
    // Read first, because stopping the text editor can change it. An editor that was not working
    // resigns nothing.
    const bool working = text_->isWorking();
    text_->stopWorking();
    if (working)
        if (TQTableUIManager* ui = TQTableUIManagerHook().get()) ui->resignFrontTableUIClient(*this);
}

// ---- the palette's view of one cell

Ref<const TQCellSpec> TQTableCellEditor::spec(bool edit) const {
    // Passing true also announces the edit to the owner, but only when there is a cell to edit. A
    // null result tells the caller to do nothing, and a non-null one also means tableOwner_ is
    // set, so callers use it without a test.
    if (!tableOwner_ || !cell_) return nullptr;
    Ref<const TQCellSpec> cell = cell_->cellSpec();
    if (cell && edit) tableOwner_->willPerformEdit();
    return cell;
}

// With one cell there is no range to select, so this method and the next two only log.
void TQTableCellEditor::userClickedCell(const TQCellSpec&) {
    TQLog_imp(1, QStringLiteral("TQTableCellEditor: userClickedCell should not be called for cell editor"));
}

void TQTableCellEditor::userDraggedToCell(const TQCellSpec*) {
    TQLog_imp(1, QStringLiteral("TQTableCellEditor: userDraggedToCell should not be called for cell editor"));
}

void TQTableCellEditor::selectAllCellsStaringFrom(const TQCellSpec&) {
    TQLog_imp(1, QStringLiteral("TQTableCellEditor: selectAllCellsStaringFrom should not be called for cell editor"));
}

Ref<const TQCellBorder> TQTableCellEditor::getCellBorders(TQTableBorderSet borders) const {
    const TQTableCell* cell = cell_ ? cell_->cell() : nullptr;
    if (!cell) return nullptr;
    // The first set flag wins, in the order tested: with top and left both set, the top line is
    // returned. Leading and trailing follow the table's direction, so left means the trailing line
    // in a right-to-left table.
    if (borders.top) return cell->topLine();
    if (borders.bottom) return cell->bottomLine();
    const bool rtl = cell_->tableIsRTL();
    if (borders.left) return rtl ? cell->trailingLine() : cell->leadingLine();
    if (borders.right) return rtl ? cell->leadingLine() : cell->trailingLine();
    if (borders.diagonalLTR) return rtl ? cell->descendingDiagonal() : cell->ascendingDiagonal();
    if (borders.diagonalRTL) return rtl ? cell->ascendingDiagonal() : cell->descendingDiagonal();
    return nullptr;
}

double TQTableCellEditor::getCellPadding() const {
    const TQTableCell* cell = cell_ ? cell_->cell() : nullptr;
    return cell ? cell->cellPadding() : 0.0;
}

std::int32_t TQTableCellEditor::getCellVerticalAlignment() const {
    const TQTableCell* cell = cell_ ? cell_->cell() : nullptr;
    return cell && cell->verticalAlignment() ? cell->verticalAlignment()->value() : 0;
}

Ref<const TQBackgroundColor> TQTableCellEditor::getCellBackgroundColor() const {
    const TQTableCell* cell = cell_ ? cell_->cell() : nullptr;
    return cell ? cell->backgroundColor() : TQBackgroundColor::clearColor();
}

const TQParagraphDirection* TQTableCellEditor::getTableDirection() const {
    return TQParagraphDirection::paragraphDirectionWithIsRTL(cell_ && cell_->tableIsRTL());
}

// ---- commands

void TQTableCellEditor::setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet borders) {
    if (const Ref<const TQCellSpec> cell = spec(true))
        tableOwner_->setCellBorderTypeSelectedBordersCellSpec(type, TQSelectedBorders::pack(borders), *cell);
}

void TQTableCellEditor::setCellBorderWidthSelectedBorders(double width, TQTableBorderSet borders) {
    if (const Ref<const TQCellSpec> cell = spec(true))
        tableOwner_->setCellBorderWidthSelectedBordersCellSpec(width, TQSelectedBorders::pack(borders), *cell);
}

void TQTableCellEditor::setCellBorderColorSelectedBorders(Ref<const TQColorValue> color, TQTableBorderSet borders) {
    if (const Ref<const TQCellSpec> cell = spec(true))
        tableOwner_->setCellBorderColorSelectedBordersCellSpec(color.get(), TQSelectedBorders::pack(borders), *cell);
}

void TQTableCellEditor::modifyCell(const std::function<void(TQTableCell&)>& change) {
    // The spec is asked for just to announce the edit before the cell changes. endCellModification
    // runs even when no cell was handed out, so the start call is paired with an end either way.
    if (!cell_ || !spec(true)) return;
    if (TQTableCell* cell = cell_->startCellModification()) change(*cell);
    cell_->endCellModification();
}

void TQTableCellEditor::setCellPadding(double padding) {
    modifyCell([&](TQTableCell& cell) { cell.setCellPadding(padding); });
}

void TQTableCellEditor::setCellVerticalAlignment(std::int32_t alignment) {
    modifyCell([&](TQTableCell& cell) {
        cell.setVerticalAlignment(TQCellVerticalAlignment::tableCellVerticalAlignmentWithValue(alignment));
    });
}

void TQTableCellEditor::setBackgroundColor(Ref<const TQBackgroundColor> color) {
    modifyCell([&](TQTableCell& cell) { cell.setBackgroundColor(color); });
}

void TQTableCellEditor::splitCellsHorizontally() {
    // Both split commands share one owner method, where true means horizontal.
    if (const Ref<const TQCellSpec> cell = spec(true)) tableOwner_->splitCellHorizontallySender(*cell, true, *this);
}

void TQTableCellEditor::splitCellsVertically() {
    if (const Ref<const TQCellSpec> cell = spec(true)) tableOwner_->splitCellHorizontallySender(*cell, false, *this);
}

void TQTableCellEditor::setTableDirection(const TQParagraphDirection* direction) {
    // Compares pointers, so only the object rightToLeft() returns counts as right-to-left; any
    // other direction, null included, passes false.
    if (const Ref<const TQCellSpec> cell = spec(true))
        tableOwner_->setDirectionForCellSender(direction == TQParagraphDirection::rightToLeft(), *cell, *this);
}

void TQTableCellEditor::addRow() {
    if (const Ref<const TQCellSpec> cell = spec(true)) tableOwner_->addRowToTableWithCellSender(*cell, *this);
}

void TQTableCellEditor::addColumn() {
    if (const Ref<const TQCellSpec> cell = spec(true)) tableOwner_->addColumnToTableWithCellSender(*cell, *this);
}

void TQTableCellEditor::selectRow() {
    // Selecting changes no content, so no edit is announced.
    if (const Ref<const TQCellSpec> cell = spec(false)) tableOwner_->selectRowForCell(*cell);
}

void TQTableCellEditor::selectColumn() {
    if (const Ref<const TQCellSpec> cell = spec(false)) tableOwner_->selectColumnForCell(*cell);
}

void TQTableCellEditor::selectAllCells() {
    if (const Ref<const TQCellSpec> cell = spec(false)) tableOwner_->selectAllForCell(*cell);
}

}  // namespace kavrit
