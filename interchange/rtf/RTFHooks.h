#pragma once
// The RTF reader's start-up binding: the model's TQRTFReaderServices (the makers of the document
// builder and the tokenizer behind the model's RTF reading entry and the bibliography link).
// startUp() calls it after the layout binder.

namespace kavrit {

void bindRTFHooks();

}  // namespace kavrit
