#include "startup/KavritStartUp.h"

#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/styles/ModelHooks.h"
#include "shaping/ShapingHooks.h"
#include "shaping/TQFontconfigFontManager.h"
#include "spelling/SpellingHooks.h"

#include "platform/foundation/Hook.h"

#include <mutex>

namespace kavrit {

namespace {

// The upgrade of the oldest texts names fonts by PostScript name: fontconfig finds them.
void bindTextUpgradeHooks() {
    TQModelTextUpgradeServicesHook().bind(
        {.fontFamilyAndFace = [](const QString& postScriptName) -> std::optional<std::pair<QString, QString>> {
             const std::optional<TQFontFace> face =
                 TQFontconfigFontManager::shared().fontWithPostScriptName(postScriptName);
             if (!face) return std::nullopt;
             return std::pair(face->family, face->face);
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
