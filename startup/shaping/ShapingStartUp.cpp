#include "startup/shaping/ShapingStartUp.h"

#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/strings/TQAttributeStyleServices.h"
#include "model/strings/TQTextMetricsServices.h"
#include "model/styles/ModelHooks.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "shaping/ShapingHooks.h"
#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "platform/foundation/Hook.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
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

// Attribute passes tell null fonts and character styles apart, and make null fonts, through the
// style model.
class AttributeStyleServices final : public TQAttributeStyleServices {
public:
    ObjectRef nullFont() const override { return TQCharacterFont::nullFont(); }
    bool isNullFont(const Object& value) const override {
        const auto* font = objectCast<const TQCharacterFont>(&value);
        return font && font->isNullFont();
    }
    bool isCharacterStyle(const Object& value) const override {
        return objectCast<const TQCharacterStyle>(&value) != nullptr;
    }
};

void bindAttributeStyleServicesHooks() {
    static const AttributeStyleServices services;
    TQAttributeStyleServices::install(&services);
}

}  // namespace

namespace startup_detail {

void bindModelAndShapingHooks() {
    bindModelHooks();
    bindContentHooks();
    bindFileFormatHooks();
    bindShapingHooks();
    bindTextUpgradeHooks();
    bindTextMetricsHooks();
    bindAttributeStyleServicesHooks();
}

void finishStartUp() {
    // The C library reads the time zone again in every local-time conversion and changes its
    // state only when TZ changed, but with TZ unset it rebuilds that state every time: naming
    // the system's zone (what unset means) and reading it once here, worker threads' RTF
    // dates never write it.
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    // A write past the file-size limit (ulimit -f) fails with EFBIG, which every writer
    // reports and recovers from (the old file stays whole), instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    StartUp::finish();
}

}  // namespace startup_detail

void startUpForShaping() {
    static std::once_flag once;
    std::call_once(once, [] {
        startup_detail::bindModelAndShapingHooks();
        startup_detail::finishStartUp();
    });
}

}  // namespace kavrit
