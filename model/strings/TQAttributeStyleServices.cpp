/*
 * Keeps one shared pointer to the style services and answers questions about attribute values
 * through it. install binds the pointer and installed reads it; the helpers fetch it anew on each
 * call, so they follow the current binding.
 */
#include "model/strings/TQAttributeStyleServices.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

Hook<const TQAttributeStyleServices*>& TQAttributeStyleServices::servicesHook() {
    // A function-local static is made on first use, so the hook exists even when it is reached
    // during static initialisation.
    static Hook<const TQAttributeStyleServices*> hook("TQAttributeStyleServices::installed");
    return hook;
}

const TQAttributeStyleServices* TQAttributeStyleServices::installed() { return servicesHook().get(); }

void TQAttributeStyleServices::install(const TQAttributeStyleServices* services) { servicesHook().bind(services); }

bool TQAttributeStyleServices::valueIsNullFont(const Object& value) {
    const TQAttributeStyleServices* services = installed();
    return services && services->isNullFont(value);
}

bool TQAttributeStyleServices::valueIsCharacterStyle(const Object& value) {
    const TQAttributeStyleServices* services = installed();
    return services && services->isCharacterStyle(value);
}

ObjectRef TQAttributeStyleServices::makeNullFont() {
    const TQAttributeStyleServices* services = installed();
    // Unlike the two tests, this has no sensible answer without services, so it raises.
    if (!services)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("TQAttributeStyleServices: no style services installed to make a null font"));
    return services->nullFont();
}

}  // namespace kavrit
