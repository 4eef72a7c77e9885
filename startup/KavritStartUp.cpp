#include "startup/KavritStartUp.h"

#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/styles/ModelHooks.h"
#include "shaping/ShapingHooks.h"
#include "shaping/TQFontManager.h"
#include "spelling/SpellingHooks.h"

#include "platform/foundation/Hook.h"

#include <mutex>

namespace kavrit {

namespace {

// The upgrade of the oldest texts names fonts by PostScript name: the font manager finds them.
void bindTextUpgradeHooks() {
    TQModelTextUpgradeServicesHook().bind(
        {.fontFamilyAndFace = [](const QString& postScriptName) -> std::optional<std::pair<QString, QString>> {
             QString family, face;
             if (!TQFontManager::fontManager().getFontFamilyFaceWithPostscriptName(&family, &face, postScriptName))
                 return std::nullopt;
             return std::pair(family, face);
         },
         .defaultLanguage = {},
         .languageForOpenTypeLanguage = {}});
}

}  // namespace

void startUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        bindModelHooks();
        bindContentHooks();
        bindFileFormatHooks();
        bindShapingHooks();
        bindTextUpgradeHooks();
        bindSpellingHooks();
        StartUp::finish();
    });
}

}  // namespace kavrit
