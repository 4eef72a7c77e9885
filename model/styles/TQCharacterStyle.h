#pragma once
// The character kind of style: name, shortcut and ID, and eight variations of the character
// attributes (the base variation 0 and the alternates 1-7, "b" to "h"). The base variation holds
// every attribute; an alternate holds only the attributes where it differs from the base, and a
// value an alternate lacks falls back to the base.
//
// Reads go through a 26 x 8 table built on the first read after a change, so each typed getter is
// one table look-up; the eight matching scores and the substituted-fonts answer are cached the
// same way. Styles are edited on the main thread; the caches are filled under a lock, so a style
// that is not being edited can be read from several threads at once.
//
// Archive form (pooled "character-style", references "cs-n"): "name", "shortcut", "unique-id",
// then "variations" with eight "variation" elements, each holding one child per attribute named
// by its XML name (TQCharacterStyleXMLMappings.h). The legacy typed-stream form is not read here.

#include "model/styles/TQStyle.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQAbsorelativeFloat;
class TQBool;
class TQCaseType;
class TQCharacterDirection;
class TQCharacterFont;
class TQCharacterStyleVariation;
class TQColorValue;
class TQFillType;
class TQFloat;
class TQLanguage;
class TQLineType;
class TQOpenTypeFeatures;
class TQScript;
class TQStrokeType;
class TQSupersubType;
class TQTextLanguage;
class TQXMLObjectBuilding;

// Posted (no object) when setAnnotationCharacterStyle changed the shared annotation style.
inline const QString TQCharacterStyleAnnotationCharacterStyleChanged =
    QStringLiteral("TQCharacterStyleAnnotationCharacterStyleChanged");

class TQCharacterStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Character> {
public:
    static constexpr int kVariationCount = 8;
    // The attributes a variation can hold, by index (characterAttributeKeyForIndex).
    static constexpr int kAttributeCount = 26;
    enum AttributeIndex : int {
        kMainFontIndex = 0,
        kMainSizeIndex,
        kSecondaryFontScriptIndex,
        kSecondaryFontIndex,
        kSecondaryFontScaleIndex,
        kDirectionIndex,
        kFillTypeIndex,
        kColorIndex,
        kStrokeTypeIndex,
        kStrokeColorIndex,
        kStrokeWeightIndex,
        kLineTypeIndex,
        kLineStrokeTypeIndex,
        kLineStrokeColorIndex,
        kLineStrokeWeightIndex,
        kBackgroundTypeIndex,
        kBackgroundColorIndex,
        kSupersubIndex,
        kBaselineShiftIndex,
        kTrackingIndex,
        kLigaturesIndex,
        kKashidaIndex,
        kOpenTypeFeatureIndex,
        kLanguageIndex_deprecated,
        kCaseTypeIndex,
        kTextLanguageIndex,
    };
    // One row per attribute: its index, key and XML name, the kind of its values (the test a
    // decoded value must pass, the builder of its XML element) and the base variation's default
    // (none for the deprecated language).
    struct AttributeDescriptor {
        AttributeIndex index;
        const QString* key;
        const char* xmlName;
        bool (*isOfValueKind)(const Object& value);
        Ref<TQXMLObjectBuilding> (*xmlBuilder)();
        ObjectRef (*makeDefault)();
    };
    // The attributes in index order.
    static std::span<const AttributeDescriptor> attributeDescriptors();

    // ---- Creation ----
    // Designated: copies of the strings and of the given dictionaries' contents (a list shorter
    // than eight is padded with empty variations, entries beyond eight are dropped, a null entry
    // is empty); the base variation's missing keys are filled from the defaults.
    TQCharacterStyle(const QString& name, const QString& shortcut, const QString& styleID,
                     const std::vector<Ref<const Dictionary>>& variations);
    // Helvetica Neue Regular 12 pt black, named "Helvetica Neue Regular 12", with a new ID.
    TQCharacterStyle();
    // The same, with the given name.
    static Ref<TQCharacterStyle> withCharacterStyleName(const QString& name);
    // Named "<family> <face> <size>", empty shortcut and ID; the base variation's main and
    // secondary fonts are one font value (made with a substitute when the font is missing).
    static Ref<TQCharacterStyle> withMainFontFamilyFaceSizeColor(const QString& family, const QString& face,
                                                                 double size, const Ref<const TQColorValue>& color);
    // The same name, shortcut and variations; a new ID when uniqueID, else the same ID.
    TQCharacterStyle(const TQCharacterStyle& style, bool uniqueID);

    // ---- Built-in styles (made on first use, kept for the process, in no style set) ----
    static Ref<TQCharacterStyle> systemCharacterStyle();
    static Ref<TQCharacterStyle> defaultCharacterStyle();
    static Ref<TQCharacterStyle> annotationDefaultCharacterStyle();
    // A copy of the annotation default with a new ID.
    static Ref<TQCharacterStyle> annotationCharacterStyle();
    // Applies style onto the annotation style and posts TQCharacterStyleAnnotationCharacterStyleChanged.
    static void setAnnotationCharacterStyle(const TQCharacterStyle& style);
    static Ref<TQCharacterStyle> storyPointCharacterStyle();
    static Ref<TQCharacterStyle> defaultLineNumberingCharactareStyle();

    // ---- Class side of the style contract ----
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    static Ref<TQCharacterStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

    // ---- Attribute table ----
    // The key of an index 0-25; the empty string otherwise (index 26 also logs).
    static QString characterAttributeKeyForIndex(int index);
    // The index of a key of the table; 0 for any other key.
    static int indexForCharacterAttributeKey(const QString& key);
    // The base variation's defaults (25 keys: all but the deprecated language).
    static Ref<const Dictionary> defaultbaseVariationDict();

    // ---- Reading ----
    const QString& shortcut() const { return shortcut_; }
    // The variation's own dictionary (0-7; any other number gives the base).
    const Dictionary& variationDictionary(int variation) const;
    // The variation's value for the key, else the base variation's (null when neither holds it).
    ObjectRef attributeForKeyVariation(const QString& key, int variation) const;
    // The value of an attribute index in a variation, from the cache (a variation outside 0-7
    // reads the base; an index outside 0-25 reads null).
    ObjectRef attributeAtIndexInVariation(int index, int variation) const;

    Ref<const TQCharacterFont> mainFontInVariation(int variation) const;
    Ref<const Number> mainFontSizeInVariation(int variation) const;
    const TQScript* secondaryFontScriptInVariation(int variation) const;
    Ref<const TQCharacterFont> secondaryFontInVariation(int variation) const;
    Ref<const Number> secondaryFontScaleInVariation(int variation) const;
    const TQCharacterDirection* directionInVariation(int variation) const;
    const TQFillType* fillTypeInVariation(int variation) const;
    Ref<const TQColorValue> fillColorInVariation(int variation) const;
    const TQStrokeType* strokeTypeInVariation(int variation) const;
    Ref<const TQColorValue> strokeColorInVariation(int variation) const;
    Ref<const TQAbsorelativeFloat> strokeWeightInVariation(int variation) const;
    const TQLineType* lineTypeInVariation(int variation) const;
    const TQStrokeType* lineStrokeTypeInVariation(int variation) const;
    Ref<const TQColorValue> lineStrokeColorInVariation(int variation) const;
    Ref<const TQAbsorelativeFloat> lineStrokeWeightInVariation(int variation) const;
    const TQFillType* backgroundTypeInVariation(int variation) const;
    Ref<const TQColorValue> backgroundColorInVariation(int variation) const;
    const TQSupersubType* supersubTypeInVariation(int variation) const;
    Ref<const TQFloat> baselineShiftInVariation(int variation) const;
    Ref<const Number> trackingInVariation(int variation) const;
    const TQBool* ligaturesInVariation(int variation) const;
    const TQBool* kashidaInVariation(int variation) const;
    Ref<const TQOpenTypeFeatures> opentypeFeaturesInVariation(int variation) const;
    const TQLanguage* languageInVariation_deprecated(int variation) const;
    const TQCaseType* caseTypeInVariation(int variation) const;
    Ref<const TQTextLanguage> textLanguageInVariation(int variation) const;

    // Some alternate (1-7) holds a value.
    bool hasVariations() const;
    // variation is 1-7 and holds a value.
    bool hasVariation(int variation) const;
    // The main and secondary fonts the variations hold themselves, variation by variation.
    std::vector<Ref<const TQCharacterFont>> getFonts() const;
    // Some font of getFonts() was substituted; cached.
    bool hasSubstitutedFonts() const;
    // The keys of the table whose value in the overrides equals the style's value in the
    // variation the overrides name under "characterStyleVariation" (the base when absent); empty
    // when there are none.
    std::vector<QString> collectRedundentOverrideKeys(const Dictionary& overrides) const;

    // The one-line-per-attribute summary of a variation shown in the interface.
    QString summeryForVariation(int variation) const;

    // ---- Changing (a change marks rendering changed and empties the caches) ----
    // An alternate drops a value equal to the base's; the base keeps every key (a null value
    // leaves it unchanged) and, when its main or secondary font moves to another family, moves the
    // alternates' fonts of the old family along. A variation outside 0-7 is logged and ignored.
    void setAttributeForKeyInVariation(const ObjectRef& value, const QString& key, int variation);
    void setMainFontInVariation(const Ref<const TQCharacterFont>& font, int variation);
    void setMainFontSizeInVariation(float size, int variation);
    void setSecondaryFontInVariation(const Ref<const TQCharacterFont>& font, int variation);
    void setSecondaryFontScaleInVariation(float scale, int variation);
    void setSecondaryFontScriptInVariation(const TQScript* script, int variation);
    void setDirectionInVariation(const TQCharacterDirection* direction, int variation);
    void setFillTypeInVariation(const TQFillType* fillType, int variation);
    void setFillColorInVariation(const Ref<const TQColorValue>& color, int variation);
    void setStrokeTypeInVariation(const TQStrokeType* strokeType, int variation);
    void setStrokeColorInVariation(const Ref<const TQColorValue>& color, int variation);
    void setStrokeWeightInVariation(const Ref<const TQAbsorelativeFloat>& weight, int variation);
    void setLineTypeInVariation(const TQLineType* lineType, int variation);
    void setLineStrokeTypeInVariation(const TQStrokeType* strokeType, int variation);
    void setLineStrokeColorInVariation(const Ref<const TQColorValue>& color, int variation);
    void setLineStrokeWeightInVariation(const Ref<const TQAbsorelativeFloat>& weight, int variation);
    void setBackgroundTypeInVariation(const TQFillType* fillType, int variation);
    void setBackgroundColorInVariation(const Ref<const TQColorValue>& color, int variation);
    void setSupersubTypeInVariation(const TQSupersubType* supersub, int variation);
    void setBaselineShiftInVariation(const Ref<const TQFloat>& shift, int variation);
    void setTrackingInVariation(std::int64_t tracking, int variation);
    void setLigaturesInVariation(const TQBool* ligatures, int variation);
    void setKashidaInVariation(const TQBool* kashida, int variation);
    void setOpentypeFeaturesInVariation(const Ref<const TQOpenTypeFeatures>& features, int variation);
    void setCaseTypeInVariation(const TQCaseType* caseType, int variation);
    void setTextLanguageInVariation(const Ref<const TQTextLanguage>& language, int variation);

    // Sets, inside one bracket, every key of allCharacterStyleAttributeKeys the overrides hold;
    // answers the bracket's result.
    bool applyCharacterOverridesFromDictionaryVariation(const Dictionary& overrides, int variation);
    // Drops from the alternates every value equal to the base's (rendering is not marked changed).
    void cleanRedundantVariations();
    void clearAllVariations();
    // Empties an alternate (1-7; other numbers are ignored).
    void clearVariation(int variation);

    // Store a copy unless equal; rendering is not marked changed.
    void setShortcut(const QString& shortcut);

    // ---- Matching score ----
    // 1 bold and 2 italic (from the font's traits), the line type's low two bits shifted to bits
    // 2-3, the super/subscript type's low two bits shifted to bits 4-5.
    static std::uint64_t calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(const TQCharacterFont* font,
                                                                                       std::int32_t lineTypeValue,
                                                                                       std::int32_t supersubTypeValue);
    // The variation whose score shares the numerically largest bits with the given score (the lower
    // variation on a tie, the base when none shares a bit).
    const TQCharacterStyleVariation* matchVariationWithVariationMatcingValue(std::uint64_t score) const;
    // The cached score of a variation (0-7).
    std::uint64_t variationMatchingScore(int variation) const;

    // ---- Comparing ----
    bool isEqualToCharacterStyle(const TQCharacterStyle& other, const TQStyleComparison& comparison) const;
    bool isEqualToCharacterStyle(const TQCharacterStyle& other, bool ignoreName, bool ignoreID,
                                 bool ignoreShortcut) const;

    // ---- TQStyle ----
    TQStyleKind styleKind() const override { return TQStyleKind::Character; }
    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    using TQStyle::isEqualToStyle;
    // Shortcuts are left out.
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    QString className() const override { return QStringLiteral("TQCharacterStyle"); }

protected:
    bool startClearsRenderingChange() const override { return false; }

private:
    void fillBaseFromDefaults();
    void changed();
    void invalidateCaches();
    void ensureVariationCache() const;
    void ensureMatchingScores() const;
    void moveAlternateFontsToFamily(const QString& key, const Ref<const TQCharacterFont>& oldFont,
                                    const Ref<const TQCharacterFont>& newFont);

    QString shortcut_;
    std::array<Ref<Dictionary>, kVariationCount> variations_;

    mutable std::mutex cacheLock_;
    mutable std::atomic<bool> validVariations_{false};
    mutable std::array<ObjectRef, kAttributeCount * kVariationCount> cacheVariations_;
    mutable std::atomic<bool> variationMatchingScoreValid_{false};
    mutable std::array<std::uint64_t, kVariationCount> variationMatchingScores_{};
    mutable std::atomic<bool> validHasSubstitutedFonts_{false};
    mutable bool cacheHasSubstitutedFonts_ = false;
};

}  // namespace kavrit
