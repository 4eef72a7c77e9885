#include "base/xml/TQXMLNSArrayBuilder.h"

#include "base/xml/TQXMLConstants.h"

namespace kavrit {

Ref<TQXMLNSArrayBuilder> TQXMLNSArrayBuilder::builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder) {
    return makeRef<TQXMLNSArrayBuilder>(std::move(elementBuilder), TQGenericArrayAlementTag);
}

Ref<TQXMLNSArrayBuilder>
TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag) {
    return makeRef<TQXMLNSArrayBuilder>(std::move(elementBuilder), std::move(elementTag));
}

Ref<TQXMLNSSetBuilder> TQXMLNSSetBuilder::builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder) {
    return makeRef<TQXMLNSSetBuilder>(std::move(elementBuilder), TQGenericArrayAlementTag);
}

Ref<TQXMLNSSetBuilder> TQXMLNSSetBuilder::builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                              QString elementTag) {
    return makeRef<TQXMLNSSetBuilder>(std::move(elementBuilder), std::move(elementTag));
}

}  // namespace kavrit
