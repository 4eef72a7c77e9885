/*
 * Keeps a character style as eight dictionaries of attribute values: variation 0 is the base, the
 * other seven hold only what differs from it. One constant table ties each attribute index to its
 * key, XML name, value type and default, and drives decoding, default filling and the cache. Typed
 * getters read a resolved cache by index, and typed setters go by key through one setter that
 * drops redundant overrides and then marks the caches stale. Matching scores are computed from the
 * same cache to find the variation nearest to a wanted look. Scores ask fonts for their traits, so
 * a concrete font kind must be registered before scores or built-in styles are requested.
 */
#include "model/styles/TQCharacterStyle.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyleXMLMappings.h"
#include "model/styles/TQStyleContext.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"
#include "base/TQFoundationAdditions.h"
#include "base/archive/TQColorValue.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/NotificationCenter.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <variant>

namespace kavrit {

namespace {

// These two names feed the default font values, the default constructor and the built-in styles,
// so changing them also changes the style names that nameForFont builds.
const QString kDefaultFamily = QStringLiteral("Helvetica Neue");
const QString kDefaultFace = QStringLiteral("Regular");

const QString kVariationsTag = QStringLiteral("variations");
const QString kVariationTag = QStringLiteral("variation");

// Declared ahead of its body because attributeIndexes calls it, while the body reads kAttributes,
// which is defined further down.
const QString& attributeKey(int index);

// The reverse of attributeKey, built from the table on the first call and shared afterwards. A new
// table row is picked up here without further work.
const QHash<QString, int>& attributeIndexes() {
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> h;
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i) h.insert(attributeKey(i), i);
        return h;
    }();
    return indexes;
}

// Variation 0, the base, counts as valid; callers that accept only alternates check for 0 or start
// at 1 themselves.
bool isValidVariation(int variation) { return variation >= 0 && variation < TQCharacterStyle::kVariationCount; }

// A null enum becomes a null reference, which setAttributeForKeyInVariation takes as "remove the
// override" in an alternate and ignores in the base.
ObjectRef enumRef(const TQEnum* value) { return ObjectRef(value); }

// A float kept in single precision, as the style's sizes are.
Ref<const Number> floatNumber(float value) { return Number::withDouble(static_cast<double>(value)); }

// The shortest text of a float ("13", "12.5").
QString shortestFloatText(double value) {
    // The cast to float matters: std::to_chars writes the fewest digits that read back as the same
    // value of the given type. A size of 12.1 stored through float gives "12.1", whereas the same
    // number printed as a double would show the digits of the rounding error. The longest float
    // text is far shorter than 64 characters, so the result's error code is not needed.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// The English text itself is the lookup key, so rewording a string in the summary also changes
// which translation is looked up.
QString localized(const char* english) { return TQEnumLocalizedString(english); }

QString textOf(const TQEnum* value) { return value ? value->stringDescription() : QString(); }
// Only red, green and blue reach the text; two colours that differ just in alpha read the same. A
// null colour gives an empty string.
QString textOf(const TQColorValue* color) {
    if (!color) return QString();
    const TQRGBAColor c = color->rgba();
    return stringDescription(TQRGBColor{c.Red, c.Green, c.Blue});
}
// A missing value counts as 0, so the summary and the matching score treat "not set" and "type 0"
// alike.
std::int32_t valueOf(const TQEnum* value) { return value ? value->value() : 0; }
double numberOf(const Number* number) { return number ? number->doubleValue() : 0; }

// ---- Fonts ----

const TQFontName& familyOf(const TQCharacterFont& font) { return font.family(); }
const TQFontName& faceOf(const TQCharacterFont& font) { return font.face(); }

// Made without asking for a substitute platform font, unlike the fonts of variationsForFont, which
// do ask for one.
Ref<const TQCharacterFont> defaultFont() {
    return TQCharacterFont::characterFontWithFamilyFace(kDefaultFamily, kDefaultFace);
}

// ---- The attribute table ----

using Descriptor = TQCharacterStyle::AttributeDescriptor;
using S = TQCharacterStyle;

// Turns a type test into a plain function pointer that a table row can store;
// withValuesOfTheirTypes calls it on decoded values.
template <class T>
bool isOf(const Object& value) {
    return value.isKindOf<T>();
}
// Stores the way to get a builder, not the builder itself, so that the table can stay a
// compile-time constant while builders are made at run time.
template <class T>
Ref<TQXMLObjectBuilding> builderOf() {
    return T::xmlBuilder();
}

// A row whose values are of kind T.
template <class T>
constexpr Descriptor row(S::AttributeIndex index, const QString& key, const char* xmlName, ObjectRef (*makeDefault)()) {
    // Keeps the address of the key, not a copy: a QString cannot be part of this constant table,
    // but the address of a global one can. The string is read only when attributeKey follows the
    // pointer.
    return {index, &key, xmlName, &isOf<T>, &builderOf<T>, makeDefault};
}
// Number rows need their own helper because their builder comes from the free function
// numberXMLBuilder instead of a static xmlBuilder of the value type.
constexpr Descriptor numberRow(S::AttributeIndex index, const QString& key, const char* xmlName,
                               ObjectRef (*makeDefault)()) {
    return {index, &key, xmlName, &isOf<Number>, &numberXMLBuilder, makeDefault};
}

// Defaults are functions and not ready values, so makeDefaultBaseVariation can make new fonts
// after another font kind has been registered.
ObjectRef defaultFontValue() { return defaultFont(); }
ObjectRef black() { return TQColorValue::blackColor(); }
// The false argument makes the value relative: 100 is a percentage here, and the summary prints it
// with "%" and not with " pt".
ObjectRef hundredPercent() { return TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(100, false); }
ObjectRef noStroke() { return enumRef(TQStrokeType::strokeTypeWithValue(0)); }
ObjectRef yes() { return enumRef(TQBool::yes()); }

// The position of a row is its attribute index, which is also its row in the resolved cache. To
// add an attribute, add its index, raise kAttributeCount and put the row at the matching place;
// the checks below stop the build when these disagree. A null makeDefault, as in the deprecated
// language row, means the base may lack the key and its getter may answer null.
constexpr Descriptor kAttributes[] = {
    row<TQCharacterFont>(S::kMainFontIndex, kCharacterMainFontKey, "main-font", defaultFontValue),
    numberRow(S::kMainSizeIndex, kCharacterMainSizeKey, "main-font-size", [] { return ObjectRef(floatNumber(12)); }),
    row<TQScript>(S::kSecondaryFontScriptIndex, kCharacterSecondaryFontScriptKey, "secondary-font-script",
                  [] { return enumRef(TQScript::scriptWithValue(0)); }),
    row<TQCharacterFont>(S::kSecondaryFontIndex, kCharacterSecondaryFontKey, "secondary-font", defaultFontValue),
    numberRow(S::kSecondaryFontScaleIndex, kCharacterSecondaryFontScaleKey, "secondary-font-scale",
              [] { return ObjectRef(floatNumber(100)); }),
    row<TQCharacterDirection>(S::kDirectionIndex, kCharacterDirectionKey, "direction-override",
                              [] { return enumRef(TQCharacterDirection::characterDirectionWithValue(0)); }),
    row<TQFillType>(S::kFillTypeIndex, kCharacterFillTypeKey, "fill-type",
                    [] { return enumRef(TQFillType::fillTypeWithValue(1)); }),
    row<TQColorValue>(S::kColorIndex, kCharacterColorKey, "char-color", black),
    row<TQStrokeType>(S::kStrokeTypeIndex, kCharacterStrokeTypeKey, "stroke-type", noStroke),
    row<TQColorValue>(S::kStrokeColorIndex, kCharacterStrokeColorKey, "stroke-color", black),
    row<TQAbsorelativeFloat>(S::kStrokeWeightIndex, kCharacterStrokeWeightKey, "stroke-weight", hundredPercent),
    row<TQLineType>(S::kLineTypeIndex, kCharacterLineTypeKey, "line-type",
                    [] { return enumRef(TQLineType::lineTypeWithValue(0)); }),
    row<TQStrokeType>(S::kLineStrokeTypeIndex, kCharacterLineStrokeTypeKey, "line-stroke-type", noStroke),
    row<TQColorValue>(S::kLineStrokeColorIndex, kCharacterLineStrokeColorKey, "line-stroke-color", black),
    row<TQAbsorelativeFloat>(S::kLineStrokeWeightIndex, kCharacterLineStrokeWeightKey, "line-stroke-weight",
                             hundredPercent),
    row<TQFillType>(S::kBackgroundTypeIndex, kCharacterBackgroundTypeKey, "background-type",
                    [] { return enumRef(TQFillType::fillTypeWithValue(0)); }),
    row<TQColorValue>(S::kBackgroundColorIndex, kCharacterBackgroundColorKey, "background-color",
                      [] { return ObjectRef(TQColorValue::withWhiteAlpha(1, 1)); }),
    row<TQSupersubType>(S::kSupersubIndex, kCharacterSupersubKey, "position",
                        [] { return enumRef(TQSupersubType::none()); }),
    row<TQFloat>(S::kBaselineShiftIndex, kCharacterBaselineShiftKey, "baseline-shift",
                 [] { return ObjectRef(TQFloat::zero()); }),
    numberRow(S::kTrackingIndex, kCharacterTrackingKey, "tracking", [] { return ObjectRef(Number::withInt(0)); }),
    row<TQBool>(S::kLigaturesIndex, kCharacterLigaturesKey, "ligatures", yes),
    row<TQBool>(S::kKashidaIndex, kCharacterKashidaKey, "kashida", yes),
    row<TQOpenTypeFeatures>(S::kOpenTypeFeatureIndex, kCharacterOpenTypeFeatureKey, "opentype",
                            [] { return ObjectRef(TQOpenTypeFeatures::noFeatures()); }),
    row<TQLanguage>(S::kLanguageIndex_deprecated, kCharacterLanguageKey_deprecated, "language", nullptr),
    row<TQCaseType>(S::kCaseTypeIndex, kCharacterCaseTypeKey, "case-type",
                    [] { return enumRef(TQCaseType::caseTypeWithValue(0)); }),
    row<TQTextLanguage>(S::kTextLanguageIndex, kTextLanguageKey, "lang",
                        [] { return ObjectRef(TQTextLanguage::noneLanguage()); }),
};
// Loops run to kAttributeCount and index this table without a further check, so a missing row
// would make them read past its end.
static_assert(std::size(kAttributes) == TQCharacterStyle::kAttributeCount, "one row per attribute");
// Lookups take kAttributes[i] as the row of attribute i without comparing the index field. Two
// swapped rows would silently store and read values under each other's keys, so the order is
// checked at compile time.
static_assert(
    [] {
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
            if (kAttributes[i].index != i) return false;
        return true;
    }(),
    "rows in index order");

const QString& attributeKey(int index) { return *kAttributes[index].key; }

}  // namespace

// The span points into a constant table with static storage, so callers may keep it for the life
// of the program.
std::span<const TQCharacterStyle::AttributeDescriptor> TQCharacterStyle::attributeDescriptors() { return kAttributes; }

// ---- Attribute table ----------------------------------------------------------------------------

QString TQCharacterStyle::characterAttributeKeyForIndex(int index) {
    // An index outside the table, negative ones included, falls through to an empty string.
    if (index >= 0 && index < kAttributeCount) return attributeKey(index);
    if (index == kAttributeCount) TQLog_imp(1, QStringLiteral("characterAttributeForIndex: unknown index"));
    return QStringLiteral("");
}

// An unknown key answers 0, which is also the index of the main font. Callers that must tell the
// two apart have to check the key first, as withValuesOfTheirTypes does.
int TQCharacterStyle::indexForCharacterAttributeKey(const QString& key) { return attributeIndexes().value(key, 0); }

namespace {

// Builds a new dictionary on every call; defaultbaseVariationDict is what keeps the result and
// decides when to build again.
Ref<const Dictionary> makeDefaultBaseVariation() {
    auto defaults = makeRef<Dictionary>();
    for (const Descriptor& attribute : kAttributes)
        if (attribute.makeDefault) defaults->setObjectForKey(attribute.makeDefault(), *attribute.key);
    return defaults;
}

}  // namespace

Ref<const Dictionary> TQCharacterStyle::defaultbaseVariationDict() {
    // Made again when another font kind has been registered since, so that the default fonts are
    // always values of the registered kind.
    static std::mutex lock;
    // Allocated once and never deleted, so no destructor runs at exit while another static object
    // might still create or read a style.
    static auto* defaults = new Ref<const Dictionary>();
    static const TQCharacterFontClass* madeFor = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    const TQCharacterFontClass* current = TQCharacterFont::concreteSubclass();
    // The first test is needed for the very first call: with no font kind registered, both
    // pointers are null and the comparison alone would see nothing to build.
    if (!*defaults || madeFor != current) {
        *defaults = makeDefaultBaseVariation();
        madeFor = current;
    }
    // The returned reference is copied while the guard is still held, so a rebuild on another
    // thread cannot replace the dictionary halfway through the copy.
    return *defaults;
}

// ---- Creation -----------------------------------------------------------------------------------

TQCharacterStyle::TQCharacterStyle(const QString& name, const QString& shortcut, const QString& styleID,
                                   const std::vector<Ref<const Dictionary>>& variations)
    : TQStyle(name, styleID), shortcut_(shortcut) {
    // Every slot gets a dictionary of its own, so the rest of the class can dereference them
    // without null checks and later edits never reach the caller's dictionaries. A short list or
    // null entries leave empty variations, and entries beyond the last slot are ignored.
    for (std::size_t v = 0; v < variations_.size(); ++v) {
        variations_[v] = makeRef<Dictionary>();
        if (v < variations.size() && variations[v]) variations_[v]->addEntriesFromDictionary(*variations[v]);
    }
    // Runs after the copying, so values passed by the caller win and defaults fill only the gaps
    // of the base. Alternates get no defaults: a value there would hide the base.
    fillBaseFromDefaults();
}

namespace {

// Family "Helvetica Neue", face "Bold" and size 11 give "Helvetica Neue Bold 11".
QString nameForFont(const QString& family, const QString& face, double size) {
    return TQFormat(QStringLiteral("%1 %2 %3"), family, face, shortestFloatText(size));
}

// The base variation of a style made from a font, a size and a colour: one font value for the
// main and the secondary font.
std::vector<Ref<const Dictionary>> variationsForFont(const QString& family, const QString& face, double size,
                                                     const Ref<const TQColorValue>& color) {
    // The true flag asks for a substitute platform font when the named one is missing, so a
    // built-in style can still be drawn on a machine without the default family.
    const Ref<const TQCharacterFont> font = TQCharacterFont::make(family, face, true);
    auto base = makeRef<Dictionary>();
    base->setObjectForKey(font, kCharacterMainFontKey);
    base->setObjectForKey(font, kCharacterSecondaryFontKey);
    base->setObjectForKey(floatNumber(static_cast<float>(size)), kCharacterMainSizeKey);
    // With a null colour the key stays absent here, and fillBaseFromDefaults then puts the table's
    // black in its place.
    if (color) base->setObjectForKey(color, kCharacterColorKey);
    return {base};
}

}  // namespace

// Gives a complete style named "Helvetica Neue Regular 12" with a newly generated ID, so two
// default-made styles have equal attributes but are told apart by ID.
TQCharacterStyle::TQCharacterStyle()
    : TQCharacterStyle(nameForFont(kDefaultFamily, kDefaultFace, 12), QString(), generateUniqueStyleID(),
                       variationsForFont(kDefaultFamily, kDefaultFace, 12, TQColorValue::blackColor())) {}

// Builds the full default style and then replaces only its name; the generated ID and the default
// attributes stay.
Ref<TQCharacterStyle> TQCharacterStyle::withCharacterStyleName(const QString& name) {
    auto style = makeRef<TQCharacterStyle>();
    style->name_ = name;
    return style;
}

Ref<TQCharacterStyle> TQCharacterStyle::withMainFontFamilyFaceSizeColor(const QString& family, const QString& face,
                                                                        double size,
                                                                        const Ref<const TQColorValue>& color) {
    // The second and third arguments leave shortcut and style ID empty, where the default
    // constructor generates an ID.
    return makeRef<TQCharacterStyle>(nameForFont(family, face, size), QString(), QString(),
                                     variationsForFont(family, face, size, color));
}

TQCharacterStyle::TQCharacterStyle(const TQCharacterStyle& style, bool uniqueID)
    : TQStyle(style.name_, uniqueID ? generateUniqueStyleID() : style.styleID_), shortcut_(style.shortcut_) {
    // Each dictionary is copied, so editing the copy leaves the source alone, while the values
    // inside are shared between both. The caches are not copied and have to be filled for the new
    // object on its first read.
    for (std::size_t v = 0; v < variations_.size(); ++v) variations_[v] = makeRef<Dictionary>(*style.variations_[v]);
}

void TQCharacterStyle::fillBaseFromDefaults() {
    Dictionary& base = *variations_[0];
    // Checks for presence only and never compares values, so a value already in the base is kept
    // whatever it is.
    for (const auto& [key, value] : *defaultbaseVariationDict())
        if (!base.rawObjectForKey(key)) base.setObjectForKey(value, key);
}

// ---- Built-in styles ----------------------------------------------------------------------------

namespace {

// Takes a finished style: later edits would mark the caches stale again. Scoring asks the main
// fonts for their traits, which the base font class answers by raising, so the first request for a
// built-in style has to come after the font kind is registered.
TQCharacterStyle* keepBuiltIn(Ref<TQCharacterStyle> style) {
    // Filled now, so that threads reading a built-in style never fill its caches at once.
    style->mainFontInVariation(0);
    // One call is enough for the whole style, since it fills the scores of all eight variations
    // and not just of variation 0. The cached answer of hasSubstitutedFonts is not filled here.
    style->variationMatchingScore(0);
    // The style is kept for the rest of the program, which is why the callers can hold it as a
    // bare static pointer and wrap it in a new reference on each call.
    return makeImmortal(std::move(style));
}

TQCharacterStyle* makeBuiltIn(const QString& face, double size, const Ref<const TQColorValue>& color) {
    return keepBuiltIn(TQCharacterStyle::withMainFontFamilyFaceSizeColor(kDefaultFamily, face, size, color));
}

}  // namespace

Ref<TQCharacterStyle> TQCharacterStyle::systemCharacterStyle() {
    // Made once, so its fonts stay of the kind that was registered at the first call, even if
    // another kind is registered later.
    static TQCharacterStyle* const style = makeBuiltIn(kDefaultFace, 13, TQColorValue::blackColor());
    return Ref<TQCharacterStyle>(style);
}

Ref<TQCharacterStyle> TQCharacterStyle::defaultCharacterStyle() {
    // Has the same look as the system style but is an object of its own, so a change to one does
    // not show in the other.
    static TQCharacterStyle* const style = makeBuiltIn(kDefaultFace, 13, TQColorValue::blackColor());
    return Ref<TQCharacterStyle>(style);
}

Ref<TQCharacterStyle> TQCharacterStyle::annotationDefaultCharacterStyle() {
    static TQCharacterStyle* const style = makeBuiltIn(kDefaultFace, 9, TQColorValue::blackColor());
    return Ref<TQCharacterStyle>(style);
}

Ref<TQCharacterStyle> TQCharacterStyle::annotationCharacterStyle() {
    // A copy with its own ID, because this style is changed in place by
    // setAnnotationCharacterStyle while the default it came from has to stay as it was.
    static TQCharacterStyle* const style =
        keepBuiltIn(makeRef<TQCharacterStyle>(*annotationDefaultCharacterStyle(), true));
    return Ref<TQCharacterStyle>(style);
}

// Changes the one shared annotation style in place, so everyone already holding it sees the new
// values without fetching it again.
void TQCharacterStyle::setAnnotationCharacterStyle(const TQCharacterStyle& style) {
    const Ref<TQCharacterStyle> annotation = annotationCharacterStyle();
    annotation->applyStyle(style);
    // Applying a style with different attributes marks the caches stale, so they are filled again
    // here before observers are told and start reading. The notification goes out even when the
    // applied style was equal and nothing changed.
    annotation->mainFontInVariation(0);
    annotation->variationMatchingScore(0);
    NotificationCenter::defaultCenter().postNotificationName(TQCharacterStyleAnnotationCharacterStyleChanged);
}

Ref<TQCharacterStyle> TQCharacterStyle::storyPointCharacterStyle() {
    static TQCharacterStyle* const style = [] {
        auto s = withMainFontFamilyFaceSizeColor(kDefaultFamily, kDefaultFace, 11, TQColorValue::withWhiteAlpha(1, 1));
        // Set before keepBuiltIn: a change after it would make the filled caches stale again. The
        // style is white 11 point text raised by 3.
        s->setBaselineShiftInVariation(TQFloat::floatWithNumber(3), 0);
        return keepBuiltIn(s);
    }();
    return Ref<TQCharacterStyle>(style);
}

Ref<TQCharacterStyle> TQCharacterStyle::defaultLineNumberingCharactareStyle() {
    static TQCharacterStyle* const style = makeBuiltIn(QStringLiteral("Bold"), 11, TQColorValue::blackColor());
    return Ref<TQCharacterStyle>(style);
}

// ---- Class side ---------------------------------------------------------------------------------

Ref<TQXMLObjectBuilding> TQCharacterStyle::pooledObjectXMLBuilder() {
    // Built on the first call and deliberately leaked, so the raw pointer stays valid; each caller
    // gets its own counted reference to the same builder.
    static TQXMLObjectBuilding* const builder = [] {
        // One builder serves every variation: it maps child tags to attribute keys and picks the
        // value builder by tag. The array builder below repeats it for each "variation" element.
        const Ref<TQXMLObjectBuilding> variation = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
            TQCharacterStyleAttributeXMLBuilders(), TQCharacterStyleAttributeXMLToInternalMapping());
        Ref<TQXMLObjectBuilding> b = TQXMLObjectBuilder::forClass<TQCharacterStyle>({
            {kTQStyleXMLNameTag, TQXMLNSStringBuilder::builder()},
            {kTQStyleXMLShortcutTag, TQXMLNSStringBuilder::builder()},
            {kTQStyleXMLUniqueIDTag, TQXMLNSStringBuilder::builder()},
            {kVariationsTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(variation, kVariationTag)},
        });
        return b.leak();
    }();
    return Ref<TQXMLObjectBuilding>(builder);
}

// Where a style appears as a value, it is read as a style reference; its full content is read by
// pooledObjectXMLBuilder.
Ref<TQXMLObjectBuilding> TQCharacterStyle::xmlBuilder() { return styleReferenceXMLBuilder(); }

namespace {

// A decoded variation without the values of the wrong type (a "lang" reference may name any
// pooled object); the base gets the defaults in their place.
Ref<const Dictionary> withValuesOfTheirTypes(const Dictionary* decoded) {
    // Null stands for an entry that was missing or not a dictionary, and the constructor turns it
    // into an empty variation.
    if (!decoded) return nullptr;
    auto variation = makeRef<Dictionary>();
    for (const auto& [key, value] : *decoded) {
        const bool known = attributeIndexes().contains(key);
        // Whether the key is known has to be tested first: value() answers 0 for an unknown key,
        // which would check the value against the main font's type. Unknown keys are kept as they
        // are. For example, a number stored under the font key is dropped, and an alternate then
        // shows the base font.
        if (value && (!known || kAttributes[attributeIndexes().value(key)].isOfValueKind(*value)))
            variation->setObjectForKey(value, key);
    }
    return variation;
}

}  // namespace

Ref<TQCharacterStyle> TQCharacterStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto text = [&](const QString& tag) {
        // A missing tag and a value that is not a string both give an empty string, so a style
        // with incomplete data still decodes.
        const auto* s = objectCast<const String>(coder.decodeObjectForKey(tag).get());
        return s ? s->string() : QString();
    };
    // Always eight variations: missing ones are empty, surplus ones dropped.
    std::vector<Ref<const Dictionary>> variations(kVariationCount);
    if (const auto* array = objectCast<const Array>(coder.decodeObjectForKey(kVariationsTag).get())) {
        // The place in the list is the variation number, so a bad entry is left null in its slot
        // and does not move the later ones forward.
        for (std::size_t v = 0; v < variations.size() && v < array->count(); ++v)
            variations[v] = withValuesOfTheirTypes(objectCast<const Dictionary>((*array)[v].get()));
    }
    // The constructor copies the cleaned variations and fills the gaps of the base, so a decoded
    // style meets the same rules as one made in code.
    auto style = makeRef<TQCharacterStyle>(text(kTQStyleXMLNameTag), text(kTQStyleXMLShortcutTag),
                                           text(kTQStyleXMLUniqueIDTag), variations);
    return matchInContextAs(style);
}

void TQCharacterStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(name_, kTQStyleXMLNameTag);
    coder.encodeStringWithTag(shortcut_, kTQStyleXMLShortcutTag);
    coder.encodeStringWithTag(styleID_, kTQStyleXMLUniqueIDTag);
    coder.startChildWithTag(kVariationsTag);
    // Empty variations are passed to the encoder too, in order, because on reading the position
    // alone tells which variation an element belongs to.
    for (const Ref<Dictionary>& variation : variations_)
        coder.encodeDictionaryWithTagKeyMappings(*variation, kVariationTag,
                                                 TQCharacterStyleAttributeInternalToXMLMapping());
    coder.endChild();
}

// ---- Reading ------------------------------------------------------------------------------------

const Dictionary& TQCharacterStyle::variationDictionary(int variation) const {
    // An invalid number falls back to the base, so the reference is always to an existing
    // dictionary. It holds only the variation's own entries, without the values inherited from the
    // base.
    return *variations_[static_cast<std::size_t>(isValidVariation(variation) ? variation : 0)];
}

// This is the inheritance rule behind the cache: an alternate's own value wins, otherwise the base
// value is taken. With size 12 in the base and 14 in variation 2, variation 2 answers 14 and
// variation 3 answers 12. An invalid variation reads the base, and a key absent from both gives
// null.
ObjectRef TQCharacterStyle::attributeForKeyVariation(const QString& key, int variation) const {
    if (isValidVariation(variation) && variation != 0)
        if (ObjectRef value = variations_[static_cast<std::size_t>(variation)]->objectForKey(key)) return value;
    return variations_[0]->objectForKey(key);
}

void TQCharacterStyle::ensureVariationCache() const {
    // Quick way out without the lock. The acquire load pairs with the release store at the end, so
    // a thread that sees true also sees all the cells written before it.
    if (validVariations_.load(std::memory_order_acquire)) return;
    // The lock lets just one thread fill the cache for several concurrent readers. Edits to the
    // dictionaries do not take it, so a style must not be edited while other threads read it.
    std::lock_guard<std::mutex> lock(cacheLock_);
    // Checked again under the lock, because another thread may have filled the cache while this
    // one was waiting.
    if (validVariations_.load(std::memory_order_relaxed)) return;
    for (int i = 0; i < kAttributeCount; ++i) {
        const QString& key = attributeKey(i);
        // Cells are laid out by attribute and then by variation, so with eight variations
        // attribute 2 in variation 3 sits at 2 * 8 + 3 = 19. Readers use the same formula.
        for (int v = 0; v < kVariationCount; ++v)
            cacheVariations_[static_cast<std::size_t>(i * kVariationCount + v)] = attributeForKeyVariation(key, v);
    }
    validVariations_.store(true, std::memory_order_release);
}

ObjectRef TQCharacterStyle::attributeAtIndexInVariation(int index, int variation) const {
    if (index < 0 || index >= kAttributeCount) return nullptr;
    // A bad attribute index gives null, but a bad variation quietly reads the base. Both checks
    // come before the cell is computed, since the array access itself is unchecked.
    if (!isValidVariation(variation)) variation = 0;
    ensureVariationCache();
    return cacheVariations_[static_cast<std::size_t>(index * kVariationCount + variation)];
}

namespace {

template <class T>
Ref<const T> objectAt(const TQCharacterStyle& style, int index, int variation) {
    return refCast<const T>(style.attributeAtIndexInVariation(index, variation));
}
// The pointer carries no ownership. It is null when the attribute has no value or the value is of
// another type, so callers have to check it or go through valueOf and textOf.
template <class T>
const T* enumAt(const TQCharacterStyle& style, int index, int variation) {
    return dynamic_cast<const T*>(style.attributeAtIndexInVariation(index, variation).get());
}

}  // namespace

// Like the getters that follow, this answers the resolved value. To learn whether a variation has
// an override of its own, look in variationDictionary instead.
Ref<const TQCharacterFont> TQCharacterStyle::mainFontInVariation(int v) const {
    return objectAt<TQCharacterFont>(*this, kMainFontIndex, v);
}
Ref<const Number> TQCharacterStyle::mainFontSizeInVariation(int v) const {
    return objectAt<Number>(*this, kMainSizeIndex, v);
}
const TQScript* TQCharacterStyle::secondaryFontScriptInVariation(int v) const {
    return enumAt<TQScript>(*this, kSecondaryFontScriptIndex, v);
}
Ref<const TQCharacterFont> TQCharacterStyle::secondaryFontInVariation(int v) const {
    return objectAt<TQCharacterFont>(*this, kSecondaryFontIndex, v);
}
// A percentage of the main size: with a main size of 12, a scale of 50 gives 6, as
// summeryForVariation works it out.
Ref<const Number> TQCharacterStyle::secondaryFontScaleInVariation(int v) const {
    return objectAt<Number>(*this, kSecondaryFontScaleIndex, v);
}
const TQCharacterDirection* TQCharacterStyle::directionInVariation(int v) const {
    return enumAt<TQCharacterDirection>(*this, kDirectionIndex, v);
}
const TQFillType* TQCharacterStyle::fillTypeInVariation(int v) const {
    return enumAt<TQFillType>(*this, kFillTypeIndex, v);
}
Ref<const TQColorValue> TQCharacterStyle::fillColorInVariation(int v) const {
    return objectAt<TQColorValue>(*this, kColorIndex, v);
}
const TQStrokeType* TQCharacterStyle::strokeTypeInVariation(int v) const {
    return enumAt<TQStrokeType>(*this, kStrokeTypeIndex, v);
}
Ref<const TQColorValue> TQCharacterStyle::strokeColorInVariation(int v) const {
    return objectAt<TQColorValue>(*this, kStrokeColorIndex, v);
}
Ref<const TQAbsorelativeFloat> TQCharacterStyle::strokeWeightInVariation(int v) const {
    return objectAt<TQAbsorelativeFloat>(*this, kStrokeWeightIndex, v);
}
const TQLineType* TQCharacterStyle::lineTypeInVariation(int v) const {
    return enumAt<TQLineType>(*this, kLineTypeIndex, v);
}
const TQStrokeType* TQCharacterStyle::lineStrokeTypeInVariation(int v) const {
    return enumAt<TQStrokeType>(*this, kLineStrokeTypeIndex, v);
}
Ref<const TQColorValue> TQCharacterStyle::lineStrokeColorInVariation(int v) const {
    return objectAt<TQColorValue>(*this, kLineStrokeColorIndex, v);
}
Ref<const TQAbsorelativeFloat> TQCharacterStyle::lineStrokeWeightInVariation(int v) const {
    return objectAt<TQAbsorelativeFloat>(*this, kLineStrokeWeightIndex, v);
}
const TQFillType* TQCharacterStyle::backgroundTypeInVariation(int v) const {
    return enumAt<TQFillType>(*this, kBackgroundTypeIndex, v);
}
Ref<const TQColorValue> TQCharacterStyle::backgroundColorInVariation(int v) const {
    return objectAt<TQColorValue>(*this, kBackgroundColorIndex, v);
}
const TQSupersubType* TQCharacterStyle::supersubTypeInVariation(int v) const {
    return enumAt<TQSupersubType>(*this, kSupersubIndex, v);
}
Ref<const TQFloat> TQCharacterStyle::baselineShiftInVariation(int v) const {
    return objectAt<TQFloat>(*this, kBaselineShiftIndex, v);
}
Ref<const Number> TQCharacterStyle::trackingInVariation(int v) const {
    return objectAt<Number>(*this, kTrackingIndex, v);
}
const TQBool* TQCharacterStyle::ligaturesInVariation(int v) const { return enumAt<TQBool>(*this, kLigaturesIndex, v); }
const TQBool* TQCharacterStyle::kashidaInVariation(int v) const { return enumAt<TQBool>(*this, kKashidaIndex, v); }
Ref<const TQOpenTypeFeatures> TQCharacterStyle::opentypeFeaturesInVariation(int v) const {
    return objectAt<TQOpenTypeFeatures>(*this, kOpenTypeFeatureIndex, v);
}
// The table has no default for this attribute, so null is a normal answer unless a value was
// passed in or decoded.
const TQLanguage* TQCharacterStyle::languageInVariation_deprecated(int v) const {
    return enumAt<TQLanguage>(*this, kLanguageIndex_deprecated, v);
}
const TQCaseType* TQCharacterStyle::caseTypeInVariation(int v) const {
    return enumAt<TQCaseType>(*this, kCaseTypeIndex, v);
}
Ref<const TQTextLanguage> TQCharacterStyle::textLanguageInVariation(int v) const {
    return objectAt<TQTextLanguage>(*this, kTextLanguageIndex, v);
}

bool TQCharacterStyle::hasVariations() const {
    // Starts at 1 because the base is filled with defaults and would always count. Any leftover
    // entry makes an alternate count, even one equal to the base; cleanRedundantVariations removes
    // those.
    for (int v = 1; v < kVariationCount; ++v)
        if (!variations_[static_cast<std::size_t>(v)]->isEmpty()) return true;
    return false;
}

bool TQCharacterStyle::hasVariation(int variation) const {
    // The base never counts as a variation here, and a number out of range answers false.
    return variation >= 1 && variation < kVariationCount &&
           !variations_[static_cast<std::size_t>(variation)]->isEmpty();
}

std::vector<Ref<const TQCharacterFont>> TQCharacterStyle::getFonts() const {
    std::vector<Ref<const TQCharacterFont>> fonts;
    // Reads what each dictionary holds itself, not the resolved values, so an alternate that
    // inherits its fonts adds nothing. The order is main then secondary, base first. Equal fonts
    // are not merged: a style made by variationsForFont lists the same font twice.
    for (const Ref<Dictionary>& variation : variations_) {
        for (const QString* key : {&kCharacterMainFontKey, &kCharacterSecondaryFontKey})
            if (const auto* font = variation->valueForKey<TQCharacterFont>(*key)) fonts.emplace_back(font);
    }
    return fonts;
}

bool TQCharacterStyle::hasSubstitutedFonts() const {
    if (validHasSubstitutedFonts_.load(std::memory_order_acquire)) return cacheHasSubstitutedFonts_;
    // Holding this lock is fine because getFonts reads the dictionaries directly. Going through
    // the typed getters could try to take the same non-recursive mutex again.
    std::lock_guard<std::mutex> lock(cacheLock_);
    if (!validHasSubstitutedFonts_.load(std::memory_order_relaxed)) {
        bool substituted = false;
        for (const Ref<const TQCharacterFont>& font : getFonts())
            if (font->isSubstituted()) {
                substituted = true;
                break;
            }
        cacheHasSubstitutedFonts_ = substituted;
        validHasSubstitutedFonts_.store(true, std::memory_order_release);
    }
    return cacheHasSubstitutedFonts_;
}

std::vector<QString> TQCharacterStyle::collectRedundentOverrideKeys(const Dictionary& overrides) const {
    // The overrides themselves may name the variation they are meant for; without such an entry
    // they are compared with the base.
    int variation = 0;
    if (const auto* v = overrides.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey))
        variation = v->value();
    std::vector<QString> keys;
    for (int i = 0; i < kAttributeCount; ++i) {
        const QString& key = attributeKey(i);
        const Object* value = overrides.rawObjectForKey(key);
        // Compares with the resolved value, so an override is redundant when the style already
        // shows it, whether by its own entry or by inheritance. With base size 12 and variation 2
        // at 14, an override of 14 aimed at variation 2 is listed, while 12 is not.
        if (value && TQObjectsOrNilsEqual(value, attributeAtIndexInVariation(i, variation).get())) keys.push_back(key);
    }
    return keys;
}

// ---- Summary ------------------------------------------------------------------------------------

QString TQCharacterStyle::summeryForVariation(int v) const {
    auto fontText = [](const Ref<const TQCharacterFont>& font, bool family) -> QString {
        if (!font) return QString();
        const TQFontName& name = family ? familyOf(*font) : faceOf(*font);
        // An open family or face prints as the text of the null object, which keeps it apart from
        // a missing font, printed as nothing.
        return name ? *name : Null::null()->description();
    };
    auto weightUnit = [](const TQAbsorelativeFloat* weight) {
        // A missing weight is printed as 0 with the percent sign.
        return weight && weight->isAbsolute() ? localized(" pt") : QStringLiteral("%");
    };
    const Ref<const TQCharacterFont> mainFont = mainFontInVariation(v);
    const double mainSize = numberOf(mainFontSizeInVariation(v).get());
    QString out = TQEnumFillFormat(localized("Main font: %@ %@ %.3f\n"),
                                   {fontText(mainFont, true), fontText(mainFont, false), mainSize});
    const TQScript* script = secondaryFontScriptInVariation(v);
    // Only a script value other than 0 turns the secondary font on. The base has a secondary font
    // by default, so the presence of one says nothing.
    if (valueOf(script) != 0) {
        const Ref<const TQCharacterFont> secondary = secondaryFontInVariation(v);
        const double scale = numberOf(secondaryFontScaleInVariation(v).get());
        out += TQEnumFillFormat(localized("Secondary font: %@ %@ %.0f (%.0f%%), Script: %@\n"),
                                {fontText(secondary, true), fontText(secondary, false),
                                 std::round(scale * mainSize / 100), scale, textOf(script)});
    } else {
        out += localized("No secondary font\n");
    }
    // Only fill type 1 prints the colour; any other type is reported as no fill, even if a colour
    // is stored.
    if (valueOf(fillTypeInVariation(v)) == 1)
        out += TQEnumFillFormat(localized("Fill colour: %@\n"), {textOf(fillColorInVariation(v).get())});
    else
        out += localized("No fill\n");
    if (const TQStrokeType* stroke = strokeTypeInVariation(v); valueOf(stroke) != 0) {
        const Ref<const TQAbsorelativeFloat> weight = strokeWeightInVariation(v);
        out += TQEnumFillFormat(localized("Stroke type: %@, Colour: %@, Weight: %.2f%@\n"),
                                {textOf(stroke), textOf(strokeColorInVariation(v).get()),
                                 weight ? weight->value() : 0.0, weightUnit(weight.get())});
    } else {
        out += localized("No stroke\n");
    }
    if (const TQLineType* line = lineTypeInVariation(v); valueOf(line) != 0) {
        out += TQEnumFillFormat(localized("Line: %@\n"), {textOf(line)});
        // Looked at only when there is a line at all, and without an else branch: a line with no
        // stroke adds no text about it.
        if (const TQStrokeType* lineStroke = lineStrokeTypeInVariation(v); valueOf(lineStroke) != 0) {
            const Ref<const TQAbsorelativeFloat> weight = lineStrokeWeightInVariation(v);
            out += TQEnumFillFormat(localized("Line stroke type: %@, Colour: %@, Weight: %.2f %@\n"),
                                    {textOf(lineStroke), textOf(lineStrokeColorInVariation(v).get()),
                                     weight ? weight->value() : 0.0, weightUnit(weight.get())});
        }
    } else {
        out += localized("No line\n");
    }
    if (valueOf(backgroundTypeInVariation(v)) != 0)
        out += TQEnumFillFormat(localized("Background colour: %@\n"), {textOf(backgroundColorInVariation(v).get())});
    else
        out += localized("No background\n");
    if (const TQCharacterDirection* direction = directionInVariation(v); valueOf(direction) != 0)
        out += TQEnumFillFormat(localized("Direction: %@\n"), {textOf(direction)});
    else
        out += localized("Default direction\n");
    out += TQEnumFillFormat(localized("Position: %@\n"), {textOf(supersubTypeInVariation(v))});
    const Ref<const TQFloat> shift = baselineShiftInVariation(v);
    out += TQEnumFillFormat(localized("Baseline shift: %.0f pt\n"), {shift ? shift->number() : 0.0});
    const TQBool* ligatures = ligaturesInVariation(v);
    out += localized(ligatures && ligatures->boolValue() ? "Ligatures on\n" : "Ligatures off\n");
    const TQBool* kashida = kashidaInVariation(v);
    out += localized(kashida && kashida->boolValue() ? "Kashida on\n" : "Kashida off\n");
    const Ref<const TQOpenTypeFeatures> features = opentypeFeaturesInVariation(v);
    out += TQEnumFillFormat(localized("OpenType: %@\n"), {features ? features->stringDescription() : QString()});
    // The last entry has no line break, so the text does not end in an empty line.
    out += TQEnumFillFormat(localized("Case: %@"), {textOf(caseTypeInVariation(v))});
    return out;
}

// ---- Changing -----------------------------------------------------------------------------------

void TQCharacterStyle::invalidateCaches() {
    // Only the flags are cleared; the old cells stay in place until the next read fills them
    // again. Any code that edits variations_ directly has to reach this function, or getters go on
    // answering the old values.
    validVariations_.store(false, std::memory_order_release);
    variationMatchingScoreValid_.store(false, std::memory_order_release);
    validHasSubstitutedFonts_.store(false, std::memory_order_release);
}

// For edits that alter the look. Edits that leave every resolved value equal call invalidateCaches
// alone.
void TQCharacterStyle::changed() {
    markRenderingChanged();
    invalidateCaches();
}

void TQCharacterStyle::moveAlternateFontsToFamily(const QString& key, const Ref<const TQCharacterFont>& oldFont,
                                                  const Ref<const TQCharacterFont>& newFont) {
    if (!oldFont || !newFont) return;
    const TQFontName oldFamily = familyOf(*oldFont);
    const TQFontName newFamily = familyOf(*newFont);
    // A new face within the same family leaves the alternates untouched. Open families compare
    // too, so two fonts with a null family count as the same family.
    if (oldFamily == newFamily) return;
    for (int v = 1; v < kVariationCount; ++v) {
        Dictionary& variation = *variations_[static_cast<std::size_t>(v)];
        const auto* font = variation.valueForKey<TQCharacterFont>(key);
        // Only alternates that followed the base's old family move along. If the base goes from
        // family A to B, an alternate in A Bold becomes the nearest face of B, while one in family
        // C was chosen separately and stays. Alternates without their own font inherit the new one
        // anyway.
        if (!font || familyOf(*font) != oldFamily) continue;
        variation.setObjectForKey(
            TQCharacterFont::convertCharacterFontToFamily(Ref<const TQCharacterFont>(font), newFamily), key);
    }
}

void TQCharacterStyle::setAttributeForKeyInVariation(const ObjectRef& value, const QString& key, int variation) {
    // Unlike the getters, which fall back to the base, an invalid variation is refused here, so a
    // wrong number cannot overwrite the base.
    if (!isValidVariation(variation)) {
        TQLog_imp(1, QStringLiteral("setAttribute:forKey:inVariation: bad variation"));
        return;
    }
    Dictionary& base = *variations_[0];
    if (variation != 0) {
        Dictionary& alternate = *variations_[static_cast<std::size_t>(variation)];
        const Object* held = alternate.rawObjectForKey(key);
        // Storing a value equal to the base means the same as having no override, so both this
        // case and null remove the entry. With base size 12 and variation 2 at 14, setting 12
        // removes the override, and setting 12 again returns at once because nothing is held.
        if (!value || TQObjectsOrNilsEqual(value.get(), base.rawObjectForKey(key))) {
            if (!held) return;
            alternate.removeObjectForKey(key);
        } else {
            // Setting the value already held changes nothing, so the caches stay filled and no
            // rendering change is marked.
            if (held && TQObjectsOrNilsEqual(value.get(), held)) return;
            alternate.setObjectForKey(value, key);
        }
        changed();
        return;
    }
    // The base keeps every key.
    if (!value) return;
    // Held as a counted reference because the old font is still needed for the comparison and for
    // moving the alternates.
    const ObjectRef old = base.objectForKey(key);
    if (TQObjectsOrNilsEqual(value, old)) return;
    // The alternates are moved by comparing the old and new base fonts, so this step applies only
    // to the two font keys. Other attributes never alter the alternates when the base changes,
    // even if an override now equals the new base value.
    if (key == kCharacterMainFontKey || key == kCharacterSecondaryFontKey)
        moveAlternateFontsToFamily(key, refCast<const TQCharacterFont>(old), refCast<const TQCharacterFont>(value));
    base.setObjectForKey(value, key);
    changed();
}

// Like the setters that follow, this only picks the key and wraps the value; the rules for null,
// equal values and bad variation numbers are those of setAttributeForKeyInVariation.
void TQCharacterStyle::setMainFontInVariation(const Ref<const TQCharacterFont>& font, int v) {
    setAttributeForKeyInVariation(font, kCharacterMainFontKey, v);
}
void TQCharacterStyle::setMainFontSizeInVariation(float size, int v) {
    // Rounded to single precision like the defaults and the sizes of made styles, so that equal
    // sizes compare equal. A double kept at full precision, such as 12.1, would differ from the
    // same size stored through float.
    setAttributeForKeyInVariation(floatNumber(size), kCharacterMainSizeKey, v);
}
void TQCharacterStyle::setSecondaryFontInVariation(const Ref<const TQCharacterFont>& font, int v) {
    setAttributeForKeyInVariation(font, kCharacterSecondaryFontKey, v);
}
void TQCharacterStyle::setSecondaryFontScaleInVariation(float scale, int v) {
    setAttributeForKeyInVariation(floatNumber(scale), kCharacterSecondaryFontScaleKey, v);
}
void TQCharacterStyle::setSecondaryFontScriptInVariation(const TQScript* script, int v) {
    setAttributeForKeyInVariation(enumRef(script), kCharacterSecondaryFontScriptKey, v);
}
void TQCharacterStyle::setDirectionInVariation(const TQCharacterDirection* direction, int v) {
    setAttributeForKeyInVariation(enumRef(direction), kCharacterDirectionKey, v);
}
void TQCharacterStyle::setFillTypeInVariation(const TQFillType* fillType, int v) {
    setAttributeForKeyInVariation(enumRef(fillType), kCharacterFillTypeKey, v);
}
void TQCharacterStyle::setFillColorInVariation(const Ref<const TQColorValue>& color, int v) {
    setAttributeForKeyInVariation(color, kCharacterColorKey, v);
}
void TQCharacterStyle::setStrokeTypeInVariation(const TQStrokeType* strokeType, int v) {
    setAttributeForKeyInVariation(enumRef(strokeType), kCharacterStrokeTypeKey, v);
}
void TQCharacterStyle::setStrokeColorInVariation(const Ref<const TQColorValue>& color, int v) {
    setAttributeForKeyInVariation(color, kCharacterStrokeColorKey, v);
}
void TQCharacterStyle::setStrokeWeightInVariation(const Ref<const TQAbsorelativeFloat>& weight, int v) {
    setAttributeForKeyInVariation(weight, kCharacterStrokeWeightKey, v);
}
void TQCharacterStyle::setLineTypeInVariation(const TQLineType* lineType, int v) {
    setAttributeForKeyInVariation(enumRef(lineType), kCharacterLineTypeKey, v);
}
void TQCharacterStyle::setLineStrokeTypeInVariation(const TQStrokeType* strokeType, int v) {
    setAttributeForKeyInVariation(enumRef(strokeType), kCharacterLineStrokeTypeKey, v);
}
void TQCharacterStyle::setLineStrokeColorInVariation(const Ref<const TQColorValue>& color, int v) {
    setAttributeForKeyInVariation(color, kCharacterLineStrokeColorKey, v);
}
void TQCharacterStyle::setLineStrokeWeightInVariation(const Ref<const TQAbsorelativeFloat>& weight, int v) {
    setAttributeForKeyInVariation(weight, kCharacterLineStrokeWeightKey, v);
}
void TQCharacterStyle::setBackgroundTypeInVariation(const TQFillType* fillType, int v) {
    setAttributeForKeyInVariation(enumRef(fillType), kCharacterBackgroundTypeKey, v);
}
void TQCharacterStyle::setBackgroundColorInVariation(const Ref<const TQColorValue>& color, int v) {
    setAttributeForKeyInVariation(color, kCharacterBackgroundColorKey, v);
}
void TQCharacterStyle::setSupersubTypeInVariation(const TQSupersubType* supersub, int v) {
    setAttributeForKeyInVariation(enumRef(supersub), kCharacterSupersubKey, v);
}
void TQCharacterStyle::setBaselineShiftInVariation(const Ref<const TQFloat>& shift, int v) {
    setAttributeForKeyInVariation(shift, kCharacterBaselineShiftKey, v);
}
void TQCharacterStyle::setTrackingInVariation(std::int64_t tracking, int v) {
    // Stored as an integer like the table's default of 0; the sizes and scales go through
    // floatNumber instead.
    setAttributeForKeyInVariation(Number::withInt(tracking), kCharacterTrackingKey, v);
}
void TQCharacterStyle::setLigaturesInVariation(const TQBool* ligatures, int v) {
    setAttributeForKeyInVariation(enumRef(ligatures), kCharacterLigaturesKey, v);
}
void TQCharacterStyle::setKashidaInVariation(const TQBool* kashida, int v) {
    setAttributeForKeyInVariation(enumRef(kashida), kCharacterKashidaKey, v);
}
void TQCharacterStyle::setOpentypeFeaturesInVariation(const Ref<const TQOpenTypeFeatures>& features, int v) {
    setAttributeForKeyInVariation(features, kCharacterOpenTypeFeatureKey, v);
}
void TQCharacterStyle::setCaseTypeInVariation(const TQCaseType* caseType, int v) {
    setAttributeForKeyInVariation(enumRef(caseType), kCharacterCaseTypeKey, v);
}
void TQCharacterStyle::setTextLanguageInVariation(const Ref<const TQTextLanguage>& language, int v) {
    setAttributeForKeyInVariation(language, kTextLanguageKey, v);
}

bool TQCharacterStyle::applyCharacterOverridesFromDictionaryVariation(const Dictionary& overrides, int variation) {
    startModification();
    // Keys absent from the overrides are skipped, so they never clear anything. Each value passes
    // through the usual setter, so one equal to the base removes an override instead of adding
    // one. The target is the argument; a variation named inside the dictionary is not consulted.
    for (const QString& key : allCharacterStyleAttributeKeys())
        if (ObjectRef value = overrides.objectForKey(key)) setAttributeForKeyInVariation(value, key, variation);
    return endModification();
}

void TQCharacterStyle::cleanRedundantVariations() {
    const Dictionary& base = *variations_[0];
    for (int v = 1; v < kVariationCount; ++v) {
        Dictionary& alternate = *variations_[static_cast<std::size_t>(v)];
        for (const QString& key : allCharacterStyleAttributeKeys()) {
            const Object* value = alternate.rawObjectForKey(key);
            // Such leftovers arise when the base is changed to a value an alternate already held,
            // or when they were passed in or decoded. The base itself is never touched.
            if (value && TQObjectsOrNilsEqual(value, base.rawObjectForKey(key))) alternate.removeObjectForKey(key);
        }
    }
    // Each removed value was equal to the base value now inherited, so the look is unchanged and
    // no rendering change is marked. The caches are still dropped, since the fonts held by the
    // alternates may be fewer.
    invalidateCaches();
}

void TQCharacterStyle::clearAllVariations() {
    bool any = false;
    for (int v = 1; v < kVariationCount; ++v) {
        Dictionary& alternate = *variations_[static_cast<std::size_t>(v)];
        // Empty variations are skipped so that a style with no overrides is not marked as changed.
        // For the others, the change is reported once after the loop.
        if (alternate.isEmpty()) continue;
        alternate.removeAllObjects();
        any = true;
    }
    if (any) changed();
}

void TQCharacterStyle::clearVariation(int variation) {
    // Number 0 is refused along with the ones out of range, because the base has to keep its
    // values for the alternates to inherit.
    if (variation < 1 || variation >= kVariationCount) return;
    Dictionary& alternate = *variations_[static_cast<std::size_t>(variation)];
    if (alternate.isEmpty()) return;
    alternate.removeAllObjects();
    changed();
}

void TQCharacterStyle::setShortcut(const QString& shortcut) {
    // The shortcut is in no cache and does not affect drawing, so nothing is invalidated or
    // marked.
    if (shortcut_ != shortcut) shortcut_ = shortcut;
}

// ---- Matching score -----------------------------------------------------------------------------

std::uint64_t TQCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
    const TQCharacterFont* font, std::int32_t lineTypeValue, std::int32_t supersubTypeValue) {
    // Packs the look into six bits: bit 0 bold, bit 1 italic, bits 2 and 3 the line type, bits 4
    // and 5 the superscript or subscript type. A bold font with line type 1 and position type 2
    // gives 1 + 4 + 32 = 37. A null font adds no bits.
    std::uint64_t score = 0;
    if (font) {
        const std::uint32_t traits = font->fontTraits();
        // The order is swapped on purpose of the layout: in the font traits bold is 2 and italic
        // is 1, while in the score bold is 1 and italic is 2, so the traits cannot be copied over
        // as they are.
        if (traits & 2) score |= 1;  // bold
        if (traits & 1) score |= 2;  // italic
    }
    // The mask keeps each value inside its two bits, so it cannot spill into the neighbouring
    // field; only values 0 to 3 are represented in full.
    score |= static_cast<std::uint64_t>(lineTypeValue & 3) << 2;
    score |= static_cast<std::uint64_t>(supersubTypeValue & 3) << 4;
    return score;
}

void TQCharacterStyle::ensureMatchingScores() const {
    if (variationMatchingScoreValid_.load(std::memory_order_acquire)) return;
    // Has to come before the lock: it takes the same mutex when the cache is stale, and locking a
    // std::mutex twice on one thread is not allowed.
    ensureVariationCache();
    std::lock_guard<std::mutex> lock(cacheLock_);
    if (variationMatchingScoreValid_.load(std::memory_order_relaxed)) return;
    for (int v = 0; v < kVariationCount; ++v) {
        // Reads the cells directly because the lock is already held; attributeAtIndexInVariation
        // could try to take it again.
        auto cell = [&](int index) {
            return cacheVariations_[static_cast<std::size_t>(index * kVariationCount + v)].get();
        };
        variationMatchingScores_[static_cast<std::size_t>(v)] =
            calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
                dynamic_cast<const TQCharacterFont*>(cell(kMainFontIndex)),
                valueOf(dynamic_cast<const TQEnum*>(cell(kLineTypeIndex))),
                valueOf(dynamic_cast<const TQEnum*>(cell(kSupersubIndex))));
    }
    // Published only after all eight scores are written, so a reader that sees the flag without
    // locking finds them complete.
    variationMatchingScoreValid_.store(true, std::memory_order_release);
}

std::uint64_t TQCharacterStyle::variationMatchingScore(int variation) const {
    ensureMatchingScores();
    // An invalid variation answers the score of the base, in line with the getters.
    return variationMatchingScores_[static_cast<std::size_t>(isValidVariation(variation) ? variation : 0)];
}

const TQCharacterStyleVariation* TQCharacterStyle::matchVariationWithVariationMatcingValue(std::uint64_t score) const {
    ensureMatchingScores();
    // With nothing in common, the answer is the base variation, never null for lack of a match.
    int best = 0;
    std::uint64_t bestCommon = 0;
    for (int v = 0; v < kVariationCount; ++v) {
        const std::uint64_t common = score & variationMatchingScores_[static_cast<std::size_t>(v)];
        // The shared bits are compared as a number, not counted, so higher fields outweigh lower
        // ones: position over line type over italic over bold. For a wanted score of 35 (32 + 2 +
        // 1), a variation scoring 3 shares 3 and one scoring 32 shares 32, so the second wins. The
        // strict comparison keeps the lowest variation number on a tie.
        if (common > bestCommon) {
            bestCommon = common;
            best = v;
        }
    }
    return TQCharacterStyleVariation::characterStyleVariationWithValue(best);
}

// ---- Comparing and the style contract -----------------------------------------------------------

bool TQCharacterStyle::isEqualToCharacterStyle(const TQCharacterStyle& other,
                                               const TQStyleComparison& comparison) const {
    if (&other == this) return true;
    if (!comparison.ignoreName && name_ != other.name_) return false;
    if (!comparison.ignoreID && styleID_ != other.styleID_) return false;
    if (!comparison.ignoreShortcut && shortcut_ != other.shortcut_) return false;
    // Compares the dictionaries as stored and not the resolved values. An alternate that repeats a
    // base value therefore differs from one that inherits it, although both look the same.
    for (std::size_t v = 0; v < variations_.size(); ++v)
        if (!variations_[v]->isEqual(*other.variations_[v])) return false;
    return true;
}

bool TQCharacterStyle::isEqualToCharacterStyle(const TQCharacterStyle& other, bool ignoreName, bool ignoreID,
                                               bool ignoreShortcut) const {
    return isEqualToCharacterStyle(other,
                                   {.ignoreName = ignoreName, .ignoreID = ignoreID, .ignoreShortcut = ignoreShortcut});
}

bool TQCharacterStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    const auto* style = dynamic_cast<const TQCharacterStyle*>(&other);
    // The shortcut never counts in this comparison, and a style of another kind is simply unequal.
    return style &&
           isEqualToCharacterStyle(*style, {.ignoreName = ignoreName, .ignoreID = ignoreID, .ignoreShortcut = true});
}

bool TQCharacterStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* style = dynamic_cast<const TQCharacterStyle*>(&other);
    // The name always counts and the shortcut is not looked at, which differs from
    // isEqualToCharacterStyle, where the caller chooses.
    if (!style || name_ != style->name_) return false;
    if (!ignoreStyleIDs && styleID_ != style->styleID_) return false;
    // The flag is handed down, so style IDs inside the values are ignored or compared in the same
    // way as the style's own.
    for (std::size_t v = 0; v < variations_.size(); ++v)
        if (!variations_[v]->isDeeplyEqual(*style->variations_[v], ignoreStyleIDs)) return false;
    return true;
}

bool TQCharacterStyle::applyStyle(const TQStyle& other) {
    const auto* style = dynamic_cast<const TQCharacterStyle*>(&other);
    // Answers false when the other style is of another kind or already equal. That also covers
    // applying a style to itself.
    if (!style || isEqualToCharacterStyle(*style, TQStyleComparison{})) return false;
    name_ = style->name_;
    shortcut_ = style->shortcut_;
    styleID_ = style->styleID_;
    for (std::size_t v = 0; v < variations_.size(); ++v) {
        // Variations that are already equal keep their dictionary and do not mark a change. A
        // style differing only in name, shortcut or ID is thus taken over, with true as the
        // answer, while the caches stay valid.
        if (variations_[v]->isEqual(*style->variations_[v])) continue;
        // A copy, so that later edits to either style do not show up in the other.
        variations_[v] = makeRef<Dictionary>(*style->variations_[v]);
        changed();
    }
    return true;
}

// With uniqueID false the copy keeps the same style ID, so it stands for the same style; with true
// it becomes a separate style of the same name and look.
Ref<TQStyle> TQCharacterStyle::copyStyle(bool uniqueID) const { return makeRef<TQCharacterStyle>(*this, uniqueID); }

}  // namespace kavrit
