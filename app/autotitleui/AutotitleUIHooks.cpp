#include "app/autotitleui/AutotitleUIHooks.h"

#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/autotitleui/TQXrefFormatManager.h"
#include "app/palettes/TQTPaletteApplication.h"

namespace kavrit {

void bindAutotitleUIHooks() {
    (void)TQAutotitleSetupList::sharedList();
    (void)TQXrefFormatManager::sharedManager();
    bindAutotitleEditCellHooks();
    TQMarkingsPaletteClients::hook().bind(&TQMarkingsPalette::sharedPalette());
    TQTPaletteRegisterPalette(QStringLiteral("marker"),
                              []() -> TQTPalette& { return TQMarkingsPalette::sharedPalette(); });
}

}  // namespace kavrit
