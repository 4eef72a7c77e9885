/*
 * Builds labels and message boxes whose text format is fixed to plain text, so markup in a text
 * appears as typed.
 */
#include "app/controls/TQPlainTextWidgets.h"

#include <QLabel>

namespace kavrit {

QLabel* TQPlainTextLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Set before the text, so the label never takes the text for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* TQPlainTextBoldLabel(const QString& text, QWidget* parent) {
    QLabel* label = TQPlainTextLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void TQShowPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // The informative text's label keeps its own format.
    for (QLabel* label : box.findChildren<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

void TQRunPlainWarning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    TQShowPlainText(box);
    box.exec();
}

}  // namespace kavrit
