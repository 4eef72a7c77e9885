#pragma once
// Conversions of what other programs put on the clipboard.
//
// Pasted HTML never reaches the network or files: it is read by a QTextDocument that loads no
// resource, after scripts, styles, frames, objects, embeds and form controls are dropped; images
// come only from the clipboard data (none yet). What it reads is written as RTF: paragraphs with
// their direction, bold, italic and underline, list items with their number or bullet and a tab,
// table rows as paragraphs of tab-separated cells. The RTF reader of the model pastes it.
//
// Typed citation text ("see {Smith, 2001} p. 4"): the text in the first braces is the citation's
// temporary text, what stands before and after it the prefix and suffix; without braces the whole
// trimmed text is the citation.
//
// Main thread only (QTextDocument).

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

class TQExternalCitation;

// Empty when there is no text.
QByteArray TQRTFDataWithPastedHTML(const QString& html);

// Null for empty text. The citation's text gets the attributes.
Ref<const TQExternalCitation> TQCitationWithTypedText(const QString& text, const Dictionary& attributes,
                                                      QString* prefixText, QString* suffixText);

}  // namespace kavrit
