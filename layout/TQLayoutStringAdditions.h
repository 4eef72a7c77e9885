#pragma once
// Model-text helpers of layout and rendering: a string without its line separators, and a string
// that takes one set of character attributes while keeping only its own style variations. Both
// are pure functions of their arguments, safe on any thread; neither fails.

#include "platform/foundation/AttributedString.h"

namespace kavrit {

// The string without its U+2028 characters; the receiver itself when it has none.
Ref<const AttributedString> attributedStringByStrippingLineBreaks(const Ref<const AttributedString>& s);

// Every run's attributes replaced by the dictionary's, keeping the run's own style variation
// (kCharacterStyleVariationKey), else the dictionary's, when it is not 0.
void applyCharacterAttributesAndMapVariations(AttributedString& s, const Dictionary& attributes);
Ref<AttributedString> attributedStringByApplyingCharacterAttributesAndMappingVariations(const AttributedString& s,
                                                                                        const Dictionary& attributes);

}  // namespace kavrit
