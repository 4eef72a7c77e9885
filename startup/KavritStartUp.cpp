#include "startup/KavritStartUp.h"

#include "interchange/rtf/RTFHooks.h"
#include "layout/LayoutHooks.h"
#include "maps/MapsHooks.h"
#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/strings/TQTextMetricsServices.h"
#include "model/styles/ModelHooks.h"
#include "render/RenderHooks.h"
#include "shaping/ShapingHooks.h"
#include "shaping/TQEffectiveCharacterAttributes.h"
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

// The string model measures runs through the shaping layer's effective character attributes.
void bindTextMetricsHooks() {
    TQTextRunMetricsProviderHook().bind([](const Dictionary& attributes, double additionalScale) {
        const auto effective = makeRef<TQEffectiveCharacterAttributes>(attributes, additionalScale);
        const TQFontMetrics& metrics = effective->fontMetrics();
        return TQTextRunMetrics{metrics.ascent, metrics.descent, metrics.leading};
    });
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
        bindTextMetricsHooks();
        bindSpellingHooks();
        bindLayoutHooks();
        bindRenderHooks();
        bindMapsHooks();
        bindRTFHooks();
        StartUp::finish();
    });
}

}  // namespace kavrit
