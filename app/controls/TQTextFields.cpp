/*
 * Turns user edits into at most one action each, and inserts menu characters at the cursor.
 */
#include "app/controls/TQTextFields.h"

#include <QAction>
#include <QVariant>

namespace kavrit {

TQTextField::TQTextField(QWidget* parent) : QLineEdit(parent) {
    // setText doesn't raise textEdited, so filling the field from code doesn't count as an edit.
    connect(this, &QLineEdit::textEdited, this, [this] { textChanged_ = true; });
    connect(this, &QLineEdit::returnPressed, this, [this] { sendAction(); });
    // Return raises returnPressed and then editingFinished; the first call clears the flag, so the
    // second sends nothing.
    connect(this, &QLineEdit::editingFinished, this, [this] { sendAction(); });
}

bool TQTextField::sendAction() {
    const bool changed = textChanged_;
    textChanged_ = false;
    if (!changed) return false;
    emit actionSent();
    return true;
}

void TQTextFieldWithInsert::kavritInsertSpacialCharacter(const QAction& sender) {
    const QVariant data = sender.data();
    if (data.typeId() != QMetaType::QString) return;
    insert(data.toString());
}

bool TQTextFieldWithInsert::respondsToInsertAction(TQCommandId action) const {
    return action == TQCommandId::InsertSpacialCharacter;
}

bool TQTextFieldWithCustomInsert::respondsToInsertAction(TQCommandId action) const {
    return action == TQCommandId::InsertCustomCharacter || TQTextFieldWithInsert::respondsToInsertAction(action);
}

}  // namespace kavrit
