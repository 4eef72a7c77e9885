// The movement table, the text editor's commands and the input method's events and questions.

#include "app/views/TQTextInput.h"

#include "app/services/TQInputLanguageSwitch.h"

#include "editing/TQTextEditor.h"

#include "strikes/TQStrikeContainer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

struct Movement {
    const char* selector;
    TQMovementCommand command;
};

constexpr std::array kMovements = {
    Movement{"moveRight:", {1, 0, false}},
    Movement{"moveLeft:", {2, 0, false}},
    Movement{"moveUp:", {3, 0, false}},
    Movement{"moveDown:", {4, 0, false}},
    Movement{"moveForwardAndModifySelection:", {1, 0, true}},
    Movement{"moveRightAndModifySelection:", {1, 0, true}},
    Movement{"moveBackwardAndModifySelection:", {2, 0, true}},
    Movement{"moveLeftAndModifySelection:", {2, 0, true}},
    Movement{"moveUpAndModifySelection:", {3, 0, true}},
    Movement{"moveDownAndModifySelection:", {4, 0, true}},
    Movement{"moveWordRight:", {1, 1, false}},
    Movement{"moveWordForward:", {1, 1, false}},
    Movement{"moveWordLeft:", {2, 1, false}},
    Movement{"moveWordBackward:", {2, 1, false}},
    Movement{"moveWordRightAndModifySelection:", {1, 1, true}},
    Movement{"moveWordForwardAndModifySelection:", {1, 1, true}},
    Movement{"moveWordLeftAndModifySelection:", {2, 1, true}},
    Movement{"moveWordBackwardAndModifySelection:", {2, 1, true}},
    Movement{"moveToEndOfLine:", {1, 2, false}},
    Movement{"moveToBeginningOfLine:", {2, 2, false}},
    Movement{"moveToEndOfLineAndModifySelection:", {1, 2, true}},
    Movement{"moveToBeginningOfLineAndModifySelection:", {2, 2, true}},
    Movement{"moveToBeginningOfParagraph:", {3, 3, false}},
    Movement{"moveToEndOfParagraph:", {4, 3, false}},
    Movement{"moveToBeginningOfParagraphAndModifySelection:", {3, 3, true}},
    Movement{"moveToEndOfParagraphAndModifySelection:", {4, 3, true}},
    Movement{"moveParagraphBackwardAndModifySelection:", {3, 3, true}},
    Movement{"moveParagraphForwardAndModifySelection:", {4, 3, true}},
    Movement{"moveToBeginningOfDocument:", {3, 4, false}},
    Movement{"moveToEndOfDocument:", {4, 4, false}},
    Movement{"moveToBeginningOfDocumentAndModifySelection:", {3, 4, true}},
    Movement{"moveToEndOfDocumentAndModifySelection:", {4, 4, true}},
};

bool isParagraphEnd(QChar c) { return c == u'\n' || c == QChar(0x2029) || c == u'\r'; }

// The paragraph around offset, its end left out: read unit by unit, so a query after every key
// costs the paragraph, not the text before it.
Range paragraphAround(const TQTextEditor& editor, std::uint64_t at) {
    const TQString* s = editor.stringModel();
    const std::uint64_t length = editor.textLength();
    at = std::min(at, length);
    if (!s) return {at, 0};
    std::uint64_t start = at, end = at;
    while (start > 0 && !isParagraphEnd(QChar(s->getCharacterAtIndex(start - 1)))) --start;
    while (end < length && !isParagraphEnd(QChar(s->getCharacterAtIndex(end)))) ++end;
    return {start, end - start};
}

}  // namespace

std::optional<TQMovementCommand> TQMovementCommandForSelector(const QString& selector) {
    for (const Movement& m : kMovements)
        if (selector == QLatin1String(m.selector)) return m.command;
    return std::nullopt;
}

bool TQIsInputLanguageKey(const QString& charactersIgnoringModifiers) {
    return charactersIgnoringModifiers.compare(QStringLiteral("l"), Qt::CaseInsensitive) == 0;
}

void TQSwitchInputLanguage(bool cycle) {
    TQInputLanguageSwitch* languages = TQInputLanguageSwitch::shared();
    if (!languages) return;
    if (cycle)
        languages->cycleInputLanguage();
    else
        languages->toggleInputLanguage();
}

bool TQPerformTextEditorCommand(TQTextEditor& editor, const QString& selector) {
    using Command = TQTextEditor::PasteboardCommand;
    const auto guarded = [&](Command command, void (TQTextEditor::*perform)()) {
        if (editor.validatePasteboardCommand(command))
            (editor.*perform)();
        else
            QApplication::beep();
        return true;
    };
    if (selector == u"insertNewline:") return editor.insertNewline(), true;
    if (selector == u"insertTab:") return editor.insertTab(), true;
    if (selector == u"insertBacktab:") return editor.insertBacktab(), true;
    if (selector == u"deleteBackward:") return editor.deleteBackward(), true;
    if (selector == u"deleteForward:") return editor.deleteForward(), true;
    if (selector == u"deleteWordBackward:") return editor.deleteWordBackward(), true;
    if (selector == u"deleteWordForward:") return editor.deleteWordForward(), true;
    if (selector == u"copy:") return guarded(Command::copy, &TQTextEditor::copy);
    if (selector == u"cut:") return guarded(Command::cut, &TQTextEditor::cut);
    if (selector == u"paste:") return editor.paste(), true;
    if (selector == u"selectAll:") return editor.selectAll(), true;
    return false;
}

void TQApplyInputMethodEvent(const QInputMethodEvent& event, TQMarkedTextTarget& target) {
    const QString commit = event.commitString();
    const QString preedit = event.preeditString();
    if (!commit.isEmpty() || preedit.isEmpty()) {
        if (target.hasMarkedText()) {
            target.setMarkedText(commit, {std::uint64_t(commit.size()), 0});
            target.unmarkText();
        } else if (!commit.isEmpty()) {
            target.insertText(commit);
        }
    }
    if (preedit.isEmpty()) return;
    std::uint64_t cursor = std::uint64_t(preedit.size());
    for (const QInputMethodEvent::Attribute& a : event.attributes())
        if (a.type == QInputMethodEvent::Cursor)
            cursor = std::uint64_t(std::clamp<qsizetype>(a.start, 0, preedit.size()));
    target.setMarkedText(preedit, {cursor, 0});
}

Rect TQFirstRectForCharacterRange(const TQTextEditor* editor, Range range, const QWidget& view) {
    const TQStrikeContainer* container = editor ? editor->getContainerForOffset(range.location) : nullptr;
    if (!container) return {};
    const std::vector<Rect> rects =
        container->getSelectionRectsForRange(range, {.leadingEdge = true, .unifyHeight = true});
    if (rects.empty()) return {};
    const Rect inWindow = container->transRectToView(rects.front(), nullptr);
    const QPointF topLeft = view.mapFrom(view.window(), QPointF(inWindow.minX(), inWindow.minY()));
    return MakeRect(topLeft.x(), topLeft.y(), inWindow.width(), inWindow.height());
}

std::optional<QVariant> TQInputMethodQueryForEditor(const TQTextEditor* editor, Qt::InputMethodQuery query,
                                                    const QWidget& view) {
    switch (query) {
    case Qt::ImEnabled: return editor != nullptr;
    case Qt::ImCursorRectangle: {
        if (!editor) return QRectF();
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

bool TQMarkedTextLeavesSelection(const TQTextEditor& editor) {
    if (editor.markedRange().length == 0) return false;
    const Range marked = editor.markedRange(), selected = editor.selectedRange();
    return marked.location < selected.location || marked.location + marked.length > selected.location + selected.length;
}

}  // namespace kavrit
