#pragma once
// The element events of TQXMLParserImp and the parser view its delegates get. A delegate that
// receives the start of an element may make another delegate current; that one then receives
// everything inside the element, and the first one gets the element's end again.

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

class TQKavritObjectBuildingParserContext;
class TQXMLParser;

class TQEXMParserDelegate {
public:
    virtual ~TQEXMParserDelegate() = default;
    // Each event answers whether parsing goes on; false stops the parse with "Delegate aborted".
    // attributes is null when the element has none.
    virtual bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                 const Ref<const Dictionary>& attributes);
    virtual bool parserDidEndElement(TQXMLParser& parser, const QString& name);
    virtual bool parserFoundCharacters(TQXMLParser& parser, const QString& string);
    virtual bool parserFoundCDATA(TQXMLParser& parser, const QByteArray& data);
    virtual bool parserFoundComment(TQXMLParser& parser, const QString& string);
    virtual bool parserFoundProcessingInstructionWithTargetContent(TQXMLParser& parser, const QString& target,
                                                                   const QString& content);
};

class TQXMLParser {
public:
    // The delegate is not retained.
    virtual void setDelegate(TQEXMParserDelegate* delegate) = 0;
    virtual TQEXMParserDelegate* delegate() const = 0;
    // What the owner attached for the delegates (the unarchiver for an archive); may be null.
    virtual TQKavritObjectBuildingParserContext* context() const = 0;

protected:
    ~TQXMLParser() = default;
};

}  // namespace kavrit
