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

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;
    // The text, or "" when there was none.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

protected:
    QString takeString();

private:
    QString string_;
};

class TQXMLPooledObjectReferenceBuilder : public TQXMLNSStringBuilder {
public:
    // One shared instance.
    static Ref<TQXMLPooledObjectReferenceBuilder> builder();
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;
};

class TQXMLBinaryObjectReferenceBuilder : public TQXMLNSStringBuilder {
public:
    // A new instance each time.
    static Ref<TQXMLBinaryObjectReferenceBuilder> builder();
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;
};

}  // namespace kavrit
