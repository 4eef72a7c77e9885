#pragma once
// The C entry point of the Hunspell plug-in (libKavritHunspell.so), the one library that links
// Hunspell. The spelling service loads it with dlopen when it first opens a dictionary, so a
// program that never checks spelling never loads Hunspell.

#include <cstddef>

namespace kavrit {

extern "C" {

struct KavritHunspellDictionary;

// Receives one suggestion (bytes in the dictionary's encoding).
using KavritHunspellGuessSink = void (*)(void* context, const char* bytes, std::size_t length);

struct KavritHunspellFunctions {
    // The dictionary of the two files, or null when Hunspell cannot make one.
    KavritHunspellDictionary* (*open)(const char* affixPath, const char* dictionaryPath);
    void (*close)(KavritHunspellDictionary* dictionary);
    // The encoding the affix file names (may be empty); valid while the dictionary is open.
    const char* (*encoding)(const KavritHunspellDictionary* dictionary);
    // Whether the word (bytes in the dictionary's encoding) is spelled right.
    bool (*spell)(KavritHunspellDictionary* dictionary, const char* bytes, std::size_t length);
    // Each suggestion for the word, best first, to the sink.
    void (*suggest)(KavritHunspellDictionary* dictionary, const char* bytes, std::size_t length,
                    KavritHunspellGuessSink sink, void* context);
};

// The plug-in's functions.
const KavritHunspellFunctions* KavritHunspellFunctionTable();
using KavritHunspellFunctionTableFunction = decltype(&KavritHunspellFunctionTable);

}  // extern "C"

inline constexpr char kKavritHunspellFileName[] = "libKavritHunspell.so";

}  // namespace kavrit
