// The text area editor's answers to its table, cell, inline and attribute editors. Every table
// command that names a cell works on a table string adapter made for it over the field's text and
// dropped at its end; its write-back is one edit.

#include "app/views/TQTextAreaEditor.h"

#include "editing/tables/TQTableStringAdapter.h"
#include "editing/tables/TQTableUIClient.h"

#include "model/strings/TQDocumentPart.h"

#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQStyleEnvironment.h"

#include "base/TQTriggersDisabled.h"
#include "base/TQUndoManager.h"

namespace kavrit {

// Carries out what the nested editors ask of the text area editor, either by changing the field's
// text or by passing the question to owner_. For table commands, beginTableEdit() finds the table,
// the command works on its representation through TableEdit, and
// madeChangesInTableRepresentation() writes the result back. Cells arrive counted from the field's
// start, are used inside an edit counted from the table's start, and need the table offset added
// again before they go to switchToTableCell(). Calls that switch editors can change current_, so
// the code tests it again before it uses the cell editor.
struct TQTextAreaEditor::TableEdit {
    TQTableStringAdapter adapter;
    // The cell counted from the table's start.
    Ref<const TQCellSpec> cell;

    TQEditableTable& table() { return *adapter.tableRepresentation(); }
    std::uint64_t tableOffset() const { return adapter.tableDocumentTextRange()->fineRange().location; }
};

// Finds the table from the cell's offset and opens an adapter over its range. Null means that no
// table stands there, and callers return without a change.
std::unique_ptr<TQTextAreaEditor::TableEdit> TQTextAreaEditor::beginTableEdit(const TQCellSpec& cell) {
    const Range run = mainFlowString_.getTableRangeAtOffset(cell.tableOffset());
    if (run.length == 0) return nullptr;
    return std::unique_ptr<TableEdit>(
        new TableEdit{TQTableStringAdapter(Ref<TQString>(&mainFlowString_),
                                           TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                               TQDocumentPart::mainColumnPart(), run)),
                      cell.cellSpecBySubtractingTableOffset(run.location)});
}

// Runs one change and writes it back. The change is called before this method returns, so the
// lambdas below may capture their arguments by reference. It is not called when no table is found.
// The cell it receives is relative to the table, unlike the one passed in.
void TQTextAreaEditor::runTableEdit(const TQCellSpec& cell,
                                    const std::function<void(TQEditableTable&, const TQCellSpec&)>& change) {
    const std::unique_ptr<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    change(edit->table(), *edit->cell);
    edit->adapter.madeChangesInTableRepresentation();
}

// ---- TQTableEditorOwner

TQAutotitleSetup* TQTextAreaEditor::autotitleSetup() { return owner_.autotitleSetupForTextAreaEditor(*this); }

TQTextVariableProvider* TQTextAreaEditor::getTextVariableProvider() {
    return owner_.textVariableProviderForTextAreaEditor(*this);
}

void TQTextAreaEditor::splitCellHorizontallySender(const TQCellSpec& cell, bool horizontally, TQCurrentEditor&) {
    // Does not go through runTableEdit(), because the grid rectangle returned by the split is
    // needed after the write-back.
    const std::unique_ptr<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    // The same cell is given as start and end, so the split covers one cell and not a range.
    const TQGridRect rect = horizontally ? edit->table().splitCellsHorizontallyFromStart(*edit->cell, *edit->cell)
                                         : edit->table().splitCellsVerticallyFromStart(*edit->cell, *edit->cell);
    // The write-back comes before the new location is looked up, since that lookup has to find the
    // split cells in the field's text.
    edit->adapter.madeChangesInTableRepresentation();
    TQCellSpecRef start, end;
    edit->table().getSpecsForGridRect(rect, start, end);
    // Without a first cell, or with no cell being edited, there is no editor to move and the split
    // stands as made.
    if (!start || !currentTableCell_) return;
    // The cell editor now edits the first cell of the split.
    if (const auto location = tableCellLocationForCellSpec(*start->cellSpecByAdditingTableOffset(edit->tableOffset())))
        currentTableCell_->setTableCellLocation(TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, *location)));
}

void TQTextAreaEditor::setDirectionForCellSender(bool rightToLeft, const TQCellSpec& cell, TQCurrentEditor&) {
    // The direction belongs to the whole table. The cell serves to find that table and is ignored
    // after that.
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec&) {
        table.setTableDirection(TQParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft));
    });
}

void TQTextAreaEditor::addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) {
    runTableEdit(cell, [](TQEditableTable& table, const TQCellSpec& rel) {
        // A merged cell can cover several rows. If it covers rows 2 and 3, MaxY is 4 and the
        // search for the insertion row starts from 3, its last row.
        const TQGridRect g = table.getUnionGridRectForStart(rel, rel);
        table.insertRowAtRowIndex(table.findNextInsertionRowWithRowIndex(TQGridRectMaxY(g) - 1));
    });
}

void TQTextAreaEditor::addColumnToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) {
    runTableEdit(cell, [](TQEditableTable& table, const TQCellSpec& rel) {
        // Works on columns as the row command does on rows: the search starts from the last column
        // the cell covers.
        const TQGridRect g = table.getUnionGridRectForStart(rel, rel);
        table.insertColumnAtColumnIndex(table.findNextInsertionColumnWithColumnIndex(TQGridRectMaxX(g) - 1));
    });
}

void TQTextAreaEditor::setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                                const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        // The borders arrive packed in one integer and are unpacked here. The cell is both ends of
        // the selection, so the command touches one cell's borders. The width and colour commands
        // below work the same way.
        table.setCellBorderTypeForSelectionStart(rel, rel, type, TQSelectedBorders::unpack(borders));
    });
}

void TQTextAreaEditor::setCellBorderWidthSelectedBordersCellSpec(double width, std::uint32_t borders,
                                                                 const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        table.setCellBorderWidthForSelectionStart(rel, rel, width, TQSelectedBorders::unpack(borders));
    });
}

void TQTextAreaEditor::setCellBorderColorSelectedBordersCellSpec(const TQColorValue* color, std::uint32_t borders,
                                                                 const TQCellSpec& cell) {
    runTableEdit(cell, [&](TQEditableTable& table, const TQCellSpec& rel) {
        table.setCellBorderColorForSelectionStart(rel, rel, color, TQSelectedBorders::unpack(borders));
    });
}

void TQTextAreaEditor::deleteAllMyCells(TQCurrentEditor&) {
    if (!tableModel_) return;
    // The range is read before the removal, while the model still describes the table.
    const Range range = tableModel_->tableDocumentTextRange()->fineRange();
    // Change tracking is optional: with no provider, the author is null and deletions are not
    // hidden.
    TQTrackChangesInfoProvider* info = trackChangesInfoProvider();
    const TQTrackChangesDisplayMode* mode = info ? info->trackChangesDisplayMode() : nullptr;
    // The triggers stay off across both the removal and the switch, so the table editor does not
    // react to a half-finished state. tableEditor_ is used again after switchToMainFlow(), so that
    // call must leave the object in place.
    tableEditor_->disableEditorTriggers();
    const Range removed = mainFlowString_.removeCharactersInRange(range, info ? info->changeAuthor() : nullptr,
                                                                  mode && mode->shouldHideDeletions(), false);
    switchToMainFlow();
    tableEditor_->enableEditorTriggers();
    // The caret goes to the end of the range the removal returned: {40, 0} puts it at 40, {40, 3}
    // at 43. The switch above makes the text editor the one that receives it.
    if (TQTextEditor* editor = currentEventResponderEditor()) editor->setSelectedRange({MaxRange(removed), 0});
}

void TQTextAreaEditor::adjustForTableEditorStatus(TQCurrentEditor&) { owner_.adjustStatusForTextAreaEditor(*this); }

// Selects from one cell outward. The table editor must be current and the cell clicked first,
// because the selection command passed in takes no cell and starts from the selection it finds.
void TQTextAreaEditor::selectCellsOfCell(const TQCellSpec& cell, void (TQTableUIClient::*select)()) {
    // Holds a reference for the length of the call, as the cell may belong to an editor that the
    // switch replaces.
    const Ref<const TQCellSpec> kept(&cell);
    switchToTableWithACellAtOffset(kept->tableOffset());
    tableEditor_->userClickedCell(*kept);
    (tableEditor_.get()->*select)();
}

void TQTextAreaEditor::selectRowForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectRow);
}

void TQTextAreaEditor::selectColumnForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectColumn);
}

void TQTextAreaEditor::selectAllForCell(const TQCellSpec& cell) {
    selectCellsOfCell(cell, &TQTableUIClient::selectAllCells);
}

// Pastes through the table editor, since the content may cover more than the cell being edited,
// then returns to that cell.
bool TQTextAreaEditor::pasteFromPasteboardForCell(TQPasteboard& pasteboard, const TQCellSpec& cell) {
    // Kept alive across two editor switches, as the cell is needed again at the end.
    const Ref<const TQCellSpec> kept(&cell);
    switchToTableWithACellAtOffset(kept->tableOffset());
    tableEditor_->selectAllCellsStaringFrom(*kept);
    const bool pasted = tableEditor_->pasteFromPasteboard(pasteboard, false);
    // Runs whether or not the paste succeeded, so a failed paste also ends in the cell where it
    // began.
    switchToTableCell(*kept);
    return pasted;
}

TQStyleSet* TQTextAreaEditor::styleSet() {
    // There may be no style environment, and then there is no style set either.
    TQStyleEnvironment* environment = styleEnvironment();
    return environment ? environment->styleSet().get() : nullptr;
}

TQStyleEnvironment* TQTextAreaEditor::styleEnvironment() { return owner_.styleEnvironmentForTextAreaEditor(*this); }

TQXRefMap* TQTextAreaEditor::getReferenceResolver() { return owner_.referenceResolverForTextAreaEditor(*this); }

TQTrackChangesInfoProvider* TQTextAreaEditor::trackChangesInfoProvider() {
    return owner_.trackChangesInfoProviderForTextAreaEditor(*this);
}

void TQTextAreaEditor::willPerformEdit() { owner_.willPerformEditForTextAreaEditor(*this); }

void TQTextAreaEditor::showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) {
    owner_.showLockedStyleSetAlertForTextAreaEditor(*this);
}

bool TQTextAreaEditor::editStyleStyleSetForTableEditor(TQStyle& style, TQStyleSet& styleSet, TQCurrentEditor&) {
    return owner_.editStyleInStyleSetForTextAreaEditor(style, styleSet, *this);
}

TQSpellCheckerService* TQTextAreaEditor::spellCheckerForTableEditor(TQCurrentEditor&) {
    return owner_.spellCheckerForTextAreaEditor(*this);
}

const TQStrikeContainerProvider* TQTextAreaEditor::partContainerProviderForTableEditor(const TQCurrentEditor&) {
    return owner_.mainFlowContainerProviderForTextAreaEditor(*this);
}

// ---- Cell to cell

void TQTextAreaEditor::switchToNextCell(const TQCellSpec& cell) {
    // The edit holds its own relative cell, so the argument is not needed once the switch begins.
    const std::unique_ptr<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    TQCellSpecRef next = edit->table().getNextCell(*edit->cell);
    if (!next) {
        // The last cell: a new row, and its first cell.
        edit->table().addRow();
        // The new row has to be in the field's text before switchToTableCell() looks for a cell
        // there. The search is then repeated from the same cell and can find the row just added.
        edit->adapter.madeChangesInTableRepresentation();
        next = edit->table().getNextCell(*edit->cell);
    }
    if (!next) return;
    switchToTableCell(*next->cellSpecByAdditingTableOffset(edit->tableOffset()));
    // The switch may not end in a cell editor. Without this test the lines below would act on an
    // editor that is not current.
    if (current_ != Kind::TableCell) return;
    // Selects the cell's contents so that the next typed text replaces them, then brings the cell
    // into view.
    tableCellEditor_->textEditor().selectAll();
    tableCellEditor_->scrollToShowCell();
}

void TQTextAreaEditor::switchToPreviousCell(const TQCellSpec& cell) {
    // The table is only read here, so there is no write-back.
    const std::unique_ptr<TableEdit> edit = beginTableEdit(cell);
    if (!edit) return;
    // With no previous cell the editor stays where it is. Unlike the forward direction, this one
    // adds no row.
    const TQCellSpecRef previous = edit->table().getPrevCellRollOver(*edit->cell, false);
    if (!previous) return;
    switchToTableCell(*previous->cellSpecByAdditingTableOffset(edit->tableOffset()));
    if (current_ != Kind::TableCell) return;
    tableCellEditor_->textEditor().selectAll();
    tableCellEditor_->scrollToShowCell();
}

// Returns true when the key has been dealt with, even if no neighbouring cell could be entered.
// Without selected cells, or for another command, it returns false and the caller has to handle
// the key.
bool TQTextAreaEditor::performKeyOverSelectedCells(TQCommandId command) {
    // This list holds references to the cells, so they last through the editor switches below.
    const std::vector<TQCellSpecRef> cells =
        current_ == Kind::Table ? tableEditor_->selectedCells() : std::vector<TQCellSpecRef>{};
    if (cells.empty()) return false;
    // Tab leaves the selection from its last cell and backtab from its first. With cells 2 to 4
    // selected, tab goes to 5 and backtab to 1.
    if (command == TQCommandId::InsertTab) {
        switchToNextCell(*cells.back());
    } else if (command == TQCommandId::InsertBacktab) {
        switchToPreviousCell(*cells.front());
    } else if (command == TQCommandId::InsertNewline) {
        // Return does not move on: it opens the first selected cell for editing.
        switchToTableCell(*cells.front());
        if (current_ != Kind::TableCell) return true;
        tableCellEditor_->textEditor().selectAll();
        tableCellEditor_->scrollToShowCell();
    } else {
        return false;
    }
    return true;
}

bool TQTextAreaEditor::typeStringOverSelectedCells(const QString& string, const TQTextLanguage* language) {
    // Reuses the Return path, which opens the first selected cell with its contents selected, so
    // the string replaces them. The other selected cells are left alone. The result is true even
    // when no cell editor came up and nothing was typed.
    if (!performKeyOverSelectedCells(TQCommandId::InsertNewline)) return false;
    if (current_ == Kind::TableCell) tableCellEditor_->textEditor().typeStringAtSelection(string, language);
    return true;
}

// ---- TQInlineElementEditorOwner

void TQTextAreaEditor::deleteInlineElementForEditor(TQCurrentEditor&) {
    // The current location lies inside the inline element. Stepping out gives the place of the
    // element itself in the text around it.
    const TQTextLocation location = TQTextLocationStepOutOfInline(currentTextLocationRange().location);
    Range removed{0, 0};
    TQTextLocation caret;
    {
        // Triggers are off until the end of this block, so the removal and the new caret position
        // are seen together. lastInlineDeletion_ is set after they are back on.
        const TQTriggersDisabled triggers(*this);
        TQTrackChangesInfoProvider* info = trackChangesInfoProvider();
        const TQTrackChangesDisplayMode* mode = info ? info->trackChangesDisplayMode() : nullptr;
        // The element stands in the field's text or in a cell's contents, written back into its table.
        TQString* holder = &mainFlowString_;
        Ref<TQTableCellStringModel> cell;
        // For an element in a cell the offset counts within the cell's contents, so the removal
        // must go to the cell's string and not to the field's.
        if (location.inTableCell) {
            cell = makeRef<TQTableCellStringModel>(TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                                                       TQDocumentPart::mainColumnPart(), location),
                                                   Ref<TQString>(&mainFlowString_));
            holder = cell->provideStringModelForObject(nullptr);
        }
        // An element takes up one character, hence the length of 1 in the removal.
        const std::uint64_t fine = TQTextLocationGetFineOffset(location);
        if (holder)
            removed = holder->removeCharactersInRange({fine, 1}, info ? info->changeAuthor() : nullptr,
                                                      mode && mode->shouldHideDeletions(), false);
        caret = TQTextLocationMakeByChangingFineOffset(MaxRange(removed), location);
        // Lets go of the cell's string model before the selection is set, so that no model is
        // still open over the field's text when the editors switch.
        cell = nullptr;
        selectTextLocationRange(TQTextLocationRangeMake(0, caret));
    }
    // Records the start of the removed range and a 1 when the returned range is empty. For {12, 0}
    // the caret is 12 and the record {12, 1}; for {12, 1} the caret is 13 and the record {12, 0}.
    lastInlineDeletion_ = {TQTextLocationGetFineOffset(caret) - removed.length, removed.length == 0 ? 1u : 0u};
}

void TQTextAreaEditor::adjustToEditorStatus(TQCurrentEditor&) { owner_.adjustStatusForTextAreaEditor(*this); }

TQUndoManager* TQTextAreaEditor::undoManager() { return owner_.undoManagerForTextAreaEditor(*this); }

void TQTextAreaEditor::editInlineElementForEditor(TQCurrentEditor&) {
    owner_.editGraphicElementAtLocationForTextAreaEditor(*currentDocumentTextRange(), *this);
}

void TQTextAreaEditor::insertImageForEditor(TQCurrentEditor&) { owner_.insertImageForTextAreaEditor(*this); }

void TQTextAreaEditor::switchToWrappableInlineForEditor(TQCurrentEditor&) {
    // The switch needs the element's own place in the text, while the current location points
    // inside the element.
    switchToWrappableInlineAtTextLocation(TQTextLocationStepOutOfInline(currentTextLocationRange().location));
}

void TQTextAreaEditor::switchToNormalInlineForEditor(TQCurrentEditor&) {
    switchToInlineAtTextLocation(TQTextLocationStepOutOfInline(currentTextLocationRange().location));
}

Size TQTextAreaEditor::limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor&) {
    return owner_.limitingSizeForInlineObjectForTextAreaEditor(*this);
}

// ---- TQAttributesEditorOwner

void TQTextAreaEditor::adjustStatusForAttributeEditor(TQAttributesEditor&) {
    // The attribute editor has no status of its own to report here, so the request goes to
    // whichever editor is current.
    if (TQCurrentEditor* editor = currentEditor()) editor->triggerStatusAdjust();
}

TQString* TQTextAreaEditor::stringModelForAttributesEditorWillEdit(TQAttributesEditor&, bool) {
    // The attributes of an inline are stored in the string that contains it. Both the kind and the
    // adaptor are tested, because an adaptor may exist while another editor is current. Null means
    // there is no string to edit.
    if (current_ == Kind::WrappableInline && wrappableInlineAdaptor_)
        return &wrappableInlineAdaptor_->containerString();
    if (current_ == Kind::Inline && inlineAdaptor_) return &inlineAdaptor_->containerString();
    return nullptr;
}

Range TQTextAreaEditor::selectionRangeForAttributesEditor(TQAttributesEditor&) {
    // Chooses the adaptor by the same tests as stringModelForAttributesEditorWillEdit(). The two
    // must agree, as the offset returned here counts in the string returned there.
    const TQInlineElementAdaptor* adaptor = current_ == Kind::WrappableInline ? wrappableInlineAdaptor_.get()
                                            : current_ == Kind::Inline        ? inlineAdaptor_.get()
                                                                              : nullptr;
    // kNotFound tells the attributes editor that no inline is selected, which an offset of 0 could
    // not do.
    if (!adaptor) return {kNotFound, 0};
    return {TQTextLocationGetFineOffset(adaptor->inlineElementTextLocation()), 0};
}

void TQTextAreaEditor::leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) {
    if (TQUndoManager* manager = undoManager()) manager->leaveOpen();
}

void TQTextAreaEditor::showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) {
    owner_.showLockedStyleSetAlertForTextAreaEditor(*this);
}

bool TQTextAreaEditor::editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet,
                                                              TQAttributesEditor&) {
    return owner_.editStyleInStyleSetForTextAreaEditor(style, styleSet, *this);
}

}  // namespace kavrit
