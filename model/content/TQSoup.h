#pragma once
// The soup: a document's keyed store of the records beside the text (the story and its characters
// and locations, the document indexes and their records). Each record is a storage object: its
// soup key (a new UUID string, never reused), the class side of its kind and its stored values.
// Record handles (TQSoupModelObject.h) find their soup by its registry number each time.
//
// Every soup registers itself in a process-wide registry under a new number while it lives; the
// registry (ids from 1, never reused; entries reused; 4 entries at first, growing by 4) is guarded
// by a mutex. Every change of the store or of a stored value is undoable through the document's
// undo manager (none while no document owns the soup) and stored values post change notices.
//
// What a newer file holds that this program does not know is kept and written back unchanged: a
// storage object of an unknown type keeps its type name and every child, a known one every child
// that is not one of its kind's values (TQSoupKeptElement).

#include "model/content/TQSoupModelObject.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQUndoManager;

// An element kept as it was read: a generic element dictionary (TQXMLGenericXML.h: "name",
// "attributes", "sub-elements").
namespace TQSoupKeptElement {
// Writes the element as a child of the open element.
void encodeWithEncoder(const Dictionary& element, TQXMLEncoder& coder);
}  // namespace TQSoupKeptElement

class TQSoupStorageObject final : public Object, public TQXMLCoding {
public:
    // The data is copied (the values shared); null data stays null until the first write. The
    // class side is null for a type this program does not know.
    TQSoupStorageObject(QString soupKey, const TQSoupModelClass* modelClass, const Dictionary* data);

    const QString& soupKey() const { return soupKey_; }
    const TQSoupModelClass* modelClass() const { return modelClass_; }
    // The live dictionary; null before the first value.
    const Ref<Dictionary>& data() const { return data_; }
    // The dictionary, made empty first when there is none.
    Dictionary& mutableData();
    // The value of a storage key, or null.
    ObjectRef dataValueForKey(const QString& key) const;

    // Registers the inverse with the undo manager (nothing when it is null), stores the value (null
    // removes the key) and posts the change notice.
    void setDataValueForKeyUndoManager(ObjectRef value, const QString& key, TQUndoManager* undoManager);
    // The kind's change notice with a description of the key and the kind's change type for the
    // storage key; nothing for a storage object of an unknown kind.
    void postChangeNotificationForKey(const QString& key) const;

    // What was read and kept unchanged: the type name of an unknown kind, and the children that
    // are not values (generic element dictionaries, in document order).
    const QString& keptTypeName() const { return keptTypeName_; }
    const std::vector<Ref<const Dictionary>>& keptElements() const { return keptElements_; }
    void setKeptContent(QString typeName, std::vector<Ref<const Dictionary>> elements);

    // A new storage object with the same key, kind, a copy of the data and the kept content.
    Ref<TQSoupStorageObject> copyStorage() const;

    // The same kind (identical class side), deeply equal values and equal kept content.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString description() const override;

    // Attributes "id" and "type", then each value (the kind's encodeDataObject), then the kept
    // children.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    QString soupKey_;
    const TQSoupModelClass* modelClass_;
    Ref<Dictionary> data_;
    QString keptTypeName_;
    std::vector<Ref<const Dictionary>> keptElements_;
};

using TQSoupStorageList = std::vector<Ref<TQSoupStorageObject>>;

class TQSoup final : public Object, public TQXMLCoding {
public:
    // Stores each storage object under its key, then registers the soup.
    explicit TQSoup(const TQSoupStorageList& objects = {});
    ~TQSoup() override;
    TQSoup(const TQSoup&) = delete;
    TQSoup& operator=(const TQSoup&) = delete;

    std::uint64_t soupID() const { return soupID_; }
    // Not retained; set by the document's editable text model.
    TQUndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(TQUndoManager* undoManager) { undoManager_ = undoManager; }

    // Every storage object, in the order they were stored.
    TQSoupStorageList allStorage() const;
    Ref<TQSoupStorageObject> storageObjectForKey(const QString& key) const;
    // A new handle of the storage's kind; null when the key is not stored or its kind is unknown.
    Ref<const TQSoupModelObject> modelObjectForKey(const QString& key) const;
    // The records of the keys in order; a key the soup lacks raises kInvalidArgumentException
    // ("missing object in soup for key %@").
    TQSoupModelObjectList soupModelObjectsArrayForSoupKeysArray(const std::vector<QString>& keys) const;

    // Stores a new storage object of the kind under a new key (undoably) and answers the key.
    QString addStorageWithModelClassData(const TQSoupModelClass& modelClass, const Dictionary* data);
    // Undoable removal.
    void deleteStorageForKey(const QString& key);
    // The one undoable primitive of the store: null removes the key.
    void setSoupValueForKey(Ref<TQSoupStorageObject> value, const QString& key);
    // Replaces the whole content with copies of the other soup's storage objects (undoably, no
    // notice).
    void applySoup(const TQSoup& other);

    // The same keys with deeply equal storage objects.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString description() const override;

    // "objects" (one "element" per storage object) when the soup holds any.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // A read soup registers itself like a new one.
    static Ref<TQSoup> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

    // ---- The registry ----
    // The soup registered under the id, or null.
    static TQSoup* soupWithSoupID(std::uint64_t soupID);
    // Entries of the registry, free ones included.
    static std::size_t registryEntryCount();
    // Soups registered now.
    static std::size_t registeredSoupCount();
    // The last id given (0 before the first soup).
    static std::uint64_t lastSoupID();

private:
    void doApplySoupContents(Ref<Dictionary> contents);

    std::uint64_t soupID_ = 0;
    TQUndoManager* undoManager_ = nullptr;
    // Soup key to storage object, in insertion order.
    Ref<Dictionary> soup_;
};

}  // namespace kavrit
