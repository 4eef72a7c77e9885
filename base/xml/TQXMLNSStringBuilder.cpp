#include "base/xml/TQXMLNSStringBuilder.h"

namespace kavrit {

namespace {

class TextReader final : public TQXMLElementReader {
public:
    explicit TextReader(Ref<const TQXMLNSStringBuilder> builder) : builder_(std::move(builder)) {}
    bool parserFoundCharacters(TQXMLParser&, const QString& string) override {
        string_ += string;
        return true;
    }
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        return builder_->makeObjectWithString(std::move(string_), context);
    }

private:
    Ref<const TQXMLNSStringBuilder> builder_;
    QString string_;
};

}  // namespace

Ref<TQXMLNSStringBuilder> TQXMLNSStringBuilder::builder() {
    static const Ref<TQXMLNSStringBuilder> shared = makeRef<TQXMLNSStringBuilder>();
    return shared;
}

std::unique_ptr<TQXMLElementReader> TQXMLNSStringBuilder::attachToParserAttributes(TQXMLParser& parser,
                                                                                   const Ref<const Dictionary>&) const {
    return attach(parser, std::make_unique<TextReader>(Ref<const TQXMLNSStringBuilder>(this)));
}

ObjectRef TQXMLNSStringBuilder::makeObjectWithString(QString string, TQKavritObjectBuildingParserContext*) const {
    return String::with(std::move(string));
}

Ref<TQXMLPooledObjectReferenceBuilder> TQXMLPooledObjectReferenceBuilder::builder() {
    static const Ref<TQXMLPooledObjectReferenceBuilder> shared = makeRef<TQXMLPooledObjectReferenceBuilder>();
    return shared;
}

ObjectRef TQXMLPooledObjectReferenceBuilder::makeObjectWithString(QString reference,
                                                                  TQKavritObjectBuildingParserContext* context) const {
    return context ? context->getPooledObjectForReference(reference) : ObjectRef();
}

Ref<TQXMLBinaryObjectReferenceBuilder> TQXMLBinaryObjectReferenceBuilder::builder() {
    return makeRef<TQXMLBinaryObjectReferenceBuilder>();
}

ObjectRef TQXMLBinaryObjectReferenceBuilder::makeObjectWithString(QString reference,
                                                                  TQKavritObjectBuildingParserContext* context) const {
    return context ? ObjectRef(context->getBinaryObjectForReference(reference)) : ObjectRef();
}

}  // namespace kavrit
