#pragma once
// Labels and message boxes that show their text as its characters. A QLabel or QMessageBox left at
// Qt::AutoText takes a text whose first line holds something like a tag for rich text, and then
// draws the pictures it names, read from the paths they give (a device, a pipe). Every text that
// comes from outside the program (a file's name or contents, an update's version, a server's
// answer, an error's reason) is shown through these. Main thread only.
#include <QMessageBox>
#include <QString>

class QLabel;
class QWidget;

namespace kavrit {

// A label of plain text.
QLabel* TQPlainTextLabel(const QString& text, QWidget* parent = nullptr);
// A label of plain text in bold.
QLabel* TQPlainTextBoldLabel(const QString& text, QWidget* parent = nullptr);
// The box's text and informative text shown plain (set them first).
void TQShowPlainText(QMessageBox& box);
// A warning with one OK button, its text plain; runs modal.
void TQRunPlainWarning(QWidget* parent, const QString& title, const QString& text);

}  // namespace kavrit
