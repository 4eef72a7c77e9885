#include "platform/fonts/TQFontconfigConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace kavrit {

TQFontconfigConfiguration& TQFontconfigConfiguration::shared() {
    static TQFontconfigConfiguration configuration;
    return configuration;
}

TQFontconfigConfiguration::TQFontconfigConfiguration() = default;

void TQFontconfigConfiguration::loadLocked() {
    if (loaded_) return;
    config_ = FcInitLoadConfigAndFonts();
    loaded_ = true;
}

bool TQFontconfigConfiguration::hasApplicationFonts() {
    std::lock_guard lock(mutex_);
    if (!config_) return false;
    FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
    return set && set->nfont > 0;
}

TQFontconfigConfiguration::~TQFontconfigConfiguration() {
    if (config_) FcConfigDestroy(config_);
}

bool TQFontconfigConfiguration::isUpToDate() {
    std::lock_guard lock(mutex_);
    return config_ && FcConfigUptoDate(config_);
}

bool TQFontconfigConfiguration::reloadIfFontsChanged() {
    std::lock_guard lock(mutex_);
    if (!loaded_ || (config_ && FcConfigUptoDate(config_))) return false;
    if (config_) FcConfigDestroy(config_);
    config_ = FcInitLoadConfigAndFonts();
    return true;
}

QSet<QString> TQFontconfigConfiguration::applicationFontFiles(_FcConfig* config) {
    QSet<QString> files;
    FcFontSet* set = config ? FcConfigGetFonts(config, FcSetApplication) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(QString::fromUtf8(reinterpret_cast<const char*>(file)));
    }
    return files;
}

}  // namespace kavrit
