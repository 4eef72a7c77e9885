#include "maps/MapsHooks.h"

#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQXRefMap.h"

namespace kavrit {

namespace {

class MapsXRefServices final : public TQXRefServices {
public:
    Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle& autotitle) const override {
        return TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(autotitle);
    }
};

}  // namespace

void bindMapsHooks() {
    TQAutotitleModelLengthPredictorHook().bind(&TQAutotitleCalculateStringModelLengthWithTitle);
    static const MapsXRefServices services;
    TQXRefServices::install(&services);
}

}  // namespace kavrit
