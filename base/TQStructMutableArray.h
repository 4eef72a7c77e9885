#pragma once
// An array of fixed-size records in one byte buffer that grows by a block of records at a time.

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQStructMutableArray : public Object {
public:
    // Capacity one block; a block size of 0 counts as 1.
    TQStructMutableArray(std::uint64_t unitSize, std::uint64_t blockSize);
    TQStructMutableArray(const TQStructMutableArray&) = delete;
    TQStructMutableArray& operator=(const TQStructMutableArray&) = delete;
    ~TQStructMutableArray() override;

    std::uint64_t count() const { return logicalSize_; }
    std::uint64_t unitSize() const { return unitSize_; }
    // The record inside the buffer, valid until the next insertion.
    void* dataAtIndex(std::uint64_t index);
    const void* dataAtIndex(std::uint64_t index) const;
    // Copies one record of unit size in.
    void insertDataAtIndex(const void* record, std::uint64_t index);
    void addData(const void* record);
    // Count 0; storage kept.
    void removeAllData() { logicalSize_ = 0; }

    template <class R>
    R* recordAtIndex(std::uint64_t index) {
        return static_cast<R*>(dataAtIndex(index));
    }

private:
    void raiseIndex(std::uint64_t index) const;

    unsigned char* data_ = nullptr;
    std::uint64_t unitSize_;
    std::uint64_t blockSize_;
    std::uint64_t physicalSize_ = 0;
    std::uint64_t logicalSize_ = 0;
};

}  // namespace kavrit
