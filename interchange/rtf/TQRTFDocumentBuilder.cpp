/*
 * Turns the events of an RTF parser (group starts and ends, bytes, single characters) into an
 * attributed string with styles, note streams and authors. Bytes are decoded to UTF-16 and go
 * through pushUnicode, where the output type of the current state decides whether a character
 * feeds the font, color or author table, a picture, a table cell or the text. pushGroup and
 * popGroup keep a stack of such states, so formatting and destinations end with their group.
 * Default styles, attributes and note streams are made on first use and then reused. buildStyles
 * works on the collected string, so it belongs after the text has been pushed.
 */
#include "interchange/rtf/TQRTFDocumentBuilder.h"

#include "interchange/rtf/TQRTFKeywordTable.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/strings/TQOverrideCleanup.h"

#include "model/content/TQNote.h"
#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"

#include "base/Log.h"
#include "base/encoding/TQTextEncodingConverters.h"
#include "base/unicode/TQUDB.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

// Value of forcedEncoding_ that means nothing is forced: pushRTFCharacters then takes the encoding
// from the state's font or, without one, from the default font.
constexpr std::int32_t kNoForcedEncoding = 65535;
// Used by pushUnicode to convert the low byte of a character in U+F000 to U+F0FF, so U+F061 is
// looked up as byte 0x61.
constexpr std::int32_t kSymbolEncoding = 22;

// Destinations that gather bare text without attributes. pushUnicode casts their output to
// TQRTFPlainOutput and drops the character if the cast fails, so a type added here needs an output
// of that class. continuingTextTarget refuses these types as well, which lets pushUnicode see the
// semicolons that end entries.
bool isPlainOutput(std::int32_t type) {
    switch (type) {
    case kTQRTFOutputFontTable:
    case kTQRTFOutputRevisionTable:
    case kTQRTFOutputAnnotationStart:
    case kTQRTFOutputAnnotationEnd:
    case kTQRTFOutputAnnotationAuthor:
    case kTQRTFOutputAnnotationReference:
    case kTQRTFOutputAnnotationDate: return true;
    default: return false;
    }
}

// The first argument is the context under which translations are looked up. It has to match the
// one in the translation catalog, as Qt returns the source text when it finds no entry.
QString localized(const char* text) { return QCoreApplication::translate("TQRTFIDocumentBuilder", text); }

}  // namespace

// A null style context is replaced by an empty one, so the other methods can use styleContext_
// without a test.
TQRTFDocumentBuilderImp::TQRTFDocumentBuilderImp(Ref<TQStyleContext> styleContext)
    : styleContext_(styleContext ? std::move(styleContext)
                                 : Ref<TQStyleContext>(makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{}))),
      text_(AttributedString::make()), textOutput_(makeRef<TQRTFTextOutput>(text_)),
      tableOfFonts_(makeRef<TQRTIFFontTable>()) {
    styleContext_->setStyleMatchingMethod(2);
    // The delegate is optional and may have no language. The fallback to noneLanguage() gives
    // defaultAttributes() a language object to store.
    if (TQEditGlobalDelegate* d = delegate()) defaultTextLanguage_ = d->defaultLanguage();
    if (!defaultTextLanguage_) defaultTextLanguage_ = TQTextLanguage::noneLanguage();
    // Number, encoding and type start from the same values that pushUnicode restores after a font
    // entry, so the first entry is read like later ones.
    tableOfFonts_->setFontNumber(0);
    tableOfFonts_->setFontEncoding(encoding_);
    tableOfFonts_->setFontType(0);
    // Made last, because defaultAttributes() builds and registers the default styles and needs
    // both the style context and the language. This is the state outside any group; the stack is
    // still empty.
    currState_ = makeRef<TQRTFIBuilderState>(textOutput_, kTQRTFOutputMainText, 3, *defaultAttributes());
}

// Fetched from the hook at each call and possibly null, so callers test it.
TQEditGlobalDelegate* TQRTFDocumentBuilderImp::delegate() const {
    return TQEditGlobalDelegateManager::delegateHook().get();
}

// The color is kept as a plain pointer and must outlive its use here. Authors already in the table
// keep their color; the pair is read when an author is added.
void TQRTFDocumentBuilderImp::setDefaultAuthorNameColor(const QString& name, const TQAuthorColor* color) {
    defaultAuthorName_ = name;
    defaultAuthorColor_ = color;
}

// Set this before the first footnote or endnote stream is made: the context is asked once per
// stream, and the answer is cached. An object that is not a TQNoteStreamContext counts as no
// context.
void TQRTFDocumentBuilderImp::setNoteStreamContextForceMatchNoteStreams(const Ref<Object>& noteStreamContext,
                                                                        bool force) {
    noteStreamContext_ = noteStreamContext;
    forceMatchNoteStreams_ = force;
}

// The override wins over the default language, including one set later by setDefaultTextLanguage.
// A null language lifts it again. The cast is needed because Ref holds a non-const object.
void TQRTFDocumentBuilderImp::setLanguageOverride(const TQTextLanguage* language) {
    languageOverride_ = Ref<TQTextLanguage>(const_cast<TQTextLanguage*>(language));
    // defaultTextLanguage() is read after the override is stored, so the state gets the language
    // now in force.
    currState_->setAttributeForKey(defaultTextLanguage(), kTextLanguageKey);
}

void TQRTFDocumentBuilderImp::setDefaultTextLanguage(Ref<TQTextLanguage> language) {
    defaultTextLanguage_ = std::move(language);
    // Text without a language of its own has the default one (\deflang comes before any text).
    currState_->setAttributeForKey(defaultTextLanguage(), kTextLanguageKey);
}

// ---- Defaults

Ref<TQTextLanguage> TQRTFDocumentBuilderImp::defaultTextLanguage() const {
    return languageOverride_ ? languageOverride_ : defaultTextLanguage_;
}

// Made and registered on the first call; later calls return the same object, so the character
// attributes and both note styles share one default style.
Ref<TQCharacterStyle> TQRTFDocumentBuilderImp::defaultCharacterStyle() {
    if (!defaultCharacterStyle_) {
        defaultCharacterStyle_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("Helvetica Neue"), QStringLiteral("Regular"), 12.0, TQColorValue::blackColor());
        styleContext_->matchStyleAndRegisterInContext(defaultCharacterStyle_);
    }
    return defaultCharacterStyle_;
}

Ref<TQParagraphStyle> TQRTFDocumentBuilderImp::defaultParagraphStyle() {
    if (!defaultParagraphStyle_) {
        // Works on a copy, so the entries set below leave the class's own default attributes as
        // they are.
        auto attributes = makeRef<Dictionary>(*TQParagraphStyle::defaultAttributes());
        attributes->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(0)), xml_alignment);
        attributes->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(0, 0, 0), xml_margins);
        attributes->setObjectForKey(TQTabGroup::emptyGroup(), xml_tab_stops);
        attributes->setObjectForKey(TQLineSpacing::defaultLineSpacing(), xml_line_spacing);
        attributes->setObjectForKey(TQFloat::floatWithNumber(0), xml_space_above);
        attributes->setObjectForKey(TQFloat::floatWithNumber(0), xml_space_below);
        defaultParagraphStyle_ = TQParagraphStyle::make(
            localized("Par. style"), TQParagraphStyle::generateUniqueStyleID(), QString(), attributes.get());
        styleContext_->matchStyleAndRegisterInContext(defaultParagraphStyle_);
    }
    return defaultParagraphStyle_;
}

Ref<const Dictionary> TQRTFDocumentBuilderImp::defaultCharacterAttributes() {
    if (!defaultCharacterAttributes_) {
        auto d = Dictionary::make();
        d->setObjectForKey(defaultCharacterStyle(), kCharacterStyleKey);
        defaultCharacterAttributes_ = d;
    }
    return defaultCharacterAttributes_;
}

// These entries stand beside the paragraph style as direct attributes, so they are given in full
// and not left to the style. Line spacing is built here with 0 and 1.0, while the style takes
// defaultLineSpacing().
Ref<const Dictionary> TQRTFDocumentBuilderImp::defaultParagraphAttributes() {
    if (!defaultParagraphAttributes_) {
        auto d = Dictionary::make();
        d->setObjectForKey(defaultParagraphStyle(), xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
        d->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(0)), xml_alignment);
        d->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(0, 0, 0), xml_margins);
        d->setObjectForKey(TQFloat::floatWithNumber(0), xml_space_above);
        d->setObjectForKey(TQFloat::floatWithNumber(0), xml_space_below);
        d->setObjectForKey(makeRef<TQLineSpacing>(0, 1.0), xml_line_spacing);
        defaultParagraphAttributes_ = d;
    }
    return defaultParagraphAttributes_;
}

Ref<const Dictionary> TQRTFDocumentBuilderImp::defaultAttributes() {
    const Ref<TQTextLanguage> language = defaultTextLanguage();
    // The cache holds for one language object, compared by identity. After a language change a new
    // dictionary is built and the old one is not altered, so a holder of the old one sees no
    // change.
    if (!defaultAttributes_ || defaultAttributesLanguage_ != language) {
        auto d = makeRef<Dictionary>(*defaultCharacterAttributes());
        // Paragraph entries are added after the character entries and would win if a key occurred
        // in both.
        d->addEntriesFromDictionary(*defaultParagraphAttributes());
        d->setObjectForKey(language, kTextLanguageKey);
        defaultAttributes_ = d;
        defaultAttributesLanguage_ = language;
    }
    return defaultAttributes_;
}

// Two independent cases: the cocoaRTFFlag_ is enough by itself, while kavritRTFFlag_ also needs
// checkPostscriptNamesIfKavritRTF_.
bool TQRTFDocumentBuilderImp::checkPostscriptNames() const {
    return (kavritRTFFlag_ && checkPostscriptNamesIfKavritRTF_) || cocoaRTFFlag_;
}

bool TQRTFDocumentBuilderImp::isRecognizedDestination(const char* keyword) {
    // Answered before the table is asked, so the result does not depend on a row for this keyword.
    // Other keywords without a row give false.
    if (std::string_view(keyword) == "ud") return true;
    const TQRTFKeyword* row = TQRTFLookUpKeyword(keyword);
    return row && row->keywordClass == TQRTFKeywordClass::Destination;
}

// ---- Authors

Ref<const TQChangeAuthor> TQRTFDocumentBuilderImp::addAuthorWithName(const QString& name) {
    // The count before the insertion gives both the color and the ID: the first author has count 0
    // and ID 1. Names are not checked for duplicates, because entries of the revision table are
    // addressed by position and must keep their places; authorWithName is the method that looks
    // first.
    const auto count = static_cast<std::int32_t>(tableOfAuthors_.size());
    const TQAuthorColor* color = nullptr;
    // The test for an empty name keeps an author without a name from matching a default author
    // that was not set.
    if (name == defaultAuthorName_ && !defaultAuthorName_.isEmpty()) {
        color = defaultAuthorColor_;
    } else {
        const std::int32_t colors = static_cast<std::int32_t>(TQAuthorColor::getInstances().size());
        // Colors repeat once the palette is used up: with 8 colors, the author at count 9 gets
        // value 1. If the default author's color has value 1, the next one, 2, is taken to keep
        // the two apart; the second modulo wraps 7 to 0.
        std::int32_t value = count % colors;
        if (defaultAuthorColor_ && value == defaultAuthorColor_->value()) value = (value + 1) % colors;
        color = TQAuthorColor::authorColorWithValue(value);
    }
    auto author = TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(
        name, color, static_cast<std::uint64_t>(count) + 1, true);
    tableOfAuthors_.push_back(author);
    return author;
}

// Searches in table order, so of several authors with the same name the earliest is returned. A
// name not found is added, which extends the table.
Ref<const TQChangeAuthor> TQRTFDocumentBuilderImp::authorWithName(const QString& name) {
    for (const auto& author : tableOfAuthors_)
        if (author->name() == name) return author;
    return addAuthorWithName(name);
}

// The index is signed, so a negative one falls through to the fallback as well. With 3 authors and
// index 5, the fallback author is found by name or appended at index 3, and later misses reuse
// that entry.
Ref<const TQChangeAuthor> TQRTFDocumentBuilderImp::authorAtIndex(std::int64_t index) {
    if (index >= 0 && index < static_cast<std::int64_t>(tableOfAuthors_.size()))
        return tableOfAuthors_[static_cast<std::size_t>(index)];
    // An index past the revision table: the importing user, else "Unknown".
    return authorWithName(defaultAuthorName_.isEmpty() ? QStringLiteral("Unknown") : defaultAuthorName_);
}

// ---- Note streams

Ref<TQNoteStream> TQRTFDocumentBuilderImp::footnoteStream(bool create) {
    // With create false this is a plain query that may return null. Once a stream exists it is
    // returned whatever the argument.
    if (footnoteStream_ || !create) return footnoteStream_;
    TQEditGlobalDelegate* d = delegate();
    const Ref<TQStyleSet> styleSet = d ? d->getDefaultStyleSet() : nullptr;
    auto stream = styleSet ? TQNoteStream::noteStreamWithNameStyleSet(localized("Footnote"), *styleSet)
                           : makeRef<TQNoteStream>(localized("Footnote"), TQNoteStream::uniqueIdentification(), nullptr,
                                                   QString(), 1);
    auto noteStyle = TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("RTF Footnotes"), defaultCharacterStyle(), defaultParagraphStyle());
    noteStyle->setIndexingType(TQNoteIndexingType::serial());
    // Takes the setting as it stands now; setFootnotesBelow corrects the style if the setting
    // changes after the stream was made.
    noteStyle->setNotePosition(TQNotePosition::notePositionWithValue(footnotesBelow_ ? 1 : 0));
    stream->setAttributeForKey(noteStyle, kNoteStyleKey);
    // The context may answer with a stream of its own. In that case the new stream is dropped and
    // its note style is not registered, so the style context gains no style that nothing refers
    // to.
    auto* context = dynamic_cast<TQNoteStreamContext*>(noteStreamContext_.get());
    if (Ref<TQNoteStream> matched =
            context ? context->matchAndRegisterNoteStreamForceMatch(*stream, forceMatchNoteStreams_) : nullptr) {
        footnoteStream_ = matched;
    } else {
        styleContext_->matchStyleAndRegisterInContext(noteStyle);
        footnoteStream_ = stream;
    }
    return footnoteStream_;
}

// Follows the same path as footnoteStream, but places the notes at the end of the text and
// switches their symbols to small roman numerals.
Ref<TQNoteStream> TQRTFDocumentBuilderImp::endnoteStream(bool create) {
    if (endnoteStream_ || !create) return endnoteStream_;
    TQEditGlobalDelegate* d = delegate();
    const Ref<TQStyleSet> styleSet = d ? d->getDefaultStyleSet() : nullptr;
    auto stream = styleSet ? TQNoteStream::noteStreamWithNameStyleSet(localized("Endnote"), *styleSet)
                           : makeRef<TQNoteStream>(localized("Endnote"), TQNoteStream::uniqueIdentification(), nullptr,
                                                   QString(), 1);
    auto noteStyle = TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("RTF Endnotes"), defaultCharacterStyle(), defaultParagraphStyle());
    noteStyle->setIndexingType(TQNoteIndexingType::serial());
    noteStyle->setNotePosition(TQNotePosition::endOfText());
    stream->setAttributeForKey(noteStyle, kNoteStyleKey);
    // One pass for the symbol at the note and one for its reference in the text. Character
    // attributes and format are taken over from the stream and just the symbol type changes; a
    // symbol the stream does not have is passed over.
    for (const bool reference : {false, true}) {
        const Ref<const TQNoteSymbolAttributes> symbol =
            reference ? stream->referenceSymbolAttributes() : stream->noteSymbolAttributes();
        if (!symbol) continue;
        stream->setAttributeForKey(makeRef<TQNoteSymbolAttributes>(symbol->characterAttributes().get(),
                                                                   TQNoteSymbolType::romanSmall(),
                                                                   symbol->symbolFormat()),
                                   reference ? kNoteReferenceSymbolAttributesOverride : kNoteSymbolAttributesOverride);
    }
    auto* context = dynamic_cast<TQNoteStreamContext*>(noteStreamContext_.get());
    if (Ref<TQNoteStream> matched =
            context ? context->matchAndRegisterNoteStreamForceMatch(*stream, forceMatchNoteStreams_) : nullptr) {
        endnoteStream_ = matched;
    } else {
        styleContext_->matchStyleAndRegisterInContext(noteStyle);
        endnoteStream_ = stream;
    }
    return endnoteStream_;
}

// Before the stream exists it is enough to store the value, which footnoteStream reads. Afterwards
// the existing style is changed in place.
void TQRTFDocumentBuilderImp::setFootnotesBelow(bool below) {
    if (below == footnotesBelow_) return;
    footnotesBelow_ = below;
    if (footnoteStream_)
        if (const Ref<TQNoteStyle> style = footnoteStream_->noteStyle())
            style->setNotePosition(TQNotePosition::notePositionWithValue(below ? 1 : 0));
}

// Lists streams made so far without creating one. A note stream context can match both kinds to
// the same stream, which is then listed once.
std::vector<Ref<TQNoteStream>> TQRTFDocumentBuilderImp::noteStreams() const {
    std::vector<Ref<TQNoteStream>> streams;
    if (footnoteStream_) streams.push_back(footnoteStream_);
    if (endnoteStream_ && endnoteStream_ != footnoteStream_) streams.push_back(endnoteStream_);
    return streams;
}

// ---- Groups

void TQRTFDocumentBuilderImp::pushGroup() {
    // The outer state itself goes on the stack and the group works on a copy, so popGroup can
    // bring back the earlier formatting by restoring the pointer.
    stateStack_.push_back(currState_);
    currState_ = currState_->copyForGroup();
    // The number of bytes that pushRTFCharacters still has to drop ends at a group boundary;
    // otherwise it would swallow the first characters of the new group.
    remainingCharactersToSkip_ = 0;
    // Applies to one group: the flag is cleared right after, so the group that follows is read
    // normally.
    if (ignoreNextGroup_) currState_->setOutputType(nullptr, kTQRTFOutputSkipped);
    ignoreNextGroup_ = false;
    waitingForDestination_ = false;
}

// Rows of the current state that would end with it (a row left open, rows still waiting) are
// placed in its output.
void TQRTFDocumentBuilderImp::closeOpenTable() {
    // The cell and row keywords below do not come from the input, so they are dispatched with the
    // flag down. It is restored before the early return, which keeps it unchanged for the caller.
    const bool waitingForDestination = waitingForDestination_;
    waitingForDestination_ = false;
    // The order matters: an open cell (state 3) has to join its row before the row is closed, and
    // the row has to join the rows before they are flushed.
    if (currState_->tableState() == 3) keywordDispatch("cell", 0, false);
    if (currState_->tableRowCells()) keywordDispatch("row", 0, false);
    waitingForDestination_ = waitingForDestination;
    if (!currState_->tableRows()) return;
    currState_->setTableState(0);
    flushTable();
}

void TQRTFDocumentBuilderImp::popGroup() {
    // An end of group without a start. The lines below read the top of the stack, so this call
    // must not return.
    if (stateStack_.empty()) TQRTFRaiseInvalid(QStringLiteral("nestingLevel underflow"));
    // The document's group ends the text in its own state: the end of the text takes the
    // formatting in force there, not that of no group. A group that ends in a destination named
    // without a group of its own leaves the end to the end of parsing, in the main text.
    if (stateStack_.size() == 1 && isParsing_ && !documentEnded_ && currState_->output() == textOutput_) finishText();
    const TQRTFIBuilderState& parent = *stateStack_.back();
    // A group such as {\b text} changes formatting but neither output nor type and counts as
    // plain; one that opened the font table differs in type and is ended as a destination. The
    // tables below are compared by identity, since a table taken over from the parent is not the
    // destination's own.
    const bool plainGroup = currState_->output() == parent.output() && currState_->outputType() == parent.outputType();
    // A destination's own table rows end in its text, before the destination is closed.
    if (!plainGroup && currState_->outputType() != kTQRTFOutputSkipped &&
        ((currState_->tableRowCells() && currState_->tableRowCells() != parent.tableRowCells()) ||
         (currState_->tableRows() && currState_->tableRows() != parent.tableRows())))
        closeOpenTable();
    // Keeps the closed state alive after currState_ moves to the parent. The parent is restored
    // first, so endDestination runs with the state the destination was opened from.
    const Ref<TQRTFIBuilderState> closed = currState_;
    currState_ = stateStack_.back();
    stateStack_.pop_back();
    remainingCharactersToSkip_ = 0;
    waitingForDestination_ = false;
    // The last character written may carry the closed group's attributes.
    currState_->setAttributesChangedFlag(true);
    // A plain group hands its table on, so a table may span groups; a destination ends with the
    // group that opened it.
    if (plainGroup)
        currState_->takeTableStateFrom(*closed);
    else
        endDestination(*closed);
    // The outermost group has closed. From here on pushRTFCharacters and pushUnicode ignore what
    // they are given, so bytes after the last brace add no text.
    if (stateStack_.empty() && isParsing_) documentEnded_ = true;
}

// ---- Text

void TQRTFDocumentBuilderImp::pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) {
    const std::int32_t type = currState_->outputType();
    if (type == kTQRTFOutputSkipped || documentEnded_) return;
    // Picture data is hex digits and not text, so it goes to the buffer without decoding and
    // before the skip count is applied.
    if (type == kTQRTFOutputPicture) {
        if (auto* hex = objectCast<TQRTFHexBuffer>(currState_->output().get()))
            for (std::uint64_t i = 0; i < length; ++i) hex->appendHexDigitToBinaryBuffer(static_cast<char>(bytes[i]));
        return;
    }
    // Skipping counts bytes before they are decoded: with a count of 1, "?abc" leaves "abc". What
    // is not used up stays for the next call.
    while (length > 0 && remainingCharactersToSkip_ > 0) {
        ++bytes;
        --length;
        --remainingCharactersToSkip_;
    }
    if (length == 0) return;
    // A forced encoding wins, then that of the state's font, then that of the default font.
    const std::int32_t encoding = forcedEncoding_ != kNoForcedEncoding ? forcedEncoding_
                                  : currState_->hasFont()              ? currState_->currEncoding()
                                                                       : defaultFontEncoding_;
    // Bytes of such a font are not decoded but moved to the private use area, one character per
    // byte: 0xB7 becomes U+F0B7. pushUnicode leaves them there for the same encoding.
    const bool ownSymbols = encoding == TQRTIFFontTable::kOwnSymbolsEncoding;
    // Called without a buffer the converter just measures; the second call below fills the buffer
    // and gives the number of characters in use.
    const std::size_t count = ownSymbols ? length : TQConvertFrom8BitToUnicode(encoding, bytes, length, nullptr, 0);
    // The buffer is kept between calls and at least doubles when it grows: from 100, a need for
    // 120 gives 200, so many short calls seldom allocate.
    if (unicodeBuffer_.size() < count) unicodeBuffer_.resize(std::max(count, unicodeBuffer_.size() * 2));
    std::size_t made = count;
    if (ownSymbols)
        for (std::size_t i = 0; i < count; ++i) unicodeBuffer_[i] = static_cast<char16_t>(0xF000 + bytes[i]);
    else
        made = TQConvertFrom8BitToUnicode(encoding, bytes, length, unicodeBuffer_.data(), count);
    // Characters that pushUnicode would only add to the run of the one before go in at once. A
    // paragraph break is not one: it takes the state's own tab stops (see pushUnicode).
    const auto plain = [](char16_t c) {
        return c != 0 && !(c >= 0xF000 && c <= 0xF0FF) && !TQIsModelPlaceholderCharacter(c) &&
               !TQUDBCharacterIsParagraphBreak(c);
    };
    // Set once a character has gone through pushUnicode and the next can simply follow it. For
    // "abc", the first goes through pushUnicode, which settles tables, list text and attributes,
    // and "bc" is appended in one step.
    TQRTFTextOutput* continuing = nullptr;
    for (std::size_t i = 0; i < made;) {
        const char16_t c = unicodeBuffer_[i];
        if (continuing && plain(c)) {
            std::size_t end = i + 1;
            while (end < made && plain(unicodeBuffer_[end])) ++end;
            continuing->appendCharacters(unicodeBuffer_.data() + i, end - i);
            i = end;
            continue;
        }
        pushUnicode(c, nullptr, nullptr, true, nullptr, Origin::Data);
        // Asked again after each character pushed this way, because the push may have opened a
        // cell or flushed a table and so changed the target.
        continuing = plain(c) ? continuingTextTarget() : nullptr;
        ++i;
    }
}

// Gives the output to which characters may be added directly, or null if pushUnicode has to see
// them. The tests mirror the special cases there: a new case in pushUnicode that acts on single
// characters needs a refusal here, or bulk text will bypass it.
TQRTFTextOutput* TQRTFDocumentBuilderImp::continuingTextTarget() {
    if (waitingForDestination_ || documentEnded_ || !isParsing_ || currState_->attributesChangedFlag()) return nullptr;
    const std::int32_t type = currState_->outputType();
    if (type == kTQRTFOutputSkipped || isPlainOutput(type) || type == kTQRTFOutputPicture ||
        type == kTQRTFOutputColorTable)
        return nullptr;
    const std::int32_t tableState = currState_->tableState();
    // In these states the next character opens a cell or flushes the table, which pushUnicode
    // does.
    if (tableState == 1 || tableState == 2 || tableState == 4) return nullptr;
    if (pendingListText_ && pendingListText_->length() > 0) return nullptr;
    return textTarget();
}

// Binary data has a place in pictures and is dropped in other destinations.
void TQRTFDocumentBuilderImp::setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length) {
    if (currState_->outputType() != kTQRTFOutputPicture) return;
    if (auto* hex = objectCast<TQRTFHexBuffer>(currState_->output().get())) hex->setBinaryBuffer(bytes, length);
}

// Variant for ordinary runs, which works with runAttributes_. In both variants a null target means
// that no tab stops are taken from the paragraph being written.
AttributedString::Attributes TQRTFDocumentBuilderImp::sharedRunAttributes(const TQRTFTextOutput* target) {
    return currState_->sharedResolvedAttributes(defaultFont_, defaultFontEncoding_, columnWidth_, runAttributes_,
                                                target ? target->paragraphTabs() : nullptr);
}

Ref<Dictionary> TQRTFDocumentBuilderImp::resolvedAttributes(const TQRTFTextOutput* target) {
    return currState_->resolvedAttributes(defaultFont_, defaultFontEncoding_, columnWidth_,
                                          target ? target->paragraphTabs() : nullptr);
}

TQRTFTextOutput* TQRTFDocumentBuilderImp::textTarget() {
    // Text goes to the cell while one is open (state 3). List text is exempt, so it is collected
    // in its own output even inside a cell.
    if (currState_->tableState() == 3 && currState_->outputType() != kTQRTFOutputListText && currState_->tableCell())
        return currState_->tableCell().get();
    return objectCast<TQRTFTextOutput>(currState_->output().get());
}

// An inline key attaches an object to this one character, and a raw string is appended in place of
// the character. The order of the steps matters: destinations that are not text are served first,
// then a waiting table or cell is settled, then waiting list text is placed, and last the
// character itself.
void TQRTFDocumentBuilderImp::pushUnicode(char16_t c, const QString* inlineKey, const ObjectRef& inlineObject,
                                          bool symbolConversion, const AttributedString* raw, Origin origin) {
    // This is just logged; the character is still handled below.
    if (waitingForDestination_) TQLog_imp(1, QStringLiteral("character pushed while waiting for destination"));
    const std::int32_t type = currState_->outputType();
    if (type == kTQRTFOutputSkipped || documentEnded_) return;
    if (!isParsing_) TQRTFRaiseInvalid(QStringLiteral("File is not a valid RTF file"));
    if (isPlainOutput(type)) {
        auto* plain = objectCast<TQRTFPlainOutput>(currState_->output().get());
        if (!plain || c == 0) return;
        // A semicolon ends a font entry: "Arial;" collects five characters, then names and builds
        // the font. Text and font values are reset so that nothing carries over to the next entry.
        if (type == kTQRTFOutputFontTable && c == u';') {
            tableOfFonts_->setFontName(plain->text);
            tableOfFonts_->buildFont();
            plain->text.clear();
            tableOfFonts_->setFontNumber(0);
            tableOfFonts_->setFontEncoding(encoding_);
            tableOfFonts_->setFontType(0);
        } else if (type == kTQRTFOutputRevisionTable && c == u';') {
            // Records that the entries of the revision table begin at index 0, with no author
            // added before them. It has to be tested before the first entry is added.
            if (tableOfAuthors_.empty()) revisionTableOpensAuthors_ = true;
            addAuthorWithName(plain->text);
            plain->text.clear();
        } else {
            plain->text.append(QChar(c));
        }
        return;
    }
    if (type == kTQRTFOutputPicture) {
        if (auto* hex = objectCast<TQRTFHexBuffer>(currState_->output().get()))
            hex->appendHexDigitToBinaryBuffer(static_cast<char>(c & 0xFF));
        return;
    }
    if (type == kTQRTFOutputColorTable) {
        // Other characters in the color table have no effect. The components return to 0 after
        // each entry, so in ";;" the second semicolon adds black and still takes up an index.
        if (c == u';') {
            colorTable_.push_back(TQColorValue::withRGBA(red_, green_, blue_, 1.0));
            red_ = green_ = blue_ = 0;
        }
        return;
    }
    // A symbol font's own characters stay in that font (as a SYMBOL field's do).
    if (symbolConversion && c >= 0xF000 && c <= 0xF0FF &&
        !(currState_->hasFont() && currState_->currEncoding() == TQRTIFFontTable::kOwnSymbolsEncoding)) {
        const std::uint8_t byte = static_cast<std::uint8_t>(c & 0xFF);
        char16_t converted = 0;
        // If the conversion does not yield exactly one character, the original one is kept.
        if (TQConvertFrom8BitToUnicode(kSymbolEncoding, &byte, 1, &converted, 1) == 1) c = converted;
    }
    // Placeholder characters stand for inline objects in the model, and one read from the file
    // would have no object. The test follows the symbol conversion, so a converted character is
    // checked too.
    if (origin == Origin::Data && TQIsModelPlaceholderCharacter(c)) return;

    // In states 1 and 2 the next character opens a new cell, in state 3 characters go into the
    // open cell, and in state 4 finished rows wait to be placed before the next character. In
    // state 0 text goes to the state's own output.
    const std::int32_t tableState = currState_->tableState();
    if (tableState == 1 || tableState == 2) {
        currState_->setTableCell(makeRef<TQRTFTextOutput>());
        currState_->setTableState(3);
    } else if (tableState == 4) {
        // Fetched before the flush and held, so the comparison with the enclosing states below
        // still has the array these rows came from.
        const Ref<Array> rows = currState_->tableRows();
        const AttributedString::Attributes paragraph = flushTable();
        // The break after the table ends the table's paragraph, without the last row's table.
        if (auto* output = objectCast<TQRTFTextOutput>(currState_->output().get()))
            output->appendCharacterWithAttributes(u'\r', paragraph ? paragraph : sharedRunAttributes(nullptr));
        currState_->setTableState(0);
        currState_->setAttributesChangedFlag(true);
        // The groups around this one (a field's) hold the same table: it stands in the text once.
        if (rows)
            for (const Ref<TQRTFIBuilderState>& enclosing : stateStack_)
                if (enclosing->tableRows().get() == rows.get()) {
                    enclosing->setTableRows(nullptr);
                    if (enclosing->tableState() == 4) enclosing->setTableState(0);
                }
    }
    // Looked up after the table steps, since these may just have opened a cell.
    TQRTFTextOutput* target = textTarget();
    if (!target) return;
    // A paragraph break takes the state's own tab stops, which the next paragraph may continue.
    const TQRTFTextOutput* paragraph = TQUDBCharacterIsParagraphBreak(c) ? nullptr : target;
    // Resolved as a dictionary, which the list text and inline cases copy before changing it. The
    // const reference keeps the returned object alive to the end of the method.
    const Ref<Dictionary>& attributes = resolvedAttributes(paragraph);
    if (pendingListText_ && pendingListText_->length() > 0) {
        auto listAttributes = makeRef<Dictionary>(*attributes);
        listAttributes->removeObjectForKey(kCharacterStyleKey);
        const Ref<AttributedString> list = pendingListText_;
        // Cleared before it is appended, so the list text is placed once, ahead of the first
        // character of its paragraph.
        pendingListText_ = nullptr;
        // The old paragraph values are removed first, so one that the current paragraph does not
        // set cannot survive from the list text.
        list->removeAttributesRange(allParagraphOverrideKeys(), Range{0, list->length()});
        list->removeAttributeRange(xml_paragraph_style, Range{0, list->length()});
        // The list text keeps its own character formatting and takes the paragraph's.
        auto paragraph = Dictionary::make();
        for (const QString& key : allParagraphOverrideKeys())
            if (ObjectRef value = attributes->objectForKey(key)) paragraph->setObjectForKey(value, key);
        if (ObjectRef style = attributes->objectForKey(xml_paragraph_style))
            paragraph->setObjectForKey(style, xml_paragraph_style);
        list->addAttributesRange(*paragraph, Range{0, list->length()});
        target->appendAttributedString(*list);
        // The last run written now has the list text's attributes, so the next character has to
        // bring its own.
        currState_->setAttributesChangedFlag(true);
    }
    // Pushing a null character settles what is waiting, such as a cell to open, a table to flush
    // or list text to place, without adding a character.
    if (!raw && c == 0) {
        currState_->setAttributesChangedFlag(true);
        return;
    }
    // The string keeps its own attributes, so the character after it must not simply continue its
    // run.
    if (raw) {
        target->appendAttributedString(*raw);
        currState_->setAttributesChangedFlag(true);
        return;
    }
    if (inlineKey) {
        // The object is added to a copy, and the flag set below starts a new run, so the text that
        // follows does not take on the object.
        auto withInline = makeRef<Dictionary>(*attributes);
        withInline->setObjectForKey(inlineObject, *inlineKey);
        target->appendCharacterWithAttributes(c, std::move(withInline));
        currState_->setAttributesChangedFlag(true);
        return;
    }
    // Attributes are handed over when the state has changed; otherwise the character continues the
    // previous run. Clearing the flag afterwards is what lets continuingTextTarget allow bulk
    // appends.
    if (currState_->attributesChangedFlag())
        target->appendCharacterWithAttributes(c, sharedRunAttributes(paragraph));
    else
        target->appendCharacter(c);
    currState_->setAttributesChangedFlag(false);
}

// ---- Styles

void TQRTFDocumentBuilderImp::buildStyles(const ObjectRef&) { buildStylesWithProgressNotifier(nullptr); }

void TQRTFDocumentBuilderImp::buildStylesWithProgressNotifier(TQOperationProgressNotifier* notifier) {
    // The result is not used: the call is there for its effect and comes before the steps that
    // read text_ directly.
    textOutput_->text();
    consolidateToStylesWithContextProgressNotifier(*text_, styleContext_.get(), notifier);
    // Cleaning comes second because it removes overrides, which consolidation has to see first in
    // order to turn them into styles. The notifier may be null, as buildStyles passes none.
    cleanupString(*text_, {.removeOverrides = true, .clearRenderingCaches = true, .digIntoHooters = true}, notifier);
}

}  // namespace kavrit
