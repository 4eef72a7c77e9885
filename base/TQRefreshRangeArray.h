#pragma once
// Which parts of a string of known length must be laid out again: a union of refresh ranges kept
// as ascending break points from 0 to the string length, the ranges between them alternating
// between "refresh" and "keep". Queries come line by line in ascending order; a cursor makes each
// one constant time.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQRefreshRangeArray : public Object {
public:
    // Nothing marked: the points 0 and the length, one keep range.
    explicit TQRefreshRangeArray(std::uint64_t stringLength);
    TQRefreshRangeArray(const TQRefreshRangeArray&) = delete;
    TQRefreshRangeArray& operator=(const TQRefreshRangeArray&) = delete;
    ~TQRefreshRangeArray() override;

    // Adds the range (clipped to the string) to the union; a range of length 0 does nothing.
    void addRefreshRange(Range range);
    // Raises an internal-inconsistency exception for an offset at or beyond the string length.
    bool shouldRefreshLineAtOffset(std::uint64_t offset);
    // The number of refresh ranges.
    std::uint64_t count() const;

    QString description() const override;
    // One character per offset, "1" to refresh and "0" to keep.
    QString graphicDescription() const;

    // Checks addRefreshRange against a plain union: for every range i..j inside the length, a new
    // array gets the start ranges and then that range, and every offset is compared.
    static bool testImplementationWithStartRanges(const Range* startRanges, std::uint64_t count,
                                                  std::uint64_t stringLength);

    // Primitives, exposed for tests.
    void moveToRangeOfOffset(std::uint64_t offset);
    // The index of the last point at or before the offset; -1 without points.
    std::int64_t offsetToPointIndex(std::uint64_t offset) const;
    void insertPointAtIndex(std::uint64_t point, std::uint64_t index);
    // Removes the points strictly between the two indexes.
    void removePointsBetweenAnd(std::uint64_t first, std::uint64_t last);
    std::uint64_t pointCount() const { return logicalSize_; }
    std::uint64_t pointAtIndex(std::uint64_t i) const { return array_[i]; }
    bool firstRangeReferesh() const { return firstRangeReferesh_; }

private:
    bool isRefreshRange(std::uint64_t k) const { return ((k & 1) != 0) != firstRangeReferesh_; }

    std::uint64_t physicalSize_ = 0;
    std::uint64_t* array_ = nullptr;
    std::uint64_t logicalSize_ = 0;
    bool firstRangeReferesh_ = false;
    std::uint64_t currentIndex_ = 0;
};

}  // namespace kavrit
