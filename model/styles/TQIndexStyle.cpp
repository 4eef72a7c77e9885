/*
 * Holds the default attributes, comparison, copying and XML form of the index style, together with
 * the service functions that make the values it cannot build itself. A new style asks the style
 * set for its default character, paragraph and section styles and builds a full attribute
 * dictionary around them, calling the services for enumerations and formats. Each service looks at
 * its own hook first and falls back to plain numbers, arrays and dictionaries. Writing converts
 * the attributes to encodable values and reading uses the attribute builders, so those two
 * services have to agree on the form of a value. Hooks should be bound before styles are made,
 * because values already stored in a style are not converted afterwards.
 */
#include "model/styles/TQIndexStyle.h"

#include "model/styles/TQPageStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/StringFormat.h"

#include <QChar>

#include <algorithm>

namespace kavrit {

namespace {

// Writing, reading and the round trip on reload share this tag; a change in one place only would
// make the attributes unreadable there.
const QString kAttributesTag = QStringLiteral("attributes");

// Looked up again at each call and not cached, so a service call uses the hooks bound at that
// moment.
const TQIndexStyleServices::Hooks& hooks() { return TQIndexStyleServices::servicesHook().get(); }

QString key(const char* name) { return QString::fromLatin1(name); }

// Without a style the result is an empty dictionary, not null, so callers can dereference it and
// add entries.
Ref<Dictionary> characterAttributes(const ObjectRef& characterStyle) {
    auto d = makeRef<Dictionary>();
    if (characterStyle) d->setObjectForKey(characterStyle, kCharacterStyleKey);
    return d;
}

// The variation entry is set even when there is no character style, so this dictionary is never
// empty, unlike the one it starts from.
Ref<Dictionary> levelCharacterAttributes(const ObjectRef& characterStyle) {
    auto d = characterAttributes(characterStyle);
    d->setObjectForKey(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0)),
                       kCharacterStyleVariationKey);
    return d;
}

// A null value gives an empty dictionary, which keeps the attribute present in the defaults even
// if the style set has no such style.
Ref<Dictionary> oneEntry(const ObjectRef& value, const QString& k) {
    auto d = makeRef<Dictionary>();
    if (value) d->setObjectForKey(value, k);
    return d;
}

// The text gets a closing U+0003, so "Numbers" is stored as eight characters, and code that shows
// or compares the heading has to expect the extra one. The attributes are put in a new dictionary
// for each heading, so headings made from the same source do not share one.
ObjectRef heading(const QString& text, const Ref<const Dictionary>& attributes) {
    return AttributedString::make(text + QChar(0x0003), Ref<Dictionary>(makeRef<Dictionary>(*attributes)));
}

ObjectRef str(const char* s) { return String::with(QString::fromUtf8(s)); }

ObjectRef yesNo(bool v) { return ObjectRef(v ? TQBool::yes() : TQBool::no()); }

// The headings are model texts: compared with the model's comparator, not as plain objects.
bool attributesDeeplyEqual(const Dictionary& a, const Dictionary& b, bool ignoreStyleIDs) {
    // Equal counts make the one-way loop below sufficient. With a = {x} and b = {x, y} the loop
    // alone would find no difference, as it never looks at y.
    if (a.count() != b.count()) return false;
    for (const auto& [k, value] : a)
        if (!TQObjectIsDeeplyEqual(value.get(), b.rawObjectForKey(k), ignoreStyleIDs)) return false;
    return true;
}

// Has the plain function form the style set's factory takes; the constructor it calls generates
// the identifier and the defaults.
Ref<TQStyle> makeDefaultIndexStyle(const QString& name, const TQStyleSet& styleSet) {
    return makeRef<TQIndexStyle>(name, styleSet);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TQIndexStyleServices

Hook<TQIndexStyleServices::Hooks>& TQIndexStyleServices::servicesHook() {
    // A static inside the function is built on the first call, so start-up code in another source
    // file can bind hooks without depending on the order in which globals are initialised.
    static Hook<Hooks> hook("TQIndexStyleServices::hooks");
    return hook;
}

void TQIndexStyleServices::setHooks(Hooks h) { servicesHook().bind(std::move(h)); }

ObjectRef TQIndexStyleServices::enumValue(TQIndexEnumKind kind, std::int32_t value) {
    if (hooks().enumValue) return hooks().enumValue(kind, value);
    return Number::withInt(value);
}

ObjectRef TQIndexStyleServices::defaultGroupFormat(const ObjectRef& characterStyle) {
    if (hooks().defaultGroupFormat) return hooks().defaultGroupFormat(characterStyle);
    return oneEntry(characterStyle, QStringLiteral("character-style"));
}

// Keeps the order of the elements, since the order is the wording of the reference. Without a
// hook, the elements {2}, {4} become an array of two dictionaries with "type" and
// "character-attributes" and no "text".
ObjectRef TQIndexStyleServices::referenceFormat(const std::vector<ReferenceFormatElement>& elements,
                                                const Ref<const Dictionary>& characterAttributes) {
    if (hooks().referenceFormat) return hooks().referenceFormat(elements, characterAttributes);
    auto array = makeRef<Array>();
    for (const ReferenceFormatElement& e : elements) {
        auto d = makeRef<Dictionary>();
        d->setObjectForKey(Number::withInt(e.type), QStringLiteral("type"));
        // Type 0 is the one kind that carries text; for the others the text member is ignored even
        // if it is filled.
        if (e.type == 0) d->setObjectForKey(String::with(e.text), QStringLiteral("text"));
        d->setObjectForKey(characterAttributes, QStringLiteral("character-attributes"));
        array->addObject(d);
    }
    return array;
}

Ref<const Dictionary> TQIndexStyleServices::encodableAttributes(const Dictionary& attributes) {
    if (hooks().encodableAttributes) return hooks().encodableAttributes(attributes);
    return makeRef<Dictionary>(attributes);
}

TQXMLBuilderMap TQIndexStyleServices::attributeBuilders() {
    if (hooks().attributeBuilders) return hooks().attributeBuilders();
    const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    const Ref<TQXMLObjectBuilding> yesNoBuilder = TQBool::xmlBuilder();
    TQXMLBuilderMap map;
    map.insert(key("index-language"), TQTextLanguage::xmlBuilder());
    for (const char* k : {"index-sorting-type", "index-group-numbers-and-symbols-group-handling", "index-layout-type",
                          "index-layout-run-in-from-level", "index-layout-last-level-indent",
                          "index-layout-last-level-run-over", "index-locator-range-abbreviation-type"})
        map.insert(key(k), number);
    for (const char* k :
         {"index-group-on", "index-group-heading-on-separate-line", "index-heading-on", "index-layout-run-in-first",
          "index-layout-indent-major-records", "index-layout-last-level-indent-on", "index-xref-from-main-capitalize",
          "index-xref-from-sub-capitalize", "index-xref-to-sub-same-name-on"})
        map.insert(key(k), yesNoBuilder);
    // The key spelled "seperator" is the same one the defaults set; the two places must keep the
    // same spelling for the value to be found.
    for (const char* k : {"index-layout-run-in-first-separator", "index-layout-run-in-separator",
                          "index-layout-run-in-seperator-no-locators", "index-locator-prefix",
                          "index-locator-separator", "index-locator-range-separator"})
        map.insert(key(k), string);
    return map;
}

// ---------------------------------------------------------------------------------------------
// TQIndexStyle

TQIndexStyle::TQIndexStyle(const QString& name, const QString& styleID, const Dictionary& attributes)
    : TQStyle(name, styleID), attributes_(makeRef<Dictionary>(attributes)) {}

// The defaults are built in a temporary dictionary, which lives until the delegated constructor
// has copied it.
TQIndexStyle::TQIndexStyle(const QString& name, const TQStyleSet& styleSet)
    : TQIndexStyle(name, generateUniqueStyleID(), *defaultAttributesWithStyleSet(styleSet)) {}

// With uniqueID false the copy carries the same identifier as the source, so the two cannot be
// told apart by ID.
TQIndexStyle::TQIndexStyle(const TQIndexStyle& other, bool uniqueID)
    : TQIndexStyle(other.name_, uniqueID ? generateUniqueStyleID() : other.styleID_, *other.attributes_) {}

void TQIndexStyle::installDefaultIndexStyleFactory() {
    TQStyleSet::setDefaultIndexStyleFactory(&makeDefaultIndexStyle);
}

// Builds everything anew at each call, so styles made from the same set do not share an attribute
// dictionary or its level and locator arrays.
Ref<Dictionary> TQIndexStyle::defaultAttributesWithStyleSet(const TQStyleSet& styleSet) {
    using Element = TQIndexStyleServices::ReferenceFormatElement;
    const ObjectRef characterStyle = styleSet.getDefaultCharacterStyle(true);
    const ObjectRef paragraphStyle = styleSet.getDefaultParagraphStyle(true);
    const ObjectRef sectionStyle = styleSet.getDefaultSectionStyle(true);
    const Ref<const Dictionary> chars = characterAttributes(characterStyle);
    const Ref<const Dictionary> levelChars = levelCharacterAttributes(characterStyle);
    // All the reference formats below use the plain character attributes; the ones with the
    // variation entry go to the first level and the first locator type.
    auto format = [&](std::vector<Element> elements) { return TQIndexStyleServices::referenceFormat(elements, chars); };

    auto levels = makeRef<Array>();
    {
        // Only the first level gets explicit values. The loop then starts at 1 and adds nine
        // separate empty dictionaries, which makes ten entries, so an index from 0 to 9 finds a
        // dictionary.
        auto first = makeRef<Dictionary>();
        first->setObjectForKey(levelChars, QStringLiteral("character-attributes"));
        first->setObjectForKey(String::with(QString()), QStringLiteral("prefix"));
        first->setObjectForKey(Number::withInt(18), QStringLiteral("indent"));
        first->setObjectForKey(Number::withInt(36), QStringLiteral("run-over"));
        levels->addObject(first);
        for (int i = 1; i < 10; ++i) levels->addObject(makeRef<Dictionary>());
    }
    auto locators = makeRef<Array>();
    // The position in the array is the locator type, and the sort priority starts out equal to it:
    // entry 5 has priority 5 and the suffix " passim". Inserting an entry in the middle would
    // shift the types after it.
    for (int type = 0; type < 12; ++type) {
        auto entry = makeRef<Dictionary>();
        entry->setObjectForKey(yesNo(false), QStringLiteral("display-separately"));
        entry->setObjectForKey(yesNo(true), QStringLiteral("join-marks-to-ranges"));
        entry->setObjectForKey(Number::withInt(type), QStringLiteral("sort-priority"));
        entry->setObjectForKey(String::with(QString()), QStringLiteral("prefix"));
        // Types 2, 5 and 6 have a suffix. "ft" has no leading space and so joins the number
        // directly, while " passim" and " ff" bring their own.
        const char* suffix = type == 2 ? "ft" : type == 5 ? " passim" : type == 6 ? " ff" : "";
        entry->setObjectForKey(str(suffix), QStringLiteral("suffix"));
        // The other eleven entries have no character attributes at all, so code that reads them
        // must expect the key to be absent.
        if (type == 0) entry->setObjectForKey(levelChars, QStringLiteral("character-attributes"));
        locators->addObject(entry);
    }

    // The reference formats set below read as element lists. For a sub-record, {0 " ("}, {1}, {0
    // ")"}, {4} puts the reference body in parentheses and then ends the text. Spaces and
    // punctuation belong to the texts themselves, as in "see " or "; ", and nothing here adds more
    // around them.
    auto d = makeRef<Dictionary>();
    auto set = [&](const char* k, ObjectRef v) { d->setObjectForKey(std::move(v), key(k)); };
    auto enumValue = [](TQIndexEnumKind kind, int v) { return TQIndexStyleServices::enumValue(kind, v); };
    set("index-language", TQTextLanguage::noneLanguage());
    set("index-sorting-type", enumValue(TQIndexEnumKind::SortingType, 1));
    set("index-group-on", yesNo(true));
    set("index-group-heading-format", TQIndexStyleServices::defaultGroupFormat(characterStyle));
    set("index-group-heading-paragraph-attributes", oneEntry(paragraphStyle, xml_paragraph_style));
    set("index-group-heading-on-separate-line", yesNo(true));
    set("index-group-numbers-and-symbols-group-handling",
        enumValue(TQIndexEnumKind::NumbersAndSymbolsGroupHandlingType, 4));
    set("index-group-numbers-heading", heading(QStringLiteral("Numbers"), chars));
    set("index-group-symbols-heading", heading(QStringLiteral("Symbols"), chars));
    set("index-group-numbers-and-symbols-heading", heading(QStringLiteral("Numbers & Symbols"), chars));
    set("index-heading-on", yesNo(true));
    set("index-character-attributes", makeRef<Dictionary>(*chars));
    set("index-section-attributes", oneEntry(sectionStyle, kSectionStyleKey));
    set("index-paragraph-attributes", oneEntry(paragraphStyle, xml_paragraph_style));
    set("index-layout-type", enumValue(TQIndexEnumKind::LayoutType, 0));
    set("index-layout-run-in-first", yesNo(false));
    set("index-layout-run-in-first-separator", str(", "));
    set("index-layout-run-in-from-level", Number::withInt(0));
    set("index-layout-indent-major-records", yesNo(false));
    set("index-layout-run-in-separator", str("; "));
    set("index-layout-run-in-seperator-no-locators", str(": "));
    set("index-layout-level-attributes", levels);
    set("index-layout-last-level-indent-on", yesNo(false));
    set("index-layout-last-level-indent", Number::withInt(54));
    set("index-layout-last-level-run-over", Number::withInt(36));
    set("index-xref-see-prefix", heading(QStringLiteral("see "), chars));
    set("index-xref-see-also-prefix", heading(QStringLiteral("see also "), chars));
    set("index-xref-from-main-format", format({{0, QStringLiteral(". ")}, {1, {}}, {4, {}}}));
    set("index-xref-from-main-capitalize", yesNo(true));
    set("index-xref-from-sub-format", format({{0, QStringLiteral(" (")}, {1, {}}, {0, QStringLiteral(")")}, {4, {}}}));
    set("index-xref-from-sub-capitalize", yesNo(false));
    set("index-xref-to-main-format", format({{2, {}}, {4, {}}}));
    set("index-xref-to-sub-format", format({{3, {}}, {0, QStringLiteral(":")}, {2, {}}, {4, {}}}));
    set("index-xref-to-sub-same-name-on", yesNo(true));
    set("index-xref-to-sub-same-name-format", format({{0, QStringLiteral("under ")}, {3, {}}, {4, {}}}));
    set("index-locator-range-abbreviation-type", enumValue(TQIndexEnumKind::LocatorRangeAbbreviationType, 3));
    set("index-locator-prefix", str(" "));
    set("index-locator-separator", str(", "));
    set("index-locator-range-separator", str("-"));
    set("index-locator-type-attributes", locators);
    return d;
}

// Refills the existing dictionary instead of replacing it, so whoever holds the Ref from
// attributes() sees the new content.
void TQIndexStyle::setAttributes(const Dictionary& attributes) {
    // A copy first: the argument may be the style's own dictionary.
    const Dictionary copy = attributes;
    attributes_->removeAllObjects();
    attributes_->addEntriesFromDictionary(copy);
}

// Walks the list of display keys, not the overrides, which is how foreign keys are left out. A key
// missing from the overrides keeps its present value, so this can change an attribute but not
// remove one.
void TQIndexStyle::applyOverrides(const Dictionary& overrides) {
    for (const QString& k : allIndexDisplayAttributeKeys())
        if (ObjectRef value = overrides.objectForKey(k)) attributes_->setObjectForKey(value, k);
}

// The checks run from cheap to costly: identity, class, name, ID and then the attributes. ignoreID
// also reaches into the attributes, so styles referred to there are compared without their IDs as
// well.
bool TQIndexStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQIndexStyle*>(&other);
    if (!o) return false;
    if (!ignoreName && name_ != o->name_) return false;
    if (!ignoreID && styleID_ != o->styleID_) return false;
    return attributesDeeplyEqual(*attributes_, *o->attributes_, ignoreID);
}

bool TQIndexStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQIndexStyle*>(&other);
    return o && isEqualToStyle(*o, {.ignoreID = ignoreStyleIDs});
}

// Compares before assigning, because the answer tells the caller whether anything was changed. A
// style of another class is refused with false and leaves this one untouched.
bool TQIndexStyle::applyStyle(const TQStyle& style) {
    const auto* o = dynamic_cast<const TQIndexStyle*>(&style);
    if (!o || isEqualToStyle(*o, TQStyleComparison{})) return false;
    setName(o->name_);
    setStyleID(o->styleID_);
    setAttributes(*o->attributes_);
    return true;
}

// Hands over the whole dictionary, so no attribute that refers to a style has to be listed here.
void TQIndexStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const {
    TQAddRelatedStylesOfObjectToStyleSet(attributes_.get(), styleSet);
}

// Writes the attributes to an archive and reads them back in the given environment, so that the
// values are rebuilt there. The extra root dictionary gives the attributes a tag of their own, for
// which the nested builder is registered.
void TQIndexStyle::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    const Dictionary root{{kAttributesTag, TQIndexStyleServices::encodableAttributes(*attributes_)}};
    const ObjectRef read = TQStyleModelServices::archiveRoundTrip(
        root,
        TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{kAttributesTag,
              TQXMLDictionaryBuilder::builderWithElementBuilders(TQIndexStyleServices::attributeBuilders())}}),
        &environment);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    const auto* attributes = dictionary ? dictionary->valueForKey<Dictionary>(kAttributesTag) : nullptr;
    // What was not read back (nothing at all, or values the installed builders do not know) keeps
    // its old value rather than leaving the style without it.
    if (!attributes) return;
    // Starts from the old entries and lays the reloaded ones over them; the reverse order would
    // bring the old values back. The style then points to a new dictionary, so a Ref taken from
    // attributes() earlier still shows the old one, unlike after setAttributes.
    auto reloaded = makeRef<Dictionary>(*attributes_);
    reloaded->addEntriesFromDictionary(*attributes);
    attributes_ = reloaded;
}

QString TQIndexStyle::description() const {
    return TQFormat(QStringLiteral("%1 ID:%2"), Object::description(), styleID_);
}

// The tags written here must match those in pooledObjectXMLBuilder, which supplies the builders
// for reading them.
void TQIndexStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    encodeNameAndIDWithTQXMLCoder(coder);
    coder.encodeObjectWithTag(TQIndexStyleServices::encodableAttributes(*attributes_).get(), kAttributesTag);
}

// A missing name or ID becomes an empty string and missing attributes an empty dictionary. The
// defaults are not filled in here, as that would need a style set.
Ref<TQIndexStyle> TQIndexStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto string = [&](const QString& k) {
        const ObjectRef o = coder.decodeObjectForKey(k);
        const auto* s = objectCast<const String>(o.get());
        return s ? s->string() : QString();
    };
    const auto* attributes = objectCast<const Dictionary>(coder.decodeObjectForKey(kAttributesTag).get());
    return matchInContextAs(makeRef<TQIndexStyle>(string(kTQStyleXMLNameTag), string(kTQStyleXMLUniqueIDTag),
                                                  attributes ? *attributes : Dictionary()));
}

// Made once and shared by later calls.
Ref<TQXMLObjectBuilding> TQIndexStyle::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexStyle>({
        {kTQStyleXMLNameTag, TQXMLNSStringBuilder::builder()},
        {kTQStyleXMLUniqueIDTag, TQXMLNSStringBuilder::builder()},
        // The builders installed when the style is read, not when the builder was made.
        {kAttributesTag, TQStyleModelServices::attributesDictionaryBuilder([] {
             return TQStyleModelServices::AttributeCoding{{}, {}, TQIndexStyleServices::attributeBuilders()};
         })},
    });
    return shared;
}

}  // namespace kavrit
