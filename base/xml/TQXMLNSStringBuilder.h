#pragma once
// Builders of element text: the text itself, and references resolved through the reader's context
// (a pooled object, or a binary file {"object", "extension"}). Text inside child elements counts.

#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

namespace kavrit {

class TQXMLNSStringBuilder : public TQXMLObjectBuilding {
public:
    // One shared instance.
    static Ref<TQXMLNSStringBuilder> builder();

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;
    // The object of the element's whole text ("" when there was none): the text itself.
    virtual ObjectRef makeObjectWithString(QString string, TQKavritObjectBuildingParserContext* context) const;
};

class TQXMLPooledObjectReferenceBuilder : public TQXMLNSStringBuilder {
public:
    // One shared instance.
    static Ref<TQXMLPooledObjectReferenceBuilder> builder();
    ObjectRef makeObjectWithString(QString string, TQKavritObjectBuildingParserContext* context) const override;
};

class TQXMLBinaryObjectReferenceBuilder : public TQXMLNSStringBuilder {
public:
    // A new instance each time.
    static Ref<TQXMLBinaryObjectReferenceBuilder> builder();
    ObjectRef makeObjectWithString(QString string, TQKavritObjectBuildingParserContext* context) const override;
};

}  // namespace kavrit
