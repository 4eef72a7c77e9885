/*
 * Connects the autotitle, markings and cross-reference interface to its hooks and to the palette
 * registry in one pass, keeping no state of its own.
 */
#include "app/autotitleui/AutotitleUIHooks.h"

#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQAutotitlePaletteOutlineClient.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQCrossReferencePalette.h"
#include "app/autotitleui/TQFieldAutotitleClients.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/autotitleui/TQXrefFormatManager.h"
#include "app/palettes/TQTPaletteApplication.h"

namespace kavrit {

void bindAutotitleUIHooks() {
    (void)TQAutotitleSetupList::sharedList();
    (void)TQXrefFormatManager::sharedManager();
    bindAutotitleEditCellHooks();
    bindAutotitlePaletteOutlineClientHooks();
    bindFieldAutotitleClients();
    TQMarkingsPaletteClients::hook().bind(&TQMarkingsPalette::sharedPalette());
    // Each registration passes a function and not a palette, so a palette is asked for only when
    // that function is called. The markings palette is already made by then, since the bind above
    // takes its address.
    TQTPaletteRegisterPalette(QStringLiteral("marker"),
                              []() -> TQTPalette& { return TQMarkingsPalette::sharedPalette(); });
    TQTPaletteRegisterPalette(QStringLiteral("autotitle"),
                              []() -> TQTPalette& { return TQAutotitlePalette::sharedPalette(); });
    TQTPaletteRegisterPalette(QStringLiteral("reference"),
                              []() -> TQTPalette& { return TQCrossReferencePalette::sharedPalette(); });
}

}  // namespace kavrit
