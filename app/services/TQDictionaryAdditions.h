#pragma once
// Dictionaries of attribute overrides and of find options: the find actions store their options
// and searched parts as dictionaries of booleans (missing keys read as NO).

#include "platform/foundation/Value.h"

#include <cstdint>

namespace kavrit {

// Holds a value for any note override key.
bool hasNoteOverrides(const Dictionary& dictionary);
// The entries of the character override keys that the dictionary has.
Ref<Dictionary> dictionaryByExtractingCharacterOverrides(const Dictionary& dictionary);

// The match options: "ignore-case" 1, "ignore-diacritics" 2, "literal" 4, "whole-words" 8,
// "from-top" 16; all five keys written.
Ref<Dictionary> dictionaryWithRegexMatchOptions(std::uint64_t options);
std::uint64_t regexMatchOptions(const Dictionary& dictionary);
// The searched parts: "document-text" 1 … "text-boxes" 128 and "selection" 16384; all nine keys
// written.
Ref<Dictionary> dictionaryWithRegexMatchLocation(std::uint64_t location);
std::uint64_t regexMatchLocation(const Dictionary& dictionary);

}  // namespace kavrit
