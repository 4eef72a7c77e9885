#pragma once
// The 'kern' table of fonts shaped without OpenType positioning, both layouts: the older one
// (16-bit version 0 and count) and the newer one (32-bit version 1.0 and count). Format 0
// subtables (pair lists) are read into sorted keys (left glyph x 65536 + right glyph) and
// searched; other formats are passed over. Subtables that do not fit their table are dropped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

struct TQKernPair {
    std::uint32_t key = 0;  // left << 16 | right
    std::int16_t value = 0;
};

struct TQKernSubtable {
    // Older layout: the coverage word (0x8000 reads as 1, horizontal format 0); newer layout:
    // the coverage word, format in the low byte.
    std::uint16_t coverage = 0;
    std::vector<TQKernPair> pairs;  // format 0 only, sorted by key
};

struct TQKern {
    bool hasTable = false;
    bool newLayout = false;
    std::vector<TQKernSubtable> subtables;
};

// A record from the table's bytes (none for a null pointer or a size of 0); the bytes are read,
// not kept.
TQKern* TQKern_New(const std::uint8_t* table, std::uint64_t size);
void TQKern_Dispose(TQKern* kern);
bool TQKern_Valid(const TQKern* kern);
// The sum over the qualifying horizontal format 0 subtables, wrapped to 16 bits; 0 for none.
std::int16_t TQKern_Kern(const TQKern* kern, std::uint16_t left, std::uint16_t right);

}  // namespace kavrit
