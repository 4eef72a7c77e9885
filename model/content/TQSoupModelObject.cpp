/*
 * Reads and writes the values of records that live in a soup. A handle carries a soup id and a
 * soup key, and value access goes from the id to the soup, from the key to the storage object, and
 * then to the value, so a handle keeps no cached state that could go stale. Behaviour that differs
 * by kind is asked of the class side, found through the virtual soupModelClass() or, by type name,
 * through a process-wide registry that has to be filled during start-up. The identifier array
 * methods build on the plain value getter and setter: they read the whole list of keys, change a
 * copy and store it back.
 */
#include "model/content/TQSoupModelObject.h"

#include "model/content/TQSoup.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hash.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace kavrit {

namespace {

// Being noreturn lets the hooks below that have a return type end in this call without a return
// statement.
[[noreturn]] void mustBeDefined(const char* method) {
    TQRaise(kInternalInconsistencyException, TQFormat(QStringLiteral("%1 must be defined by subclass"), method));
}

// Type name to class side: filled while the program starts, only read afterwards (from any
// thread).
struct ClassRegistry {
    // Taken exclusively to register and shared to look up, so lookups on several threads don't
    // block one another.
    std::shared_mutex mutex;
    // The class sides are not owned: a registered object has to stay alive as long as lookups can
    // return it. Function-local statics, as the story kinds use, meet this.
    QHash<QString, const TQSoupModelClass*> classes;
};

ClassRegistry& classRegistry() {
    // Constructed on the first call, so a registration made during static initialization finds the
    // map ready whatever the order of the translation units.
    static ClassRegistry shared;
    return shared;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TQSoupModelClass

QString TQSoupModelClass::modelClassName() const { mustBeDefined("+[TQSoupModelObject modelClassName]"); }

TQXMLBuilderMap TQSoupModelClass::xmlBuildersDictionary() const {
    mustBeDefined("+[TQSoupModelObject xmlBuildersDictionary]");
}

QString TQSoupModelClass::changeNotificationName() const {
    mustBeDefined("+[TQSoupModelObject changeNotificationName]");
}

std::int32_t TQSoupModelClass::changeTypeForKey(const QString&) const {
    mustBeDefined("+[TQSoupModelObject changeTypeForKey:]");
}

bool TQSoupModelClass::isNonUndoableStorageKey(const QString&) const { return false; }

void TQSoupModelClass::encodeDataObjectWithKeyEncoder(const Object& value, const QString& key,
                                                      TQXMLEncoder& coder) const {
    coder.encodeObjectWithTag(&value, key);
}

// A kind with its own handle type has to override this. With the base version its records come out
// as plain TQSoupModelObject handles, which a cast to the kind's type turns away.
Ref<const TQSoupModelObject> TQSoupModelClass::makeRecord(std::uint64_t soupID, const QString& soupKey) const {
    return makeRef<TQSoupModelObject>(soupID, soupKey);
}

QString TQSoupModelClass::className() const { return QStringLiteral("TQSoupModelObject"); }

// ---------------------------------------------------------------------------------------------
// TQSoupModelObjectChangeDescription

const TQSoupModelObjectChangeDescription*
TQSoupModelObjectChangeDescription::fromNotificationUserInfo(const Dictionary* userInfo) {
    return userInfo ? userInfo->valueForKey<TQSoupModelObjectChangeDescription>(kTQSoupChangeDescriptionKey) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TQSoupModelObject

const TQSoupModelClass& TQSoupModelObject::baseModelClass() {
    static const TQSoupModelClass base;
    return base;
}

void TQSoupModelObject::registerSoupModelClassForClassName(const TQSoupModelClass& modelClass, const QString& name) {
    // The report comes before the lock is taken, so the registry is not held while it runs.
    if (StartUp::isFinished()) {
        const std::string what = "TQSoupModelObject class registry (" + name.toStdString() + ")";
        hook_detail::reportLateBind(what.c_str());
    }
    ClassRegistry& r = classRegistry();
    const std::unique_lock lock(r.mutex);
    r.classes.insert(name, &modelClass);
}

// The lock covers just the map lookup; the returned pointer is used after it is released, which is
// why class sides must not be destroyed while the program works with records.
const TQSoupModelClass* TQSoupModelObject::soupModelClassWithName(const QString& name) {
    ClassRegistry& r = classRegistry();
    const std::shared_lock lock(r.mutex);
    return r.classes.value(name, nullptr);
}

TQSoup* TQSoupModelObject::soup() const { return TQSoup::soupWithSoupID(soupID_); }

Ref<TQSoupStorageObject> TQSoupModelObject::storageObject() const {
    const TQSoup* s = soup();
    // A freed soup and a key without storage both leave this null and so end in the same
    // exception.
    Ref<TQSoupStorageObject> storage = s ? s->storageObjectForKey(soupKey_) : nullptr;
    if (!storage)
        TQRaise(kInternalInconsistencyException,
                TQFormat(QStringLiteral("tried to access missing/deleted storage. Class = %1, id = %2"),
                         soupModelClass().className(), soupKey_));
    return storage;
}

ObjectRef TQSoupModelObject::storageValueForKey(const QString& key) const {
    return storageObject()->dataValueForKey(key);
}

void TQSoupModelObject::setStorageValueForKey(ObjectRef value, const QString& key) const {
    // Fetched first on purpose: it raises when the soup or the record is gone, so the soup() call
    // on the next line can be dereferenced without a check.
    const Ref<TQSoupStorageObject> storage = storageObject();
    // A null undo manager is how a change is stored without being undoable; the class side decides
    // this by key.
    TQUndoManager* undoManager = soupModelClass().isNonUndoableStorageKey(key) ? nullptr : soup()->undoManager();
    storage->setDataValueForKeyUndoManager(std::move(value), key, undoManager);
}

bool TQSoupModelObject::isEqual(const Object& other) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQSoupModelObject>(&other);
    return o && isMemberOfClassOf(*o) && o->soupID_ == soupID_ && o->soupKey_ == soupKey_;
}

std::size_t TQSoupModelObject::hash() const {
    // Built from the two fields that isEqual also compares, so equal handles hash alike. The kind
    // is left out, which at most causes a collision.
    return TQHashCombine(qHash(soupKey_), std::hash<std::uint64_t>()(soupID_));
}

bool TQSoupModelObject::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQSoupModelObject>(&other);
    if (!o) return false;
    // Decided before any storage is looked up, so two handles of one deleted record compare equal
    // here, where storageObject() would raise.
    if (o->soupKey_ == soupKey_) return true;
    return storageObject()->isDeeplyEqual(*o->storageObject(), ignoreStyleIDs);
}

QString TQSoupModelObject::description() const {
    return TQFormat(QStringLiteral("%1 soup %2 key %3"), soupModelClass().className(), soupID_, soupKey_);
}

// Raises for a deleted record before the soup is used. The new handle comes from the class side,
// so it has the receiver's kind. Identifier arrays are copied as keys: the duplicate lists the
// same records as the original, and those are not duplicated.
Ref<const TQSoupModelObject> TQSoupModelObject::duplicate() const {
    const Ref<TQSoupStorageObject> storage = storageObject();
    TQSoup* s = soup();
    const QString key = s->addStorageWithModelClassData(soupModelClass(), storage->data().get());
    return soupModelClass().makeRecord(soupID_, key);
}

// A value that is not an array reads as an empty list, and elements that are not strings are
// skipped, so the result can be shorter than the stored array.
std::vector<QString> TQSoupModelObject::idArrayWithKey(const QString& key) const {
    std::vector<QString> keys;
    if (const auto* array = objectCast<const Array>(storageValueForKey(key).get())) {
        keys.reserve(array->count());
        for (const ObjectRef& o : *array)
            if (const auto* s = objectCast<const String>(o.get())) keys.push_back(s->string());
    }
    return keys;
}

TQSoupModelObjectList TQSoupModelObject::modelObjectsArrayForIDArrayWithKey(const QString& key) const {
    const std::vector<QString> keys = idArrayWithKey(key);
    const TQSoup* s = soup();
    TQSoupModelObjectList out;
    if (!s) return out;
    for (const QString& k : keys)
        if (Ref<const TQSoupModelObject> record = s->modelObjectForKey(k)) out.push_back(std::move(record));
    return out;
}

// An empty list is stored as an empty array; the key is not removed.
void TQSoupModelObject::setIDArrayWithKey(const std::vector<QString>& keys, const QString& key) const {
    auto array = Array::make();
    for (const QString& k : keys) array->addObject(String::with(k));
    setStorageValueForKey(array, key);
}

// Appends without looking for the key first: adding b to [a, b] gives [a, b, b].
void TQSoupModelObject::addModelObjectToIDArrayWithKey(const TQSoupModelObject& object, const QString& key) const {
    std::vector<QString> keys = idArrayWithKey(key);
    keys.push_back(object.soupKey());
    setIDArrayWithKey(keys, key);
}

void TQSoupModelObject::removeModelObjectsFromIDArrayWithKey(const TQSoupModelObjectList& objects,
                                                             const QString& key) const {
    std::vector<QString> keys = idArrayWithKey(key);
    for (const Ref<const TQSoupModelObject>& o : objects)
        if (o) std::erase(keys, o->soupKey());
    setIDArrayWithKey(keys, key);
}

// The index counts keys as idArrayWithKey returns them, not resolved records. With [a, b, c] where
// b no longer resolves, modelObjectsArrayForIDArrayWithKey gives the records of a and c, yet index
// 1 here removes b.
void TQSoupModelObject::removeModelObjectAtIndexForIDArrayWithKey(std::size_t index, const QString& key) const {
    std::vector<QString> keys = idArrayWithKey(key);
    // Checked before erasing, so an index equal to the count raises too and the stored list stays
    // as it was.
    if (index >= keys.size())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("%1 index %2 beyond %3"),
                         "-[TQSoupModelObject removeModelObjectAtIndex:forIDArrayWithKey:]", index, keys.size()));
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(index));
    setIDArrayWithKey(keys, key);
}

// Entries must not be null: each one is dereferenced.
std::vector<QString> TQSoupKeysArrayForSoupModelObjectsArray(const TQSoupModelObjectList& objects) {
    std::vector<QString> keys;
    keys.reserve(objects.size());
    for (const Ref<const TQSoupModelObject>& o : objects) keys.push_back(o->soupKey());
    return keys;
}

}  // namespace kavrit
