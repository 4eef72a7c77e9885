/*
 * Keeps a document's story record: two ordered lists of soup keys, for characters and locations,
 * and five display settings. StoryClass tells the soup how to read the values, which changes skip
 * undo and how to make a handle, while TQStory turns stored values into typed ones. List methods
 * convert between typed handles and keys and leave the storing to TQSoupModelObject. Settings go
 * through four small helpers that supply a default for an absent value and skip a write that would
 * change nothing. registerSoupModels has to run during start-up, before stored types are looked up
 * by name.
 */
#include "model/content/TQStory.h"

#include "model/content/TQSoup.h"

#include "model/vocabulary/TQCharacterEnums.h"

#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"

namespace kavrit {

namespace {

class StoryClass final : public TQSoupModelClass {
public:
    QString modelClassName() const override { return QStringLiteral("story"); }
    QString changeNotificationName() const override { return QStringLiteral("TQStoryChanged"); }
    QString className() const override { return QStringLiteral("TQStory"); }
    // A key missing from this map is not read back as a value, so a new stored key needs an entry
    // here. The two lists share one builder, as do the three sorting types.
    TQXMLBuilderMap xmlBuildersDictionary() const override {
        const Ref<TQXMLObjectBuilding> keys =
            TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLNSStringBuilder::builder());
        const Ref<TQXMLObjectBuilding> sorting = TQStorySortingType::xmlBuilder();
        return {
            {TQStoryCharactersKey, keys},
            {TQStoryLocationsKey, keys},
            {TQStoryCharactersSortingTypeKey, sorting},
            {TQStoryLocationsSortingTypeKey, sorting},
            {TQStoryPointsSortingTypeKey, sorting},
            {TQStoryPointsShowStoryPointsDetails, TQBool::xmlBuilder()},
            {TQStoryPointsExpandStoryPointsInline, TQBool::xmlBuilder()},
        };
    }
    std::int32_t changeTypeForKey(const QString&) const override { return 1; }
    // Names the settings one by one; the two list keys fall through to false and stay undoable. A
    // new setting is undoable until it is added here.
    bool isNonUndoableStorageKey(const QString& key) const override {
        return key == TQStoryCharactersSortingTypeKey || key == TQStoryLocationsSortingTypeKey ||
               key == TQStoryPointsSortingTypeKey || key == TQStoryPointsShowStoryPointsDetails ||
               key == TQStoryPointsExpandStoryPointsInline;
    }
    // Gives lookups through the class side a real TQStory; the base version would make a plain
    // TQSoupModelObject.
    Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const override {
        return makeRef<TQStory>(soupID, soupKey);
    }
};

// A vector of derived references does not convert to a vector of base references, so the elements
// are copied into a new one, in order and with nulls kept.
template <class T>
TQSoupModelObjectList asRecords(const std::vector<Ref<const T>>& records) {
    return TQSoupModelObjectList(records.begin(), records.end());
}

}  // namespace

const TQSoupModelClass& TQStory::modelClass() {
    // One instance for the whole run, since the registry keeps its address.
    static const StoryClass shared;
    return shared;
}

// Takes each name from the class side itself, so the registry key cannot differ from the type name
// written to files.
void TQStory::registerSoupModels() {
    registerSoupModelClassForClassName(modelClass(), modelClass().modelClassName());
    registerSoupModelClassForClassName(TQStoryLocation::modelClass(), TQStoryLocation::modelClass().modelClassName());
    registerSoupModelClassForClassName(TQStoryCharacter::modelClass(), TQStoryCharacter::modelClass().modelClassName());
}

Ref<const TQStory> TQStory::storyWithSoup(TQSoup& soup) {
    // An absent flag reads as false, so inline expansion has to be stored to start switched on.
    // The other settings and both lists start absent and read as their defaults.
    const Dictionary data{{TQStoryPointsExpandStoryPointsInline, ObjectRef(TQBool::yes())}};
    const QString key = soup.addStorageWithModelClassData(modelClass(), &data);
    return makeRef<TQStory>(soup.soupID(), key);
}

// Filters twice: keys that don't resolve are dropped first, then records of another kind.
// Positions in the result may therefore differ from positions in the stored list.
std::vector<Ref<const TQStoryCharacter>> TQStory::characters() const {
    return TQSoupModelObjectsOfKind<TQStoryCharacter>(modelObjectsArrayForIDArrayWithKey(TQStoryCharactersKey));
}

std::vector<Ref<const TQStoryLocation>> TQStory::locations() const {
    return TQSoupModelObjectsOfKind<TQStoryLocation>(modelObjectsArrayForIDArrayWithKey(TQStoryLocationsKey));
}

// Replaces the whole list, in the order given. Entries must not be null, because their keys are
// read without a check.
void TQStory::setCharacters(const std::vector<Ref<const TQStoryCharacter>>& characters) const {
    setIDArrayWithKey(TQSoupKeysArrayForSoupModelObjectsArray(asRecords(characters)), TQStoryCharactersKey);
}

void TQStory::setLocations(const std::vector<Ref<const TQStoryLocation>>& locations) const {
    setIDArrayWithKey(TQSoupKeysArrayForSoupModelObjectsArray(asRecords(locations)), TQStoryLocationsKey);
}

void TQStory::addCharacter(const TQStoryCharacter& character) const {
    addModelObjectToIDArrayWithKey(character, TQStoryCharactersKey);
}

void TQStory::addLocation(const TQStoryLocation& location) const {
    addModelObjectToIDArrayWithKey(location, TQStoryLocationsKey);
}

// Shortens the list and nothing more: the records' own storage stays in the soup.
void TQStory::removeCharacters(const std::vector<Ref<const TQStoryCharacter>>& characters) const {
    removeModelObjectsFromIDArrayWithKey(asRecords(characters), TQStoryCharactersKey);
}

void TQStory::removeLocations(const std::vector<Ref<const TQStoryLocation>>& locations) const {
    removeModelObjectsFromIDArrayWithKey(asRecords(locations), TQStoryLocationsKey);
}

namespace {

// A stored value of another type counts as absent and gives the fallback too.
const TQStorySortingType* sortingType(const TQStory& story, const QString& key, std::int32_t fallback) {
    const auto* t = objectCast<const TQStorySortingType>(story.storageValueForKey(key).get());
    return t ? t : TQStorySortingType::storySortingTypeWithValue(fallback);
}

// Compares with the value in effect, by pointer, which relies on one shared instance per sorting
// type. For points, with fallback 1 and nothing stored, setting type 1 writes nothing, setting
// type 0 stores it, and setting type 1 after that stores 1 explicitly. Null removes the stored
// value, so the getter returns to the fallback.
void setSortingType(const TQStory& story, const QString& key, const TQStorySortingType* type, std::int32_t fallback) {
    if (type != sortingType(story, key, fallback)) story.setStorageValueForKey(ObjectRef(type), key);
}

bool flag(const TQStory& story, const QString& key) {
    const auto* b = objectCast<const TQBool>(story.storageValueForKey(key).get());
    return b && b->boolValue();
}

// Setting false on an absent flag writes nothing, but setting false on a stored true stores a
// false value and keeps the key.
void setFlag(const TQStory& story, const QString& key, bool value) {
    if (value != flag(story, key)) story.setStorageValueForKey(ObjectRef(TQBool::boolWithValue(value ? 1 : 0)), key);
}

}  // namespace

const TQStorySortingType* TQStory::charactersSortingType() const {
    return sortingType(*this, TQStoryCharactersSortingTypeKey, 0);
}

const TQStorySortingType* TQStory::locationsSortingType() const {
    return sortingType(*this, TQStoryLocationsSortingTypeKey, 0);
}

const TQStorySortingType* TQStory::pointsSortingType() const {
    // The fallback here and in setPointsSortingType must be the same number; otherwise the setter
    // would compare with a value the getter does not show and could skip a needed write.
    return sortingType(*this, TQStoryPointsSortingTypeKey, 1);
}

void TQStory::setCharactersSortingType(const TQStorySortingType* type) const {
    setSortingType(*this, TQStoryCharactersSortingTypeKey, type, 0);
}

void TQStory::setLocationsSortingType(const TQStorySortingType* type) const {
    setSortingType(*this, TQStoryLocationsSortingTypeKey, type, 0);
}

void TQStory::setPointsSortingType(const TQStorySortingType* type) const {
    setSortingType(*this, TQStoryPointsSortingTypeKey, type, 1);
}

bool TQStory::showStoryPointDetails() const { return flag(*this, TQStoryPointsShowStoryPointsDetails); }

bool TQStory::expandStoryPointsInline() const { return flag(*this, TQStoryPointsExpandStoryPointsInline); }

void TQStory::setShowStoryPointDetails(bool show) const { setFlag(*this, TQStoryPointsShowStoryPointsDetails, show); }

void TQStory::setExpandStoryPointsInline(bool expand) const {
    setFlag(*this, TQStoryPointsExpandStoryPointsInline, expand);
}

}  // namespace kavrit
