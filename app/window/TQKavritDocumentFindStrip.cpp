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
    windowCommands_.addCommand(TQCommandId::UseSelectionForFind,
                               [this] { findStrip_->loadFindExpressionFromSelection(); });
    windowCommands_.addCommand(TQCommandId::ScrollToSelection, [this] {
        TQMultipartEditor& editor = document_->documentModel().editor();
        if (const Ref<const TQDocumentTextRange> range = editor.currentDocumentTextRange())
            editor.selectDocumentTextRange(range.get(), kTQScrollAlways);
        closeFindStrip();
    });
    // While a field of the strip has the focus its own Edit commands come first.
    findFieldFocus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        TQRegexEditor* field = nullptr;
        for (TQRegexEditor* candidate : {static_cast<TQRegexEditor*>(&findStrip_->findEditor()),
                                         static_cast<TQRegexEditor*>(&findStrip_->replaceEditor())})
            if (now == candidate) field = candidate;
        chain_.setResponder(TQResponderChain::Link::FrontEditor, field ? &field->editCommands() : nullptr);
    });
}

void TQKavritDocumentWindow::showFindPanel() {
    if (!split_->findStripVisible()) {
        findStrip_->setModeFromDefault();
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

bool TQKavritDocumentWindow::findStripFind(const TQFindAction& action, bool backwards) {
    return document_->documentModel().find().findNextOccurrenceOfRegex(
        {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
        backwards);
}

bool TQKavritDocumentWindow::findStripReplace(const TQFindAction& action) {
    return document_->documentModel().find().replaceWithRegex(*action.replaceExpression(), nullptr);
}

std::uint64_t TQKavritDocumentWindow::findStripReplaceAll(const TQFindAction& action,
                                                          TQOperationProgressNotifier* progress) {
    // The typing still open becomes its own step, so that one undo takes back exactly the
    // replacements.
    document_->flushPendingEdits();
    return document_->documentModel().find().replaceAllOccurrencesOfRegex(
        {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
        *action.replaceExpression(), nullptr, progress);
}

QString TQKavritDocumentWindow::findStripSelectionAsString() {
    return document_->documentModel().selectionAsFlattenedString(0);
}

}  // namespace kavrit
