/*
 * Moves index display attributes between their in-memory form and the archive, and hands the index
 * model's part of that work to the index style through a set of hooks. On writing, a copy of the
 * attribute dictionary is made in which heading texts are wrapped and attribute dictionaries get
 * XML names; on reading, a map from key to builder restores the values. The two directions share
 * their key constants and lists, so a key added for one has to be considered for the other. Model
 * text goes through the coder installed in TQStyleModelServices, which is looked up at each write.
 */
#include "model/content/TQIndexModelUtilities.h"

#include "model/content/TQIndexEnums.h"
#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexRecordReferenceFormat.h"

#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

const QString kLevelAttributesKey = QStringLiteral("index-layout-level-attributes");
const QString kLocatorTypeAttributesKey = QStringLiteral("index-locator-type-attributes");
const QString kEntryCharacterAttributesKey = QStringLiteral("character-attributes");

// Used for both wrapping on write and choosing the builder on read. A heading key missing here
// would be neither wrapped nor given a text builder.
constexpr const char* kHeadingKeys[] = {"index-group-numbers-heading", "index-group-symbols-heading",
                                        "index-group-numbers-and-symbols-heading", "index-xref-see-prefix",
                                        "index-xref-see-also-prefix"};
constexpr const char* kReferenceFormatKeys[] = {"index-xref-from-main-format", "index-xref-from-sub-format",
                                                "index-xref-to-main-format", "index-xref-to-sub-format",
                                                "index-xref-to-sub-same-name-format"};

// The level or locator-type dictionaries with their character attributes under XML names.
Ref<Array> translatedEntries(const Array& entries, const TQXMLTagMappings& mapping) {
    // The result has as many entries as the input and in the same order, because an entry's place
    // in the array is kept even when there is nothing to translate in it.
    auto out = Array::make();
    for (const ObjectRef& entry : entries) {
        const auto* d = objectCast<const Dictionary>(entry.get());
        const auto* attributes = d ? d->valueForKey<Dictionary>(kEntryCharacterAttributesKey) : nullptr;
        // Covers an entry that is not a dictionary as well as one with absent or empty character
        // attributes; the same object is then put in the new array without a copy.
        if (!attributes || attributes->isEmpty()) {
            out->addObject(entry);
            continue;
        }
        // The entry is copied before its attributes are replaced, since the original still belongs
        // to the attributes being encoded and must keep its internal names.
        auto translated = makeRef<Dictionary>(*d);
        translated->setObjectForKey(TQTranslatedDictionaryWithMapping(attributes, mapping),
                                    kEntryCharacterAttributesKey);
        out->addObject(translated);
    }
    return out;
}

// Takes the map by value and adds the character attributes builder to it, so callers list only the
// keys special to their kind of entry.
Ref<TQXMLObjectBuilding> entriesBuilder(TQXMLBuilderMap builders) {
    builders.insert(kEntryCharacterAttributesKey, TQStyleModelServices::characterAttributesDictionaryBuilder());
    return TQXMLNSArrayBuilder::builderWithElementBuilder(
        TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders)));
}

// Turns a kind and a raw number into the matching enumeration object, so the index style can ask
// for one through the hook without naming these classes. A new kind needs a case here, or it falls
// through to the null at the end.
ObjectRef enumValue(TQIndexEnumKind kind, std::int32_t value) {
    switch (kind) {
    case TQIndexEnumKind::SortingType: return ObjectRef(TQIndexSortingType::indexSortingTypeWithValue(value));
    case TQIndexEnumKind::NumbersAndSymbolsGroupHandlingType:
        return ObjectRef(
            TQIndexNumbersAndSymbolsGroupHandlingType::indexNumbersAndSymbolsGroupHandlingTypeWithValue(value));
    case TQIndexEnumKind::LayoutType: return ObjectRef(TQIndexLayoutType::indexLayoutTypeWithValue(value));
    case TQIndexEnumKind::LocatorRangeAbbreviationType:
        return ObjectRef(TQIndexLocatorRangeAbbreviationType::indexLocatorAbbreviationTypeWithValue(value));
    }
    return nullptr;
}

// Builds a format from plain element descriptions, keeping their order and giving each element the
// same character attributes. The text of an element is passed on only for FreeText; for other
// types it is dropped, even if the description carries one.
ObjectRef referenceFormat(const std::vector<TQIndexStyleServices::ReferenceFormatElement>& elements,
                          const Ref<const Dictionary>& characterAttributes) {
    TQIndexRecordReferenceFormat::Elements out;
    out.reserve(elements.size());
    for (const auto& e : elements)
        out.push_back(TQIndexRecordReferenceFormatElement::formatElementWithType(
            e.type, characterAttributes.get(),
            e.type == TQIndexRecordReferenceFormatElement::FreeText ? std::optional<QString>(e.text) : std::nullopt));
    return TQIndexRecordReferenceFormat::formatWithElements(std::move(out));
}

}  // namespace

void TQEncodeIndexModelTextWithTag(const AttributedString& text, const QString& tag, std::uint32_t flags,
                                   TQXMLEncoder& coder) {
    // The child is opened and closed whether or not a coder is installed, so the encoder's nesting
    // stays balanced.
    coder.startChildWithTag(tag);
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(text, coder, flags);
    coder.endChild();
}

// Opens no child of its own, unlike TQEncodeIndexModelTextWithTag: the text is written into the
// element the caller has already started.
void TQIndexModelTextEncodingWrapper::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*text_, coder, flags_);
}

Ref<Dictionary> TQDictionaryByConvertingIndexAttributesToEncodableTypes(const Dictionary& attributes) {
    // Values are read from the source and replaced in this copy, so the caller's dictionary keeps
    // its internal names and bare texts. Keys not handled below pass through as they are.
    auto out = makeRef<Dictionary>(attributes);
    // A heading that is missing or is not an attributed text is skipped, so no empty wrapper is
    // added for it.
    for (const char* name : kHeadingKeys)
        if (Ref<const AttributedString> text = refCast<const AttributedString>(attributes.objectForKey(key(name))))
            out->setObjectForKey(makeRef<TQIndexModelTextEncodingWrapper>(std::move(text), 0), key(name));
    const TQXMLTagMappings& characters = TQStyleModelServices::characterAttributeCoding().internalToXML;
    const TQXMLTagMappings& sections = TQStyleModelServices::sectionAttributeCoding().internalToXML;
    if (const auto* d = attributes.valueForKey<Dictionary>(key("index-character-attributes")))
        out->setObjectForKey(TQTranslatedDictionaryWithMapping(d, characters), key("index-character-attributes"));
    if (const auto* d = attributes.valueForKey<Dictionary>(key("index-section-attributes")))
        out->setObjectForKey(TQTranslatedDictionaryWithMapping(d, sections), key("index-section-attributes"));
    // Levels and locator types hold their character attributes one step deeper, inside each entry
    // of an array, and so go through translatedEntries with the same character mapping as the
    // top-level dictionary.
    for (const QString& k : {kLevelAttributesKey, kLocatorTypeAttributesKey})
        if (const auto* entries = attributes.valueForKey<Array>(k))
            out->setObjectForKey(translatedEntries(*entries, characters), k);
    return out;
}

// Builders without settings of their own are made once and entered under many keys. The map is
// built anew on each call, so the caller may change its copy.
TQXMLBuilderMap TQIndexDisplayAttributeXMLBuilders() {
    const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    const Ref<TQXMLObjectBuilding> yesNo = TQBool::xmlBuilder();
    TQXMLBuilderMap map;
    map.insert(key("index-style"), TQIndexStyle::xmlBuilder());
    map.insert(key("index-language"), TQTextLanguage::xmlBuilder());
    map.insert(key("index-sorting-type"), TQIndexSortingType::xmlBuilder());
    map.insert(key("index-group-numbers-and-symbols-group-handling"),
               TQIndexNumbersAndSymbolsGroupHandlingType::xmlBuilder());
    map.insert(key("index-layout-type"), TQIndexLayoutType::xmlBuilder());
    map.insert(key("index-locator-range-abbreviation-type"), TQIndexLocatorRangeAbbreviationType::xmlBuilder());
    map.insert(key("index-group-heading-format"), TQIndexGroupFormat::xmlBuilder());
    for (const char* k : kReferenceFormatKeys) map.insert(key(k), TQIndexRecordReferenceFormat::xmlBuilder());
    for (const char* k :
         {"index-layout-run-in-from-level", "index-layout-last-level-indent", "index-layout-last-level-run-over"})
        map.insert(key(k), number);
    for (const char* k :
         {"index-group-on", "index-group-heading-on-separate-line", "index-heading-on", "index-layout-run-in-first",
          "index-layout-indent-major-records", "index-layout-last-level-indent-on", "index-xref-from-main-capitalize",
          "index-xref-from-sub-capitalize", "index-xref-to-sub-same-name-on"})
        map.insert(key(k), yesNo);
    for (const char* k : {"index-layout-run-in-first-separator", "index-layout-run-in-separator",
                          "index-layout-run-in-seperator-no-locators", "index-locator-prefix",
                          "index-locator-separator", "index-locator-range-separator"})
        map.insert(key(k), string);
    // Headings are written with flags 0 and read with 8, the same step of 8 that lies between the
    // flags 20 and 28 used for index names.
    const Ref<TQXMLObjectBuilding> heading = TQStyleModelServices::modelTextBuilder(8);
    for (const char* k : kHeadingKeys) map.insert(key(k), heading);
    map.insert(key("index-character-attributes"), TQStyleModelServices::characterAttributesDictionaryBuilder());
    const Ref<TQXMLObjectBuilding> paragraph = TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder();
    map.insert(key("index-group-heading-paragraph-attributes"), paragraph);
    map.insert(key("index-paragraph-attributes"), paragraph);
    // The coding is passed as a function and not as a value, so it is fetched when it is needed
    // and not fixed while this map is being built.
    map.insert(key("index-section-attributes"), TQStyleModelServices::attributesDictionaryBuilder(
                                                    [] { return TQStyleModelServices::sectionAttributeCoding(); }));
    // The character attributes key does not appear in these two lists because entriesBuilder adds
    // it to both.
    map.insert(kLevelAttributesKey, entriesBuilder({{QStringLiteral("prefix"), string},
                                                    {QStringLiteral("indent"), number},
                                                    {QStringLiteral("run-over"), number}}));
    map.insert(kLocatorTypeAttributesKey, entriesBuilder({{QStringLiteral("display-separately"), yesNo},
                                                          {QStringLiteral("join-marks-to-ranges"), yesNo},
                                                          {QStringLiteral("sort-priority"), number},
                                                          {QStringLiteral("prefix"), string},
                                                          {QStringLiteral("suffix"), string}}));
    return map;
}

// Fills a complete set of hooks first and hands it over in one call at the end. The enumeration
// and reference format functions are local to this file, so the hooks are the way other code
// reaches them.
void TQInstallIndexStyleServices() {
    TQIndexStyleServices::Hooks hooks;
    hooks.enumValue = &enumValue;
    hooks.defaultGroupFormat = [](const ObjectRef& characterStyle) -> ObjectRef {
        return TQIndexGroupFormat::defaultFormatWithCharacterStyle(characterStyle);
    };
    hooks.referenceFormat = &referenceFormat;
    hooks.encodableAttributes = [](const Dictionary& attributes) -> Ref<const Dictionary> {
        return TQDictionaryByConvertingIndexAttributesToEncodableTypes(attributes);
    };
    hooks.attributeBuilders = &TQIndexDisplayAttributeXMLBuilders;
    TQIndexStyleServices::setHooks(std::move(hooks));
}

}  // namespace kavrit
