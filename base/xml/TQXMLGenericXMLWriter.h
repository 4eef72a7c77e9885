#pragma once
// Writes a tree of TQXMLGenericXML.h back as XML: the declaration, then the pseudo-element's
// sub-elements. Element dictionaries become elements (attributes in the dictionary's order),
// strings escaped text; anything else is skipped and logged.

#include "base/xml/TQXMLBuffer.h"

#include "platform/foundation/Value.h"

#include <QByteArray>

#include <memory>

namespace kavrit {

class TQXMLGenericXMLWriter {
public:
    explicit TQXMLGenericXMLWriter(Ref<const Dictionary> rootDictionary);

    static QByteArray xmlDataWithDocumentDictionary(const Ref<const Dictionary>& rootDictionary);

    void writeToOutput();
    TQXMLBuffer* outputBuffer() const { return outputBuffer_.get(); }

    void outputElement(const Object* element);
    void outputElemenAttributes(const Dictionary& attributes);
    void outputSubElements(const Array& subElements);

private:
    Ref<const Dictionary> rootDictionary_;
    std::unique_ptr<TQXMLBuffer> outputBuffer_;
};

}  // namespace kavrit
