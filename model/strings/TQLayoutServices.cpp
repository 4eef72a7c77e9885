/*
 * Keeps one process-wide hook, made on first use, that holds the layout services pointer; install
 * binds it and installed reads it.
 */
#include "model/strings/TQLayoutServices.h"

namespace kavrit {

Hook<const TQLayoutServices*>& TQLayoutServices::servicesHook() {
    static Hook<const TQLayoutServices*> hook("TQLayoutServices::installed");
    return hook;
}

const TQLayoutServices* TQLayoutServices::installed() { return servicesHook().get(); }

void TQLayoutServices::install(const TQLayoutServices* services) { servicesHook().bind(services); }

}  // namespace kavrit
