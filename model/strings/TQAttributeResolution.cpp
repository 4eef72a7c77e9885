/*
 * Looks up attribute values in a run's dictionary and, where the run holds none, asks the style
 * named in the same dictionary. Character values pass through characterStyleOf, which pairs the
 * style with the run's variation; paragraph, section and page values share the resolved template,
 * whose styles have no variation. The fonts, features and language go through
 * overrideOrStyleValue, which answers typed objects instead of plain ObjectRef. Override counts
 * and tests look only at which keys are present, not at their values.
 */
#include "model/strings/TQAttributeResolution.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QSet>

#include <algorithm>

namespace kavrit {

namespace {

// Hands back the style and its variation together, since a character style is asked for its values
// per variation. The variation is written on each call, 0 when the run names none, so a caller
// cannot be left with a stale number. The style pointer is borrowed from the dictionary and is
// null when the run names no style.
const TQCharacterStyle* characterStyleOf(const Dictionary& attributes, int& variation) {
    variation = 0;
    if (const auto* v = attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey))
        variation = v->value();
    return attributes.valueForKey<TQCharacterStyle>(kCharacterStyleKey);
}

// Counts keys held, not values that differ from the style: a run holding three keys of the group
// gives 3 even if one of them repeats the style's own value.
std::size_t countHeld(const Dictionary& attributes, const TQAttributeKeyGroup& keys) {
    return static_cast<std::size_t>(
        std::count_if(keys.begin(), keys.end(), [&](const QString& key) { return attributes.containsKey(key); }));
}

// The same membership test as countHeld, but it stops at the first key found.
bool holdsAny(const Dictionary& attributes, const TQAttributeKeyGroup& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return attributes.containsKey(key); });
}

// The override, else what the style answers.
template <class Style, class Value>
ObjectRef resolved(const Dictionary& attributes, const QString& key, const QString& styleKey, Value styleValue) {
    // The override goes first, so a run that holds its own value needs no style at all.
    if (ObjectRef value = attributes.objectForKey(key)) return value;
    // A run that names no style ends with an empty ObjectRef rather than an error.
    const auto* style = attributes.valueForKey<Style>(styleKey);
    return style ? styleValue(*style) : ObjectRef();
}

// The run's value of the kind under key, else the character style's in the run's variation.
template <class T>
Ref<const T> overrideOrStyleValue(const Dictionary& attributes, const QString& key,
                                  Ref<const T> (TQCharacterStyle::*styleValue)(int) const) {
    if (const auto* value = attributes.valueForKey<T>(key)) return Ref<const T>(value);
    int variation = 0;
    const TQCharacterStyle* style = characterStyleOf(attributes, variation);
    // styleValue is a pointer to a member function, so this one body serves both fonts, the
    // features and the language; the caller picks the getter.
    return style ? (style->*styleValue)(variation) : nullptr;
}

// A hash set lets a single key be tested without scanning the whole group.
QSet<QString> keySet(const TQAttributeKeyGroup& keys) { return QSet<QString>(keys.begin(), keys.end()); }

}  // namespace

// Does not use resolved, because the style has to be asked for the key and the variation together.
// A run with a style but no variation entry, for example, asks that style for the key in variation
// 0.
ObjectRef resolveCharacterAttribute(const Dictionary& attributes, const QString& key) {
    if (ObjectRef value = attributes.objectForKey(key)) return value;
    int variation = 0;
    const TQCharacterStyle* style = characterStyleOf(attributes, variation);
    return style ? style->attributeForKeyVariation(key, variation) : ObjectRef();
}

// The lambda captures key, so the style is asked under the same key as the override.
ObjectRef resolveParagraphAttribute(const Dictionary& attributes, const QString& key) {
    return resolved<TQParagraphStyle>(attributes, key, xml_paragraph_style,
                                      [&](const TQParagraphStyle& s) { return s.attributeForKey(key); });
}

ObjectRef resolveSectionAttribute(const Dictionary& attributes, const QString& key) {
    return resolved<TQSectionStyle>(attributes, key, kSectionStyleKey,
                                    [&](const TQSectionStyle& s) { return s.attributeForKey(key); });
}

ObjectRef resolvePageAttribute(const Dictionary& attributes, const QString& key) {
    return resolved<TQPageStyle>(attributes, key, kPageStyleKey,
                                 [&](const TQPageStyle& s) { return s.attributeForKey(key); });
}

Ref<const TQCharacterFont> resolveMainFont(const Dictionary& attributes) {
    return overrideOrStyleValue<TQCharacterFont>(attributes, kCharacterMainFontKey,
                                                 &TQCharacterStyle::mainFontInVariation);
}

Ref<const TQCharacterFont> resolveSecondaryFont(const Dictionary& attributes) {
    return overrideOrStyleValue<TQCharacterFont>(attributes, kCharacterSecondaryFontKey,
                                                 &TQCharacterStyle::secondaryFontInVariation);
}

Ref<const TQOpenTypeFeatures> opentypeFeatures(const Dictionary& attributes) {
    return overrideOrStyleValue<TQOpenTypeFeatures>(attributes, kCharacterOpenTypeFeatureKey,
                                                    &TQCharacterStyle::opentypeFeaturesInVariation);
}

Ref<const TQTextLanguage> resolveTextLanguage(const Dictionary& attributes) {
    if (Ref<const TQTextLanguage> language = overrideOrStyleValue<TQTextLanguage>(
            attributes, kTextLanguageKey, &TQCharacterStyle::textLanguageInVariation))
        return language;
    // Reached when the run holds no language and its style is missing or answers null; callers may
    // therefore use the result without a null test.
    return TQTextLanguage::noneLanguage();
}

std::size_t countCharacterStyleOverrides(const Dictionary& attributes) {
    return countHeld(attributes, allCharacterOverrideKeys());
}

std::size_t countParagraphStyleOverrides(const Dictionary& attributes) {
    return countHeld(attributes, allParagraphOverrideKeys());
}

bool hasCharacterStyleOverrides(const Dictionary& attributes) {
    return holdsAny(attributes, allCharacterOverrideKeys());
}

bool hasParagraphStyleOverrides(const Dictionary& attributes) {
    return holdsAny(attributes, allParagraphOverrideKeys());
}

bool hasSectionStyleOverrides(const Dictionary& attributes) { return holdsAny(attributes, allSectionOverrideKeys()); }

bool hasPageStyleOverrides(const Dictionary& attributes) { return holdsAny(attributes, allPageOverrideKeys()); }

bool hasListStyleOverrides(const Dictionary& attributes) {
    return attributes.containsKey(kListLevel) && holdsAny(attributes, allListLevelOverrideKeys());
}

// hasOverrides is worked out apart from the style, so a null result can come with true when the
// run holds override keys but names no style. The paragraph, section and page siblings behave the
// same way.
ObjectRef getCharacterStyle(const Dictionary& attributes, bool& hasOverrides) {
    hasOverrides = hasCharacterStyleOverrides(attributes);
    return attributes.objectForKey(kCharacterStyleKey);
}

ObjectRef getParagraphStyle(const Dictionary& attributes, bool& hasOverrides) {
    hasOverrides = hasParagraphStyleOverrides(attributes);
    return attributes.objectForKey(xml_paragraph_style);
}

ObjectRef getSectionStyle(const Dictionary& attributes, bool& hasOverrides) {
    hasOverrides = hasSectionStyleOverrides(attributes);
    return attributes.objectForKey(kSectionStyleKey);
}

ObjectRef getPageStyle(const Dictionary& attributes, bool& hasOverrides) {
    hasOverrides = hasPageStyleOverrides(attributes);
    return attributes.objectForKey(kPageStyleKey);
}

ObjectRef getListStyle(const Dictionary& attributes, bool& hasOverrides) {
    if (!attributes.containsKey(kListLevel)) {
        // This early return has to set the flag too, or the caller would read whatever it passed
        // in.
        hasOverrides = false;
        return nullptr;
    }
    hasOverrides = hasListStyleOverrides(attributes);
    return attributes.objectForKey(kListStyleKey);
}

// The look-up sets are made once, safely on any thread, and kept.
bool isParagraphAttributeKey(const QString& key) {
    static const QSet<QString> keys = keySet(allParagraphAttributeKeys());
    return keys.contains(key);
}

bool isCharacterAttributeKey(const QString& key) {
    static const QSet<QString> keys = keySet(allCharacterAttributeKeys());
    return keys.contains(key);
}

}  // namespace kavrit
