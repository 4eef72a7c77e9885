#include "shaping/ShapingHooks.h"

#include "shaping/TQConcreteCharacterFont.h"

#include "base/Log.h"
#include "base/encoding/TQEncodingTables.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include "platform/fonts/TQFontServices.h"

namespace kavrit {

namespace {

// The tables of the Macintosh script codes that have one (Roman, Arabic, Hebrew, Greek, Cyrillic,
// Central European, Symbol, Dingbats).
const char16_t* macScriptTable(int script) {
    switch (script) {
    case 0: return gRomanMacTable;
    case 4: return gArabicMacTable;
    case 5: return gHebrewMacTable;
    case 6: return gGreekMacTable;
    case 7: return gCyrillicMacTable;
    case 29: return gCentralEuropeanMacTable;
    case 33: return gSymbolTable;
    case 34: return gDingbatsTable;
    default: return nullptr;
    }
}

void logLine(int level, const QString& text) { TQLogMessage(level, text); }

}  // namespace

void bindShapingHooks() {
    TQCharacterFontConcrete::registerAsConcreteSubclass();
    TQFontServicesHook().bind(TQFontServices{macScriptTable, TQConvertToSymbolEncoding, logLine});
}

}  // namespace kavrit
