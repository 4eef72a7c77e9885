// The Edit menu's commands of the document: undo and redo through the document, the pasteboard
// and Select All through its view, which hands selected cells to the table editor. The view's
// keys do the same directly, so the items show their keys without binding them.

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"

#include "app/views/TQTextDocumentView.h"
#include "base/TQUndoManager.h"
#include "controller/TQKavritDocumentModel.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QScopedValueRollback>

namespace kavrit {

namespace {

QString withKeys(const QString& title, QKeySequence::StandardKey key) {
    return title + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

QString undoTitle(const char* verb, const QString& action, QKeySequence::StandardKey key) {
    const QString plain = QCoreApplication::translate("TQKavritDocument", verb);
    return withKeys(action.isEmpty() ? plain : plain + u' ' + action, key);
}

}  // namespace

void TQDocumentCommands::registerEditCommands() {
    TQKavritDocumentModel& model = document_.documentModel();
    addCommand(
        QStringLiteral("undo:"), [this] { document_.undo(); },
        [this, &model] {
            const UndoManager& undo = *model.undoManager().undoManager();
            return TQCommandValidation{.enabled = document_.editingEnabled() && undo.canUndo(),
                                       .title = undoTitle("Undo", undo.undoActionName(), QKeySequence::Undo)};
        });
    addCommand(
        QStringLiteral("redo:"), [this] { document_.redo(); },
        [this, &model] {
            UndoManager& undo = *model.undoManager().undoManager();
            return TQCommandValidation{.enabled = document_.editingEnabled() && undo.canRedo(),
                                       .title = undoTitle("Redo", undo.redoActionName(), QKeySequence::Redo)};
        });
    using Command = TQTextEditor::PasteboardCommand;
    // Answered by the text editor, else by the table editor over selected cells.
    const auto pasteboardCommand = [this, &model](const char* name, std::optional<Command> command, bool edits) {
        const QString selector = QString::fromLatin1(name);
        addCommand(
            selector,
            [this, selector] {
                // The view hands what it does not answer back to the document: not again here.
                TQTextDocumentView* view = document_.documentView();
                if (!view || forwardingToView_) return;
                const QScopedValueRollback forwarding(forwardingToView_, true);
                view->doCommandBySelector(selector);
            },
            [this, &model, selector, command, edits] {
                if (edits && !document_.editingEnabled()) return TQCommandValidation{.enabled = false};
                TQMultipartEditor& editor = model.editor();
                if (TQTextEditor* text = editor.currentEventResponderEditor())
                    return TQCommandValidation{.enabled = !command || text->validatePasteboardCommand(*command)};
                if (const std::optional<bool> table = editor.validateTableCommand(selector))
                    return TQCommandValidation{.enabled = *table};
                return TQCommandValidation{.enabled = editor.currentEditor() != nullptr};
            });
    };
    pasteboardCommand("cut:", Command::cut, true);
    pasteboardCommand("copy:", Command::copy, false);
    pasteboardCommand("paste:", std::nullopt, true);
    pasteboardCommand("selectAll:", std::nullopt, false);
}

}  // namespace kavrit
