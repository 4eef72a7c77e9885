// The Edit menu's commands of the document: undo and redo through the document, the pasteboard
// and Select All through its view, which hands selected cells to the table editor. The view's
// keys reach the view directly; the keys of these commands are their actions' shortcuts.

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"

#include "app/views/TQTextDocumentView.h"
#include "base/TQUndoManager.h"
#include "controller/TQKavritDocumentModel.h"
#include "editing/TQPasteboard.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include <QScopedValueRollback>

namespace kavrit {

namespace {

// "Undo Typing": the command's title and the undo manager's name of what it undoes.
QString undoTitle(TQCommandId command, const QString& action) {
    const QString plain = TQCommandTitleText(command);
    return action.isEmpty() ? plain : plain + u' ' + action;
}

}  // namespace

void TQDocumentCommands::registerEditCommands() {
    TQKavritDocumentModel& model = document_.documentModel();
    addCommand(
        TQCommandId::Undo, [this] { document_.undo(); },
        [this, &model] {
            const UndoManager& undo = *model.undoManager().undoManager();
            return TQCommandValidation{.enabled = document_.editingEnabled() && undo.canUndo(),
                                       .title = undoTitle(TQCommandId::Undo, undo.undoActionName())};
        });
    addCommand(
        TQCommandId::Redo, [this] { document_.redo(); },
        [this, &model] {
            UndoManager& undo = *model.undoManager().undoManager();
            return TQCommandValidation{.enabled = document_.editingEnabled() && undo.canRedo(),
                                       .title = undoTitle(TQCommandId::Redo, undo.redoActionName())};
        });
    using Command = TQTextEditor::PasteboardCommand;
    // Answered by the text editor, else by the table editor over selected cells.
    const auto pasteboardCommand = [this, &model](TQCommandId id, std::optional<Command> command, bool edits) {
        addCommand(
            id,
            [this, id] {
                // The view hands what it does not answer back to the document: not again here.
                TQTextDocumentView* view = document_.documentView();
                if (!view || forwardingToView_) return;
                const QScopedValueRollback forwarding(forwardingToView_, true);
                view->doCommandBySelector(id);
            },
            [this, &model, id, command, edits] {
                if (edits && !document_.editingEnabled()) return TQCommandValidation{.enabled = false};
                TQMultipartEditor& editor = model.editor();
                // Enabled by a type the part's paste reads on the clipboard (its types alone).
                if (id == TQCommandId::Paste)
                    return TQCommandValidation{.enabled =
                                                   editor.canPasteFromPasteboard(TQPasteboard::generalPasteboard())};
                if (TQTextEditor* text = editor.currentEventResponderEditor())
                    return TQCommandValidation{.enabled = !command || text->validatePasteboardCommand(*command)};
                if (const std::optional<bool> table = editor.validateTableCommand(id))
                    return TQCommandValidation{.enabled = *table};
                return TQCommandValidation{.enabled = editor.currentEditor() != nullptr};
            });
    };
    pasteboardCommand(TQCommandId::Cut, Command::cut, true);
    pasteboardCommand(TQCommandId::Copy, Command::copy, false);
    pasteboardCommand(TQCommandId::Paste, std::nullopt, true);
    pasteboardCommand(TQCommandId::SelectAll, std::nullopt, false);
}

}  // namespace kavrit
