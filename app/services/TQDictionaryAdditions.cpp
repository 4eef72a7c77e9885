/*
 * Converts find options and searched parts between bit masks and dictionaries of booleans, and
 * looks up attribute overrides by the model's key lists. Two tables pair a key with its bit, and
 * one pair of helpers runs over either table, so writing and reading share the same keys. The
 * override functions use neither table.
 */
#include "app/services/TQDictionaryAdditions.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <span>

namespace kavrit {

namespace {

struct BitKey {
    const char* key;
    std::uint64_t bit;
};
constexpr BitKey kOptionKeys[] = {
    {"ignore-case", 1}, {"ignore-diacritics", 2}, {"literal", 4}, {"whole-words", 8}, {"from-top", 16},
};
// No key stands for the bits between 128 and 16384, so a mask that has one loses it on the way
// through a dictionary.
constexpr BitKey kLocationKeys[] = {
    {"document-text", 1}, {"notes", 2},       {"auto-titles", 4},  {"headers-and-footers", 8}, {"citations", 16},
    {"hyperlinks", 32},   {"annotation", 64}, {"text-boxes", 128}, {"selection", 16384},
};

// Clear bits are written as false rather than left out, and bits without a key are dropped:
// options 9 gives true for "ignore-case" and "whole-words" and false for the other three.
Ref<Dictionary> dictionaryOfBits(std::uint64_t bits, std::span<const BitKey> keys) {
    Ref<Dictionary> dictionary = Dictionary::make();
    for (const BitKey& k : keys)
        dictionary->setObjectForKey(Number::withBool((bits & k.bit) != 0), QString::fromLatin1(k.key));
    return dictionary;
}

std::uint64_t bitsOfDictionary(const Dictionary& dictionary, std::span<const BitKey> keys) {
    std::uint64_t bits = 0;
    for (const BitKey& k : keys)
        if (dictionary.boolForKey(QString::fromLatin1(k.key))) bits |= k.bit;
    return bits;
}

}  // namespace

bool hasNoteOverrides(const Dictionary& dictionary) {
    for (const QString& key : allNoteOverrideKeys())
        if (dictionary.containsKey(key)) return true;
    return false;
}

Ref<Dictionary> dictionaryByExtractingCharacterOverrides(const Dictionary& dictionary) {
    Ref<Dictionary> overrides = Dictionary::make();
    for (const QString& key : allCharacterOverrideKeys())
        if (ObjectRef value = dictionary.objectForKey(key)) overrides->setObjectForKey(std::move(value), key);
    return overrides;
}

Ref<Dictionary> dictionaryWithRegexMatchOptions(std::uint64_t options) {
    return dictionaryOfBits(options, kOptionKeys);
}
std::uint64_t regexMatchOptions(const Dictionary& dictionary) { return bitsOfDictionary(dictionary, kOptionKeys); }
Ref<Dictionary> dictionaryWithRegexMatchLocation(std::uint64_t location) {
    return dictionaryOfBits(location, kLocationKeys);
}
std::uint64_t regexMatchLocation(const Dictionary& dictionary) { return bitsOfDictionary(dictionary, kLocationKeys); }

}  // namespace kavrit
