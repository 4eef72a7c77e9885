/*
 * These tests drive a keyed pool of scratch buffers through configure, get and release, and read
 * captured log messages to tell quiet outcomes from reported ones. A key must be configured before
 * a buffer can be borrowed under it, and a borrowed buffer goes back under the same key. The later
 * tests bring in a second thread, because who holds the busy buffer decides whether a request
 * waits, grows the pool or times out.
 */
#include "base/TQScratchBufferPool.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace kavrit {

// Pools are process-wide: every test configures keys of its own.

TEST(TQScratchBufferPool, ReusesAndGrowsBuffers) {
    LogCapture log;
    const std::uint32_t key = bc_key("tsa1");
    bc_configure(key, 1);
    void* small = bc_get(100, key);
    ASSERT_TRUE(small);
    EXPECT_EQ(bc__get(10, key), nullptr);  // busy: one attempt fails without a log
    bc_release(small, key);

    // The one free 128-byte buffer grows to 200 bytes and keeps that size.
    void* grown = bc_get(200, key);
    ASSERT_TRUE(grown);
    std::memset(grown, 0xAB, 200);
    bc_release(grown, key);
    // A single attempt is enough because the buffer is free. It holds 200 bytes, so a request for
    // 150 returns the same pointer, and the write of all 200 bytes below relies on the size not
    // having shrunk.
    void* again = bc__get(150, key);
    EXPECT_EQ(again, grown);
    std::memset(again, 0, 200);
    bc_release(again, key);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(TQScratchBufferPool, PrefersAFreeBufferThatIsLargeEnough) {
    const std::uint32_t key = bc_key("tsa2");
    bc_configure(key, 2);
    void* a = bc_get(64, key);
    void* b = bc_get(400, key);
    ASSERT_NE(a, b);
    bc_release(a, key);
    bc_release(b, key);
    // Taking the first free buffer would pick a, which was asked for at 64 bytes, and would have
    // to grow it.
    EXPECT_EQ(bc_get(300, key), b);  // the second buffer already holds 400 bytes
    bc_release(b, key);
}

TEST(TQScratchBufferPool, MisuseLogs) {
    LogCapture log;
    const std::uint32_t key = bc_key("tsa3");
    bc_configure(key, 1);
    bc_configure(key, 3);
    // An unknown key is reported under the name bc__get in both calls, and just once for bc_get,
    // so the waiting variant gives up without repeating its attempt.
    EXPECT_EQ(bc_get(8, bc_key("none")), nullptr);
    EXPECT_EQ(bc__get(8, bc_key("none")), nullptr);
    int outside = 0;
    bc_release(&outside, key);
    bc_release(&outside, bc_key("none"));
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("bc_configure, tried to configure key twice: 74736133"),
                                           QStringLiteral("bc__get: unknown key: 0x6e6f6e65"),
                                           QStringLiteral("bc__get: unknown key: 0x6e6f6e65"),
                                           QStringLiteral("bc_release: unknown buffer (key=0x74736133)"),
                                           QStringLiteral("bc_release: unknown key: 0x6e6f6e65")}));
    // The pool kept its one buffer.
    void* only = bc_get(8, key);
    EXPECT_EQ(bc__get(8, key), nullptr);
    bc_release(only, key);
}

TEST(TQScratchBufferPool, WaitsForABufferAnotherThreadGivesBack) {
    const std::uint32_t key = bc_key("tsa4");
    bc_configure(key, 1);
    void* held = nullptr;
    std::atomic<bool> taken{false}, released{false};
    std::thread holder([&] {
        held = bc_get(16, key);
        taken = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The flag is set before the release, so a borrower that gets this buffer must find it
        // true. With the order reversed the check below could fail by chance.
        released = true;
        bc_release(held, key);
    });
    while (!taken) std::this_thread::yield();
    void* got = bc_get(16, key);
    EXPECT_TRUE(released);
    EXPECT_EQ(got, held);
    holder.join();
    bc_release(got, key);
}

TEST(TQScratchBufferPool, NestedBorrowOnOneThreadGetsAnotherBuffer) {
    LogCapture log;
    const std::uint32_t key = bc_key("tsa5");
    bc_configure(key, 1);
    const auto start = std::chrono::steady_clock::now();
    void* outer = bc_get(16, key);
    void* inner = bc_get(300, key);  // waiting could never succeed: the pool grows at once
    // One second is well under the two-second timeout, so a request that waited for its own thread
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_TRUE(inner);
    EXPECT_NE(inner, outer);
    std::memset(inner, 1, 300);
    bc_release(inner, key);
    bc_release(outer, key);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(TQScratchBufferPool, AHolderThatNeverGivesBackCostsTwoSecondsNotTheWork) {
    LogCapture log;
    const std::uint32_t key = bc_key("tsa6");
    bc_configure(key, 1);
    void* stuck = nullptr;
    // The borrowing thread has ended, but its buffer is still lent out. As the holder is not the
    // calling thread, the next request waits its full time before it gets a different buffer.
    std::thread([&] { stuck = bc_get(16, key); }).join();
    ASSERT_TRUE(stuck);
    const auto start = std::chrono::steady_clock::now();
    void* got = bc_get(16, key);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
    ASSERT_TRUE(got);
    EXPECT_NE(got, stuck);
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("bc_get timed out!")});
    bc_release(got, key);
    bc_release(stuck, key);
}

}  // namespace kavrit
