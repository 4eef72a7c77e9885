// The document window's find strip and the commands that reach it.
#include "app/window/TQKavritDocumentWindow.h"

#include "app/styleui/TQStyleSetManager.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "document/TQEditableTextModel.h"

#include "editing/TQEditorProtocols.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include <QApplication>

namespace kavrit {

// Fills windowCommands_ and then reads two actions back from commands_, so findSearch_, commands_
// and document_ must be set before this is called or a command is used. The strip itself need not
// exist yet: ShowFindPanel makes it on first use.
void TQKavritDocumentWindow::setupFindCommands() {
    windowCommands_.addCommand(TQCommandId::ShowFindPanel, [this] { showFindPanel(); });
    // Nothing to find, nothing to do: the menus' items and the strip's buttons are disabled.
    const auto validateFind = [this] { return TQCommandValidation{.enabled = !findSearch_->findRegex()->isEmpty()}; };
    windowCommands_.addCommand(
        TQCommandId::FindNext, [this] { findSearch_->findNext(true); }, validateFind);
    windowCommands_.addCommand(
        TQCommandId::FindPrevious, [this] { findSearch_->findNext(false); }, validateFind);
    QAction* next = commands_->action(TQCommandId::FindNext);
    QAction* previous = commands_->action(TQCommandId::FindPrevious);
    // The registry goes before the search: it is the context.
    TQCommandRegistry* registry = commands_.get();
    // The enabled state depends on the find expression alone, so a change in the search
    // revalidates just these two actions. The lambda captures plain pointers, which is why the
    // connection has to end with the registry.
    connect(findSearch_.get(), &TQFindStripSearch::changed, registry, [registry, next, previous] {
        registry->validateActions({next, previous});
    });
    // The signal reports later changes only; this call sets the state the two actions start with.
    registry->validateActions({next, previous});
    windowCommands_.addCommand(TQCommandId::ShowFindSetWindow, [] { TQFindSetWindow::sharedWindow().showWindow(); });
    // A caret gives nothing to find: the item is disabled.
    windowCommands_.addCommand(
        TQCommandId::UseSelectionForFind, [this] { findSearch_->loadFindExpressionFromSelection(); },
        [this] {
            // The editor may have no text range at all, so null is tested before the length.
            const Ref<const TQDocumentTextRange> range = document_->documentModel().editor().currentDocumentTextRange();
            return TQCommandValidation{.enabled = range && range->length() > 0};
        });
    windowCommands_.addCommand(TQCommandId::ScrollToSelection, [this] {
        TQMultipartEditor& editor = document_->documentModel().editor();
        // Selecting the range that is already selected changes nothing in the selection; it is
        // done for the scroll. Without a range the scroll is skipped, but the strip still closes.
        if (const Ref<const TQDocumentTextRange> range = editor.currentDocumentTextRange())
            editor.selectDocumentTextRange(range.get(), kTQScrollAlways);
        closeFindStrip();
    });
    // While a field of the strip has the focus its own Edit commands come first; while the focus
    // is in the outline pane, the pane's commands.
    findFieldFocus_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Qt passes a null widget when the application loses the focus. It matches neither field,
        // so field stays null and the decision falls to the outline pane.
        TQRegexEditor* field = nullptr;
        if (findStrip_)
            for (TQRegexEditor* candidate : {static_cast<TQRegexEditor*>(&findStrip_->findEditor()),
                                             static_cast<TQRegexEditor*>(&findStrip_->replaceEditor())})
                if (now == candidate) field = candidate;
        TQCommandResponder* front = field ? &field->editCommands() : nullptr;
        if (!front && outlinePane_) front = outlinePane_->commandsForFocusWidget(now);
        // Set on every focus change, also with null, so that the commands of a field that lost the
        // focus do not stay in front of the window's.
        chain_.setResponder(TQResponderChain::Link::FrontEditor, front);
    });
}

// Makes the strip on the first call and returns the same one afterwards. Until then findStrip_ is
// null, which the focus handler tests for; code that uses findStrip_ directly has to come after a
// call of this.
TQFindStripController& TQKavritDocumentWindow::findStrip() {
    if (!findStrip_) {
        findStrip_ = new TQFindStripController(*findSearch_);
        findStrip_->setFindCommandActions(commands_->action(TQCommandId::FindNext),
                                          commands_->action(TQCommandId::FindPrevious));
        findStrip_->setContainer(split_);
        split_->setFindStrip(findStrip_);
    }
    return *findStrip_;
}

// A hidden strip takes its mode from the default and the split's present width before it shows.
// One that is already open keeps its mode and size and just gets the focus, so repeating the
// command does not undo the user's choice of mode.
void TQKavritDocumentWindow::showFindPanel() {
    TQFindStripController& strip = findStrip();
    if (!split_->findStripVisible()) {
        strip.setModeFromDefault();
        strip.resize(split_->width(), strip.height());
        split_->setFindStripVisible(true);
        strip.show();
    }
    strip.focusFindField();
}

// The order matters: showFindPanel makes the strip that the following lines use directly, and it
// may set the mode from the default, which would replace Expanded if it ran later.
void TQKavritDocumentWindow::openFindActionInFindStrip(const TQFindAction& action, const QString& actionID,
                                                       const QString& setID) {
    show();
    raise();
    activateWindow();
    showFindPanel();
    // The action's replace side needs the expanded strip.
    findStrip_->setMode(TQFindStripController::Expanded);
    findStrip_->loadFindAction(action, actionID, setID);
}

// The focus goes back to the text, so typing continues there instead of in a field that is going
// away.
void TQKavritDocumentWindow::closeFindStrip() {
    split_->findStripWantsToClose(findStrip_, true);
    focusOnTextView();
}

namespace {

// The side's attributes when it searches (sets) any; null otherwise.
Ref<const Dictionary> searchedAttributes(const Ref<Dictionary>& attributes) {
    return hasNonNullCharacterAttributes(*attributes) ? Ref<const Dictionary>(attributes) : nullptr;
}

// The action's find side, its attributes resolved in the document's styles.
TQDocumentFind::FindRequest findRequest(const TQFindAction& action, const TQFindActionStyleScope& styles) {
    // Find, match count and replace all build their request here, so the number shown and the
    // matches replaced follow from the same expression, attributes, options and location.
    return {.regex = action.findExpression(),
            .attributes = searchedAttributes(action.resolvedFindAttributes(styles.styleSet.get(), styles.environment)),
            .options = action.matchOptions(),
            .location = action.matchLocation()};
}

}  // namespace

Ref<TQStyleSet> TQKavritDocumentWindow::findStripStyleSet() {
    return document_->documentModel().textModel().styleSet();
}

TQFindActionStyleScope TQKavritDocumentWindow::findStripStyleScope() {
    // The environment is a plain pointer that the scope does not own, so the scope is built anew
    // for each operation and should not be kept beyond it.
    TQFindActionStyleScope scope{.styleSet = findStripStyleSet(),
                                 .environment = document_->documentModel().textModel().styleEnvironment().get()};
    // Asks for the manager only if it was made already, so a search does not create it. Without
    // one globalStyleSetNamed stays empty, and whoever calls it must test it first.
    if (TQStyleSetManager* sets = TQStyleSetManager::sharedManagerIfMade())
        scope.globalStyleSetNamed = [sets](const QString& name) {
            return sets->styleSetWithNameMustReturn(name, true);
        };
    return scope;
}

bool TQKavritDocumentWindow::findStripFind(const TQFindAction& action, bool backwards) {
    return document_->documentModel().find().findNextOccurrenceOfRegex(findRequest(action, findStripStyleScope()),
                                                                       backwards);
}

std::uint64_t TQKavritDocumentWindow::findStripMatchCount(const TQFindAction& action) {
    const TQDocumentFind::FindRequest request = findRequest(action, findStripStyleScope());
    // Location is a set of bits: a request limited to the selection counts as 0 whatever other
    // bits are set with it, and the document is not searched.
    if (request.location & kTQMatchLocationSelection) return 0;
    return document_->documentModel().find().findAllRegex(request, *TQDocumentTextRange::zeroRange()).size();
}

bool TQKavritDocumentWindow::findStripReplace(const TQFindAction& action) {
    // Only the replace side is resolved. No find request is passed, so a find must have settled
    // beforehand what gets replaced.
    const Ref<const Dictionary> replace = searchedAttributes(action.resolvedReplaceAttributes(findStripStyleScope()));
    return document_->documentModel().find().replaceWithRegex(*action.replaceExpression(), replace.get());
}

std::uint64_t TQKavritDocumentWindow::findStripReplaceAll(const TQFindAction& action,
                                                          TQOperationProgressNotifier* progress) {
    // The typing still open becomes its own step, so that one undo takes back exactly the
    // replacements.
    document_->flushPendingEdits();
    const TQFindActionStyleScope styles = findStripStyleScope();
    // The local reference keeps the dictionary alive during the call below, which gets a bare
    // pointer. Both sides are resolved with the one scope made above.
    const Ref<const Dictionary> replace = searchedAttributes(action.resolvedReplaceAttributes(styles));
    return document_->documentModel().find().replaceAllOccurrencesOfRegex(
        findRequest(action, styles), *action.replaceExpression(), replace.get(), progress);
}

QString TQKavritDocumentWindow::findStripSelectionAsString() {
    return document_->documentModel().selectionAsFlattenedString(0);
}

// ---- The document as the find sets window's client

QString TQKavritDocumentWindow::findSetClientName() const { return document_->displayName(); }

// Must be paired with didRunFindSet: otherwise the triggers stay disabled and the block on editing
// stays in place. The edits are flushed first, before that block is set.
void TQKavritDocumentWindow::willRunFindSet() {
    // The typing still open stays its own step; the run's change is one step after it.
    document_->flushPendingEdits();
    TQKavritDocumentModel& model = document_->documentModel();
    model.trackChanges().ensureCorrectTrackChangesMode();
    model.selectDocumentTextRange(TQDocumentTextRange::zeroRange().get(), kTQScrollWhenHidden, false);
    model.disableTriggers();
    document_->blockEditing();
    findSetRunning_ = true;
}

// Takes back the three states willRunFindSet set. The selection is not restored; it stays where
// the run left it.
void TQKavritDocumentWindow::didRunFindSet() {
    findSetRunning_ = false;
    document_->documentModel().enableTriggers();
    document_->unblockEditing();
}

TQFindSetRunInput TQKavritDocumentWindow::findSetRunInput() {
    TQKavritDocumentModel& model = document_->documentModel();
    const TQDocumentTrackChanges& changes = model.trackChanges();
    // The run gets an AttributedString object of its own, made from the wrapper's text, so its
    // result can be applied later in one go.
    return {.documentString = makeRef<AttributedString>(model.textWrapper().attributedString()),
            .autotitleSetup = model.autotitleSetup(),
            .changeAuthor = changes.changeAuthor(),
            .hideDeletions =
                changes.trackChangesDisplayMode() && changes.trackChangesDisplayMode()->shouldHideDeletions()};
}

TQFindActionStyleScope TQKavritDocumentWindow::findSetStyleScope() { return findStripStyleScope(); }

// A null string means there is nothing to apply: it returns before the text is touched, so no undo
// step is made.
void TQKavritDocumentWindow::applyFindSetResult(const TQFindSetRunResult& result) {
    if (!result.documentString) return;
    TQKavritDocumentModel& model = document_->documentModel();
    // The whole text is replaced first, because the cross-reference lengths updated next belong to
    // the new text.
    model.textWrapper().setStringWithUndo(*result.documentString);
    if (!result.xrefTargets.empty())
        model.textWrapper().updateXRefLengthsForTargets(result.xrefTargets, model.autotitleSetup(), nullptr);
    // Old positions mean nothing in the new text: a selection at 500 would lie past the end of a
    // text that shrank to 400 characters. The zero range is valid in any text.
    model.selectDocumentTextRange(TQDocumentTextRange::zeroRange().get(), kTQScrollWhenHidden, false);
}

}  // namespace kavrit
