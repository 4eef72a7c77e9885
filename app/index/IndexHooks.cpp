#include "app/index/IndexHooks.h"

#include "app/index/TQBibliographyPalette.h"

namespace kavrit {

Hook<TQBibliographyPaletteGetter>& TQBibliographyPaletteHook() {
    static Hook<TQBibliographyPaletteGetter> hook("TQBibliographyPaletteHook");
    return hook;
}

void bindIndexHooks() { TQBibliographyPaletteHook().bind(&TQBibliographyPalette::sharedPalette); }

}  // namespace kavrit
