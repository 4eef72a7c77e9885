#include "spelling/hunspell/TQHunspellPlugin.h"

#include <hunspell/hunspell.hxx>

#include <memory>
#include <mutex>
#include <string>

// Hunspell's reference to its Unicode case table, shared by all its dictionaries in the process.
// Weak, so that a Hunspell without it still loads the plug-in.
__attribute__((weak)) void initialize_utf_tbl();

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

// Hunspell counts the users of its case table in a plain global: dictionaries are made and
// freed one at a time, whichever service or thread owns them.
std::mutex& lifetimeMutex() {
    static std::mutex mutex;
    return mutex;
}

KavritHunspellDictionary* openDictionary(const char* affixPath, const char* dictionaryPath) {
    const std::lock_guard lock(lifetimeMutex());
    try {
        return new KavritHunspellDictionary(affixPath, dictionaryPath);
    } catch (...) {
        return nullptr;
    }
}

void closeDictionary(KavritHunspellDictionary* dictionary) {
    if (!dictionary) return;
    const std::lock_guard lock(lifetimeMutex());
    // A dictionary in another encoding never took a reference to the case table but gives one
    // back when freed; without this one, closing it frees the table under the UTF-8 dictionaries
    // still open, which then know no capitalised word.
    if (dictionary->encoding != "UTF-8" && initialize_utf_tbl) initialize_utf_tbl();
    delete dictionary;
}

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
