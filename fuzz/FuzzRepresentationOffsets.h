// The offsets of an expression's string representation a find target converts to a path and
// back. Each conversion walks the expression, so every offset of a long one would take the
// square of its length: a short representation gives every offset, a long one its first and last
// kFuzzEdgeOffsets and kFuzzSpreadOffsets more spread evenly between them.
#pragma once

#include <cstdint>
#include <vector>

namespace kavrit {

inline constexpr std::uint64_t kFuzzEdgeOffsets = 32;
inline constexpr std::uint64_t kFuzzSpreadOffsets = 64;

// Ascending offsets in [0, length], both ends included.
inline std::vector<std::uint64_t> fuzzRepresentationOffsets(std::uint64_t length) {
    std::vector<std::uint64_t> offsets;
    if (length <= 2 * kFuzzEdgeOffsets + kFuzzSpreadOffsets) {
        for (std::uint64_t offset = 0; offset <= length; ++offset) offsets.push_back(offset);
        return offsets;
    }
    for (std::uint64_t offset = 0; offset < kFuzzEdgeOffsets; ++offset) offsets.push_back(offset);
    const std::uint64_t middle = length + 1 - 2 * kFuzzEdgeOffsets;
    for (std::uint64_t i = 0; i < kFuzzSpreadOffsets; ++i)
        offsets.push_back(kFuzzEdgeOffsets + i * middle / kFuzzSpreadOffsets);
    for (std::uint64_t offset = length + 1 - kFuzzEdgeOffsets; offset <= length; ++offset) offsets.push_back(offset);
    return offsets;
}

}  // namespace kavrit
