/*
 * Stores bare object pointers in the same PointerArray that backs TQMutableArray, behind a similar
 * checked interface, without calling retain or release. A member can therefore be destroyed while
 * still listed, which leaves a dangling pointer unless it was removed first. The checks run before
 * the storage changes, so an exception they raise leaves the list as it was. Duplicates are
 * accepted, and each entry has to be removed separately.
 */
#pragma once
// An object array over a plain C array that holds no retains: client and observer lists, whose
// members remove themselves before they go away.

#include "base/TQMutableArray.h"

namespace kavrit {

template <class T = Object>
class TQMutableNonRetainingArray : public Object {
public:
    static Ref<TQMutableNonRetainingArray> arrayWithCapacity(std::uint64_t capacity) {
        return makeRef<TQMutableNonRetainingArray>(capacity);
    }

    explicit TQMutableNonRetainingArray(std::uint64_t capacity = 0) { items_.reserve(capacity); }
    // Copies the pointers alone. Removing an object from one list does not reach the other, so it
    // must leave both before it goes away.
    TQMutableNonRetainingArray(const TQMutableNonRetainingArray& other) : Object(other) {
        items_.appendObjects(other.items_.data(), other.count());
    }
    TQMutableNonRetainingArray& operator=(const TQMutableNonRetainingArray&) = delete;

    std::uint64_t count() const { return items_.count(); }
    std::uint64_t capacity() const { return items_.capacity(); }

    void addObject(T* object) {
        if (!object) raiseNull();
        items_.append(object);
    }

    void insertObjectAtIndex(T* object, std::uint64_t index) {
        if (!object) raiseNull();
        // An index equal to count is allowed and appends.
        if (index > count()) raiseIndex(kInvalidArgumentException, index);
        items_.insert(object, index);
    }

    void removeLastObject() {
        if (count() == 0)
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: removeLastObject: no object"));
        items_.truncate(count() - 1);
    }

    void replaceObjectAtIndexWithObject(std::uint64_t index, T* object) {
        if (!object) raiseNull();
        if (index >= count()) raiseIndex(kRangeException, index);
        items_.set(index, object);
    }

    void removeObjectAtIndex(std::uint64_t index) {
        // TQIdleBeatManager relies on this check: its search for an unknown client yields an index
        // equal to count, which raises here.
        if (index >= count())
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: removeObjectAtIndex: no object"));
        items_.remove(Range{index, 1});
    }

    T* objectAtIndex(std::uint64_t index) const {
        if (index >= count()) raiseIndex(kInvalidArgumentException, index);
        return items_[index];
    }
    T* operator[](std::uint64_t index) const { return objectAtIndex(index); }

    void getObjectsRange(T** objects, Range range) const {
        if (range.length > 0 && (range.location >= count() || !items_.rangeIsInside(range)))
            TQRaise(kRangeException, QStringLiteral("TQMutableNonRetainingArray: range out of bounds"));
        items_.copyRange(objects, range);
    }

    T* const* getSkankyArray(std::uint64_t* count) const { return items_.getSkankyArray(count); }

    T* const* begin() const { return items_.begin(); }
    T* const* end() const { return items_.end(); }

private:
    // Does not return, so the code after a null check can use the object without an else branch.
    [[noreturn]] static void raiseNull() {
        TQRaise(kInvalidArgumentException, QStringLiteral("TQMutableNonRetainingArray: null pointer"));
    }
    // The caller picks the exception: inserting and reading pass the invalid-argument one,
    // replacing passes the range one.
    [[noreturn]] void raiseIndex(const QString& name, std::uint64_t index) const {
        TQRaise(name,
                TQFormat(QStringLiteral("TQMutableNonRetainingArray: index %1 out of bounds %2"), index, count()));
    }

    tq_detail::PointerArray<T> items_;
};

}  // namespace kavrit
