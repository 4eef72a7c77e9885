#include "layout/LayoutHooks.h"

#include "layout/TQLayoutServicesImp.h"
#include "layout/TQSimpleGlyphers.h"
#include "layout/hyphenation/TQHyphenationManager.h"

namespace kavrit {

void bindLayoutHooks() {
    TQLayoutServices::install(&TQLayoutServicesImp::shared());
    bindHyphenationHooks();
    TQInlineGlypherFactory::install(&TQLayoutInlineGlypherFactory::shared());
}

}  // namespace kavrit
