#pragma once
// Builders that read only the element's attributes: the attributes themselves, a number from the
// "value" attribute.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLTagAttributesRetainer : public TQXMLAttributesBuilding {
public:
    // A new instance each time.
    static Ref<TQXMLTagAttributesRetainer> builder();

    // The attributes, or an empty dictionary.
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

// The "value" attribute: nothing or an empty text gives 0, one digit that integer (one of ten
// shared numbers), "yes"/"no" in any case and with spaces or tabs around them a boolean, a text
// with a full stop or an exponent a single-precision float, anything else an integer read exactly
// in 64 bits (unsigned above the signed range).
class TQXMLNSNumberBuilder : public TQXMLTagAttributesRetainer {
public:
    // One shared instance.
    static Ref<TQXMLNSNumberBuilder> builder();
    static Ref<const Number> numberFromValue(const QString* value);

    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

}  // namespace kavrit
