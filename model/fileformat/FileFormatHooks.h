#pragma once
// The document format's part of start-up.

namespace kavrit {

class TQModelTextCoder;

// The model-text coder (the XML form of model text), the character, the paragraph-and-character
// and the note attribute codings and the archive round trip of TQStyleModelServices (the model archiver and
// unarchiver), TQParagraphStyle's character-attribute reloader and TQTextModel's old-format
// converter.
void bindFileFormatHooks();

// The coder bound at start-up (the XML writer and reader of model text).
const TQModelTextCoder& TQKavritModelTextCoder();

}  // namespace kavrit
