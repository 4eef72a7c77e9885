#include "base/xml/TQXMLDummyTagBuilder.h"

namespace kavrit {

Ref<TQXMLDummyTagBuilder> TQXMLDummyTagBuilder::builder() {
    static const Ref<TQXMLDummyTagBuilder> shared = makeRef<TQXMLDummyTagBuilder>();
    return shared;
}

ObjectRef TQXMLDummyTagBuilder::makeObjectWithAttributes(const Ref<const Dictionary>&,
                                                         TQKavritObjectBuildingParserContext*) const {
    return Number::withBool(true);
}

Ref<TQXMLNullBuilder> TQXMLNullBuilder::builder() { return makeRef<TQXMLNullBuilder>(); }

ObjectRef TQXMLNullBuilder::makeObjectWithAttributes(const Ref<const Dictionary>&,
                                                     TQKavritObjectBuildingParserContext*) const {
    return Null::null();
}

}  // namespace kavrit
