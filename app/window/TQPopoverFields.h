#pragma once
// The text fields of the in-place editors: Return commits the field and is kept from the popover
// window (which would close on it); leaving a field that was typed in commits it as well, unless
// the field is no longer shown (its popover closed). Main thread only.

#include <QLineEdit>

#include <optional>

namespace kavrit {

class TQPopoverField final : public QLineEdit {
    Q_OBJECT
public:
    explicit TQPopoverField(QWidget* parent);
    // Tells committed now.
    void commit();
    // Commits when the text was typed in since the last commit.
    void commitIfEdited() {
        if (edited_) commit();
    }

signals:
    // Return, or the focus left a field typed in (textEdited tells each typed change).
    void committed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool edited_ = false;
};

// Commits the field of the view that has the focus, when it was typed in.
void TQCommitFocusedPopoverField(QWidget* view);

// The field's text as a number in the C locale or the user's; nothing when it does not read.
std::optional<double> TQPopoverFieldNumber(const QLineEdit* field);

}  // namespace kavrit
