// The document window's find strip and the commands that reach it.
#include "app/window/TQKavritDocumentWindow.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQEditorProtocols.h"
#include "editing/multipart/TQMultipartEditor.h"

#include <QApplication>

namespace kavrit {

void TQKavritDocumentWindow::setupFindCommands() {
    windowCommands_.addCommand(TQCommandId::ShowFindPanel, [this] { showFindPanel(); });
    windowCommands_.addCommand(TQCommandId::FindNext, [this] { findStrip_->findNext(); });
    windowCommands_.addCommand(TQCommandId::FindPrevious, [this] { findStrip_->findPrevious(); });
    windowCommands_.addCommand(TQCommandId::UseSelectionForFind, [this] {
        findStrip_->loadFindString(document_->documentModel().selectionAsFlattenedString(0));
    });
    windowCommands_.addCommand(TQCommandId::ScrollToSelection, [this] {
        TQMultipartEditor& editor = document_->documentModel().editor();
        if (const Ref<const TQDocumentTextRange> range = editor.currentDocumentTextRange())
            editor.selectDocumentTextRange(range.get(), kTQScrollAlways);
        closeFindStrip();
    });
    // While the find field has the focus its own Edit commands come first.
    findFieldFocus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        TQRegexEditor& field = findStrip_->findEditor();
        chain_.setResponder(TQResponderChain::Link::FrontEditor, now == &field ? &field.editCommands() : nullptr);
    });
}

void TQKavritDocumentWindow::showFindPanel() {
    if (!split_->findStripVisible()) {
        findStrip_->resize(split_->width(), findStrip_->height());
        split_->setFindStripVisible(true);
        findStrip_->show();
    }
    findStrip_->focusFindField();
}

void TQKavritDocumentWindow::closeFindStrip() {
    split_->findStripWantsToClose(findStrip_, true);
    focusOnTextView();
}

bool TQKavritDocumentWindow::plainFindStripFind(const TQFindAction& action, bool backwards) {
    return document_->documentModel().find().findNextOccurrenceOfRegex(
        {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
        backwards);
}

std::uint64_t TQKavritDocumentWindow::plainFindStripReplaceAll(const TQFindAction& action) {
    // The typing still open becomes its own step, so that one undo takes back exactly the
    // replacements.
    document_->flushPendingEdits();
    return document_->documentModel().find().replaceAllOccurrencesOfRegex(
        {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
        *action.replaceExpression(), nullptr);
}

}  // namespace kavrit
