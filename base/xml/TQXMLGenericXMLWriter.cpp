#include "base/xml/TQXMLGenericXMLWriter.h"

#include "base/Log.h"
#include "base/xml/TQXMLGenericXML.h"

namespace kavrit {

TQXMLGenericXMLWriter::TQXMLGenericXMLWriter(Ref<const Dictionary> rootDictionary)
    : rootDictionary_(std::move(rootDictionary)) {}

QByteArray TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(const Ref<const Dictionary>& rootDictionary) {
    TQXMLGenericXMLWriter writer(rootDictionary);
    writer.writeToOutput();
    return writer.outputBuffer()->makeDataYesCopy();
}

void TQXMLGenericXMLWriter::writeToOutput() {
    outputBuffer_ = std::make_unique<TQXMLBuffer>();
    outputBuffer_->addXMLDeclaration();
    if (!rootDictionary_) return;
    if (const Array* top = subelements(*rootDictionary_)) outputSubElements(*top);
}

void TQXMLGenericXMLWriter::outputElement(const Object* element) {
    if (const auto* text = objectCast<const String>(element)) {
        outputBuffer_->pushString(text->string());
        return;
    }
    const auto* dictionary = objectCast<const Dictionary>(element);
    const auto* name = dictionary ? dictionary->valueForKey<String>(TQGXEName) : nullptr;
    if (!name) {
        TQLog_imp(1, QStringLiteral("outputElement: TQXMLGenericXMLWriter bad element type"));
        return;
    }
    outputBuffer_->openElement(name->string());
    if (const auto* attributes = dictionary->valueForKey<Dictionary>(TQGXEAttributes))
        outputElemenAttributes(*attributes);
    if (const Array* children = subelements(*dictionary)) outputSubElements(*children);
    outputBuffer_->closeElement(name->string());
}

void TQXMLGenericXMLWriter::outputElemenAttributes(const Dictionary& attributes) {
    for (const auto& [key, value] : attributes) {
        if (const auto* text = objectCast<const String>(value.get()))
            outputBuffer_->addStringAttributeValue(key, text->string());
        else
            TQLog_imp(1, QStringLiteral("outputElemenAttributes: TQXMLGenericXMLWriter attribute %1 is not a string"),
                      key);
    }
}

void TQXMLGenericXMLWriter::outputSubElements(const Array& subElements) {
    for (const ObjectRef& child : subElements) outputElement(child.get());
}

}  // namespace kavrit
