#pragma once
// An owner of one text editor for programs without a document model (the edit tool) and for
// tests: it answers from what it is given (style environment, autotitle setup, undo manager,
// container provider, change author and display mode), notes every callback in order in its log,
// and, as the undo manager's owner, records the editor's selection at every change so that undo
// and redo put the caret back where it was.
//
// Main thread only; it must outlive the editor it owns and the undo manager it records into.

#include "editing/TQTextEditorOwner.h"

#include "model/strings/TQDocumentPart.h"

#include "model/content/TQExternalCitation.h"

#include "base/TQUndoManager.h"

#include <QStringList>

namespace kavrit {

class TQRecordingTextEditorOwner final : public TQTextEditorOwner,
                                         public TQTrackChangesInfoProvider,
                                         public TQUndoManagerOwner {
public:
    // Neither is retained.
    TQRecordingTextEditorOwner(TQStyleEnvironment* styleEnvironment, const TQAutotitleSetup* autotitleSetup);
    TQRecordingTextEditorOwner(const TQRecordingTextEditorOwner&) = delete;
    TQRecordingTextEditorOwner& operator=(const TQRecordingTextEditorOwner&) = delete;

    // None is retained.
    void setEditor(TQTextEditor* editor) { editor_ = editor; }
    void setUndoManager(TQUndoManager* undoManager) { undoManager_ = undoManager; }
    void setContainerProvider(const TQStrikeContainerProvider* provider) { containerProvider_ = provider; }
    // Null: changes are not tracked.
    void setChangeAuthor(Ref<const TQChangeAuthor> author) { changeAuthor_ = std::move(author); }
    void setDisplayMode(const TQTrackChangesDisplayMode* mode) { displayMode_ = mode; }
    // What editCitationForTextEditor answers ("editCitation" is logged); null by default.
    void setEditedCitation(Ref<const TQExternalCitation> citation) { editedCitation_ = std::move(citation); }
    // Neither is retained.
    void setSpellChecker(TQSpellChecker* checker) { spellChecker_ = checker; }
    void setNoteStreamContainer(TQNoteStreamContainer* container) { noteStreamContainer_ = container; }
    // The part the editor edits (a note's, for the editor of a note).
    void setDocumentPart(Ref<const TQDocumentPart> part) { documentPart_ = std::move(part); }
    // Commands the owner takes over (textEditorDoCommandBySelector answers true for them).
    void takeCommand(TQTextCommand command) { takenCommands_.push_back(command); }

    // The callbacks in order: "adjustStatus", "willPerformEdit", "selectionChanged",
    // "selectionDidChange", "command <n>", "lockedStyleSetAlert", "editStyle"; tests append their
    // own doubles' calls.
    QStringList& log() { return log_; }
    int count(const QString& entry) const { return int(log_.count(entry)); }

    // ---- TQTextEditorOwner
    TQStyleEnvironment* styleEnvironmentForTextEditor(TQTextEditor&) override { return styleEnvironment_; }
    const TQStrikeContainerProvider* strikeContainerProviderForTextEditor(TQTextEditor&) override {
        return containerProvider_;
    }
    const TQAutotitleSetup* autotitleSetupForTextEditor(TQTextEditor&) override { return autotitleSetup_; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(TQTextEditor&) override { return this; }
    TQUndoManager* undoManagerForTextEditor(TQTextEditor&) override { return undoManager_; }
    void adjustStatusForTextEditor(TQTextEditor&) override { log_ << QStringLiteral("adjustStatus"); }
    TQSpellChecker* spellCheckerForTextEditor(TQTextEditor&) override { return spellChecker_; }
    Ref<const TQExternalCitation> editCitationForTextEditor(const TQExternalCitation&, TQTextEditor&) override {
        log_ << QStringLiteral("editCitation");
        return editedCitation_;
    }
    TQNoteStreamContainer* noteStreamContainerForTextEditor(TQTextEditor&) override { return noteStreamContainer_; }
    Ref<const TQDocumentPart> documentPartForTextEditor(TQTextEditor&) override { return documentPart_; }
    void willPerformEditForTextEditor(TQTextEditor&) override { log_ << QStringLiteral("willPerformEdit"); }
    void selectionChangedForTextEditor(TQTextEditor&) override { log_ << QStringLiteral("selectionChanged"); }
    void selectionDidChangeForTextEditor(TQTextEditor&) override { log_ << QStringLiteral("selectionDidChange"); }
    bool textEditorDoCommandBySelector(TQTextEditor&, TQTextCommand command) override;
    void showLockedStyleSetAlertForTextEditor(TQTextEditor&) override { log_ << QStringLiteral("lockedStyleSetAlert"); }
    // The style editor of a new style: logged, accepted when set so.
    bool editStyleInStyleSetForTextEditor(TQStyle&, TQStyleSet&, TQTextEditor&) override {
        log_ << QStringLiteral("editStyle");
        return acceptNewStyles_;
    }
    void setAcceptNewStyles(bool accept) { acceptNewStyles_ = accept; }

    // ---- TQTrackChangesInfoProvider
    Ref<const TQChangeAuthor> changeAuthor() const override { return changeAuthor_; }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return displayMode_; }

    // ---- TQUndoManagerOwner
    void snapshotEditingState(UndoManager* undoManager) override;

private:
    // An undo action that puts the snapshot back and records the selection it replaces for redo.
    void registerRestore(UndoManager* undoManager, Ref<Dictionary> snapshot);

    TQStyleEnvironment* styleEnvironment_;
    const TQAutotitleSetup* autotitleSetup_;
    TQTextEditor* editor_ = nullptr;
    TQUndoManager* undoManager_ = nullptr;
    const TQStrikeContainerProvider* containerProvider_ = nullptr;
    TQSpellChecker* spellChecker_ = nullptr;
    TQNoteStreamContainer* noteStreamContainer_ = nullptr;
    Ref<const TQDocumentPart> documentPart_;
    Ref<const TQExternalCitation> editedCitation_;
    Ref<const TQChangeAuthor> changeAuthor_;
    const TQTrackChangesDisplayMode* displayMode_ = nullptr;
    std::vector<TQTextCommand> takenCommands_;
    bool acceptNewStyles_ = false;
    QStringList log_;
};

}  // namespace kavrit
