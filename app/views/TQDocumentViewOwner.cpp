// The document view owner's defaults over the document model.

#include "app/views/TQDocumentViewOwner.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "base/TQUndoManager.h"

namespace kavrit {

TQMultipartEditor& TQDocumentViewOwner::multipartEditor() { return documentModel().editor(); }

void TQDocumentViewOwner::undo() { documentModel().undoManager().undo(); }

void TQDocumentViewOwner::redo() { documentModel().undoManager().redo(); }

bool TQDocumentViewOwner::canUndo() {
    TQNSUndoManager* manager = documentModel().undoManager().undoManager();
    return manager && manager->canUndo();
}

bool TQDocumentViewOwner::canRedo() {
    TQNSUndoManager* manager = documentModel().undoManager().undoManager();
    return manager && manager->canRedo();
}

TQRenderingDelegate* TQDocumentViewOwner::renderingDelegate() { return &documentModel(); }

Ref<const TQDocumentTextRange> TQDocumentViewOwner::currentDocumentTextRange() {
    return documentModel().currentDocumentTextRange();
}

}  // namespace kavrit
