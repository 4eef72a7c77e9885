// Autotitle levels of paragraphs and the table of contents.

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/TQKavritDocument.h"

#include "editing/TQTextEditor.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"

#include <QCoreApplication>

namespace kavrit {

bool TQDocumentReviewCommands::canInsertTOC() const {
    if (!document_.editingEnabled()) return false;
    // Not while the editor holds a selection it could cut.
    const TQTextEditor* text = model().editor().currentEventResponderEditor();
    return !(text && text->hasSelection());
}

void TQDocumentReviewCommands::insertTOC() {
    const Ref<const TQDocumentTextRange> current = model().currentDocumentTextRange();
    if (!current || current->documentPart()->type() != kDP_MainColumn || current->fineRange().length != 0)
        return panels_->beep();
    if (model().insertTOC()) return;
    panels_->alert(QCoreApplication::translate("TQKavritDocument", "Can't create Table of Contents"),
                   QCoreApplication::translate("TQKavritDocument",
                                               "There are no Auto-titles in this document checked to include in the "
                                               "TOC. A Table of Contents will not be created."),
                   window());
}

void TQDocumentReviewCommands::registerAutotitleCommands() {
    add(
        QStringLiteral("kavritInsertTOC:"), [this] { insertTOC(); }, [this] { return canInsertTOC(); });
}

}  // namespace kavrit
