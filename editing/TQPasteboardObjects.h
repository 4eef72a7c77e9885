#pragma once
// Objects the program puts on the pasteboard for its own editors: an inline image, a text box, a
// picture's data or a citation, each archived with the document format's object archive as a dictionary that
// holds the object under its element name ("image", "text-box", "image-data",
// "citation"). Reading gives null
// when the pasteboard holds no such item or the item does not read.
//
// Main thread only.

#include "platform/foundation/Value.h"

namespace kavrit {

class TQExternalCitation;
class TQImageData;
class TQInlineImage;
class TQPasteboard;
class TQTextBox;
class TQXMLUnarchiverEnvironment;

Ref<const TQInlineImage> TQInlineImageWithPasteboard(const TQPasteboard& pasteboard);
Ref<const TQTextBox> TQTextBoxWithPasteboard(const TQPasteboard& pasteboard);
Ref<const TQImageData> TQImageDataWithPasteboard(const TQPasteboard& pasteboard);
// A copied citation ("citation"), its styles matched in the environment (may be null).
Ref<const TQExternalCitation> TQCitationWithPasteboard(const TQPasteboard& pasteboard,
                                                       TQXMLUnarchiverEnvironment* environment);

// The archive data of one object under its element name; empty when it cannot be written.
QByteArray TQPasteboardArchiveOfObject(const Object& object, const QString& elementName);

}  // namespace kavrit
