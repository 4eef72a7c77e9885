#pragma once
// Boxed values for the places that hold values of any kind: attribute dictionaries, the document
// dictionary, builders' results and property lists. A const object is immutable; the non-const
// methods are the mutable form (a "mutable copy" is a copy constructed from a const one).

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hash.h"
#include "platform/foundation/Object.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrit {

using ObjectRef = Ref<const Object>;

// A number that keeps integers exact: a bool, a signed or unsigned 64-bit integer, or a double.
// Numbers of every kind compare by value; NaN equals NaN and is below every other number.
class Number final : public Object {
public:
    enum class Kind { Bool, Int, UInt, Double };

    static Ref<const Number> withBool(bool v);
    static Ref<const Number> withInt(std::int64_t v);
    static Ref<const Number> withUInt(std::uint64_t v);
    static Ref<const Number> withDouble(double v);

    Kind kind() const { return kind_; }
    bool isInteger() const { return kind_ != Kind::Double; }
    bool boolValue() const;
    std::int64_t intValue() const;
    std::uint64_t unsignedValue() const;
    double doubleValue() const;

    // Numeric comparison across kinds: -1, 0 or 1.
    int compare(const Number& other) const;

    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    // Equal numbers of different kinds hash alike.
    std::size_t hash() const override;
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

private:
    explicit Number(Kind k) : kind_(k) {}
    Kind kind_;
    union {
        std::int64_t i_;
        std::uint64_t u_;
        double d_;
    };
};

class String final : public Object {
public:
    explicit String(QString s = {}) : s_(std::move(s)) {}
    static Ref<const String> with(const QString& s) { return makeRef<String>(s); }
    const QString& string() const { return s_; }
    QString& string() { return s_; }
    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t hash() const override { return qHash(s_); }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override { return s_; }

private:
    QString s_;
};

class Data final : public Object {
public:
    explicit Data(QByteArray d = {}) : d_(std::move(d)) {}
    static Ref<const Data> with(const QByteArray& d) { return makeRef<Data>(d); }
    const QByteArray& bytes() const { return d_; }
    QByteArray& bytes() { return d_; }
    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t hash() const override { return qHash(d_); }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

private:
    QByteArray d_;
};

class Date final : public Object {
public:
    explicit Date(QDateTime t) : t_(std::move(t)) {}
    static Ref<const Date> with(const QDateTime& t) { return makeRef<Date>(t); }
    static Ref<const Date> now() { return with(QDateTime::currentDateTimeUtc()); }
    const QDateTime& dateTime() const { return t_; }
    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t hash() const override { return qHash(t_.toMSecsSinceEpoch()); }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override { return t_.toString(Qt::ISODateWithMs); }

private:
    QDateTime t_;
};

// The null object: a present value that means "nothing" or "mixed", distinct from an absent one.
class Null final : public Object {
public:
    static Ref<const Null> null();
    bool isEqual(const Object& other) const override { return &other == this; }
    bool isDeeplyEqual(const Object& other, bool) const override { return isEqual(other); }
    std::size_t hash() const override { return 0x6e756c6c; }
    std::size_t deepHash() const override { return hash(); }
    QString description() const override { return QStringLiteral("<null>"); }

private:
    Null() = default;
};
bool isNull(const Object* o);
inline bool isNull(const ObjectRef& o) { return isNull(o.get()); }

// Arrays, dictionaries and sets keep their content hash once computed (each mutating method
// drops it); the objects they hold are immutable while held.
class Array final : public Object {
public:
    Array() = default;
    Array(std::initializer_list<ObjectRef> items) : items_(items) {}
    explicit Array(std::vector<ObjectRef> items) : items_(std::move(items)) {}
    static Ref<Array> make() { return makeRef<Array>(); }
    static Ref<Array> make(std::vector<ObjectRef> items) { return makeRef<Array>(std::move(items)); }

    std::size_t count() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }
    // Raises "ArrayRangeException" for an index out of bounds.
    const ObjectRef& objectAtIndex(std::size_t i) const;
    const ObjectRef& operator[](std::size_t i) const { return objectAtIndex(i); }
    ObjectRef firstObject() const { return items_.empty() ? ObjectRef() : items_.front(); }
    ObjectRef lastObject() const { return items_.empty() ? ObjectRef() : items_.back(); }
    // Index of the first member equal by content, or kNotFound.
    std::size_t indexOfObject(const Object& o) const;
    std::size_t indexOfObjectIdenticalTo(const Object* o) const;
    bool containsObject(const Object& o) const;
    const std::vector<ObjectRef>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void addObject(ObjectRef o);
    void insertObjectAtIndex(ObjectRef o, std::size_t i);
    void removeObjectAtIndex(std::size_t i);
    void replaceObjectAtIndex(std::size_t i, ObjectRef o);
    void removeAllObjects();

    bool isEqual(const Object& other) const override;
    // Equal counts and each member deeply equal to the member at the same index.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // Of the members in order, as isEqual compares them.
    std::size_t hash() const override;
    std::size_t deepHash() const override;
    QString description() const override;

private:
    template <class MemberHash>
    std::size_t contentHash(MemberHash memberHash) const;

    std::vector<ObjectRef> items_;
    CachedHash hash_;
};

// A dictionary with string keys that enumerates in insertion order, so output that follows it is
// the same every time. Replacing the value of a key keeps the key's place.
class Dictionary final : public Object {
public:
    using Entry = std::pair<QString, ObjectRef>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    static Ref<Dictionary> make() { return makeRef<Dictionary>(); }

    std::size_t count() const { return entries_.size(); }
    bool isEmpty() const { return entries_.empty(); }
    // The value for a key, or null when absent.
    ObjectRef objectForKey(const QString& key) const;
    const Object* rawObjectForKey(const QString& key) const;
    template <class T>
    const T* valueForKey(const QString& key) const {
        const Object* object = rawObjectForKey(key);
        // No class derives from a final one: its objects are told by their type alone.
        if constexpr (std::is_final_v<T>)
            return object && typeid(*object) == typeid(T) ? static_cast<const T*>(object) : nullptr;
        else
            return dynamic_cast<const T*>(object);
    }
    bool containsKey(const QString& key) const { return indexOf(key) >= 0; }
    std::vector<QString> allKeys() const;
    const std::vector<Entry>& entries() const { return entries_; }
    // The bytes its storage of entries and of their index takes beside the object.
    std::size_t storageBytes() const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Convenience readers for typed values; the fallback when absent or of another kind.
    QString stringForKey(const QString& key, const QString& fallback = {}) const;
    std::int64_t intForKey(const QString& key, std::int64_t fallback = 0) const;
    double doubleForKey(const QString& key, double fallback = 0) const;
    bool boolForKey(const QString& key, bool fallback = false) const;

    // A null value removes the key.
    void setObjectForKey(ObjectRef value, const QString& key);
    void removeObjectForKey(const QString& key);
    // The same as removing each key in turn, with one pass over the entries for all of them.
    void removeObjectsForKeys(const std::vector<QString>& keys);
    void removeAllObjects();
    // Empties it for more of the same size: the storage of its entries stays.
    void removeAllObjectsKeepingStorage();
    void addEntriesFromDictionary(const Dictionary& other);

    bool isEqual(const Object& other) const override;
    // Equal counts and, for every key, a value in the other deeply equal to the receiver's.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // Of the key and value pairs in any order, as isEqual compares them.
    std::size_t hash() const override;
    std::size_t deepHash() const override;
    QString description() const override;

private:
    std::ptrdiff_t indexOf(const QString& key) const;
    void rebuildIndex();
    void indexEntry(std::size_t entry);
    template <class ValueHash>
    std::size_t contentHash(ValueHash valueHash) const;

    std::vector<Entry> entries_;
    // Only kept once the dictionary is large: the entries' positions by key hash, open-addressed,
    // a power of two slots at most half full (a few bytes an entry: every run of a long text may
    // hold a large dictionary of its own).
    std::vector<std::uint32_t> index_;
    CachedHash hash_;
};

// A set of objects by content that enumerates in insertion order.
class Set final : public Object {
public:
    Set() = default;
    Set(std::initializer_list<ObjectRef> items);
    static Ref<Set> make() { return makeRef<Set>(); }

    std::size_t count() const { return items_.size(); }
    bool containsObject(const Object& o) const;
    // The member equal to o, or null.
    ObjectRef member(const Object& o) const;
    const std::vector<ObjectRef>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void addObject(ObjectRef o);
    void removeObject(const Object& o);

    bool isEqual(const Object& other) const override;
    // Of the members in any order, as isEqual compares them.
    std::size_t hash() const override;
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

private:
    std::vector<ObjectRef> items_;
    std::unordered_multimap<std::size_t, std::size_t> index_;  // content hash -> position
    CachedHash hash_;
    void rebuildIndex();
};

// Shorthands for building values.
inline Ref<const String> box(const QString& s) { return String::with(s); }
inline Ref<const String> box(const char* s) { return String::with(QString::fromUtf8(s)); }
inline Ref<const Number> boxInt(std::int64_t v) { return Number::withInt(v); }
inline Ref<const Number> boxDouble(double v) { return Number::withDouble(v); }
inline Ref<const Number> boxBool(bool v) { return Number::withBool(v); }

}  // namespace kavrit
