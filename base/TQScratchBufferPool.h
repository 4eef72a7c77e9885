#pragma once
// A process-wide pool of scratch buffers, grouped under four-character keys, guarded by one mutex.
// The font code configures a few one-buffer pools at start and borrows glyph and position buffers
// from them while it shapes a run.
//
// bc_get never leaves its caller without a buffer for a configured key: it waits on a condition
// until a buffer of the pool is given back, and when that cannot happen (every busy buffer is held
// by the calling thread) or has not happened within two seconds, it adds a buffer to the pool.

#include <cstdint>

namespace kavrit {

// 'fogb' as a key.
constexpr std::uint32_t bc_key(const char (&code)[5]) {
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

// A pool of count free 128-byte buffers for the key; a key configured twice logs and changes nothing.
void bc_configure(std::uint32_t key, std::uint64_t count);
// A buffer of at least size bytes from the key's pool; null only for an unknown key (logged) or
// when memory runs out.
void* bc_get(std::uint64_t size, std::uint32_t key);
// Gives a buffer back; it keeps its size for the next borrower.
void bc_release(void* buffer, std::uint32_t key);
// One attempt of bc_get without waiting: null when every buffer of the pool is busy.
void* bc__get(std::uint64_t size, std::uint32_t key);

}  // namespace kavrit
