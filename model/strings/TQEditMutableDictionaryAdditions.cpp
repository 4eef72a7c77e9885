/*
 * Changes the font and OpenType entries of an attribute dictionary in place. The family, bold and
 * italic functions each hand their keys and a conversion to one shared loop, which reads a font,
 * converts it and writes back only a changed result. The OpenType function follows the same read,
 * change and compare pattern for its single key.
 */
#include "model/strings/TQEditMutableDictionaryAdditions.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"

namespace kavrit {

void applyFontConversionWithKeysApplyByResolving(Dictionary& attributes, const std::vector<QString>& fontKeys,
                                                 bool applyByResolving, const TQFontConversion& conversion) {
    for (const QString& key : fontKeys) {
        Ref<const TQCharacterFont> font;
        if (applyByResolving) {
            // When resolving, a key other than the main font key is read as the secondary font, so
            // fontKeys should hold just these two. The result is still stored under key in
            // attributes itself.
            font = key == kCharacterMainFontKey ? resolveMainFont(attributes) : resolveSecondaryFont(attributes);
        } else {
            font = refCast<const TQCharacterFont>(attributes.objectForKey(key));
            // A missing entry still reaches the conversion, as the null font, so a change can be
            // recorded where no font was set.
            if (!font) font = TQCharacterFont::nullFont();
        }
        if (!font) continue;
        const Ref<const TQCharacterFont> converted = conversion(font);
        // The comparison is by identity: a conversion signals "no change" by returning null or the
        // very font it was given, while an equal but new object is written.
        if (!converted || converted.get() == font.get()) continue;
        // The null font is stored as an absent key, which the unresolved read above turns back
        // into the null font.
        if (converted->isNullFont())
            attributes.removeObjectForKey(key);
        else
            attributes.setObjectForKey(converted, key);
    }
}

void applyMainFontFamilyApplyByResolving(Dictionary& attributes, const QString& family, bool applyByResolving) {
    applyFontConversionWithKeysApplyByResolving(attributes, {kCharacterMainFontKey}, applyByResolving,
                                                [&](const Ref<const TQCharacterFont>& font) {
                                                    return TQCharacterFont::convertCharacterFontToFamily(font, family);
                                                });
}

void applySecondaryFontFamilyApplyByResolving(Dictionary& attributes, const QString& family, bool applyByResolving) {
    applyFontConversionWithKeysApplyByResolving(attributes, {kCharacterSecondaryFontKey}, applyByResolving,
                                                [&](const Ref<const TQCharacterFont>& font) {
                                                    return TQCharacterFont::convertCharacterFontToFamily(font, family);
                                                });
}

void convertFontFaceToBoldApplyByResolving(Dictionary& attributes, bool bold, bool applyByResolving) {
    applyFontConversionWithKeysApplyByResolving(
        attributes, {kCharacterMainFontKey, kCharacterSecondaryFontKey}, applyByResolving,
        [bold](const Ref<const TQCharacterFont>& font) { return font->convertMakeBold(bold); });
}

void convertFontFaceToItalicApplyByResolving(Dictionary& attributes, bool italic, bool applyByResolving) {
    applyFontConversionWithKeysApplyByResolving(
        attributes, {kCharacterMainFontKey, kCharacterSecondaryFontKey}, applyByResolving,
        [italic](const Ref<const TQCharacterFont>& font) { return font->convertMakeItalic(italic); });
}

void applyOpentypeFeatureBitsMask(Dictionary& attributes, std::uint32_t bits, std::uint32_t mask) {
    Ref<const TQOpenTypeFeatures> features = opentypeFeatures(attributes);
    if (!features) features = TQOpenTypeFeatures::noFeatures();
    const Ref<const TQOpenTypeFeatures> changed = features->featuresWithBitsMask(bits, mask);
    // With no features set and a change that returns the same noFeatures() object, the dictionary
    // gains no entry.
    if (changed && changed.get() != features.get()) attributes.setObjectForKey(changed, kCharacterOpenTypeFeatureKey);
}

}  // namespace kavrit
