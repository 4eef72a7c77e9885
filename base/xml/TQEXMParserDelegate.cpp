/*
 * Default behaviour for delegates, and lookup in an element's attributes. An element's start
 * arrives as a list; unless a delegate overrides that event, the list is turned into a dictionary
 * and handed to the dictionary form of the event.
 */
#include "base/xml/TQEXMParserDelegate.h"

#include "base/xml/TQXMLSameBytes.h"

namespace kavrit {

const QString* TQXMLAttributeList::value(QStringView name) const {
    const qsizetype n = name.size();
    const auto* wanted = reinterpret_cast<const char*>(name.data());
    // Walks from the back so that the last of two equal names wins. Lengths are compared first, so
    // the byte comparison stays inside both strings: 8 units are 16 bytes.
    for (std::size_t i = count_; i-- > 0;) {
        const QString& candidate = attributes_[i].name;
        if (candidate.size() == n && TQXMLSameBytes(reinterpret_cast<const char*>(candidate.constData()), wanted,
                                                    std::size_t(n) * sizeof(QChar)))
            return &attributes_[i].value;
    }
    return nullptr;
}

const Ref<const Dictionary>& TQXMLAttributeList::dictionary() const {
    // Built on first use and then kept; with dictionary_ still set, a list refilled for another
    // element would return the earlier attributes.
    if (!dictionary_ && count_ != 0) dictionary_ = makeDictionary();
    return dictionary_;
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
