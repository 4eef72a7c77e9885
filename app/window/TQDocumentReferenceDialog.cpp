/*
 * Builds a blank cross-reference and runs the modal dialog that edits one against a document
 * model. The dialog gets its inputs from the model and the shared format manager, and the edited
 * reference is handed back without being put into the text, which is left to the caller.
 */
#include "app/window/TQDocumentReferenceDialog.h"

#include "app/window/TQDocumentCommands.h"

#include "app/autotitleui/TQReferenceEditDialog.h"
#include "app/autotitleui/TQXrefFormatManager.h"

#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "maps/TQDocumentFlow.h"
#include "maps/TQXRefMapConcrete.h"

#include "model/strings/TQString.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

namespace kavrit {

Ref<const TQReference> TQNewReferenceForInsertion(TQKavritDocumentModel& model) {
    const Ref<const TQReferenceFormat> format =
        TQXrefFormatManager::sharedManager().defaultReferenceFormat(model.textModel().styleEnvironment().get());
    // The unique ID is generated on each call, so make one reference per insertion instead of
    // reusing an earlier one.
    return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QString(), format, TQReference::generateReferenceUniqueID(), TQReference::kDefaultModelStringLength);
}

Ref<const TQReference> TQRunReferenceDialog(TQKavritDocumentModel& model, const TQReference& reference,
                                            QWidget* parent) {
    TQEditableTextModel& text = model.textModel();
    // Several inputs are bare pointers, so the maps, the style environment and the format manager
    // must stay alive until the dialog returns.
    TQReferenceEditInputs inputs{.xrefMap = model.xrefMap().get(),
                                 .autotitleMap = &model.documentFlow().documentAutotitleMap(),
                                 .documentString = Ref<const AttributedString>(model.textWrapper().text()),
                                 .styleEnvironment = text.styleEnvironment().get(),
                                 .formats = &TQXrefFormatManager::sharedManager()};
    // The format field runs in the direction of the paragraph at the selection.
    bool rightToLeft = false;
    // Without an editor, attributes or a paragraph direction among them, the field stays left to
    // right.
    if (TQTextEditor* editor = model.editor().currentEventResponderEditor())
        if (const AttributedString::Attributes attributes = editor->selectionAttributes())
            if (const auto* direction = attributes->valueForKey<TQParagraphDirection>(xml_direction))
                rightToLeft = direction->isRTL();
    const TQPalettesBlockedScope blocked;
    const std::optional<TQReferenceEditResult> result =
        TQReferenceEditDialog::editReference(reference, std::move(inputs), rightToLeft, parent);
    // Leaving here, before the assignment below, is what keeps a cancelled dialog from changing
    // the model.
    if (!result || !result->reference) return nullptr;
    // An assignment of 0, or one without a part, means there is no target to give an ID to.
    if (result->extraAssignment != 0 && result->assignmentPart)
        model.performExtraAssignment(result->extraAssignment, *result->assignmentPart, result->assignmentLocation,
                                     result->assignmentTargetID);
    return result->reference;
}

}  // namespace kavrit
