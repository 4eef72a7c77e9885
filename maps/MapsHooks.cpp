/*
 * Connects hooks of the string model, glyph generation and page-model conversion to the code in
 * maps, so those layers reach it through a hook or an interface. The installed services object is
 * a stateless adapter that forwards to the concrete record and format functions.
 */
#include "maps/MapsHooks.h"

#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQAutotitleMap.h"
#include "maps/TQReferenceFormatRendering.h"
#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQXRefMap.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "layout/TQPageModelConversionLayout.h"

#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

namespace kavrit {

namespace {

class MapsXRefServices final : public TQXRefServices {
public:
    Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle& autotitle) const override {
        return TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(autotitle);
    }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithXRefTarget(const Object& target) const override {
        return TQXRefKimboaInfoConcrete::kimboaInfoWithXRefTarget(target);
    }
    std::optional<std::uint64_t>
    calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo& info, const TQReferenceFormat* format,
                                             const TQAutotitleSetup* autotitleSetup) const override {
        // With no format there is nothing to predict from, so the result is empty rather than 0,
        // which would read as a real length.
        if (!format) return std::nullopt;
        return TQReferenceFormatPredictedLength(*format, &info, autotitleSetup);
    }
};

}  // namespace

void bindMapsHooks() {
    TQAutotitleModelLengthPredictorHook().bind(&TQAutotitleCalculateStringModelLengthWithTitle);
    // install() is given a bare address, so the object is static: a plain local would be gone once
    // this function returned.
    static const MapsXRefServices services;
    TQXRefServices::install(&services);
    // Each call builds a fresh map, handed back as a plain Object so that the hook's signature
    // doesn't name the map type.
    TQConversionAutotitleMapMakerHook().bind([](const TQAutotitleSetup* setup) -> Ref<Object> {
        auto map = makeRef<TQAutotitleMap>();
        map->setScheme(Ref<const TQAutotitleSetup>(setup));
        map->resetPointers();
        return map;
    });
    TQReferenceRendererHook().bind(
        [](const TQReference& reference, const TQXReferenceResolver* resolver, const Dictionary& surrounding) {
            return TQReferenceSharedRenderedString(reference, resolver, surrounding);
        });
}

}  // namespace kavrit
