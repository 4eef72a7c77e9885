/*
 * Turns the bytes of a 'kern' table into sorted pair lists and answers the kerning of a glyph pair
 * from them. TQKern_New copies what it needs into a record that the caller owns until
 * TQKern_Dispose. readFormat0 sorts the pairs because Format0_Kern finds a key by binary search,
 * and TQKern_Kern adds up the subtables that qualifies accepts.
 */
#include "platform/fonts/TQKernTable.h"

#include "platform/fonts/TQFontBytes.h"

#include <algorithm>

namespace kavrit {

namespace {

// Format 0 pairs from data (number of pairs, three unused words, then 6-byte pairs), as many as
// fit; sorted by key (a stable sort keeps the first of equal keys first).
std::vector<TQKernPair> readFormat0(TQFontBytes data) {
    std::vector<TQKernPair> pairs;
    if (!data.has(0, 8)) return pairs;
    // The declared count is capped by the room after the 8-byte header: 26 bytes hold at most 3
    // pairs, whatever the count says.
    const std::size_t count = std::min<std::size_t>(data.u16(0), (data.size - 8) / 6);
    pairs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = 8 + 6 * i;
        pairs.push_back({(std::uint32_t(data.u16(p)) << 16) | data.u16(p + 2), data.s16(p + 4)});
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TQKernPair& a, const TQKernPair& b) { return a.key < b.key; });
    return pairs;
}

bool qualifies(const TQKern& kern, const TQKernSubtable& s) {
    if (kern.newLayout) return (s.coverage & 0x1FF) == 0;
    // The older layout keeps the format in the high byte, so below 256 means format 0, and bit 0
    // means horizontal: 0x0001 counts, 0x0000 and 0x0201 do not.
    return s.coverage < 256 && (s.coverage & 1);
}

std::int16_t Format0_Kern(const std::vector<TQKernPair>& pairs, std::uint32_t key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const TQKernPair& p, std::uint32_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key ? it->value : 0;
}

}  // namespace

TQKern* TQKern_New(const std::uint8_t* table, std::uint64_t size) {
    auto* kern = new TQKern;
    // A table too short for its header still yields a record, one that TQKern_Valid refuses and
    // TQKern_Kern answers 0 for.
    if (!table || size < 4) return kern;
    const TQFontBytes bytes(table, std::size_t(size));
    kern->hasTable = true;
    kern->newLayout = bytes.u32(0) == 0x00010000;
    if (kern->newLayout) {
        const std::uint32_t count = bytes.u32(4);
        std::size_t offset = 8;
        for (std::uint32_t i = 0; i < count && bytes.has(offset, 8); ++i) {
            const std::size_t length = bytes.u32(offset);
            // The length includes the 8-byte header, so a smaller one would wrap length - 8 below.
            // Subtables read so far are kept.
            if (length < 8 || !bytes.has(offset, length)) break;
            TQKernSubtable s;
            s.coverage = bytes.u16(offset + 4);
            if ((s.coverage & 0xFF) == 0) s.pairs = readFormat0(bytes.slice(offset + 8, length - 8));
            kern->subtables.push_back(std::move(s));
            offset += length;
        }
    } else {
        const std::uint16_t count = bytes.u16(2);
        std::size_t offset = 4;
        for (std::uint16_t i = 0; i < count && bytes.has(offset, 6); ++i) {
            const std::size_t length = bytes.u16(offset + 2);
            TQKernSubtable s;
            s.coverage = bytes.u16(offset + 4);
            // Must come before the test below, or the pairs of such a subtable would be neither
            // read nor counted.
            if (s.coverage == 0x8000) s.coverage = 1;
            std::size_t size6 = length;
            if (s.coverage < 256) {
                // The 16-bit length overflows for long pair lists: the pairs count decides.
                const TQFontBytes data = bytes.from(offset + 6);
                s.pairs = readFormat0(data);
                // With 11000 pairs the subtable takes 6 + 8 + 66000 = 66014 bytes, but its 16-bit
                // length can hold only 478; the larger value leads to the next subtable.
                size6 = std::max<std::size_t>(length, 6 + 8 + 6 * std::size_t(data.u16(0)));
            }
            kern->subtables.push_back(std::move(s));
            // A skipped format with a length below its own header would have the loop read the
            // same bytes again.
            if (size6 < 6) break;
            offset += size6;
        }
    }
    return kern;
}

void TQKern_Dispose(TQKern* kern) { delete kern; }

bool TQKern_Valid(const TQKern* kern) { return kern && kern->hasTable; }

std::int16_t TQKern_Kern(const TQKern* kern, std::uint16_t left, std::uint16_t right) {
    if (!kern) return 0;
    const std::uint32_t key = (std::uint32_t(left) << 16) | right;
    // Unsigned 16-bit sums wrap without signed overflow: 32767 plus 1 becomes 32768, returned as
    // -32768.
    std::uint16_t sum = 0;
    for (const TQKernSubtable& s : kern->subtables)
        if (qualifies(*kern, s)) sum = std::uint16_t(sum + std::uint16_t(Format0_Kern(s.pairs, key)));
    return std::int16_t(sum);
}

}  // namespace kavrit
