/*
 * Gives typed access to an index record whose data lives in a soup's storage under the record's
 * key. The record object is a handle made from a soup ID and a key: getters read the stored value
 * and supply a fallback when it is missing or of another type, and setters compare first so that
 * an unchanged value causes no write. That is why the setters are const. A local model class tells
 * the soup how to name, read, write and create such records, and records refer to one another by
 * key, not by pointer.
 */
#include "model/content/TQIndexRecord.h"

#include "model/content/TQElementFilter.h"
#include "model/content/TQIndexModelUtilities.h"
#include "model/content/TQSoup.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"

#include "base/TQSpecialStrings.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

// Holds no state, so the single instance given out by modelClass() can serve all records.
class IndexRecordClass final : public TQSoupModelClass {
public:
    QString modelClassName() const override { return QStringLiteral("index-record"); }
    QString changeNotificationName() const override { return QStringLiteral("TQIndexRecordChanged"); }
    QString className() const override { return QStringLiteral("TQIndexRecord"); }
    // Each stored key is paired with the builder that reads it back. The value types here have to
    // agree with what the getters cast to: a manual locator list read as anything but an array of
    // TQIndexManualLocator, for example, would come out of manualLocators() empty.
    TQXMLBuilderMap xmlBuildersDictionary() const override {
        const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
        return {
            {TQIndexRecordRecordsKey, TQXMLNSArrayBuilder::builderWithElementBuilder(string)},
            {TQIndexRecordNameKey, TQStyleModelServices::modelTextBuilder(kTQIndexTextDecodingFlags)},
            {TQIndexRecordSortString, string},
            {TQIndexRecordComment, TQMetadataComment::xmlBuilder()},
            {TQIndexRecordTags, TQTagSet::xmlBuilder()},
            {TQIndexRecordMarker, TQMarkerType::xmlBuilder()},
            {TQIndexRecordExcludeFromIndex, TQBool::xmlBuilder()},
            {TQIndexRecordIndexAliasTarget, string},
            {TQIndexRecordIndexReferences,
             TQXMLNSArrayBuilder::builderWithElementBuilder(TQIndexRecordCrossReference::xmlBuilder())},
            {TQIndexRecordManualLocators,
             TQXMLNSArrayBuilder::builderWithElementBuilder(TQIndexManualLocator::xmlBuilder())},
            {TQIndexRecordAuxiliaryInfo, TQXMLDictionaryBuilder::builderWithSingleBuilder(string)},
        };
    }
    // A change to the child list or the name is reported as 1, and a change to another key, such
    // as the comment, as 0.
    std::int32_t changeTypeForKey(const QString& key) const override {
        return key == TQIndexRecordRecordsKey || key == TQIndexRecordNameKey ? 1 : 0;
    }
    bool isNonUndoableStorageKey(const QString& key) const override { return key == TQIndexRecordAuxiliaryInfo; }
    void encodeDataObjectWithKeyEncoder(const Object& value, const QString& key, TQXMLEncoder& coder) const override {
        // The name is the one value written here, with the flags that pair with the decoding flags
        // in the builder map. A name that is not an attributed text writes nothing and does not
        // fall back to the base class.
        if (key == TQIndexRecordNameKey) {
            if (const auto* text = objectCast<const AttributedString>(&value))
                TQEncodeIndexModelTextWithTag(*text, key, kTQIndexTextEncodingFlags, coder);
            return;
        }
        TQSoupModelClass::encodeDataObjectWithKeyEncoder(value, key, coder);
    }
    Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const override {
        return makeRef<TQIndexRecord>(soupID, soupKey);
    }
};

// A missing value or one that is not an array gives an empty list, and elements of another type
// are dropped, so the result can be shorter than the stored array and holds no nulls.
template <class T>
std::vector<Ref<const T>> listOf(const ObjectRef& value) {
    std::vector<Ref<const T>> out;
    if (const auto* array = objectCast<const Array>(value.get()))
        for (const ObjectRef& o : *array)
            if (Ref<const T> t = refCast<const T>(o)) out.push_back(std::move(t));
    return out;
}

// An empty list gives an empty array, not null. Setters that want no stored value at all must
// handle that case before calling this.
template <class T>
Ref<Array> arrayOf(const std::vector<Ref<const T>>& list) {
    auto array = Array::make();
    for (const Ref<const T>& t : list) array->addObject(t);
    return array;
}

// Passing both end iterators makes lists of different length unequal without reading past the
// shorter one. Order counts: the same items in another order are a change.
template <class T>
bool listsEqual(const std::vector<Ref<const T>>& a, const std::vector<Ref<const T>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Ref<const T>& x, const Ref<const T>& y) { return TQObjectsOrNilsEqual(x, y); });
}

}  // namespace

const TQSoupModelClass& TQIndexRecord::modelClass() {
    static const IndexRecordClass shared;
    return shared;
}

Ref<const TQIndexRecord> TQIndexRecord::indexRecordWithSoup(TQSoup& soup) {
    // A new record starts with a name made of the end-of-text string alone, so name() has a text
    // to give from the start. The soup chooses the key, and the handle is made from it afterwards.
    const Dictionary data{{TQIndexRecordNameKey, AttributedString::make(eotString())}};
    const QString key = soup.addStorageWithModelClassData(modelClass(), &data);
    return makeRef<TQIndexRecord>(soup.soupID(), key);
}

Ref<const AttributedString> TQIndexRecord::name() const {
    return refCast<const AttributedString>(storageValueForKey(TQIndexRecordNameKey));
}

void TQIndexRecord::setName(const Ref<const AttributedString>& name) const {
    // The text is copied before it is stored, so later changes to the caller's object do not reach
    // the storage behind the soup's back. A null name is passed on as null.
    if (!TQObjectIsDeeplyEqual(name, this->name(), true))
        setStorageValueForKey(name ? makeRef<AttributedString>(*name) : nullptr, TQIndexRecordNameKey);
}

// Removes one closing U+0003, so a stored "Apples" followed by that character gives "Apples". A
// name without it is returned whole.
QString TQIndexRecord::plainName() const {
    const Ref<const AttributedString> n = name();
    if (!n) return QString();
    QString s = n->string();
    if (s.endsWith(QChar(0x0003))) s.chop(1);
    return s;
}

QString TQIndexRecord::sortString() const {
    const auto* s = objectCast<const String>(storageValueForKey(TQIndexRecordSortString).get());
    return s ? s->string() : QString(QStringLiteral(""));
}

void TQIndexRecord::setSortString(const QString& sortString) const {
    const auto* s = objectCast<const String>(storageValueForKey(TQIndexRecordSortString).get());
    // Tests the stored value and not the getter's fallback, so the first sort string is written
    // even if it equals what sortString() reports for a missing one.
    if (!s || s->string() != sortString) setStorageValueForKey(String::with(sortString), TQIndexRecordSortString);
}

Ref<const TQMetadataComment> TQIndexRecord::comment() const {
    Ref<const TQMetadataComment> c = refCast<const TQMetadataComment>(storageValueForKey(TQIndexRecordComment));
    // The fallback lets evaluateTextFilter use the result without a null check.
    return c ? c : TQMetadataComment::comment();
}

void TQIndexRecord::setComment(const Ref<const TQMetadataComment>& comment) const {
    if (!TQObjectsOrNilsEqual(comment, storageValueForKey(TQIndexRecordComment)))
        setStorageValueForKey(comment, TQIndexRecordComment);
}

Ref<const TQTagSet> TQIndexRecord::tags() const {
    Ref<const TQTagSet> t = refCast<const TQTagSet>(storageValueForKey(TQIndexRecordTags));
    return t ? t : TQTagSet::tagSet();
}

void TQIndexRecord::setTags(const Ref<const TQTagSet>& tags) const {
    if (!TQObjectsOrNilsEqual(tags, storageValueForKey(TQIndexRecordTags)))
        setStorageValueForKey(tags, TQIndexRecordTags);
}

const TQMarkerType* TQIndexRecord::marker() const {
    const auto* m = objectCast<const TQMarkerType>(storageValueForKey(TQIndexRecordMarker).get());
    return m ? m : TQMarkerType::markerTypeWithValue(0);
}

void TQIndexRecord::setMarker(const TQMarkerType* marker) const {
    // Compares pointers with what marker() reports, fallback included, so setting that same object
    // again writes nothing even when no marker is stored.
    if (marker != this->marker()) setStorageValueForKey(ObjectRef(marker), TQIndexRecordMarker);
}

bool TQIndexRecord::excludeFromIndex() const {
    const auto* b = objectCast<const TQBool>(storageValueForKey(TQIndexRecordExcludeFromIndex).get());
    return b && b->boolValue();
}

void TQIndexRecord::setExcludeFromIndex(bool exclude) const {
    // Setting false on a record that stores nothing writes nothing, but going from true to false
    // stores a false value and keeps the key.
    if (exclude != excludeFromIndex())
        setStorageValueForKey(ObjectRef(TQBool::boolWithValue(exclude ? 1 : 0)), TQIndexRecordExcludeFromIndex);
}

QString TQIndexRecord::aliasTargetID() const {
    const auto* s = objectCast<const String>(storageValueForKey(TQIndexRecordIndexAliasTarget).get());
    return s ? s->string() : QString();
}

// The target is looked up in the soup on each call. Null means no alias, no soup, or a key that
// leads to no index record; in the last case aliasTargetID() still gives the stored key.
Ref<const TQIndexRecord> TQIndexRecord::aliasTarget() const {
    const QString id = aliasTargetID();
    const TQSoup* s = soup();
    if (id.isEmpty() || !s) return nullptr;
    return refCast<const TQIndexRecord>(s->modelObjectForKey(id));
}

void TQIndexRecord::setAliasTarget(const TQIndexRecord* target) const {
    const ObjectRef stored = storageValueForKey(TQIndexRecordIndexAliasTarget);
    if (!target) {
        if (stored) setStorageValueForKey(nullptr, TQIndexRecordIndexAliasTarget);
        return;
    }
    // Only the target's key is kept, so an alias does not hold on to the target object.
    if (!stored || aliasTargetID() != target->soupKey())
        setStorageValueForKey(String::with(target->soupKey()), TQIndexRecordIndexAliasTarget);
}

TQIndexRecordCrossReferenceList TQIndexRecord::references() const {
    return listOf<TQIndexRecordCrossReference>(storageValueForKey(TQIndexRecordIndexReferences));
}

void TQIndexRecord::setReferences(const TQIndexRecordCrossReferenceList& references) const {
    const ObjectRef stored = storageValueForKey(TQIndexRecordIndexReferences);
    // An empty list is still written when nothing is stored, and it is stored as an empty array,
    // whereas setManualLocators stores null for an empty list.
    if (stored && listsEqual(references, this->references())) return;
    setStorageValueForKey(arrayOf(references), TQIndexRecordIndexReferences);
}

TQIndexManualLocatorList TQIndexRecord::manualLocators() const {
    return listOf<TQIndexManualLocator>(storageValueForKey(TQIndexRecordManualLocators));
}

void TQIndexRecord::setManualLocators(const TQIndexManualLocatorList& locators) const {
    const ObjectRef stored = storageValueForKey(TQIndexRecordManualLocators);
    if (locators.empty()) {
        if (stored) setStorageValueForKey(nullptr, TQIndexRecordManualLocators);
        return;
    }
    if (stored && listsEqual(locators, manualLocators())) return;
    setStorageValueForKey(arrayOf(locators), TQIndexRecordManualLocators);
}

// The record's own ID comes first, and it is marked as visited before the walk so that a loop
// leading back here can be recognised.
void TQIndexRecord::collectReferredRecordIDs(std::vector<QString>& ids) const {
    ids.push_back(soupKey());
    Visited visited{soupKey()};
    collectChildIDs(ids, visited);
}

Ref<const TQIndexRecord> TQIndexRecord::recordWithID(const QString& id) const {
    if (soupKey() == id) return Ref<const TQIndexRecord>(this);
    return TQIndexRecordContainer::recordWithID(id);
}

bool TQIndexRecord::evaluateTextFilter(const QString& filterText, const TQTagSet* tagFilter,
                                       const Set* markerFilter) const {
    return TQEvaluateFilter(filterText, tagFilter, markerFilter, plainName(), QString(), comment()->content(),
                            tags().get(), marker());
}

// Drops the alias and the cross references that point to the given records. The list of child
// records is left alone.
void TQIndexRecord::clearNonStructureReferencesToRecordIDs(const QSet<QString>& recordIDs) const {
    const QString alias = aliasTargetID();
    if (!alias.isEmpty() && recordIDs.contains(alias)) setAliasTarget(nullptr);
    if (!storageValueForKey(TQIndexRecordIndexReferences)) return;
    const TQIndexRecordCrossReferenceList all = references();
    TQIndexRecordCrossReferenceList kept;
    for (const Ref<const TQIndexRecordCrossReference>& r : all) {
        const std::optional<QString>& id = r->directReferenceID();
        // Cross references without a direct ID stay, as they name no record that could be in the
        // set.
        if (id && !id->isEmpty() && recordIDs.contains(*id)) continue;
        kept.push_back(r);
    }
    // Filtering only removes, so comparing the sizes shows whether anything changed: with three
    // references and one match, two are kept and written; with no match nothing is written.
    if (kept.size() != all.size()) setStorageValueForKey(arrayOf(kept), TQIndexRecordIndexReferences);
}

QString TQIndexRecord::description() const {
    Visited visited{soupKey()};
    return describe(visited);
}

// The visited set is shared by the whole recursion, so a record is expanded once at most and loops
// end. If A has children B and C, and B also has C, the result is "A subrecords: (B subrecords:
// (C))", as C is already visited when A reaches it. If B's only child is A, B's part reads "B
// subrecords: ()".
QString TQIndexRecord::describe(Visited& visited) const {
    QString out = plainName();
    const TQIndexRecordList children = records();
    if (children.empty()) return out;
    QStringList parts;
    for (const Ref<const TQIndexRecord>& child : children) {
        if (visited.contains(child->soupKey())) continue;
        // Must come before the recursive call, or a child that leads back to itself would be
        // entered again without end.
        visited.insert(child->soupKey());
        parts.append(child->describe(visited));
    }
    return out + QStringLiteral(" subrecords: (") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace kavrit
