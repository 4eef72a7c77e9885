#pragma once
// The importer's own event parser over the XML tokenizer: it collects a start tag's attributes and
// delivers them with the element's start, checks with an element stack that every end tag matches
// its start, lets a delegate hand the inside of an element to another delegate, and turns every
// failure (of the tokenizer, of the stack or of a delegate) into one numbered code, the first one
// recorded. Input that ends inside open elements parses; no end events follow for them.

#include "base/xml/TQXMLSyntaxParser.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace kavrit::importer {

class TQImporterXMLParser;

// Attribute name to value; a repeated name keeps the last value.
using TQImporterAttributes = std::map<QString, QString>;

// The importer's element events. Each answers whether parsing goes on; false stops the parse with
// "Delegate aborted" unless the delegate stored a code of its own first.
class TQEXMParserDelegate {
public:
    virtual ~TQEXMParserDelegate() = default;
    // attributes is null when the element has none.
    virtual bool parserDidStartElementAttributes(TQImporterXMLParser& parser, const QString& name,
                                                 const TQImporterAttributes* attributes) = 0;
    virtual bool parserDidEndElement(TQImporterXMLParser& parser, const QString& name) = 0;
    // One text run or one decoded entity, as the tokenizer cuts them.
    virtual bool parserFoundCharacters(TQImporterXMLParser& parser, const QString& text) = 0;
    virtual bool parserFoundCDATA(TQImporterXMLParser& parser, const QByteArray& data) = 0;
    virtual bool parserFoundComment(TQImporterXMLParser& parser, const QString& text) = 0;
    virtual bool parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser& parser, const QString& target,
                                                                   const QString& content) = 0;
};

// What the owner of a parse attaches for its delegates; the parser only keeps and returns it.
class TQXMLParserContext {
public:
    virtual ~TQXMLParserContext() = default;
};

// The codes of delegates, after those of the tokenizer and the element stack (TQXMLParserErrorCode
// 0 to 22).
enum TQImporterXMLErrorCode : int {
    TQImporterBadDocumentStructureError = 23,
    TQImporterNoBuilderForRootError = 24,
    TQImporterMissingPooledObjectIDError = 25,
    TQImporterNoBuilderForPooledObjectError = 26,
    TQImporterPooledObjectNotFoundError = 27,
    TQImporterIncompatibleFormatVersionError = 28,
};

class TQImporterXMLParser final : public TQXMLSyntaxParserDelegate {
public:
    explicit TQImporterXMLParser(QByteArray data);
    TQImporterXMLParser(const TQImporterXMLParser&) = delete;
    TQImporterXMLParser& operator=(const TQImporterXMLParser&) = delete;

    // Neither is owned.
    void setDelegate(TQEXMParserDelegate* delegate) { delegate_ = delegate; }
    TQEXMParserDelegate* delegate() const { return delegate_; }
    void setContext(TQXMLParserContext* context) { context_ = context; }
    TQXMLParserContext* context() const { return context_; }

    // True when every byte was consumed without error. One parse per instance: the code and the
    // stack keep what an earlier parse left.
    [[nodiscard]] bool parse();
    int error() const { return error_; }
    // Where the tokenizer stopped: the error's offset or the start of the refused token.
    std::uint64_t lastOffset() const { return syntaxParser_.lastOffset(); }
    static QString errorCodeString(int code);

    // Stores the code unless one is stored already; answers false.
    bool handleError(int code);
    // Store the code, replacing any earlier one.
    bool setError(int code);
    void flagError(int code);
    void delegateFoundUnknownTag() { foundUnknownTag_ = true; }
    bool foundUnknownTag() const { return foundUnknownTag_; }
    // Number of elements open at this moment.
    std::size_t depth() const { return stack_.size(); }

    // TQXMLSyntaxParserDelegate
    bool syntaxParserOpenTagWithName(TQXMLSyntaxParser& parser, const QString& name) override;
    bool syntaxParserCloseTagWithName(TQXMLSyntaxParser& parser, const QString& name) override;
    bool syntaxParserPushCharacters(TQXMLSyntaxParser& parser, const QString& text) override;
    void syntaxParserParseErrorOccurredOffset(TQXMLSyntaxParser& parser, int code, std::uint64_t offset) override;
    bool syntaxParserProcessingInstructionWithTargetContent(TQXMLSyntaxParser& parser, const QString& target,
                                                            const QString& content) override;
    bool syntaxParserCommentWithContents(TQXMLSyntaxParser& parser, const QString& contents) override;
    bool syntaxParserCdataWithData(TQXMLSyntaxParser& parser, const QByteArray& data) override;
    bool syntaxParserAddAttributeValue(TQXMLSyntaxParser& parser, const QString& name, const QString& value) override;

private:
    struct Element {
        QString name;
        TQImporterAttributes attributes;
        bool hasAttributes = false;
        TQEXMParserDelegate* delegate = nullptr;  // current when the start tag was read
    };

    bool flushOpenTag();
    bool popElement();
    // A delegate call's answer: false, or a code stored during it, records "Delegate aborted".
    bool delegateAnswered(bool answer);

    std::vector<Element> stack_;
    bool needToFlushOpenTag_ = false;
    TQXMLSyntaxParser syntaxParser_;
    TQEXMParserDelegate* delegate_ = nullptr;
    TQXMLParserContext* context_ = nullptr;
    int error_ = TQXMLNoError;
    bool foundUnknownTag_ = false;
};

}  // namespace kavrit::importer
