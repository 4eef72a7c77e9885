#include "model/content/TQInlineRunAttributes.h"

namespace kavrit {

void TQRemoveAttributeKeyGroup(Dictionary& attributes, const TQAttributeKeyGroup& keys) {
    attributes.removeObjectsForKeys(keys);
}

Ref<Dictionary> TQDictionaryByExtractingAttributeKeyGroup(const Dictionary& attributes,
                                                          const TQAttributeKeyGroup& keys) {
    auto d = Dictionary::make();
    for (const QString& key : keys)
        if (const Object* value = attributes.rawObjectForKey(key)) d->setObjectForKey(ObjectRef(value), key);
    return d;
}

void removeCharacterAttributes(Dictionary& attributes) {
    TQRemoveAttributeKeyGroup(attributes, allCharacterAttributeKeys());
    attributes.removeObjectForKey(kCharacterAttributesChange);
}

Ref<Dictionary> dictionaryByExtractingCharacterAttributes(const Dictionary& attributes) {
    return TQDictionaryByExtractingAttributeKeyGroup(attributes, allCharacterAttributeKeys());
}

void removeInlineAttributes(Dictionary& attributes, bool annotations) {
    TQRemoveAttributeKeyGroup(attributes, allInlineAttributes());
    attributes.removeObjectForKey(kCharacterInsertionKey);
    attributes.removeObjectForKey(kCharacterDeletionKey);
    if (annotations) attributes.removeObjectForKey(kAnnotationsKey);
}

Ref<Dictionary> dictionaryByRemovingInlineAttributes(const Dictionary& attributes, bool marker) {
    auto d = makeRef<Dictionary>(attributes);
    removeInlineAttributes(*d, true);
    if (marker) d->removeObjectForKey(kMarkerKey);
    return d;
}

void removeNonCharacterAttributes(Dictionary& attributes, bool annotations) {
    static const TQAttributeKeyGroup keys = TQAttributeKeyGroupJoining({
        allPageAttributeKeys(),
        {kPageAttributesChange},
        allSectionAttributeKeys(),
        {kSectionAttributesChange},
        allParagraphAttributeKeys(),
        {kParagraphAttributesChange, kListLevel, kListStyleKey},
        allListLevelOverrideKeys(),
        {kListAttributesChange},
    });
    TQRemoveAttributeKeyGroup(attributes, keys);
    removeInlineAttributes(attributes, annotations);
}

}  // namespace kavrit
