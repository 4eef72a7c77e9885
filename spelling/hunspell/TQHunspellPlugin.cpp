#include "spelling/hunspell/TQHunspellPlugin.h"

#include <hunspell/hunspell.hxx>

#include <memory>
#include <string>

namespace kavrit {

extern "C" {

struct KavritHunspellDictionary {
    Hunspell hunspell;
    std::string encoding;

    KavritHunspellDictionary(const char* affixPath, const char* dictionaryPath)
        : hunspell(affixPath, dictionaryPath), encoding(hunspell.get_dict_encoding()) {}
};

}  // extern "C"

namespace {

KavritHunspellDictionary* openDictionary(const char* affixPath, const char* dictionaryPath) {
    try {
        return new KavritHunspellDictionary(affixPath, dictionaryPath);
    } catch (...) {
        return nullptr;
    }
}

void closeDictionary(KavritHunspellDictionary* dictionary) { delete dictionary; }

const char* dictionaryEncoding(const KavritHunspellDictionary* dictionary) { return dictionary->encoding.c_str(); }

bool spellWord(KavritHunspellDictionary* dictionary, const char* bytes, std::size_t length) {
    return dictionary->hunspell.spell(std::string(bytes, length));
}

void suggestWords(KavritHunspellDictionary* dictionary, const char* bytes, std::size_t length,
                  KavritHunspellGuessSink sink, void* context) {
    for (const std::string& guess : dictionary->hunspell.suggest(std::string(bytes, length)))
        sink(context, guess.data(), guess.size());
}

constexpr KavritHunspellFunctions kFunctions{
    .open = &openDictionary,
    .close = &closeDictionary,
    .encoding = &dictionaryEncoding,
    .spell = &spellWord,
    .suggest = &suggestWords,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KavritHunspellFunctions* KavritHunspellFunctionTable() {
    return &kFunctions;
}

}  // namespace kavrit
