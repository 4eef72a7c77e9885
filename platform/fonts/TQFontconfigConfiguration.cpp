#include "platform/fonts/TQFontconfigConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace kavrit {

TQFontconfigConfiguration& TQFontconfigConfiguration::shared() {
    static TQFontconfigConfiguration configuration;
    return configuration;
}

TQFontconfigConfiguration::TQFontconfigConfiguration() : config_(FcInitLoadConfigAndFonts()) {}

TQFontconfigConfiguration::~TQFontconfigConfiguration() {
    if (config_) FcConfigDestroy(config_);
}

bool TQFontconfigConfiguration::reloadIfFontsChanged() {
    std::lock_guard lock(mutex_);
    if (config_ && FcConfigUptoDate(config_)) return false;
    if (config_) FcConfigDestroy(config_);
    config_ = FcInitLoadConfigAndFonts();
    return true;
}

}  // namespace kavrit
