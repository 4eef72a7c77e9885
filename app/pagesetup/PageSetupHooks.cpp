#include "app/pagesetup/PageSetupHooks.h"

#include "app/pagesetup/TQPageWidgetImp.h"

#include "app/controls/TQPageSetupPanels.h"

namespace kavrit {

void bindPageSetupHooks() {
    TQPageWidgetMakerHook().bind([](TQPageWidgetOwner& owner) -> std::unique_ptr<TQPageWidget> {
        return std::make_unique<TQPageWidgetImp>(owner);
    });
}

}  // namespace kavrit
