#pragma once
// Objects the program puts on the pasteboard for its own editors: an inline image, a text box or
// a picture's data, each archived with the document format's object archive as a dictionary that
// holds the object under its element name ("image", "text-box", "image-data"). Reading gives null
// when the pasteboard holds no such item or the item does not read.
//
// Main thread only.

#include "platform/foundation/Value.h"

namespace kavrit {

class TQImageData;
class TQInlineImage;
class TQPasteboard;
class TQTextBox;

Ref<const TQInlineImage> TQInlineImageWithPasteboard(const TQPasteboard& pasteboard);
Ref<const TQTextBox> TQTextBoxWithPasteboard(const TQPasteboard& pasteboard);
Ref<const TQImageData> TQImageDataWithPasteboard(const TQPasteboard& pasteboard);

// The archive data of one object under its element name; empty when it cannot be written.
QByteArray TQPasteboardArchiveOfObject(const Object& object, const QString& elementName);

}  // namespace kavrit
