#pragma once
// Reads an element with "width" and "height" attributes into a TQGeometryValue size, and writes such a
// value as that element (as a dictionary's encoder helper).

#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

class TQXMLCGSizeBuilderAndEncoder : public TQXMLTagAttributesRetainer, public TQXMLEncoderHelper {
public:
    // A new instance each time.
    static Ref<TQXMLCGSizeBuilderAndEncoder> builder();

    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
    // value must be a TQGeometryValue size.
    void encodeObjectWithTagToEncoder(const Object& value, const QString& tag, TQXMLEncoder& encoder) const override;
};

}  // namespace kavrit
