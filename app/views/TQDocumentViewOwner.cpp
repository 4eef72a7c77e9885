// The document view owner's defaults over the document model.

#include "app/views/TQDocumentViewOwner.h"

#include "controller/TQKavritDocumentModel.h"

#include "model/strings/TQDocumentTextRange.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"

namespace kavrit {

TQMultipartEditor& TQDocumentViewOwner::multipartEditor() { return documentModel().editor(); }

// Without a current selection there is no place to make ready, so nothing is prepared. Otherwise
// the root offset of the selection is passed on, which for a selection inside a nested element is
// its place in the outermost text.
void TQDocumentViewOwner::prepareForTyping() {
    if (const Ref<const TQDocumentTextRange> selection = currentDocumentTextRange())
        documentModel().textWrapper().prepareForEditsAtOffset(selection->rootOffset());
}

void TQDocumentViewOwner::undo() { documentModel().undoManager().undo(); }

void TQDocumentViewOwner::redo() { documentModel().undoManager().redo(); }

bool TQDocumentViewOwner::canUndo() {
    // The document's undo manager wraps another one that may be null, and then there is nothing to
    // undo.
    TQNSUndoManager* manager = documentModel().undoManager().undoManager();
    return manager && manager->canUndo();
}

bool TQDocumentViewOwner::canRedo() {
    // As in canUndo, a missing inner manager answers false.
    TQNSUndoManager* manager = documentModel().undoManager().undoManager();
    return manager && manager->canRedo();
}

namespace {

constexpr std::int32_t kScrollWhenHidden = 1;

// Changing a table while no cell is being edited must not scroll the document, hence the first
// return. The current editor may be null even then, so it is checked as well.
void showCellSelection(TQMultipartEditor& editor) {
    if (!editor.isEditingTableCell()) return;
    if (TQCurrentEditor* current = editor.currentEditor()) current->scrollToShowSelection(kScrollWhenHidden);
}

}  // namespace

void TQDocumentViewOwner::setTableColumnsLeadingSpaceTableRangeDocumentPart(const std::vector<double>& widths,
                                                                            double leadingSpace, Range tableRange,
                                                                            const TQDocumentPart& part) {
    multipartEditor().setTableColumnsLeadingSpaceTableRangeDocumentPart(widths, leadingSpace, tableRange, part);
    // This comes after the change, because the new widths can move the edited cell. The editor is
    // asked for its current state only now.
    showCellSelection(multipartEditor());
}

void TQDocumentViewOwner::setTableRowHeightIndexTableRangeDocumentPart(double height, std::uint64_t index,
                                                                       Range tableRange, const TQDocumentPart& part) {
    multipartEditor().setTableRowHeightIndexTableRangeDocumentPart(height, index, tableRange, part);
    // As with the columns, a new row height can push the edited cell out of view, so the scroll
    // follows the change.
    showCellSelection(multipartEditor());
}

void TQDocumentViewOwner::navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part,
                                                                          TQTextLocation location) {
    // The model answers false when it could not navigate, and the beep is then the user's only
    // sign from here.
    if (!documentModel().navigateToReferenceToTargetInlineInDocumentPart(part, location)) TQSystemBeep();
}

void TQDocumentViewOwner::navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) {
    if (!documentModel().navigateToReferenceToTargetFloatingInDocumentPart(part)) TQSystemBeep();
}

TQRenderingDelegate* TQDocumentViewOwner::renderingDelegate() { return &documentModel(); }

Ref<const TQDocumentTextRange> TQDocumentViewOwner::currentDocumentTextRange() {
    return documentModel().currentDocumentTextRange();
}

}  // namespace kavrit
