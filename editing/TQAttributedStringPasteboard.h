#pragma once
// A piece of model text on a pasteboard without a text editor behind it (a style's sample text):
// written as the program's model text, RTF and plain text, and read back as plain text from the
// first of those three types the pasteboard holds. Main thread only.

#include "editing/TQPasteboard.h"

#include "platform/foundation/AttributedString.h"

#include <optional>

namespace kavrit {

// Replaces the pasteboard's contents with the text in the three types, in that order (model text
// with paragraph attributes but no page and section attributes; RTF without autotitles, authors
// or notes).
void TQWriteAttributedStringToPasteboard(TQPasteboard& pasteboard, const AttributedString& text);

// The plain string of the first of model text, RTF and plain text on the pasteboard (a plain
// string canonically precomposed); nothing when it holds none of them. Data of the type that
// does not read gives an empty string.
std::optional<QString> TQPlainStringFromPasteboard(const TQPasteboard& pasteboard);

}  // namespace kavrit
