/*
 * Splits the work into two layers: PointerArray manages raw pointer storage and knows nothing of
 * ownership, and TQMutableArray adds the checks, the exceptions and one retain for each slot in
 * use. Storage grows through setCapacity, and removals leave the capacity as it is. Bulk moves
 * between two arrays copy the pointers and then truncate the source, so each retain passes to the
 * new owner. Pointers got from begin, end or getSkankyArray may go stale once the storage grows.
 */
#pragma once
// An object array over a plain C array that retains its members and lets layout read the C array
// directly (getSkankyArray) and move members in bulk without retains.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace kavrit {

namespace tq_detail {

// The capacity after a full array grows: max(2 * capacity, capacity + 4).
inline std::uint64_t grownCapacity(std::uint64_t capacity) { return std::max(capacity * 2, capacity + 4); }

// Capacity 0 is freed explicitly, because what realloc does with size 0 depends on the
// implementation. When realloc fails, the old block stays valid and the caller's pointer is
// unchanged, so the throw loses nothing.
template <class P>
P* reallocPointers(P* array, std::uint64_t capacity) {
    if (capacity == 0) {
        std::free(array);
        return nullptr;
    }
    void* p = std::realloc(array, capacity * sizeof(P));
    if (!p) throw std::bad_alloc();
    return static_cast<P*>(p);
}

// The plain C array of pointers under both object arrays: storage, growth and the moves that
// neither retain nor release. Bounds are the owner's to check.
template <class T>
class PointerArray {
public:
    PointerArray() = default;
    // A member-wise copy would free the same block a second time in its destructor.
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;
    ~PointerArray() { std::free(array_); }

    std::uint64_t count() const { return logicalSize_; }
    std::uint64_t capacity() const { return physicalSize_; }
    T** data() const { return array_; }
    T* operator[](std::uint64_t index) const { return array_[index]; }

    void reserve(std::uint64_t capacity) {
        if (capacity > physicalSize_) setCapacity(capacity);
    }
    // Repeated appends take the capacity through 0, 4, 8, 16, 32: the added 4 gets an empty array
    // started, then doubling carries on.
    void append(T* object) {
        if (logicalSize_ == physicalSize_) setCapacity(grownCapacity(physicalSize_));
        array_[logicalSize_++] = object;
    }
    // Grows to the exact size needed, not by grownCapacity. The source must not lie in this array,
    // as reserve may move the storage before the copy. With n 0 the copy is skipped, because the
    // pointers may then be null.
    void appendObjects(T* const* objects, std::uint64_t n) {
        reserve(logicalSize_ + n);
        if (n) std::memcpy(array_ + logicalSize_, objects, n * sizeof(T*));
        logicalSize_ += n;
    }
    // Inserting X at 1 into A, B, C moves two pointers up one slot and gives A, X, B, C; at index
    // count nothing moves. The areas overlap, hence memmove.
    void insert(T* object, std::uint64_t index) {
        if (logicalSize_ == physicalSize_) setCapacity(grownCapacity(physicalSize_));
        std::memmove(array_ + index + 1, array_ + index, (logicalSize_ - index) * sizeof(T*));
        array_[index] = object;
        ++logicalSize_;
    }
    void set(std::uint64_t index, T* object) { array_[index] = object; }
    void remove(Range range) {
        // Removing location 1, length 2 from A, B, C, D moves one pointer from slot 3 to slot 1.
        std::memmove(array_ + range.location, array_ + range.end(), (logicalSize_ - range.end()) * sizeof(T*));
        logicalSize_ -= range.length;
    }
    // Keeps the first n members.
    void truncate(std::uint64_t n) { logicalSize_ = n; }

    bool rangeIsInside(Range range) const {
        // Subtracts instead of adding, because location + length could wrap around: location 2
        // with the largest 64-bit length would add up to 1. The first test keeps the subtraction
        // from going below zero.
        return range.location <= logicalSize_ && range.length <= logicalSize_ - range.location;
    }
    void copyRange(T** objects, Range range) const {
        if (range.length) std::memcpy(objects, array_ + range.location, range.length * sizeof(T*));
    }
    T* const* getSkankyArray(std::uint64_t* count) const {
        if (count) *count = logicalSize_;
        return array_;
    }
    T* const* begin() const { return array_; }
    T* const* end() const { return array_ + logicalSize_; }

private:
    // The capacity is updated only after the reallocation succeeded, so a throw leaves both fields
    // matching the old block.
    void setCapacity(std::uint64_t capacity) {
        array_ = reallocPointers(array_, capacity);
        physicalSize_ = capacity;
    }

    std::uint64_t physicalSize_ = 0;
    T** array_ = nullptr;
    std::uint64_t logicalSize_ = 0;
};

}  // namespace tq_detail

template <class T = Object>
class TQMutableArray : public Object {
public:
    static Ref<TQMutableArray> arrayWithCapacity(std::uint64_t capacity) { return makeRef<TQMutableArray>(capacity); }

    explicit TQMutableArray(std::uint64_t capacity = 0) { items_.reserve(capacity); }
    // The objects retained, in order.
    TQMutableArray(T* const* objects, std::uint64_t count) {
        items_.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) addObject(objects[i]);
    }
    // The same members, each retained again.
    TQMutableArray(const TQMutableArray& other) : Object(other) {
        for (T* object : other.items_) object->retain();
        items_.appendObjects(other.items_.data(), other.items_.count());
    }
    TQMutableArray& operator=(const TQMutableArray&) = delete;
    ~TQMutableArray() override { removeAllObjects(); }

    Ref<TQMutableArray> copy() const { return makeRef<TQMutableArray>(*this); }

    std::uint64_t count() const { return items_.count(); }
    std::uint64_t capacity() const { return items_.capacity(); }

    void addObject(T* object) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray:addObject: null pointer"));
        // Appended before the retain: if growing throws, the object has not gained a retain that
        // nobody would release.
        items_.append(object);
        object->retain();
    }

    void insertObjectAtIndex(T* object, std::uint64_t index) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray:insertObject: null pointer"));
        if (index > count())
            TQRaise(kInvalidArgumentException,
                    TQFormat(QStringLiteral("TQMutableArray:insertObject: index %1 out of bounds %2"), index, count()));
        items_.insert(object, index);
        object->retain();
    }

    void removeLastObject() {
        if (count() == 0) TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeLastObject: no object"));
        // The slot is given up before the release, since releasing may destroy the object and run
        // code that looks at this array.
        T* object = items_[count() - 1];
        items_.truncate(count() - 1);
        object->release();
    }

    // Retains the new object, then releases the old.
    void replaceObjectAtIndexWithObject(std::uint64_t index, T* object) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray: null pointer"));
        if (index >= count())
            TQRaise(kRangeException,
                    TQFormat(QStringLiteral("TQMutableArray: index %1 out of bounds %2"), index, count()));
        // The order matters when both are the same object: releasing its last retain first would
        // destroy it.
        object->retain();
        T* old = items_[index];
        items_.set(index, object);
        old->release();
    }

    void removeObjectAtIndex(std::uint64_t index) {
        if (index >= count())
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeObjectAtIndex: no object"));
        T* object = items_[index];
        items_.remove(Range{index, 1});
        object->release();
    }

    void removeObjectsInRange(Range range) {
        if (!items_.rangeIsInside(range))
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeObjectsInRange: range out of bounds"));
        if (range.length == 0) return;
        std::vector<T*> removed(range.length);
        items_.copyRange(removed.data(), range);
        items_.remove(range);
        // Released once the gap is closed, and from last to first, as removeAllObjects does.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) (*it)->release();
    }

    T* objectAtIndex(std::uint64_t index) const {
        // A bad index raises the invalid-argument exception here, while replacing or removing
        // raises the range one.
        if (index >= count())
            TQRaise(
                kInvalidArgumentException,
                TQFormat(QStringLiteral("TQMutableArray:objectAtIndex: index %1 out of bounds %2"), index, count()));
        return items_[index];
    }
    T* operator[](std::uint64_t index) const { return objectAtIndex(index); }

    // Copies the pointers; no retains.
    void getObjectsRange(T** objects, Range range) const {
        // An empty range is accepted at any location, even past the end, and copies nothing.
        if (range.length > 0 && (range.location >= count() || !items_.rangeIsInside(range)))
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: range out of bounds"));
        items_.copyRange(objects, range);
    }

    // The C array, for direct reading, with the count in *count.
    T* const* getSkankyArray(std::uint64_t* count) const { return items_.getSkankyArray(count); }

    // Moves the members from index on into a new array (ownership moves, no retains).
    Ref<TQMutableArray> arrayBySplittingAtIndex(std::uint64_t index) {
        // An index equal to count raises too, so the tail has at least one member. Splitting A, B,
        // C, D at 1 leaves A here and moves B, C, D.
        if (index >= count())
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: arrayBySplittingAtIndex: index<logicalSize"));
        const std::uint64_t n = count() - index;
        Ref<TQMutableArray> tail = arrayWithCapacity(n);
        tail->items_.appendObjects(items_.data() + index, n);
        // Dropped without a release, as the retains now belong to the tail.
        items_.truncate(index);
        return tail;
    }

    // Releases from the last member to the first.
    void removeAllObjects() {
        while (count() > 0) removeLastObject();
    }

    // Moves every member of other to the end of this array (ownership moves); other is left empty.
    void suckObjectsFromArray(TQMutableArray& other) {
        // Without this check the members would be appended to themselves and then all dropped by
        // the truncate, unreleased.
        if (&other == this) return;
        items_.appendObjects(other.items_.data(), other.count());
        other.items_.truncate(0);
    }

    T* lastObject() const { return count() ? items_[count() - 1] : nullptr; }

    T* const* begin() const { return items_.begin(); }
    T* const* end() const { return items_.end(); }

private:
    tq_detail::PointerArray<T> items_;
};

}  // namespace kavrit
