#include "base/xml/TQEXMParserDelegate.h"

namespace kavrit {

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
