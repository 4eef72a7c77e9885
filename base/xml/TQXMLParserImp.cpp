/*
 * Turns the tokenizer's callbacks into element events for the current delegate. An opened tag is
 * held back while its attributes collect, and the next token of another kind flushes it as one
 * start event. A stack remembers the delegate that was current when each element opened, and
 * closing the element restores it. Errors found here go through fail(), whose false answer travels
 * back and stops the tokenizer.
 */
#include "base/xml/TQXMLParserImp.h"

#include <algorithm>

namespace kavrit {

TQXMLParserImp::TQXMLParserImp(QByteArray data) {
    syntaxParser_.setXMLData(std::move(data));
    syntaxParser_.setDelegate(this);
}

TQXMLParserImp::TQXMLParserImp(std::unique_ptr<TQXMLInput> input) : input_(std::move(input)) {
    syntaxParser_.setInput(input_.get());
    syntaxParser_.setDelegate(this);
}

QString TQXMLParserImp::errorCodeString(std::int64_t code) {
    if (code >= 0 && code <= TQXMLDelegateAbortedError) return QString::fromLatin1(TQXMLSharedErrorCodeText(int(code)));
    if (code == TQXMLNestingTooDeepError) return QStringLiteral("Elements nested too deeply");
    if (code == TQXMLDocumentTooLargeError) return QStringLiteral("Document too large");
    if (code == TQXMLInputFailedError) return QStringLiteral("The document could not be read");
    return QStringLiteral("unknown error code: %1").arg(code);
}

bool TQXMLParserImp::fail(int code) {
    const QString text = errorCodeString(code);
    auto info = Dictionary::make();
    info->setObjectForKey(String::with(text), kLocalizedFailureReasonErrorKey);
    error_ = Error(TQXMLParserErrorDomain, code, text, info);
    return false;
}

bool TQXMLParserImp::parse() {
    aborted_ = false;
    needToFlushOpenTag_ = false;
    stack_.clear();
    (void)pendingAttributes_.take();
    error_ = Error();
    lastOffset_ = 0;
    elementsStarted_ = 0;
    refusedElement_ = 0;
    syntaxParser_.setLengthLimit(maximumLength_);
    // Data in memory has a known size and is refused before the first event; an input is measured
    // by the tokenizer as it is read.
    if (!input_ && static_cast<std::size_t>(syntaxParser_.xmlData().size()) > maximumLength_) {
        lastOffset_ = maximumLength_;
        return fail(TQXMLDocumentTooLargeError);
    }
    // The text decoded is taken from the document's budget: no more than it holds now.
    syntaxParser_.setTextLimit(decodeBudget_ ? std::uint64_t(decodeBudget_->remaining()) : ~std::uint64_t(0));
    bool ok = syntaxParser_.parse();
    // Charged after a failed parse as well. The min keeps the charge within what the budget holds
    // at this moment, should it have shrunk during the parse.
    if (decodeBudget_)
        (void)decodeBudget_->take(
            std::min<std::int64_t>(std::int64_t(syntaxParser_.decodedText()), decodeBudget_->remaining()));
    lastOffset_ = syntaxParser_.lastOffset();
    if (ok && !stack_.empty()) {
        // The data ended inside an element.
        lastOffset_ = syntaxParser_.length();
        ok = fail(TQXMLUnexpectedEndOfFileError);
    }
    return ok;
}

void TQXMLParserImp::abort() {
    // The callbacks that answer a bool test this flag on entry, and again after calling a
    // delegate, so a delegate that aborts and still answers true stops the parse too.
    aborted_ = true;
    fail(TQXMLDelegateAbortedError);
}

bool TQXMLParserImp::flushOpenTag() {
    needToFlushOpenTag_ = false;
    Entry& top = stack_.back();
    const bool accepted =
        !delegate_ || delegate_->parserDidStartElementAttributeList(*this, top.name, pendingAttributes_);
    // Taken even when the start was refused, so that the list is empty for the next element. The
    // entry then holds the dictionary, if one was made, until the element closes.
    top.attributes = pendingAttributes_.take();
    if (!accepted) return fail(TQXMLDelegateAbortedError);
    return !aborted_;
}

bool TQXMLParserImp::syntaxParserOpenTagWithName(TQXMLSyntaxParser&, const QString& name) {
    if (aborted_) return false;
    // The parent's start must go out first: its delegate may install another one, and the entry
    // pushed below has to record that one as the delegate to return to.
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    if (stack_.size() >= maximumDepth_) return fail(TQXMLNestingTooDeepError);
    stack_.push_back(Entry{name, delegate_, nullptr, ++elementsStarted_});
    needToFlushOpenTag_ = true;
    return true;
}

Ref<Dictionary> TQXMLParserImp::attributesDictionary() {
    if (spareAttributes_.empty()) return Dictionary::make();
    Ref<Dictionary> attributes = std::move(spareAttributes_.back());
    spareAttributes_.pop_back();
    return attributes;
}

void TQXMLParserImp::recycleAttributes(Ref<Dictionary>& attributes) {
    // A few are enough: one for each open element that has attributes.
    constexpr std::size_t kSpares = 16;
    // A count of one means that only the entry's reference is left. A dictionary that a reader
    // kept must not be emptied under it.
    if (!attributes || attributes->retainCount() != 1 || spareAttributes_.size() >= kSpares) return;
    attributes->removeAllObjectsKeepingStorage();
    spareAttributes_.push_back(std::move(attributes));
}

Ref<const String> TQXMLParserImp::valueObject(const QString& value) {
    constexpr std::size_t kSlots = 256;
    if (values_.empty()) values_.resize(kSlots);
    // A value shares its characters with the one decoded before it: the same characters are the
    // same text for as long as the slot holds them.
    const auto address = reinterpret_cast<std::uintptr_t>(value.constData());
    // Two shifts of the address are mixed into an index from 0 to 255. A collision only replaces
    // the slot, and the String is made again when it is next needed.
    Value& slot = values_[(address >> 4 ^ address >> 12) % kSlots];
    // The test for an object comes first because the null text of an unused slot could match an
    // empty value, which would then give a null String.
    if (!slot.object || slot.text.constData() != value.constData() || slot.text.size() != value.size()) {
        slot.text = value;
        slot.object = String::with(value);
    }
    return slot.object;
}

void TQXMLParserImp::PendingAttributes::add(const QString& name, const QString& value) {
    // take() resets only the count, so entries left from earlier elements are overwritten here
    // before the vector grows.
    if (count_ == attributes_.size())
        attributes_.push_back({name, value});
    else
        attributes_[count_] = {name, value};
    ++count_;
}

Ref<Dictionary> TQXMLParserImp::PendingAttributes::take() {
    count_ = 0;
    dictionary_ = nullptr;
    return std::move(made_);
}

Ref<const Dictionary> TQXMLParserImp::PendingAttributes::makeDictionary() const {
    made_ = parser_.attributesDictionary();
    for (const Attribute& attribute : *this)
        made_->setObjectForKey(parser_.valueObject(attribute.value), attribute.name);
    return made_;
}

bool TQXMLParserImp::syntaxParserAddAttributeValue(TQXMLSyntaxParser&, const QString& name, const QString& value) {
    if (aborted_) return false;
    if (stack_.empty() || !needToFlushOpenTag_) return fail(TQXMLAttributeNotInTagError);
    pendingAttributes_.add(name, value);
    return true;
}

bool TQXMLParserImp::syntaxParserCloseTagWithName(TQXMLSyntaxParser&, const QString& name) {
    if (aborted_) return false;
    if (stack_.empty()) return fail(TQXMLUnbalancedOpenCloseElementError);
    // Tested before the flush: for <a></b> the parse fails without the start of a ever being
    // reported.
    if (stack_.back().name != name) return fail(TQXMLMismatchOpenCloseElementError);
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    // Restored before the end is reported, so that the end reaches the delegate that got the
    // start, even if that one handed the inside to a reader.
    delegate_ = stack_.back().delegate;
    const std::uint64_t number = stack_.back().number;
    // A reader that still needs the attributes for its object holds its own reference here, so the
    // dictionary is left to it.
    recycleAttributes(stack_.back().attributes);
    stack_.pop_back();
    if (delegate_ && !delegate_->parserDidEndElement(*this, name)) {
        refusedElement_ = number;
        return fail(TQXMLDelegateAbortedError);
    }
    return !aborted_;
}

bool TQXMLParserImp::syntaxParserPushCharacters(TQXMLSyntaxParser&, const QString& text) {
    if (aborted_) return false;
    // Line breaks and tabs between tags are dropped by the tokenizer and never come here, but a
    // space outside the root element does and fails.
    if (stack_.empty()) return fail(TQXMLCharactersOutsideTagError);
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    if (delegate_ && !delegate_->parserFoundCharacters(*this, text)) return fail(TQXMLDelegateAbortedError);
    return !aborted_;
}

void TQXMLParserImp::syntaxParserParseErrorOccurredOffset(TQXMLSyntaxParser&, int code, std::uint64_t offset) {
    lastOffset_ = offset;
    fail(code);
}

bool TQXMLParserImp::syntaxParserProcessingInstructionWithTargetContent(TQXMLSyntaxParser&, const QString& target,
                                                                        const QString& content) {
    if (aborted_) return false;
    // The stack is not tested, as an instruction may stand before or after the root element.
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    if (delegate_ && !delegate_->parserFoundProcessingInstructionWithTargetContent(*this, target, content))
        return fail(TQXMLDelegateAbortedError);
    return !aborted_;
}

bool TQXMLParserImp::syntaxParserCommentWithContents(TQXMLSyntaxParser&, const QString& contents) {
    if (aborted_) return false;
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    if (delegate_ && !delegate_->parserFoundComment(*this, contents)) return fail(TQXMLDelegateAbortedError);
    return !aborted_;
}

bool TQXMLParserImp::syntaxParserCdataWithData(TQXMLSyntaxParser&, const QByteArray& data) {
    if (aborted_) return false;
    if (needToFlushOpenTag_ && !flushOpenTag()) return false;
    if (delegate_ && !delegate_->parserFoundCDATA(*this, data)) return fail(TQXMLDelegateAbortedError);
    return !aborted_;
}

}  // namespace kavrit
