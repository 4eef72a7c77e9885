#include "layout/LayoutHooks.h"

#include "layout/TQLayoutServicesImp.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQPageModelConversionLayout.h"
#include "layout/hyphenation/TQHyphenationManager.h"

namespace kavrit {

void bindLayoutHooks() {
    TQLayoutServices::install(&TQLayoutServicesImp::shared());
    bindHyphenationHooks();
    // The editing engine binds its own note class (derived from this one) in its stead.
    TQNote::setConcreteSubclass(&TQNoteLayoutImp::make);
    TQOldLayoutRunnerHook().bind([](const TQOldLayoutRun& run) { TQRunPageModelConversionLayout(run); });
}

}  // namespace kavrit
