#pragma once
// The attribute groups an inline element's run is made of: what it keeps of the text around it
// and what it drops. Every operation goes through the key groups of TQModelAttributeKeys.h.

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Value.h"

namespace kavrit {

// Removes every key of the group.
void TQRemoveAttributeKeyGroup(Dictionary& attributes, const TQAttributeKeyGroup& keys);
// A new dictionary with the entries of the group's keys the receiver holds (values shared).
Ref<Dictionary> TQDictionaryByExtractingAttributeKeyGroup(const Dictionary& attributes,
                                                          const TQAttributeKeyGroup& keys);

// allCharacterAttributeKeys and "characterAttributesChange".
void removeCharacterAttributes(Dictionary& attributes);
Ref<Dictionary> dictionaryByExtractingCharacterAttributes(const Dictionary& attributes);

// allInlineAttributes, the tracked insertion and deletion, and "annotations" when asked.
void removeInlineAttributes(Dictionary& attributes, bool annotations);
// A copy after removeInlineAttributes with annotations, and without "marker" when asked.
Ref<Dictionary> dictionaryByRemovingInlineAttributes(const Dictionary& attributes, bool marker);

// Page, section, paragraph and list attributes with their change records (the list start-at keys
// stay), then removeInlineAttributes: what is left is what characters are drawn with.
void removeNonCharacterAttributes(Dictionary& attributes, bool annotations);

}  // namespace kavrit
