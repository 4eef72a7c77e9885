#pragma once
// HTML that other programs put on the clipboard, read for the editors.
//
// Pasted HTML never reaches the network or files: it is read by a QTextDocument that loads no
// resource, after scripts, styles, frames, objects, embeds and form controls are dropped; images
// come only from the clipboard data (none yet). What it reads is written as RTF: paragraphs with
// their direction, bold, italic and underline, list items with their number or bullet and a tab,
// table rows as paragraphs of tab-separated cells. The RTF reader of the model pastes it.
//
// Main thread only (QTextDocument).

#include <QByteArray>
#include <QString>

namespace kavrit {

// Empty when there is no text.
QByteArray TQRTFDataWithPastedHTML(const QString& html);

}  // namespace kavrit
