#pragma once
// Builders that read only the element's attributes: the attributes themselves, a number from the
// "value" attribute.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLTagAttributesRetainer : public TQXMLObjectBuilding {
public:
    // A new instance each time.
    static Ref<TQXMLTagAttributesRetainer> builder();

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    // The attributes, or an empty dictionary.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

protected:
    Ref<const Dictionary> takeAttributes();
    Ref<const Dictionary> dictionary_;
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

    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;
};

}  // namespace kavrit
