/*
 * Logs the editor's commands and keeps its selection in step with undo and redo through snapshots
 * registered as undo actions.
 */
#include "editing/TQRecordingTextEditorOwner.h"

#include "editing/TQTextEditor.h"

#include <algorithm>

namespace kavrit {

TQRecordingTextEditorOwner::TQRecordingTextEditorOwner(TQStyleEnvironment* styleEnvironment,
                                                       const TQAutotitleSetup* autotitleSetup)
    : styleEnvironment_(styleEnvironment), autotitleSetup_(autotitleSetup) {}

bool TQRecordingTextEditorOwner::textEditorDoCommandBySelector(TQTextEditor&, TQTextCommand command) {
    log_ << QStringLiteral("command %1").arg(int(command));
    return std::find(takenCommands_.begin(), takenCommands_.end(), command) != takenCommands_.end();
}

void TQRecordingTextEditorOwner::snapshotEditingState(UndoManager* undoManager) {
    if (editor_ && undoManager) registerRestore(undoManager, editor_->snapshotDictionary());
}

void TQRecordingTextEditorOwner::registerRestore(UndoManager* undoManager, Ref<Dictionary> snapshot) {
    undoManager->registerUndoWithTarget(this, [this, undoManager, snapshot] {
        // Without an editor the action restores nothing and registers no counterpart, so the chain
        // ends here.
        if (!editor_) return;
        // Must come before the restore, to capture the state being left: undoing from B to A
        // registers B for redo, and redoing registers A again.
        registerRestore(undoManager, editor_->snapshotDictionary());
        editor_->setSnapshotDictionary(snapshot.get());
        editor_->adpatToNewStringLength();
    });
}

}  // namespace kavrit
