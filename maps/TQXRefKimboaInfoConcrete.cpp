#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/content/TQAutotitle.h"

#include <typeinfo>

namespace kavrit {

Ref<const TQXRefKimboaInfoConcrete> TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(const TQAutotitle& autotitle) {
    return makeRef<TQXRefKimboaInfoConcrete>(
        TQXRefKimboaInfoFields{.autotitleRenderingInfo = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
                                   autotitle.streamSpec(), nullptr, nullptr, autotitle.attributedTitle(), QString())});
}

namespace {

bool sameString(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

bool sameInfo(const Ref<const TQAutotitleRenderingInfo>& a, const Ref<const TQAutotitleRenderingInfo>& b) {
    if (!a || !b) return !a && !b;
    return a == b || a->isEqualToAutotitleRenderingInfo(*b);
}

}  // namespace

bool TQXRefKimboaInfoConcrete::isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const {
    if (other == this) return true;
    if (!other) return false;
    static const TQXRefKimboaInfoFields defaults{};
    const auto* concrete = dynamic_cast<const TQXRefKimboaInfoConcrete*>(other);
    if (!concrete && typeid(*other) != typeid(TQXRefKimboaInfo)) return false;
    const TQXRefKimboaInfoFields& a = fields_;
    const TQXRefKimboaInfoFields& b = concrete ? concrete->fields_ : defaults;
    if (!sameString(a.noteNumberString, b.noteNumberString) || !sameString(a.pageNumberString, b.pageNumberString) ||
        !sameString(a.autotitleRangeEndString, b.autotitleRangeEndString) ||
        !sameInfo(a.autotitleRenderingInfo, b.autotitleRenderingInfo) || !sameString(a.imageTitle, b.imageTitle))
        return false;
    if (a.pageIndex != b.pageIndex || a.isOnOddPage != b.isOnOddPage) return false;
    if (compareTextLocation && !TQTextLocationsEqual(a.textLocation, b.textLocation)) return false;
    if (a.inNote != b.inNote) return false;
    return !a.inNote ||
           (a.noteSpec.streamIndex == b.noteSpec.streamIndex && a.noteSpec.noteIndex == b.noteSpec.noteIndex);
}

}  // namespace kavrit
