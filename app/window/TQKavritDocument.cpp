// The document: creation and destruction, the change count, the deferred triggers and the view
// owner's commands.

#include "app/window/TQKavritDocument.h"

#include "app/index/IndexHooks.h"
#include "app/services/TQCommands.h"
#include "app/window/TQAllDocuments.h"
#include "app/window/TQDocumentBibliographyClient.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/WindowTr.h"

#include "controller/TQDocumentFloaters.h"
#include "controller/TQInertPartEditors.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQModelString.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQUndoManager.h"

#include "platform/foundation/UndoManager.h"

#include <QFileInfo>

#include <limits>

namespace kavrit {

namespace {

// An empty text in the default style set's styles, the default setup's binding direction and the
// default language.
AttributedString startingText() {
    const TQEditGlobalDelegate& delegate = TQEditGlobalDelegateManager::delegate();
    const Ref<TQStyleSet> styleSet = delegate.getDefaultStyleSet();
    const Ref<TQTextLanguage> language = delegate.defaultLanguage();
    // Without a style set there are no styles to build the text from, so it is just the
    // end-of-text character.
    if (!styleSet) return AttributedString(QString(QChar(TQEndOfTextCharacter)));
    return *kavritAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
        QString(), *styleSet, TQKavritDocumentSetup::defaultDocumentSetup()->bindingDirection(), language.get(), true,
        true);
}

}  // namespace

Hook<TQKavritDocumentManagers*>& TQKavritDocumentManagers::hook() {
    // Created on the first call, so binding does not depend on the order in which the statics of
    // different files are built.
    static Hook<TQKavritDocumentManagers*> hook("TQKavritDocumentManagers");
    return hook;
}

TQKavritDocumentManagers& TQKavritDocumentManagers::shared() {
    // Stands in while nothing is bound, so callers can use the result without testing for null.
    static TQKavritDocumentManagers none;
    TQKavritDocumentManagers* bound = hook().get();
    return bound ? *bound : none;
}

// A document that will read a file starts with neither text nor commands, and gets its commands
// when becomeWhole() is called later. Any other document receives the starting text and its
// commands right here. The text goes in before the owner is set, so the model has no document to
// report it to.
TQKavritDocument::TQKavritDocument(TQKavritDocumentHost& host, TQKavritDocumentOptions options)
    : host_(host), preferences_(options.defaults ? *options.defaults : UserDefaults::standardUserDefaults()),
      autosave_(options.autosave ? *options.autosave : TQKavritDocumentPreferences::autosaveSettings()),
      model_(makeRef<TQKavritDocumentModel>(TQInertPartEditorMakers())),
      panes_(std::make_unique<TQKavritDocumentPanes>()), openingDate_(QDateTime::currentDateTimeUtc()),
      autosaveDelayMilliseconds_(options.autosaveDelayMilliseconds) {
    // Quietly, before the model has its owner.
    if (!options.readsFile) model_->startWithText(startingText());
    model_->setOwner(this);
    if (!options.readsFile) becomeWhole();
    // The undo levels follow the preferences: none kept past a save when it clears undo.
    adjustUndoManagerToPreferences();
    // The preferences can change while the document is open, so the undo settings are adjusted
    // again at each change of the defaults.
    observers_.observe(kUserDefaultsDidChangeNotification, nullptr,
                       [this](const Notification&) { adjustUndoManagerToPreferences(); });
    observeUndoManager();
    TQAllDocuments& all = TQAllDocuments::shared();
    // context_ ties these connections to the document's lifetime: Qt drops them when it is
    // destroyed, so no lambda runs with a dead this.
    QObject::connect(&all, &TQAllDocuments::autosaveDue, &context_, [this] { performAutosave(); });
    QObject::connect(&all, &TQAllDocuments::autoBackupDue, &context_, [this] { performAutoBackup(); });
    QObject::connect(&all, &TQAllDocuments::refreshRequested, &context_,
                     [this] { model_->refreshDocumentRendering(); });
    TQIdleBeatManager::sharedManager()->registerForIdleBeat(this);
    autosaveTimer_.setSingleShot(true);
    QObject::connect(&autosaveTimer_, &QTimer::timeout, &context_, [this] { autosaveInPlace(); });
}

TQKavritDocument::~TQKavritDocument() {
    // The order matters from here on: the document first leaves the shared managers, then ends the
    // helpers that refer back to it, and last cuts the pointers through which the model and view
    // could call it.
    TQKavritDocumentManagers::shared().resignDocument(*this);
    // Its scan jobs end before anything they use goes.
    bibliography_.reset();
    commands_.reset();
    TQIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
    // A save still running in the background has to finish before the file's lock is given up on
    // the next line.
    waitForBackgroundSave();
    releaseFileLock();
    // The current editor stops while the model still has this document as its owner.
    if (TQCurrentEditor* current = model_->editor().currentEditor()) current->stopWorking();
    // The model is reference counted and may live on after the document, so it must not keep a
    // pointer to it; the same goes for the view's owner.
    model_->setOwner(nullptr);
    model_->setPagePlanListener(nullptr);
    if (view_) view_->setOwner(nullptr);
}

// Created on first request, and only if a palette getter is bound. Otherwise the answer is null
// and the next call tries again, so callers must allow for null.
TQDocumentBibliographyClient* TQKavritDocument::bibliographyClient() {
    if (!bibliography_)
        if (const TQBibliographyPaletteGetter palette = TQBibliographyPaletteHook().get())
            bibliography_ = std::make_unique<TQDocumentBibliographyClient>(*this, palette());
    return bibliography_.get();
}

Ref<TQStyleSet> TQKavritDocument::getSelectedStyleSet() { return model_->textModel().styleSet(); }

void TQKavritDocument::setDocumentView(TQTextDocumentView* view) {
    // The old view lets go of the document before the new one takes over. Passing null just
    // detaches: the model's page plan listener becomes null too.
    if (view_) view_->setOwner(nullptr);
    view_ = view;
    if (view_) view_->setOwner(this);
    // The view takes the pages of every flow, the last one's at once.
    model_->setPagePlanListener(view_);
}

void TQKavritDocument::setPanes(std::unique_ptr<TQKavritDocumentPanes> panes) {
    // Null puts a plain TQKavritDocumentPanes in place rather than clearing the pointer, because
    // the outline methods use panes_ without a test.
    panes_ = panes ? std::move(panes) : std::make_unique<TQKavritDocumentPanes>();
}

QString TQKavritDocument::displayName() const {
    // A saved file shows its name with the suffix, while an imported one loses only the last
    // suffix: notes.v2.rtf becomes notes.v2.
    if (!isUntitled()) return QFileInfo(filePath_).fileName();
    // A file converted or imported into a new document keeps its own name until it is saved.
    if (!hasUntitledName()) return QFileInfo(originalFilePath_).completeBaseName();
    // Numbering shows from 2 upwards: 1 gives plain Untitled, 2 gives Untitled 2.
    return untitledNumber_ > 1 ? WindowTr::tr("Untitled %1").arg(untitledNumber_) : WindowTr::tr("Untitled");
}

void TQKavritDocument::setUntitledNumber(int number) {
    if (number == untitledNumber_) return;
    untitledNumber_ = number;
    if (hasUntitledName()) emit displayNameChanged();
}

QString TQKavritDocument::analyticsDocumentType() const { return TQAnalyticsDocumentType(originalFileType_); }

void TQKavritDocument::setFile(const QString& path, const QString& type) {
    const bool renamed = path != filePath_;
    // Path and type are both stored before the signal, so a listener that asks for the name gets
    // the new one. A change of type alone sends nothing.
    filePath_ = path;
    fileType_ = type;
    if (renamed) emit displayNameChanged();
}

// ---- Change count

void TQKavritDocument::observeUndoManager() {
    // Serves as the sender to observe, so the undo managers of other documents do not move this
    // document's count.
    const UndoManager* undo = model_->undoManager().undoManager();
    observers_.observe(kUndoManagerDidCloseUndoGroupNotification, undo, [this, undo](const Notification&) {
        // Groups also close while an undo or redo is running. Those are left out here, since the
        // two notifications below count them; otherwise one undo would both raise and lower the
        // count.
        if (!undo->isUndoing() && !undo->isRedoing()) updateChangeCount(TQDocumentChange::done);
    });
    observers_.observe(kUndoManagerDidUndoChangeNotification, undo,
                       [this](const Notification&) { updateChangeCount(TQDocumentChange::undone); });
    observers_.observe(kUndoManagerDidRedoChangeNotification, undo,
                       [this](const Notification&) { updateChangeCount(TQDocumentChange::redone); });
}

// Keeps a running count of changes beside the count at the last save. Closed groups and redos
// raise it, undos lower it, and a save makes the present count the saved one.
void TQKavritDocument::updateChangeCount(TQDocumentChange change) {
    const bool wasEdited = isDocumentEdited();
    switch (change) {
    case TQDocumentChange::done:
        // The edit that noteEdit() announced while the group was open is now covered by the count.
        editInOpenGroup_ = false;
        // A new change after undoing past the saved state: that state cannot come back.
        if (changeCount_ < savedChangeCount_) savedChangeCount_ = std::numeric_limits<std::int64_t>::min();
        // Saved at 5, undone to 4, then changed anew, the count is 5 again though the text differs
        // from the file. Moving the saved count to the lowest possible value beforehand keeps that
        // 5 from matching.
        ++changeCount_;
        break;
    case TQDocumentChange::undone: --changeCount_; break;
    case TQDocumentChange::redone: ++changeCount_; break;
    case TQDocumentChange::cleared:
        // The count is not reset to 0: undoing and redoing past a save leads back to this same
        // number.
        savedChangeCount_ = changeCount_;
        editInOpenGroup_ = false;
        if (clearWhenSaving_) model_->undoManager().reset();
        model_->reflowIfNeeded();
        model_->undoManager().setIgnoreNextLeaveOpen(true);
        break;
    }
    // Undo and redo alter the text as much as a new change does, so all three ask for a backup and
    // an autosave; a save does not.
    if (change != TQDocumentChange::cleared) {
        changesSinceLastBackup_ = true;
        restartAutosaveTimer();
    }
    // Sent only when the edited state flips, so further changes to an edited document stay silent.
    if (wasEdited != isDocumentEdited()) emit displayNameChanged();
}

// Reports an edit as soon as it happens, before its undo group closes and updateChangeCount()
// counts it. Edits made by an undo or redo are skipped, as their own notifications count them.
void TQKavritDocument::noteEdit() {
    const UndoManager* undo = model_->undoManager().undoManager();
    if (undo->isUndoing() || undo->isRedoing()) return;
    const bool wasEdited = isDocumentEdited();
    editInOpenGroup_ = true;
    changesSinceLastBackup_ = true;
    restartAutosaveTimer();
    if (!wasEdited) emit displayNameChanged();
}

void TQKavritDocument::restartAutosaveTimer() {
    // Starting a running timer begins its delay again, so the autosave comes after a pause in the
    // edits and not once for each. An untitled document has no file to save into and never starts
    // it.
    if (autosave_.mode == TQAutosaveMode::inPlace && !isUntitled()) autosaveTimer_.start(autosaveDelayMilliseconds_);
}

// ---- Deferred triggers

void TQKavritDocument::triggerUpdatingPageIndicator() {
    // The pattern of all these triggers: raise the flag, and while triggers are nested leave it
    // for triggerNestingChangedForDocumentModel(), so many requests in one nest end in a single
    // signal. The flag is lowered before the signal goes out; lowered afterwards, it would wipe
    // out a request made by a listener.
    triggers_.pageIndicator = true;
    if (triggersNested()) return;
    triggers_.pageIndicator = false;
    emit pageIndicatorChanged();
}

void TQKavritDocument::triggerStatusAdjust() {
    triggers_.status = true;
    if (triggersNested()) return;
    triggers_.status = false;
    emit statusChanged();
}

void TQKavritDocument::triggerMenuUpdate() {
    triggers_.menu = true;
    if (triggersNested()) return;
    triggers_.menu = false;
    TQKavritDocumentManagers::shared().updateMenus();
}

void TQKavritDocument::triggerAdjustingNoteManager() {
    triggers_.noteManager = true;
    if (triggersNested()) return;
    triggers_.noteManager = false;
    TQKavritDocumentManagers::shared().adjustNoteManager(*this);
}

void TQKavritDocument::triggerAdjustingNumberingManager(bool fullAdjustment) {
    triggers_.numberingManager = true;
    // A full adjustment asked for earlier in the nest is not weakened by a later partial request.
    triggers_.fullNumberingAdjustment = triggers_.fullNumberingAdjustment || fullAdjustment;
    if (!triggersNested()) runNumberingManagerAdjustment();
}

void TQKavritDocument::runNumberingManagerAdjustment() {
    // The managers hear of a document being read once it has its text and commands.
    if (!isWhole()) return;
    // Both flags are copied and lowered before the managers are called, so a request they cause is
    // kept for another run. The early return above leaves them raised, and becomeWhole() picks
    // them up.
    const bool full = triggers_.fullNumberingAdjustment;
    triggers_.numberingManager = false;
    triggers_.fullNumberingAdjustment = false;
    TQKavritDocumentManagers::shared().adjustNumberingManager(*this);
    if (full) panes_->reloadOutline();
}

void TQKavritDocument::completeFlowSoon() {
    // A delay of 0 runs the call from the event loop, after the present caller has returned, and
    // not at all if context_ is gone by then.
    QTimer::singleShot(0, &context_, [this] { model_->completeFlow(); });
}

void TQKavritDocument::triggerFitWindow() {
    triggers_.fitWindow = true;
    if (triggersNested()) return;
    triggers_.fitWindow = false;
    emit fitWindowWanted();
}

void TQKavritDocument::triggerAdjustingOutlineSelection(bool scroll) {
    triggers_.outlineSelection = true;
    // The last request decides about scrolling, unlike the full numbering adjustment, where any
    // one request is enough.
    triggers_.outlineScroll = scroll;
    if (triggersNested()) return;
    triggers_.outlineSelection = false;
    // The flag is already down, so with the side pane hidden the request is dropped and not kept
    // for later.
    if (panes_->sidePaneVisible()) panes_->refreshOutlineSelection(scroll);
}

void TQKavritDocument::triggerAnnotationPaneSelectionAdjustment() {
    triggers_.annotationPaneSelection = true;
    if (triggersNested()) return;
    triggers_.annotationPaneSelection = false;
    // The bubbles follow the selection; only a page whose pane changes is drawn again.
    if (model_->viewSettings().annotationsPaneVisible && view_) view_->refreshAnnotationPaneSelection();
}

void TQKavritDocument::triggerTrackChangesAdjustment() {
    triggers_.trackChanges = true;
    if (triggersNested()) return;
    triggers_.trackChanges = false;
    emit trackChangesChanged();
}

// Inside a nest these triggers only leave their flags, but the popover is adjusted at once either
// way.
void TQKavritDocument::adjustStatus() {
    triggerUpdatingPageIndicator();
    triggerStatusAdjust();
    triggerMenuUpdate();
    triggerAdjustingOutlineSelection(true);
    triggerAnnotationPaneSelectionAdjustment();
    if (inplace_) inplace_->adjustGraphicObjectPopover();
}

void TQKavritDocument::triggerNestingChangedForDocumentModel(TQKavritDocumentModel&) {
    // Called when the nesting depth changes; the flags are worked off only after the outermost
    // level has been left, when each trigger can go through.
    if (triggersNested()) return;
    // Each flagged trigger once, in this order.
    if (triggers_.status) triggerStatusAdjust();
    if (triggers_.noteManager) triggerAdjustingNoteManager();
    if (triggers_.numberingManager) runNumberingManagerAdjustment();
    if (triggers_.outlineSelection) triggerAdjustingOutlineSelection(triggers_.outlineScroll);
    if (triggers_.menu) triggerMenuUpdate();
    if (triggers_.trackChanges) triggerTrackChangesAdjustment();
    if (triggers_.annotationPaneSelection) triggerAnnotationPaneSelectionAdjustment();
    if (triggers_.pageIndicator) triggerUpdatingPageIndicator();
    if (triggers_.fitWindow) triggerFitWindow();
}

// ---- The idle beat

void TQKavritDocument::idleBeat() {
    // Cursor shapes follow the widgets' own cursors; the flag only paces the beats.
    if (beatCount_++ >= 30 && needToUpdateCursors_) {
        // Counting from 0, the 31st beat is the first to find 30 and get here, and then only if an
        // update was asked for.
        beatCount_ = 0;
        needToUpdateCursors_ = false;
    }
    if (!model_->floaters().hasOutOfRangeFloaters()) return;
    // Lowered before the alert is queued. The alert's own event loop can let further beats
    // through, and with the flag still up each would queue another alert.
    model_->floaters().clearHasOutOfRangeFloaters();
    // Outside the beat: the alert runs an event loop of its own.
    QTimer::singleShot(0, &context_, [this] {
        const int answer = host_.runAlert(
            {.style = TQAlert::Style::informational,
             .message = WindowTr::tr("Invisible Floating Elements Detected"),
             .informativeText =
                 WindowTr::tr("The document contains floating elements (images or text boxes) positioned "
                              "beyond the last page of page ranges. These elements cannot be displayed. Click "
                              "\"Adjust Location\" to position these floating elements where they can be "
                              "displayed. Click \"Delete Elements\" to delete them."),
             .buttons = {WindowTr::tr("Adjust Location"), WindowTr::tr("Delete Elements"), WindowTr::tr("Ignore")}});
        // The third button, Ignore, matches neither test and leaves the floaters where they are;
        // the question returns only when the flag is raised again.
        if (answer == kTQAlertFirstButtonReturn) model_->floaters().adjustOutOfRangeFloaters();
        if (answer == kTQAlertSecondButtonReturn) model_->floaters().deleteOutOfRangeFloaters();
    });
}

// ---- The view's commands

void TQKavritDocument::undo() {
    // Counts up for the length of the call. As a counter and not a flag, it stays above 0 until
    // the outermost undo has returned.
    ++insideUndo_;
    model_->undoManager().undo();
    --insideUndo_;
}

void TQKavritDocument::redo() {
    ++insideRedo_;
    model_->undoManager().redo();
    --insideRedo_;
}

bool TQKavritDocument::doCommandBySelector(TQCommandId command) {
    // The two save commands are handled before the check for text because they do not need
    // commands(). Everything after that check does, and answers false while the document has none.
    if (command == TQCommandId::SaveDocument) {
        saveDocument();
        return true;
    }
    if (command == TQCommandId::SaveDocumentAs) {
        saveDocumentAs();
        return true;
    }
    if (refusesCommandWithoutText(command)) return false;
    // Escape the view leaves unanswered.
    if (command == TQCommandId::CancelOperation) return commands().performCommandWithSender(TQCommandId::Cancel, {});
    return commands().performCommandWithSender(command, {});
}

void TQKavritDocument::becomeWhole() {
    // A second call changes nothing. The commands are created before the held numbering adjustment
    // runs, since that one returns early as long as the document is not whole.
    if (commands_) return;
    commands_ = std::make_unique<TQDocumentCommands>(*this);
    if (triggers_.numberingManager) runNumberingManagerAdjustment();
}

// True means refused and logged, and the caller must then stay away from commands().
bool TQKavritDocument::refusesCommandWithoutText(TQCommandId command) const {
    if (commands_) return false;
    TQLog_imp(1, QStringLiteral("the command \u201C%1\u201D (%2) is refused: the document %3 has no text"),
              TQCommandTitleText(command), int(command), displayName());
    return true;
}

TQDocumentCommands& TQKavritDocument::commands() {
    // becomeWhole() must have run. Q_ASSERT_X is compiled out of release builds, so callers there
    // have to make sure of it themselves, as doCommandBySelector() does.
    Q_ASSERT_X(commands_, "TQKavritDocument::commands", "the document has no text yet");
    return *commands_;
}

TQDocumentValidation& TQKavritDocument::validation() {
    // Created on first use and kept, so later calls share one object.
    if (!validation_) validation_ = std::make_unique<TQDocumentValidation>(*this);
    return *validation_;
}

void TQKavritDocument::hyperlinkColorChanged() {
    // Marked invalid before the redraw is requested, so the flag is already down when the view
    // paints.
    hyperlinkColorValid_ = false;
    if (view_) view_->setNeedsDisplay();
}

}  // namespace kavrit
