#include "base/xml/TQXMLDummyTagBuilder.h"

namespace kavrit {

Ref<TQXMLDummyTagBuilder> TQXMLDummyTagBuilder::builder() {
    static const Ref<TQXMLDummyTagBuilder> shared = makeRef<TQXMLDummyTagBuilder>();
    return shared;
}

void TQXMLDummyTagBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    parser.setDelegate(this);
}

ObjectRef TQXMLDummyTagBuilder::makeObject(TQKavritObjectBuildingParserContext*) { return Number::withBool(true); }

Ref<TQXMLNullBuilder> TQXMLNullBuilder::builder() { return makeRef<TQXMLNullBuilder>(); }

void TQXMLNullBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    parser.setDelegate(this);
}

ObjectRef TQXMLNullBuilder::makeObject(TQKavritObjectBuildingParserContext*) { return Null::null(); }

}  // namespace kavrit
