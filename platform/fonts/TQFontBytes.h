#pragma once
// Bounds-checked big-endian reads of font table bytes: a read that does not fit answers 0 and
// has() tells the readers whether a structure lies inside the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

struct TQFontBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    TQFontBytes() = default;
    TQFontBytes(const std::uint8_t* d, std::size_t n) : data(d), size(d ? n : 0) {}
    explicit TQFontBytes(const std::vector<std::uint8_t>& v) : data(v.data()), size(v.size()) {}

    bool has(std::size_t offset, std::size_t length) const { return offset <= size && length <= size - offset; }
    std::uint8_t u8(std::size_t offset) const { return has(offset, 1) ? data[offset] : 0; }
    std::uint16_t u16(std::size_t offset) const {
        return has(offset, 2) ? std::uint16_t((data[offset] << 8) | data[offset + 1]) : 0;
    }
    std::int16_t s16(std::size_t offset) const { return std::int16_t(u16(offset)); }
    std::uint32_t u32(std::size_t offset) const {
        return has(offset, 4) ? (std::uint32_t(data[offset]) << 24) | (std::uint32_t(data[offset + 1]) << 16) |
                                    (std::uint32_t(data[offset + 2]) << 8) | std::uint32_t(data[offset + 3])
                              : 0;
    }
    // The bytes from offset to the end (empty when outside).
    TQFontBytes from(std::size_t offset) const {
        return has(offset, 0) ? TQFontBytes(data + offset, size - offset) : TQFontBytes();
    }
    // length bytes at offset, cut at the end of the bytes.
    TQFontBytes slice(std::size_t offset, std::size_t length) const {
        TQFontBytes rest = from(offset);
        if (length < rest.size) rest.size = length;
        return rest;
    }
};

// Four letters packed big-endian: TQFontTag("cmap").
constexpr std::uint32_t TQFontTag(const char (&t)[5]) {
    return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
           (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

}  // namespace kavrit
