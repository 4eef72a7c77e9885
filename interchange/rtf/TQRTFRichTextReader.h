#pragma once
// RTF as plain rich text: the runs of another program's formatted text (the reference manager's
// bibliography), before the rich-text conversion turns them into model text. Only the character
// formatting the conversion uses is read: the font (its table name), size, bold, italic, small
// capitals, underline, colour, baseline offset and super- and subscript. Paragraph and line ends
// become U+000A, tabs U+0009; destinations (tables, pictures, information, \* groups) are skipped.

#include "model/fileformat/TQRichTextConversion.h"

#include <QByteArray>

namespace kavrit {

// The runs of the data, adjacent runs of one look joined. Raises kTQRTFInvalidException on data
// the tokenizer cannot read.
TQRichText TQRichTextWithRTFData(const QByteArray& data);

}  // namespace kavrit
