#pragma once
// An object array over a plain C array that holds no retains: client and observer lists, whose
// members remove themselves before they go away.

#include "base/TQMutableArray.h"

template <class T = Object>
class TQMutableNonRetainingArray : public Object {
public:
    static Ref<TQMutableNonRetainingArray> arrayWithCapacity(std::uint64_t capacity) {
        return makeRef<TQMutableNonRetainingArray>(capacity);
    }

    explicit TQMutableNonRetainingArray(std::uint64_t capacity = 0) { reserve(capacity); }
    TQMutableNonRetainingArray(const TQMutableNonRetainingArray& other) : Object(other) {
        reserve(other.logicalSize_);
        if (other.logicalSize_) std::memcpy(array_, other.array_, other.logicalSize_ * sizeof(T*));
        logicalSize_ = other.logicalSize_;
    }
    TQMutableNonRetainingArray& operator=(const TQMutableNonRetainingArray&) = delete;
    ~TQMutableNonRetainingArray() override { std::free(array_); }

    std::uint64_t count() const { return logicalSize_; }
    std::uint64_t capacity() const { return physicalSize_; }

    void addObject(T* object) {
        if (!object) raiseNull();
        growIfFull();
        array_[logicalSize_++] = object;
    }

    void insertObjectAtIndex(T* object, std::uint64_t index) {
        if (!object) raiseNull();
        if (index > logicalSize_) raiseIndex(kInvalidArgumentException, index);
        growIfFull();
        std::memmove(array_ + index + 1, array_ + index, (logicalSize_ - index) * sizeof(T*));
        array_[index] = object;
        ++logicalSize_;
    }

    void removeLastObject() {
        if (logicalSize_ == 0)
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: removeLastObject: no object"));
        --logicalSize_;
    }

    void replaceObjectAtIndexWithObject(std::uint64_t index, T* object) {
        if (!object) raiseNull();
        if (index >= logicalSize_) raiseIndex(kRangeException, index);
        array_[index] = object;
    }

    void removeObjectAtIndex(std::uint64_t index) {
        if (index >= logicalSize_)
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: removeObjectAtIndex: no object"));
        std::memmove(array_ + index, array_ + index + 1, (logicalSize_ - index - 1) * sizeof(T*));
        --logicalSize_;
    }

    T* objectAtIndex(std::uint64_t index) const {
        if (index >= logicalSize_) raiseIndex(kInvalidArgumentException, index);
        return array_[index];
    }
    T* operator[](std::uint64_t index) const { return objectAtIndex(index); }

    void getObjectsRange(T** objects, Range range) const {
        if (range.length > 0 && (range.location >= logicalSize_ || range.length > logicalSize_ - range.location))
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: range out of bounds"));
        if (range.length) std::memcpy(objects, array_ + range.location, range.length * sizeof(T*));
    }

    T* const* getSkankyArray(std::uint64_t* count) const {
        if (count) *count = logicalSize_;
        return array_;
    }

    T* const* begin() const { return array_; }
    T* const* end() const { return array_ + logicalSize_; }

private:
    [[noreturn]] static void raiseNull() {
        TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableNonRetainingArray: null pointer"));
    }
    [[noreturn]] void raiseIndex(const QString& name, std::uint64_t index) const {
        TQRaise(name, TQFormat(QStringLiteral("TQMutableNonRetainingArray: index %1 out of bounds %2"), index,
                               logicalSize_));
    }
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
