#pragma once
// The event parser every reader uses: it turns the tokens of TQXMLSyntaxParser into element
// events for a TQEXMParserDelegate, reports each start once all its attributes are known, checks
// that end tags match, turns errors into Error values of TQXMLParserErrorDomain and lets a
// delegate hand the inside of an element to another delegate.
//
// Input from outside is bounded: documents above maximumLength() bytes (read from an input: once
// that much was read), elements nested deeper
// than maximumDepth() and more decoded text than the decode budget holds (when one is set) fail,
// and a document that ends while elements are open fails with 5.

#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQXMLSyntaxParser.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ReadLimits.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

inline const QString TQXMLParserErrorDomain = QStringLiteral("TQXMLParserErrorDomain");

class TQXMLParserImp final : public TQXMLSyntaxParserDelegate, public TQXMLParser {
public:
    static constexpr std::size_t kDefaultMaximumDepth = 1000;
    static constexpr std::size_t kDefaultMaximumLength = std::size_t(1) << 30;

    explicit TQXMLParserImp(QByteArray data);
    // Parses what the input gives, a piece at a time (the parser keeps it).
    explicit TQXMLParserImp(std::unique_ptr<TQXMLInput> input);
    TQXMLParserImp(const TQXMLParserImp&) = delete;
    TQXMLParserImp& operator=(const TQXMLParserImp&) = delete;

    void setDelegate(TQEXMParserDelegate* delegate) override { delegate_ = delegate; }
    TQEXMParserDelegate* delegate() const override { return delegate_; }
    void setContext(TQKavritObjectBuildingParserContext* context) { context_ = context; }
    TQKavritObjectBuildingParserContext* context() const override { return context_; }

    void setMaximumDepth(std::size_t depth) { maximumDepth_ = depth; }
    std::size_t maximumDepth() const { return maximumDepth_; }
    void setMaximumLength(std::size_t length) { maximumLength_ = length; }
    std::size_t maximumLength() const { return maximumLength_; }
    // The document's budget the text of each parse is taken from (ReadLimits.h); not retained.
    void setDecodeBudget(DecodeBudget* budget) { decodeBudget_ = budget; }

    // Runs the tokenizer over the data; false on a syntax error, a refused event or abort().
    [[nodiscard]] bool parse();
    // The last error; isSet() is false when there was none.
    const Error& error() const { return error_; }
    std::uint64_t lastOffset() const { return lastOffset_; }
    // Called from inside a delegate method: sets error 22 and refuses every later event.
    void abort();
    // Number of elements open at this moment.
    std::size_t depth() const { return stack_.size(); }
    // Number of elements whose start has been read in this parse; the n-th element is number n.
    std::uint64_t elementsStarted() const { return elementsStarted_; }
    // The number of the element at whose end a delegate refused, or 0.
    std::uint64_t refusedElement() const { return refusedElement_; }

    static QString errorCodeString(std::int64_t code);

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
    struct Entry {
        QString name;
        TQEXMParserDelegate* delegate;  // current when the element opened
        Ref<Dictionary> attributes;     // made when a delegate asked for them
        std::uint64_t number;           // elementsStarted() counting it
    };

    // The attributes of the element whose start is still to be reported.
    class PendingAttributes final : public TQXMLAttributeList {
    public:
        explicit PendingAttributes(TQXMLParserImp& parser) : parser_(parser) {}
        void add(const QString& name, const QString& value);
        // Empties the list for the next element; the dictionary made for it, if any.
        Ref<Dictionary> take();

    private:
        Ref<const Dictionary> makeDictionary() const override;
        TQXMLParserImp& parser_;
        mutable Ref<Dictionary> made_;
    };

    bool fail(int code);
    bool flushOpenTag();
    // An empty dictionary for an element's attributes: one no delegate kept, when there is one.
    Ref<Dictionary> attributesDictionary();
    // Takes back the attributes of an element that ended, when nothing else holds them.
    void recycleAttributes(Ref<Dictionary>& attributes);
    // The value as a String: a value decoded before (the tokenizer shares short ones) is the same
    // String, so that the document's few values are made once.
    Ref<const String> valueObject(const QString& value);

    std::unique_ptr<TQXMLInput> input_;
    TQXMLSyntaxParser syntaxParser_;
    std::vector<Entry> stack_;
    TQEXMParserDelegate* delegate_ = nullptr;
    TQKavritObjectBuildingParserContext* context_ = nullptr;
    Error error_;
    std::uint64_t lastOffset_ = 0;
    std::uint64_t elementsStarted_ = 0;
    std::uint64_t refusedElement_ = 0;
    std::size_t maximumDepth_ = kDefaultMaximumDepth;
    std::size_t maximumLength_ = kDefaultMaximumLength;
    DecodeBudget* decodeBudget_ = nullptr;
    std::vector<Ref<Dictionary>> spareAttributes_;
    PendingAttributes pendingAttributes_{*this};
    struct Value {
        QString text;
        Ref<const String> object;
    };
    std::vector<Value> values_;
    bool needToFlushOpenTag_ = false;
    bool aborted_ = false;
};

}  // namespace kavrit
