#pragma once
// Objects keyed by ascending text offset; each entry's run reaches from its offset to the next
// entry's offset (the last one to the end offset). Entries follow text edits (demageRange). The
// page map keeps its pages this way. Objects are retained.

#include "base/TQMutableArray.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kavrit {

template <class T = Object>
class TQOffsetMappedArray : public Object {
public:
    struct Entry {
        std::uint64_t offset;
        T* object;
    };

    // A capacity of 0 means 16.
    explicit TQOffsetMappedArray(std::uint64_t capacity = 16) { setCapacity(capacity ? capacity : 16); }
    TQOffsetMappedArray(const TQOffsetMappedArray&) = delete;
    TQOffsetMappedArray& operator=(const TQOffsetMappedArray&) = delete;
    ~TQOffsetMappedArray() override {
        removeAllObjects();
        std::free(array_);
    }

    std::uint64_t count() const { return logicalSize_; }
    std::uint64_t endOffset() const { return endOffset_; }
    void setEndOffset(std::uint64_t offset) { endOffset_ = offset; }

    // The caller keeps the offsets ascending; nothing is checked.
    void insertObjectWithOffsetAtIndex(T* object, std::uint64_t offset, std::uint64_t index) {
        if (!object) TQRaise(kInvalidArgumentException, QStringLiteral("TQOffsetMappedArray: null pointer"));
        if (index > logicalSize_) raiseIndex(index);
        if (logicalSize_ == physicalSize_) setCapacity(tq_detail::grownCapacity(physicalSize_));
        std::memmove(array_ + index + 1, array_ + index, (logicalSize_ - index) * sizeof(Entry));
        object->retain();
        array_[index] = Entry{offset, object};
        ++logicalSize_;
    }

    void removeObjectAtIndex(std::uint64_t index) {
        if (index >= logicalSize_)
            TQRaise(kRangeException, QStringLiteral("TQOffsetMappedArray: removeObjectAtIndex: no object"));
        removeEntries(index, 1);
    }

    void removeObjectsInRange(Range range) {
        if (range.location > logicalSize_ || range.length > logicalSize_ - range.location)
            TQRaise(kRangeException, QStringLiteral("TQOffsetMappedArray: removeObjectsInRange: no object"));
        removeEntries(range.location, range.length);
    }

    void removeAllObjects() { removeEntries(0, logicalSize_); }

    // The object of an entry at exactly this offset, or null.
    T* objectAtOffset(std::uint64_t offset) const {
        std::uint64_t lo = 0, hi = logicalSize_;
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (array_[mid].offset == offset) return array_[mid].object;
            if (array_[mid].offset < offset)
                lo = mid + 1;
            else
                hi = mid;
        }
        return nullptr;
    }

    // The object whose run holds the offset; the last object for any offset at or beyond the last
    // entry's offset (the end offset is not consulted); null before the first entry or when empty.
    T* objectContainingOffset(std::uint64_t offset) const {
        if (logicalSize_ == 0) return nullptr;
        if (offset >= array_[logicalSize_ - 1].offset) return array_[logicalSize_ - 1].object;
        if (offset < array_[0].offset) return nullptr;
        // Invariant: array_[lo].offset <= offset < array_[hi].offset.
        std::uint64_t lo = 0, hi = logicalSize_ - 1;
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (array_[mid].offset <= offset)
                lo = mid;
            else
                hi = mid;
        }
        return array_[lo].object;
    }

    T* objectAtIndex(std::uint64_t index) const {
        if (index >= logicalSize_) raiseIndex(index);
        return array_[index].object;
    }

    std::uint64_t offsetAtIndex(std::uint64_t index) const {
        if (index >= logicalSize_) raiseIndex(index);
        return array_[index].offset;
    }

    // Inserts before the first entry with a greater offset: after any entry with an equal offset.
    void setObjectForOffset(T* object, std::uint64_t offset) {
        const Entry* after = std::upper_bound(array_, array_ + logicalSize_, offset,
                                              [](std::uint64_t o, const Entry& e) { return o < e.offset; });
        insertObjectWithOffsetAtIndex(object, offset, static_cast<std::uint64_t>(after - array_));
    }

    // Follows an edit that replaced the damaged range by text whose length differs by delta.
    void demageRange(Range damage, std::int64_t delta) {
        const std::uint64_t damageEnd = damage.end();
        std::uint64_t i = 0;
        while (i < logicalSize_ && array_[i].offset < damage.location) ++i;
        std::uint64_t j = i;
        while (j < logicalSize_ && array_[j].offset < damageEnd) ++j;

        if (j - i == 1 && array_[i].offset == damage.location) {
            // The damage stays inside the run of the entry at its start: the entry survives.
            const std::uint64_t next = i + 1 < logicalSize_ ? array_[i + 1].offset : endOffset_;
            if (damageEnd < next) i = j;
        } else if (i == j && damage.length == 0 && i < logicalSize_ && array_[i].offset == damage.location) {
            // Text inserted at the start of a run belongs to that run.
            i = j = i + 1;
        }
        removeEntries(i, j - i);
        if (delta != 0) {
            for (std::uint64_t k = i; k < logicalSize_; ++k) array_[k].offset += static_cast<std::uint64_t>(delta);
            endOffset_ += static_cast<std::uint64_t>(delta);
        }
    }

    // One line "Offset: <offset> Object:<description>" per entry.
    QString description() const override {
        QString s;
        for (std::uint64_t i = 0; i < logicalSize_; ++i)
            s += TQFormat(QStringLiteral("Offset: %1 Object:%2\n"), array_[i].offset,
                          static_cast<const Object*>(array_[i].object));
        return s;
    }

    // Enumeration over the objects in offset order.
    class iterator {
    public:
        explicit iterator(const Entry* e) : e_(e) {}
        T* operator*() const { return e_->object; }
        iterator& operator++() {
            ++e_;
            return *this;
        }
        bool operator==(const iterator& o) const { return e_ == o.e_; }
        bool operator!=(const iterator& o) const { return e_ != o.e_; }

    private:
        const Entry* e_;
    };
    iterator begin() const { return iterator(array_); }
    iterator end() const { return iterator(array_ + logicalSize_); }

private:
    [[noreturn]] void raiseIndex(std::uint64_t index) const {
        TQRaise(kInvalidArgumentException,
                TQFormat(QStringLiteral("TQOffsetMappedArray: index %1 out of bounds %2"), index, logicalSize_));
    }
    void setCapacity(std::uint64_t capacity) {
        array_ = tq_detail::reallocPointers(array_, capacity);
        physicalSize_ = capacity;
    }
    // Takes the entries out first, then releases them, so a destructor that reaches back finds a
    // consistent array.
    void removeEntries(std::uint64_t index, std::uint64_t n) {
        if (n == 0) return;
        T** removed = static_cast<T**>(std::malloc(n * sizeof(T*)));
        if (!removed) throw std::bad_alloc();
        for (std::uint64_t k = 0; k < n; ++k) removed[k] = array_[index + k].object;
        std::memmove(array_ + index, array_ + index + n, (logicalSize_ - index - n) * sizeof(Entry));
        logicalSize_ -= n;
        for (std::uint64_t k = 0; k < n; ++k) removed[k]->release();
        std::free(removed);
    }

    Entry* array_ = nullptr;
    std::uint64_t logicalSize_ = 0;
    std::uint64_t physicalSize_ = 0;
    std::uint64_t endOffset_ = 0;
};

}  // namespace kavrit
