#pragma once
// HTML read as rich text for an import, without a browser engine and without Qt Gui (the
// command-line tools load none): the text of the body with its paragraphs and its character look.
//
// The bytes are UTF-16 by a byte-order mark, else UTF-8 when well-formed, else Windows Latin 1.
// Tags are read leniently (unclosed, misnested, in any case); what a browser does not show is
// dropped with its content: the head, scripts, styles, templates, frames, objects and form
// controls, comments, processing instructions and document types. White space runs become one
// space (kept as written inside "pre"). A block (paragraphs, headings, list items, divisions,
// table rows, block quotes, "pre", "br") ends a paragraph; table cells are separated by tabs. Bold
// ("b", "strong", headings, a bold font weight), italic ("i", "em", "cite", "var", "dfn", an
// italic font style), underline ("u", "ins", an underline decoration), superscript and subscript,
// the font family and size ("font" and style declarations: the first family, sizes in points or
// pixels) and the colour (#rgb, #rrggbb, rgb() and the sixteen basic names) are kept; links keep
// their text. Entities: the numeric ones and the named ones of XML and Latin 1, with a few of
// punctuation; an unknown one stays as written. Stateless; any thread.

#include "model/fileformat/TQRichTextConversion.h"

#include <QByteArray>

namespace kavrit {

// The runs of the document's text; paragraphs end with "\n", none after the last.
TQRichText richTextOfHTML(const QByteArray& data);

// The runs written as RTF for the RTF reader, as an import reads HTML: each run's font (the
// default family for a run that names none), size, bold, italic, underline, colour, superscript
// and subscript; "\n" ends a paragraph, a tab is a tab, every other character its Unicode value.
QByteArray rtfDataWithRichText(const TQRichText& runs, const QString& defaultFamily);

}  // namespace kavrit
