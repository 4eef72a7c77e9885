#pragma once
// The element events of TQXMLParserImp and the parser view its delegates get. A delegate that
// receives the start of an element may make another delegate current; that one then receives
// everything inside the element, and the first one gets the element's end again.

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

namespace kavrit {

class TQKavritObjectBuildingParserContext;
class TQXMLParser;

// An element's attributes as the parser holds them while it reports the element's start: names and
// values as written, good for that call only. A delegate that keeps them keeps the dictionary.
class TQXMLAttributeList {
public:
    struct Attribute {
        QString name;
        QString value;
    };
    std::size_t count() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    const Attribute* begin() const { return attributes_.data(); }
    const Attribute* end() const { return attributes_.data() + count_; }
    // The value of the attribute with the name (of the last, as the dictionary keeps it, when
    // the name is written twice); null when there is none.
    const QString* value(QStringView name) const;
    // The attributes as the dictionary of String values parserDidStartElementAttributes gets,
    // null when there are none: made at the first call, the same for every later one.
    const Ref<const Dictionary>& dictionary() const;

protected:
    TQXMLAttributeList() = default;
    ~TQXMLAttributeList() = default;
    TQXMLAttributeList(const TQXMLAttributeList&) = delete;
    TQXMLAttributeList& operator=(const TQXMLAttributeList&) = delete;
    // Makes the dictionary of the attributes (never called without attributes).
    virtual Ref<const Dictionary> makeDictionary() const = 0;

    // The storage of the attributes stays from one element to the next.
    std::vector<Attribute> attributes_;
    std::size_t count_ = 0;
    mutable Ref<const Dictionary> dictionary_;
};

class TQEXMParserDelegate {
public:
    virtual ~TQEXMParserDelegate() = default;
    // Each event answers whether parsing goes on; false stops the parse with "Delegate aborted".
    // attributes is null when the element has none.
    virtual bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                 const Ref<const Dictionary>& attributes);
    // The start as the parser reports it: this one gives parserDidStartElementAttributes the
    // dictionary of the attributes; a delegate that reads them from the list needs none made.
    virtual bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                    const TQXMLAttributeList& attributes);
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
