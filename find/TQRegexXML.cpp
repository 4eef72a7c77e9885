// Writing and reading the XML form of find expressions.

#include "find/TQRegexXML.h"

#include "find/TQRegexKeys.h"

#include "base/Log.h"
#include "base/TQStringValues.h"
#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLParserImp.h"
#include "platform/foundation/CodePointString.h"

#include <QHash>

#include <functional>
#include <vector>

namespace kavrit {

namespace {

using namespace regexkeys;

// Turns a tree of find expression elements into XML and builds such a tree again from parser
// events. Writing is recursive: a group opens its tag, each element adds its own attributes or
// text through the encoder, and the group closes. Reading looks up a builder by tag for each child
// element, collects the children in a group reader, and makes the group when its element ends. The
// attribute decoders sit between the two: they turn raw strings into complete settings
// dictionaries, whose defaults match what the writers leave out. The stand-alone functions at the
// end add a parser or a buffer around the same code, so a change to a key or default has to be
// made on both sides.
const QString kRegexTag = QStringLiteral("regex");

// The one spelling of booleans on the writing side. rawBool compares with exactly "yes", so both
// have to change together.
QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

// A raw attribute: the string, or null when missing.
const String* rawAttribute(const Dictionary* attributes, const QString& key) {
    // A null dictionary counts as one with no attributes, which lets the document root pass null
    // and get the default for every setting.
    return attributes ? attributes->valueForKey<String>(key) : nullptr;
}

// "yes" reads as YES, anything else as NO, a missing attribute as the fallback.
bool rawBool(const Dictionary* attributes, const QString& key, bool fallback) {
    // The fallback covers a missing attribute only. With a fallback of true, "true" or "YES" still
    // reads as false, because the comparison is exact and case-sensitive.
    const String* value = rawAttribute(attributes, key);
    return value ? value->string() == QLatin1String("yes") : fallback;
}

// The fallback stands in for a missing attribute, not for a malformed one. With a fallback of 1,
// no attribute gives 1, "3x" gives 3 and "x" gives 0.
std::int64_t rawInteger(const Dictionary* attributes, const QString& key, std::int64_t fallback) {
    const String* value = rawAttribute(attributes, key);
    return value ? TQStringIntegerValue(value->string()) : fallback;
}

}  // namespace

// ---- Writing

void TQRegexGroup::encodeWithTQXMLCoder(TQXMLEncoder& coder, bool externalGroup) const {
    // The external form carries no attributes, so the root's own repeats, capturing, negation and
    // name are not written. Children are passed false below, which makes a nested group write its
    // own tag and settings.
    if (externalGroup) {
        coder.startChildWithTag(kRegexTag);
    } else {
        coder.startChildWithTag(xmlTag());
        encodeAttributesWithTQXMLCoder(coder);
    }
    for (const Element& element : elements_) element->encodeWithTQXMLCoder(coder, false);
    coder.endChild();
}

// Attributes build up along the class chain: the repeater part comes first, then the group's own.
// An encodeAttributes override that left out the base call would lose the repeat counts and
// greediness.
void TQRegexGroup::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQRegexRepeater::encodeAttributesWithTQXMLCoder(coder);
    coder.addAttributeStringValue(kCapturingKey, yesNo(capturing()));
    coder.addAttributeStringValue(kNegatedKey, yesNo(negated()));
    // The display setting is written only beside a name. An unnamed group therefore reads back
    // with an empty name and the display setting off, which are the defaults in
    // decodeXMLAttributes.
    if (!name().isEmpty()) {
        coder.addAttributeStringValue(kDisplayNameKey, yesNo(displayAsName()));
        coder.addAttributeStringValue(kNameKey, name());
    }
}

// The general form of an element without content: tag, attributes, end. The attribute call is
// dispatched to the subclass, so character classes only override encodeAttributesWithTQXMLCoder.
void TQRegexRepeater::encodeWithTQXMLCoder(TQXMLEncoder& coder, bool) const {
    coder.startChildWithTag(xmlTag());
    encodeAttributesWithTQXMLCoder(coder);
    coder.endChild();
}

void TQRegexRepeater::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    // The two counts are written as a pair or not at all. An optional element, 0 to 1, writes
    // both, although its maximum equals the default; 1 to 1 writes neither and reads back as 1 to
    // 1.
    if (minRepeats() != 1 || maxRepeats() != 1) {
        coder.addAttributeIntValue(kMinRepeatsKey, static_cast<std::int64_t>(minRepeats()));
        coder.addAttributeIntValue(kMaxRepeatsKey, static_cast<std::int64_t>(maxRepeats()));
    }
    // Greedy is the default on reading, so only the opposite needs an attribute.
    if (!greedy()) coder.addAttributeStringValue(kGreedyKey, QStringLiteral("no"));
}

void TQRegexCharacterClass::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQRegexRepeater::encodeAttributesWithTQXMLCoder(coder);
    coder.addAttributeStringValue(kNegatedKey, yesNo(negated()));
}

void TQRegexSpecialCharacter::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQRegexCharacterClass::encodeAttributesWithTQXMLCoder(coder);
    // Code point 0 (what a missing attribute reads as) is the empty text: XML cannot carry it.
    coder.addAttributeStringValue(kCharacterKey, character_ == 0 ? QString() : TQCodePointString(character_));
}

void TQRegexCharacterSet::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQRegexCharacterClass::encodeAttributesWithTQXMLCoder(coder);
    coder.addAttributeStringValue(kMembersKey, membersString());
}

// The ends are written as decimal code points, not as characters: the range a to z gives 97 and
// 122. That way an end that XML could not hold as a character can still be written.
void TQRegexCharacterRange::encodeAttributesWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQRegexCharacterClass::encodeAttributesWithTQXMLCoder(coder);
    coder.addAttributeIntValue(kRangeStartKey, rangeStart_);
    coder.addAttributeIntValue(kRangeEndKey, rangeEnd_);
}

// A literal has no element of its own, so its text lands directly in the enclosing element. The
// length counts UTF-16 units, not characters: one character outside the basic plane counts as 2.
void TQRegexLiteral::encodeWithTQXMLCoder(TQXMLEncoder& coder, bool) const {
    coder.pushUnishortBufferLength(reinterpret_cast<const char16_t*>(characters_.utf16()),
                                   static_cast<std::size_t>(characters_.size()));
}

// Writes the index alone and skips the repeater attributes. The reading side matches:
// makeBackreference looks at nothing but the index.
void TQRegexBackreference::encodeWithTQXMLCoder(TQXMLEncoder& coder, bool) const {
    coder.startChildWithTag(QStringLiteral("backreference"));
    coder.addAttributeIntValue(kBackreferenceIndexKey, backreferenceIndex_);
    coder.endChild();
}

void TQRegexFieldless::encodeWithTQXMLCoder(TQXMLEncoder& coder, bool) const {
    // This kind is written as a start and an end, the others through standAloneTag. The Writer
    // below gives the same open and close for both, but another TQXMLEncoder may treat the two
    // calls differently.
    if (kind_ == Kind::FoundExpression) {
        coder.startChildWithTag(xmlTag());
        coder.endChild();
        return;
    }
    coder.standAloneTag(xmlTag());
}

// ---- Raw attributes to settings dictionaries

Ref<Dictionary> TQRegexRepeater::decodeXMLAttributes(const Dictionary* attributes) {
    // Every key is set, whether or not its attribute was present, so code that takes the
    // dictionary need not know the defaults. The defaults have to stay equal to the values that
    // encodeAttributesWithTQXMLCoder omits: 1, 1 and greedy.
    auto d = Dictionary::make();
    d->setObjectForKey(Number::withInt(rawInteger(attributes, kMinRepeatsKey, 1)), kMinRepeatsKey);
    d->setObjectForKey(Number::withInt(rawInteger(attributes, kMaxRepeatsKey, 1)), kMaxRepeatsKey);
    d->setObjectForKey(Number::withBool(rawBool(attributes, kGreedyKey, true)), kGreedyKey);
    return d;
}

// With null attributes this yields the plain group the document root gets: exactly one repeat,
// greedy, capturing, not negated, and an empty name.
Ref<Dictionary> TQRegexGroup::decodeXMLAttributes(const Dictionary* attributes) {
    Ref<Dictionary> d = TQRegexRepeater::decodeXMLAttributes(attributes);
    d->setObjectForKey(Number::withBool(rawBool(attributes, kCapturingKey, true)), kCapturingKey);
    d->setObjectForKey(Number::withBool(rawBool(attributes, kNegatedKey, false)), kNegatedKey);
    d->setObjectForKey(Number::withBool(rawBool(attributes, kDisplayNameKey, false)), kDisplayNameKey);
    const String* name = rawAttribute(attributes, kNameKey);
    d->setObjectForKey(String::with(name ? name->string() : QString()), kNameKey);
    return d;
}

// The common decoder of character classes. Those with more settings call it first and add their
// own keys to the same dictionary.
Ref<Dictionary> TQRegexCharacterClass::decodeXMLAttributes(const Dictionary* attributes) {
    Ref<Dictionary> d = TQRegexRepeater::decodeXMLAttributes(attributes);
    d->setObjectForKey(Number::withBool(rawBool(attributes, kNegatedKey, false)), kNegatedKey);
    return d;
}

Ref<Dictionary> TQRegexSpecialCharacter::decodeXMLAttributes(const Dictionary* attributes) {
    Ref<Dictionary> d = TQRegexCharacterClass::decodeXMLAttributes(attributes);
    // The character stays a string here and no code point is taken from it. A missing attribute
    // becomes an empty string, so the key is still present.
    const String* character = rawAttribute(attributes, kCharacterKey);
    d->setObjectForKey(String::with(character ? character->string() : QString()), kCharacterKey);
    return d;
}

Ref<Dictionary> TQRegexCharacterSet::decodeXMLAttributes(const Dictionary* attributes) {
    Ref<Dictionary> d = TQRegexCharacterClass::decodeXMLAttributes(attributes);
    const String* members = rawAttribute(attributes, kMembersKey);
    d->setObjectForKey(String::with(members ? members->string() : QString()), kMembersKey);
    return d;
}

Ref<Dictionary> TQRegexCharacterRange::decodeXMLAttributes(const Dictionary* attributes) {
    Ref<Dictionary> d = TQRegexCharacterClass::decodeXMLAttributes(attributes);
    // A missing end reads as 0, so a range element without attributes becomes the range from 0 to
    // 0.
    d->setObjectForKey(Number::withInt(rawInteger(attributes, kRangeStartKey, 0)), kRangeStartKey);
    d->setObjectForKey(Number::withInt(rawInteger(attributes, kRangeEndKey, 0)), kRangeEndKey);
    return d;
}

// ---- Reading

namespace {

using ElementMaker = std::function<TQRegex::Element(const Dictionary* attributes)>;

// The builder of every element but groups: the element from the element's attributes.
class ElementBuilder final : public TQXMLAttributesBuilding {
public:
    explicit ElementBuilder(ElementMaker maker) : maker_(std::move(maker)) {}
    // The parser context is ignored, since these elements depend on their attributes alone. The
    // method is const and keeps nothing between calls, so one builder can make any number of
    // elements.
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext*) const override {
        return maker_(attributes.get());
    }

private:
    ElementMaker maker_;
};

// A class element: its prototype copied with the decoded attributes.
ElementMaker classMaker(TQRegex::Element prototype, Ref<Dictionary> (*decode)(const Dictionary*)) {
    // The prototype is captured once, when the table is built, and stays unchanged: each call
    // returns a copy of its own. The decode pointer selects which settings are read, and so has to
    // suit the prototype's class.
    return [prototype = std::move(prototype), decode](const Dictionary* attributes) {
        return prototype->copyWithAttributesDictionary(*decode(attributes));
    };
}

// Elements without fields are immutable and shared: the prototype itself.
ElementMaker sharedMaker(TQRegex::Element element) {
    return [element = std::move(element)](const Dictionary*) { return element; };
}

// Makes the element directly instead of copying a prototype, because the index has to be checked
// first. A missing attribute, 0 and 12 all end as index 0 with a log entry, while 3 is kept.
TQRegex::Element makeBackreference(const Dictionary* attributes) {
    std::int64_t index = rawInteger(attributes, kBackreferenceIndexKey, 0);
    if (index < 1 || index > 9) {
        TQLog_imp(1, QStringLiteral("Find expression: backreference-index %1 is outside 1-9; it refers to no group"),
                  index);
        index = 0;
    }
    return TQRegexBackreference::backreferenceWithIndex(index);
}

// The static local is initialized once, on the first call, even when several threads arrive
// together. After that the table is only read, so lookups need no lock.
const QHash<QString, Ref<TQXMLObjectBuilding>>& registry() {
    static const QHash<QString, Ref<TQXMLObjectBuilding>> table = [] {
        QHash<QString, Ref<TQXMLObjectBuilding>> t;
        // Wraps a maker in an ElementBuilder, so that the table holds one kind of value for simple
        // elements and groups alike.
        const auto add = [&t](const char* tag, ElementMaker maker) {
            t.insert(QString::fromLatin1(tag), makeRef<ElementBuilder>(std::move(maker)));
        };
        // Groups need a reader for their nested content, so they bypass ElementMaker. Calling
        // builder() while the table is being made is fine because it does not call registry() in
        // turn; if it did, the static's initialization would re-enter itself.
        t.insert(QStringLiteral("group"), TQRegexGroupXMLBuilder::builder());
        add("or", sharedMaker(TQRegexOr::make()));
        add("anything", sharedMaker(TQRegexAnything::make()));
        add("word-boundary", sharedMaker(TQRegexWordBoundary::make()));
        add("negated-word-boundary", sharedMaker(TQRegexNegatedWordBoundary::make()));
        add("paragraph-boundary", sharedMaker(TQRegexParagraphBoundary::make()));
        add("negated-paragraph-boundary", sharedMaker(TQRegexNegatedParagraphBoundary::make()));
        add("text-start", sharedMaker(TQRegexTextStart::make()));
        add("text-end", sharedMaker(TQRegexTextEnd::make()));
        add("found-expression", sharedMaker(TQRegexFoundExpression::make()));
        add("backreference", makeBackreference);
        // Takes the repeater's decoder, unlike the entries below, so a negated attribute on this
        // element is not read.
        add("any-character", classMaker(TQRegexAnyCharacter::anyCharacter(), &TQRegexRepeater::decodeXMLAttributes));
        add("letter", classMaker(TQRegexLetter::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("digit", classMaker(TQRegexDigit::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("whitespace", classMaker(TQRegexWhitespace::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("alphanumeric", classMaker(TQRegexAlphanumeric::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("bookmark", classMaker(TQRegexBookmark::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("citation", classMaker(TQRegexCitation::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("hyperlink", classMaker(TQRegexHyperlink::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("autotitle", classMaker(TQRegexAutotitle::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        add("reference", classMaker(TQRegexReference::make(), &TQRegexCharacterClass::decodeXMLAttributes));
        // This entry and the next two need decoders of their own for their extra settings. With
        // the plain character class decoder, the character, members or range ends in the file
        // would be dropped.
        add("special-character", classMaker(TQRegexSpecialCharacter::specialCharacterWithUnilong(0),
                                            &TQRegexSpecialCharacter::decodeXMLAttributes));
        add("character-set",
            classMaker(TQRegexCharacterSet::characterSetWithString(u""), &TQRegexCharacterSet::decodeXMLAttributes));
        add("character-range", classMaker(TQRegexCharacterRange::characterRangeWithStartEnd(0, 0),
                                          &TQRegexCharacterRange::decodeXMLAttributes));
        return t;
    }();
    return table;
}

}  // namespace

// What one group element holds so far.
class TQRegexGroupXMLBuilder::Reader final : public TQXMLElementReader {
public:
    // The attributes are held, undecoded, until makeObject runs at the end of the element. They
    // are null for the document root.
    explicit Reader(Ref<const Dictionary> attributes) : attributes_(std::move(attributes)) {}

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override {
        if (name == kRegexTag) return true;
        if (const TQXMLObjectBuilding* builder = xmlBuilderForTag(name)) {
            // The child reader is kept because its object can only be made when the child element
            // ends. child_ has room for one, which is enough as siblings follow one another.
            child_ = builder->attachToParserAttributes(parser, attributes);
        } else {
            // The element and everything in it go unread.
            child_.reset();
            parser.setDelegate(nullptr);
        }
        return true;
    }
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override {
        if (name == kRegexTag) return true;
        // Moving child_ out empties it, so the same child is not added twice. After a skipped
        // element it is already empty and nothing is added. An object that is not a TQRegex is
        // dropped by the cast.
        if (const std::unique_ptr<TQXMLElementReader> child = std::move(child_)) {
            if (const Ref<const TQRegex> element = refCast<const TQRegex>(child->makeObject(parser.context())))
                elements_.push_back(element);
        }
        return true;
    }
    bool parserFoundCharacters(TQXMLParser&, const QString& string) override {
        // Every piece of text is kept as it comes, with no trimming. Line breaks and indentation
        // added to a file by hand therefore become part of what the expression matches.
        elements_.push_back(TQRegexLiteral::literalWithString(string));
        return true;
    }
    // CDATA, comments and processing instructions add nothing to the group, and returning true
    // lets the parse go on. Text inside a CDATA section is thus not read as a literal.
    bool parserFoundCDATA(TQXMLParser&, const QByteArray&) override { return true; }
    bool parserFoundComment(TQXMLParser&, const QString&) override { return true; }
    bool parserFoundProcessingInstructionWithTargetContent(TQXMLParser&, const QString&, const QString&) override {
        return true;
    }
    // Moves the collected elements out, so it is to be called once, after the last child has
    // ended.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
        // Literals of split character data merge in the group.
        return TQRegexGroup::groupWithElementsAttributes(std::move(elements_),
                                                         *TQRegexGroup::decodeXMLAttributes(attributes_.get()));
    }

private:
    Ref<const Dictionary> attributes_;
    TQRegex::Elements elements_;
    std::unique_ptr<TQXMLElementReader> child_;
};

// One instance serves all groups, because what belongs to a single element lives in its Reader.
Ref<TQRegexGroupXMLBuilder> TQRegexGroupXMLBuilder::builder() {
    static const Ref<TQRegexGroupXMLBuilder> shared = makeRef<TQRegexGroupXMLBuilder>();
    return shared;
}

// The pointer is borrowed from the table's reference. The table is not changed after it is built,
// so the pointer stays good for later parses.
const TQXMLObjectBuilding* TQRegexGroupXMLBuilder::xmlBuilderForTag(const QString& tag) {
    const auto& table = registry();
    const auto it = table.constFind(tag);
    return it == table.constEnd() ? nullptr : it->get();
}

std::unique_ptr<TQXMLElementReader>
TQRegexGroupXMLBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const {
    // Each group element gets a fresh Reader, which keeps the children of an outer group apart
    // from those of a group nested in it.
    return attach(parser, std::make_unique<Reader>(attributes));
}

// ---- Stand-alone files

namespace {

// Hands the document element, when it is "regex", to a group builder.
class DocumentReader final : public TQEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>&) override {
        // The name is recorded before the parse is refused, so that TQRegexWithXMLData can tell a
        // wrong document element from broken XML.
        if (name != kRegexTag) {
            notAnExpression = name;
            return false;
        }
        // No element holds the expression: the root takes the settings of a plain group, as its
        // writer, which gives "regex" no attributes, expects.
        reader_ = TQRegexGroupXMLBuilder::builder()->attachToParserAttributes(parser, nullptr);
        return true;
    }
    bool parserDidEndElement(TQXMLParser& parser, const QString&) override {
        // The exchange clears reader_ before the group is made, so a second end event would leave
        // the result alone.
        if (reader_)
            result = refCast<const TQRegexGroup>(std::exchange(reader_, nullptr)->makeObject(parser.context()));
        return true;
    }

    // Stays null until the document element has ended, so a null result after parsing means no
    // expression was built.
    Ref<const TQRegexGroup> result;
    QString notAnExpression;

private:
    std::unique_ptr<TQXMLElementReader> reader_;
};

// The writer of the file form: elements and attributes into a buffer. The archive operations
// expressions never use raise.
class Writer final : public TQXMLEncoder {
public:
    // Public because TQRegexXMLData puts the declaration in before the first element and takes the
    // bytes out at the end.
    TQXMLBuffer buffer;

    // The tag is remembered because endChild is not told which element it closes. For a group
    // inside the root the stack is "regex", "group"; the first endChild closes "group", the second
    // "regex".
    void startChildWithTag(const QString& tag) override {
        tags_.push_back(tag);
        buffer.openElement(tag);
    }
    void endChild() override {
        // Calling back() on an empty vector is undefined, so an end without a start raises
        // instead.
        if (tags_.empty()) unused("endChild");
        buffer.closeElement(tags_.back());
        tags_.pop_back();
    }
    void addAttributeStringValue(const QString& name, const QString& value) override {
        buffer.addStringAttributeValue(name, value);
    }
    void addAttributeIntValue(const QString& name, std::int64_t value) override {
        buffer.addIntegerAttributeValue(name, value);
    }
    void addAttributeBoolValue(const QString& name, bool value) override {
        addAttributeStringValue(name, yesNo(value));
    }
    // Opens and closes in one step, so tags_ is not touched and no endChild may follow.
    void standAloneTag(const QString& tag) override {
        buffer.openElement(tag);
        buffer.closeElement(tag);
    }
    void pushUnishortBufferLength(const char16_t* units, std::size_t length) override {
        buffer.pushUnishortBufferLength(units, length);
    }
    void pushString(const QString& string) override { buffer.pushString(string); }

    void addAttributeFloatValue(const QString&, double) override { unused("addAttributeFloatValue"); }
    void addAttributeDoubleValue(const QString&, double) override { unused("addAttributeDoubleValue"); }
    void addAttributeFourCharCodeValue(const QString&, std::uint32_t) override {
        unused("addAttributeFourCharCodeValue");
    }
    void standAloneTagAttributeStringValue(const QString&, const QString&, const QString&) override {
        unused("standAloneTagAttributeStringValue");
    }
    void standAloneTagAttributeFloatValue(const QString&, const QString&, double) override {
        unused("standAloneTagAttributeFloatValue");
    }
    void standAloneTagAttributeIntValue(const QString&, const QString&, std::int64_t) override {
        unused("standAloneTagAttributeIntValue");
    }
    void encodeHexBytesLengthWithTag(const std::uint8_t*, std::size_t, const QString&) override {
        unused("encodeHexBytesLengthWithTag");
    }
    void encodeStringWithTag(const QString&, const QString&) override { unused("encodeStringWithTag"); }
    void encodeObjectWithTag(const Object*, const QString&) override { unused("encodeObjectWithTag"); }
    void encodeBoolWithTag(bool, const QString&) override { unused("encodeBoolWithTag"); }
    void encodeFloatWithTag(double, const QString&) override { unused("encodeFloatWithTag"); }
    void encodeIntegerWithTag(std::int64_t, const QString&) override { unused("encodeIntegerWithTag"); }
    void encodeArrayWithTagElementTags(const Array&, const QString&, const QString&) override {
        unused("encodeArrayWithTagElementTags");
    }
    void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary&, const TQXMLTagMappings&,
                                                   const TQXMLEncoderHelpers&) override {
        unused("encodeDictionary");
    }
    void encodeDictionaryKeyMappings(const Dictionary&, const TQXMLTagMappings&) override {
        unused("encodeDictionary");
    }
    void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary&, const QString&, const TQXMLTagMappings&,
                                                          const TQXMLEncoderHelpers&) override {
        unused("encodeDictionary");
    }
    void encodeDictionaryWithTagKeyMappings(const Dictionary&, const QString&, const TQXMLTagMappings&) override {
        unused("encodeDictionary");
    }
    // A function with a return type may end without a return here because unused() is declared
    // noreturn.
    QString getPooledObjectReferenceForType(const ObjectRef&, const QString&) override { unused("pooled objects"); }
    void encodePooledObjectReferenceForType(const ObjectRef&, const QString&) override { unused("pooled objects"); }
    void encodePooledObjectReferenceForTypeWithTag(const ObjectRef&, const QString&, const QString&) override {
        unused("pooled objects");
    }
    QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        unused("binary objects");
    }
    void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>&, const QString&, const QString&) override {
        unused("binary objects");
    }
    void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>&, const QString&, const QString&,
                                                            const QString&) override {
        unused("binary objects");
    }
    void encodeNamedBinaryNameFolder(const Ref<const Data>&, const QString&, const QString&) override {
        unused("binary objects");
    }

private:
    // Raises for an operation that find expressions do not call. An element that starts to use
    // another encoder call needs a real implementation above, or writing it to a file ends here.
    [[noreturn]] static void unused(const char* operation) {
        TQRaise(kTQRegexError,
                QStringLiteral("TQRegexXMLData %1 is not a find expression's").arg(QLatin1String(operation)));
    }
    std::vector<QString> tags_;
};

}  // namespace

Ref<const TQRegexGroup> TQRegexWithXMLData(const QByteArray& data, Error* error) {
    // Declared before the parser, which is given a pointer to it, so it is destroyed after the
    // parser.
    DocumentReader reader;
    TQXMLParserImp parser(data);
    // Both limits have to be set before parse(), which does all the reading in one call.
    parser.setMaximumLength(kTQRegexXMLMaximumLength);
    parser.setMaximumDepth(kTQRegexXMLMaximumDepth);
    parser.setDelegate(&reader);
    const bool parsed = parser.parse();
    // Checked before the parse result, because a refused document element also stops the parse.
    // The other way round, the caller would get the parser's error instead of the one that names
    // the element.
    if (!reader.notAnExpression.isNull()) {
        TQSetError(error,
                   Error(kTQRegexXMLErrorDomain, kTQRegexXMLNotAnExpressionError,
                         QStringLiteral("The document element is \"%1\", not \"regex\"").arg(reader.notAnExpression)));
        return nullptr;
    }
    if (!parsed) {
        TQSetError(error, parser.error());
        return nullptr;
    }
    // Covers a parse that succeeded without leaving a group behind, so a null return still comes
    // with an error.
    if (!reader.result) {
        TQSetError(error, Error(kTQRegexXMLErrorDomain, kTQRegexXMLNotAnExpressionError,
                                QStringLiteral("The document holds no \"regex\" element")));
        return nullptr;
    }
    return reader.result;
}

QByteArray TQRegexXMLData(const TQRegex& root) {
    Writer writer;
    writer.buffer.addXMLDeclaration();
    // The true flag asks for the "regex" form, and of the encoders above only the group's acts on
    // it. The root should therefore be a group, or it is written under its own tag, which
    // TQRegexWithXMLData refuses.
    root.encodeWithTQXMLCoder(writer, true);
    return writer.buffer.detacheData();
}

}  // namespace kavrit
