#pragma once
// Builders of elements whose presence alone counts: the boolean YES, or the null object.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLDummyTagBuilder : public TQXMLObjectBuilding {
public:
    // One shared instance.
    static Ref<TQXMLDummyTagBuilder> builder();
    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;
};

class TQXMLNullBuilder : public TQXMLObjectBuilding {
public:
    // A new instance each time.
    static Ref<TQXMLNullBuilder> builder();
    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;
};

}  // namespace kavrit
