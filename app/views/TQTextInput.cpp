// The movement table, the text editor's commands and the input method's events and questions.

#include "app/views/TQTextInput.h"

#include "app/services/TQInputLanguageSwitch.h"

#include "base/TQValueTypes.h"
#include "editing/TQTextEditor.h"

#include "strikes/TQStrikeContainer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

// Holds the input logic that depends on an editor and not on one particular view: which command is
// which movement, how the text editor carries out a command, and how Qt's input method events and
// queries map onto its text. The movement lookup is a plain table, while the other commands go to
// the editor's methods, some of them only after the editor has validated them. Input method events
// reach the text through a target object, so a view supplies its own insertText and setMarkedText.
// Queries describe the text one paragraph at a time, and positions count from the start of that
// paragraph.
struct Movement {
    TQCommandId command;
    TQMovementCommand movement;
};

// The values are direction, granularity and whether the selection is extended, as
// moveSelectionEndInDirection takes them. Several commands may share a movement: MoveWordRight and
// MoveWordForward are both {1, 1, false}. The lookup goes by command and takes the first match, so
// a command should appear once.
constexpr std::array kMovements = {
    Movement{TQCommandId::MoveRight, {1, 0, false}},
    Movement{TQCommandId::MoveLeft, {2, 0, false}},
    Movement{TQCommandId::MoveUp, {3, 0, false}},
    Movement{TQCommandId::MoveDown, {4, 0, false}},
    Movement{TQCommandId::MoveForwardAndModifySelection, {1, 0, true}},
    Movement{TQCommandId::MoveRightAndModifySelection, {1, 0, true}},
    Movement{TQCommandId::MoveBackwardAndModifySelection, {2, 0, true}},
    Movement{TQCommandId::MoveLeftAndModifySelection, {2, 0, true}},
    Movement{TQCommandId::MoveUpAndModifySelection, {3, 0, true}},
    Movement{TQCommandId::MoveDownAndModifySelection, {4, 0, true}},
    Movement{TQCommandId::MoveWordRight, {1, 1, false}},
    Movement{TQCommandId::MoveWordForward, {1, 1, false}},
    Movement{TQCommandId::MoveWordLeft, {2, 1, false}},
    Movement{TQCommandId::MoveWordBackward, {2, 1, false}},
    Movement{TQCommandId::MoveWordRightAndModifySelection, {1, 1, true}},
    Movement{TQCommandId::MoveWordForwardAndModifySelection, {1, 1, true}},
    Movement{TQCommandId::MoveWordLeftAndModifySelection, {2, 1, true}},
    Movement{TQCommandId::MoveWordBackwardAndModifySelection, {2, 1, true}},
    Movement{TQCommandId::MoveToEndOfLine, {4, 2, false}},
    Movement{TQCommandId::MoveToBeginningOfLine, {3, 2, false}},
    Movement{TQCommandId::MoveToEndOfLineAndModifySelection, {4, 2, true}},
    Movement{TQCommandId::MoveToBeginningOfLineAndModifySelection, {3, 2, true}},
    Movement{TQCommandId::MoveToBeginningOfParagraph, {3, 3, false}},
    Movement{TQCommandId::MoveToEndOfParagraph, {4, 3, false}},
    Movement{TQCommandId::MoveToBeginningOfParagraphAndModifySelection, {3, 3, true}},
    Movement{TQCommandId::MoveToEndOfParagraphAndModifySelection, {4, 3, true}},
    Movement{TQCommandId::MoveParagraphBackwardAndModifySelection, {3, 3, true}},
    Movement{TQCommandId::MoveParagraphForwardAndModifySelection, {4, 3, true}},
    Movement{TQCommandId::MoveToBeginningOfDocument, {3, 4, false}},
    Movement{TQCommandId::MoveToEndOfDocument, {4, 4, false}},
    Movement{TQCommandId::MoveToBeginningOfDocumentAndModifySelection, {3, 4, true}},
    Movement{TQCommandId::MoveToEndOfDocumentAndModifySelection, {4, 4, true}},
};

// The line separator U+2028 is not in the list, so a line break leaves the paragraph in one piece.
bool isParagraphEnd(QChar c) { return c == u'\n' || c == QChar(0x2029) || c == u'\r'; }

// The paragraph around offset, its end left out: read unit by unit, so a query after every key
// costs the paragraph, not the text before it.
Range paragraphAround(const TQTextEditor& editor, std::uint64_t at) {
    const TQString* s = editor.stringModel();
    const std::uint64_t length = editor.textLength();
    // An offset past the end is moved back to the end, so that the scans below start inside the
    // text.
    at = std::min(at, length);
    if (!s) return {at, 0};
    // In "ab\ncd\n" offset 4 runs back to 3 and on to 5, giving {3, 2}, the text "cd". An offset
    // on an empty paragraph gives length 0.
    std::uint64_t start = at, end = at;
    while (start > 0 && !isParagraphEnd(QChar(s->getCharacterAtIndex(start - 1)))) --start;
    while (end < length && !isParagraphEnd(QChar(s->getCharacterAtIndex(end)))) ++end;
    return {start, end - start};
}

}  // namespace

// No value means the command is not a movement, and the caller goes on to its other handlers.
std::optional<TQMovementCommand> TQMovementCommandForCommand(TQCommandId command) {
    for (const Movement& m : kMovements)
        if (command == m.command) return m.movement;
    return std::nullopt;
}

// The whole string has to be the one letter, in either case; a longer string beginning with it
// does not match.
bool TQIsInputLanguageKey(const QString& charactersIgnoringModifiers) {
    return charactersIgnoringModifiers.compare(QStringLiteral("l"), Qt::CaseInsensitive) == 0;
}

// With cycle set the switch steps through the languages, otherwise it toggles. Without a shared
// switch the call does nothing.
void TQSwitchInputLanguage(bool cycle) {
    TQInputLanguageSwitch* languages = TQInputLanguageSwitch::shared();
    if (!languages) return;
    if (cycle)
        languages->cycleInputLanguage();
    else
        languages->toggleInputLanguage();
}

namespace {

// The pasteboard command of a Copy Special or Paste Special item.
std::optional<TQTextEditor::PasteboardCommand> specialPasteboardCommand(TQCommandId command) {
    using Command = TQTextEditor::PasteboardCommand;
    // Plain Copy, Cut and Paste are left out on purpose of this mapping's callers: they fall to
    // the default and are handled separately in TQPerformTextEditorCommand.
    switch (command) {
    case TQCommandId::CopyPlainText: return Command::copyPlainText;
    case TQCommandId::CopyCharacterAttributes: return Command::copyCharacterAttributes;
    case TQCommandId::CopyParagraphAttributes: return Command::copyParagraphAttributes;
    case TQCommandId::CopyListAttributes: return Command::copyListAttributes;
    case TQCommandId::PastePlainText: return Command::pastePlainText;
    case TQCommandId::PasteCharacterAttributes: return Command::pasteCharacterAttributes;
    case TQCommandId::PasteParagraphAttributes: return Command::pasteParagraphAttributes;
    case TQCommandId::PasteListAttributes: return Command::pasteListAttributes;
    default: return std::nullopt;
    }
}

void performSpecialPasteboardCommand(TQTextEditor& editor, TQTextEditor::PasteboardCommand command) {
    using Command = TQTextEditor::PasteboardCommand;
    // Attributes are copied by the editor responsible for their kind. If there is none for the
    // key, the pasteboard is left as it was.
    const auto copyAttributes = [&](const QString& key) {
        if (TQAttributesEditor* attributes = editor.attributesEditorForKey(key))
            attributes->copyRelevantAttributesToPasteboard(TQPasteboard::generalPasteboard(), key);
    };
    // Does no validation of its own; TQPerformTextEditorCommand validates the command before
    // calling.
    switch (command) {
    case Command::copyPlainText: editor.kavritCopyPlainText(); break;
    case Command::copyCharacterAttributes: copyAttributes(kTQCharacterAttributesEditorKey); break;
    case Command::copyParagraphAttributes: copyAttributes(kTQParagraphAttributesEditorKey); break;
    case Command::copyListAttributes: copyAttributes(kTQListAttributesEditorKey); break;
    case Command::pastePlainText: editor.kavritPasteConverted(TQPasteboardConversion::PlainText); break;
    case Command::pasteCharacterAttributes:
        editor.kavritPasteConverted(TQPasteboardConversion::CharacterAttributes);
        break;
    case Command::pasteParagraphAttributes:
        editor.kavritPasteConverted(TQPasteboardConversion::ParagraphAttributes);
        break;
    case Command::pasteListAttributes: editor.kavritPasteConverted(TQPasteboardConversion::ListAttributes); break;
    default: break;
    }
}

}  // namespace

// Has three outcomes: no value for a command that is not a special pasteboard one, so the caller
// must validate it elsewhere, and otherwise true or false. A null editor gives false.
std::optional<bool> TQValidateTextEditorSpecialPasteboardCommand(TQTextEditor* editor, TQCommandId command) {
    const std::optional<TQTextEditor::PasteboardCommand> special = specialPasteboardCommand(command);
    if (!special) return std::nullopt;
    return editor && editor->validatePasteboardCommand(*special);
}

// True means the command was taken here, even if it ended in a beep; false lets the caller try its
// next handler.
bool TQPerformTextEditorCommand(TQTextEditor& editor, TQCommandId command) {
    using Command = TQTextEditor::PasteboardCommand;
    if (const std::optional<Command> special = specialPasteboardCommand(command)) {
        if (editor.validatePasteboardCommand(*special))
            performSpecialPasteboardCommand(editor, *special);
        else
            TQSystemBeep();
        return true;
    }
    // Pairs a pasteboard command with the editor method that performs it, so the check and the
    // beep are written once for both Copy and Cut.
    const auto guarded = [&](Command command, void (TQTextEditor::*perform)()) {
        if (editor.validatePasteboardCommand(command))
            (editor.*perform)();
        else
            TQSystemBeep();
        return true;
    };
    if (command == TQCommandId::InsertNewline) return editor.insertNewline(), true;
    if (command == TQCommandId::InsertTab) return editor.insertTab(), true;
    if (command == TQCommandId::InsertBacktab) return editor.insertBacktab(), true;
    if (command == TQCommandId::DeleteBackward) return editor.deleteBackward(), true;
    if (command == TQCommandId::DeleteForward) return editor.deleteForward(), true;
    if (command == TQCommandId::DeleteWordBackward) return editor.deleteWordBackward(), true;
    if (command == TQCommandId::DeleteWordForward) return editor.deleteWordForward(), true;
    if (command == TQCommandId::Copy) return guarded(Command::copy, &TQTextEditor::copy);
    if (command == TQCommandId::Cut) return guarded(Command::cut, &TQTextEditor::cut);
    // Paste is passed on without the check made for Copy and Cut. The document view sends its own
    // Paste to the multipart editor before it gets here.
    if (command == TQCommandId::Paste) return editor.paste(), true;
    if (command == TQCommandId::SelectAll) return editor.selectAll(), true;
    return false;
}

// Applies the committed text first and the new preedit after it, since one event may finish a
// composition and begin the next.
void TQApplyInputMethodEvent(const QInputMethodEvent& event, TQMarkedTextTarget& target) {
    const QString commit = event.commitString();
    const QString preedit = event.preeditString();
    // An event with both strings empty also comes in here: if there is marked text, it is replaced
    // by nothing, which removes a cancelled composition.
    if (!commit.isEmpty() || preedit.isEmpty()) {
        if (target.hasMarkedText()) {
            // The commit takes the place of the marked text and is then unmarked, which makes it
            // ordinary text. Inserting it directly would bypass the text being composed.
            target.setMarkedText(commit, {std::uint64_t(commit.size()), 0});
            target.unmarkText();
        } else if (!commit.isEmpty()) {
            target.insertText(commit);
        }
    }
    if (preedit.isEmpty()) return;
    // Without a cursor attribute the caret goes to the end of the preedit. A given position is
    // clamped: for a preedit of 3 characters, 5 becomes 3 and -1 becomes 0.
    std::uint64_t cursor = std::uint64_t(preedit.size());
    for (const QInputMethodEvent::Attribute& a : event.attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = std::uint64_t(std::clamp<qsizetype>(a.start, 0, preedit.size()));
    target.setMarkedText(preedit, {cursor, 0});
}

// Gives the first rectangle of the range in the view's coordinates, so a range over several lines
// is reported by its first piece. The result is empty without an editor, a container or a
// rectangle.
Rect TQFirstRectForCharacterRange(const TQTextEditor* editor, Range range, const QWidget& view) {
    const TQStrikeContainer* container = editor ? editor->getContainerForOffset(range.location) : nullptr;
    if (!container) return {};
    const std::vector<Rect> rects =
        container->getSelectionRectsForRange(range, {.leadingEdge = true, .unifyHeight = true});
    if (rects.empty()) return {};
    // The container converts to window coordinates, and the view then maps the corner to its own;
    // width and height are carried over unchanged.
    const Rect inWindow = container->transRectToView(rects.front(), nullptr);
    const QPointF topLeft = view.mapFrom(view.window(), QPointF(inWindow.minX(), inWindow.minY()));
    return MakeRect(topLeft.x(), topLeft.y(), inWindow.width(), inWindow.height());
}

// No value is returned for queries not handled here, so that the view can ask its base class. With
// a null editor the text queries still get an answer: zero, or an empty rectangle or string.
std::optional<QVariant> TQInputMethodQueryForEditor(const TQTextEditor* editor, Qt::InputMethodQuery query,
                                                    const QWidget& view) {
    switch (query) {
    case Qt::ImEnabled: return editor != nullptr;
    case Qt::ImCursorRectangle: {
        if (!editor) return QRectF();
        // Length 0 at the start of the selection asks for the caret's place, not for the whole
        // selected area.
        const Rect r = TQFirstRectForCharacterRange(editor, {editor->selectedRange().location, 0}, view);
        return QRectF(r.minX(), r.minY(), r.width(), r.height());
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        if (!editor) return 0;
        const TQSelection& s = editor->selection();
        // Around the selection: the surrounding text starts at the paragraph's start.
        const std::uint64_t at =
            std::min<std::uint64_t>(query == Qt::ImCursorPosition ? s.end() : s.anchore(), editor->textLength());
        // The input method counts within the surrounding text, so the paragraph's start is taken
        // off. With the cursor at 4 in "ab\ncd" the answer is 1, in the text "cd".
        return int(at - paragraphAround(*editor, at).location);
    }
    case Qt::ImSurroundingText: {
        if (!editor) return QString();
        return editor->getStringOfRange(paragraphAround(*editor, editor->selection().end()));
    }
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return std::nullopt;
    }
}

// True as soon as the marked range reaches outside the selection on either side. Marked {10, 3}
// with selected {10, 3} gives false; with selected {12, 0} it gives true, as 10 lies before 12.
// Without marked text there is nothing to leave, so the answer is false.
bool TQMarkedTextLeavesSelection(const TQTextEditor& editor) {
    if (editor.markedRange().length == 0) return false;
    const Range marked = editor.markedRange(), selected = editor.selectedRange();
    return marked.location < selected.location || marked.location + marked.length > selected.location + selected.length;
}

}  // namespace kavrit
