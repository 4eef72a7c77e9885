#pragma once
// The document of one window: it owns the document model, reads a file into it, writes it with
// autosave and backups, answers every callback of the model's owner protocol itself (a new one
// must be answered here) and the document view's owner protocol, and defers the interface
// refreshes an edit causes until the model's trigger nesting is back at 0.
//
// Reading (TQKavritDocumentReading.cpp): every file opens through the one opener
// (openKavritDocument of interchange/open: the form told by content, a type given standing in for
// the extension; packages, legacy files and imports read there, as the tools and the preview read
// them), and the document adds its alerts: a legacy document asks "Old format" first, a newer
// format opens after the "Forward Compatibility" alert, and the RTF import shows its progress.
// A package of either form opens titled whatever its identifier says; templates, legacy documents
// opened as a copy, legacy templates and every import (TQDocumentImports.h) open untitled.
//
// Writing (TQKavritDocumentWriting.cpp): the one writable type is the zipped package, or the
// folder package with TQSaveDocumentsAsPackages; saveDocument flushes pending edits (the view's
// queued keys, the header or footer being edited, open undo groups) and saves on the next turn of
// the event loop; an untitled document asks the host for a place. A save writes atomically, so a
// failed one leaves the old file whole. Autosave: mode 0 nothing; mode 1 a titled, changed
// document is saved 5 s after its last change, the archive made here and zipped and written on a
// worker thread, and saved before its window closes; mode 2 performAutosave saves titled, changed
// documents. performAutoBackup writes a copy to the host's "Backup" folder as "NAME~.kavrit"
// ("untitled~.kavrit" for untitled documents, which share it) when anything changed since the last
// backup; a name another document's path already uses gets "~2", "~3", ...; failures are logged.
//
// Change count: undo groups closed (and redone) count as changes, undone ones count back; a save
// or a revert clears it, and then, with TQClearsUndoWhenSaving, the undo stack is emptied. An edit
// inside a group still open (a typing run keeps its group open) already makes the document
// changed, and every edit restarts the wait of a mode 1 autosave.
//
// Main thread only, but for the worker of a mode 1 save, which touches only the archived package.

#include "app/window/TQGhostInlinePickerItem.h"
#include "app/window/TQKavritDocumentHost.h"
#include "app/window/TQKavritDocumentPreferences.h"
#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/TQNoteManager.h"

#include "app/palettes/TQStatisticsPalette.h"

#include "app/styleui/TQStyleSetManager.h"

#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/strings/TQSAStatistics.h"

#include "base/archive/TQPrintInfo.h"

#include "base/TQIdleBeatManager.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>

namespace kavrit {

class TQDocumentBibliographyClient;

class TQDocumentCommands;
class TQDocumentExports;
class TQDocumentInplaceEditors;
class TQDocumentPrinting;
class TQDocumentStyleEnvironment;
class TQDocumentValidation;
class TQSpellChecker;

enum class TQDocumentChange { done, undone, redone, cleared };

// The pages a window lays out at once when its text is laid out anew (an open, a style set's
// switch): two rows of a four-up spread; the rest follow on the next turn of the event loop.
inline constexpr std::uint64_t kTQFirstPagesShown = 8;

struct TQKavritDocumentOptions {
    // Null: the standard defaults.
    UserDefaults* defaults = nullptr;
    // Null: those of the run (TQKavritDocumentPreferences::autosaveSettings).
    const TQAutosaveSettings* autosave = nullptr;
    // The wait of a mode 1 autosave after the last change.
    int autosaveDelayMilliseconds = 5000;
    // The document is made to read a file into (readFromPath follows at once): its model takes
    // its one text model from the read, and no starting text is made.
    bool readsFile = false;
};

// The backup name of a titled document in the backup folder: "STEM~", else "STEM~2", "STEM~3",
// ... the first that no other document (of this process or another) took.
QString TQClaimBackupName(const QString& folder, const QString& stem, const QString& ownerPath);

class TQKavritDocument final : public QObject,
                               public TQKavritDocumentModelOwner,
                               public TQDocumentViewOwner,
                               public TQIdleBeatManagerClient,
                               public TQStyleSetManagerClient,
                               public TQStatisticsPaletteClient,
                               public TQNoteManagerClient {
    Q_OBJECT
public:
    explicit TQKavritDocument(TQKavritDocumentHost& host, TQKavritDocumentOptions options = {});
    ~TQKavritDocument() override;

    TQKavritDocumentModel& documentModel() override { return *model_; }
    TQKavritDocumentHost& host() const { return host_; }
    const TQKavritDocumentPreferences& preferences() const { return preferences_; }
    TQAutosaveMode autosaveMode() const { return autosave_.mode; }
    // The window's view (not retained; null without a window); its pages follow every flow.
    TQTextDocumentView* documentView() const { return view_; }
    void setDocumentView(TQTextDocumentView* view);
    // The window's panes; the default has none.
    void setPanes(std::unique_ptr<TQKavritDocumentPanes> panes);
    TQTrackingRuler* trackingRulerForDocumentView() override { return panes_ ? panes_->trackingRuler() : nullptr; }

signals:
    // The display name or the edited state changed (the window's title).
    void displayNameChanged();
    // What the triggers tell the window (page indicator, status, fit, track changes, view options).
    void pageIndicatorChanged();
    void statusChanged();
    void fitWindowWanted();
    void trackChangesChanged();
    // The document's view options changed (read, reverted, edited): the view follows them.
    void viewOptionsChanged();
    void windowViewOptionsChanged();
    // The document view moved in its scroll area (scrolled, centred again); not while a flow runs.
    void documentViewMoved();

public:
    // ---- The file
    // Empty for an untitled document.
    const QString& filePath() const { return filePath_; }
    const QString& fileType() const { return fileType_; }
    bool isUntitled() const { return filePath_.isEmpty(); }
    // The file's name; untitled, the name without its extension of the file it was made from
    // (not a template), else "Untitled", "Untitled 2" and on by its untitled number.
    QString displayName() const;
    // Untitled and named so: not a file converted or imported, which keeps its own name.
    bool hasUntitledName() const { return isUntitled() && (originalFilePath_.isEmpty() || openedFromTemplate_); }
    // The number among the open untitled documents the controller gives it; 1 until then.
    int untitledNumber() const { return untitledNumber_; }
    void setUntitledNumber(int number);
    const QString& originalFilePath() const { return originalFilePath_; }
    const QString& originalFileType() const { return originalFileType_; }
    bool openedFromTemplate() const { return openedFromTemplate_; }
    QString analyticsDocumentType() const;

    // ---- Reading (TQKavritDocumentReading.cpp)
    // The type empty: the form and type the file's content and extension tell. False with the
    // error (TQKavritDocumentReadError); a cancelled read (the legacy question, the conversion's
    // alerts, the font matching) gives TQUserCancelledErrorMake.
    bool readFromPath(const QString& path, QString type, Error* error);
    bool loadDocumentDictionary(Dictionary& dictionary, Ref<TQDocumentStyleEnvironment> environment, Error* error);
    // The path of the package written beside a legacy document (which goes to the trash); empty
    // after an alert.
    QString convertOldFileToPackage(const QString& path, Error* error);

    // ---- Writing (TQKavritDocumentWriting.cpp)
    QString writableType() const;
    struct WrapperOptions {
        bool forceSaveAsPackage = false;
    };
    // Null with no error for any type but the two document package types; null with code 8 when
    // zipping fails.
    Ref<FileWrapper> fileWrapperOfType(const QString& type, const Dictionary* supplement, WrapperOptions options,
                                       Error* error);
    // Writes the document to the path now, atomically; the document's file stays as it was.
    bool writeToPath(const QString& path, const QString& type, Error* error);
    // The save command: flush, then save on the next turn (asking for a place when untitled).
    void saveDocument();
    void saveDocumentAs();
    // The save command now, the pending edits flushed first (asking for a place when untitled);
    // false when cancelled or failed (the error presented).
    bool saveDocumentNow();
    // Save As now (asking for the place); false when cancelled or failed (the error presented).
    bool saveDocumentAsNow();
    // Mode 1, before the window closes: waits for a save in progress and saves a titled, changed
    // document to its file; false with the failure (not presented) when changes are left unsaved.
    bool saveInPlaceBeforeClosing(Error* error);
    // Whether another program (or another window) changed or replaced the document's file since
    // it was read or last saved here.
    bool fileChangedOnDisk() const;
    // The lock file beside a titled document (".NAME.kavrit-lock", holding the process id and
    // host) that tells another process of the program the document is open here. Taking it when
    // a live process of this host holds it asks first (Open Anyway or Cancel); false when the user
    // cancels. A lock of a process that is gone is taken over; one that cannot be written is
    // logged and the document opens all the same. Released as the window closes and when the
    // document is saved elsewhere.
    bool claimFileLock();
    void releaseFileLock();
    static QString fileLockPath(const QString& documentPath);
    // The user closes the window without saving (Don't Save after a failed save): closing writes
    // nothing.
    void discardChangesOnClose() { discardOnClose_ = true; }
    // Flushes pending edits into the model (the view's keys, the header or footer being edited,
    // the open undo groups).
    void flushPendingEdits();
    // Saves now to the document's file (or to the path, which becomes the document's file); false
    // with the error presented, or cancelled.
    bool saveToPath(const QString& path);
    // The file read again in place of the edited text, the caret at the start; false with the
    // error presented (an untitled document has nothing to revert to).
    bool revertToSaved();
    void performAutosave();
    void performAutoBackup();
    // Where the next backup goes.
    QString backupPath() const;
    // Mode 1: a save of a titled, changed document with the zipping and writing on a worker;
    // nothing while one is running (the next change starts another).
    void autosaveInPlace();
    // Mode 1 save in progress finished (tests, and closing).
    void waitForBackgroundSave();
    bool backgroundSaveRunning() const { return pendingSave_.valid(); }
    // The window is about to close: mode 1 saves a titled, changed document without asking
    // (unless its changes were discarded).
    void windowWillClose();

    // ---- Exports and printing (TQDocumentExports.h, TQDocumentPrinting.h), made on first use
    TQDocumentExports& exports();
    TQDocumentPrinting& printing();
    const Ref<const TQPrintInfo>& printInfo() const { return printInfo_; }

    // ---- The menu commands (TQDocumentCommands.h), made once when the document has its text:
    // at once for a new document, after the first successful read for one that reads a file. A
    // document whose reading failed never has them and asks for none while it goes. Only a whole
    // document's callers ask for them; the commands and validations that reach a document from the
    // window and its views are refused, logged, while it is not whole.
    bool isWhole() const { return commands_ != nullptr; }
    TQDocumentCommands& commands();
    // True, with the command logged, while the document has no text.
    bool refusesCommandWithoutText(TQCommandId command) const;
    // The document as the bibliography palette's client, made on first use; null when no palette
    // is bound.
    TQDocumentBibliographyClient* bibliographyClient();

    // ---- Change count
    // Changed since the last save: a change counted, or one in the undo group still open.
    bool isDocumentEdited() const { return changeCount_ != savedChangeCount_ || editInOpenGroup_; }
    void updateChangeCount(TQDocumentChange change);
    bool changesSinceLastBackup() const { return changesSinceLastBackup_; }

    // ---- Deferred interface triggers
    // The flow after a partial one, on the next turn of the event loop (none once it is complete).
    void completeFlowSoon();
    void triggerUpdatingPageIndicator();
    void triggerStatusAdjust();
    void triggerMenuUpdate();
    void triggerAdjustingNoteManager();
    void triggerAdjustingNumberingManager(bool fullAdjustment);
    void triggerFitWindow();
    void triggerAdjustingOutlineSelection(bool scroll);
    void triggerAnnotationPaneSelectionAdjustment();
    void triggerTrackChangesAdjustment();
    void adjustStatus();

    // ---- Editing blocks
    void blockEditing() { ++editingBlockNesting_; }
    void unblockEditing() { --editingBlockNesting_; }
    bool editingEnabled() override { return editingBlockNesting_ <= 0; }
    // ---- TQStyleSetManagerClient: the style-set menu shows the model's set, chosen while editing
    // is enabled (the choice arrives as the SetStyleSet command); the manager lets go of the
    // document when it goes.
    Ref<TQStyleSet> getSelectedStyleSet() override;
    bool canSetStyleSet() override { return editingEnabled(); }

    // ---- Notes (TQNoteManagerClient; TQKavritDocumentServices.cpp)
    std::vector<Ref<TQNoteStream>> getNoteStreams() override;
    void insertNoteForStream(const Ref<TQNoteStream>& stream) override;
    bool canInsertNotes() override;
    void editNoteStreams() override;
    const QStringList& usedCitations() const { return usedCitations_; }
    void setKeepsUsedCitations(bool keeps) { keepsUsedCitations_ = keeps; }

    // ---- Spelling
    // The document's checker, the model's and the spelling commands': words ignored in it stay
    // apart from other documents' and are saved with the document. Made on first use.
    TQSpellChecker& spellChecker();
    void setSpellChecker(std::unique_ptr<TQSpellChecker> checker);

    // ---- TQKavritDocumentModelOwner (TQKavritDocumentCallbacks.cpp)
    void changeMadeForDocumentModel(TQDocumentModelChange change, TQKavritDocumentModel& model) override;
    void refreshAnnotationsForDocumentModel(TQKavritDocumentModel& model) override;
    void makeDocumentViewFirstResponderForDocumentModel(TQKavritDocumentModel& model) override;
    void didLoadDocumentDictionaryForDocumentModel(TQKavritDocumentModel& model) override;
    void triggerLiveBibliographyRescanForDocumentModel(TQKavritDocumentModel& model) override;
    // The shared progress panel, shown by a flow that runs longer than its delay.
    TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel& model) override;
    void documentModelWillFlowText(TQKavritDocumentModel& model) override;
    void documentModelDidFlowText(TQKavritDocumentModel& model) override;
    Ref<TQRenderedPage> pageRenderingForPageIndexForDocumentModel(std::uint64_t pageIndex,
                                                                  TQKavritDocumentModel& model) override;
    TQRenderedPageContainer* renderedPageContainerForDocumentModel(TQKavritDocumentModel& model) override;
    // The view's comment bubbles (null without a view).
    TQAnnotationBubbleContainer* bubbleContainerForDocumentModel(TQKavritDocumentModel& model) override;
    void scrollToPageIndexForDocumentModel(std::uint64_t pageIndex, TQKavritDocumentModel& model) override;
    void snapshotEditingStateForDocumentModel(UndoManager* undoManager, TQKavritDocumentModel& model) override;
    TQSpellChecker* spellCheckerForDocumentModel(TQKavritDocumentModel&) override { return &spellChecker(); }
    QDateTime documentCreationDateForDocumentModel(TQKavritDocumentModel& model) override;
    QDateTime documentOpeningDateForDocumentModel(TQKavritDocumentModel&) override { return openingDate_; }
    void selectionChangedForDocumentModel(TQKavritDocumentModel& model) override;
    void resetMarkedTextForDocumentModel(TQKavritDocumentModel& model) override;
    void triggerNestingChangedForDocumentModel(TQKavritDocumentModel& model) override;
    bool shouldFocusEditorAfterSwitchForDocumentModel(TQKavritDocumentModel& model) override;
    // A graphic element's "Insert image": the Insert menu's image command.
    void insertImageForDocumentModel(TQKavritDocumentModel& model) override;
    // The cross-reference dialog's reference (its extra assignment made); null when cancelled.
    ObjectRef editReferenceForDocumentModel(const TQReference& reference, TQKavritDocumentModel& model) override;
    // Null: the citation editor is not written yet, and the citation stays.
    ObjectRef editCitationForDocumentModel(const TQExternalCitation& citation, TQKavritDocumentModel& model) override;
    bool editStyleInStyleSetForDocumentModel(TQStyle& style, TQStyleSet& styleSet,
                                             TQKavritDocumentModel& model) override;
    void noteInsertedCitationForDocumentModel(const TQExternalCitation& citation,
                                              TQKavritDocumentModel& model) override;
    bool editingEnabledForDocumentModel(TQKavritDocumentModel&) override { return editingEnabled(); }
    void showWarningAlertForDocumentModel(const QString& message, const QString& informativeText, const QString& button,
                                          TQKavritDocumentModel&) override;
    void showLockedStyleSetAlertForDocumentModel(TQKavritDocumentModel& model) override;
    // Nothing: the desktop has no dictionary service to hand the word to.
    void lookupWordInDictionaryForDocumentModel(const QString& word, TQKavritDocumentModel& model) override;
    QString defaultAuthorNameForDocumentModel(TQKavritDocumentModel& model) override;
    const TQAuthorColor* defaultAuthorColorForDocumentModel(TQKavritDocumentModel& model) override;
    TQRGBColor hyperlinkColorForDocumentModel(TQKavritDocumentModel& model) override;
    Ref<const Dictionary> outlineViewStateDictionaryForDocumentModel(TQKavritDocumentModel& model) override;
    Ref<const TQPrintInfo> printInfoForDocumentModel(TQKavritDocumentModel&) override { return printInfo_; }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range) override;
    void documentModelWillArchiveFileWrapper(TQKavritDocumentModel& model) override;
    // The window's saved frame (the panes').
    QString windowFrameStringForDocumentModel(TQKavritDocumentModel& model) override;

    // ---- TQDocumentViewOwner
    void undo() override;
    void redo() override;
    bool doCommandBySelector(TQCommandId command) override;

    bool isFlowingText() const { return isFlowingText_; }

    // ---- Undo, function keys and statistics (TQKavritDocumentServices.cpp)
    // The undo levels: unlimited when undo is cleared at every save, else the steps limit. Run
    // when the document is made and at every change of the defaults.
    void adjustUndoManagerToPreferences();
    // F1 to F8 (0 to 7, from the view): the character style variation of the selection (F1 the
    // base style).
    void functionKey(unsigned key) override;
    // The counts of the document (the selection's are not counted yet) and its laid-out lines; a
    // request within 1 s of the last with the same options answers the same counts. The first
    // request starts a 0.5 s timer that, when the counts were asked for again since they were
    // made, drops them and tells the statistics palette.
    void collectDocumentStatistics(TQGeneralStatistics* statistics, std::uint64_t options) override;
    std::uint64_t countLines() const;
    // How often the counts were made (tests).
    std::uint64_t documentStatisticsComputations() const { return statisticsComputations_; }
    void statsTimerFired();

    // Once a pass of the event loop: floating elements a flow left beyond their page range are
    // reported once (the report cleared first) with the alert offering to move or delete them.
    void idleBeat() override;

    // ---- In-place editors: graphic-object and bookmark popovers, inline clicks, the document's
    // contextual menu items (TQDocumentInplaceEditors.h), made on first use
    TQDocumentInplaceEditors& inplaceEditors();
    void editGraphicElementAtLocationForDocumentModel(const TQDocumentTextRange& location,
                                                      TQKavritDocumentModel& model) override;
    void editSelectedBookmarkForDocumentModel(TQKavritDocumentModel& model) override;
    void editSelectedStoryPointForDocumentModel(TQKavritDocumentModel& model) override;
    void editSelectedAutotitleForDocumentModel(TQKavritDocumentModel& model) override;
    void handleInlineClick(const TQDocumentTextRange& inlineRange, int clickCount,
                           std::uint32_t modifierFlags) override;
    void documentViewScrolled(TQTextDocumentView& view) override;
    void navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part, TQTextLocation location) override;
    void navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) override;
    void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items) override;

    // ---- The page views' answers, focus and forwarding (TQKavritDocumentPageAnswers.cpp)
    // The annotation location exactly over the selection on its page; null when none is.
    Ref<const TQAnnotationLocation> currentAnnotationLocation();
    std::vector<Ref<const TQAnnotationLocation>>
    collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range) override;
    // Selected (scrolled into view when hidden) with the focus in the document view.
    void selectAnnotationLocation(const TQAnnotationLocation& location) override;
    // A tracked change accepted or rejected counts a use of the feature; a comment does not.
    void acceptAnnotationLocation(const TQAnnotationLocation& location) override;
    void rejectAnnotationLocation(const TQAnnotationLocation& location) override;
    void acceptHooter() override;
    void rejectHooter() override;
    // The height of the header or footer being edited.
    void setHooterOverrideHeightAutoHeight(double height, bool autoHeight) override;
    // The overlay of app/pagesetup over the header or footer being edited in place.
    std::unique_ptr<TQHooterEditingOverlay> makeHooterEditingOverlay(TQPageView& view) override;
    // The open undo group survives the coming beat and the next height (one drag, one step).
    void continueHooterHeightDrag() override;
    const TQAutotitleSetup* hooterAutotitleSetup() override;
    // Through the document's commands, which insert at the header's or footer's selection.
    void performHooterCommand(TQCommandId command, const ObjectRef& representedObject) override;
    // Index marks (titled by their record's name) and hidden story points of the range.
    std::vector<TQGhostInlinePickerItem>
    ghostInlinePickerItemsForDocumentRange(const TQDocumentTextRange& range) override;
    // The hyperlink panel over a double-clicked link (TQDocumentCommands::editHyperlink).
    ObjectRef editHyperlinkForDocumentModel(const TQHyperlink& hyperlink, TQKavritDocumentModel& model) override;
    // A picker row chosen: the in-place editors' index-mark or story-point editing.
    void editIndexMarkAtLocation(const TQDocumentTextRange& range) override;
    void editStoryPointAtLocation(const TQDocumentTextRange& range) override;
    // The comment the multipart editor edits.
    TQOverridingAnnotation getOverridingAnnotation() override;
    const TQRevisionMarksInfoProvider* revisionMarksInfoProvider() override;
    bool documentBindingRTL() override;
    // The document's palettes take it as their front client, its current editor starts working
    // and is focused while the window is active; losing the focus unfocuses it.
    void textViewBecameFirstResponder(TQTextDocumentView& view) override;
    void textViewResignedFirstResponder(TQTextDocumentView& view) override;
    // ---- Menu and toolbar validation (TQDocumentValidation.h), made on first use
    TQDocumentValidation& validation();
    // The user's hyperlink colour changed: asked again at the next drawing, the view redrawn.
    void hyperlinkColorChanged();

private:
    struct Triggers {
        bool pageIndicator = false;
        bool status = false;
        bool menu = false;
        bool noteManager = false;
        bool numberingManager = false;
        bool fullNumberingAdjustment = false;
        bool outlineSelection = false;
        bool outlineScroll = false;
        bool trackChanges = false;
        bool annotationPaneSelection = false;
        bool fitWindow = false;
    };
    bool triggersNested() const { return model_->triggerNestingLevel() > 0; }
    void runNumberingManagerAdjustment();
    // The document has its text: its command table is made (once).
    void becomeWhole();
    void observeUndoManager();
    void setFile(const QString& path, const QString& type);
    // The opener's options: the form and template flag, the preferences, the host's import
    // template, the class-wide import settings and, for RTF, the progress panel.
    TQDocumentOpenOptions openOptions(std::optional<TQKavritDocumentForm> declared, bool isTemplate) const;
    bool writeWrapper(Ref<FileWrapper> wrapper, const QString& path, Error* error) const;
    void doSaveDocument(bool saveAs);
    void finishBackgroundSave(bool ok, const Error& error, std::int64_t changeCountAtArchive);
    void restartAutosaveTimer();
    // Before every undoable edit.
    void noteEdit();

    TQKavritDocumentHost& host_;
    TQKavritDocumentPreferences preferences_;
    TQAutosaveSettings autosave_;
    // Before the model, which may hold it until it goes.
    std::unique_ptr<TQSpellChecker> spellChecker_;
    Ref<TQKavritDocumentModel> model_;
    TQTextDocumentView* view_ = nullptr;
    std::unique_ptr<TQKavritDocumentPanes> panes_;

    QString filePath_;
    QString fileType_ = TQKavritDocumentDocumentType;
    // The file as it was read or last saved (its device, inode, size and modification time);
    // none when untitled or when it could not be looked at.
    struct DiskStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const DiskStamp&) const = default;
    };
    static std::optional<DiskStamp> diskStampOf(const QString& path);
    std::optional<DiskStamp> diskStamp_;
    QString heldLock_;
    // Save: the file changed on disk since; Save Anyway, Revert or Cancel. True to save.
    bool mayOverwriteChangedFile();
    QString originalFilePath_;
    QString originalFileType_;
    bool openedFromTemplate_ = false;
    int untitledNumber_ = 1;
    Ref<const TQPrintInfo> printInfo_;

    std::int64_t changeCount_ = 0;
    std::int64_t savedChangeCount_ = 0;
    bool editInOpenGroup_ = false;
    bool changesSinceLastBackup_ = false;
    bool clearWhenSaving_ = true;

    Triggers triggers_;
    bool isFlowingText_ = false;
    bool needToUpdateCursors_ = false;
    std::int64_t beatCount_ = 0;
    std::int64_t editingBlockNesting_ = 0;
    std::int64_t insideUndo_ = 0;
    std::int64_t insideRedo_ = 0;
    bool keepsUsedCitations_ = false;
    QStringList usedCitations_;
    QDateTime openingDate_;
    mutable QDateTime creationDateCache_;
    bool hyperlinkColorValid_ = false;
    TQRGBColor hyperlinkColor_{0, 0, 0};

    int autosaveDelayMilliseconds_;
    QObject context_;
    QTimer autosaveTimer_;
    TQGeneralStatistics statisticsCache_;
    double statisticsTimestamp_ = 0;
    std::uint64_t statisticsOptions_ = 0;
    std::uint64_t statisticsHits_ = 0;
    std::uint64_t statisticsComputations_ = 0;
    std::unique_ptr<QTimer> statisticsTimer_;
    // Writes to the path, which becomes the document's file; false with the failure, not presented.
    bool saveToPathReporting(const QString& path, Error* error);
    std::future<Error> pendingSave_;
    std::int64_t pendingSaveChangeCount_ = 0;
    bool discardOnClose_ = false;
    ObserverToken observers_;
    std::unique_ptr<TQDocumentExports> exports_;
    std::unique_ptr<TQDocumentPrinting> printing_;
    // The menu commands and their sheets; they go before the model.
    std::unique_ptr<TQDocumentCommands> commands_;
    std::unique_ptr<TQDocumentBibliographyClient> bibliography_;
    std::unique_ptr<TQDocumentInplaceEditors> inplace_;
    // The model's revision marks for the page views.
    std::shared_ptr<const TQRevisionMarksInfoProvider> revisionMarks_;
    // Menu and toolbar validation.
    std::unique_ptr<TQDocumentValidation> validation_;
};

}  // namespace kavrit
