// The document's answers to its document model: the change report, the values the model asks for,
// and the document's spell checker.

#include "app/window/TQDocumentReferenceDialog.h"
#include "app/window/TQKavritDocument.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"

#include "app/controls/TQProgressPanel.h"
#include "app/services/TQMainWindowTracker.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/window/TQDocumentBibliographyClient.h"

#include "bibliography/TQCitationText.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQExternalCitation.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQDocumentSetup.h"

#include "spelling/TQSpellChecker.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace kavrit {

namespace {

// Usage-trace features counted by the change handling.
constexpr std::int32_t kFeatureAutotitleAddEdit = 4;
constexpr std::int32_t kFeatureCitationsAdd = 20;
constexpr std::int32_t kFeatureTrackChangesActivateDeactivate = 23;

}  // namespace

// Each kind of change refreshes only the parts of the window that depend on it: signals reach
// outside listeners, the trigger calls go through this document, and panes_ or the managers are
// called directly. view_ can be null, so a case that uses it tests it first; panes_ is used
// without a test, so it must exist before the model reports changes.
void TQKavritDocument::changeMadeForDocumentModel(TQDocumentModelChange change, TQKavritDocumentModel&) {
    TQKavritDocumentManagers& managers = TQKavritDocumentManagers::shared();
    switch (change) {
    case TQDocumentModelChangeNoteStreams: triggerAdjustingNoteManager(); break;
    case TQDocumentModelChangeEditorStatus: adjustStatus(); break;
    case TQDocumentModelChangeTrackChangesDisplayMode: triggerTrackChangesAdjustment(); break;
    case TQDocumentModelChangeTrackChangesMode:
        emit viewOptionsChanged();
        triggerTrackChangesAdjustment();
        // Mode 0 hides the strip and every other mode shows it, so a new mode value shows it
        // without a change here.
        panes_->setTrackChangesStripVisible(model_->trackChanges().trackChangesMode() != 0);
        triggerFitWindow();
        managers.logFeature(kFeatureTrackChangesActivateDeactivate);
        break;
    case TQDocumentModelChangePageCount: triggerUpdatingPageIndicator(); break;
    case TQDocumentModelChangeAnnotationsPane:
        emit viewOptionsChanged();
        triggerFitWindow();
        break;
    case TQDocumentModelChangeChangeAuthorAdded: panes_->authorListChanged(); break;
    case TQDocumentModelChangeStyleSet:
        adjustStatus();
        panes_->ownerStyleSetChanged();
        break;
    case TQDocumentModelChangeWindowViewOptions: emit windowViewOptionsChanged(); break;
    case TQDocumentModelChangeSpreadMode:
        emit viewOptionsChanged();
        triggerFitWindow();
        managers.adjustZoomManager(*this);
        break;
    case TQDocumentModelChangeZoom:
        emit viewOptionsChanged();
        // With no current editor there is no selection to bring back into sight, and the zoom
        // change only updates the view options and the zoom manager.
        if (TQCurrentEditor* editor = model_->editor().currentEditor()) editor->scrollToShowSelection(2);
        managers.adjustZoomManager(*this);
        break;
    // Neither kind refits the window, so a repaint is enough; TQDocumentModelChangeDocumentSetup
    // below repaints and refits.
    case TQDocumentModelChangeDocumentInfo:
    case TQDocumentModelChangeDocumentViewOptions:
        if (view_) view_->setNeedsDisplay();
        break;
    case TQDocumentModelChangeDocumentSetup:
        if (view_) view_->setNeedsDisplay();
        triggerFitWindow();
        break;
    case TQDocumentModelChangeChangeAuthors:
        // The bubbles show the authors' names and colours.
        if (view_ && model_->viewSettings().annotationsPaneVisible)
            view_->refreshAnnotationPane();
        else if (view_)
            view_->setNeedsDisplay();
        break;
    case TQDocumentModelChangeCompactView:
        emit viewOptionsChanged();
        emit fitWindowWanted();
        break;
    // Moving to another editor can alter everything that follows the selection, so the status,
    // page indicator, notes, numbering, outline and annotation selection are all brought up to
    // date.
    case TQDocumentModelChangeCurrentEditor: {
        triggerStatusAdjust();
        triggerUpdatingPageIndicator();
        triggerAdjustingNoteManager();
        triggerAdjustingNumberingManager(false);
        triggerAdjustingOutlineSelection(true);
        triggerAnnotationPaneSelectionAdjustment();
        // The features are counted when the current editor changes while the range has inline type
        // 2 or 3, not when such an item is inserted, so coming back to the same one counts again.
        // The range can be null, and then nothing is counted.
        if (const Ref<const TQDocumentTextRange> range = model_->currentDocumentTextRange()) {
            const std::int32_t type = std::int32_t(range->inlineType());
            if (type == 2) managers.logFeature(kFeatureAutotitleAddEdit);
            if (type == 3) managers.logFeature(kFeatureCitationsAdd);
        }
        break;
    }
    case TQDocumentModelChangeNumberingScheme: triggerAdjustingNumberingManager(true); break;
    case TQDocumentModelChangeDocumentIndexes:
        panes_->refreshIndexPane();
        emit viewOptionsChanged();
        break;
    case TQDocumentModelChangeStoryPoints:
        panes_->refreshStoryPoints();
        emit viewOptionsChanged();
        break;
    // Listed so that the kind is plainly handled; the marked text that depends on the selection is
    // checked in selectionChangedForDocumentModel.
    case TQDocumentModelChangeSelection: break;
    }
    // Kinds above 20 change nothing.
}

void TQKavritDocument::refreshAnnotationsForDocumentModel(TQKavritDocumentModel&) {
    // The bubble of the comment being edited shows its text so far.
    if (view_) view_->refreshAnnotationPane();
}

void TQKavritDocument::makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel&) {
    if (view_) view_->setFocus();
}

// This can run before there is a view. The index mark associations are then still taken over, but
// the view settings are left for later.
void TQKavritDocument::didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel&) {
    // The first text read makes the commands, which take the associations themselves.
    if (commands_)
        commands_->review().takeStringToIndexMarkAssociationFromModel();
    else
        becomeWhole();
    // The saved view settings come back with the window's set-up; a revert re-applies them.
    if (!view_) return;
    emit viewOptionsChanged();
    panes_->restoreViewSettings();
}

// An undo or redo can change citations as it replays, so no scan starts while either counter is
// above zero. Counters rather than flags let nested steps end without reopening the way too early.
void TQKavritDocument::triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel&) {
    if (insideUndo_ > 0 || insideRedo_ > 0) return;
    if (TQDocumentBibliographyClient* client = bibliographyClient())
        client->palette().liveBibliographyScanClient(*client);
}

// Every document hands out the same shared panel, so the caller gets a borrowed pointer and must
// not delete it.
TQOperationProgressNotifier* TQKavritDocument::textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel&) {
    return &TQProgressPanel::sharedPanel();
}

// Opens the bracket that documentModelDidFlowText closes; isFlowingText_ stays set until that
// second call comes.
void TQKavritDocument::documentModelWillFlowText(TQKavritDocumentModel&) { isFlowingText_ = true; }

void TQKavritDocument::documentModelDidFlowText(TQKavritDocumentModel&) {
    // The flag is cleared before the outline reloads, so code reached from the reload already sees
    // the flow as finished.
    isFlowingText_ = false;
    panes_->reloadOutline();
    // The cursors are only marked as out of date here; the flag leaves the work to whoever reads
    // it later.
    needToUpdateCursors_ = true;
}

// Without a view there are no rendered pages, so the model must be ready for null here, as it must
// for the page and bubble containers below.
Ref<TQRenderedPage> TQKavritDocument::pageRenderingForPageIndexForDocumentModel(std::uint64_t index,
                                                                                TQKavritDocumentModel&) {
    return view_ ? view_->getRenderedPageWithIndex(index) : nullptr;
}

TQRenderedPageContainer* TQKavritDocument::renderedPageContainerForDocumentModel(TQKavritDocumentModel&) {
    return view_;
}

TQAnnotationBubbleContainer* TQKavritDocument::bubbleContainerForDocumentModel(TQKavritDocumentModel&) {
    return view_ ? view_->bubbleContainer() : nullptr;
}

void TQKavritDocument::scrollToPageIndexForDocumentModel(std::uint64_t index, TQKavritDocumentModel&) {
    if (view_) view_->scrollToPage(index, false);
}

// The state of the panes goes to the undo manager first and the edit is counted after it, so the
// snapshot is taken before noteEdit can have any effect.
void TQKavritDocument::snapshotEditingStateForDocumentModel(UndoManager* undoManager, TQKavritDocumentModel&) {
    panes_->takeSnapshot(undoManager);
    noteEdit();
}

// The date is worked out once and kept, so later calls agree even when it came from the clock. An
// untitled document does not use a file's birth time: it gets the moment of the first request.
QDateTime TQKavritDocument::documentCreationDateForDocumentModel(TQKavritDocumentModel&) {
    if (!creationDateCache_.isValid()) {
        const QFileInfo file(filePath_);
        const QDateTime born = isUntitled() ? QDateTime() : file.birthTime();
        // birthTime() is invalid on file systems that do not record it, and the current time then
        // stands in. Both branches give UTC.
        creationDateCache_ = born.isValid() ? born.toUTC() : QDateTime::currentDateTimeUtc();
    }
    return creationDateCache_;
}

void TQKavritDocument::selectionChangedForDocumentModel(TQKavritDocumentModel&) {
    if (view_) view_->validateMarkedText();
}

void TQKavritDocument::resetMarkedTextForDocumentModel(TQKavritDocumentModel&) {
    if (view_) view_->resetMarkedText();
}

bool TQKavritDocument::shouldFocusEditorAfterSwitchForDocumentModel(TQKavritDocumentModel&) {
    // With no view there is no focus to protect, so the editor may take it. Otherwise the plain
    // case is a view that has the focus in the active window.
    if (!view_ || (view_->hasFocus() && view_->isActiveWindow())) return true;
    // A palette in front of the window, its button switching the editor (Select Row): the new
    // editor takes the palettes, as the view keeps the window's focus.
    const QWidget* active = QApplication::activeWindow();
    // While a palette is active, hasFocus() is false for the view, but its window's focusWidget()
    // still names the child that gets the focus when the window is activated again. The tracker
    // then limits the answer to the main window, so a second document behind the palette says no.
    // If another application is in front, activeWindow() is null and the answer is false.
    return active && active->windowType() == Qt::Tool && view_->window()->focusWidget() == view_ &&
           TQMainWindowTracker::shared().isMainWindow(view_);
}

void TQKavritDocument::insertImageForDocumentModel(TQKavritDocumentModel&) {
    commands().performCommandWithSender(TQCommandId::InsertImage, {});
}

ObjectRef TQKavritDocument::editReferenceForDocumentModel(const TQReference& reference, TQKavritDocumentModel& model) {
    return TQRunReferenceDialog(model, reference, view_ ? view_->window() : nullptr);
}

ObjectRef TQKavritDocument::editCitationForDocumentModel(const TQExternalCitation& citation,
                                                         TQKavritDocumentModel& model) {
    // The editor asks about the citation it has selected. It is edited where it stands, as a double
    // click edits it (one undoable change), so nothing is left for the editor to replace.
    TQDocumentBibliographyClient* client = bibliographyClient();
    const Ref<const TQDocumentTextRange> selected = model.editor().currentDocumentTextRange();
    // Both are needed: the client performs the edit, and the selected range tells it where. If one
    // is missing, the request is logged and the document stays as it was.
    if (!client || !selected) {
        TQLog_imp(1, QStringLiteral("a citation cannot be edited without the bibliography palette"));
        return nullptr;
    }
    // A plain selection is first shrunk to length zero and then turned into a citation location,
    // so the selected characters are not part of what the client edits. A selection that is
    // already inline is passed on unchanged.
    const Ref<const TQDocumentTextRange> location =
        selected->inlineType() == TQInlineLocationType::Plain
            ? selected->locationBySettingRangeLength(0)->locationByMakingInline(TQInlineLocationType::Citation)
            : selected;
    client->editCitationAtLocation(*location, citation);
    return nullptr;
}

bool TQKavritDocument::editStyleInStyleSetForDocumentModel(TQStyle& style, TQStyleSet& styleSet,
                                                           TQKavritDocumentModel&) {
    return TQKavritDocumentManagers::shared().editStyle(style, styleSet);
}

// Without keepsUsedCitations_ there is no list to compare with, so every insertion is reported to
// the palette. With it, the palette hears only of a citation that was not in the list.
void TQKavritDocument::noteInsertedCitationForDocumentModel(const TQExternalCitation& citation,
                                                            TQKavritDocumentModel&) {
    TQDocumentBibliographyClient* client = bibliographyClient();
    const auto changed = [client] {
        if (client) client->palette().usedCitationsListChangedForClient(*client);
    };
    if (!keepsUsedCitations_) return changed();
    bool added = false;
    // A citation without a temporary text gives an empty string here instead of a null access.
    const QString text = citation.tempCitation() ? citation.tempCitation()->string() : QString();
    // Each new text joins the list at once, so a repeat within the same citation is skipped as
    // well. If a citation breaks into A, B and A while A is already listed, only B is added, and
    // the palette is told once after the loop.
    for (const QString& one : TQBreakToIndividualCitationsAndStripExtras(text)) {
        if (usedCitations_.contains(one)) continue;
        usedCitations_ << one;
        added = true;
    }
    if (!added) return;
    // New entries were appended at the end, so the list is put back in order before the palette is
    // told to look at it.
    std::sort(usedCitations_.begin(), usedCitations_.end());
    changed();
}

void TQKavritDocument::showLockedStyleSetAlertForDocumentModel(TQKavritDocumentModel&) {
    TQKavritDocumentManagers::shared().showLockedStyleSetAlert();
}

void TQKavritDocument::showWarningAlertForDocumentModel(const QString& message, const QString& informativeText,
                                                        const QString& button, TQKavritDocumentModel&) {
    host_.runAlert({.style = TQAlert::Style::warning,
                    .message = message,
                    .informativeText = informativeText,
                    .buttons = {button}});
}

void TQKavritDocument::lookupWordInDictionaryForDocumentModel(const QString&, TQKavritDocumentModel&) {
    // No dictionary service is shared by the Linux desktops: the command is disabled
    // (TQCommandHasService), so this is not reached.
}

QString TQKavritDocument::defaultAuthorNameForDocumentModel(TQKavritDocumentModel&) {
    return preferences_.defaultAuthorName();
}

const TQAuthorColor* TQKavritDocument::defaultAuthorColorForDocumentModel(TQKavritDocumentModel&) {
    return preferences_.defaultAuthorColor();
}

// The colour is asked for once and kept until hyperlinkColorValid_ is cleared. A separate flag is
// needed because the empty colour is itself a valid result, namely when the delegate has no
// default. Alpha is dropped.
TQRGBColor TQKavritDocument::hyperlinkColorForDocumentModel(TQKavritDocumentModel&) {
    if (!hyperlinkColorValid_) {
        hyperlinkColor_ = {};
        if (const Ref<const TQColorValue> color = TQEditGlobalDelegateManager::delegate().defaultHyperlinkColor()) {
            const TQRGBAColor rgba = color->rgba();
            hyperlinkColor_ = {rgba.Red, rgba.Green, rgba.Blue};
        }
        hyperlinkColorValid_ = true;
    }
    return hyperlinkColor_;
}

Ref<const Dictionary> TQKavritDocument::outlineViewStateDictionaryForDocumentModel(TQKavritDocumentModel&) {
    return panes_->outlineStateDictionary();
}

const TQStrikeContainerProvider*
TQKavritDocument::containerProviderForDocumentTextRange(const TQDocumentTextRange& range) {
    return view_ ? view_->containerProviderForDocumentTextRange(range) : nullptr;
}

// State that lives in the window is copied into the model before the model is archived; whatever
// is not written back here is not in the file as the user last saw it.
void TQKavritDocument::documentModelWillArchiveFileWrapper(TQKavritDocumentModel&) {
    // The settings are copied, changed in one field and set as a whole, so the other view settings
    // keep their values.
    TQDocumentViewSettings settings = model_->viewSettings();
    settings.outlineViewOpen = panes_->sidePaneVisible();
    model_->setViewSettings(settings);
    panes_->storeStateInModel();
    // The counterpart of the take in didLoadDocumentDictionaryForDocumentModel. Without commands_
    // nothing was taken out, and the model keeps the association it has.
    if (commands_) commands_->review().storeStringToIndexMarkAssociationInModel();
}

QString TQKavritDocument::windowFrameStringForDocumentModel(TQKavritDocumentModel&) {
    return panes_->windowFrameString();
}

// The checker is made on first use and owned by the document, so a caller must not keep the
// reference past a call to setSpellChecker.
TQSpellChecker& TQKavritDocument::spellChecker() {
    if (!spellChecker_) spellChecker_ = std::make_unique<TQSpellChecker>();
    return *spellChecker_;
}

// The previous checker is destroyed here. Passing null is allowed: the next spellChecker() call
// then makes a standard one.
void TQKavritDocument::setSpellChecker(std::unique_ptr<TQSpellChecker> checker) { spellChecker_ = std::move(checker); }

}  // namespace kavrit
