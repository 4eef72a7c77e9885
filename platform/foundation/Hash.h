#pragma once
// Building blocks of content hashes: a bit mixer, an ordered combination, and a cache for the
// hash of an object that may be read from several threads at once.

#include "platform/foundation/Invariant.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kavrit {

// Spreads every input bit over the whole value (the finalizer of SplitMix64).
constexpr std::size_t TQHashMix(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return static_cast<std::size_t>(x);
}

// The running hash of a sequence with one more element; the order of the elements counts.
constexpr std::size_t TQHashCombine(std::size_t seed, std::size_t value) noexcept {
    return TQHashMix(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)));
}

// A hash computed on first use and kept. Racing first uses on several threads compute the same
// value, so a relaxed atomic is enough. The owner resets it in each of its mutating methods; debug
// builds compute the hash again on the 1st, 2nd, 4th, 8th... use of a kept hash and abort when it
// went stale (a value the owner holds was changed behind its back): a hash gone stale after n uses
// is caught by use 2n, and n uses cost about log2(n) computations instead of n.
class CachedHash {
public:
    CachedHash() = default;
    CachedHash(const CachedHash& other) noexcept : value_(other.value_.load(std::memory_order_relaxed)) {}
    CachedHash& operator=(const CachedHash& other) noexcept {
        value_.store(other.value_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        uses_.restart();
        return *this;
    }
    // A moved-from owner has lost its content, so it loses the kept hash too.
    CachedHash(CachedHash&& other) noexcept : value_(other.take()) {}
    CachedHash& operator=(CachedHash&& other) noexcept {
        value_.store(other.take(), std::memory_order_relaxed);
        uses_.restart();
        return *this;
    }

    template <class Compute>
    std::size_t get(Compute&& compute) const {
        const std::size_t kept = value_.load(std::memory_order_relaxed);
        if (kept != kNone) {
            if constexpr (!kTQCheckInvariants)
                return kept;
            else if (!uses_.checkDue())
                return kept;
        }
        std::size_t h = compute();
        if (h == kNone) h = 1;
        if (kept != kNone && kept != h) TQInvariantViolated("a held value changed after its holder's hash was kept");
        value_.store(h, std::memory_order_relaxed);
        return h;
    }
    void reset() noexcept {
        value_.store(kNone, std::memory_order_relaxed);
        uses_.restart();
    }

private:
    static constexpr std::size_t kNone = 0;
    // Uses of the kept hash, counted in checked builds only; a copy or a reset starts again.
    struct UseCount {
        mutable std::atomic<std::uint32_t> uses{0};
        UseCount() = default;
        UseCount(const UseCount&) noexcept {}
        UseCount& operator=(const UseCount&) noexcept {
            restart();
            return *this;
        }
        // True on the 1st, 2nd, 4th, 8th... use.
        bool checkDue() const noexcept {
            const std::uint32_t n = uses.fetch_add(1, std::memory_order_relaxed) + 1;
            return (n & (n - 1)) == 0;
        }
        void restart() const noexcept { uses.store(0, std::memory_order_relaxed); }
    };
    struct NoUseCount {
        bool checkDue() const noexcept { return false; }
        void restart() const noexcept {}
    };
    std::size_t take() noexcept {
        uses_.restart();
        return value_.exchange(kNone, std::memory_order_relaxed);
    }
    mutable std::atomic<std::size_t> value_{kNone};
    [[no_unique_address]] std::conditional_t<kTQCheckInvariants, UseCount, NoUseCount> uses_;
};

}  // namespace kavrit
