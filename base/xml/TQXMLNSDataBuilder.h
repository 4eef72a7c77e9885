#pragma once
// Builds bytes from hexadecimal element text, two digits a byte. Every text piece must hold an
// even number of digits, else the parse stops; no text at all gives no data.

#include "base/xml/TQXMLObjectBuilding.h"

#include <QByteArray>

namespace kavrit {

class TQXMLNSDataBuilder : public TQXMLObjectBuilding {
public:
    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

private:
    QByteArray data_;
    bool hasText_ = false;
};

}  // namespace kavrit
