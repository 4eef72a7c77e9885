#include "model/strings/TQXRefMap.h"

namespace kavrit {

Hook<const TQXRefServices*>& TQXRefServices::servicesHook() {
    static Hook<const TQXRefServices*> hook("TQXRefServices::installed");
    return hook;
}

const TQXRefServices* TQXRefServices::installed() { return servicesHook().get(); }

void TQXRefServices::install(const TQXRefServices* services) { servicesHook().bind(services); }

}  // namespace kavrit
