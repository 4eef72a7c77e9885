#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320: the checksum of zlib, gzip, zip and PNG.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrit {

// The 256-entry table, filled once on first use (thread-safe).
const std::array<std::uint32_t, 256>& crc_table();
// Fills the table now; every function below does so on first use anyway.
void make_crc_table();

// Continues a running CRC over more bytes (the running value of no bytes is 0).
std::uint32_t update_crc(std::uint32_t crc, const unsigned char* buf, std::size_t len);
// CRC of the bytes: update_crc from 0.
std::uint32_t crc(const unsigned char* buf, std::size_t len);

}  // namespace kavrit
