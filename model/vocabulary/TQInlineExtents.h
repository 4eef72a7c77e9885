#pragma once
// Extents of variable-length inlines in model text: the run of placeholder characters that carry
// one inline's object. Offsets are UTF-16 indexes.

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// The run of inline characters around offset that carry the very object found under key at
// offset; {offset, 0} when there is no object there and the character is not the inline
// character. Two equal but distinct objects in a row are two inlines.
Range rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(const AttributedString& s, std::uint64_t offset,
                                                                      const QString& key, char16_t inlineCharacter);
Range rangeOfVariableLengthInlineOfTypeAtOffset(const AttributedString& s, TQVariableLengthInlineType type,
                                                std::uint64_t offset);
// By the type of the character at offset; {offset, 0} for a character of no variable-length inline.
Range rangeOfVariableLengthInlineAtOffset(const AttributedString& s, std::uint64_t offset);
Range getReferenceRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getAutotitleRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getCitationRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getHyperlinkRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getLiveLocatorRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getStoryPointRangeAtOffset(const AttributedString& s, std::uint64_t offset);

}  // namespace kavrit
