/*
 * Gives boxed values their comparison, hashing, editing and printing, from single numbers up to
 * arrays, dictionaries and sets. Containers work recursively through the equality and hash methods
 * of the objects they hold, so values that compare equal must hash alike. Editing methods change
 * the stored items first and then bring the derived state back in line: the cached content hash is
 * dropped, and the lookup index of a dictionary or set is extended or rebuilt. Dictionaries and
 * sets keep their entries in a vector in insertion order, and their index holds only positions
 * into that vector, so a shift of positions makes the index stale.
 */
#include "platform/foundation/Value.h"

#include "platform/foundation/Exception.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace kavrit {

// ---- Number

Ref<const Number> Number::withBool(bool v) {
    // Function-local statics are initialised once, on the first call, so later calls share these
    // two objects and allocate nothing. A Bool keeps its value in i_ as 1 or 0, which lets the
    // readers below handle Bool and Int in one case.
    static const Ref<const Number> yes = [] {
        auto n = new Number(Kind::Bool);
        n->i_ = 1;
        return Ref<const Number>(adoptNew(n));
    }();
    static const Ref<const Number> no = [] {
        auto n = new Number(Kind::Bool);
        n->i_ = 0;
        return Ref<const Number>(adoptNew(n));
    }();
    return v ? yes : no;
}

// The kind decides which union member holds the value: i_ for Bool and Int, u_ for UInt, d_ for
// Double. Code that reads the union has to look at kind_ first.
Ref<const Number> Number::withInt(std::int64_t v) {
    auto n = new Number(Kind::Int);
    n->i_ = v;
    return adoptNew(n);
}

Ref<const Number> Number::withUInt(std::uint64_t v) {
    auto n = new Number(Kind::UInt);
    n->u_ = v;
    return adoptNew(n);
}

Ref<const Number> Number::withDouble(double v) {
    auto n = new Number(Kind::Double);
    n->d_ = v;
    return adoptNew(n);
}

bool Number::boolValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int: return i_ != 0;
    case Kind::UInt: return u_ != 0;
    // NaN differs from 0, so it reads as true.
    case Kind::Double: return d_ != 0;
    }
    return false;
}

// A UInt above the signed maximum keeps its bits and wraps, so 18446744073709551615 reads as -1. A
// Double is truncated toward zero and limited to the signed range, so 2.9 gives 2, -2.9 gives -2
// and 1e30 gives the maximum.
std::int64_t Number::intValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int: return i_;
    case Kind::UInt: return static_cast<std::int64_t>(u_);
    case Kind::Double:
        // NaN and out-of-range values have to be dealt with before the cast, because converting a
        // double that does not fit the integer type is undefined. The bound in the next test is 2
        // to the power 63, one more than the largest signed value.
        if (std::isnan(d_)) return 0;
        if (d_ >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d_ <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d_);
    }
    return 0;
}

std::uint64_t Number::unsignedValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int: return static_cast<std::uint64_t>(i_);
    case Kind::UInt: return u_;
    case Kind::Double:
        if (std::isnan(d_) || d_ <= 0) return d_ < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d_)) : 0;
        // The bound is 2 to the power 64, the first double too large for the type; from there on
        // the result stays at the maximum.
        if (d_ >= 1.8446744073709552e19) return std::numeric_limits<std::uint64_t>::max();
        return static_cast<std::uint64_t>(d_);
    }
    return 0;
}

double Number::doubleValue() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Double: return d_;
    }
    return 0;
}

int Number::compare(const Number& o) const {
    // With a Double on either side both values are compared as doubles, so an integer beyond 2 to
    // the power 53 may be rounded first. Two integers skip this branch and keep all their bits.
    if (kind_ == Kind::Double || o.kind_ == Kind::Double) {
        const double a = doubleValue(), b = o.doubleValue();
        // NaN is unordered against everything; put it below every number so that equality stays
        // an equivalence (NaN equal to NaN only).
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? -1 : 1);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Both integers: compare exactly, minding the sign of 64-bit values.
    const bool aNeg = kind_ != Kind::UInt && i_ < 0;
    const bool bNeg = o.kind_ != Kind::UInt && o.i_ < 0;
    // Differing signs settle the order before any bits are compared. Int -1 and UInt
    // 18446744073709551615 have the same 64 bits, yet the first is negative and the result is -1.
    if (aNeg != bNeg) return aNeg ? -1 : 1;
    if (aNeg) return i_ < o.i_ ? -1 : (i_ > o.i_ ? 1 : 0);
    // Neither value is negative here, so both fit an unsigned integer exactly, whichever of the
    // integer kinds they have.
    const std::uint64_t a = unsignedValue(), b = o.unsignedValue();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Kinds do not matter, only values: Bool true, Int 1 and Double 1.0 are all equal to one another.
bool Number::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Number*>(&other);
    return o && compare(*o) == 0;
}

std::size_t Number::hash() const {
    // A double compares with any kind through its double value, so equal numbers always share
    // that value: hash it, with one NaN and one zero.
    const double d = doubleValue();
    if (std::isnan(d)) return 0x7ff8000000000000ULL;
    // Negative zero equals zero but has a different bit pattern, so both are hashed as 0.0. Large
    // integers that round to the same double, such as 9007199254740992 and 9007199254740993, share
    // a hash while compare still tells them apart.
    return TQHashMix(std::bit_cast<std::uint64_t>(d == 0 ? 0.0 : d));
}

// Bools print as 1 or 0. Seventeen significant digits are enough to read the same double back, at
// the price of output such as 0.10000000000000001 for 0.1.
QString Number::description() const {
    switch (kind_) {
    case Kind::Bool:
    case Kind::Int: return QString::number(i_);
    case Kind::UInt: return QString::number(u_);
    case Kind::Double: return QString::number(d_, 'g', 17);
    }
    return {};
}

// ---- String, Data, Date, Null

bool String::isEqual(const Object& other) const {
    auto o = dynamic_cast<const String*>(&other);
    return o && o->s_ == s_;
}

bool Data::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Data*>(&other);
    return o && o->d_ == d_;
}

// The bytes appear as lowercase hex between angle brackets, so 0A FF prints as <0aff>.
QString Data::description() const { return QStringLiteral("<%1>").arg(QString::fromLatin1(d_.toHex())); }

bool Date::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Date*>(&other);
    return o && o->t_ == t_;
}

Ref<const Null> Null::null() {
    // The constructor is private and this is where the object is made, so there is one instance
    // and Null::isEqual can compare addresses.
    static const Ref<const Null> instance = adoptNew(new Null());
    return instance;
}

// A null pointer gives false: it stands for an absent value, while the Null object is a present
// one.
bool isNull(const Object* o) { return o && dynamic_cast<const Null*>(o) != nullptr; }

// ---- Array

const ObjectRef& Array::objectAtIndex(std::size_t i) const {
    // The check comes before the access, since operator[] on the vector does not check. The
    // returned reference points into the array's storage and may dangle after a change to the
    // array.
    if (i >= items_.size())
        TQRaise(kRangeException, QStringLiteral("Array: index %1 beyond bounds %2").arg(i).arg(items_.size()));
    return items_[i];
}

std::size_t Array::indexOfObject(const Object& o) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (TQObjectsOrNilsEqual(items_[i].get(), &o)) return i;
    return kNotFound;
}

std::size_t Array::indexOfObjectIdenticalTo(const Object* o) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == o) return i;
    return kNotFound;
}

bool Array::containsObject(const Object& o) const { return indexOfObject(o) != kNotFound; }

// Null is refused here and in the insert and replace methods, before anything changes. The
// constructors take their items unchecked, so a null member is still possible and the comparing,
// hashing and printing code allows for it.
void Array::addObject(ObjectRef o) {
    if (!o) TQRaise(kInvalidArgumentException, QStringLiteral("Array: attempt to insert nil object"));
    items_.push_back(std::move(o));
    hash_.reset();
}

void Array::insertObjectAtIndex(ObjectRef o, std::size_t i) {
    if (!o) TQRaise(kInvalidArgumentException, QStringLiteral("Array: attempt to insert nil object"));
    // An index equal to the count is valid and appends; the remove and replace methods need an
    // existing member and reject it.
    if (i > items_.size())
        TQRaise(kRangeException, QStringLiteral("Array: index %1 beyond bounds %2").arg(i).arg(items_.size()));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(o));
    hash_.reset();
}

void Array::removeObjectAtIndex(std::size_t i) {
    if (i >= items_.size())
        TQRaise(kRangeException, QStringLiteral("Array: index %1 beyond bounds %2").arg(i).arg(items_.size()));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    hash_.reset();
}

void Array::replaceObjectAtIndex(std::size_t i, ObjectRef o) {
    if (!o) TQRaise(kInvalidArgumentException, QStringLiteral("Array: attempt to insert nil object"));
    if (i >= items_.size())
        TQRaise(kRangeException, QStringLiteral("Array: index %1 beyond bounds %2").arg(i).arg(items_.size()));
    items_[i] = std::move(o);
    hash_.reset();
}

void Array::removeAllObjects() {
    items_.clear();
    hash_.reset();
}

bool Array::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Array*>(&other);
    if (!o || o->items_.size() != items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!TQObjectsOrNilsEqual(items_[i].get(), o->items_[i].get())) return false;
    return true;
}

bool Array::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    auto o = dynamic_cast<const Array*>(&other);
    if (!o || o->items_.size() != items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Object* a = items_[i].get();
        const Object* b = o->items_[i].get();
        // The same object, or null on both sides, passes without a deep comparison. Null on one
        // side only makes the arrays unequal.
        if (a != b && (!a || !b || !a->isDeeplyEqual(*b, ignoreStyleIDs))) return false;
    }
    return true;
}

// Starts from the count and folds the members in by position, with 0 for a null one. The caller
// chooses the member hash, so hash and deepHash share this walk.
template <class MemberHash>
std::size_t Array::contentHash(MemberHash memberHash) const {
    std::size_t h = TQHashMix(items_.size());
    for (const ObjectRef& item : items_) h = TQHashCombine(h, item ? memberHash(*item) : 0);
    return h;
}

std::size_t Array::hash() const {
    return hash_.get([this] { return contentHash([](const Object& o) { return o.hash(); }); });
}

// The cache belongs to hash, so this walks the members again on each call.
std::size_t Array::deepHash() const {
    return contentHash([](const Object& o) { return o.deepHash(); });
}

QString Array::description() const {
    QStringList parts;
    for (const auto& it : items_) parts << (it ? it->description() : QStringLiteral("nil"));
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// ---- Dictionary

namespace {
// Dictionaries with fewer entries than this are searched from front to back and have no index.
constexpr std::size_t kIndexThreshold = 16;
// Marks an unused slot. Entry positions start at 0, so 0 could not serve as the mark.
constexpr std::uint32_t kFreeSlot = std::numeric_limits<std::uint32_t>::max();

// Seeded like Qt's own tables, so that keys from a file cannot be chosen to collide.
std::size_t keyHash(const QString& key) { return qHash(key, QHashSeed::globalSeed()); }

// Keys are mostly the shared key constants: the same characters need no comparing.
bool sameKey(const QString& a, const QString& b) {
    return a.size() == b.size() &&
           (a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0);
}
}  // namespace

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    // Going through the setter gives repeated keys their usual meaning: a = 1, b = 2, a = 3 yields
    // a = 3, b = 2, with a still first.
    for (const auto& e : entries) setObjectForKey(e.second, e.first);
}

std::ptrdiff_t Dictionary::indexOf(const QString& key) const {
    if (!index_.empty()) {
        const std::size_t mask = index_.size() - 1;
        // Linear probing from the key's home slot. The slot count is a power of two, so the mask
        // wraps the position: with 32 slots, 31 is followed by 0. The loop ends only at a match or
        // a free slot, which is why the index must never fill up; it is kept at most half full.
        for (std::size_t slot = keyHash(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = index_[slot];
            if (entry == kFreeSlot) return -1;
            if (sameKey(entries_[entry].first, key)) return static_cast<std::ptrdiff_t>(entry);
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (sameKey(entries_[i].first, key)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Needs a non-empty index with a free slot, and an entry that is not in it yet, as nothing here
// looks for duplicates.
void Dictionary::indexEntry(std::size_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = keyHash(entries_[entry].first) & mask;
    while (index_[slot] != kFreeSlot) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(entry);
}

void Dictionary::rebuildIndex() {
    if (entries_.size() < kIndexThreshold) {
        // Small again: no index, nor its storage.
        std::vector<std::uint32_t>().swap(index_);
        return;
    }
    // Doubles the slots until at least half stay free: 16 entries get 32 slots, 17 get 64.
    std::size_t slotCount = 2 * kIndexThreshold;
    while (slotCount < 2 * entries_.size()) slotCount *= 2;
    if (slotCount != index_.size()) index_ = std::vector<std::uint32_t>(slotCount);
    // Needed for new storage too, whose zeros would otherwise read as references to entry 0.
    std::fill(index_.begin(), index_.end(), kFreeSlot);
    for (std::size_t i = 0; i < entries_.size(); ++i) indexEntry(i);
}

ObjectRef Dictionary::objectForKey(const QString& key) const {
    const auto i = indexOf(key);
    return i < 0 ? ObjectRef() : entries_[static_cast<std::size_t>(i)].second;
}

// The pointer is borrowed from the entry, without a reference of its own; objectForKey returns one
// that keeps the value alive.
const Object* Dictionary::rawObjectForKey(const QString& key) const {
    const auto i = indexOf(key);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].second.get();
}

std::vector<QString> Dictionary::allKeys() const {
    std::vector<QString> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
}

QString Dictionary::stringForKey(const QString& key, const QString& fallback) const {
    auto s = valueForKey<String>(key);
    return s ? s->string() : fallback;
}

// A number of any kind is converted, so a stored 2.7 reads as 2. The fallback is for a missing key
// or a value that is not a Number, the Null object included.
std::int64_t Dictionary::intForKey(const QString& key, std::int64_t fallback) const {
    auto n = valueForKey<Number>(key);
    return n ? n->intValue() : fallback;
}

double Dictionary::doubleForKey(const QString& key, double fallback) const {
    auto n = valueForKey<Number>(key);
    return n ? n->doubleValue() : fallback;
}

bool Dictionary::boolForKey(const QString& key, bool fallback) const {
    auto n = valueForKey<Number>(key);
    return n ? n->boolValue() : fallback;
}

void Dictionary::setObjectForKey(ObjectRef value, const QString& key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    const auto i = indexOf(key);
    hash_.reset();
    if (i >= 0) {
        entries_[static_cast<std::size_t>(i)].second = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
    // The new entry is slotted in while the index stays at most half full. With 32 slots the 16th
    // entry still fits, but the 17th needs 34 and forces a rebuild. A dictionary without an index
    // gets its first one on reaching 16 entries.
    if (!index_.empty() && 2 * entries_.size() <= index_.size())
        indexEntry(entries_.size() - 1);
    else if (entries_.size() >= kIndexThreshold)
        rebuildIndex();
}

void Dictionary::removeObjectForKey(const QString& key) {
    const auto i = indexOf(key);
    if (i < 0) return;
    entries_.erase(entries_.begin() + i);
    // A copy that loses keys (what removing overrides makes, a run at a time) gives back the room
    // they took, so that every run's dictionary holds about what it keeps.
    if (entries_.capacity() - entries_.size() > std::max<std::size_t>(2, entries_.size() / 4)) entries_.shrink_to_fit();
    // Erasing moved the later entries down by one, so their indexed positions are wrong. Going
    // from 16 entries to 15 drops the index altogether.
    if (!index_.empty()) rebuildIndex();
    hash_.reset();
}

// Positions are marked while the index is still valid, and entries move only afterwards. Absent
// and repeated keys do no harm, and if no key is found nothing changes, the cached hash included.
void Dictionary::removeObjectsForKeys(const std::vector<QString>& keys) {
    std::vector<bool> gone;  // made when a key is found
    for (const QString& key : keys)
        if (const auto i = indexOf(key); i >= 0) {
            if (gone.empty()) gone.resize(entries_.size());
            gone[static_cast<std::size_t>(i)] = true;
        }
    if (gone.empty()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!gone[i]) {
            // Survivors slide down over the gaps in their original order; the test avoids moving
            // an entry onto itself.
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    // Spare room is tolerated up to a quarter of the entries, but at least two: with 20 entries
    // left, a capacity of 25 stays and 26 is trimmed.
    if (entries_.capacity() - entries_.size() > std::max<std::size_t>(2, entries_.size() / 4)) entries_.shrink_to_fit();
    if (!index_.empty()) rebuildIndex();
    hash_.reset();
}

void Dictionary::removeAllObjects() {
    // Swapping with an empty vector releases the storage, which clear would keep.
    std::vector<Entry>().swap(entries_);
    std::vector<std::uint32_t>().swap(index_);
    hash_.reset();
}

void Dictionary::removeAllObjectsKeepingStorage() {
    entries_.clear();
    std::vector<std::uint32_t>().swap(index_);
    hash_.reset();
}

std::size_t Dictionary::storageBytes() const {
    // Counts capacity, not just the used part, and leaves out the characters of the keys and the
    // value objects themselves.
    return entries_.capacity() * sizeof(Entry) + index_.capacity() * sizeof(std::uint32_t);
}

void Dictionary::addEntriesFromDictionary(const Dictionary& other) {
    // Room for the new keys at once: a copy given a few more entries (what attributes added over a
    // run make) would otherwise keep up to half its storage spare, in every run that holds one.
    // The slack keeps repeated additions to one dictionary linear.
    std::size_t added = 0;
    for (const auto& e : other.entries_)
        if (e.second && indexOf(e.first) < 0) ++added;
    // For example, 40 entries and 3 new keys reserve 43 + 5 = 48. If the present capacity is
    // enough, nothing is reallocated.
    if (const std::size_t wanted = entries_.size() + added; wanted > entries_.capacity())
        entries_.reserve(wanted + entries_.size() / 8);
    // Values from the other dictionary win, while keys already present keep their place.
    for (const auto& e : other.entries_) setObjectForKey(e.second, e.first);
}

bool Dictionary::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Dictionary*>(&other);
    if (!o || o->entries_.size() != entries_.size()) return false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        // A dictionary made from the other one holds its keys in the same order.
        const Entry& there = o->entries_[i];
        // When the keys at this position match, the lookup is skipped. Otherwise the key is
        // searched for, so order does not affect the result. Keys are unique and the counts agree,
        // so checking one direction is enough.
        const Object* held = sameKey(there.first, entry.first) ? there.second.get() : o->rawObjectForKey(entry.first);
        if (!TQObjectsOrNilsEqual(entry.second.get(), held)) return false;
    }
    return true;
}

bool Dictionary::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    auto o = dynamic_cast<const Dictionary*>(&other);
    if (!o || o->entries_.size() != entries_.size()) return false;
    for (const auto& e : entries_) {
        const Object* b = o->rawObjectForKey(e.first);
        if (!b) return false;
        if (e.second.get() != b && !e.second->isDeeplyEqual(*b, ignoreStyleIDs)) return false;
    }
    return true;
}

template <class ValueHash>
std::size_t Dictionary::contentHash(ValueHash valueHash) const {
    // A sum of the pairs' hashes, since isEqual ignores the order.
    std::size_t h = TQHashMix(entries_.size());
    // Key and value are combined before the sum, so exchanging the values of two keys changes the
    // terms. The key hash takes no seed here, unlike the one used for the index.
    for (const auto& [key, value] : entries_) h += TQHashCombine(qHash(key), value ? valueHash(*value) : 0);
    return h;
}

std::size_t Dictionary::hash() const {
    return hash_.get([this] { return contentHash([](const Object& o) { return o.hash(); }); });
}

std::size_t Dictionary::deepHash() const {
    return contentHash([](const Object& o) { return o.deepHash(); });
}

// Prints in insertion order, for example {k = 1; x = 9}, so equal dictionaries built in a
// different order can print differently.
QString Dictionary::description() const {
    QStringList parts;
    for (const auto& e : entries_)
        parts << e.first + QStringLiteral(" = ") + (e.second ? e.second->description() : QString());
    return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
}

// ---- Set

Set::Set(std::initializer_list<ObjectRef> items) {
    for (const auto& o : items) addObject(o);
}

// The hash narrows the search and isEqual decides, as different objects may share a hash. This
// relies on members not changing while held, because the index keeps the hash they had when it was
// filled.
ObjectRef Set::member(const Object& o) const {
    auto [lo, hi] = index_.equal_range(o.hash());
    for (auto it = lo; it != hi; ++it)
        if (items_[it->second]->isEqual(o)) return items_[it->second];
    return {};
}

bool Set::containsObject(const Object& o) const { return static_cast<bool>(member(o)); }

void Set::addObject(ObjectRef o) {
    if (!o) TQRaise(kInvalidArgumentException, QStringLiteral("Set: attempt to insert nil object"));
    // An equal member already present stays, and the new object is not stored.
    if (containsObject(*o)) return;
    // Must come before the push: the current size is the position the object will get, and its
    // hash is read before the pointer is moved away.
    index_.emplace(o->hash(), items_.size());
    items_.push_back(std::move(o));
    hash_.reset();
}

void Set::removeObject(const Object& o) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isEqual(o)) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            // Members after the erased one have moved down, so their stored positions no longer
            // hold. The search can stop here because no two members are equal.
            rebuildIndex();
            hash_.reset();
            return;
        }
    }
}

void Set::rebuildIndex() {
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i]->hash(), i);
}

bool Set::isEqual(const Object& other) const {
    auto o = dynamic_cast<const Set*>(&other);
    if (!o || o->items_.size() != items_.size()) return false;
    // With equal counts and no duplicates in either set, finding each member in the other set
    // proves equality.
    for (const auto& it : items_)
        if (!o->containsObject(*it)) return false;
    return true;
}

std::size_t Set::hash() const {
    return hash_.get([this] {
        // A sum of the members' hashes, since isEqual ignores the order.
        std::size_t h = TQHashMix(items_.size());
        for (const ObjectRef& item : items_) h += TQHashMix(item->hash());
        return h;
    });
}

QString Set::description() const {
    QStringList parts;
    for (const auto& it : items_) parts << it->description();
    return QStringLiteral("{(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")}");
}

}  // namespace kavrit
