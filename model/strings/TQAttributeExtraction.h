#pragma once
// Taking apart the attribute dictionary of one run of model text, level by level: removing,
// extracting and defaulting the character, paragraph, list, section, page, note, inline and
// track-changes attributes. Every operation goes through the key groups of TQModelAttributeKeys.h,
// so a key added to a group changes all of them together.
//
// Extraction copies only keys the receiver holds (an extracted dictionary may be empty); values
// are shared, never copied. The null value (Null::null()) stands for a mixed value in find and
// attribute-palette dictionaries.

#include "model/strings/TQContentModelServices.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQTextLanguage;

// ---- Removal in place

// removeCharacterAttributes and removeInlineAttributes are in model/content/TQInlineRunAttributes.h.
void removeCharacterOverrides(Dictionary& attributes);
// allParagraphAttributeKeys and "paragraphAttributesChange".
void removeParagraphAttributes(Dictionary& attributes);
void removeParagraphOverrides(Dictionary& attributes);
void removeNonTextParagraphOverrides(Dictionary& attributes);
void removeContinuationAttributes(Dictionary& attributes);
// "listStyle", "listLevel", the nine level overrides and "listAttributesChange"; the start-at keys
// stay.
void removeListAttributes(Dictionary& attributes);
// The same, keeping "listLevel".
void removeAllListAttributesExceptLevel(Dictionary& attributes);
// allSectionAttributeKeys and "sectionAttributesChange".
void removeSectionAttributes(Dictionary& attributes);
void removeSectionOverrides(Dictionary& attributes);
// allPageAttributeKeys and "pageAttributesChange".
void removePageAttributes(Dictionary& attributes);
void removeNoteOverrides(Dictionary& attributes);
void removeTrackChangesAttributes(Dictionary& attributes);
// removeNonCharacterAttributes is in model/content/TQInlineRunAttributes.h.

// ---- Extraction into new dictionaries

Ref<Dictionary> dictionaryByExtractingParagraphAttributes(const Dictionary& attributes);
Ref<Dictionary> dictionaryByExtractingListAttributes(const Dictionary& attributes, bool withLevel);
// allSectionAttributeKeys, with "sectionAttributesChange" when ranging.
Ref<Dictionary> dictionaryByExtractingSectionAttributes(const Dictionary& attributes, bool ranging);
Ref<Dictionary> dictionaryByExtractingSectionAttributes(const Dictionary& attributes);
Ref<Dictionary> dictionaryByExtractingSectionRangingAttributes(const Dictionary& attributes);
// allPageAttributeKeys, with "pageAttributesChange" when ranging.
Ref<Dictionary> dictionaryByExtractingPageAttributes(const Dictionary& attributes, bool ranging);
Ref<Dictionary> dictionaryByExtractingPageAttributes(const Dictionary& attributes);
Ref<Dictionary> dictionaryByExtractingPageRangingAttributes(const Dictionary& attributes);
// What must hold over a whole paragraph, in this order: allParagraphAttributeKeys,
// allListAttributeKeys with the level, "paragraphAttributesChange", "listAttributesChange",
// allContinuationAttributeKeys.
Ref<Dictionary> dictionaryByExtractingParagraphRangingAttributes(const Dictionary& attributes);

// The paragraph ranging keys, in extraction order.
const TQAttributeKeyGroup& paragraphRangingAttributeKeys();
const TQAttributeKeyGroup& sectionRangingAttributeKeys();
const TQAttributeKeyGroup& pageRangingAttributeKeys();

// Copies after removeCharacterAttributes; after removeNonTextParagraphOverrides.
Ref<Dictionary> dictionaryByRemovingCharacterAttributes(const Dictionary& attributes);
Ref<Dictionary> dictionaryByRemovingNonTextParagraphOverrides(const Dictionary& attributes);

// Each entry under the key the map gives for its key (a String value), else under its own key.
Ref<Dictionary> dictionaryByMappingKeys(const Dictionary& attributes, const Dictionary& map);

// ---- Annotations

// The annotation of the receiver's "annotations" set whose identifier is the given one; null when
// there is none.
Ref<const TQAnnotation> annotationWithID(const Dictionary& attributes, std::uint64_t annotationID);
// Members of a set of annotations, by identifier or by its decimal text.
Ref<const TQAnnotation> annotationWithID(const Set& annotations, std::uint64_t annotationID);
Ref<const TQAnnotation> annotationWithIDString(const Set& annotations, const QString& annotationIDString);

// ---- Null ("mixed") character attributes

// The null value under every key of allCharacterAttributeKeys, but for find without
// allCharacterOverridesUnsupportedByRegex; the main and secondary font keys hold a null font.
Ref<Dictionary> nullCharacterAttributesDictionary(bool forFind);
// Every entry whose value is neither the null value, a null font nor a character style.
Ref<Dictionary> dictionaryByExtractingNonNullCharacterOverrides(const Dictionary& attributes);
// Some value is neither the null value nor a null font.
bool hasNonNullCharacterAttributes(const Dictionary& attributes);

// ---- Attributes of new text

// The default styles of a style set that new text takes; null where the set has none.
struct TQDefaultStringStyles {
    ObjectRef characterStyle;
    ObjectRef paragraphStyle;
    ObjectRef sectionStyle;
    ObjectRef pageStyle;
};

// Which attributes new text carries besides its character style and language: the paragraph
// ones, and with them, when pageAndSection is set too, the page and section ones.
struct TQNewTextAttributeOptions {
    bool pageAndSection = false;
    bool paragraph = false;
};

// Reads the defaults (with fallback) of any style set answering getDefaultCharacterStyle(bool),
// getDefaultParagraphStyle(bool), getDefaultSectionStyle(bool) and getDefaultPageStyle(bool);
// only the paragraph, section and page defaults that new text will take are asked for.
template <class StyleSet>
TQDefaultStringStyles TQDefaultStringStylesOfStyleSet(StyleSet& styleSet, const TQNewTextAttributeOptions& options) {
    TQDefaultStringStyles styles;
    styles.characterStyle = ObjectRef(styleSet.getDefaultCharacterStyle(true));
    if (options.paragraph) {
        styles.paragraphStyle = ObjectRef(styleSet.getDefaultParagraphStyle(true));
        if (options.pageAndSection) {
            styles.sectionStyle = ObjectRef(styleSet.getDefaultSectionStyle(true));
            styles.pageStyle = ObjectRef(styleSet.getDefaultPageStyle(true));
        }
    }
    return styles;
}
template <class StyleSet>
TQDefaultStringStyles TQDefaultStringStylesOfStyleSet(StyleSet& styleSet, bool pageAndSection, bool paragraph) {
    return TQDefaultStringStylesOfStyleSet(styleSet, {.pageAndSection = pageAndSection, .paragraph = paragraph});
}

// "characterStyle"; "language" when given; with paragraph also "paragraph-style" and "direction",
// and with pageAndSection as well "columnOrderKey" (right to left for a right-to-left direction),
// "sectionStyleKey" and "pageStyleKey". A null style or direction leaves its key out.
Ref<Dictionary> kavritStringAttributesWithDefaultStyles(const TQDefaultStringStyles& styles,
                                                        const TQParagraphDirection* direction,
                                                        const TQTextLanguage* textLanguage,
                                                        const TQNewTextAttributeOptions& options);
Ref<Dictionary> kavritStringAttributesWithDefaultStyles(const TQDefaultStringStyles& styles,
                                                        const TQParagraphDirection* direction,
                                                        const TQTextLanguage* textLanguage, bool pageAndSection,
                                                        bool paragraph);

template <class StyleSet>
Ref<Dictionary> kavritStringAttributesWithStyleSet(StyleSet& styleSet, const TQParagraphDirection* direction,
                                                   const TQTextLanguage* textLanguage,
                                                   const TQNewTextAttributeOptions& options) {
    return kavritStringAttributesWithDefaultStyles(TQDefaultStringStylesOfStyleSet(styleSet, options), direction,
                                                   textLanguage, options);
}
template <class StyleSet>
Ref<Dictionary> kavritStringAttributesWithStyleSetDirectionTextLanguagePageAndSectionParagraph(
    StyleSet& styleSet, const TQParagraphDirection* direction, const TQTextLanguage* textLanguage, bool pageAndSection,
    bool paragraph) {
    return kavritStringAttributesWithStyleSet(styleSet, direction, textLanguage,
                                              {.pageAndSection = pageAndSection, .paragraph = paragraph});
}

}  // namespace kavrit
