/*
 * Keeps a paragraph's formatting as one dictionary from override key to value, and makes, changes,
 * compares, describes and codes styles built on it. A single table gives each key its XML builder
 * and its default, and the constructor fills absent keys from it. The factory functions go through
 * allocate, where a bound hook may supply a subclass. Attribute setters mark a rendering change
 * and drop the cached hyphenator and keep options, which are derived data under a lock of their
 * own. Decoding checks the kind of linked objects before a style is allocated and matched in its
 * context.
 */
#include "model/styles/TQParagraphStyle.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQStyleContext.h"
#include "model/styles/TQStyleSet.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/Log.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/StringFormat.h"

#include <QStringList>

#include <algorithm>

namespace kavrit {

namespace {

// These two tags carry the linked style and the next name in plain form, beside the optional form
// stored under the override keys. Encoding writes both forms when there is a value; decoding turns
// to the plain one only when the optional is absent.
const QString kXMLAssociatedCharacterStyle = QStringLiteral("associated-character-style");
const QString kXMLNextStyleName = QStringLiteral("next-style-name");
// Not an element of the paragraph style itself: it is the key under which
// reloadInternalsWithEnvironment hands the character style to the reloader and first looks for the
// answer.
const QString kXMLCharacterStyle = QStringLiteral("character-style");

// Converts to ObjectRef so that a captureless lambda returning the result fits the table's
// makeDefault pointer.
ObjectRef enumValue(const TQEnum* instance) { return ObjectRef(instance); }

template <class T>
Ref<TQXMLObjectBuilding> builderOf() {
    return T::xmlBuilder();
}
Ref<TQXMLObjectBuilding> stringBuilder() { return TQXMLNSStringBuilder::builder(); }
Ref<TQXMLObjectBuilding> numberBuilder() { return TQXMLNSNumberBuilder::builder(); }
// The optional holds a style reference, not the character style's full content.
Ref<TQXMLObjectBuilding> optionalCharacterStyleBuilder() {
    return TQOptional::xmlBuilderWithObjectBuilder(TQStyle::styleReferenceXMLBuilder());
}
Ref<TQXMLObjectBuilding> optionalStringBuilder() { return TQOptional::xmlBuilderWithObjectBuilder(stringBuilder()); }

ObjectRef floatZero() { return TQFloat::floatWithNumber(0); }
ObjectRef no() { return enumValue(TQBool::no()); }
ObjectRef nothing() { return TQOptional::optionalWithObjectOrNil(nullptr); }

// One row per paragraph override key, in the key group's order: the builder of its XML element and
// its default.
struct ParagraphAttribute {
    // The address of the key rather than a copy, because a QString cannot be a member of a
    // constexpr table such as this one.
    const QString* key;
    Ref<TQXMLObjectBuilding> (*xmlBuilder)();
    // A function rather than a stored object, so nothing is created until a dictionary of defaults
    // is built.
    ObjectRef (*makeDefault)();
};

// A new paragraph key needs a row here for its builder and default, a place in the key group that
// decoding walks, and a line in encodeAsPooledObjectWithTQXMLCoder, which names its keys itself.
// Changing a default also changes what a document lacking that element reads as, since the
// constructor fills the gap from here.
constexpr ParagraphAttribute kParagraphAttributes[] = {
    {&xml_alignment, builderOf<TQParagraphAlignment>,
     [] { return enumValue(TQParagraphAlignment::alignmentWithValue(0)); }},
    {&xml_margins, builderOf<TQParagraphMargins>, [] { return ObjectRef(TQParagraphMargins::margins()); }},
    {&xml_tab_stops, builderOf<TQTabGroup>, [] { return ObjectRef(TQParagraphStyle::defaultTabGroup()); }},
    {&xml_line_spacing, builderOf<TQLineSpacing>, [] { return ObjectRef(TQLineSpacing::defaultLineSpacing()); }},
    {&xml_space_above, builderOf<TQFloat>, floatZero},
    {&xml_space_below, builderOf<TQFloat>, floatZero},
    {&xml_space_above_top, builderOf<TQBool>, no},
    {&xml_whitespace_compression_limit, builderOf<TQFloat>, [] { return ObjectRef(TQFloat::floatWithNumber(100)); }},
    {&xml_x_associated_character_style, optionalCharacterStyleBuilder, nothing},
    {&xml_x_next_style_name, optionalStringBuilder, nothing},
    {&xml_keep_lines_together, builderOf<TQBool>, no},
    {&xml_keep_line_together_type, builderOf<TQKeepLinesType>,
     [] { return enumValue(TQKeepLinesType::keepLinesTypeWithValue(0)); }},
    {&xml_keep_first_lines_count, numberBuilder, [] { return ObjectRef(Number::withInt(1)); }},
    {&xml_keep_last_lines_count, numberBuilder, [] { return ObjectRef(Number::withInt(1)); }},
    {&xml_keep_next_lines_count, numberBuilder, [] { return ObjectRef(Number::withInt(0)); }},
    {&xml_hyphenate, builderOf<TQBool>, no},
    {&xml_hyphenation_dictionary_name, stringBuilder, [] { return ObjectRef(String::with(QStringLiteral(""))); }},
    {&xml_use_custom_min_values, builderOf<TQBool>, no},
    {&xml_custom_min_word_length, numberBuilder, [] { return ObjectRef(Number::withInt(5)); }},
    {&xml_custom_min_before_hyphen, numberBuilder, [] { return ObjectRef(Number::withInt(2)); }},
    {&xml_custom_min_after_hyphen, numberBuilder, [] { return ObjectRef(Number::withInt(2)); }},
    {&xml_hyphenation_zone, builderOf<TQFloat>, floatZero},
    {&xml_hyphenation_limit, numberBuilder, [] { return ObjectRef(Number::withInt(3)); }},
};

// Gives a new dictionary on each call, so a caller of defaultAttributes never holds the shared one
// that the styles are filled from.
Ref<Dictionary> makeDefaultAttributes() {
    auto d = Dictionary::make();
    for (const ParagraphAttribute& attribute : kParagraphAttributes)
        d->setObjectForKey(attribute.makeDefault(), *attribute.key);
    return d;
}

// The defaults ensureAttributes fills from; the values are immutable, so styles may share them.
const Dictionary& sharedDefaultAttributes() {
    // Built once, on the first call; C++ makes the initialisation of a local static thread-safe.
    static const Ref<const Dictionary> shared = makeDefaultAttributes();
    return *shared;
}

// Keeps foreign keys out of a style when applyOverridesFromDictionary is given a dictionary with
// mixed content.
bool isOverrideKey(const QString& key) { return TQAttributeKeyGroupContains(allParagraphOverrideKeys(), key); }

// ---- Reading attribute values, whatever kind of value a paragraph was given ----

double doubleOf(const Object* value, double fallback = 0) {
    // A null pointer fails both casts, so an absent key ends at the fallback just as a value of
    // another kind does.
    if (const auto* f = dynamic_cast<const TQFloat*>(value)) return f->number();
    if (const auto* n = dynamic_cast<const Number*>(value)) return n->doubleValue();
    return fallback;
}

// Reads enums as well as numbers, so a keep-lines type can be compared with 1 whether it is held
// as a TQKeepLinesType or as a plain Number.
std::int64_t integerOf(const Object* value, std::int64_t fallback = 0) {
    if (const auto* n = dynamic_cast<const Number*>(value)) return n->intValue();
    if (const auto* e = dynamic_cast<const TQEnum*>(value)) return e->value();
    return fallback;
}

bool boolOf(const Object* value) {
    if (const auto* b = dynamic_cast<const TQBool*>(value)) return b->boolValue();
    if (const auto* n = dynamic_cast<const Number*>(value)) return n->boolValue();
    return false;
}

QString stringOf(const Object* value) {
    if (const auto* s = dynamic_cast<const String*>(value)) return s->string();
    return QString();
}

// What an optional holds, or the value itself when it is no optional.
const Object* unwrapped(const Object* value) {
    // An empty optional gives null, which callers then treat like a missing value. The pointer is
    // borrowed and lasts only as long as the optional keeps its object.
    if (const auto* optional = dynamic_cast<const TQOptional*>(value)) return optional->object().get();
    return value;
}

// A character style, else nothing: outside input must not put another kind of object here.
ObjectRef characterStyleOrNothing(const ObjectRef& object) {
    // The conditional covers the whole test: a null object, an object that is no style and a style
    // of another kind all give an empty reference.
    const auto* style = dynamic_cast<const TQStyle*>(object.get());
    return style && style->styleKind() == TQStyleKind::Character ? object : ObjectRef();
}

ObjectRef stringOrNothing(const ObjectRef& object) {
    return dynamic_cast<const String*>(object.get()) ? object : ObjectRef();
}

// The English text itself goes to the lookup, so rewording a string in summery also changes what
// is looked up.
QString localized(const char* english) { return TQEnumLocalizedString(english); }

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

Hook<TQParagraphStyle::CharacterAttributesReloader>& TQParagraphStyle::characterAttributesReloaderHook() {
    // A local static exists from the first call on, so other files can bind the hook during their
    // own static initialisation, whatever order that runs in.
    static Hook<CharacterAttributesReloader> hook("TQParagraphStyle::characterAttributesReloader");
    return hook;
}

// Without a bound reloader, reloadInternalsWithEnvironment cannot move the associated character
// style to the new environment; it logs this and keeps the present one.
void TQParagraphStyle::setCharacterAttributesReloader(CharacterAttributesReloader newReloader) {
    characterAttributesReloaderHook().bind(std::move(newReloader));
}

Hook<TQParagraphStyle::ConcreteSubclass>& TQParagraphStyle::concreteSubclassHook() {
    static Hook<ConcreteSubclass> hook("TQParagraphStyle::concreteSubclass");
    return hook;
}

// Bind this before any style is made. The shared system and default styles are allocated once and
// keep the class they got then, so a later binding affects only styles made after it.
void TQParagraphStyle::setConcreteSubclass(ConcreteSubclass newConcreteSubclass) {
    concreteSubclassHook().bind(std::move(newConcreteSubclass));
}

// Works on a copy of the given dictionary, so later changes by the caller do not reach the style.
// Null means no values of its own, and ensureAttributes then supplies every default.
TQParagraphStyle::TQParagraphStyle(const QString& name, const QString& styleID, const QString& shortcut,
                                   const Dictionary* attributes)
    : TQStyle(name, styleID), shortcut_(shortcut),
      attributes_(attributes ? makeRef<Dictionary>(*attributes) : Dictionary::make()) {
    ensureAttributes();
}

TQParagraphStyle::~TQParagraphStyle() = default;

Ref<TQParagraphStyle> TQParagraphStyle::allocate(const QString& name, const QString& styleID, const QString& shortcut,
                                                 const Dictionary* attributes) {
    // Falls through to the plain class in two cases: no hook is bound, or the hook returns null
    // for these arguments.
    if (const ConcreteSubclass& make = concreteSubclassHook().get())
        if (Ref<TQParagraphStyle> style = make(name, styleID, shortcut, attributes)) return style;
    return makeRef<TQParagraphStyle>(name, styleID, shortcut, attributes);
}

Ref<TQParagraphStyle> TQParagraphStyle::make(const QString& name, const QString& styleID, const QString& shortcut,
                                             const Dictionary* attributes) {
    return allocate(name, styleID, shortcut, attributes);
}

// Copies name, shortcut and attributes in either case. With uniqueID false the copy also carries
// the same style ID, so the two objects stand for the same style; with true it becomes a style of
// its own.
Ref<TQParagraphStyle> TQParagraphStyle::withParagraphStyleUniqueID(const TQParagraphStyle& style, bool uniqueID) {
    return allocate(style.name_, uniqueID ? generateUniqueStyleID() : style.styleID_, style.shortcut_,
                    style.attributes_.get());
}

Ref<TQParagraphStyle> TQParagraphStyle::withParagraphStyleName(const QString& name) {
    return allocate(name, generateUniqueStyleID(), QStringLiteral(""), nullptr);
}

// The name is the same fixed text for every converted style, so only the generated ID tells two of
// them apart.
Ref<TQParagraphStyle> TQParagraphStyle::withNSParagraphStyleIntendedFrameWidth(const TQPlatformParagraphStyle& style,
                                                                               double width) {
    const Ref<Dictionary> attributes = attributesWithNSParagraphStyleIntendedFrameWidth(style, width);
    return allocate(QStringLiteral("paragraph style"), generateUniqueStyleID(), QStringLiteral(""), attributes.get());
}

// ---- Class side ---------------------------------------------------------------------------------

Ref<const Dictionary> TQParagraphStyle::defaultAttributes() { return makeDefaultAttributes(); }

Ref<const TQTabGroup> TQParagraphStyle::defaultTabGroup() {
    TQTabGroup::Tabs tabs;
    tabs.reserve(40);
    // Counting from 1 puts the first tab at 30 points and not at 0; the fortieth lies at 30 * 40 =
    // 1200. The last argument numbers them 1 to 40.
    for (std::uint64_t i = 1; i <= 40; ++i)
        tabs.push_back(makeRef<TQTab>(TQTabType::regularTab(), 30.0 * static_cast<double>(i), u'.',
                                      TQTabLeaderType::tabLeaderTypeWithValue(0), i));
    return makeRef<TQTabGroup>(std::move(tabs));
}

// Uses its fixed name as the style ID too, so the ID does not depend on the generator. Callers get
// one shared, changeable object: a change made through one reference shows for all of them.
Ref<TQParagraphStyle> TQParagraphStyle::systemParagraphStyle() {
    static const Ref<TQParagraphStyle> shared =
        allocate(kSystemParagraphStyleName, kSystemParagraphStyleName, QStringLiteral(""), nullptr);
    return shared;
}

Ref<TQParagraphStyle> TQParagraphStyle::annotationParagraphStyle() { return systemParagraphStyle(); }

Ref<TQParagraphStyle> TQParagraphStyle::defaultParagraphStyle() {
    // A copy taken from the system style on the first call, with an ID generated at that moment.
    // Later changes to the system style do not reach it.
    static const Ref<TQParagraphStyle> shared = withParagraphStyleUniqueID(*systemParagraphStyle(), true);
    return shared;
}

Ref<Dictionary>
TQParagraphStyle::attributesWithNSParagraphStyleIntendedFrameWidth(const TQPlatformParagraphStyle& style,
                                                                   double width) {
    // Starts from the defaults because the platform style supplies only alignment, margins, tab
    // stops and line spacing; the other keys, such as hyphenation and keep options, stay at their
    // default values.
    auto attributes = makeRef<Dictionary>(sharedDefaultAttributes());
    const bool rightToLeft = style.baseWritingDirectionIsRightToLeft;

    // The stored alignment follows the reading direction while the platform's left and right do
    // not. Left is therefore 0 in left-to-right text but 2 in right-to-left text, and right is the
    // reverse. Centre is 1 and justified 3 in both directions. An unknown value is logged and
    // stays at 0.
    std::int32_t alignment = 0;  // start
    switch (style.alignment) {
    case TQPlatformParagraphStyle::kLeft: alignment = rightToLeft ? 2 : 0; break;
    case TQPlatformParagraphStyle::kRight: alignment = rightToLeft ? 0 : 2; break;
    case TQPlatformParagraphStyle::kCenter: alignment = 1; break;
    case TQPlatformParagraphStyle::kJustified: alignment = 3; break;
    case TQPlatformParagraphStyle::kNatural: alignment = 0; break;
    default: TQLog_imp(1, QStringLiteral("Unknown alignment value")); break;
    }
    attributes->setObjectForKey(enumValue(TQParagraphAlignment::alignmentWithValue(alignment)), xml_alignment);

    double start = 0, end = 0, indent = 0;
    const double head = style.headIndent;
    const double first = style.firstLineHeadIndent;
    const double tail = style.tailIndent;
    // Equal indents beyond half the width count as no margins at all: at width 400, head and first
    // both 250 leave start, end and indent at 0. With head 250 and first 260 the values are taken
    // over.
    if (!(head == first && head > width / 2)) {
        start = head;
        indent = first;
        // A positive tail is measured from the leading edge, and zero or a negative one from the
        // trailing edge. At width 400, a tail of 380 gives 400 - 380 = 20 and a tail of -30 gives
        // 0 + 30 = 30. A tail of 450 would give -50 and is held at 0.
        end = std::max(0.0, (tail > 0 ? width : 0.0) - tail);
    }
    attributes->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);

    // Without platform tab stops the default group of forty tabs stays in place; with at least
    // one, the new group replaces it entirely.
    if (!style.tabStops.empty()) {
        // No tab may lie before the text begins on either kind of line. With start 20 and indent
        // 40, a stop at 25 moves to 40 and one at 100 stays.
        const double least = std::max(start, indent);
        TQMutableTabGroup tabs;
        for (const TQPlatformParagraphStyle::TabStop& stop : style.tabStops) {
            // Regular is the starting choice and also serves stop types without a case of their
            // own. Only a decimal tab replaces the full stop by the default alignment character.
            const TQTabType* type = TQTabType::regularTab();
            char16_t character = u'.';
            switch (stop.type) {
            case TQPlatformParagraphStyle::kDecimalTab:
                type = TQTabType::decimalTab();
                character = TQTab::defaultAlignmentCharacter();
                break;
            case TQPlatformParagraphStyle::kRightTab: type = TQTabType::oppositeTab(); break;
            case TQPlatformParagraphStyle::kCenterTab: type = TQTabType::centerTab(); break;
            default: break;
            }
            tabs.addTab(
                TQTab(type, std::max(least, stop.location), character, TQTabLeaderType::tabLeaderTypeWithValue(0), 0));
        }
        attributes->setObjectForKey(tabs.immutableTabGroup(), xml_tab_stops);
    }

    // Only a positive height that is both minimum and maximum fixes the line: 18 and 18 give
    // TQLineSpacing(1, 18). A range such as 12 to 18, or no limits, gives TQLineSpacing(0, 1.0).
    if (style.maximumLineHeight > 0 && style.maximumLineHeight == style.minimumLineHeight)
        attributes->setObjectForKey(makeRef<TQLineSpacing>(1, style.maximumLineHeight), xml_line_spacing);
    else
        attributes->setObjectForKey(makeRef<TQLineSpacing>(0, 1.0), xml_line_spacing);
    return attributes;
}

Ref<TQXMLObjectBuilding> TQParagraphStyle::xmlBuilder() { return styleReferenceXMLBuilder(); }

// Adds to the override keys the name, ID and shortcut elements and the two plain link elements,
// which withTQXMLCoder also asks the decoder for. A tag read there should have its builder here.
Ref<TQXMLObjectBuilding> TQParagraphStyle::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = [] {
        TQXMLBuilderMap builders = overrideAttributeXMLBuilders();
        builders.insert(kTQStyleXMLNameTag, stringBuilder());
        builders.insert(kTQStyleXMLUniqueIDTag, stringBuilder());
        builders.insert(kTQStyleXMLShortcutTag, stringBuilder());
        builders.insert(kXMLNextStyleName, stringBuilder());
        builders.insert(kXMLAssociatedCharacterStyle, styleReferenceXMLBuilder());
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQParagraphStyle>(std::move(builders)));
    }();
    return shared;
}

// The attribute key doubles as the element name, so renaming a key changes the XML format.
TQXMLBuilderMap TQParagraphStyle::overrideAttributeXMLBuilders() {
    TQXMLBuilderMap builders;
    for (const ParagraphAttribute& attribute : kParagraphAttributes)
        builders.insert(*attribute.key, attribute.xmlBuilder());
    return builders;
}

Ref<TQParagraphStyle> TQParagraphStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // Only elements that were found are stored. An absent one must stay out of the dictionary
    // rather than go in as null, so that the constructor fills in its default.
    auto values = Dictionary::make();
    for (const QString& key : allParagraphOverrideKeys())
        if (ObjectRef value = coder.decodeObjectForKey(key)) values->setObjectForKey(std::move(value), key);

    // What the optionals hold must be of the right kind; anything else reads as nothing.
    if (const auto* optional = values->valueForKey<TQOptional>(xml_x_associated_character_style))
        values->setObjectForKey(TQOptional::optionalWithObjectOrNil(characterStyleOrNothing(optional->object())),
                                xml_x_associated_character_style);
    else
        values->setObjectForKey(TQOptional::optionalWithObjectOrNil(
                                    characterStyleOrNothing(coder.decodeObjectForKey(kXMLAssociatedCharacterStyle))),
                                xml_x_associated_character_style);
    // Like the character style above: the optional wins, and the plain element is used only when
    // there is none. Either way a new optional is stored, empty if the content is no string.
    if (const auto* optional = values->valueForKey<TQOptional>(xml_x_next_style_name))
        values->setObjectForKey(TQOptional::optionalWithObjectOrNil(stringOrNothing(optional->object())),
                                xml_x_next_style_name);
    else
        values->setObjectForKey(
            TQOptional::optionalWithObjectOrNil(stringOrNothing(coder.decodeObjectForKey(kXMLNextStyleName))),
            xml_x_next_style_name);

    // A missing element or one that is no string gives a null QString, so reading goes on without
    // a name, ID or shortcut.
    auto text = [&](const QString& tag) { return stringOf(coder.decodeObjectForKey(tag).get()); };
    const Ref<TQParagraphStyle> style =
        allocate(text(kTQStyleXMLNameTag), text(kTQStyleXMLUniqueIDTag), text(kTQStyleXMLShortcutTag), values.get());
    return matchInContextAs<TQParagraphStyle>(style);
}

// ---- Fields -------------------------------------------------------------------------------------

void TQParagraphStyle::setShortcut(const QString& shortcut) {
    // Unlike the attribute setters, this neither marks a rendering change nor clears the caches.
    if (shortcut_ != shortcut) shortcut_ = shortcut;
}

void TQParagraphStyle::setAttributeForKey(ObjectRef value, const QString& key) {
    // An equal value ends here: no rendering change is marked, the caches survive and the style
    // keeps the object it already had. Code that must swap in an equal but different object has to
    // write to the dictionary itself, as reloadInternalsWithEnvironment does.
    if (TQObjectsOrNilsEqual(attributes_->rawObjectForKey(key), value.get())) return;
    attributes_->setObjectForKey(std::move(value), key);
    markRenderingChanged();
    // The cached hyphenator and keep options come from the attributes, so they must not outlive a
    // change to any of them.
    clearCache();
}

// Replaces everything with a copy, and marks a rendering change even if the content is equal.
// Defaults are not filled in here, so the dictionary should be a full set, such as the one
// applyStyle takes from another style.
void TQParagraphStyle::setAttributes(const Dictionary& attributes) {
    attributes_ = makeRef<Dictionary>(attributes);
    markRenderingChanged();
    clearCache();
}

// Adds only what is absent; a value already given is never replaced, even if it is of an
// unexpected kind.
void TQParagraphStyle::ensureAttributes() {
    for (const auto& [key, value] : sharedDefaultAttributes())
        if (!attributes_->containsKey(key)) attributes_->setObjectForKey(value, key);
}

// Collects without removing anything. The style holds a value for each default key, so an override
// that is absent compares as null against that value and is not listed. The result follows
// key-group order, not that of the dictionary.
std::vector<QString> TQParagraphStyle::collectRedundentOverrideKeys(const Dictionary& paragraphAttributes) const {
    std::vector<QString> keys;
    for (const QString& key : allParagraphOverrideKeys())
        if (TQObjectsOrNilsEqual(paragraphAttributes.rawObjectForKey(key), attributes_->rawObjectForKey(key)))
            keys.push_back(key);
    return keys;
}

void TQParagraphStyle::applyOverridesFromDictionary(const Dictionary& overrides) {
    // The bracket joins the single changes into one modification. Each value still passes through
    // setAttributeForKey, so overrides equal to the present values mark nothing.
    startModification();
    for (const auto& [key, value] : overrides)
        if (isOverrideKey(key)) setAttributeForKey(value, key);
    endModification();
}

bool TQParagraphStyle::isEqualToParagraphStyle(const TQParagraphStyle& other,
                                               const TQStyleComparison& comparison) const {
    // Identity and the short string fields are tested before the dictionaries, whose comparison
    // costs the most. The attributes are compared whatever the flags say.
    if (&other == this) return true;
    if (!comparison.ignoreName && name_ != other.name_) return false;
    if (!comparison.ignoreID && styleID_ != other.styleID_) return false;
    if (!comparison.ignoreShortcut && shortcut_ != other.shortcut_) return false;
    return attributes_->isEqual(*other.attributes_);
}

bool TQParagraphStyle::isEqualToParagraphStyle(const TQParagraphStyle& other, bool ignoreName, bool ignoreID,
                                               bool ignoreShortcut) const {
    return isEqualToParagraphStyle(other,
                                   {.ignoreName = ignoreName, .ignoreID = ignoreID, .ignoreShortcut = ignoreShortcut});
}

// ---- Caches -------------------------------------------------------------------------------------

void TQParagraphStyle::clearCache() {
    // Both cache fields are cleared under one lock, so no reader finds a new hyphenator state
    // beside old keep options while this runs.
    const std::lock_guard guard(cacheLock_);
    cacheHyphenator_.reset();
    cacheKeepOptions_ = kNoCachedKeepOptions;
}

// Returns a counted reference taken under the lock, so the hyphenator stays alive for the caller
// even if another thread clears the cache straight afterwards. Null means that none is cached.
ObjectRef TQParagraphStyle::cachedHyphenator() const {
    const std::lock_guard guard(cacheLock_);
    return cacheHyphenator_;
}

// Const because filling a cache does not change the style: code that lays out text with a const
// style can still store its result.
void TQParagraphStyle::setCachedHyphenator(ObjectRef hyphenator) const {
    const std::lock_guard guard(cacheLock_);
    cacheHyphenator_ = std::move(hyphenator);
}

// Gives kNoCachedKeepOptions until a value has been stored, and again after each clearCache;
// callers must test for it before using the bits.
std::uint32_t TQParagraphStyle::cachedKeepOptions() const {
    const std::lock_guard guard(cacheLock_);
    return cacheKeepOptions_;
}

void TQParagraphStyle::setCachedKeepOptions(std::uint32_t keepOptions) const {
    const std::lock_guard guard(cacheLock_);
    cacheKeepOptions_ = keepOptions;
}

// ---- Descriptions -------------------------------------------------------------------------------

QString TQParagraphStyle::summery() const {
    const TQMeasureUnitFormatter formatter;
    // The pointers are borrowed from the dictionary and may be null; the reading helpers and the
    // casts below allow for that.
    auto value = [&](const QString& key) { return attributes_->rawObjectForKey(key); };
    auto length = [&](const QString& key) { return formatter.stringForPointValue(doubleOf(value(key))); };
    // Numbers are handed over as finished text. The fallbacks given below, such as 5 for the word
    // length and 3 for the hyphen limit, repeat the table's defaults and should change with them.
    auto number = [&](const QString& key, std::int64_t fallback) {
        return QString::number(integerOf(value(key), fallback));
    };
    QStringList lines;

    const auto* alignment = dynamic_cast<const TQEnum*>(value(xml_alignment));
    lines << TQEnumFillFormat(localized("Alignment: %@"), {alignment ? alignment->stringDescription() : QString()});
    const auto* margins = dynamic_cast<const TQParagraphMargins*>(value(xml_margins));
    lines << TQEnumFillFormat(localized("Margins: %@"), {margins ? margins->stringDescription() : QString()});
    const auto* spacing = dynamic_cast<const TQLineSpacing*>(value(xml_line_spacing));
    lines << TQEnumFillFormat(localized("Line spacing: %@"), {spacing ? spacing->stringDescription() : QString()});

    // The top-of-column setting appears only together with a space above; with a space of 0 it is
    // left out, whatever its value.
    if (doubleOf(value(xml_space_above)) > 0)
        lines << TQEnumFillFormat(localized(boolOf(value(xml_space_above_top))
                                                ? "Space above: %@,  Top of column/page: yes"
                                                : "Space above: %@,  Top of column/page: no"),
                                  {length(xml_space_above)});
    else
        lines << localized("No space above");
    if (doubleOf(value(xml_space_below)) > 0)
        lines << TQEnumFillFormat(localized("Space below: %@"), {length(xml_space_below)});
    else
        lines << localized("No space below");

    // The limit is stored as a percentage, not a fraction: 100 prints as 100%, the doubled sign
    // giving the literal one.
    lines << TQEnumFillFormat(localized("Whitespace compression limit: %.0f%%"),
                              {doubleOf(value(xml_whitespace_compression_limit), 100)});

    if (const auto* style = dynamic_cast<const TQStyle*>(unwrapped(value(xml_x_associated_character_style))))
        lines << TQEnumFillFormat(localized("Associated character style: %@"), {style->styleName()});
    else
        lines << localized("No associated character style");
    if (const auto* next = dynamic_cast<const String*>(unwrapped(value(xml_x_next_style_name))))
        lines << TQEnumFillFormat(localized("Next paragraph style: %@"), {next->string()});
    else
        lines << localized("No next paragraph style");

    // The type matters only when keeping is on. Type 1 shows the first and last line counts; every
    // other type counts as keeping the whole paragraph.
    if (boolOf(value(xml_keep_lines_together))) {
        if (integerOf(value(xml_keep_line_together_type)) == 1)
            lines << TQEnumFillFormat(localized("Keep first: %d lines, Keep last: %d lines"),
                                      {number(xml_keep_first_lines_count, 1), number(xml_keep_last_lines_count, 1)});
        else
            lines << localized("Keep entire paragpah together");
    } else {
        lines << localized("Don't keep lines together");
    }
    // A count below 1 means off: 0 prints the off text, while 2 prints 2 as the number of next
    // lines.
    if (integerOf(value(xml_keep_next_lines_count)) < 1)
        lines << localized("Keep With off");
    else
        lines << TQEnumFillFormat(localized("Keep With next %d lines"), {number(xml_keep_next_lines_count, 0)});

    if (boolOf(value(xml_hyphenate))) {
        const QString dictionary = stringOf(value(xml_hyphenation_dictionary_name));
        // The custom minimum values are printed only when their switch is on, although the style
        // holds them in either case.
        if (boolOf(value(xml_use_custom_min_values)))
            lines << TQEnumFillFormat(
                localized(
                    "Hyphenation dictionary \"%@\", Min word length: %d\nMin before hyphen: %d, Min after hyphen: "
                    "%d\nHyphenation zone: %@, Hyphen limit: %d"),
                {dictionary, number(xml_custom_min_word_length, 5), number(xml_custom_min_before_hyphen, 2),
                 number(xml_custom_min_after_hyphen, 2), length(xml_hyphenation_zone),
                 number(xml_hyphenation_limit, 3)});
        else
            lines << TQEnumFillFormat(
                localized("Hyphenation dictionary \"%@\"\nHyphenation zone: %@, Hyphen limit: %d"),
                {dictionary, length(xml_hyphenation_zone), number(xml_hyphenation_limit, 3)});
    } else {
        lines << localized("Hyphenation off");
    }
    return lines.join(QLatin1Char('\n'));
}

QString TQParagraphStyle::description() const {
    return TQFormat(QStringLiteral("%1 Name: %2 ID:%3"), Object::description(), name_, styleID_);
}

// ---- TQStyle ------------------------------------------------------------------------------------

bool TQParagraphStyle::applyStyle(const TQStyle& other) {
    const auto* style = dynamic_cast<const TQParagraphStyle*>(&other);
    // Another kind of style and an equal one both give false with nothing changed, so true tells
    // the caller that values were taken over.
    if (!style || isEqualToParagraphStyle(*style, TQStyleComparison{})) return false;
    setName(style->name_);
    // The ID is taken over as well, so afterwards this object stands for the same style as the
    // other one.
    setStyleID(style->styleID_);
    setShortcut(style->shortcut_);
    // Marks the rendering change and clears the caches, even when only the name, ID or shortcut
    // differed.
    setAttributes(*style->attributes_);
    return true;
}

Ref<TQStyle> TQParagraphStyle::copyStyle(bool uniqueID) const { return withParagraphStyleUniqueID(*this, uniqueID); }

bool TQParagraphStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    const auto* style = dynamic_cast<const TQParagraphStyle*>(&other);
    if (!style) return false;
    if (!ignoreStyleIDs) return isEqualToStyle(*style, TQStyleComparison{});
    if (style == this) return true;
    // Without IDs, the name and attributes decide and the shortcut is not looked at. Passing true
    // down lets the nested values, such as the associated character style, ignore their IDs too.
    return name_ == style->name_ && attributes_->isDeeplyEqual(*style->attributes_, true);
}

// The shortcut never counts here: two styles that differ only in it are equal by this test, while
// the overload with ignoreShortcut can tell them apart.
bool TQParagraphStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    const auto* style = dynamic_cast<const TQParagraphStyle*>(&other);
    return style &&
           isEqualToParagraphStyle(*style, {.ignoreName = ignoreName, .ignoreID = ignoreID, .ignoreShortcut = true});
}

// Checks the kind again on reading, because setAttributeForKey accepts any object. An absent
// value, an empty optional and a style of another kind all give null.
Ref<TQStyle> TQParagraphStyle::associatedCharacterStyle() const {
    const Object* held = unwrapped(attributes_->rawObjectForKey(xml_x_associated_character_style));
    const Ref<TQStyle> style = TQStyleCast<TQStyle>(held);
    return style && style->styleKind() == TQStyleKind::Character ? style : nullptr;
}

void TQParagraphStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const {
    if (const Ref<TQStyle> style = associatedCharacterStyle()) styleSet.addCharacterStyle(style);
}

void TQParagraphStyle::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    const Ref<TQStyle> style = associatedCharacterStyle();
    if (!style) return;
    // The reloader gets the style in a one-entry dictionary and answers with a dictionary made for
    // the new environment. With no reloader bound, decoded is null and the code ends in the logged
    // case below.
    const CharacterAttributesReloader& reloader = characterAttributesReloaderHook().get();
    const Ref<const Dictionary> decoded =
        reloader ? reloader(Dictionary{{kXMLCharacterStyle, ObjectRef(style)}}, environment) : nullptr;
    ObjectRef reloaded;
    if (decoded) {
        // The answer may use either key. The second is tried when the first is missing or holds
        // something other than a character style.
        reloaded = characterStyleOrNothing(decoded->objectForKey(kXMLCharacterStyle));
        if (!reloaded) reloaded = characterStyleOrNothing(decoded->objectForKey(kCharacterStyleKey));
    }
    if (!reloaded) {
        // Keeps the style it has rather than losing the association.
        TQLog_imp(1, QStringLiteral("TQParagraphStyle: the associated character style %1 could not be reloaded"),
                  style->styleName());
        return;
    }
    // The style already belongs to this environment, so neither the dictionary nor the caches need
    // touching.
    if (reloaded.get() == style.get()) return;
    ObjectRef replacement = TQOptional::optionalWithObjectOrNil(std::move(reloaded));
    // setAttributeForKey would return early on an equal value and leave the object of the former
    // environment in place, so this case writes directly and keeps the caches.
    if (TQObjectsOrNilsEqual(attributes_->rawObjectForKey(xml_x_associated_character_style), replacement.get())) {
        // An equal style of the environment: hold that object, nothing to render differently.
        attributes_->setObjectForKey(std::move(replacement), xml_x_associated_character_style);
        return;
    }
    // A style that really differs takes the normal path, which marks the rendering change and
    // clears the caches.
    setAttributeForKey(std::move(replacement), xml_x_associated_character_style);
}

void TQParagraphStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    auto value = [&](const QString& key) { return attributes_->rawObjectForKey(key); };
    coder.encodeStringWithTag(name_, kTQStyleXMLNameTag);
    coder.encodeStringWithTag(styleID_, kTQStyleXMLUniqueIDTag);
    coder.encodeStringWithTag(shortcut_, kTQStyleXMLShortcutTag);
    for (const QString* key : {&xml_alignment, &xml_margins, &xml_tab_stops, &xml_line_spacing, &xml_space_above,
                               &xml_space_below, &xml_space_above_top, &xml_whitespace_compression_limit})
        coder.encodeObjectWithTag(value(*key), *key);

    // Written twice when a style is set: as an optional under the override key, which decoding
    // prefers, and as a plain reference. An empty optional writes only the first.
    const Object* associated = value(xml_x_associated_character_style);
    coder.encodeObjectWithTag(associated, xml_x_associated_character_style);
    if (const auto* style = dynamic_cast<const TQStyle*>(unwrapped(associated)))
        coder.encodeObjectWithTag(style, kXMLAssociatedCharacterStyle);
    const Object* next = value(xml_x_next_style_name);
    coder.encodeObjectWithTag(next, xml_x_next_style_name);
    if (const auto* name = dynamic_cast<const String*>(unwrapped(next)))
        coder.encodeStringWithTag(name->string(), kXMLNextStyleName);

    for (const QString* key : {&xml_keep_lines_together, &xml_keep_line_together_type, &xml_keep_first_lines_count,
                               &xml_keep_last_lines_count, &xml_keep_next_lines_count, &xml_hyphenate})
        coder.encodeObjectWithTag(value(*key), *key);
    // Goes out as a string rather than as an object, so a missing value or one of another kind is
    // written as an empty string.
    coder.encodeStringWithTag(stringOf(value(xml_hyphenation_dictionary_name)), xml_hyphenation_dictionary_name);
    for (const QString* key : {&xml_use_custom_min_values, &xml_custom_min_word_length, &xml_custom_min_before_hyphen,
                               &xml_custom_min_after_hyphen, &xml_hyphenation_zone, &xml_hyphenation_limit})
        coder.encodeObjectWithTag(value(*key), *key);
}

}  // namespace kavrit
