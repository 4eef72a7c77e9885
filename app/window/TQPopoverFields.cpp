// The in-place editors' text fields.

#include "app/window/TQPopoverFields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

namespace kavrit {

TQPopoverField::TQPopoverField(QWidget* parent) : QLineEdit(parent) {
    // textEdited comes from typing but not from setText, so a field filled by the program is not
    // committed when it loses the focus.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

void TQPopoverField::commit() {
    // Cleared before the signal, so a slot that moves the focus away does not cause a second
    // commit.
    edited_ = false;
    emit committed();
}

void TQPopoverField::keyPressEvent(QKeyEvent* event) {
    // Return commits even when nothing was typed. The base class never sees the key, so
    // returnPressed is not emitted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TQPopoverField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (edited_ && isVisible()) commit();
}

void TQCommitFocusedPopoverField(QWidget* view) {
    auto* field = qobject_cast<TQPopoverField*>(QApplication::focusWidget());
    if (field && view && view->isAncestorOf(field)) field->commitIfEdited();
}

// A percent sign is dropped without dividing: "50 %" gives 50. The C locale goes first, so "1.234"
// is 1.234 even where the point groups thousands.
std::optional<double> TQPopoverFieldNumber(const QLineEdit* field) {
    QString text = field->text().trimmed();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace kavrit
