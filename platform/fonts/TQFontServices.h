#pragma once
// What the font readers need from the layers above them, bound at start-up: the 256 characters of
// an old Macintosh script (for Macintosh character-map subtables), the symbol-font encoding of a
// character, and the application log. Unbound, Macintosh subtables do not convert, characters
// keep their code and nothing is logged.

#include "platform/foundation/Hook.h"

#include <QString>

#include <cstdint>

namespace kavrit {

struct TQFontServices {
    // The characters of byte codes 0 to 255 of a Macintosh script code, or null for a script
    // without a table. The table is constant and kept for the program's life.
    const char16_t* (*macScriptTable)(int script) = nullptr;
    char16_t (*toSymbolEncoding)(char16_t character) = nullptr;
    void (*log)(int level, const QString& text) = nullptr;
};

Hook<TQFontServices>& TQFontServicesHook();

// Through the hook (safe when it is unbound).
const char16_t* TQFontMacScriptTable(int script);
char16_t TQFontToSymbolEncoding(char16_t character);
void TQFontLog(int level, const QString& text);

}  // namespace kavrit
