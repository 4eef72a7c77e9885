#include "base/xml/TQXMLGenericXMLExtractor.h"

#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLParserImp.h"

namespace kavrit {

TQXMLGenericXMLExtractor::TQXMLGenericXMLExtractor() {
    Open root{Dictionary::make(), Array::make(), nullptr};
    root.element->setObjectForKey(String::with(TQGXERootElementName), TQGXEName);
    root.element->setObjectForKey(root.subElements, TQGXESubElements);
    stack_.push_back(std::move(root));
}

Ref<Dictionary> TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(const QByteArray& data, Error* error) {
    return extractDocumentDictionaryWithDataError(data, error, TQXMLGenericXMLLimits{});
}

Ref<Dictionary> TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(const QByteArray& data, Error* error,
                                                                                 const TQXMLGenericXMLLimits& limits) {
    TQXMLGenericXMLExtractor extractor;
    TQXMLParserImp parser(data);
    parser.setMaximumDepth(limits.maximumDepth);
    parser.setMaximumLength(limits.maximumLength);
    parser.setDelegate(&extractor);
    if (!parser.parse()) {
        TQSetError(error, parser.error());
        return nullptr;
    }
    return extractor.documentDictionary();
}

Ref<Array> TQXMLGenericXMLExtractor::subElementsOf(Open& open) {
    if (!open.subElements) {
        open.subElements = Array::make();
        open.element->setObjectForKey(open.subElements, TQGXESubElements);
    }
    return open.subElements;
}

bool TQXMLGenericXMLExtractor::parserDidStartElementAttributes(TQXMLParser&, const QString& name,
                                                               const Ref<const Dictionary>& attributes) {
    Open child{Dictionary::make(), nullptr, nullptr};
    child.element->setObjectForKey(String::with(name), TQGXEName);
    if (attributes && !attributes->isEmpty()) child.element->setObjectForKey(attributes, TQGXEAttributes);
    Open& top = stack_.back();
    subElementsOf(top)->addObject(child.element);
    top.text.reset();
    stack_.push_back(std::move(child));
    return true;
}

bool TQXMLGenericXMLExtractor::parserDidEndElement(TQXMLParser&, const QString&) {
    if (stack_.size() > 1) stack_.pop_back();
    return true;
}

bool TQXMLGenericXMLExtractor::parserFoundCharacters(TQXMLParser&, const QString& string) {
    Open& top = stack_.back();
    if (top.text) {
        top.text->string() += string;
    } else {
        top.text = makeRef<String>(string);
        subElementsOf(top)->addObject(top.text);
    }
    return true;
}

}  // namespace kavrit
