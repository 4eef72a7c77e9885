/*
 * Builds the byte-indexed table of a reflected CRC-32 once and hands it out, while the running
 * checksums come from zlib and do not read that table.
 */
#include "base/zip/CRC32.h"

#include <zlib.h>

#include <algorithm>

namespace kavrit {

namespace {

std::array<std::uint32_t, 256> computeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Entry 128 shifts down to 1 in seven steps, and the eighth yields the polynomial itself.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

const std::array<std::uint32_t, 256>& crc_table() {
    static const std::array<std::uint32_t, 256> table = computeTable();
    return table;
}

void make_crc_table() { (void)crc_table(); }

std::uint32_t update_crc(std::uint32_t crc, const unsigned char* buf, std::size_t len) {
    // zlib's, which is the same checksum computed many bytes at a time.
    uLong c = crc;
    while (len > 0) {
        // zlib takes the length as uInt, so a longer buffer goes in pieces of at most 1 GiB.
        const auto piece = uInt(std::min<std::size_t>(len, std::size_t(1) << 30));
        c = ::crc32(c, buf, piece);
        buf += piece;
        len -= piece;
    }
    return std::uint32_t(c);
}

std::uint32_t crc(const unsigned char* buf, std::size_t len) { return update_crc(0, buf, len); }

}  // namespace kavrit
