#include "model/strings/TQXRefMap.h"

#include <typeinfo>

namespace kavrit {

const TQXRefKimboaInfo* TQXRefKimboaInfo::nullKimboaInfo() {
    static const Ref<const TQXRefKimboaInfo> shared = makeRef<TQXRefKimboaInfo>();
    return shared.get();
}

bool TQXRefKimboaInfo::isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const {
    if (other == this) return true;
    if (!other) return false;
    if (typeid(*other) != typeid(TQXRefKimboaInfo)) return other->isEqualToKimboaInfo(this, compareTextLocation);
    return typeid(*this) == typeid(TQXRefKimboaInfo);
}

Hook<const TQXRefServices*>& TQXRefServices::servicesHook() {
    static Hook<const TQXRefServices*> hook("TQXRefServices::installed");
    return hook;
}

std::optional<std::uint64_t> TQXRefServices::calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo&,
                                                                                      const TQReferenceFormat*,
                                                                                      const TQAutotitleSetup*) const {
    return std::nullopt;
}

const TQXRefServices* TQXRefServices::installed() { return servicesHook().get(); }

void TQXRefServices::install(const TQXRefServices* services) { servicesHook().bind(services); }

}  // namespace kavrit
