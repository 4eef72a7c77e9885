/*
 * Stores and reads what story characters and locations have in common: name, importance, image,
 * comment, tags and marker. StoryElementClass describes these keys once, and the two final class
 * sides add the type name, the change notice and the handle type. Getters turn an absent value
 * into a default, and setters compare first so that an unchanged value causes no write, undo step
 * or notice. Changes to the image or its visibility also raise a counter that is kept out of undo.
 * New elements come from storyElementWithSoup, which the two kinds wrap with their own class side.
 */
#include "model/content/TQStoryElement.h"

#include "model/content/TQElementFilter.h"
#include "model/content/TQSoup.h"

#include "model/vocabulary/TQCharacterEnums.h"

#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

namespace kavrit {

namespace {

// Read for an element with no stored importance. Changing it changes what existing records without
// the value show.
constexpr std::uint64_t kDefaultImportance = 5;

// Leaves the type name, notice name and makeRecord to the derived classes; without them the base
// hooks for the two names raise.
class StoryElementClass : public TQSoupModelClass {
public:
    TQXMLBuilderMap xmlBuildersDictionary() const override {
        return {
            {TQStoryElementNameKey, TQXMLNSStringBuilder::builder()},
            {TQStoryElementImportanceKey, TQXMLNSNumberBuilder::builder()},
            {TQStoryElementImageKey, TQImageData::xmlBuilder()},
            {TQStoryElementShowImageKey, TQBool::xmlBuilder()},
            {TQStoryElementCommentKey, TQMetadataComment::xmlBuilder()},
            {TQStoryElementTagsKey, TQTagSet::xmlBuilder()},
            {TQStoryElementMarkerKey, TQMarkerType::xmlBuilder()},
            {TQStoryElementGeometryChangeCountKey, TQXMLNSNumberBuilder::builder()},
        };
    }
    // Comment, tags and the geometry counter give 0; the five keys named here give 1.
    std::int32_t changeTypeForKey(const QString& key) const override {
        return key == TQStoryElementNameKey || key == TQStoryElementShowImageKey || key == TQStoryElementImageKey ||
                       key == TQStoryElementMarkerKey || key == TQStoryElementImportanceKey
                   ? 1
                   : 0;
    }
    // Undoing an image change therefore does not take the counter back to its earlier number.
    bool isNonUndoableStorageKey(const QString& key) const override {
        return key == TQStoryElementGeometryChangeCountKey;
    }
};

class StoryCharacterClass final : public StoryElementClass {
public:
    QString modelClassName() const override { return QStringLiteral("story-character"); }
    QString changeNotificationName() const override { return QStringLiteral("TQStoryCharacterChanged"); }
    QString className() const override { return QStringLiteral("TQStoryCharacter"); }
    // The handle type must match the kind: TQStory::characters() casts to TQStoryCharacter and
    // leaves out what does not fit.
    Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const override {
        return makeRef<TQStoryCharacter>(soupID, soupKey);
    }
};

class StoryLocationClass final : public StoryElementClass {
public:
    QString modelClassName() const override { return QStringLiteral("story-location"); }
    QString changeNotificationName() const override { return QStringLiteral("TQStoryLocationChanged"); }
    QString className() const override { return QStringLiteral("TQStoryLocation"); }
    Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const override {
        return makeRef<TQStoryLocation>(soupID, soupKey);
    }
};

// A value that is absent or not a number gives the fallback.
std::uint64_t unsignedValue(const ObjectRef& value, std::uint64_t fallback) {
    const auto* n = objectCast<const Number>(value.get());
    return n ? n->unsignedValue() : fallback;
}

}  // namespace

// Stores just an empty name; the rest stays absent and reads as defaults. The class side has to
// make TQStoryElement handles, since the cast at the end gives null for another type.
Ref<const TQStoryElement> TQStoryElement::storyElementWithSoup(TQSoup& soup, const TQSoupModelClass& modelClass) {
    const Dictionary data{{TQStoryElementNameKey, String::with(QString(QStringLiteral("")))}};
    const QString key = soup.addStorageWithModelClassData(modelClass, &data);
    return refCast<const TQStoryElement>(modelClass.makeRecord(soup.soupID(), key));
}

QString TQStoryElement::name() const {
    const auto* s = objectCast<const String>(storageValueForKey(TQStoryElementNameKey).get());
    return s ? s->string() : QString();
}

// An absent name reads as an empty string, and Qt treats null and empty strings as equal, so
// setting an empty name on a record without one writes nothing.
void TQStoryElement::setName(const QString& name) const {
    if (name != this->name()) setStorageValueForKey(String::with(name), TQStoryElementNameKey);
}

std::uint64_t TQStoryElement::importance() const {
    return unsignedValue(storageValueForKey(TQStoryElementImportanceKey), kDefaultImportance);
}

// With nothing stored, setting 5 writes nothing. After 7 has been stored, setting 5 stores it
// explicitly instead of removing the value.
void TQStoryElement::setImportance(std::uint64_t importance) const {
    if (importance != this->importance())
        setStorageValueForKey(Number::withUInt(importance), TQStoryElementImportanceKey);
}

Ref<const TQImageData> TQStoryElement::image() const {
    return refCast<const TQImageData>(storageValueForKey(TQStoryElementImageKey));
}

// A first image on an element with nothing stored raises the counter twice: 0 to 1 here, then 1 to
// 2 when setShowImage(true) turns the flag on. Replacing an image that is already shown raises it
// once.
void TQStoryElement::setImage(const Ref<const TQImageData>& image) const {
    if (TQObjectsOrNilsEqual(image, this->image())) return;
    // Raised before the image is stored, so code that reacts to the image's change notice already
    // finds the new count.
    setGeometryChangeCount(geometryChangeCount() + 1);
    setStorageValueForKey(image, TQStoryElementImageKey);
    // Removing the image leaves the flag as it is.
    if (image) setShowImage(true);
}

bool TQStoryElement::showImage() const {
    const auto* b = objectCast<const TQBool>(storageValueForKey(TQStoryElementShowImageKey).get());
    return b && b->boolValue();
}

void TQStoryElement::setShowImage(bool show) const {
    // Returning early keeps the counter still when visibility does not change; setImage depends on
    // this when it replaces a visible image.
    if (show == showImage()) return;
    setGeometryChangeCount(geometryChangeCount() + 1);
    setStorageValueForKey(ObjectRef(TQBool::boolWithValue(show ? 1 : 0)), TQStoryElementShowImageKey);
}

// Falls back to a default comment when none is stored, so evaluateTextFilter can use the result
// directly.
Ref<const TQMetadataComment> TQStoryElement::comment() const {
    Ref<const TQMetadataComment> c = refCast<const TQMetadataComment>(storageValueForKey(TQStoryElementCommentKey));
    return c ? c : TQMetadataComment::comment();
}

void TQStoryElement::setComment(const Ref<const TQMetadataComment>& comment) const {
    // Compares with the stored value and not with comment(), so an empty comment set on a record
    // without one is stored. Null removes a stored comment and does nothing when none is there.
    const ObjectRef stored = storageValueForKey(TQStoryElementCommentKey);
    if (!TQObjectsOrNilsEqual(comment, stored)) setStorageValueForKey(comment, TQStoryElementCommentKey);
}

Ref<const TQTagSet> TQStoryElement::tags() const {
    Ref<const TQTagSet> t = refCast<const TQTagSet>(storageValueForKey(TQStoryElementTagsKey));
    return t ? t : TQTagSet::tagSet();
}

void TQStoryElement::setTags(const Ref<const TQTagSet>& tags) const {
    // Uses the raw stored value as setComment does: an empty tag set is stored when nothing was
    // there, and null removes the value.
    const ObjectRef stored = storageValueForKey(TQStoryElementTagsKey);
    if (!TQObjectsOrNilsEqual(tags, stored)) setStorageValueForKey(tags, TQStoryElementTagsKey);
}

const TQMarkerType* TQStoryElement::marker() const {
    const auto* m = objectCast<const TQMarkerType>(storageValueForKey(TQStoryElementMarkerKey).get());
    return m ? m : TQMarkerType::markerTypeWithValue(0);
}

// Compared by pointer, so it relies on one shared instance per marker type. Setting the type of
// value 0 on a record without a marker writes nothing; null removes a stored marker.
void TQStoryElement::setMarker(const TQMarkerType* marker) const {
    if (marker != this->marker()) setStorageValueForKey(ObjectRef(marker), TQStoryElementMarkerKey);
}

std::uint64_t TQStoryElement::geometryChangeCount() const {
    return unsignedValue(storageValueForKey(TQStoryElementGeometryChangeCountKey), 0);
}

// The value is set outright, so a caller who wants to signal a change has to pass the current
// count plus one, as setImage and setShowImage do.
void TQStoryElement::setGeometryChangeCount(std::uint64_t count) const {
    if (count != geometryChangeCount())
        setStorageValueForKey(Number::withUInt(count), TQStoryElementGeometryChangeCountKey);
}

// Matches against the values in effect, defaults included. The comment and tag references are
// temporaries that last until the call returns, so the raw tag pointer stays valid while the
// filter runs.
bool TQStoryElement::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter,
                                        const Set* markerFilter) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, name(), QString(), comment()->content(), tags().get(),
                            marker());
}

const TQSoupModelClass& TQStoryCharacter::modelClass() {
    // The registry stores this object's address, so it must be one static instance and not a
    // temporary.
    static const StoryCharacterClass shared;
    return shared;
}

Ref<const TQStoryCharacter> TQStoryCharacter::storyCharacterWithSoup(TQSoup& soup) {
    return refCast<const TQStoryCharacter>(storyElementWithSoup(soup, modelClass()));
}

const TQSoupModelClass& TQStoryLocation::modelClass() {
    static const StoryLocationClass shared;
    return shared;
}

Ref<const TQStoryLocation> TQStoryLocation::storyLocationWithSoup(TQSoup& soup) {
    // The cast succeeds because this class side's makeRecord builds a TQStoryLocation.
    return refCast<const TQStoryLocation>(storyElementWithSoup(soup, modelClass()));
}

}  // namespace kavrit
