#pragma once
// Reads an XML document into the tree of TQXMLGenericXML.h. Texts split into pieces by the parser
// (line breaks, entities) become one string; CDATA, comments and processing instructions are
// dropped.

#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQXMLParserImp.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>

#include <cstddef>
#include <vector>

namespace kavrit {

// Bounds of one parse: the deepest nesting and the longest data (the parser's errors 23 and 24).
struct TQXMLGenericXMLLimits {
    std::size_t maximumDepth = TQXMLParserImp::kDefaultMaximumDepth;
    std::size_t maximumLength = TQXMLParserImp::kDefaultMaximumLength;
};

class TQXMLGenericXMLExtractor : public TQEXMParserDelegate {
public:
    TQXMLGenericXMLExtractor();

    // The pseudo-element, or null with the parser's error when the parse failed.
    [[nodiscard]] static Ref<Dictionary> extractDocumentDictionaryWithDataError(const QByteArray& data, Error* error);
    [[nodiscard]] static Ref<Dictionary> extractDocumentDictionaryWithDataError(const QByteArray& data, Error* error,
                                                                                const TQXMLGenericXMLLimits& limits);

    // The innermost element still open; the pseudo-element after a complete parse.
    Ref<Dictionary> documentDictionary() const { return stack_.back().element; }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;

private:
    struct Open {
        Ref<Dictionary> element;
        Ref<Array> subElements;  // created at the first child
        Ref<String> text;        // the last sub-element while text is still arriving for it
    };
    static Ref<Array> subElementsOf(Open& open);
    std::vector<Open> stack_;
};

}  // namespace kavrit
