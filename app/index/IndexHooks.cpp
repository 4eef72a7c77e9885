/*
 * Installs the functions through which documents reach the bibliography palette and the style
 * editor gets its display attributes tabs. What is bound are functions, not objects, so a palette
 * is made only when its function is called.
 */
#include "app/index/IndexHooks.h"

#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQBibliographyTPalette.h"
#include "app/index/TQIndexDisplayAttributesController.h"

#include "app/palettes/TQTPaletteApplication.h"

namespace kavrit {

Hook<TQBibliographyPaletteGetter>& TQBibliographyPaletteHook() {
    // Built on the first call, so the hook exists whatever the order of static initialisation.
    static Hook<TQBibliographyPaletteGetter> hook("TQBibliographyPaletteHook");
    return hook;
}

void bindIndexHooks() {
    TQBibliographyPaletteHook().bind(&TQBibliographyPalette::sharedPalette);
    TQTPaletteRegisterPalette(QStringLiteral("bibliography"),
                              []() -> TQTPalette& { return TQBibliographyTPalette::sharedPalette(); });
    TQIndexDisplayAttributesControlsMakerHook().bind(
        [](QWidget* parent,
           TQIndexDisplayAttributesControllerOwner& owner) -> std::unique_ptr<TQIndexDisplayAttributesControls> {
            return std::make_unique<TQIndexDisplayAttributesController>(parent, owner);
        });
}

}  // namespace kavrit
