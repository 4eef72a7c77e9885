#include "base/xml/TQEXMParserDelegate.h"

#include <cstring>

namespace kavrit {

const QString* TQXMLAttributeList::value(QStringView name) const {
    for (std::size_t i = count_; i-- > 0;) {
        const QString& candidate = attributes_[i].name;
        if (candidate.size() == name.size() &&
            std::memcmp(candidate.constData(), name.data(), std::size_t(name.size()) * sizeof(QChar)) == 0)
            return &attributes_[i].value;
    }
    return nullptr;
}

const Ref<const Dictionary>& TQXMLAttributeList::dictionary() const {
    if (!dictionary_ && count_ != 0) dictionary_ = makeDictionary();
    return dictionary_;
}

const TQXMLAttributeList& TQXMLAttributeList::none() {
    struct None final : TQXMLAttributeList {
        Ref<const Dictionary> makeDictionary() const override { return nullptr; }
    };
    static const None none;
    return none;
}

bool TQEXMParserDelegate::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                             const TQXMLAttributeList& attributes) {
    return parserDidStartElementAttributes(parser, name, attributes.dictionary());
}

bool TQEXMParserDelegate::parserDidStartElementAttributes(TQXMLParser&, const QString&, const Ref<const Dictionary>&) {
    return true;
}
bool TQEXMParserDelegate::parserDidEndElement(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundCharacters(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundCDATA(TQXMLParser&, const QByteArray&) { return true; }
bool TQEXMParserDelegate::parserFoundComment(TQXMLParser&, const QString&) { return true; }
bool TQEXMParserDelegate::parserFoundProcessingInstructionWithTargetContent(TQXMLParser&, const QString&,
                                                                            const QString&) {
    return true;
}

}  // namespace kavrit
