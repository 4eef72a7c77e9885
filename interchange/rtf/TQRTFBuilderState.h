#pragma once
// The state of one RTF group (TQRTFIBuilderState): where the group's text goes, its character and
// paragraph formatting as model attributes, the values still waiting to become attributes (font
// with bold and italic, tracking, direction and alignment, tabs, line spacing), the table row
// being collected and the cell border being defined. Opening a group copies the current state
// (copyForGroup), sharing the attribute set until one of them changes it; setters only record
// values and clear a resolution flag, and resolvedAttributes brings the attribute set up to date
// when text is about to be written.
// Also the packed RTF date-time word and its twin. States belong to one builder on one thread.

#include "model/content/TQChangeAuthor.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQTabGroup.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace kavrit {

// Default tab stops made for one paragraph at most (a tiny spacing over a wide frame).
inline constexpr int kTQRTFMaximumDefaultTabs = 1000;

// Destination kinds of a group's output (the class-1 actions of the control-word table).
enum TQRTFOutputType : std::int32_t {
    kTQRTFOutputSkipped = 0,
    kTQRTFOutputMainText = 1,
    kTQRTFOutputFootnote = 2,
    kTQRTFOutputEndnote = 3,
    kTQRTFOutputFontTable = 4,
    kTQRTFOutputPicture = 5,
    kTQRTFOutputShapePicture = 6,
    kTQRTFOutputColorTable = 7,
    kTQRTFOutputRevisionTable = 8,
    kTQRTFOutputHeader = 9,
    kTQRTFOutputFooterRight = 16,
    kTQRTFOutputField = 17,
    kTQRTFOutputFieldInstruction = 18,
    kTQRTFOutputFieldResult = 19,
    kTQRTFOutputShape = 20,
    kTQRTFOutputShapeInstruction = 21,
    kTQRTFOutputShapeText = 22,
    kTQRTFOutputShapeProperty = 23,
    kTQRTFOutputShapePropertyName = 24,
    kTQRTFOutputShapePropertyValue = 25,
    kTQRTFOutputListText = 26,
    kTQRTFOutputAnnotationStart = 27,
    kTQRTFOutputAnnotationEnd = 28,
    kTQRTFOutputAnnotationAuthor = 29,
    kTQRTFOutputAnnotation = 30,
    kTQRTFOutputAnnotationReference = 31,
    kTQRTFOutputAnnotationDate = 32,
    kTQRTFOutputBookmarkStart = 33,
    kTQRTFOutputTypeCount = 34,
};

// A destination's model text: characters and their runs are collected and given to the attributed
// string in one edit when the text is asked for, so that appending costs O(1) a character and a
// run. It also follows the paragraph being written: the tab stops of its first character, which the
// package keeps for the whole paragraph.
class TQRTFTextOutput final : public Object {
public:
    // A note's text loses its first characters up to the note mark and the spaces after it, and
    // every mark it holds: none of them begins a paragraph.
    enum class Kind { Text, Note };
    explicit TQRTFTextOutput(Kind kind = Kind::Text)
        : text_(AttributedString::make()), inNotePrefix_(kind == Kind::Note) {}
    // Text held already leaves its last paragraph unknown until the next break.
    explicit TQRTFTextOutput(Ref<AttributedString> text)
        : text_(std::move(text)), paragraphUnknown_(text_->length() > 0) {}

    // A character that continues the attributes of the one before it.
    void appendCharacter(char16_t c) { appendCharacters(&c, 1); }
    void appendCharacters(const char16_t* characters, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) followParagraph(characters[i], nullptr);
        pending_.append(reinterpret_cast<const QChar*>(characters), static_cast<qsizetype>(count));
        if (pendingRuns_.empty()) pendingRuns_.push_back({nullptr, 0});
        pendingRuns_.back().length += count;
    }
    // A character that starts a run of the given attributes (which must not change afterwards).
    void appendCharacterWithAttributes(char16_t c, AttributedString::Attributes attributes);
    void appendAttributedString(const AttributedString& string);
    // The text with everything collected. Edits through it keep the characters' breaks, except
    // replaceCharacter's.
    AttributedString& text();
    // The character at index (one of the text's) replaced with c, keeping its attributes.
    void replaceCharacter(std::uint64_t index, char16_t c);
    std::uint64_t length() const { return text_->length() + static_cast<std::uint64_t>(pending_.size()); }
    // The last character written, 0 before any.
    char16_t lastCharacter() const {
        if (!pending_.isEmpty()) return pending_.back().unicode();
        return text_->length() > 0 ? text_->string().back().unicode() : char16_t(0);
    }
    // The tab stops of the current paragraph's first character; null before it is written, when it
    // has none, or when the paragraph began before this output knew it.
    const TQTabGroup* paragraphTabs() const { return paragraphTabs_.get(); }

private:
    void flush();
    // The character about to be appended, of the given attributes (null: those of the character
    // before it), in the paragraph being followed.
    void followParagraph(char16_t c, const AttributedString::Attributes* attributes) {
        if (paragraphStarted_ && !isParagraphBreak(c)) return;
        followParagraphStart(c, attributes);
    }
    void followParagraphStart(char16_t c, const AttributedString::Attributes* attributes);
    // A paragraph break is written: the next character begins a paragraph this output knows.
    void endParagraph() {
        paragraphStarted_ = false;
        paragraphUnknown_ = false;
        paragraphTabs_ = nullptr;
    }
    static bool isParagraphBreak(char16_t c) { return TQUDBCharacterIsParagraphBreak(c); }
    // The attributes the next character continuing the text takes.
    AttributedString::Attributes lastAttributes() const;

    Ref<AttributedString> text_;
    QString pending_;
    // The runs of pending_; null attributes in the first: it continues the text's last run.
    std::vector<AttributedStringRunArray::Run> pendingRuns_;
    // A character of the paragraph being followed is written; it began before what the output
    // holds (or was given); the note's prefix goes on; the first note mark is written.
    bool paragraphStarted_ = false;
    bool paragraphUnknown_ = false;
    bool inNotePrefix_ = false;
    bool noteMarkSeen_ = false;
    Ref<const TQTabGroup> paragraphTabs_;
};

// The plain text of a destination (a font name, an author name).
class TQRTFPlainOutput final : public Object {
public:
    QString text;
};

class TQRTFIBuilderState final : public Object {
public:
    // The root state: main-text output of type 1, \uc 1, the given encoding and attributes, 36 pt
    // default tabs.
    TQRTFIBuilderState(Ref<Object> output, std::int32_t outputType, std::int32_t currEncoding,
                       const Dictionary& attributes);
    // The state of a new group inside this one's (copyWithZone:).
    Ref<TQRTFIBuilderState> copyForGroup() const;

    const Ref<Object>& output() const { return output_; }
    std::int32_t outputType() const { return outputType_; }
    // A type outside 0 to 33 is logged ("unknown destination") and becomes 0.
    void setOutputType(Ref<Object> output, std::int32_t type);

    std::int32_t skipAfterUnicode() const { return skipAfterUnicode_; }
    void setSkipAfterUnicode(std::int32_t count) { skipAfterUnicode_ = count; }

    // ---- Tables
    std::int32_t tableState() const { return tableState_; }
    void setTableState(std::int32_t state);
    const Ref<Array>& tableRows() const { return tableRows_; }
    void setTableRows(Ref<Array> rows) { tableRows_ = std::move(rows); }
    const Ref<Array>& tableRowCells() const { return tableRowCells_; }
    void setTableRowCells(Ref<Array> cells) { tableRowCells_ = std::move(cells); }
    const Ref<Array>& tableRowCellAttributes() const { return tableRowCellAttributes_; }
    void setTableRowCellAttributes(Ref<Array> attributes) { tableRowCellAttributes_ = std::move(attributes); }
    const Ref<TQRTFTextOutput>& tableCell() const { return tableCell_; }
    void setTableCell(Ref<TQRTFTextOutput> cell);
    bool tableIsRTL() const { return tableIsRTL_; }
    void setTableIsRTL(bool rtl) { tableIsRTL_ = rtl; }
    double tableRowLeftEdge() const { return tableRowLeftEdge_; }
    void setTableRowLeftEdge(double edge) { tableRowLeftEdge_ = edge; }
    void setWhichCellBorder(std::int32_t side) { whichCellBorder_ = side; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    void setBorderColor(Ref<const TQColorValue> color) { borderColor_ = std::move(color); }
    const Ref<Dictionary>& borders() const { return borders_; }
    void setBorders(Ref<Dictionary> borders) { borders_ = std::move(borders); }
    // The table state, rows, row, cell and borders of a plain group that closed inside this one.
    void takeTableStateFrom(const TQRTFIBuilderState& closed);
    // No table: what a destination starts with.
    void clearTable();
    // Stores the border being defined under its side and starts the next (resoveCurrentBorder).
    void resolveCurrentBorder();

    // ---- Character formatting
    std::int32_t currEncoding() const { return currEncoding_; }
    // Whether a font is chosen; without one the text is in the document's default encoding.
    bool hasFont() const { return unresolvedFont_ != nullptr; }
    // A font other than the one held replaces it (and its encoding); the same font changes nothing.
    void setUnresolvedFont(Ref<const TQCharacterFont> font, std::int32_t encoding);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setTracking(std::int64_t twips);

    const Ref<Dictionary>& attributes() const { return attributes_; }
    void setAttributes(const Dictionary& attributes);
    void setAttributeForKey(ObjectRef value, const QString& key);
    // Sets the value when the key has none or holds a value equal to other.
    void setAttributeForKeyIfNotSetOrEqualTo(ObjectRef value, const QString& key, const Object& other);
    void removeAllAttributesWithKeys(const std::vector<QString>& keys);
    void addAttributesFromDictionary(const Dictionary& attributes);
    bool attributesChangedFlag() const { return attributesChangedFlag_; }
    void setAttributesChangedFlag(bool changed) { attributesChangedFlag_ = changed; }

    // ---- Paragraph formatting
    void setDirection(std::int32_t direction);
    void setAlignment(std::int32_t alignment);
    // Points; only when the attribute set holds margins. The indent is the first line's position.
    void setStartMargin(double start);
    // The RTF first-line offset, points.
    void setIndent(double firstLineOffset);
    void setEndMargin(double end);
    // Raises both so that the smaller of start and indent is not negative.
    static void limitStartIndent(double& start, double& indent);
    void resetTabs();
    void addTab(std::int32_t type, std::int32_t leaderType, double position);
    void setLineSpacingNumber(std::int32_t twips);
    void setLineSpacingMult(std::int32_t mult);
    // Points; zero or below is 36.
    void setDefaultTabSpacing(double points);

    // ---- Revisions
    void setInsertionAuthor(const Ref<const TQChangeAuthor>& author);
    void setInsertionTimeStamp(double timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor);
    void setDeletionAuthor(const Ref<const TQChangeAuthor>& author);
    void setDeletionTimeStamp(double timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor);

    // The attribute set with every derived attribute up to date (the state's own dictionary:
    // callers copy it). A null default font is "Helvetica Neue" "Regular" (logged).
    // paragraphTabs: the tab stops of the first character of the paragraph the text goes into, when
    // it is written already. The text then takes them: the package keeps a paragraph's first tab
    // stops, so tabs added inside a paragraph make no tab group of their own until text outside it
    // takes the state's tabs (thousands of tabs between pieces of one paragraph cost linear time).
    const Ref<Dictionary>& resolvedAttributes(const Ref<const TQCharacterFont>& defaultFont,
                                              std::int32_t defaultEncoding, double frameWidth,
                                              const TQTabGroup* paragraphTabs = nullptr);
    // The resolved attributes as the one dictionary of pool equal to them, kept until the state's
    // attributes change, so that runs written under unchanged attributes neither copy nor compare.
    const AttributedString::Attributes& sharedResolvedAttributes(const Ref<const TQCharacterFont>& defaultFont,
                                                                 std::int32_t defaultEncoding, double frameWidth,
                                                                 AttributesSharing& pool,
                                                                 const TQTabGroup* paragraphTabs = nullptr);
    // The tabs of every tab group the states of this parse made, counted once a group (the work
    // tabs take, for tests).
    std::uint64_t tabsInGroupsMade() const { return caches_->tabsInGroupsMade; }
    // Ends a destination's text with the end-of-text character (see the builder).
    void terminateCurrentOutputAsAttributedString(const Ref<const TQCharacterFont>& defaultFont,
                                                  std::int32_t defaultEncoding, double frameWidth,
                                                  bool removeTerminatingParagraphBreak);

    // Used by copyForGroup only: shares what a group copy shares.
    TQRTFIBuilderState(const TQRTFIBuilderState& other) = default;

private:
    void setRevision(const QString& key, std::int32_t type, const Ref<const TQChangeAuthor>* author,
                     const double* timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor);
    void storeMargins(double start, double end, double indent);
    // The attribute set, about to change: this state's own, and no longer the shared one.
    Dictionary& editedAttributes();
    // The font with bold and italic applied, from the cache shared by a state and its copies.
    Ref<const TQCharacterFont> fontWithTraits();

    Ref<Object> output_;
    std::int32_t outputType_ = 0;
    std::int32_t skipAfterUnicode_ = 1;
    std::int32_t tableState_ = 0;
    Ref<Array> tableRows_;
    Ref<Array> tableRowCells_;
    Ref<Array> tableRowCellAttributes_;
    Ref<TQRTFTextOutput> tableCell_;
    bool tableIsRTL_ = false;
    double tableRowLeftEdge_ = 0;
    std::int32_t whichCellBorder_ = 0;
    double borderWidth_ = 1.0;
    Ref<const TQColorValue> borderColor_;
    Ref<Dictionary> borders_;
    std::int32_t currEncoding_ = 3;
    bool attributesChangedFlag_ = true;
    double defaultTabSpacing_ = 36.0;
    Ref<const TQCharacterFont> unresolvedFont_;
    bool bold_ = false;
    bool italic_ = false;
    bool fontResolved_ = false;
    std::int64_t tracking_ = 0;
    bool trackingResolved_ = false;
    std::int32_t unresolvedParDirection_ = 0;
    std::int32_t unresolvedParAlignment_ = 0;
    bool alignmentResolved_ = false;
    // The paragraph's tabs, numbered: those sorted stably by position (shared by every state that
    // copied the list, as last resolved or copied by any of them) and those added since, in order.
    // Copying the list for a group shares the sorted ones; sorting takes only the tabs added since
    // and merges them in, so thousands of tabs in any order cost linear time. The sorted tabs are a
    // tab group: without default tabs after them, the one the attributes take.
    struct AddedTabs {
        Ref<const TQTabGroup> sorted;
        TQTabGroup::Tabs pending;
    };
    std::shared_ptr<AddedTabs> addedTabs_;
    // Brings sorted up to all the tabs added.
    void sortAddedTabs(AddedTabs& tabs);
    // What the state's tab group is made of besides its tabs, as it was when the tabs last changed
    // and text was written (the tabs, spacing and seed stay as they were until the next change):
    // the margins' largest start and their end, and the frame width. The group is made when first
    // taken.
    struct TabGroupInputs {
        bool hasMargins = false;
        double marginStart = 0, marginEnd = 0;
        double frameWidth = 0;
        Ref<const TQTabGroup> group;
    };
    TabGroupInputs tabGroupInputs_;
    // The tab group of the sorted tabs followed by the default tabs, made once for equal inputs.
    const Ref<const TQTabGroup>& ownTabGroup();
    // The last identification given: a group goes on from its parent's; reset tabs start from 0, so
    // paragraphs with the same stops hold equal groups and share their attributes.
    std::uint64_t tabIdentificationSeed_ = 0;
    // The inputs are those of the state's tabs as they are.
    bool tabsResolved_ = false;
    // The attributes hold the group of the inputs (and not a paragraph's or an earlier one).
    bool ownTabsHeld_ = false;
    std::int32_t lineSpacingNumber_ = 0;
    std::int32_t lineSpacingMult_ = 0;
    bool lineSpacingResolved_ = false;
    // Shared with the state it was copied from (or its copies) until one of them edits it.
    Ref<Dictionary> attributes_;
    // Null when attributes_ changed since it was last shared.
    AttributedString::Attributes sharedAttributes_;
    // The paragraph's tab group attributes_ was last found to hold; null when attributes_ changed
    // since (it holds the group, so no other group takes its address meanwhile).
    const TQTabGroup* paragraphTabsHeld_ = nullptr;
    // A tab group resolved from the sorted tabs and the default tabs' inputs.
    struct ResolvedTabs {
        Ref<const TQTabGroup> sorted;
        double spacing, limit, last;
        std::uint64_t identificationSeed;
        Ref<const TQTabGroup> group;
    };
    // What one root state's parse makes once and its states share.
    struct ParseCaches {
        // Fonts with bold and italic applied, by font object and traits. Each entry holds its
        // font, so no other font takes its address.
        using FontTraitsKey = std::tuple<const TQCharacterFont*, bool, bool>;
        std::map<FontTraitsKey, std::pair<Ref<const TQCharacterFont>, Ref<const TQCharacterFont>>> fontTraits;
        // The font of text without a default font.
        Ref<const TQCharacterFont> fallbackFont;
        // The tab groups last resolved: paragraphs with the same tabs (every paragraph of a note
        // with the default ones) share one group, neither made nor hashed again.
        static constexpr std::size_t kResolvedTabsCount = 8;
        std::array<ResolvedTabs, kResolvedTabsCount> resolvedTabs;
        std::size_t nextResolvedTabs = 0;
        std::uint64_t tabsInGroupsMade = 0;
    };
    std::shared_ptr<ParseCaches> caches_ = std::make_shared<ParseCaches>();
};

// The packed RTF date-time word (minute, hour, day, month, year - 1900, weekday) as seconds since
// 1 January 2001 UTC, read in the local time zone; and the word of such a time.
double TQRTFDateFromDateTime(std::uint32_t dateTime);
std::uint32_t TQRTFDateTimeFromDate(double timeStamp);

}  // namespace kavrit
