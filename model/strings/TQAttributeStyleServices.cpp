#include "model/strings/TQAttributeStyleServices.h"

#include "platform/foundation/Exception.h"

#include <atomic>

namespace kavrit {

namespace {
std::atomic<const TQAttributeStyleServices*> gStyleServices{nullptr};
}

const TQAttributeStyleServices* TQAttributeStyleServices::installed() {
    return gStyleServices.load(std::memory_order_acquire);
}

void TQAttributeStyleServices::install(const TQAttributeStyleServices* services) {
    gStyleServices.store(services, std::memory_order_release);
}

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
    if (!services)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("TQAttributeStyleServices: no style services installed to make a null font"));
    return services->nullFont();
}

}  // namespace kavrit
