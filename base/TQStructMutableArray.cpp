/*
 * Keeps records as raw bytes, the record at an index starting at index times the unit size. Both
 * ways of adding go through insertDataAtIndex, which alone grows the buffer and may move it. The
 * count never exceeds the capacity, and records are copied bytewise, without constructors or
 * destructors.
 */
#include "base/TQStructMutableArray.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace kavrit {

TQStructMutableArray::TQStructMutableArray(std::uint64_t unitSize, std::uint64_t blockSize)
    : unitSize_(unitSize), blockSize_(blockSize ? blockSize : 1) {
    physicalSize_ = blockSize_;
    // The extra byte keeps the request above zero for a unit size of 0, where malloc may return
    // null and look like a failure.
    data_ = static_cast<unsigned char*>(std::malloc(physicalSize_ * unitSize_ + 1));
    if (!data_) throw std::bad_alloc();
}

TQStructMutableArray::~TQStructMutableArray() { std::free(data_); }

// Must not return: callers go on to compute an address from the index.
void TQStructMutableArray::raiseIndex(std::uint64_t index) const {
    TQRaise(kInvalidArgumentException,
            TQFormat(QStringLiteral("TQStructMutableArray: index %1 out of bounds %2"), index, logicalSize_));
}

void* TQStructMutableArray::dataAtIndex(std::uint64_t index) {
    if (index >= logicalSize_) raiseIndex(index);
    return data_ + index * unitSize_;
}

const void* TQStructMutableArray::dataAtIndex(std::uint64_t index) const {
    if (index >= logicalSize_) raiseIndex(index);
    return data_ + index * unitSize_;
}

void TQStructMutableArray::insertDataAtIndex(const void* record, std::uint64_t index) {
    // An index equal to the count is allowed here and appends.
    if (index > logicalSize_) raiseIndex(index);
    // A record taken from this array would move with the buffer: copy it first.
    std::vector<unsigned char> copy;
    const auto* bytes = static_cast<const unsigned char*>(record);
    if (bytes >= data_ && bytes < data_ + logicalSize_ * unitSize_) {
        copy.assign(bytes, bytes + unitSize_);
        record = copy.data();
    }
    if (logicalSize_ == physicalSize_) {
        const std::uint64_t capacity = physicalSize_ + blockSize_;
        void* p = std::realloc(data_, capacity * unitSize_ + 1);
        // A failed realloc leaves the old buffer valid, and no member has changed yet, so the
        // array stays intact.
        if (!p) throw std::bad_alloc();
        data_ = static_cast<unsigned char*>(p);
        physicalSize_ = capacity;
    }
    unsigned char* at = data_ + index * unitSize_;
    // Source and target overlap, hence memmove. Inserting at 2 among 5 records of 8 bytes moves 24
    // bytes from offset 16 to 24.
    std::memmove(at + unitSize_, at, (logicalSize_ - index) * unitSize_);
    if (unitSize_) std::memcpy(at, record, unitSize_);
    ++logicalSize_;
}

void TQStructMutableArray::addData(const void* record) { insertDataAtIndex(record, logicalSize_); }

}  // namespace kavrit
