#pragma once
// What the document view and the rich-text field share of keys and text input over the current
// text editor: the movement commands, the text editor's own commands, the input
// method's preedit and commit, and the input method's questions. Main thread only.

#include "editing/TQCommandIds.h"

#include "platform/foundation/Geometry.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class QInputMethodEvent;
class QWidget;

namespace kavrit {

class TQTextEditor;

// Direction 1 right, 2 left, 3 up, 4 down; granularity 0 character, 1 word, 2 line edge,
// 3 paragraph, 4 whole text. The beginning and end of a line (Home, End) are its edges up and
// down: its start and end in reading order, the right edge first in a right-to-left line.
struct TQMovementCommand {
    std::int32_t direction = 0;
    std::int32_t granularity = 0;
    bool extend = false;
};
// The movement of a command (MoveWordLeft); none for any other command.
std::optional<TQMovementCommand> TQMovementCommandForCommand(TQCommandId command);

// The text editor's own commands: InsertNewline, InsertTab, InsertBacktab, the deletions, Copy
// and Cut (a beep when there is nothing to take), Paste, SelectAll, and the copy and paste of
// plain text and of attributes with the general pasteboard (a beep when their validation
// refuses them). False for any other command.
bool TQPerformTextEditorCommand(TQTextEditor& editor, TQCommandId command);
// The validation of the copy and paste of plain text and of attributes (the contextual menu's
// Copy Special and Paste Special) as the text editor performs them, false without a text editor;
// none for any other command.
std::optional<bool> TQValidateTextEditorSpecialPasteboardCommand(TQTextEditor* editor, TQCommandId command);

// Command-L (the key's character ignoring modifiers) switches the input language: with Shift it
// cycles through the languages, else it toggles between the last two.
bool TQIsInputLanguageKey(const QString& charactersIgnoringModifiers);
void TQSwitchInputLanguage(bool cycle);

// What the input method's events act on.
class TQMarkedTextTarget {
public:
    virtual ~TQMarkedTextTarget() = default;
    virtual bool hasMarkedText() const = 0;
    virtual void setMarkedText(const QString& text, Range selectedRange) = 0;
    virtual void unmarkText() = 0;
    virtual void insertText(const QString& text) = 0;
};
// The target of a view that has these four operations itself.
template <class View>
class TQViewMarkedTextTarget final : public TQMarkedTextTarget {
public:
    explicit TQViewMarkedTextTarget(View& view) : view_(view) {}
    bool hasMarkedText() const override { return view_.hasMarkedText(); }
    void setMarkedText(const QString& text, Range selectedRange) override { view_.setMarkedText(text, selectedRange); }
    void unmarkText() override { view_.unmarkText(); }
    void insertText(const QString& text) override { view_.insertText(text); }

private:
    View& view_;
};
// The preedit string is the marked text; a commit replaces it, or is typed at the selection.
void TQApplyInputMethodEvent(const QInputMethodEvent& event, TQMarkedTextTarget& target);

// The first selection rectangle of the range in the editor's container, in the view's
// coordinates (y down); empty without a container.
Rect TQFirstRectForCharacterRange(const TQTextEditor* editor, Range range, const QWidget& view);
// The cursor rectangle, positions and surrounding text (the caret's paragraph) of the editor;
// none for the other queries.
std::optional<QVariant> TQInputMethodQueryForEditor(const TQTextEditor* editor, Qt::InputMethodQuery query,
                                                    const QWidget& view);
// Whether the editor's marked text, when there is some, reaches outside its selection.
bool TQMarkedTextLeavesSelection(const TQTextEditor& editor);

}  // namespace kavrit
