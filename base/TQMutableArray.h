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

namespace tq_detail {

// The capacity after a full array grows: max(2 * capacity, capacity + 4).
inline std::uint64_t grownCapacity(std::uint64_t capacity) {
    return std::max(capacity * 2, capacity + 4);
}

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

}  // namespace tq_detail

template <class T = Object>
class TQMutableArray : public Object {
public:
    static Ref<TQMutableArray> arrayWithCapacity(std::uint64_t capacity) {
        return makeRef<TQMutableArray>(capacity);
    }

    explicit TQMutableArray(std::uint64_t capacity = 0) { reserve(capacity); }
    // The objects retained, in order.
    TQMutableArray(T* const* objects, std::uint64_t count) {
        reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) addObject(objects[i]);
    }
    // The same members, each retained again.
    TQMutableArray(const TQMutableArray& other) : Object(other) {
        reserve(other.logicalSize_);
        for (std::uint64_t i = 0; i < other.logicalSize_; ++i) {
            other.array_[i]->retain();
            array_[i] = other.array_[i];
        }
        logicalSize_ = other.logicalSize_;
    }
    TQMutableArray& operator=(const TQMutableArray&) = delete;
    ~TQMutableArray() override {
        removeAllObjects();
        std::free(array_);
    }

    Ref<TQMutableArray> copy() const { return makeRef<TQMutableArray>(*this); }

    std::uint64_t count() const { return logicalSize_; }
    std::uint64_t capacity() const { return physicalSize_; }

    void addObject(T* object) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray:addObject: null pointer"));
        growIfFull();
        object->retain();
        array_[logicalSize_++] = object;
    }

    void insertObjectAtIndex(T* object, std::uint64_t index) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray:insertObject: null pointer"));
        if (index > logicalSize_)
            TQRaise(kInvalidArgumentException,
                    TQFormat(QStringLiteral("TQMutableArray:insertObject: index %1 out of bounds %2"), index,
                             logicalSize_));
        growIfFull();
        std::memmove(array_ + index + 1, array_ + index, (logicalSize_ - index) * sizeof(T*));
        object->retain();
        array_[index] = object;
        ++logicalSize_;
    }

    void removeLastObject() {
        if (logicalSize_ == 0) TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeLastObject: no object"));
        T* object = array_[--logicalSize_];
        object->release();
    }

    // Retains the new object, then releases the old.
    void replaceObjectAtIndexWithObject(std::uint64_t index, T* object) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableArray: null pointer"));
        if (index >= logicalSize_)
            TQRaise(kRangeException,
                    TQFormat(QStringLiteral("TQMutableArray: index %1 out of bounds %2"), index, logicalSize_));
        object->retain();
        T* old = array_[index];
        array_[index] = object;
        old->release();
    }

    void removeObjectAtIndex(std::uint64_t index) {
        if (index >= logicalSize_)
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeObjectAtIndex: no object"));
        T* object = array_[index];
        std::memmove(array_ + index, array_ + index + 1, (logicalSize_ - index - 1) * sizeof(T*));
        --logicalSize_;
        object->release();
    }

    void removeObjectsInRange(Range range) {
        if (range.location > logicalSize_ || range.length > logicalSize_ - range.location)
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: removeObjectsInRange: range out of bounds"));
        if (range.length == 0) return;
        T** removed = static_cast<T**>(std::malloc(range.length * sizeof(T*)));
        if (!removed) throw std::bad_alloc();
        std::memcpy(removed, array_ + range.location, range.length * sizeof(T*));
        std::memmove(array_ + range.location, array_ + range.end(), (logicalSize_ - range.end()) * sizeof(T*));
        logicalSize_ -= range.length;
        for (std::uint64_t i = range.length; i > 0; --i) removed[i - 1]->release();
        std::free(removed);
    }

    T* objectAtIndex(std::uint64_t index) const {
        if (index >= logicalSize_)
            TQRaise(kInvalidArgumentException,
                    TQFormat(QStringLiteral("TQMutableArray:objectAtIndex: index %1 out of bounds %2"), index,
                             logicalSize_));
        return array_[index];
    }
    T* operator[](std::uint64_t index) const { return objectAtIndex(index); }

    // Copies the pointers; no retains.
    void getObjectsRange(T** objects, Range range) const {
        if (range.length > 0 && (range.location >= logicalSize_ || range.length > logicalSize_ - range.location))
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: range out of bounds"));
        if (range.length) std::memcpy(objects, array_ + range.location, range.length * sizeof(T*));
    }

    // The C array, for direct reading, with the count in *count.
    T* const* getSkankyArray(std::uint64_t* count) const {
        if (count) *count = logicalSize_;
        return array_;
    }

    // Moves the members from index on into a new array (ownership moves, no retains).
    Ref<TQMutableArray> arrayBySplittingAtIndex(std::uint64_t index) {
        if (index >= logicalSize_)
            TQRaise(kRangeException, QStringLiteral("TQMutableArray: arrayBySplittingAtIndex: index<logicalSize"));
        const std::uint64_t n = logicalSize_ - index;
        Ref<TQMutableArray> tail = arrayWithCapacity(n);
        std::memcpy(tail->array_, array_ + index, n * sizeof(T*));
        tail->logicalSize_ = n;
        logicalSize_ = index;
        return tail;
    }

    // Releases from the last member to the first.
    void removeAllObjects() {
        while (logicalSize_ > 0) array_[--logicalSize_]->release();
    }

    // Moves every member of other to the end of this array (ownership moves); other is left empty.
    void suckObjectsFromArray(TQMutableArray& other) {
        if (&other == this) return;
        const std::uint64_t total = logicalSize_ + other.logicalSize_;
        if (total > physicalSize_) setCapacity(total);
        if (other.logicalSize_) std::memcpy(array_ + logicalSize_, other.array_, other.logicalSize_ * sizeof(T*));
        logicalSize_ = total;
        other.logicalSize_ = 0;
    }

    T* lastObject() const { return logicalSize_ ? array_[logicalSize_ - 1] : nullptr; }

    T* const* begin() const { return array_; }
    T* const* end() const { return array_ + logicalSize_; }

private:
    void reserve(std::uint64_t capacity) {
        if (capacity > physicalSize_) setCapacity(capacity);
    }
    void setCapacity(std::uint64_t capacity) {
        array_ = tq_detail::reallocPointers(array_, capacity);
        physicalSize_ = capacity;
    }
    void growIfFull() {
        if (logicalSize_ == physicalSize_) setCapacity(tq_detail::grownCapacity(physicalSize_));
    }

    std::uint64_t physicalSize_ = 0;
    T** array_ = nullptr;
    std::uint64_t logicalSize_ = 0;
};
