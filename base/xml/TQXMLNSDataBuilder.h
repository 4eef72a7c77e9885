#pragma once
// Builds bytes from hexadecimal element text, two digits a byte. Every text piece must hold an
// even number of digits, else the parse stops; no text at all gives no data.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLNSDataBuilder : public TQXMLObjectBuilding {
public:
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;
};

}  // namespace kavrit
