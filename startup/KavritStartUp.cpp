#include "startup/KavritStartUp.h"

#include "model/content/ContentHooks.h"
#include "model/fileformat/FileFormatHooks.h"
#include "model/styles/ModelHooks.h"
#include "shaping/ShapingHooks.h"
#include "spelling/SpellingHooks.h"

#include "platform/foundation/Hook.h"

#include <mutex>

namespace kavrit {

void startUp() {
    static std::once_flag once;
    std::call_once(once, [] {
        bindModelHooks();
        bindContentHooks();
        bindFileFormatHooks();
        bindShapingHooks();
        bindSpellingHooks();
        StartUp::finish();
    });
}

}  // namespace kavrit
