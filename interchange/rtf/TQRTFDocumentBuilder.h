#pragma once
// The RTF document builder (TQRTFIDocumentBuilder): the receiver of the tokenizer's events that
// turns an RTF document, or pasted RTF, into one model string. It keeps a stack of group states,
// dispatches every control word through the control-word table (TQRTFKeywordDispatch.cpp),
// collects the font, colour and revision tables, the change authors and the note streams, and
// after parsing builds character styles for the runs and removes the overrides their styles give.
//
// Destinations become model objects when their group closes (TQRTFDestinations.cpp): notes in
// the builder's streams, the font table resolved through the global edit delegate (without one,
// by the shared TQRTFFontManager with the panel blocked), PNG and JPEG pictures fitted to the
// column and the page or cropped, PICT pictures kept as they are and shown as missing, shapes as
// pictures or text boxes, page-number, page-count, page-reference, symbol and hyperlink fields
// (recognised by the instruction's first word; only http, https and mailto addresses become
// links, other fields stand as their result), bookmarks and annotations. Table rows become table
// characters of one shared grid, sections and page ranges ranges of text with their attributes,
// headers and footers page-range attributes with heights measured by the single-frame layout
// (TQRTFTablesSections.cpp).
//
// Contract: make it with a style context (null: a new array-based environment), set it up, run a
// TQRTFParserImp over the data with it as receiver, call buildStyles, read the results. Failures
// are Exceptions named kTQRTFInvalidException: "File is not a valid RTF file" (text before \rtf,
// or data without any), "nestingLevel underflow", "unmached brace"; and kTQRTFUserCanceledException
// "User Canceled" when the user cancels the font matching panel. What was built stays and the
// caller drops it. Languages and the default style set come from the global edit delegate; without
// one every text has the none language. One builder serves one parse on one thread.

#include "interchange/rtf/TQRTFBuilderState.h"
#include "interchange/rtf/TQRTFFontTable.h"
#include "interchange/rtf/TQRTFParser.h"

#include "model/strings/TQRTFReading.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNoteStream.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleContext.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"
#include "base/encoding/TQEncodingNumbers.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kavrit {

class TQEditGlobalDelegate;

class TQRTFDocumentBuilderImp final : public TQRTFIDocumentBuilder, public TQRTFParserOutput {
public:
    explicit TQRTFDocumentBuilderImp(Ref<TQStyleContext> styleContext);

    // ---- Set-up
    void setDefaultAuthorNameColor(const QString& name, const TQAuthorColor* color) override;
    void setNoteStreamContextForceMatchNoteStreams(const Ref<Object>& noteStreamContext, bool force) override;
    void setBlockFontMatchingPanel(bool block) override { blockFontMatchingPanel_ = block; }
    void setCheckPostscriptNamesIfKavritRTF(bool check) override { checkPostscriptNamesIfKavritRTF_ = check; }
    void setLanguageOverride(const TQTextLanguage* language) override;
    // 65535: none.
    void setForcedEncoding(std::int32_t encoding) { forcedEncoding_ = encoding; }
    void setDefaultTextLanguage(Ref<TQTextLanguage> language);

    // ---- TQRTFParserOutput
    void pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) override;
    void pushGroup() override;
    void popGroup() override;
    void keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) override;
    void finishedParsing() override;
    void setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length) override;
    bool ignoringInput() const override { return currState_->outputType() == kTQRTFOutputSkipped; }

    // ---- Results
    void buildStyles(const ObjectRef& context) override;
    void buildStylesWithProgressNotifier(TQOperationProgressNotifier* notifier);
    Ref<const AttributedString> text() const override {
        textOutput_->text();
        return text_;
    }
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    bool trackChangesOn() const { return hasTrackChanges_; }
    const std::vector<Ref<const TQChangeAuthor>>& changeAuthors() const { return tableOfAuthors_; }
    // The authors a document keeps: all but the unknown author a revision table opens with (the
    // one its index 0 names); comment authors without a revision table are all kept.
    std::vector<Ref<const TQChangeAuthor>> documentAuthors() const {
        return {tableOfAuthors_.begin() + (revisionTableOpensAuthors_ && !tableOfAuthors_.empty() ? 1 : 0),
                tableOfAuthors_.end()};
    }
    // The footnote stream, then the endnote stream, each when made; empty without notes.
    std::vector<Ref<TQNoteStream>> noteStreams() const;

    // ---- What the dispatch and the tests use
    const Ref<TQRTFIBuilderState>& currentState() const { return currState_; }
    const TQRTIFFontTable& fontTable() const { return *tableOfFonts_; }
    const std::vector<Ref<const TQColorValue>>& colorTable() const { return colorTable_; }
    Ref<TQCharacterStyle> defaultCharacterStyle();
    Ref<TQParagraphStyle> defaultParagraphStyle();
    // Made once a builder (the whole set again when the default language changes).
    Ref<const Dictionary> defaultCharacterAttributes();
    Ref<const Dictionary> defaultParagraphAttributes();
    Ref<const Dictionary> defaultAttributes();
    Ref<TQTextLanguage> defaultTextLanguage() const;
    bool checkPostscriptNames() const;
    Ref<const TQChangeAuthor> addAuthorWithName(const QString& name);
    Ref<const TQChangeAuthor> authorWithName(const QString& name);
    Ref<TQNoteStream> footnoteStream(bool create);
    Ref<TQNoteStream> endnoteStream(bool create);
    void setFootnotesBelow(bool below);
    static bool isRecognizedDestination(const char* keyword);

    // ---- Destinations (TQRTFDestinations.cpp)
    // The note's prefix: up to the first character after its U+F600 and the white space after it
    // (the last character, the note's end-of-text, stays in the note); null without U+F600.
    static Ref<AttributedString> extractNotePrefixFromString(const AttributedString& s);
    // Field kinds: 0 other, 1 page number, 2 page count, 3 symbol, 4 hyperlink.
    std::int32_t fieldKind() const { return fieldInstruction_; }
    bool parsePageRefFieldInstruction(const QString& instruction);
    bool parseSymbolFieldInstruction(const QString& instruction);
    bool parseHyperlinkFieldInstruction(const QString& instruction);
    char16_t fieldSymbolCharacter() const { return fieldSymbolCharacter_; }
    const QString& fieldHyperlinkURL() const { return fieldHyperlinkURL_; }

    // ---- Tables, sections and page ranges (TQRTFTablesSections.cpp)
    // The height of a header or footer text laid out in one frame of the width.
    static double calculateHooterHeight(const Ref<const AttributedString>& text, double frameWidth);
    double columnWidth() const { return columnWidth_; }

private:
    friend struct TQRTFKeywordDispatcher;

    // How a character reaches pushUnicode: from the data (placeholders of the model dropped) or
    // placed by the reader itself.
    enum class Origin { Data, Reader };
    void pushUnicode(char16_t c, const QString* inlineKey, const ObjectRef& inlineObject, bool symbolConversion,
                     const AttributedString* raw, Origin origin);
    void flushPendingStuff() { pushUnicode(0, nullptr, nullptr, false, nullptr, Origin::Reader); }
    TQRTFTextOutput* textTarget();
    // After a character written as data: where the next ones go when pushUnicode would only add
    // them to the same run (the group unchanged, every attribute resolved); null otherwise.
    TQRTFTextOutput* continuingTextTarget();
    // The run dictionary of the current state's resolved attributes, one for all runs of equal
    // attributes in every destination of the parse (a reader that copied them a run would hold
    // each apart).
    // With a target, text going into the paragraph it is writing takes that paragraph's tab stops
    // (see TQRTFIBuilderState::resolvedAttributes).
    AttributedString::Attributes sharedRunAttributes(const TQRTFTextOutput* target);
    Ref<Dictionary> resolvedAttributes(const TQRTFTextOutput* target = nullptr);
    void endDestination(const TQRTFIBuilderState& closed);
    void placeNote(const TQRTFIBuilderState& closed);
    // A note's mark (\chftn) in the text: the note placed right after it takes its formatting.
    void markNoteReference();
    // Places the waiting rows as table characters; the attributes of the table's paragraph (none
    // without rows).
    AttributedString::Attributes flushTable();
    void closeOpenTable();
    // Ends the main text once: the rows left open, the last section and page range.
    void finishText();
    // A destination (or \*) of the document read where no group is open raises the invalid-RTF
    // exception.
    [[noreturn]] void raiseDestinationOutsideGroups();
    void terminateSection(bool atEnd);
    void flushPageRange(bool atEnd);
    void addHooterText(Dictionary& page, const Ref<const AttributedString>& text, const QString& visibilityKey,
                       const QString& heightKey, const QString& textKey, double frameWidth);
    void setHooterString(Ref<const AttributedString> text, std::int32_t outputType);
    void calcColumnWidth();
    void resetSection();
    Ref<TQStyle> defaultSectionStyle();
    Ref<TQStyle> defaultPageStyle();
    void resolveFontTable();
    void closePicture(const TQRTFHexBuffer& hex);
    void parseFieldInstruction(const QString& instruction);
    void closeField();
    void closeShape();
    void pushBookmark(const QString& name);
    void markAnnotation(const QString& identifier, bool start);
    // Makes the entry of a comment at a point (no range marks, placed where its first piece is
    // read) the last annotation when no ended one is waiting for its pieces.
    void beginPointAnnotationWhenNone();
    void applyAnnotation();
    void applyNoteSymbolAttributesFromPrefix(const AttributedString& prefix, TQNoteStream& stream);
    void placeReaderCharacter(char16_t c, const QString* inlineKey = nullptr, const ObjectRef& inlineObject = nullptr);
    // count characters c in one run (a hyperlink's), its attributes made once.
    void placeReaderCharacters(char16_t c, std::uint64_t count, const QString* inlineKey,
                               const ObjectRef& inlineObject);
    Ref<const TQChangeAuthor> authorAtIndex(std::int64_t index);
    TQEditGlobalDelegate* delegate() const;

    Ref<TQStyleContext> styleContext_;
    Ref<Object> noteStreamContext_;
    bool forceMatchNoteStreams_ = false;
    Ref<AttributedString> text_;
    Ref<TQRTFTextOutput> textOutput_;
    std::vector<Ref<TQRTFIBuilderState>> stateStack_;
    Ref<TQRTFIBuilderState> currState_;
    std::int32_t remainingCharactersToSkip_ = 0;
    bool ignoreNextGroup_ = false;
    bool waitingForDestination_ = false;
    Ref<TQNoteStream> footnoteStream_;
    Ref<TQNoteStream> endnoteStream_;
    bool footnotesBelow_ = false;
    Ref<TQTextLanguage> languageOverride_;
    std::vector<Ref<const TQChangeAuthor>> tableOfAuthors_;
    // The first of tableOfAuthors_ is a revision table's first entry.
    bool revisionTableOpensAuthors_ = false;
    QString defaultAuthorName_;
    const TQAuthorColor* defaultAuthorColor_ = nullptr;
    Ref<TQRTIFFontTable> tableOfFonts_;
    std::vector<Ref<const TQColorValue>> colorTable_;
    double pageWidth_ = 612;
    double pageHeight_ = 792;
    double marginTop_ = 72, marginLeft_ = 90, marginBottom_ = 72, marginRight_ = 90;
    double originalPageWidth_ = 432;
    double columnWidth_ = 432;
    std::int32_t forcedEncoding_ = TQEncodingNumber::AutoDetect;
    std::int32_t encoding_ = TQEncodingNumber::RomanWindows;
    bool cocoaRTFFlag_ = false;
    bool kavritRTFFlag_ = false;
    bool checkPostscriptNamesIfKavritRTF_ = false;
    bool hasTrackChanges_ = false;
    bool blockFontMatchingPanel_ = false;
    std::vector<char16_t> unicodeBuffer_;
    bool documentHasFacingPages_ = false;
    Ref<const TQCharacterFont> defaultFont_;
    std::int32_t defaultFontEncoding_ = TQEncodingNumber::RomanWindows;
    Ref<TQTextLanguage> defaultTextLanguage_;
    double red_ = 0, green_ = 0, blue_ = 0;
    std::int32_t defaultFontNumber_ = 0;
    std::int32_t tabType_ = 2;
    std::int32_t tabLeaderType_ = 0;
    std::int32_t numberOfColumns_ = 1;
    std::int32_t gutterWidth_ = 720;
    std::int32_t pageRangeStartOn_ = 0;
    std::int32_t pictureType_ = 0;
    std::int32_t pictureScale_[2] = {100, 100};
    std::int32_t pictureCrop_[4] = {0, 0, 0, 0};
    bool isParsing_ = false;
    // The document's group has closed: what follows it is not read.
    bool documentEnded_ = false;
    // The main text has ended (finishText).
    bool textFinished_ = false;
    Ref<TQCharacterStyle> defaultCharacterStyle_;
    Ref<TQParagraphStyle> defaultParagraphStyle_;
    Ref<const Dictionary> defaultCharacterAttributes_;
    Ref<const Dictionary> defaultParagraphAttributes_;
    Ref<const Dictionary> defaultAttributes_;
    Ref<TQTextLanguage> defaultAttributesLanguage_;
    Ref<TQStyle> defaultSectionStyle_;
    Ref<TQStyle> defaultPageStyle_;
    Ref<AttributedString> pendingListText_;
    // The last note's mark in the text: its output, the output's length there and its attributes.
    struct NoteMark {
        Ref<TQRTFTextOutput> target;
        std::uint64_t length = 0;
        Ref<const Dictionary> attributes;
    };
    NoteMark pendingNoteMark_;
    AttributesSharing runAttributes_;
    Ref<const AttributedString> fieldResult_;

    // Sections and page ranges.
    std::uint64_t lastSectionStart_ = 0;
    std::uint64_t lastPageRangeStart_ = 0;
    bool gutterLineOn_ = false;
    std::int32_t columnOrder_ = 0;
    std::int32_t lineNumberingIncrement_ = 0;
    std::int32_t lineNumberingStart_ = 1;
    std::int32_t lineNumberingRestartMode_ = 0;
    double lineNumberingDistance_ = 18.0;
    bool differentFirstPage_ = false;
    // Top, left (inner), bottom, right (outer); a side set by a section word stays until \sectd.
    std::array<double, 4> pageRangeMargins_{72, 90, 72, 90};
    std::array<bool, 4> pageRangeMarginSet_{};
    bool pageRangeIsLandscape_ = false;
    // Main, first and left and right (even and odd) headers and footers, in output-type order.
    std::array<Ref<const AttributedString>, 8> hooters_;

    // Destinations.
    bool didProcessFootnotes_ = false;
    bool didProcessEndnotes_ = false;
    std::int32_t fieldInstruction_ = 0;
    bool fieldIsPageReference_ = false;
    char16_t fieldSymbolCharacter_ = 0;
    QString fieldSymbolFont_;
    std::int32_t fieldSymbolFontSize_ = 0;
    QString fieldHyperlinkURL_;
    Ref<TQInlineImage> pendingPict_;
    std::optional<QString> shapePropertyName_;
    std::optional<QString> shapePropertyValue_;
    Ref<Dictionary> shapeProperties_;
    Ref<const AttributedString> textBoxText_;
    struct Annotation {
        std::optional<std::uint64_t> start, end;
        bool atPoint = false;
        Ref<const TQChangeAuthor> author;
        std::optional<double> date;
        Ref<const AttributedString> content;
    };
    std::map<QString, Annotation> annotations_;
    std::optional<QString> lastAnnotationID_;
};

}  // namespace kavrit
