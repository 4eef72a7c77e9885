#pragma once
// Plain text fields of the panels: a field that sends its action only when its text was edited
// since the last send (Return or leaving an unchanged field sends nothing), and the fields that
// take the application's special-character menu items, whose actions carry the character as
// their data. Main thread only.
#include "editing/TQCommandIds.h"

#include <QLineEdit>

class QAction;

namespace kavrit {

class TQTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TQTextField(QWidget* parent = nullptr);

    bool textChanged() const { return textChanged_; }
    // Clears the edited flag; tells actionSent and answers true only when it was set.
    bool sendAction();

signals:
    // On Return and when editing ends, only after an edit.
    void actionSent();

private:
    bool textChanged_ = false;
};

class TQTextFieldWithInsert : public QLineEdit {
    Q_OBJECT
public:
    explicit TQTextFieldWithInsert(QWidget* parent = nullptr) : QLineEdit(parent) {}

    // The selection replaced by the sender's data (a string); nothing for another kind of data.
    void kavritInsertSpacialCharacter(const QAction& sender);
    // Whether the field answers the menu action.
    virtual bool respondsToInsertAction(TQCommandId action) const;
};

class TQTextFieldWithCustomInsert final : public TQTextFieldWithInsert {
    Q_OBJECT
public:
    using TQTextFieldWithInsert::TQTextFieldWithInsert;

    void kavritInsertCustomCharacter(const QAction& sender) { kavritInsertSpacialCharacter(sender); }
    bool respondsToInsertAction(TQCommandId action) const override;
};

}  // namespace kavrit
