/*
 * Turns the tokenizer's callbacks into element events for the current delegate. A start tag is
 * pushed on the stack and held back, because its attributes arrive one by one after its name; the
 * next event of another kind makes flushOpenTag report it. Each stack entry remembers the delegate
 * that was current when the tag was read, and popElement restores it, so a delegate set at an
 * element's start serves only its inside. A callback that fails returns false and leaves the code
 * in error_.
 */
#include "plugins/importer/TQImporterXMLParser.h"

#include <iterator>
#include <utility>

namespace kavrit::importer {

TQImporterXMLParser::TQImporterXMLParser(QByteArray data) {
    syntaxParser_.setDelegate(this);
    syntaxParser_.setXMLData(std::move(data));
}

QString TQImporterXMLParser::errorCodeString(int code) {
    // Codes past those of the tokenizer and the stack are the delegates'.
    static const char* const kDelegateTexts[] = {
        "Bad document structure",       "No builder for root",     "Missing id for pooled object",
        "No builder for pooled object", "Pooled object not found", "Incompatible format version",
    };
    if (const char* text = TQXMLSharedErrorCodeText(code)) return QString::fromLatin1(text);
    // Delegate codes count from 23: code 24 gives index 1, "No builder for root", while 29 would
    // give index 6, past the six texts, and falls through to the unknown text.
    const int delegateIndex = code - TQImporterBadDocumentStructureError;
    if (delegateIndex >= 0 && delegateIndex < int(std::size(kDelegateTexts)))
        return QString::fromLatin1(kDelegateTexts[delegateIndex]);
    return QStringLiteral("unknown error code: %1").arg(code);
}

bool TQImporterXMLParser::parse() {
    foundUnknownTag_ = false;
    needToFlushOpenTag_ = false;
    return syntaxParser_.parse();
}

bool TQImporterXMLParser::handleError(int code) {
    if (error_ == TQXMLNoError) error_ = code;
    return false;
}

bool TQImporterXMLParser::setError(int code) {
    error_ = code;
    return false;
}

void TQImporterXMLParser::flagError(int code) { error_ = code; }

bool TQImporterXMLParser::delegateAnswered(bool answer) {
    // A code stored during the call fails it even when the delegate answered true. handleError
    // keeps that code, so "Delegate aborted" is recorded only if none was stored.
    if (!answer || error_ != TQXMLNoError) return handleError(TQXMLDelegateAbortedError);
    return true;
}

bool TQImporterXMLParser::flushOpenTag() {
    // Delegates cannot reach the stack, so the entry stays in place during the call.
    const Element& element = stack_.back();
    // Having no delegate counts as a refusal.
    const bool answer = delegate_ && delegate_->parserDidStartElementAttributes(
                                         *this, element.name, element.hasAttributes ? &element.attributes : nullptr);
    if (!delegateAnswered(answer)) return false;
    needToFlushOpenTag_ = false;
    return true;
}

bool TQImporterXMLParser::popElement() {
    if (stack_.empty()) return false;
    delegate_ = stack_.back().delegate;
    stack_.pop_back();
    needToFlushOpenTag_ = false;
    return true;
}

bool TQImporterXMLParser::syntaxParserOpenTagWithName(TQXMLSyntaxParser&, const QString& name) {
    // The outer element is reported before the inner one is pushed: flushOpenTag reads the top of
    // the stack, and the new entry must record a delegate that the outer start may just have set.
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    stack_.push_back(Element{name, {}, false, delegate_});
    needToFlushOpenTag_ = true;
    return true;
}

bool TQImporterXMLParser::syntaxParserAddAttributeValue(TQXMLSyntaxParser&, const QString& name, const QString& value) {
    if (stack_.empty() || !needToFlushOpenTag_) return handleError(TQXMLAttributeNotInTagError);
    Element& element = stack_.back();
    element.attributes.insert_or_assign(name, value);
    element.hasAttributes = true;
    return true;
}

bool TQImporterXMLParser::syntaxParserCloseTagWithName(TQXMLSyntaxParser&, const QString& name) {
    if (stack_.empty()) return handleError(TQXMLUnbalancedOpenCloseElementError);
    if (name != stack_.back().name) return handleError(TQXMLMismatchOpenCloseElementError);
    // An element with nothing inside still has its start pending here.
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    // Popping first sends the end event to the delegate that got the start, and depth() no longer
    // counts the element by then.
    popElement();
    return delegateAnswered(delegate_ && delegate_->parserDidEndElement(*this, name));
}

bool TQImporterXMLParser::syntaxParserPushCharacters(TQXMLSyntaxParser&, const QString& text) {
    if (stack_.empty()) return handleError(TQXMLCharactersOutsideTagError);
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    return delegateAnswered(delegate_ && delegate_->parserFoundCharacters(*this, text));
}

void TQImporterXMLParser::syntaxParserParseErrorOccurredOffset(TQXMLSyntaxParser&, int code, std::uint64_t) {
    // A code recorded earlier by a callback wins over the tokenizer's.
    handleError(code);
}

bool TQImporterXMLParser::syntaxParserProcessingInstructionWithTargetContent(TQXMLSyntaxParser&, const QString& target,
                                                                             const QString& content) {
    // Unlike text, a processing instruction is accepted with an empty stack, as is a comment
    // below.
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    return delegateAnswered(delegate_ &&
                            delegate_->parserFoundProcessingInstructionWithTargetContent(*this, target, content));
}

bool TQImporterXMLParser::syntaxParserCommentWithContents(TQXMLSyntaxParser&, const QString& contents) {
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    return delegateAnswered(delegate_ && delegate_->parserFoundComment(*this, contents));
}

bool TQImporterXMLParser::syntaxParserCdataWithData(TQXMLSyntaxParser&, const QByteArray& data) {
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    return delegateAnswered(delegate_ && delegate_->parserFoundCDATA(*this, data));
}

}  // namespace kavrit::importer
