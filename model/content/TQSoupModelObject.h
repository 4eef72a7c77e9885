#pragma once
// Records kept in a soup (TQSoup.h): light handles holding only the soup's registry number and the
// record's soup key. Their values live in the soup's storage object and are read and written there
// each time, so any number of handles of one record see the same values, and every change goes
// through the storage object's undoable setter and posts the record kind's change notice.
//
// A record kind is a class side (TQSoupModelClass): the type name written to files, the builders of
// its stored values, its change notice, which keys change the shape of lists, which keys are not
// undoable, and how a value is written. The class registry maps type names to class sides: the
// kinds register while the program starts (bindContentHooks: the document index's, then the
// story's), after which it is only read, from any thread, so documents may be read on any thread.

#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQSoup;
class TQSoupModelObject;
class TQSoupStorageObject;

using TQSoupModelObjectList = std::vector<Ref<const TQSoupModelObject>>;

// The class side of a record kind. The base is the class side of TQSoupModelObject itself: its
// first four hooks raise kInternalInconsistencyException ("%s must be defined by subclass", with
// the hook's full name).
class TQSoupModelClass {
public:
    virtual ~TQSoupModelClass() = default;

    // The name written as a storage object's "type" and used as the registry key.
    virtual QString modelClassName() const;
    // Storage key to the builder of its value; only listed keys are read as values.
    virtual TQXMLBuilderMap xmlBuildersDictionary() const;
    virtual QString changeNotificationName() const;
    // 1 when a change of the key can alter the order or shape of lists showing such records, 0
    // when a redraw is enough.
    virtual std::int32_t changeTypeForKey(const QString& key) const;
    // Keys whose changes are not undoable (nonUndobleStorageKeys); the base has none.
    virtual bool isNonUndoableStorageKey(const QString& key) const;
    // Writes one stored value; the base writes it as a child element named by the key.
    virtual void encodeDataObjectWithKeyEncoder(const Object& value, const QString& key, TQXMLEncoder& coder) const;
    // A new handle of this kind.
    virtual Ref<const TQSoupModelObject> makeRecord(std::uint64_t soupID, const QString& soupKey) const;
    // The class's name for descriptions and messages.
    virtual QString className() const;
};

// The object of every change notice (in the notice's userInfo under kTQSoupChangeDescriptionKey,
// and as its object pointer).
class TQSoupModelObjectChangeDescription final : public Object {
public:
    TQSoupModelObjectChangeDescription(QString soupKey, std::int32_t type)
        : soupKey_(std::move(soupKey)), type_(type) {}
    static Ref<const TQSoupModelObjectChangeDescription> changeDescriptionWithSoupKeyType(const QString& soupKey,
                                                                                          std::int32_t type) {
        return makeRef<TQSoupModelObjectChangeDescription>(soupKey, type);
    }
    // The description a change notice carries, or null.
    static const TQSoupModelObjectChangeDescription* fromNotificationUserInfo(const Dictionary* userInfo);

    const QString& soupKey() const { return soupKey_; }
    std::int32_t type() const { return type_; }

private:
    QString soupKey_;
    std::int32_t type_;
};

inline const QString kTQSoupChangeDescriptionKey = QStringLiteral("change-description");

class TQSoupModelObject : public Object {
public:
    TQSoupModelObject(std::uint64_t soupID, QString soupKey) : soupID_(soupID), soupKey_(std::move(soupKey)) {}

    // The class side of the base, whose abstract hooks raise.
    static const TQSoupModelClass& baseModelClass();
    // The class side of the receiver's kind.
    virtual const TQSoupModelClass& soupModelClass() const { return baseModelClass(); }

    // ---- Class registry ----
    // Stores the class side under the name, replacing an earlier entry of that name. Only while the
    // program starts: later it is a late bind (debug builds abort, release builds warn and store).
    static void registerSoupModelClassForClassName(const TQSoupModelClass& modelClass, const QString& name);
    // The class side registered under the name; null for an unknown name.
    static const TQSoupModelClass* soupModelClassWithName(const QString& name);

    std::uint64_t soupID() const { return soupID_; }
    const QString& soupKey() const { return soupKey_; }
    // The registered soup of the id; null once that soup is freed. Not retained: valid while the
    // soup lives.
    TQSoup* soup() const;
    // The soup's storage object of the key; raises kInternalInconsistencyException ("tried to
    // access missing/deleted storage. Class = %@, id = %@") when there is none.
    Ref<TQSoupStorageObject> storageObject() const;
    // The stored value; null when absent. Raises like storageObject for a deleted record.
    ObjectRef storageValueForKey(const QString& key) const;
    // Through the storage object's undoable setter, with the soup's undo manager unless the key is
    // not undoable; null removes the value. The change notice is posted.
    void setStorageValueForKey(ObjectRef value, const QString& key) const;

    // Same kind, same soup id, equal soup keys.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // The same record (equal soup keys) whatever its values; otherwise the storage objects'.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString description() const override;

    // A new record of the same kind in the same soup holding a copy of the value dictionary (the
    // values shared); the addition is undoable.
    Ref<const TQSoupModelObject> duplicate() const;

    // ---- Identifier arrays: lists of records stored as arrays of soup keys ----
    // The records of the keys under the storage key, in order; keys that no longer resolve are
    // skipped.
    TQSoupModelObjectList modelObjectsArrayForIDArrayWithKey(const QString& key) const;
    // The stored keys (an absent array is empty).
    std::vector<QString> idArrayWithKey(const QString& key) const;
    // Each stores one new array (one undoable change, one notice).
    void addModelObjectToIDArrayWithKey(const TQSoupModelObject& object, const QString& key) const;
    void removeModelObjectsFromIDArrayWithKey(const TQSoupModelObjectList& objects, const QString& key) const;
    void removeModelObjectAtIndexForIDArrayWithKey(std::size_t index, const QString& key) const;
    // Stores the keys as an array of strings.
    void setIDArrayWithKey(const std::vector<QString>& keys, const QString& key) const;

private:
    std::uint64_t soupID_;
    QString soupKey_;
};

// The soup keys of records, in order (soupKeysArrayForSoupModelObjectsArray).
std::vector<QString> TQSoupKeysArrayForSoupModelObjectsArray(const TQSoupModelObjectList& objects);

// The handles of a list cast to one kind (records of another kind are left out).
template <class T>
std::vector<Ref<const T>> TQSoupModelObjectsOfKind(const TQSoupModelObjectList& objects) {
    std::vector<Ref<const T>> out;
    out.reserve(objects.size());
    for (const Ref<const TQSoupModelObject>& o : objects)
        if (Ref<const T> t = refCast<const T>(o)) out.push_back(std::move(t));
    return out;
}

}  // namespace kavrit
