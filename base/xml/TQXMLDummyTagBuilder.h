#pragma once
// Builders of elements whose presence alone counts: the boolean YES, or the null object.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLDummyTagBuilder : public TQXMLAttributesBuilding {
public:
    // One shared instance.
    static Ref<TQXMLDummyTagBuilder> builder();
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

class TQXMLNullBuilder : public TQXMLAttributesBuilding {
public:
    // A new instance each time.
    static Ref<TQXMLNullBuilder> builder();
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

}  // namespace kavrit
