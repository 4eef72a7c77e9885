#include "base/zip/CRC32.h"

namespace kavrit {

namespace {

std::array<std::uint32_t, 256> computeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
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
    const auto& table = crc_table();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::size_t n = 0; n < len; ++n) c = table[(c ^ buf[n]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t crc(const unsigned char* buf, std::size_t len) { return update_crc(0, buf, len); }

}  // namespace kavrit
