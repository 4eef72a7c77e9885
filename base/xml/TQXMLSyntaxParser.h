#pragma once
// The tokenizer under every XML reader of the program: one pass over UTF-8 bytes, reporting tags,
// attributes, text, entity text, comments, CDATA sections and processing instructions to its
// delegate, and the first syntax error with a code and a byte offset. It reads no document type
// and expands no entity beyond the five predefined ones and numeric character references.
//
// Text runs stop at tab, line feed, carriage return, '&' and '<'; runs of tabs and line breaks
// between text are dropped, and each entity arrives as a text piece of its own. Bytes that are
// not valid UTF-8, NUL bytes, "&#0;" and references to surrogates read as U+FFFD. A leading byte
// order mark is no text; a block of UTF-16 that begins with its mark is read as its UTF-8 (the
// offsets stay those of its own bytes).
//
// The bytes are one block, or an input read a piece at a time (TQXMLInput): then only the tokens
// not yet read are held, each token is tokenized once it is whole in the window, and the events
// are the same as for the whole block.
//
// It needs nothing but Qt Core: the metadata importer plug-in compiles it into itself.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kavrit {

// Error codes of TQXMLParserErrorDomain; TQXMLParserImp::errorCodeString gives their texts.
enum TQXMLParserErrorCode : int {
    TQXMLNoError = 0,
    TQXMLIllegalWhitespaceAfterGTError = 1,
    TQXMLEmptyTagError = 2,
    TQXMLUnexpectedCharacterAfterSlashError = 3,
    TQXMLIllegalCharacterAtCloseTagError = 4,
    TQXMLUnexpectedEndOfFileError = 5,
    TQXMLMissingEqualSignError = 6,
    TQXMLUnexpectedCharacterAfterGTExclaimError = 7,
    TQXMLBadProcessingInstructionError = 8,
    TQXMLBadCommentError = 9,
    TQXMLBadCDATAError = 10,
    TQXMLBadCloseElementTagError = 11,
    TQXMLAbortedError = 12,
    TQXMLIllegalCharacterAtNameStartError = 13,
    TQXMLAttributeValueMissingQuoteError = 14,
    TQXMLTagNotTerminatedError = 15,
    TQXMLBadAmpersandEntityError = 16,
    TQXMLBadDoctypeError = 17,
    TQXMLUnbalancedOpenCloseElementError = 18,
    TQXMLMismatchOpenCloseElementError = 19,
    TQXMLAttributeNotInTagError = 20,
    TQXMLCharactersOutsideTagError = 21,
    TQXMLDelegateAbortedError = 22,
    TQXMLNestingTooDeepError = 23,
    TQXMLDocumentTooLargeError = 24,
    TQXMLInputFailedError = 25,
};

class TQXMLSyntaxParser;

// Bytes a parse reads a piece at a time.
class TQXMLInput {
public:
    virtual ~TQXMLInput() = default;
    // Back to the first byte for a parse; false when that cannot be done.
    [[nodiscard]] virtual bool rewind() = 0;
    // Puts up to `most` of the next bytes at `to`: how many, 0 after the last, -1 on failure.
    [[nodiscard]] virtual std::int64_t read(char* to, std::int64_t most) = 0;
};

class TQXMLSyntaxParserDelegate {
public:
    virtual ~TQXMLSyntaxParserDelegate() = default;
    // All but the error report answer whether tokenizing goes on.
    virtual bool syntaxParserOpenTagWithName(TQXMLSyntaxParser& parser, const QString& name) = 0;
    virtual bool syntaxParserCloseTagWithName(TQXMLSyntaxParser& parser, const QString& name) = 0;
    virtual bool syntaxParserPushCharacters(TQXMLSyntaxParser& parser, const QString& text) = 0;
    virtual void syntaxParserParseErrorOccurredOffset(TQXMLSyntaxParser& parser, int code, std::uint64_t offset) = 0;
    virtual bool syntaxParserProcessingInstructionWithTargetContent(TQXMLSyntaxParser& parser, const QString& target,
                                                                    const QString& content) = 0;
    virtual bool syntaxParserCommentWithContents(TQXMLSyntaxParser& parser, const QString& contents) = 0;
    virtual bool syntaxParserCdataWithData(TQXMLSyntaxParser& parser, const QByteArray& data) = 0;
    virtual bool syntaxParserAddAttributeValue(TQXMLSyntaxParser& parser, const QString& name,
                                               const QString& value) = 0;
};

// The text of codes 0 to 22 (TQXMLDelegateAbortedError), which every event parser over this
// tokenizer shares; null for any other code.
const char* TQXMLSharedErrorCodeText(int code);

// True when the bytes begin with the whole of s within length.
bool matchString(const char* bytes, std::size_t length, const char* s);

class TQXMLSyntaxParser {
public:
    TQXMLSyntaxParser() = default;
    TQXMLSyntaxParser(const TQXMLSyntaxParser&) = delete;
    TQXMLSyntaxParser& operator=(const TQXMLSyntaxParser&) = delete;

    void setXMLData(QByteArray data) { xmlData_ = std::move(data); }
    const QByteArray& xmlData() const { return xmlData_; }
    // Reads from the input instead of the data (not owned; null for the data). Reading past the
    // length limit fails with TQXMLDocumentTooLargeError, an input that fails with
    // TQXMLInputFailedError.
    void setInput(TQXMLInput* input) { input_ = input; }
    void setLengthLimit(std::uint64_t bytes) { lengthLimit_ = bytes; }
    // The bytes of the document read by the last parse.
    std::uint64_t length() const { return input_ ? read_ : std::uint64_t(xmlData_.size()); }
    // Not retained; a null delegate accepts every token.
    void setDelegate(TQXMLSyntaxParserDelegate* delegate) { delegate_ = delegate; }
    TQXMLSyntaxParserDelegate* delegate() const { return delegate_; }

    // True when the whole data was consumed. On failure lastOffset() is the offending byte (for a
    // syntax error) or the first byte of the token a delegate refused.
    [[nodiscard]] bool parse();
    std::uint64_t lastOffset() const { return lastOffset_; }
    // The text one parse may decode, in bytes of UTF-16 (names, text, attribute values, comments
    // and processing instructions, each counted at two bytes per byte of UTF-8 before it is
    // decoded); past it the parse fails with TQXMLDocumentTooLargeError. Unlimited by default.
    void setTextLimit(std::uint64_t bytes) { textLimit_ = bytes; }
    std::uint64_t decodedText() const { return decodedText_; }

private:
    using Byte = const char*;
    bool parseErrorErrorLocation(int code, Byte at);
    bool deliver(bool accepted, Byte token);
    bool textFits(std::size_t bytes, Byte at);
    // Whether the token at p is whole in the window (always at the end of the input).
    bool tokenIsWhole(Byte p) const;
    // Keeps the window's bytes from p on, reads more after them and moves p along.
    bool refill(Byte& p);

    bool parseTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    bool parseOpenElementTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    bool parseCloseElementTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    // The UTF-8 bytes as text, a short one taken from those decoded before; the second form is
    // given the bytes' hash.
    static constexpr std::size_t kLongestShort = 64;
    QString decodedShort(Byte p, std::size_t n);
    QString decodedShort(Byte p, std::size_t n, std::uint32_t hash);
    bool parseNameLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& name);
    bool parseAttributeValueLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& value);
    // inValue: the entity stands in an attribute value, whose end is the end of the bytes given.
    bool parseEntityLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& text, bool inValue);
    bool parseProcessingInstructionLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    bool parseCommentLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    bool parseCDATALengthSkipCount(Byte p, std::size_t n, std::size_t& skip);
    // The offset in the document's own bytes of a byte read.
    std::uint64_t inputOffset(Byte at) const;
    bool parseDoctypeLengthSkipCount(Byte p, std::size_t n, std::size_t& skip);

    QByteArray xmlData_;
    TQXMLSyntaxParserDelegate* delegate_ = nullptr;
    std::uint64_t lastOffset_ = 0;
    bool offsetSet_ = false;
    std::uint64_t textLimit_ = ~std::uint64_t(0);
    std::uint64_t decodedText_ = 0;
    Byte begin_ = nullptr;
    Byte end_ = nullptr;
    // Reading from an input: the window, the offset of its first byte and whether it ends the input.
    TQXMLInput* input_ = nullptr;
    QByteArray window_;
    std::uint64_t base_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t lengthLimit_ = ~std::uint64_t(0);
    bool final_ = true;
    // The document was UTF-16 after its mark, and is read as its UTF-8.
    bool fromUTF16_ = false;
    // Short names and attribute values decoded before, found by their bytes: a document's few
    // names and references repeat, and each is one shared string.
    struct Decoded {
        std::string bytes;
        QString text;
    };
    std::vector<Decoded> decoded_;
};

}  // namespace kavrit
