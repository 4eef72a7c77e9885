#include "base/xml/TQXMLNSStringBuilder.h"

namespace kavrit {

Ref<TQXMLNSStringBuilder> TQXMLNSStringBuilder::builder() {
    static const Ref<TQXMLNSStringBuilder> shared = makeRef<TQXMLNSStringBuilder>();
    return shared;
}

void TQXMLNSStringBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    string_.clear();
    parser.setDelegate(this);
}

bool TQXMLNSStringBuilder::parserFoundCharacters(TQXMLParser&, const QString& string) {
    string_ += string;
    return true;
}

QString TQXMLNSStringBuilder::takeString() {
    QString s = std::move(string_);
    string_ = QString();
    return s;
}

ObjectRef TQXMLNSStringBuilder::makeObject(TQKavritObjectBuildingParserContext*) { return String::with(takeString()); }

Ref<TQXMLPooledObjectReferenceBuilder> TQXMLPooledObjectReferenceBuilder::builder() {
    static const Ref<TQXMLPooledObjectReferenceBuilder> shared = makeRef<TQXMLPooledObjectReferenceBuilder>();
    return shared;
}

ObjectRef TQXMLPooledObjectReferenceBuilder::makeObject(TQKavritObjectBuildingParserContext* context) {
    const QString reference = takeString();
    return context ? context->getPooledObjectForReference(reference) : ObjectRef();
}

Ref<TQXMLBinaryObjectReferenceBuilder> TQXMLBinaryObjectReferenceBuilder::builder() {
    return makeRef<TQXMLBinaryObjectReferenceBuilder>();
}

ObjectRef TQXMLBinaryObjectReferenceBuilder::makeObject(TQKavritObjectBuildingParserContext* context) {
    const QString reference = takeString();
    return context ? ObjectRef(context->getBinaryObjectForReference(reference)) : ObjectRef();
}

}  // namespace kavrit
