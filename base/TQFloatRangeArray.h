#pragma once
// The horizontal ranges that obstacles cover on a line, kept as a sorted union of float ranges
// (touching ranges merge), and the gaps between them across a width.

#include "base/TQValueTypes.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQFloatRangeArray : public Object {
public:
    TQFloatRangeArray() = default;

    void addRange(TQFloatRange range);
    // Empties the union; storage kept.
    void clear() { ranges_.clear(); }
    std::uint64_t count() const { return ranges_.size(); }
    const TQFloatRange* ranges() const { return ranges_.data(); }

    // The gaps from 0 to width longer than minimumGap, with their number in *count; owned by the
    // array and valid until the next call.
    const TQFloatRange* inverseRangesArray(std::uint64_t* count, double minimumGap, double width);

    void logRanges() const {}

private:
    std::vector<TQFloatRange> inverseRanges_;
    std::vector<TQFloatRange> ranges_;
};

}  // namespace kavrit
