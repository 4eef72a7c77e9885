/*
 * Splits the attribute dictionary of a text run by key group. The remove functions change the
 * given dictionary in place. The extract functions leave it alone and build a new one, and the
 * "removing" variants copy first and then call the matching remove function on the copy. Sections
 * and pages use one ranging group for both removal and ranging extraction, so the two agree on
 * which keys belong together. The rest looks up annotations by identifier, handles null values
 * that stand for mixed attributes, and builds the starting attributes of new text.
 */
#include "model/strings/TQAttributeExtraction.h"

#include "model/strings/TQAttributeStyleServices.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <algorithm>
#include <initializer_list>

namespace kavrit {

namespace {

// The level key is left out on purpose: removeListAttributes deletes it separately, and
// removeAllListAttributesExceptLevel depends on its absence here to keep the level. The joined
// group is built on the first call and handed out by reference from then on.
const TQAttributeKeyGroup& listAttributesExceptLevelKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({{kListStyleKey}, allListLevelOverrideKeys(), {kListAttributesChange}});
    return keys;
}

}  // namespace

// ---- Removal

void removeCharacterOverrides(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allCharacterOverrideKeys());
}

void removeParagraphAttributes(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allParagraphAttributeKeys());
    // The change record is removed by its own key, as the extraction of plain paragraph attributes
    // works from the group alone and does not ask for it.
    attributes.removeObjectForKey(kParagraphAttributesChange);
}

void removeParagraphOverrides(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allParagraphOverrideKeys());
}

void removeNonTextParagraphOverrides(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allNonTextParagraphOverrides());
}

void removeContinuationAttributes(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allContinuationAttributeKeys());
}

void removeListAttributes(Dictionary& attributes) {
    // Only the level needs its own line; the function below covers the other list keys, so a key
    // added to its group is removed here too.
    attributes.removeObjectForKey(kListLevel);
    removeAllListAttributesExceptLevel(attributes);
}

void removeAllListAttributesExceptLevel(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, listAttributesExceptLevelKeys());
}

void removeSectionAttributes(Dictionary& attributes) {
    // This is the same group that ranging extraction copies. Extracting with ranging and then
    // removing therefore moves the section part out whole, with its change record; a plain
    // extraction before this call would lose that record.
    TQRemoveAttributeKeyGroup(attributes, sectionRangingAttributeKeys());
}

void removeSectionOverrides(Dictionary& attributes) { TQRemoveAttributeKeyGroup(attributes, allSectionOverrideKeys()); }

// Pairs with the ranging extraction of page attributes in the same way as the section version,
// change record included.
void removePageAttributes(Dictionary& attributes) { TQRemoveAttributeKeyGroup(attributes, pageRangingAttributeKeys()); }

void removeNoteOverrides(Dictionary& attributes) { TQRemoveAttributeKeyGroup(attributes, allNoteOverrideKeys()); }

void removeTrackChangesAttributes(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allTrackChangesAttributes());
}

// ---- Extraction

const TQAttributeKeyGroup& paragraphRangingAttributeKeys() {
    // Joins the paragraph, list and continuation groups with both change records. The list part is
    // requested with its level, since the level must also hold over the whole paragraph.
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allParagraphAttributeKeys(),
                                    allListAttributeKeys(true),
                                    {kParagraphAttributesChange, kListAttributesChange},
                                    allContinuationAttributeKeys()});
    return keys;
}

const TQAttributeKeyGroup& sectionRangingAttributeKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allSectionAttributeKeys(), {kSectionAttributesChange}});
    return keys;
}

const TQAttributeKeyGroup& pageRangingAttributeKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allPageAttributeKeys(), {kPageAttributesChange}});
    return keys;
}

Ref<Dictionary> dictionaryByExtractingParagraphAttributes(const Dictionary& attributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes, allParagraphAttributeKeys());
}

Ref<Dictionary> dictionaryByExtractingListAttributes(const Dictionary& attributes, bool withLevel) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes, allListAttributeKeys(withLevel));
}

// The flag only selects the key group. With ranging false a change record in the source is
// silently left behind, so callers that move whole sections need the ranging form.
Ref<Dictionary> dictionaryByExtractingSectionAttributes(const Dictionary& attributes, bool ranging) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes, ranging ? sectionRangingAttributeKeys()
                                                                         : allSectionAttributeKeys());
}

Ref<Dictionary> dictionaryByExtractingSectionAttributes(const Dictionary& attributes) {
    return dictionaryByExtractingSectionAttributes(attributes, false);
}

Ref<Dictionary> dictionaryByExtractingSectionRangingAttributes(const Dictionary& attributes) {
    return dictionaryByExtractingSectionAttributes(attributes, true);
}

// Works like the section version: ranging true adds the page change record to the copied keys.
Ref<Dictionary> dictionaryByExtractingPageAttributes(const Dictionary& attributes, bool ranging) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes,
                                                     ranging ? pageRangingAttributeKeys() : allPageAttributeKeys());
}

Ref<Dictionary> dictionaryByExtractingPageAttributes(const Dictionary& attributes) {
    return dictionaryByExtractingPageAttributes(attributes, false);
}

Ref<Dictionary> dictionaryByExtractingPageRangingAttributes(const Dictionary& attributes) {
    return dictionaryByExtractingPageAttributes(attributes, true);
}

Ref<Dictionary> dictionaryByExtractingParagraphRangingAttributes(const Dictionary& attributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes, paragraphRangingAttributeKeys());
}

Ref<Dictionary> dictionaryByRemovingCharacterAttributes(const Dictionary& attributes) {
    // The removal works in place, so it runs on a copy and the caller's dictionary keeps its
    // entries. The copy holds the same value objects, so changing a value through it would show in
    // the source as well.
    auto d = makeRef<Dictionary>(attributes);
    removeCharacterAttributes(*d);
    return d;
}

Ref<Dictionary> dictionaryByRemovingNonTextParagraphOverrides(const Dictionary& attributes) {
    auto d = makeRef<Dictionary>(attributes);
    removeNonTextParagraphOverrides(*d);
    return d;
}

Ref<Dictionary> dictionaryByMappingKeys(const Dictionary& attributes, const Dictionary& map) {
    auto d = Dictionary::make();
    for (const auto& [key, value] : attributes) {
        // Each key is looked up once and the result goes into a separate dictionary, so renames do
        // not chain: with the map a to b and b to c, the entries a=1 and b=2 become b=1 and c=2.
        // If two keys end up the same, as with only a to b in the map, both values go to b and the
        // one visited later stays.
        const auto* mapped = map.valueForKey<String>(key);
        d->setObjectForKey(value, mapped ? mapped->string() : key);
    }
    return d;
}

// ---- Annotations

Ref<const TQAnnotation> annotationWithID(const Dictionary& attributes, std::uint64_t annotationID) {
    const auto* annotations = attributes.valueForKey<Set>(kAnnotationsKey);
    return annotations ? annotationWithID(*annotations, annotationID) : Ref<const TQAnnotation>();
}

Ref<const TQAnnotation> annotationWithID(const Set& annotations, std::uint64_t annotationID) {
    for (const ObjectRef& member : annotations) {
        // Members of another type are passed over by the cast. The first match ends the search, so
        // identifiers are expected to be unique within a set.
        const auto* annotation = objectCast<const TQAnnotation>(member.get());
        if (annotation && annotation->annotationID() == annotationID) return Ref<const TQAnnotation>(annotation);
    }
    return {};
}

Ref<const TQAnnotation> annotationWithIDString(const Set& annotations, const QString& annotationIDString) {
    for (const ObjectRef& member : annotations) {
        const auto* annotation = objectCast<const TQAnnotation>(member.get());
        // The texts must match exactly: an annotation with identifier 7 is found by "7" but not by
        // "07".
        if (annotation && annotation->annotationIDString() == annotationIDString)
            return Ref<const TQAnnotation>(annotation);
    }
    return {};
}

// ---- Null attributes

Ref<Dictionary> nullCharacterAttributesDictionary(bool forFind) {
    // An empty group means nothing is skipped below, so outside find every character key receives
    // the null value.
    const TQAttributeKeyGroup unsupported = forFind ? allCharacterOverridesUnsupportedByRegex() : TQAttributeKeyGroup();
    auto d = Dictionary::make();
    for (const QString& key : allCharacterAttributeKeys()) {
        if (std::find(unsupported.begin(), unsupported.end(), key) != unsupported.end()) continue;
        d->setObjectForKey(Null::null(), key);
    }
    // These two lines must follow the loop: they overwrite the plain null value it may have stored
    // under the font keys. They also run for find, whatever the loop skipped.
    d->setObjectForKey(TQAttributeStyleServices::makeNullFont(), kCharacterMainFontKey);
    d->setObjectForKey(TQAttributeStyleServices::makeNullFont(), kCharacterSecondaryFontKey);
    return d;
}

Ref<Dictionary> dictionaryByExtractingNonNullCharacterOverrides(const Dictionary& attributes) {
    auto d = Dictionary::make();
    for (const auto& [key, value] : attributes) {
        // The pointer test comes first because the later checks dereference the value. Keys are
        // not examined, so an entry that is not a character attribute passes through too; callers
        // should hand in character attributes only.
        if (!value || isNull(value) || TQAttributeStyleServices::valueIsNullFont(*value) ||
            TQAttributeStyleServices::valueIsCharacterStyle(*value))
            continue;
        d->setObjectForKey(value, key);
    }
    return d;
}

bool hasNonNullCharacterAttributes(const Dictionary& attributes) {
    for (const auto& [key, value] : attributes) {
        // Unlike the extraction above, a character style counts as a value here. A dictionary
        // holding nothing but a style gives true, while the extraction returns an empty dictionary
        // for it.
        if (value && !isNull(value) && !TQAttributeStyleServices::valueIsNullFont(*value)) return true;
    }
    return false;
}

// ---- Attributes of new text

Ref<Dictionary> kavritStringAttributesWithDefaultStyles(const TQDefaultStringStyles& styles,
                                                        const TQParagraphDirection* direction,
                                                        const TQTextLanguage* textLanguage,
                                                        const TQNewTextAttributeOptions& options) {
    auto d = Dictionary::make();
    d->setObjectForKey(styles.characterStyle, kCharacterStyleKey);
    if (textLanguage) d->setObjectForKey(ObjectRef(textLanguage), kTextLanguageKey);
    // The page and section option is read only inside this branch. With pageAndSection true and
    // paragraph false, the result has just the character style and the language.
    if (options.paragraph) {
        d->setObjectForKey(styles.paragraphStyle, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(direction), xml_direction);
        if (options.pageAndSection) {
            // A missing direction counts as left to right, so the column order is stored even when
            // the direction key is left out.
            const bool rtl = direction && direction->isRTL();
            d->setObjectForKey(ObjectRef(rtl ? TQColumnOrder::rightToLeft() : TQColumnOrder::leftToRight()),
                               kColumnOrderKey);
            d->setObjectForKey(styles.sectionStyle, kSectionStyleKey);
            d->setObjectForKey(styles.pageStyle, kPageStyleKey);
        }
    }
    return d;
}

Ref<Dictionary> kavritStringAttributesWithDefaultStyles(const TQDefaultStringStyles& styles,
                                                        const TQParagraphDirection* direction,
                                                        const TQTextLanguage* textLanguage, bool pageAndSection,
                                                        bool paragraph) {
    // Naming the fields keeps the two neighbouring flags from being swapped, which the compiler
    // would accept without a word.
    return kavritStringAttributesWithDefaultStyles(styles, direction, textLanguage,
                                                   {.pageAndSection = pageAndSection, .paragraph = paragraph});
}

}  // namespace kavrit
