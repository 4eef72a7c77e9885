#pragma once
// Find expressions: trees of immutable elements, never parsed from pattern text, rooted in a group
// (the external group) that stands for the whole expression. The root matches attributed model
// text (matchInString), turns a match into replacement text (compileReplacmentWithOriginalString),
// writes and reads itself as XML (TQRegexXML.h), shows itself as the editor's string
// representation and as plain pattern text, and gives changed copies of itself by position in that
// representation. A change always makes a new tree; elements are shared between trees.
//
// Failures: a call a class does not answer, and every position out of bounds, raises an exception
// named "TQRegexError" whose reason names the class and the operation. Matching never raises: no
// match is nil, and a search that passes its step budget or sees its abort flag ends with no match
// (the reason logged, and reported through TQRegexSearchControl::end).
//
// Threads: elements are immutable and may be matched from any number of threads at once; the one
// lazily made state (a literal's normalized form per match options, the shared one-unit match) is
// made once, without locks, and never changed afterwards. A search's iterator, capture context and
// match objects belong to that search.

#include "find/TQRegexPosition.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

// The kinds of picture an expression is drawn with in its editor (TQRegexPicture::type); the numbers
// are those the pictures' attributes keep.
enum TQRegexPictureType : std::int32_t {
    kTQRegexPictureOr = 0,
    kTQRegexPictureGroupStart = 1,
    kTQRegexPictureGroupEnd = 2,
    kTQRegexPictureNamedGroupStart = 3,
    kTQRegexPictureNamedGroupEnd = 4,
    kTQRegexPictureAnyCharacter = 5,
    kTQRegexPictureDigit = 6,
    kTQRegexPictureWhitespace = 7,
    kTQRegexPictureLetter = 8,
    kTQRegexPictureAlphanumeric = 9,
    kTQRegexPictureRangeStart = 10,
    kTQRegexPictureRangeEnd = 11,
    kTQRegexPictureSetStart = 12,
    kTQRegexPictureSetEnd = 13,
    kTQRegexPictureWordBoundary = 14,
    kTQRegexPictureNotWordBoundary = 15,
    kTQRegexPictureParagraphBoundary = 16,
    kTQRegexPictureNotParagraphBoundary = 17,
    kTQRegexPictureTextStart = 18,
    kTQRegexPictureTextEnd = 19,
    kTQRegexPictureBackreference = 20,
    kTQRegexPictureFoundExpression = 21,
    kTQRegexPictureRangeArrow = 22,
    kTQRegexPictureSetSeparator = 23,
    kTQRegexPictureCharacter = 24,
    kTQRegexPictureAnything = 25,
    kTQRegexPictureCitation = 26,
    kTQRegexPictureHyperlink = 27,
    kTQRegexPictureAutotitle = 28,
    kTQRegexPictureBookmark = 29,
    kTQRegexPictureReference = 30,
};

class TQBackreferenceContext;
class TQRegexAttempt;
class TQRegexGroup;
class TQRegexMatch;
class TQXMLEncoder;
enum class TQVariableLengthInlineType : std::uint32_t;

inline const QString kTQRegexError = QStringLiteral("TQRegexError");

// ---- Match options and locations

// The bits the engine reads: 1 ignore case, 2 ignore diacritics, 8 whole words. 4 (literal) and 16
// (from the beginning) travel with them; the find over document parts reads 16.
enum : std::uint16_t {
    kTQMatchIgnoreCase = 1,
    kTQMatchIgnoreDiacritics = 2,
    kTQMatchLiteral = 4,
    kTQMatchWholeWords = 8,
    kTQMatchFromTheBeginning = 16,
};
// The options reduced to their 16 bits.
std::uint16_t TQMatchOptionsMakeValid(std::uint64_t options);
// One of 1, 2, 4, ... 128, 255 (everywhere) or 16384 (the selection); anything else is 255.
std::uint16_t TQMatchLocationMakeValid(std::uint64_t location);

// Document parts of a match location that elements can conflict with.
enum : std::uint16_t {
    kTQMatchLocationAutotitles = 4,
    kTQMatchLocationCitations = 16,
    kTQMatchLocationHyperlinks = 32,
    kTQMatchLocationEverywhere = 255,
    kTQMatchLocationSelection = 16384,
};

// A match: the whole match, then capture groups 1 to 9 in the order their groups open; a group
// that captured nothing is {kNotFound, 0}.
using TQRegexRanges = std::array<Range, 10>;

// ---- Search budget

// A search ends with no match once one start offset has taken kTQRegexStepsPerStart element
// steps, or the whole search the larger of kTQRegexStepBudgetFloor and kTQRegexStepsPerStartOffset
// for each start offset it may try, at most kTQRegexMostSearchSteps (ten thousand alternatives
// tried at each of a million offsets give up within that, under a second; a repeat of characters
// whose minimum passes what is left of the text is not tried). A step is one element asked for one
// way to match, or one character a literal or backreference compares.
inline constexpr std::uint64_t kTQRegexStepsPerStart = 1'000'000;
inline constexpr std::uint64_t kTQRegexStepBudgetFloor = 64'000'000;
inline constexpr std::uint64_t kTQRegexStepsPerStartOffset = 1024;
inline constexpr std::uint64_t kTQRegexMostSearchSteps = 64'000'000;
// How often the abort flag is looked at, in steps.
inline constexpr std::uint64_t kTQRegexAbortCheckInterval = 1024;

enum class TQRegexSearchEnd {
    Searched,             // every start tried, or a match found
    StepBudgetExhausted,  // ended with no match, logged
    Aborted,              // the abort flag was set
};

struct TQRegexSearchControl {
    // Set from another thread to end the search; looked at inside the matcher.
    const std::atomic<bool>* abort = nullptr;
    std::uint64_t stepsPerStart = kTQRegexStepsPerStart;
    // 0: the default for the number of start offsets.
    std::uint64_t stepBudget = 0;
    // Receives how the search ended.
    TQRegexSearchEnd* end = nullptr;
    // Receives the steps the search took.
    std::uint64_t* steps = nullptr;
};

// Applies the replace attributes (with their autotitle flow, change author and time stamp) to a
// whole replacement; the replacement at a location supplies it.
using TQRegexReplaceAttributesApplier = std::function<void(AttributedString& replacement)>;

// Repeat counts of repeaters; a maximum of 0 is unbounded.
struct TQRegexRepeats {
    std::uint64_t minRepeats = 1;
    std::uint64_t maxRepeats = 1;
    bool greedy = true;
    friend bool operator==(const TQRegexRepeats&, const TQRegexRepeats&) = default;
};

// ---- The element

class TQRegex : public Object {
public:
    using Element = Ref<const TQRegex>;
    using Elements = std::vector<Element>;

    TQRegex(const TQRegex&) = delete;
    TQRegex& operator=(const TQRegex&) = delete;

    // A new empty root.
    static Ref<const TQRegexGroup> regex();

    // ---- What the element is
    // The editor treats it as one indivisible unit.
    virtual bool isLeafNode() const { return true; }
    virtual bool isGroup() const { return false; }
    virtual bool isLiteral() const { return false; }
    // The group has no elements other than Or separators.
    virtual bool isEmpty() const;
    // The expression is exactly one "anything" element.
    virtual bool isAnything(bool externalGroup) const;
    bool isAnything() const { return isAnything(true); }
    // The replacement may change paragraph, section or page attribute runs.
    virtual bool canDisturbRangingAttributes(bool externalGroup) const;
    bool canDisturbRangingAttributes() const { return canDisturbRangingAttributes(true); }
    // The replace expression is exactly one found-expression element.
    virtual bool isReplaceFoundAlone(bool externalGroup) const;
    bool isReplaceFoundAlone() const { return isReplaceFoundAlone(true); }
    // The location without the document parts the element conflicts with.
    virtual std::uint16_t matchLocationByRemovingConflictingLoations(std::uint16_t location) const { return location; }

    // ---- Settings as a dictionary (the keys of the XML attributes, values as objects)
    virtual Ref<const Dictionary> attributesDictionary() const;
    // A new element of the receiver's class built from such a dictionary.
    virtual Element copyWithAttributesDictionary(const Dictionary& attributes) const;

    // ---- Matching
    // Called on the root: the first match from the offset (forward: starts offset, offset + 1, ...
    // below the limits' end; backwards: offset - 1 down to the limits' location), or nothing.
    std::optional<TQRegexRanges> matchInString(SplitTextView string, const AttributedString* attributedString,
                                               std::uint64_t offset, Range limits, std::uint16_t matchOptions,
                                               bool backwards, const TQRegexSearchControl& control = {}) const;
    // One way of this element to match at the offset: the first without a previous result, the
    // next after lastMatch (a result it gave at that offset), or null.
    virtual Ref<const TQRegexMatch> matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const;
    // Numbers the capturing groups into the context, from the counter on, depth first.
    virtual void computeGroupIndexs(TQBackreferenceContext&, std::int64_t&, bool) const {}

    // ---- Replacement
    // Called on the root of a replace expression: the text that takes the match's place.
    Ref<AttributedString>
    compileReplacmentWithOriginalString(const AttributedString& original, const TQRegexRanges& backreferences,
                                        const TQRegexReplaceAttributesApplier& applyReplaceAttributes = {}) const;
    // This element's piece; attributesAtLocation is what text the element creates receives.
    virtual Ref<AttributedString> compileReplacmentPiece(const AttributedString& original,
                                                         const TQRegexRanges& backreferences,
                                                         const Ref<const Dictionary>& attributesAtLocation) const;

    // ---- XML (TQRegexXML.h)
    // The archive entry: the root writes "regex".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const { encodeWithTQXMLCoder(coder, true); }
    virtual void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const;

    // ---- Display (TQRegexDisplay.h)
    // Appends the string representation; the counter counts the capturing groups seen so far.
    virtual void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                            std::int64_t& capturingGroupIndex) const;
    Ref<AttributedString> kavritStringRepresentation(bool externalGroup = true) const;
    virtual std::uint64_t stringRepresentationLength(bool externalGroup) const;
    // Conventional pattern text, not unique: never parsed back, never a key.
    virtual QString plainTextRepresentation(bool externalGroup) const;
    QString description() const override { return plainTextRepresentation(true); }

    // ---- Positions and editing by position (on the root; ranges are in positions of the group
    // the path designates)
    virtual TQRegexPosition regexPositionForStringRepresentationOffset(std::uint64_t offset, bool externalGroup) const;
    virtual std::uint64_t stringRepresentationOffsetForRegexPosition(const TQRegexPosition& position,
                                                                     bool externalGroup) const;
    virtual Element regexAtPosition(const TQRegexPosition& position) const;
    // Null when nothing remains of the element (a literal deleted whole).
    virtual Element regexByDeletingInPosition(const TQRegexPosition& position, Range range) const;
    virtual Element regexByGroupingInPosition(const TQRegexPosition& position, Range range) const;
    // Groups the range and gives the new group.
    Element regexByExtractingInPosition(const TQRegexPosition& position, Range range) const;
    virtual Element regexByUngroupingInPosition(const TQRegexPosition& position, Range range) const;
    Element regexByInsertingRegex(const Element& element, const TQRegexPosition& position) const;
    virtual Element regexByInsertingRegexElements(const Elements& elements, const TQRegexPosition& position) const;
    virtual Element regexByReplacingRegexInPosition(const TQRegexPosition& position, const Element& element) const;
    // The path of the group the word lies in, and its range in that group's positions.
    virtual TQRegexPosition wordRangeAtPosition(const TQRegexPosition& position, Range* wordRange) const;
    virtual void accumulateGroupIndex(std::int64_t&, const TQRegexPosition&, bool) const {}
    // The capturing groups that open before the position.
    std::int64_t countGroupIndexUpToPosition(const TQRegexPosition& position) const;
    // Both ends of a string range as positions: their common path and range.
    TQRegexPosition regexPositionRangeForStringRepresentationRange(Range* positionRange, Range stringRange) const;
    // A selection widened to whole elements (except inside a literal).
    Range quantizeStringRepresentationRange(Range stringRange) const;
    // The word around an offset of the string representation (a double click).
    Range wordRangeAtStringRepresentationOffset(std::uint64_t offset) const;

protected:
    TQRegex() = default;
    // Raises "<class> <operation> not implemented by subclass".
    [[noreturn]] void raiseNotImplemented(const char* operation) const;
};

// ---- Repeaters

class TQRegexRepeater : public TQRegex {
public:
    using TQRegex::encodeWithTQXMLCoder;

    std::uint64_t minRepeats() const { return repeats_.minRepeats; }
    std::uint64_t maxRepeats() const { return repeats_.maxRepeats; }
    bool greedy() const { return repeats_.greedy; }
    const TQRegexRepeats& repeats() const { return repeats_; }

    // The repetition of single matches.
    Ref<const TQRegexMatch> matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                          const TQRegexMatch* lastMatch) const override;
    // One repetition.
    virtual Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                          const TQRegexMatch* lastMatch) const;
    // Whether every repetition takes one character of the text at least: then a repeat whose
    // minimum passes what is left of the limits does not match, and is not tried.
    virtual bool repetitionTakesACharacter() const { return false; }

    Ref<const Dictionary> attributesDictionary() const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const override;
    // The repeater attributes, then each subclass's own.
    virtual void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const;
    // "+", "*?", "{2,5}" ...
    QString repeatSuffix() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    // Repeats from "min-repeats", "max-repeats" (32-bit values) and "greedy".
    static TQRegexRepeats repeatsWithAttributes(const Dictionary& attributes);
    // The repeater keys of raw XML attributes (strings) as an attributes dictionary, with the
    // defaults of missing ones.
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);

protected:
    explicit TQRegexRepeater(TQRegexRepeats repeats) : repeats_(repeats) {}
    virtual QString xmlTag() const = 0;

private:
    TQRegexRepeats repeats_;
};

// Settings of a group; an empty name is never shown as a name.
struct TQRegexGroupSettings {
    QString name;
    bool displayAsName = false;
    bool capturing = true;
    bool negated = false;
    TQRegexRepeats repeats;
};

class TQRegexGroup final : public TQRegexRepeater {
public:
    using TQRegex::canDisturbRangingAttributes;
    using TQRegex::encodeWithTQXMLCoder;
    using TQRegex::isAnything;
    using TQRegex::isReplaceFoundAlone;

    // Merges neighbouring literals and cuts the elements into alternatives at the Or separators.
    TQRegexGroup(Elements elements, TQRegexGroupSettings settings);

    // Unnamed, capturing, not negated, exactly once, greedy.
    static Ref<const TQRegexGroup> groupWithElements(Elements elements);
    static Ref<const TQRegexGroup> groupWithElements(Elements elements, TQRegexGroupSettings settings);
    // From "name", "display-name", "capturing", "negated", "min-repeats", "max-repeats", "greedy".
    static Ref<const TQRegexGroup> groupWithElementsAttributes(Elements elements, const Dictionary& attributes);
    // The same settings, other elements.
    Ref<const TQRegexGroup> regexGroupWithNewElements(Elements elements) const;
    Ref<const TQRegexGroup> regexGroupBySettingName(const QString& name, bool displayAsName) const;
    // Without the group's own found-expression elements; null when nothing remains.
    Ref<const TQRegexGroup> regexGroupByConvertingToSearchExpression() const;
    // Literals, backreferences, found expressions and special characters, and a backreference for
    // each capturing group numbered 1 to 9 from firstIndexMinusOne + 1; null when nothing remains.
    Ref<const TQRegexGroup> regexGroupByConvertingToReplaceExpression(std::int64_t firstIndexMinusOne) const;

    const Elements& elements() const { return elements_; }
    // The alternatives; empty when fewer than two.
    const std::vector<Ref<const TQRegexGroup>>& options() const { return options_; }
    const QString& name() const { return settings_.name; }
    bool displayAsName() const { return settings_.displayAsName; }
    bool capturing() const { return settings_.capturing; }
    bool negated() const { return settings_.negated; }
    const TQRegexGroupSettings& settings() const { return settings_; }

    bool isLeafNode() const override { return settings_.displayAsName; }
    bool isGroup() const override { return true; }
    bool isEmpty() const override;
    bool isAnything(bool externalGroup) const override;
    bool canDisturbRangingAttributes(bool externalGroup) const override;
    bool isReplaceFoundAlone(bool externalGroup) const override;
    std::uint16_t matchLocationByRemovingConflictingLoations(std::uint16_t location) const override;
    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;

    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    // The content as a sequence and as an alternation.
    Ref<const TQRegexMatch> groupMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                               const TQRegexMatch* lastMatch) const;
    Ref<const TQRegexMatch> optionsMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                 const TQRegexMatch* lastMatch) const;
    void computeGroupIndexs(TQBackreferenceContext& context, std::int64_t& capturingGroupIndex,
                            bool externalGroup) const override;

    Ref<AttributedString> compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                                 const Ref<const Dictionary>& attributesAtLocation) const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const override;
    void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);

    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool externalGroup) const override;
    QString plainTextRepresentation(bool externalGroup) const override;

    // Positions: a literal of n units takes n, every other element one.
    std::uint64_t positionTotal() const;
    // The element whose span holds the position; the element count at positionTotal and beyond.
    std::size_t elementIndexForPositionIndex(std::uint64_t position) const;
    std::uint64_t positionIndexForElementIndex(std::size_t elementIndex) const;
    TQRegexPosition regexPositionForStringRepresentationOffset(std::uint64_t offset, bool externalGroup) const override;
    std::uint64_t stringRepresentationOffsetForRegexPosition(const TQRegexPosition& position,
                                                             bool externalGroup) const override;
    Element regexAtPosition(const TQRegexPosition& position) const override;
    Element regexByDeletingInPosition(const TQRegexPosition& position, Range range) const override;
    Element regexByGroupingInPosition(const TQRegexPosition& position, Range range) const override;
    Element regexByUngroupingInPosition(const TQRegexPosition& position, Range range) const override;
    Element regexByInsertingRegexElements(const Elements& elements, const TQRegexPosition& position) const override;
    Element regexByReplacingRegexInPosition(const TQRegexPosition& position, const Element& element) const override;
    TQRegexPosition wordRangeAtPosition(const TQRegexPosition& position, Range* wordRange) const override;
    void accumulateGroupIndex(std::int64_t& counter, const TQRegexPosition& position,
                              bool externalGroup) const override;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexGroup"); }

protected:
    QString xmlTag() const override { return QStringLiteral("group"); }

private:
    // The element at the enclosing position changed by fn, in a copy (the common rule of the
    // editing operations).
    Element replacingElementAtEnclosingPosition(const TQRegexPosition& position, const char* operation,
                                                const std::function<Element(const TQRegex&)>& fn) const;

    Elements elements_;
    std::vector<Ref<const TQRegexGroup>> options_;
    TQRegexGroupSettings settings_;
};

class TQRegexAnyCharacter final : public TQRegexRepeater {
public:
    explicit TQRegexAnyCharacter(TQRegexRepeats repeats = {.greedy = false}) : TQRegexRepeater(repeats) {}
    static Ref<const TQRegexAnyCharacter> anyCharacter();
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    bool repetitionTakesACharacter() const override { return true; }
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool) const override { return 1; }
    QString plainTextRepresentation(bool externalGroup) const override;
    QString className() const override { return QStringLiteral("TQRegexAnyCharacter"); }

protected:
    QString xmlTag() const override { return QStringLiteral("any-character"); }
};

// ---- Single-character classes (negatable; negation takes no part in equality)

struct TQRegexClassSettings {
    bool negated = false;
    TQRegexRepeats repeats = {.greedy = false};
};

class TQRegexCharacterClass : public TQRegexRepeater {
public:
    bool negated() const { return negated_; }

    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);
    // Settings from "negated" and the repeater keys.
    static TQRegexClassSettings classSettingsWithAttributes(const Dictionary& attributes);

    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool) const override { return 1; }

    // A new element of the receiver's class with other settings (and the receiver's own fields).
    virtual Element copyWithClassSettings(const TQRegexClassSettings& settings) const = 0;

protected:
    explicit TQRegexCharacterClass(const TQRegexClassSettings& settings)
        : TQRegexRepeater(settings.repeats), negated_(settings.negated) {}
    TQRegexClassSettings classSettings() const { return {.negated = negated_, .repeats = repeats()}; }
    // The editor picture of the class (TQRegexPictureType).
    virtual std::int32_t pictureType() const = 0;

private:
    bool negated_;
};

// Letter, digit, white space, alphanumeric: a test of the character database.
class TQRegexPropertyClass : public TQRegexCharacterClass {
public:
    enum class Kind { Letter, Digit, Whitespace, Alphanumeric };
    Kind kind() const { return kind_; }

    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    bool repetitionTakesACharacter() const override { return true; }
    QString plainTextRepresentation(bool externalGroup) const override;
    QString className() const override;

protected:
    TQRegexPropertyClass(Kind kind, const TQRegexClassSettings& settings)
        : TQRegexCharacterClass(settings), kind_(kind) {}
    QString xmlTag() const override;
    std::int32_t pictureType() const override;

private:
    Kind kind_;
};

template <TQRegexPropertyClass::Kind K>
class TQRegexPropertyClassOf final : public TQRegexPropertyClass {
public:
    explicit TQRegexPropertyClassOf(const TQRegexClassSettings& settings = {}) : TQRegexPropertyClass(K, settings) {}
    // Not negated, exactly once, not greedy.
    static Ref<const TQRegexPropertyClassOf> make() { return makeRef<TQRegexPropertyClassOf>(); }
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override {
        return makeRef<TQRegexPropertyClassOf>(settings);
    }
};
using TQRegexLetter = TQRegexPropertyClassOf<TQRegexPropertyClass::Kind::Letter>;
using TQRegexDigit = TQRegexPropertyClassOf<TQRegexPropertyClass::Kind::Digit>;
using TQRegexWhitespace = TQRegexPropertyClassOf<TQRegexPropertyClass::Kind::Whitespace>;
using TQRegexAlphanumeric = TQRegexPropertyClassOf<TQRegexPropertyClass::Kind::Alphanumeric>;

class TQRegexSpecialCharacter final : public TQRegexCharacterClass {
public:
    // Surrogates and values above U+10FFFF become U+FFFD.
    TQRegexSpecialCharacter(std::uint32_t character, const TQRegexClassSettings& settings);
    static Ref<const TQRegexSpecialCharacter> specialCharacterWithUnilong(std::uint32_t character);
    std::uint32_t character() const { return character_; }

    Ref<const Dictionary> attributesDictionary() const override;
    // A "character" of U+F6FE (the citation placeholder) gives a citation element.
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override;
    void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    bool repetitionTakesACharacter() const override { return true; }
    Ref<AttributedString> compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                                 const Ref<const Dictionary>& attributesAtLocation) const override;
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexSpecialCharacter"); }

protected:
    QString xmlTag() const override { return QStringLiteral("special-character"); }
    std::int32_t pictureType() const override;

private:
    std::uint32_t character_;
};

class TQRegexCharacterSet final : public TQRegexCharacterClass {
public:
    TQRegexCharacterSet(std::vector<std::uint32_t> members, const TQRegexClassSettings& settings);
    // The string's code points in order (pairs joined, duplicates kept).
    static Ref<const TQRegexCharacterSet> characterSetWithString(QStringView members);
    static std::vector<std::uint32_t> convertStringToMembers(QStringView members);
    const std::vector<std::uint32_t>& members() const { return members_; }
    QString membersString() const;
    // The member case-folded, ended by 0.
    std::vector<std::uint32_t> getCaseFoldedMemberString(std::size_t index) const;

    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override;
    void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    bool repetitionTakesACharacter() const override { return true; }
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool externalGroup) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexCharacterSet"); }

protected:
    QString xmlTag() const override { return QStringLiteral("character-set"); }
    std::int32_t pictureType() const override { return kTQRegexPictureSetStart; }

private:
    std::vector<std::uint32_t> members_;
};

class TQRegexCharacterRange final : public TQRegexCharacterClass {
public:
    // Stored as given; surrogates and values above U+10FFFF become U+FFFD.
    TQRegexCharacterRange(std::uint32_t rangeStart, std::uint32_t rangeEnd, const TQRegexClassSettings& settings);
    // The two code points in ascending order.
    static Ref<const TQRegexCharacterRange> characterRangeWithStartEnd(std::uint32_t start, std::uint32_t end);
    std::uint32_t rangeStart() const { return rangeStart_; }
    std::uint32_t rangeEnd() const { return rangeEnd_; }

    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override;
    void encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<Dictionary> decodeXMLAttributes(const Dictionary* attributes);
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    bool repetitionTakesACharacter() const override { return true; }
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool externalGroup) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexCharacterRange"); }

protected:
    QString xmlTag() const override { return QStringLiteral("character-range"); }
    std::int32_t pictureType() const override { return kTQRegexPictureRangeStart; }

private:
    std::uint32_t rangeStart_;
    std::uint32_t rangeEnd_;
};

class TQRegexBookmark final : public TQRegexCharacterClass {
public:
    explicit TQRegexBookmark(const TQRegexClassSettings& settings = {}) : TQRegexCharacterClass(settings) {}
    static Ref<const TQRegexBookmark> make() { return makeRef<TQRegexBookmark>(); }
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override {
        return makeRef<TQRegexBookmark>(settings);
    }
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    QString className() const override { return QStringLiteral("TQRegexBookmark"); }

protected:
    QString xmlTag() const override { return QStringLiteral("bookmark"); }
    std::int32_t pictureType() const override { return kTQRegexPictureBookmark; }
};

// One whole variable-length inline of a type.
class TQRegexVariableLengthInlineClass : public TQRegexCharacterClass {
public:
    enum class Kind { Citation, Hyperlink, Autotitle, Reference };
    Kind kind() const { return kind_; }
    // The model's inline type the element matches.
    TQVariableLengthInlineType variableLengthInlineType() const;
    // The editor picture type.
    std::int32_t regexInlineType() const;

    // Citations clear location bit 16, autotitles 4, hyperlinks 32.
    std::uint16_t matchLocationByRemovingConflictingLoations(std::uint16_t location) const override;
    Ref<const TQRegexMatch> doSingleMatchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                                  const TQRegexMatch* lastMatch) const override;
    QString plainTextRepresentation(bool externalGroup) const override;
    QString className() const override;

protected:
    TQRegexVariableLengthInlineClass(Kind kind, const TQRegexClassSettings& settings)
        : TQRegexCharacterClass(settings), kind_(kind) {}
    QString xmlTag() const override;
    std::int32_t pictureType() const override { return regexInlineType(); }

private:
    Kind kind_;
};

template <TQRegexVariableLengthInlineClass::Kind K>
class TQRegexInlineClassOf final : public TQRegexVariableLengthInlineClass {
public:
    explicit TQRegexInlineClassOf(const TQRegexClassSettings& settings = {})
        : TQRegexVariableLengthInlineClass(K, settings) {}
    static Ref<const TQRegexInlineClassOf> make() { return makeRef<TQRegexInlineClassOf>(); }
    Element copyWithClassSettings(const TQRegexClassSettings& settings) const override {
        return makeRef<TQRegexInlineClassOf>(settings);
    }
};
using TQRegexCitation = TQRegexInlineClassOf<TQRegexVariableLengthInlineClass::Kind::Citation>;
using TQRegexHyperlink = TQRegexInlineClassOf<TQRegexVariableLengthInlineClass::Kind::Hyperlink>;
using TQRegexAutotitle = TQRegexInlineClassOf<TQRegexVariableLengthInlineClass::Kind::Autotitle>;
using TQRegexReference = TQRegexInlineClassOf<TQRegexVariableLengthInlineClass::Kind::Reference>;

// ---- Literal text

class TQRegexLiteral final : public TQRegex {
public:
    using TQRegex::encodeWithTQXMLCoder;

    explicit TQRegexLiteral(QString characters);
    ~TQRegexLiteral() override;
    static Ref<const TQRegexLiteral> literalWithString(const QString& characters);

    const QString& characters() const { return characters_; }
    std::uint64_t characterCount() const { return static_cast<std::uint64_t>(characters_.size()); }
    Ref<const TQRegexLiteral> literalByAppendingLiteral(const TQRegexLiteral& other) const;
    // A path of one index k: the first k units, the rest in otherHalf; k = 0 gives null (the
    // literal the other half), k = count the literal itself (no other half).
    Ref<const TQRegexLiteral> literalBySplittingAtPosition(const TQRegexPosition& position,
                                                           Ref<const TQRegexLiteral>* otherHalf) const;
    // The word range around a unit by the model's word rule.
    Range getWordRangeAtOffset(std::uint64_t offset) const;
    // The literal as the normalizing iterator delivers it under the options (bits 1 and 2), made
    // once per combination.
    const std::vector<std::uint32_t>& normalizedForMatchOptions(std::uint16_t matchOptions) const;

    bool isLeafNode() const override { return false; }
    bool isLiteral() const override { return true; }
    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Ref<const TQRegexMatch> matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                          const TQRegexMatch* lastMatch) const override;
    Ref<AttributedString> compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                                 const Ref<const Dictionary>& attributesAtLocation) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const override;
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool) const override { return characterCount(); }
    QString plainTextRepresentation(bool) const override { return characters_; }
    Element regexByDeletingInPosition(const TQRegexPosition& position, Range range) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexLiteral"); }

private:
    QString characters_;
    mutable std::array<std::atomic<const std::vector<std::uint32_t>*>, 4> normalized_{};
};

class TQRegexBackreference final : public TQRegex {
public:
    using TQRegex::encodeWithTQXMLCoder;

    // An index outside 1-9 refers to no group: it never matches and its piece is empty.
    explicit TQRegexBackreference(std::int64_t backreferenceIndex) : backreferenceIndex_(backreferenceIndex) {}
    static Ref<const TQRegexBackreference> backreferenceWithIndex(std::int64_t index);
    std::int64_t backreferenceIndex() const { return backreferenceIndex_; }

    Ref<const Dictionary> attributesDictionary() const override;
    Element copyWithAttributesDictionary(const Dictionary& attributes) const override;
    Ref<const TQRegexMatch> matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                          const TQRegexMatch* lastMatch) const override;
    Ref<AttributedString> compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                                 const Ref<const Dictionary>& attributesAtLocation) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const override;
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool) const override { return 1; }
    QString plainTextRepresentation(bool externalGroup) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQRegexBackreference"); }

private:
    std::int64_t backreferenceIndex_;
};

// ---- Elements without fields (equal by class)

class TQRegexFieldless : public TQRegex {
public:
    using TQRegex::encodeWithTQXMLCoder;

    enum class Kind {
        // Alternation separator inside a group; an Or that leaves fewer than two alternatives
        // matches nothing.
        Or,
        // Any text: the search takes an expression of it alone as a request for attribute runs;
        // as an element it never matches.
        Anything,
        WordBoundary,
        NegatedWordBoundary,
        ParagraphBoundary,
        NegatedParagraphBoundary,
        // The start of the string (not of the limits).
        TextStart,
        TextEnd,
        // Replace side: the whole match. In a search it matches nothing.
        FoundExpression,
    };
    Kind kind() const { return kind_; }

    Ref<const TQRegexMatch> matchAtOffset(TQRegexAttempt& attempt, std::uint64_t offset,
                                          const TQRegexMatch* lastMatch) const override;
    // Only the found expression has a piece: the matched text with its own attributes.
    Ref<AttributedString> compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                                 const Ref<const Dictionary>& attributesAtLocation) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const override;
    void appendStringRepresentation(AttributedString& out, bool externalGroup,
                                    std::int64_t& capturingGroupIndex) const override;
    std::uint64_t stringRepresentationLength(bool) const override { return 1; }
    QString plainTextRepresentation(bool externalGroup) const override;
    bool isEqual(const Object& other) const override { return isMemberOfClassOf(other); }
    std::size_t hash() const override { return static_cast<std::size_t>(kind_) * 0x9E3779B97F4A7C15ull; }
    QString className() const override;
    QString xmlTag() const;

protected:
    explicit TQRegexFieldless(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

template <TQRegexFieldless::Kind K>
class TQRegexFieldlessOf final : public TQRegexFieldless {
public:
    TQRegexFieldlessOf() : TQRegexFieldless(K) {}
    static Ref<const TQRegexFieldlessOf> make() { return makeRef<TQRegexFieldlessOf>(); }
};
using TQRegexOr = TQRegexFieldlessOf<TQRegexFieldless::Kind::Or>;
using TQRegexAnything = TQRegexFieldlessOf<TQRegexFieldless::Kind::Anything>;
using TQRegexWordBoundary = TQRegexFieldlessOf<TQRegexFieldless::Kind::WordBoundary>;
using TQRegexNegatedWordBoundary = TQRegexFieldlessOf<TQRegexFieldless::Kind::NegatedWordBoundary>;
using TQRegexParagraphBoundary = TQRegexFieldlessOf<TQRegexFieldless::Kind::ParagraphBoundary>;
using TQRegexNegatedParagraphBoundary = TQRegexFieldlessOf<TQRegexFieldless::Kind::NegatedParagraphBoundary>;
using TQRegexTextStart = TQRegexFieldlessOf<TQRegexFieldless::Kind::TextStart>;
using TQRegexTextEnd = TQRegexFieldlessOf<TQRegexFieldless::Kind::TextEnd>;
using TQRegexFoundExpression = TQRegexFieldlessOf<TQRegexFieldless::Kind::FoundExpression>;

}  // namespace kavrit
