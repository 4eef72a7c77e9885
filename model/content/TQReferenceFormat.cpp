/*
 * Models how a cross reference shows its target: a format is an ordered list of elements, each
 * with a type, optional contents and character attributes. Changes are made by building copies.
 * Styling goes out through styledComponants and back through formatWithNewStyledComponants, which
 * pair by position, so the order of the components matters. In XML, encodeWithTQXMLCoder of a
 * format writes a reference at the place of use, encodeAsPooledObjectWithTQXMLCoder writes the
 * name and elements, and withTQXMLCoder rebuilds the format from them. The kTypes table ties type
 * numbers, XML values and menu titles together.
 */
#include "model/content/TQReferenceFormat.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

using Type = TQReferenceFormatElementType;

const QString kTypeTag = QStringLiteral("type");
const QString kContentsTag = QStringLiteral("contents");
const QString kCharacterAttributesTag = QStringLiteral("character-attributes");
const QString kElementsTag = QStringLiteral("elements");
const QString kElementTag = QStringLiteral("element");
const QString kNameAttribute = QStringLiteral("name");

struct TypeRow {
    const char* xmlValue;
    const char* menuTitle;  // English key of the localized title; null for free text
};

// A row's index is its type number: type 1 is written as "page-number", and that text is read back
// as 1. Moving a row would give types the titles and XML values of others, so the order must stay
// in step with TQReferenceFormatElementType.
constexpr std::array<TypeRow, 10> kTypes = {{
    {"free-text", nullptr},
    {"page-number", "Page number"},
    {"note-symbol", "Note symbol"},
    {"autotitle-format", "Auto-title format"},
    {"autotitle-title", "Auto-title title"},
    {"autotitle-current-number", "Auto-title current level number"},
    {"autotitle-previous-number", "Auto-title previous level number"},
    {"autotitle-range-start", "Auto-title range start"},
    {"autotitle-range-end", "Auto-title range end"},
    {"image-title", "Image title"},
}};

// Guards the lookups by type number. The element constructor takes any 32-bit integer, so -1 or 10
// can reach them.
bool isKnownType(std::int32_t type) { return type >= 0 && type < static_cast<std::int32_t>(kTypes.size()); }

Ref<const TQReferenceFormatElement> elementOfType(Type type, Ref<const Dictionary> contents = nullptr) {
    return makeRef<TQReferenceFormatElement>(type, std::move(contents), nullptr);
}

// The text goes under the default key, where menuTitle looks for the text of a free-text element.
Ref<const Dictionary> defaultText(const QString& text) {
    return makeRef<Dictionary>(Dictionary{{kTQReferenceFormatDefaultKey, String::with(text)}});
}

}  // namespace

// ---- TQReferenceFormatElement

TQReferenceFormatElement::TQReferenceFormatElement(std::int32_t type, Ref<const Dictionary> contents,
                                                   const Dictionary* characterAttributes)
    : type_(type), contents_(contents && !contents->isEmpty() ? std::move(contents) : nullptr),
      characterAttributes_(characterAttributes
                               ? Ref<const Dictionary>(dictionaryByExtractingCharacterAttributes(*characterAttributes))
                               : AttributedString::emptyAttributes()) {}

Ref<const TQReferenceFormatElement> TQReferenceFormatElement::freeTextElementWithText(const QString& text) {
    return elementOfType(Type::FreeText, defaultText(text));
}
// The single string "#" leaves the element not relative; isRelaive needs a second one.
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::pageNumberElement() {
    return elementOfType(Type::PageNumber, defaultText(QStringLiteral("#")));
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::noteSymbolElement() {
    return elementOfType(Type::NoteSymbol);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitleFormatElement() {
    return elementOfType(Type::AutotitleFormat);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitleTitleElement() {
    return elementOfType(Type::AutotitleTitle);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitleCurrentNumberElement() {
    return elementOfType(Type::AutotitleCurrentNumber);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitlePreviousNumberElement() {
    return elementOfType(Type::AutotitlePreviousNumber);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitleRangeStartElement() {
    return elementOfType(Type::AutotitleRangeStart);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::autotitleRangeEndElement() {
    return elementOfType(Type::AutotitleRangeEnd);
}
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::imageTitleElement() {
    return elementOfType(Type::ImageTitle);
}

// A page number is relative when its contents hold more than one string. With only the default
// text "#" the count is 1 and the result false; adding a text under the above key makes it 2 and
// the result true. Values that are not strings do not count.
bool TQReferenceFormatElement::isRelaive() const {
    if (type_ != static_cast<std::int32_t>(Type::PageNumber) || !contents_) return false;
    return std::count_if(contents_->begin(), contents_->end(), [](const Dictionary::Entry& entry) {
               return entry.second && entry.second->isKindOf<String>();
           }) > 1;
}

// The constructor extracts the character attributes, so the full dictionary of a text run may be
// passed. Null clears the styling.
Ref<const TQReferenceFormatElement> TQReferenceFormatElement::referenceFormatElementByChangingCharacterAttributes(
    const Dictionary* characterAttributes) const {
    return makeRef<TQReferenceFormatElement>(type_, contents_, characterAttributes);
}

Ref<const TQReferenceFormatElement>
TQReferenceFormatElement::referenceFormatElementByChangingContents(Ref<const Dictionary> contents) const {
    return makeRef<TQReferenceFormatElement>(type_, std::move(contents), characterAttributes_.get());
}

// Attributes need a character to sit on, so a single space stands for the element. Its text has no
// meaning: elementWithStyledComponant reads back the attributes alone.
Ref<const AttributedString> TQReferenceFormatElement::styledComponant() const {
    if (!isStyled()) return nullptr;
    return AttributedString::make(QStringLiteral(" "), characterAttributes_);
}

Ref<const TQReferenceFormatElement>
TQReferenceFormatElement::elementWithStyledComponant(const AttributedString& component) const {
    // Only the attributes of the first character count. An empty component has no index 0 to ask,
    // so it clears the styling instead.
    const Ref<const Dictionary> attributes =
        component.length() > 0 ? component.attributesAtIndex(0) : AttributedString::emptyAttributes();
    return referenceFormatElementByChangingCharacterAttributes(attributes.get());
}

QString TQReferenceFormatElement::referenceFormatElementTypeToString(std::int32_t type) {
    if (!isKnownType(type)) {
        TQLog_imp(1, QStringLiteral("referenceFormatElementTypeToString: unknown type: %1"), type);
        return QString(QStringLiteral(""));
    }
    return QString::fromLatin1(kTypes[static_cast<std::size_t>(type)].xmlValue);
}

// Unknown text is logged and read as free text, so an unfamiliar type does not stop the reading of
// the format.
std::int32_t TQReferenceFormatElement::stringToReferenceFormatElementType(const QString& string) {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (string == QLatin1String(kTypes[i].xmlValue)) return static_cast<std::int32_t>(i);
    TQLog_imp(1, QStringLiteral("stringToReferenceFormatElementType: unknown string: %1"), string);
    return static_cast<std::int32_t>(Type::FreeText);
}

QString TQReferenceFormatElement::menuTitle() const {
    if (!isKnownType(type_)) return QString(QStringLiteral(""));
    // Free text has a null title in kTypes, so it must be handled before the lookup below. Its own
    // text serves as the title, or a null string when it has no contents.
    if (type_ == static_cast<std::int32_t>(Type::FreeText))
        return contents_ ? contents_->stringForKey(kTQReferenceFormatDefaultKey) : QString();
    return TQEnumLocalizedString(kTypes[static_cast<std::size_t>(type_)].menuTitle);
}

QString TQReferenceFormatElement::description() const {
    return TQFormat(QStringLiteral("%1, type: %2, attributes: %3"), Object::description(), menuTitle(),
                    characterAttributes_->description());
}

bool TQReferenceFormatElement::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* e = objectCast<const TQReferenceFormatElement>(&other);
    // ignoreStyleIDs bears on the character attributes only; contents must be equal in either
    // case.
    return e && e->type_ == type_ && TQObjectsOrNilsEqual(contents_, e->contents_) &&
           TQObjectsOrNilsDeeplyEqual(characterAttributes_, e->characterAttributes_, ignoreStyleIDs);
}

// Character attributes stay out of the hash, because two elements may be equal only when style IDs
// are ignored and must still hash alike. Elements that differ in styling alone therefore share a
// hash.
std::size_t TQReferenceFormatElement::deepHash() const {
    return TQHashCombine(static_cast<std::size_t>(type_), contents_ ? contents_->hash() : 0);
}

void TQReferenceFormatElement::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(referenceFormatElementTypeToString(type_), kTypeTag);
    // Null contents and missing styling write no tag. withTQXMLCoder reads an absent tag as null,
    // which the constructor takes as no contents or no styling.
    if (contents_) coder.encodeDictionaryWithTagKeyMappings(*contents_, kContentsTag, {});
    if (isStyled())
        coder.encodeDictionaryWithTagKeyMappings(*characterAttributes_, kCharacterAttributesTag,
                                                 TQStyleModelServices::characterAttributeCoding().internalToXML);
}

Ref<const TQReferenceFormatElement> TQReferenceFormatElement::withTQXMLCoder(TQXMLDecoder& coder,
                                                                             const Ref<const Dictionary>&) {
    // A missing type becomes empty text, which matches no row, so the element ends as free text
    // with a log entry.
    const auto* type = objectCast<const String>(coder.decodeObjectForKey(kTypeTag).get());
    return makeRef<TQReferenceFormatElement>(
        stringToReferenceFormatElementType(type ? type->string() : QString()),
        refCast<const Dictionary>(coder.decodeObjectForKey(kContentsTag)),
        objectCast<const Dictionary>(coder.decodeObjectForKey(kCharacterAttributesTag).get()));
}

Ref<TQXMLObjectBuilding> TQReferenceFormatElement::xmlBuilder() {
    // Built on the first call and shared from then on; C++ runs the initialization of a local
    // static once even when several threads arrive together.
    static const Ref<TQXMLObjectBuilding> shared = [] {
        const Ref<TQXMLObjectBuilding> text = stringXMLBuilder();
        TQXMLBuilderMap contents;
        for (const QString& key :
             {kTQReferenceFormatDefaultKey, kTQReferenceFormatAboveKey, kTQReferenceFormatBelowKey,
              kTQReferenceFormatAboveSamePageKey, kTQReferenceFormatBelowSamePageKey, kTQReferenceFormatPreviousPageKey,
              kTQReferenceFormatNextPageKey, kTQReferenceFormatOppositePageKey})
            contents.insert(key, text);
        // The level index is read as a number, unlike the texts above.
        contents.insert(kTQReferenceFormatPreviousLevelIndexKey, numberXMLBuilder());
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQReferenceFormatElement>({
            {kTypeTag, text},
            {kContentsTag, TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(contents))},
            // Reads with the character coding installed when the element is read.
            {kCharacterAttributesTag, TQStyleModelServices::characterAttributesDictionaryBuilder()},
        }));
    }();
    return shared;
}

// ---- TQReferenceFormat

TQReferenceFormat::TQReferenceFormat(TQReferenceFormatElements elements, std::optional<QString> formatName)
    : elements_(std::move(elements)), formatName_(std::move(formatName)),
      isRelative_(std::any_of(elements_.begin(), elements_.end(),
                              [](const Ref<const TQReferenceFormatElement>& e) { return e && e->isRelaive(); })) {}

// An unchanged name returns this same object, which can be shared because no method here alters a
// format.
Ref<const TQReferenceFormat> TQReferenceFormat::referenceFormatBySettingName(const std::optional<QString>& name) const {
    if (name == formatName_) return Ref<const TQReferenceFormat>(this);
    return referenceFormatWithElements(elements_, name);
}

std::vector<Ref<const AttributedString>> TQReferenceFormat::styledComponants() const {
    std::vector<Ref<const AttributedString>> components;
    // Plain and null elements leave no gap in the list: elements plain, styled, styled give two
    // components.
    for (const Ref<const TQReferenceFormatElement>& element : elements_)
        if (element && element->isStyled()) components.push_back(element->styledComponant());
    return components;
}

// Hands the components to the styled elements in the order in which styledComponants lists them.
// With elements styled, plain, styled and components x and y, x goes to the first element and y to
// the third. Surplus components are ignored, and styled elements beyond the last component keep
// their attributes.
Ref<const TQReferenceFormat>
TQReferenceFormat::formatWithNewStyledComponants(const std::vector<Ref<const AttributedString>>& components) const {
    TQReferenceFormatElements elements = elements_;
    std::size_t next = 0;
    for (Ref<const TQReferenceFormatElement>& element : elements) {
        if (next >= components.size()) break;
        // Tested before next moves on, so a plain element uses up no component.
        if (!element || !element->isStyled()) continue;
        // A null component still takes its turn: next advances and the element keeps its styling.
        if (const Ref<const AttributedString>& component = components[next++])
            element = element->elementWithStyledComponant(*component);
    }
    return referenceFormatWithElements(std::move(elements), formatName_);
}

bool TQReferenceFormat::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* f = objectCast<const TQReferenceFormat>(&other);
    // Names are compared as optionals, so no name differs from an empty one. The sizes must match
    // before the loop, which uses one index for both lists.
    if (!f || f->formatName_ != formatName_ || f->elements_.size() != elements_.size()) return false;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (!TQObjectsOrNilsDeeplyEqual(elements_[i], f->elements_[i], ignoreStyleIDs)) return false;
    return true;
}

// Element hashes leave out styling, so formats that are equal with style IDs ignored hash alike. A
// missing name and a null element count as 0.
std::size_t TQReferenceFormat::deepHash() const {
    std::size_t h = formatName_ ? qHash(*formatName_) : 0;
    for (const Ref<const TQReferenceFormatElement>& element : elements_)
        h = TQHashCombine(h, element ? element->deepHash() : 0);
    return h;
}

QString TQReferenceFormat::description() const {
    return TQFormat(QStringLiteral("%1, name: %2, elements: %3"), Object::description(),
                    formatName_.value_or(QStringLiteral("(none)")), elements_.size());
}

// Describes the body in the pool, a list of elements; xmlBuilder describes the reference at the
// place of use.
Ref<TQXMLObjectBuilding> TQReferenceFormat::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQReferenceFormat>(
        {{kElementsTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQReferenceFormatElement::xmlBuilder(),
                                                                                 kElementTag)}});
    return shared;
}

// Null elements are dropped here, so the stored list can be shorter than elements_. A format
// without a name writes no name attribute.
void TQReferenceFormat::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (formatName_) coder.addAttributeStringValue(kNameAttribute, *formatName_);
    auto elements = Array::make();
    for (const Ref<const TQReferenceFormatElement>& element : elements_)
        if (element) elements->addObject(element);
    coder.encodeArrayWithTagElementTags(*elements, kElementsTag, kElementTag);
}

// Writes only a pooled reference, so the elements are not repeated where the format is used.
void TQReferenceFormat::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTag());
}

Ref<const TQReferenceFormat> TQReferenceFormat::withTQXMLCoder(TQXMLDecoder& coder,
                                                               const Ref<const Dictionary>& attributes) {
    std::optional<QString> name;
    // containsKey tells an absent name from an empty one, a difference that isDeeplyEqual also
    // keeps.
    if (attributes && attributes->containsKey(kNameAttribute)) name = attributes->stringForKey(kNameAttribute);
    TQReferenceFormatElements elements;
    // A missing or unsuitable list gives a format without elements, and members of another class
    // are skipped.
    if (const auto* read = objectCast<const Array>(coder.decodeObjectForKey(kElementsTag).get()))
        for (const ObjectRef& member : *read)
            if (const auto* element = objectCast<const TQReferenceFormatElement>(member.get()))
                elements.emplace_back(element);
    return referenceFormatWithElements(std::move(elements), std::move(name));
}

Ref<TQXMLObjectBuilding> TQReferenceFormat::xmlBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

}  // namespace kavrit
