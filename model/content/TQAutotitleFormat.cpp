/*
 * Builds, validates, compares and stores autotitle formats, each an ordered list of typed elements
 * plus optional paragraph attributes. The constructors filter the attributes they are given and
 * drop null elements, so the later code reads both without testing for null. The methods that
 * change something leave the object alone and return a new one; validation and tab removal return
 * the same object when nothing has to change. For XML, the static builders name the children to
 * read, the withTQXMLCoder functions turn them into objects, and the encoders write the current
 * form, while reading also accepts an older form of the styles.
 */
#include "model/content/TQAutotitleFormat.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace kavrit {

namespace {

using Type = TQAutotitleFormatElementType;

// The encoders, the decoders and the builders share these tags. If a string changes, files written
// with the former one no longer match it, and the decoders fall back to their defaults for that
// child, such as free text for a missing type.
const QString kTypeTag = QStringLiteral("type");
const QString kTextTag = QStringLiteral("text");
const QString kSpecifierTag = QStringLiteral("specifier");
const QString kCharacterAttributesTag = QStringLiteral("character-attributes");
// This tag, the variation tag below and the paragraph style tag are only read; the encoders write
// styles inside the attribute dictionaries.
const QString kCharacterStyleTag = QStringLiteral("character-style");
const QString kCharacterStyleVariationTag = QStringLiteral("character-style-variation");
const QString kElementsTag = QStringLiteral("elements");
const QString kElementTag = QStringLiteral("element");
const QString kParagraphAttributesTag = QStringLiteral("paragraph-attributes");
const QString kParagraphStyleTag = QStringLiteral("paragraph-style");

// A row's position in kTypes stands for its type number, so a row that is moved or inserted would
// give the types after it the wrong XML names and menu titles.
struct TypeRow {
    const char* xmlValue;
    const char* menuTitle;  // English key of the localized title; null for free text
};

// Types 1 to 8.
constexpr std::array<TypeRow, 8> kTypes = {{
    {"free-text", nullptr},
    {"tab", "Tab"},
    {"curr-level", "Current Level #"},
    {"prev-level", "Previous Level #"},
    {"title", "Title"},
    {"page-number", "Page #"},
    {"line-break", "Line break"},
    {"document-variable", "Variable"},
}};

// Type n is row n - 1: type 3 gives row 2, "curr-level". Types outside 1 to 8, such as 0 or 9,
// give null, which callers have to handle because an element keeps whatever number it was made
// with.
const TypeRow* rowOf(std::int32_t type) {
    return type >= 1 && type <= static_cast<std::int32_t>(kTypes.size()) ? &kTypes[static_cast<std::size_t>(type - 1)]
                                                                         : nullptr;
}

// For types that need no text of their own. The text stays null, which QString compares as equal
// to the empty text a decoded element gets.
Ref<const TQAutotitleFormatElement> elementOfType(Type type, std::int64_t specifier = 0) {
    return makeRef<TQAutotitleFormatElement>(type, QString(), specifier, nullptr);
}

// Null and empty input both end as the shared empty dictionary, so equality and encoding can
// dereference the attributes directly. Otherwise only the character attributes are kept.
Ref<const Dictionary> characterAttributesOf(const Dictionary* attributes) {
    if (!attributes || attributes->isEmpty()) return AttributedString::emptyAttributes();
    return dictionaryByExtractingCharacterAttributes(*attributes);
}

// Keeps only the paragraph attribute keys and gives the empty dictionary for null or empty input,
// so the stored attributes can be dereferenced directly.
Ref<const Dictionary> paragraphAttributesOf(const Dictionary* attributes) {
    if (!attributes || attributes->isEmpty()) return AttributedString::emptyAttributes();
    Ref<Dictionary> kept = TQDictionaryByExtractingAttributeKeyGroup(*attributes, allParagraphAttributeKeys());
    // Direction is not part of a stored format: paragraphAttributesWithDirection adds it to a copy
    // for each use. Left in, it would also make two formats unequal that differ only in direction.
    kept->removeObjectForKey(xml_direction);
    return kept;
}

// Both empty counts as equal.
bool attributesDeeplyEqual(const Dictionary& a, const Dictionary& b, bool ignoreStyleIDs) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    return a.isDeeplyEqual(b, ignoreStyleIDs);
}

// Passed when paragraph attributes are written, so no key is renamed there; character attributes
// go through the installed internal-to-XML mappings instead.
const TQXMLTagMappings kNoMappings;

}  // namespace

// ---- TQAutotitleFormatElement

TQAutotitleFormatElement::TQAutotitleFormatElement(std::int32_t type, QString text, std::int64_t specifier,
                                                   const Dictionary* characterAttributes)
    : type_(type), text_(std::move(text)), specifier_(specifier),
      characterAttributes_(characterAttributesOf(characterAttributes)) {}

Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::freeTextElementWithText(const QString& text) {
    return makeRef<TQAutotitleFormatElement>(Type::FreeText, text, 0, nullptr);
}
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::tabElement() { return elementOfType(Type::Tab); }
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::currentLevelNumberElement() {
    return elementOfType(Type::CurrentLevelNumber);
}
// The specifier holds the level whose number is wanted; validation later compares it with the
// level of the title itself.
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::previousLevelNumberWithLevel(std::int64_t level) {
    return elementOfType(Type::PreviousLevelNumber, level);
}
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::titleElement() { return elementOfType(Type::Title); }
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::pageNumberElement() {
    return elementOfType(Type::PageNumber);
}
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::lineBreakElement() {
    return elementOfType(Type::LineBreak);
}
// Here the specifier is the index of the variable, not a level, which is why validation checks the
// type before it compares a specifier with a level.
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::variableElementWithIndex(std::int64_t index) {
    return elementOfType(Type::DocumentVariable, index);
}

// The constructor filters the new attributes again, and null clears them. Type, text and specifier
// carry over unchanged.
Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::autotitleFormatElementByChangingCharacterAttributes(
    const Dictionary* characterAttributes) const {
    return makeRef<TQAutotitleFormatElement>(type_, text_, specifier_, characterAttributes);
}

Ref<const TQAutotitleFormatElement>
TQAutotitleFormatElement::autotitleFormatElementByChangingSpecifier(std::int64_t specifier) const {
    return makeRef<TQAutotitleFormatElement>(type_, text_, specifier, characterAttributes_.get());
}

// Free text has no title in the table and shows its own text. A type outside the table gives an
// empty string.
QString TQAutotitleFormatElement::menuTitle() const {
    const TypeRow* row = rowOf(type_);
    if (!row) return QString(QStringLiteral(""));
    return row->menuTitle ? TQEnumLocalizedString(row->menuTitle) : text_;
}

// A type outside the table is written as "free-text", so it comes back as free text when the file
// is read again.
QString TQAutotitleFormatElement::formatSpecElementTypeToString(std::int32_t type) {
    const TypeRow* row = rowOf(type);
    return QString::fromLatin1(row ? row->xmlValue : kTypes[0].xmlValue);
}

// The reverse of the table lookup: "curr-level" is found at index 2 and gives 3. An unknown name
// reads as free text rather than failing.
std::int32_t TQAutotitleFormatElement::stringToformatSpecElementType(const QString& string) {
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (string == QLatin1String(kTypes[i].xmlValue)) return static_cast<std::int32_t>(i + 1);
    return static_cast<std::int32_t>(Type::FreeText);
}

bool TQAutotitleFormatElement::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* e = objectCast<const TQAutotitleFormatElement>(&other);
    return e && e->type_ == type_ && e->specifier_ == specifier_ && e->text_ == text_ &&
           attributesDeeplyEqual(*characterAttributes_, *e->characterAttributes_, ignoreStyleIDs);
}

// Leaves out the character attributes. Equality may be asked to ignore style IDs, and elements
// equal in that sense must still hash alike; elements that differ only in attributes merely share
// a hash.
std::size_t TQAutotitleFormatElement::deepHash() const {
    return TQHashCombine(TQHashCombine(static_cast<std::size_t>(type_), qHash(text_)),
                         static_cast<std::size_t>(specifier_));
}

QString TQAutotitleFormatElement::description() const {
    return TQFormat(QStringLiteral("%1, type: %2, specifier: %3"), Object::description(),
                    formatSpecElementTypeToString(type_), specifier_);
}

void TQAutotitleFormatElement::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(formatSpecElementTypeToString(type_), kTypeTag);
    // Empty text is left out, since the decoder reads a missing child as empty. The specifier is
    // written even when it is 0.
    if (!text_.isEmpty()) coder.encodeStringWithTag(text_, kTextTag);
    coder.encodeIntegerWithTag(specifier_, kSpecifierTag);
    if (hasCharacterAttributes())
        coder.encodeDictionaryWithTagKeyMappings(*characterAttributes_, kCharacterAttributesTag,
                                                 TQStyleModelServices::characterAttributeCoding().internalToXML);
}

Ref<const TQAutotitleFormatElement> TQAutotitleFormatElement::withTQXMLCoder(TQXMLDecoder& coder,
                                                                             const Ref<const Dictionary>&) {
    const auto* type = objectCast<const String>(coder.decodeObjectForKey(kTypeTag).get());
    const auto* text = objectCast<const String>(coder.decodeObjectForKey(kTextTag).get());
    const auto* specifier = objectCast<const Number>(coder.decodeObjectForKey(kSpecifierTag).get());
    // When this dictionary is present, even an empty one, the older style children are not
    // consulted.
    Ref<const Dictionary> characterAttributes =
        refCast<const Dictionary>(coder.decodeObjectForKey(kCharacterAttributesTag));
    if (!characterAttributes) {
        // Older files name the style and its variation as children of their own.
        if (ObjectRef style = coder.decodeObjectForKey(kCharacterStyleTag)) {
            // The variation is looked up only once a style is found, so a variation alone gives no
            // attributes. The result goes through the same filtering constructor as a current
            // dictionary.
            auto legacy = makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, std::move(style)}});
            if (ObjectRef variation = coder.decodeObjectForKey(kCharacterStyleVariationTag))
                legacy->setObjectForKey(std::move(variation), kCharacterStyleVariationKey);
            characterAttributes = legacy;
        }
    }
    // Missing children take defaults: free text, empty text, specifier 0. An element with no
    // children at all therefore still reads, as an empty free text.
    return makeRef<TQAutotitleFormatElement>(type ? stringToformatSpecElementType(type->string())
                                                  : static_cast<std::int32_t>(Type::FreeText),
                                             text ? text->string() : QString(QStringLiteral("")),
                                             specifier ? specifier->intValue() : 0, characterAttributes.get());
}

// Made once on the first call and shared afterwards. Its tags are the same keys that
// withTQXMLCoder asks for, so a new child has to be added in both places as well as in the
// encoder.
Ref<TQXMLObjectBuilding> TQAutotitleFormatElement::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQAutotitleFormatElement>({
        {kTypeTag, stringXMLBuilder()},
        {kTextTag, stringXMLBuilder()},
        {kSpecifierTag, numberXMLBuilder()},
        // Reads with the character coding installed when the element is read.
        {kCharacterAttributesTag, TQStyleModelServices::characterAttributesDictionaryBuilder()},
        {kCharacterStyleTag, TQCharacterStyle::xmlBuilder()},
        {kCharacterStyleVariationTag, TQCharacterStyleVariation::xmlBuilder()},
    });
    return shared;
}

// ---- TQAutotitleFormat

TQAutotitleFormat::TQAutotitleFormat(TQAutotitleFormatElements elements, const Dictionary* paragraphAttributes)
    : elements_(std::move(elements)), paragraphAttributes_(paragraphAttributesOf(paragraphAttributes)) {
    // Every loop over the elements dereferences them untested, which relies on this removal.
    // Positions after a dropped null move up by one.
    std::erase_if(elements_, [](const Ref<const TQAutotitleFormatElement>& e) { return !e; });
}

// Returns null when the format has no paragraph attributes, so a direction alone never makes a
// dictionary. The direction goes into a copy because the stored dictionary belongs to the format.
Ref<const Dictionary> TQAutotitleFormat::paragraphAttributesWithDirection(ObjectRef direction) const {
    if (!hasParagraphAttributes()) return nullptr;
    auto attributes = makeRef<Dictionary>(*paragraphAttributes_);
    attributes->setObjectForKey(std::move(direction), xml_direction);
    return attributes;
}

bool TQAutotitleFormat::containsTitleElement() const {
    return std::any_of(elements_.begin(), elements_.end(),
                       [](const Ref<const TQAutotitleFormatElement>& e) { return e->isTitle(); });
}

// Uses the first title element when there are several. Null means there is no title, whereas a
// title without attributes gives an empty dictionary.
Ref<const Dictionary> TQAutotitleFormat::titleElementAttributes() const {
    for (const Ref<const TQAutotitleFormatElement>& e : elements_)
        if (e->isTitle()) return e->characterAttributes();
    return nullptr;
}

// Walks the elements once, keeping, replacing or dropping each by level and rules, and notes in
// changed whether the list differs from the original.
Ref<const TQAutotitleFormat>
TQAutotitleFormat::autotitleFormatValidatingForLevel(std::int64_t level, const TQAutotitleFormatRules& rules) const {
    bool changed = false;
    TQAutotitleFormatElements valid;
    valid.reserve(elements_.size());
    for (const Ref<const TQAutotitleFormatElement>& e : elements_) {
        Ref<const TQAutotitleFormatElement> kept = e;
        // A negative level counts as one at or above every level.
        if (e->hasType(Type::PreviousLevelNumber) && (e->specifier() >= level || e->specifier() < 0)) {
            changed = true;
            // At level 0 no level encloses the title, so the element is dropped rather than
            // replaced.
            if (level <= 0) continue;
            // Falls back to the nearest enclosing level. At level 2, a specifier of 3, 2 or -1
            // becomes 1, while 0 and 1 are kept as they are.
            kept = TQAutotitleFormatElement::previousLevelNumberWithLevel(level - 1);
        } else if ((e->hasType(Type::PageNumber) && !rules.mayContainPageNumbers) ||
                   (e->hasType(Type::LineBreak) && !rules.mayContainLineBreaks)) {
            changed = true;
            continue;
        }
        // Tests kept rather than e, because the element may just have been replaced above.
        if (rules.isPlainText && kept->hasCharacterAttributes()) {
            kept = kept->autotitleFormatElementByChangingCharacterAttributes(nullptr);
            changed = true;
        }
        valid.push_back(std::move(kept));
    }
    // Comes before the test of changed: paragraph attributes that have to go require a new format
    // even when every element was valid.
    if ((rules.isPlainText || !rules.mayHaveParagraphAttributes) && hasParagraphAttributes())
        return autotitleFormatWithElements(std::move(valid), nullptr);
    if (!changed) return Ref<const TQAutotitleFormat>(this);
    return autotitleFormatWithElements(std::move(valid), paragraphAttributes_.get());
}

// Despite the name, each tab or line break becomes a space, so the parts on either side stay apart
// and the number of elements stays the same.
Ref<const TQAutotitleFormat> TQAutotitleFormat::autotitleFormatByRemovingTabs() const {
    const auto isBreak = [](const Ref<const TQAutotitleFormatElement>& e) {
        return e->hasType(Type::Tab) || e->hasType(Type::LineBreak);
    };
    if (std::none_of(elements_.begin(), elements_.end(), isBreak)) return Ref<const TQAutotitleFormat>(this);
    // Copies the list of references, not the elements. The loop puts new elements into the copy,
    // so this format keeps its tabs.
    TQAutotitleFormatElements elements = elements_;
    for (Ref<const TQAutotitleFormatElement>& e : elements)
        if (isBreak(e))
            e = makeRef<TQAutotitleFormatElement>(Type::FreeText, QStringLiteral(" "), e->specifier(),
                                                  e->characterAttributes().get());
    return autotitleFormatWithElements(std::move(elements), paragraphAttributes_.get());
}

bool TQAutotitleFormat::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* f = objectCast<const TQAutotitleFormat>(&other);
    // The sizes have to match before the loop below, which indexes both lists by the same
    // position. Order counts: number then title is not equal to title then number.
    if (!f || !attributesDeeplyEqual(*paragraphAttributes_, *f->paragraphAttributes_, ignoreStyleIDs) ||
        f->elements_.size() != elements_.size())
        return false;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isDeeplyEqual(*f->elements_[i], ignoreStyleIDs)) return false;
    return true;
}

// Starts from the element count and mixes in each element in order. Paragraph attributes are left
// out, so formats that differ only in those share a hash and need isDeeplyEqual to tell them
// apart.
std::size_t TQAutotitleFormat::deepHash() const {
    std::size_t h = elements_.size();
    for (const Ref<const TQAutotitleFormatElement>& e : elements_) h = TQHashCombine(h, e->deepHash());
    return h;
}

QString TQAutotitleFormat::description() const {
    return TQFormat(QStringLiteral("%1, elements: %2, paragraph attributes: %3"), Object::description(),
                    elements_.size(), paragraphAttributes_->description());
}

void TQAutotitleFormat::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    auto elements = Array::make();
    for (const Ref<const TQAutotitleFormatElement>& e : elements_) elements->addObject(e);
    // The element list is written even when it is empty; paragraph attributes only when there are
    // some.
    coder.encodeArrayWithTagElementTags(*elements, kElementsTag, kElementTag);
    if (hasParagraphAttributes())
        coder.encodeDictionaryWithTagKeyMappings(*paragraphAttributes_, kParagraphAttributesTag, kNoMappings);
}

Ref<const TQAutotitleFormat> TQAutotitleFormat::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    TQAutotitleFormatElements elements;
    // Members that are not autotitle elements are skipped, and without a list the format is simply
    // empty; neither stops the reading.
    if (const auto* read = objectCast<const Array>(coder.decodeObjectForKey(kElementsTag).get()))
        for (const ObjectRef& member : *read)
            if (const auto* element = objectCast<const TQAutotitleFormatElement>(member.get()))
                elements.emplace_back(element);
    Ref<const Dictionary> paragraphAttributes =
        refCast<const Dictionary>(coder.decodeObjectForKey(kParagraphAttributesTag));
    // The older single style child counts only when the attribute dictionary is absent, and is
    // wrapped as a dictionary with that one entry.
    if (!paragraphAttributes)
        if (ObjectRef style = coder.decodeObjectForKey(kParagraphStyleTag))
            paragraphAttributes = makeRef<Dictionary>(Dictionary{{xml_paragraph_style, std::move(style)}});
    return autotitleFormatWithElements(std::move(elements), paragraphAttributes.get());
}

// Nests the shared element builder inside an array builder, so the decoder above receives finished
// elements. Like that builder, it is made once, on first use.
Ref<TQXMLObjectBuilding> TQAutotitleFormat::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQAutotitleFormat>({
        {kElementsTag,
         TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQAutotitleFormatElement::xmlBuilder(), kElementTag)},
        {kParagraphAttributesTag, TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder()},
        {kParagraphStyleTag, TQParagraphStyle::xmlBuilder()},
    });
    return shared;
}

}  // namespace kavrit
