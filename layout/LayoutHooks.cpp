#include "layout/LayoutHooks.h"

#include "layout/TQLayoutServicesImp.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQPageModelConversionLayout.h"
#include "layout/hyphenation/TQHyphenationManager.h"

namespace kavrit {

void bindLayoutHooks() {
    TQLayoutServices::install(&TQLayoutServicesImp::shared());
    bindHyphenationHooks();
    // The default of the programs without the editing engine, whose binder replaces it with its
    // own note class (derived from this one).
    TQNote::setDefaultConcreteSubclass(&TQNoteLayoutImp::make);
    TQOldLayoutRunnerHook().bind([](const TQOldLayoutRun& run) { TQRunPageModelConversionLayout(run); });
}

}  // namespace kavrit
