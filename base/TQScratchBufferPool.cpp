/*
 * Lends malloc'd buffers from keyed pools and takes them back, with all state in one PoolState
 * under its mutex. bc_configure must create a key before the other calls can use it. Borrowers get
 * a raw pointer, and bc_release finds the slot again by comparing that address. bc_get tries the
 * free slots first, then either adds a slot or sleeps until bc_release signals.
 */
#include "base/TQScratchBufferPool.h"

#include "base/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace kavrit {

namespace {

constexpr std::uint64_t kInitialBufferSize = 128;
constexpr auto kWaitLimit = std::chrono::seconds(2);

struct Slot {
    void* buffer = nullptr;
    std::uint64_t size = 0;
    bool busy = false;
    // Meaningful only while busy is set; a release leaves the old id in place.
    std::thread::id holder;
};

struct Pool {
    std::uint32_t key = 0;
    std::vector<Slot> entries;
};

struct PoolState {
    std::mutex mutex;
    std::condition_variable released;
    std::vector<Pool> pools;
    ~PoolState() {
        for (Pool& p : pools)
            for (Slot& s : p.entries) std::free(s.buffer);
    }
};

PoolState& pool_state() {
    static PoolState m;
    return m;
}

QString hex(std::uint32_t key) { return QString::number(key, 16); }

Pool* find_pool(PoolState& m, std::uint32_t key) {
    for (Pool& p : m.pools)
        if (p.key == key) return &p;
    return nullptr;
}

Slot* take(Slot& slot) {
    slot.busy = true;
    slot.holder = std::this_thread::get_id();
    return &slot;
}

// The first free slot already large enough, else the first free slot grown to exactly size.
void* try_take(Pool& pool, std::uint64_t size) {
    for (Slot& s : pool.entries)
        if (!s.busy && s.size >= size) return take(s)->buffer;
    for (Slot& s : pool.entries) {
        if (s.busy) continue;
        // The block may move, but the slot is free, so no borrower holds its address. On failure
        // the slot keeps its old buffer and size.
        void* p = std::realloc(s.buffer, size ? size : 1);
        if (!p) return nullptr;
        s.buffer = p;
        s.size = size;
        return take(s)->buffer;
    }
    return nullptr;
}

// Also true for a pool without slots, so bc_get on a key configured with count 0 adds a buffer at
// once instead of waiting.
bool all_held_by_this_thread(const Pool& pool) {
    const std::thread::id self = std::this_thread::get_id();
    for (const Slot& s : pool.entries)
        if (s.busy && s.holder != self) return false;
    return true;
}

// The slot stays in the pool after its release. push_back may move the slots, but borrowers hold
// buffer addresses, which don't change.
void* add_busy_slot(Pool& pool, std::uint64_t size) {
    Slot s;
    s.size = size > kInitialBufferSize ? size : kInitialBufferSize;
    s.buffer = std::malloc(s.size);
    if (!s.buffer) return nullptr;
    pool.entries.push_back(s);
    return take(pool.entries.back())->buffer;
}

}  // namespace

void bc_configure(std::uint32_t key, std::uint64_t count) {
    PoolState& m = pool_state();
    std::lock_guard lock(m.mutex);
    if (find_pool(m, key)) {
        TQLog_imp(1, QStringLiteral("bc_configure, tried to configure key twice: %1"), hex(key));
        return;
    }
    Pool pool;
    pool.key = key;
    for (std::uint64_t i = 0; i < count; ++i) {
        Slot s;
        s.buffer = std::malloc(kInitialBufferSize);
        s.size = s.buffer ? kInitialBufferSize : 0;
        pool.entries.push_back(s);
    }
    m.pools.push_back(std::move(pool));
}

void* bc__get(std::uint64_t size, std::uint32_t key) {
    PoolState& m = pool_state();
    std::lock_guard lock(m.mutex);
    Pool* pool = find_pool(m, key);
    if (!pool) {
        TQLog_imp(1, QStringLiteral("bc__get: unknown key: 0x%1"), hex(key));
        return nullptr;
    }
    return try_take(*pool, size);
}

void* bc_get(std::uint64_t size, std::uint32_t key) {
    PoolState& m = pool_state();
    std::unique_lock lock(m.mutex);
    if (!find_pool(m, key)) {
        TQLog_imp(1, QStringLiteral("bc__get: unknown key: 0x%1"), hex(key));
        return nullptr;
    }
    // One deadline covers the whole loop, so wake-ups that bring no usable buffer don't restart
    // the two seconds.
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        // Pools are never removed, but the vector of pools may move while the lock is released.
        Pool& pool = *find_pool(m, key);
        if (void* buffer = try_take(pool, size)) return buffer;
        if (all_held_by_this_thread(pool)) return add_busy_slot(pool, size);
        if (m.released.wait_until(lock, deadline) == std::cv_status::timeout) {
            Pool& again = *find_pool(m, key);
            // A buffer may have come back just as the wait expired, so one more try comes before
            // the pool grows.
            if (void* buffer = try_take(again, size)) return buffer;
            TQLog_imp(1, QStringLiteral("bc_get timed out!"));
            return add_busy_slot(again, size);
        }
    }
}

void bc_release(void* buffer, std::uint32_t key) {
    PoolState& m = pool_state();
    {
        std::lock_guard lock(m.mutex);
        Pool* pool = find_pool(m, key);
        if (!pool) {
            TQLog_imp(1, QStringLiteral("bc_release: unknown key: 0x%1"), hex(key));
            return;
        }
        Slot* slot = nullptr;
        for (Slot& s : pool->entries)
            if (s.buffer == buffer) slot = &s;
        // A slot whose allocation failed holds a null buffer, which a null argument would match;
        // the second test rejects it.
        if (!slot || !buffer) {
            TQLog_imp(1, QStringLiteral("bc_release: unknown buffer (key=0x%1)"), hex(key));
            return;
        }
        slot->busy = false;
    }
    // All pools share this condition, so every waiter is woken: a single wake-up could go to a
    // thread waiting on another key.
    m.released.notify_all();
}

}  // namespace kavrit
