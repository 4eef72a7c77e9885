/*
 * Maintains a sorted list of disjoint ranges and derives the free gaps from it. addRange restores
 * that order on each insertion, and inverseRangesArray depends on it to find the gaps in one pass.
 */
#include "base/TQFloatRangeArray.h"

namespace kavrit {

namespace {

constexpr std::size_t kInitialCapacity = 4;

}  // namespace

void TQFloatRangeArray::addRange(TQFloatRange range) {
    if (ranges_.capacity() == 0) ranges_.reserve(kInitialCapacity);
    const double start = range.location;
    const double end = TQFloatRangeMax(range);
    std::size_t i = 0;
    while (i < ranges_.size() && start > TQFloatRangeMax(ranges_[i])) ++i;
    if (i == ranges_.size()) {
        ranges_.push_back(range);
        return;
    }
    TQFloatRange& merged = ranges_[i];
    if (end < merged.location) {
        ranges_.insert(ranges_.begin() + static_cast<std::ptrdiff_t>(i), range);
        return;
    }
    // The old end must be read before location moves, since it is computed from location and
    // length.
    const double mergedEnd = TQFloatRangeMax(merged);
    if (start < merged.location) merged.location = start;
    if (end <= mergedEnd) {
        merged.length = mergedEnd - merged.location;
        return;
    }
    double newEnd = end;
    std::size_t j = i + 1;
    // The grown range may swallow several followers, each of which can extend it further. Adding
    // {5,20} to {0,10}, {20,10}, {40,10} leaves {0,30}, {40,10}.
    while (j < ranges_.size() && ranges_[j].location <= newEnd) {
        if (TQFloatRangeMax(ranges_[j]) > newEnd) newEnd = TQFloatRangeMax(ranges_[j]);
        ++j;
    }
    merged.length = newEnd - merged.location;
    ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  ranges_.begin() + static_cast<std::ptrdiff_t>(j));
}

const TQFloatRange* TQFloatRangeArray::inverseRangesArray(std::uint64_t* count, double minimumGap, double width) {
    if (inverseRanges_.capacity() == 0) inverseRanges_.reserve(kInitialCapacity);
    inverseRanges_.clear();
    double previousEnd = 0;
    for (const TQFloatRange& r : ranges_) {
        // Only gaps strictly longer than the minimum count. Ranges {10,20} and {50,10} with
        // minimum 15 and width 100 give {30,20} and {60,40}.
        if (r.location - previousEnd > minimumGap)
            inverseRanges_.push_back(TQFloatRangeMake(previousEnd, r.location - previousEnd));
        previousEnd = TQFloatRangeMax(r);
    }
    if (width - previousEnd > minimumGap) inverseRanges_.push_back(TQFloatRangeMake(previousEnd, width - previousEnd));
    if (count) *count = inverseRanges_.size();
    return inverseRanges_.data();
}

}  // namespace kavrit
