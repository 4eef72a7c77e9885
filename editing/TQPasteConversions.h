#pragma once
// Conversions of what other programs put on the clipboard (pasted HTML is the editing
// platform's: TQEditingPlatform.h).
//
// Typed citation text ("see {Smith, 2001} p. 4"): the text in the first braces is the citation's
// temporary text, what stands before and after it the prefix and suffix; without braces the whole
// trimmed text is the citation.

#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQExternalCitation;

// Null for empty text. The citation's text gets the attributes.
Ref<const TQExternalCitation> TQCitationWithTypedText(const QString& text, const Dictionary& attributes,
                                                      QString* prefixText, QString* suffixText);

}  // namespace kavrit
