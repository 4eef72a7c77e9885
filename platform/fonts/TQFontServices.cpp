/*
 * Forwards each request to a function bound in one shared hook, testing its pointer at every call.
 */
#include "platform/fonts/TQFontServices.h"

namespace kavrit {

Hook<TQFontServices>& TQFontServicesHook() {
    // Built on the first call, so static initialisers in other source files can use it in whatever
    // order they run.
    static Hook<TQFontServices> hook("TQFontServices");
    return hook;
}

const char16_t* TQFontMacScriptTable(int script) {
    const TQFontServices& s = TQFontServicesHook().get();
    return s.macScriptTable ? s.macScriptTable(script) : nullptr;
}

char16_t TQFontToSymbolEncoding(char16_t character) {
    const TQFontServices& s = TQFontServicesHook().get();
    return s.toSymbolEncoding ? s.toSymbolEncoding(character) : character;
}

void TQFontLog(int level, const QString& text) {
    const TQFontServices& s = TQFontServicesHook().get();
    if (s.log) s.log(level, text);
}

}  // namespace kavrit
