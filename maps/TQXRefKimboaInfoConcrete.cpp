#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/content/TQAutotitle.h"

namespace kavrit {

Ref<const TQXRefKimboaInfoConcrete> TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(const TQAutotitle& autotitle) {
    return makeRef<TQXRefKimboaInfoConcrete>(
        TQXRefKimboaInfoFields{.autotitleRenderingInfo = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
                                   autotitle.streamSpec(), nullptr, nullptr, autotitle.attributedTitle(), QString())});
}

}  // namespace kavrit
