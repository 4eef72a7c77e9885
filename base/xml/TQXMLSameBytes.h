#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kavrit {

// Whether the n bytes at a and at b are the same, compared a word at a time: the names and short
// values the XML parsers compare are a few bytes each, where a call of the C library costs more
// than the comparison.
inline bool TQXMLSameBytes(const char* a, const char* b, std::size_t n) {
    const auto load = [](const char* p, auto word) {
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load(a + i, std::uint64_t()) != load(b + i, std::uint64_t())) return false;
        return load(a + n - 8, std::uint64_t()) == load(b + n - 8, std::uint64_t());
    }
    if (n >= 4)
        return load(a, std::uint32_t()) == load(b, std::uint32_t()) &&
               load(a + n - 4, std::uint32_t()) == load(b + n - 4, std::uint32_t());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace kavrit
