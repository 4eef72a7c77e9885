/*
 * Keeps the attributes of the list levels as one style and builds, compares, edits and archives
 * them. Level arrays that arrive whole, through the constructor, setLevelAttributes or a reload,
 * pass through normalized, so the other methods can index nine entries and dereference them
 * without null checks. For archiving, the encode method writes the levels, pooledObjectXMLBuilder
 * describes how the element is read, and withTQXMLCoder assembles a style from the decoded parts
 * and matches it in the context. The level objects are const and shared between styles, so an edit
 * swaps a reference and leaves the object alone.
 */
#include "model/styles/TQListStyle.h"

#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

const QString kLevelsTag = QStringLiteral("levels");
const QString kLevelAttributesTag = QStringLiteral("level-attributes");

constexpr double kDefaultMarginPosition = 9;
constexpr double kDefaultIndentPosition = 9;
constexpr double kDefaultSymbolPosition = 0;
// A notation value handed to TQListLevelAttributes::make. It is independent of kLevelCount, which
// is also 9, so neither should be written in terms of the other.
constexpr std::int32_t kBulletNotation = 9;

// Compares position by position, and the length counts: ten levels differ from nine even when the
// first nine match.
bool levelArraysEqual(const TQListStyle::LevelArray& a, const TQListStyle::LevelArray& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!TQObjectsOrNilsEqual(a[i], b[i])) return false;
    return true;
}

bool levelArraysDeeplyEqual(const TQListStyle::LevelArray& a, const TQListStyle::LevelArray& b, bool ignoreStyleIDs) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Settles the same object on both sides, and two nulls, before the next line dereferences;
        // past this point a single null means the arrays differ.
        if (a[i] == b[i]) continue;
        if (!a[i] || !b[i] || !a[i]->isDeeplyEqual(*b[i], ignoreStyleIDs)) return false;
    }
    return true;
}

Ref<Array> arrayOfLevels(const TQListStyle::LevelArray& levels) {
    auto array = Array::make();
    for (const auto& level : levels) array->addObject(level);
    return array;
}

// Members of another class are dropped and later ones move up: level A, a string, level B gives A,
// B, so B becomes level 2. Null or a non-array gives an empty result, which normalized turns into
// nine default levels.
TQListStyle::LevelArray levelsOfArray(const Object* object) {
    TQListStyle::LevelArray levels;
    if (const auto* array = dynamic_cast<const Array*>(object))
        for (const ObjectRef& member : *array)
            if (const auto* level = dynamic_cast<const TQListLevelAttributes*>(member.get()))
                levels.emplace_back(level);
    return levels;
}

// Level attribute elements of the pooled form.
Ref<TQXMLObjectBuilding> levelArrayBuilder(const QString& memberTag) {
    // The member tag differs by use: "level-attributes" in the pooled element, the generic array
    // tag in the round trip of reloadInternalsWithEnvironment.
    return TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQListLevelAttributes::xmlBuilder(), memberTag);
}

}  // namespace

TQListStyle::TQListStyle(const QString& name, const QString& styleID, LevelArray levelAttributes)
    : TQStyle(name, styleID), levelAttributes_(normalized(std::move(levelAttributes))) {}

// Copies the references, not the levels. The array needs no normalizing, since the other style
// already holds a normalized one.
TQListStyle::TQListStyle(const TQListStyle& other, bool uniqueID)
    : TQStyle(other.name_, uniqueID ? generateUniqueStyleID() : other.styleID_),
      levelAttributes_(other.levelAttributes_) {}

Ref<const TQListLevelAttributes> TQListStyle::defaultLevelAttributes(const Dictionary* symbolCharacterAttributes) {
    return TQListLevelAttributes::make(kDefaultMarginPosition, kDefaultIndentPosition, kDefaultSymbolPosition,
                                       kBulletNotation, 0, symbolCharacterAttributes);
}

Ref<TQListStyle> TQListStyle::withListStyleNameCharacterStyle(const QString& name,
                                                              const Ref<TQCharacterStyle>& characterStyle) {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    // The nine levels share one value: values are immutable.
    const Ref<const TQListLevelAttributes> level = defaultLevelAttributes(attributes.get());
    // Nine references to one object; replacing level 3 later swaps a single reference and leaves
    // the other eight levels as they were.
    return makeRef<TQListStyle>(name, generateUniqueStyleID(), LevelArray(kLevelCount, level));
}

Ref<TQListStyle> TQListStyle::defaultListStyle() {
    // The localized name is looked up once, on the first call, and then kept. Callers receive the
    // one shared, modifiable object, so a change made through it shows everywhere the default
    // style is used.
    static const Ref<TQListStyle> style =
        withListStyleNameCharacterStyle(TQEnumLocalizedString("Default"), TQCharacterStyle::defaultCharacterStyle());
    return style;
}

Ref<TQListStyle> TQListStyle::annotationListStyle() {
    static const Ref<TQListStyle> style = withListStyleNameCharacterStyle(QStringLiteral("annotationListStyle"),
                                                                          TQCharacterStyle::annotationCharacterStyle());
    return style;
}

// Replaces null entries and pads short arrays, taking symbol attributes from the nearest earlier
// level. For example A, null, B becomes A, a default drawn like A, B, and six defaults drawn like
// B. A null in first place has no earlier level and gets a default without symbol attributes.
TQListStyle::LevelArray TQListStyle::normalized(LevelArray levels) {
    Ref<const TQListLevelAttributes> last;
    for (auto& level : levels) {
        if (!level) level = defaultLevelAttributes(last ? last->symbolCharacterAttributes().get() : nullptr);
        last = level;
    }
    // Only pads, never cuts: an empty array ends with nine defaults, while an array of ten keeps
    // its tenth level.
    while (levels.size() < static_cast<std::size_t>(kLevelCount))
        levels.push_back(defaultLevelAttributes(last ? last->symbolCharacterAttributes().get() : nullptr));
    return levels;
}

std::size_t TQListStyle::indexForLevel(std::int32_t level, const char* method) {
    // Checked before the subtraction is cast: level 0 would otherwise turn into -1 and then into a
    // huge unsigned index. The limit is kLevelCount even when the array is longer, so a tenth
    // level cannot be reached by number.
    if (level < 1 || level > kLevelCount)
        TQRaise(
            kRangeException,
            QStringLiteral("TQListStyle %1: level %2 out of range 1-9").arg(QString::fromLatin1(method)).arg(level));
    return static_cast<std::size_t>(level - 1);
}

void TQListStyle::setLevelAttributes(LevelArray levelAttributes) {
    // Normalized before the comparison, so that passing three levels to a style which already
    // holds those three and the matching defaults counts as no change.
    LevelArray levels = normalized(std::move(levelAttributes));
    if (levelArraysEqual(levels, levelAttributes_)) return;
    levelAttributes_ = std::move(levels);
    markRenderingChanged();
}

Ref<const TQListLevelAttributes> TQListStyle::listLevelAttributesForLevel(std::int32_t level) const {
    return levelAttributes_[indexForLevel(level, "listLevelAttributesForLevel")];
}

void TQListStyle::setListLevelAttributesForLevel(Ref<const TQListLevelAttributes> attributes, std::int32_t level) {
    const std::size_t index = indexForLevel(level, "setListLevelAttributesForLevel");
    // Null is refused because this method bypasses normalized, while
    // addRelatedStylesOfContentToStyleSet dereferences each level unchecked.
    if (!attributes)
        TQRaise(kInvalidArgumentException, QStringLiteral("TQListStyle setListLevelAttributesForLevel: no attributes"));
    levelAttributes_[index] = std::move(attributes);
}

// The paragraph's list level only decides whether to look at all. Overrides are then tested for
// each of the nine levels, whichever one the paragraph stands at, and the keys come back in level
// order.
std::vector<QString> TQListStyle::collectRedundentOverrideKeys(const Dictionary& listAttributes) const {
    std::vector<QString> keys;
    if (!listAttributes.containsKey(kListLevel)) return keys;
    const TQAttributeKeyGroup& overrideKeys = allListLevelOverrideKeys();
    for (std::int32_t level = 1; level <= kLevelCount; ++level) {
        const QString& key = overrideKeys[static_cast<std::size_t>(level - 1)];
        const auto* override = listAttributes.valueForKey<TQListLevelAttributesOverride>(key);
        if (override && override->isRedundantOverrideToStyle(*this, level)) keys.push_back(key);
    }
    return keys;
}

bool TQListStyle::isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQListStyle*>(&other);
    if (!o) return false;
    if (!ignoreName && name_ != o->name_) return false;
    if (!ignoreID && styleID_ != o->styleID_) return false;
    return levelArraysEqual(levelAttributes_, o->levelAttributes_);
}

bool TQListStyle::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = dynamic_cast<const TQListStyle*>(&other);
    if (!o) return false;
    // With IDs included this is the ordinary comparison. With IDs ignored the name must still
    // match, and the levels are compared deeply under the same rule.
    if (!ignoreStyleIDs) return isEqualToStyle(*o, TQStyleComparison{});
    return name_ == o->name_ && levelArraysDeeplyEqual(levelAttributes_, o->levelAttributes_, true);
}

bool TQListStyle::applyStyle(const TQStyle& other) {
    const auto* o = dynamic_cast<const TQListStyle*>(&other);
    // False tells the caller that nothing was changed, either because the other style is of
    // another kind or because it is already equal.
    if (!o || isEqualToStyle(*o, TQStyleComparison{})) return false;
    setName(o->name_);
    setStyleID(o->styleID_);
    setLevelAttributes(o->levelAttributes_);
    return true;
}

Ref<TQStyle> TQListStyle::copyStyle(bool uniqueID) const { return makeRef<TQListStyle>(*this, uniqueID); }

void TQListStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const {
    for (const auto& level : levelAttributes_) level->addRelatedStylesToStyleSet(styleSet);
}

// Sends the levels through an archive round trip under the given environment and adopts what comes
// back in place of the present levels.
void TQListStyle::reloadInternalsWithEnvironment(TQStyleEnvironment& environment) {
    const Dictionary root{{kLevelsTag, arrayOfLevels(levelAttributes_)}};
    const Ref<TQXMLObjectBuilding> builder =
        TQXMLDictionaryBuilder::builderWithElementBuilders({{kLevelsTag, levelArrayBuilder(TQGenericArrayAlementTag)}});
    const ObjectRef result = TQStyleModelServices::archiveRoundTrip(root, builder, &environment);
    // This pointer and the one taken from it on the next line do not own anything; they stay valid
    // because result lives to the end of the method.
    const auto* dictionary = dynamic_cast<const Dictionary*>(result.get());
    const Object* levels = dictionary ? dictionary->rawObjectForKey(kLevelsTag) : nullptr;
    if (!levels) {
        TQLog_imp(1,
                  QStringLiteral(
                      "TQListStyle reloadInternalsWithEnvironment: levels could not be read back, %1 keeps its own"),
                  name_);
        return;
    }
    // Normalized again, since levelsOfArray may return fewer levels than were sent. The assignment
    // comes after the failure check, so a failed round trip leaves the style as it was.
    levelAttributes_ = normalized(levelsOfArray(levels));
}

QString TQListStyle::description() const { return QStringLiteral("%1:%2").arg(name_, styleID_); }

void TQListStyle::encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const {
    encodeNameAndIDWithTQXMLCoder(coder);
    coder.encodeArrayWithTagElementTags(*arrayOfLevels(levelAttributes_), kLevelsTag, kLevelAttributesTag);
}

Ref<TQXMLObjectBuilding> TQListStyle::pooledObjectXMLBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = [] {
        const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
        return Ref<TQXMLObjectBuilding>(TQXMLObjectBuilder::forClass<TQListStyle>({
            {kTQStyleXMLNameTag, string},
            {kTQStyleXMLUniqueIDTag, string},
            {kLevelsTag, levelArrayBuilder(kLevelAttributesTag)},
        }));
    }();
    return builder;
}

Ref<TQListStyle> TQListStyle::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto text = [&](const QString& key) {
        const ObjectRef value = coder.decodeObjectForKey(key);
        const auto* s = dynamic_cast<const String*>(value.get());
        return s ? s->string() : QString();
    };
    // A missing name or ID becomes a null QString, and missing levels become nine defaults, so an
    // incomplete element still yields a usable level array.
    auto style = makeRef<TQListStyle>(text(kTQStyleXMLNameTag), text(kTQStyleXMLUniqueIDTag),
                                      levelsOfArray(coder.decodeObjectForKey(kLevelsTag).get()));
    // The match may give back an equal style that the context already holds instead of the one
    // just built.
    return matchInContextAs(style);
}

}  // namespace kavrit
