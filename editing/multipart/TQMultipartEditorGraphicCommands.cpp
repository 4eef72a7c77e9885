// The stacking commands of the selected floating element.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/graphics/TQFloatingElementEditor.h"

namespace kavrit {

namespace {

// The real floating element editor while it is current (the tests' doubles have no stacking).
TQFloatingElementEditor* selectedFloatingElementEditor(const TQMultipartEditor& editor) {
    if (editor.currentEditorKind() != TQPartEditorKind::FloatingElement) return nullptr;
    return objectCast<TQFloatingElementEditor>(&editor.floatingElementEditor());
}

}  // namespace

// Only the four stacking commands have an option. Every other id gives nullopt, which tells the
// caller that the command is not a stacking one.
std::optional<TQFloatingElementRearrangement> TQMultipartEditor::stackingOptionForCommand(TQCommandId command) {
    switch (command) {
    case TQCommandId::BringForward: return TQBringForward;
    case TQCommandId::BringToFront: return TQBringToFront;
    case TQCommandId::SendBackward: return TQSendBackward;
    case TQCommandId::SendToBack: return TQSendToBack;
    default: return std::nullopt;
    }
}

bool TQMultipartEditor::canRearrangeSelectedFloatingElement(TQFloatingElementRearrangement option) const {
    // Null while another kind of part is current or when the cast fails, and the option is then
    // refused without being validated.
    const TQFloatingElementEditor* floating = selectedFloatingElementEditor(*this);
    return floating && floating->validateRearrangement(option);
}

bool TQMultipartEditor::rearrangeSelectedFloatingElement(TQFloatingElementRearrangement option) {
    // This check also covers the unchecked dereference below: it passes only when
    // selectedFloatingElementEditor found an editor, and nothing between the two lookups changes
    // which part is current.
    if (!canRearrangeSelectedFloatingElement(option)) return false;
    selectedFloatingElementEditor(*this)->rearrange(option);
    return true;
}

}  // namespace kavrit
