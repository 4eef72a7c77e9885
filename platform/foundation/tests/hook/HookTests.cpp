/*
 * Checks how a Hook gets its value: empty at first, bound during start-up, and covered for a time
 * by ScopedHook overrides that end in reverse order. A wrong bind ends the process only where
 * NDEBUG is not defined, so those tests have two branches: a death test, or a check of what the
 * unchecked call does. Each test makes its own hooks, but whether start-up has finished is state
 * of the whole process.
 */
#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace kavrit {

TEST(Hook, ScopedOverridesNestAndRestoreInReverseOrder) {
    Hook<int> hook("test.nesting");
    EXPECT_EQ(hook.get(), 0);
    {
        const ScopedHook outer(hook, 1);
        EXPECT_EQ(hook.get(), 1);
        {
            const ScopedHook inner(hook, 2);
            EXPECT_EQ(hook.get(), 2);
            {
                // An override given no value covers the 2 with the empty value, 0 for an int,
                // rather than letting it show through; its end brings the 2 back.
                const ScopedHook absent(hook);
                EXPECT_EQ(hook.get(), 0);
            }
            EXPECT_EQ(hook.get(), 2);
        }
        EXPECT_EQ(hook.get(), 1);
    }
    EXPECT_EQ(hook.get(), 0);
}

TEST(Hook, TestsAsItsValue) {
    Hook<std::function<int()>> hook("test.function");
    EXPECT_FALSE(hook);
    {
        const ScopedHook answer(hook, [] { return 42; });
        // The test asks whether the held function can be called, not whether something was bound;
        // the star gives the function itself.
        ASSERT_TRUE(hook);
        EXPECT_EQ((*hook)(), 42);
        const ScopedHook absent(hook);
        EXPECT_FALSE(hook);
    }
    EXPECT_FALSE(hook);
}

// This program runs no start-up, so its tests bind as start-up does; a death test's statement runs
// in a child process of its own, so what it changes stays there.
TEST(HookDeathTest, SecondBindIsCaughtInDebugBuilds) {
    Hook<int> hook("test.twice");
    hook.bind(1);
    {
        const ScopedHook override(hook, 2);  // an override is no bind
        EXPECT_EQ(hook.get(), 2);
    }
#ifndef NDEBUG
    // A bind after start-up has a report of its own, so start-up must still be open for the report
    // expected here.
    ASSERT_FALSE(StartUp::isFinished());
    // In this style the child runs the test program anew up to the statement, instead of going on
    // from a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(hook.bind(3), "hook test.twice bound twice");
    EXPECT_EQ(hook.get(), 1);
#else
    // Unchecked, the later bind wins: 3 replaces 1.
    hook.bind(3);
    EXPECT_EQ(hook.get(), 3);
#endif
}

TEST(HookDeathTest, BindingAfterStartUpIsCaughtInDebugBuilds) {
    Hook<int> hook("test.late");
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both calls belong in the statement: finishing start-up out here would leave it finished for
    // the tests that follow in this process.
    EXPECT_DEATH(
        {
            StartUp::finish();
            hook.bind(3);
        },
        "hook test.late bound after start-up finished");
    EXPECT_EQ(hook.get(), 0);
#else
    StartUp::finish();
    hook.bind(3);
    EXPECT_EQ(hook.get(), 3);
#endif
    // Scoped overrides stay allowed.
    const ScopedHook override(hook, 4);
    EXPECT_EQ(hook.get(), 4);
}

// A lower layer's default and a higher binder's replacement give the replacement whichever binds
// first; the default alone stays.
TEST(Hook, AReplaceableDefaultGivesWayToOneReplacementInEitherOrder) {
    struct Case {
        const char* name;
        std::vector<char> binds;  // 'd' the default (1), 'r' the replacement (2)
        int held;
    };
    const std::vector<Case> cases = {
        {"default alone", {'d'}, 1},
        {"replacement alone", {'r'}, 2},
        {"default, then replacement", {'d', 'r'}, 2},
        {"replacement, then default", {'r', 'd'}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hook for each case, as a hook takes at most one default and one replacement.
        Hook<int> hook("test.default", HookBinding::ReplaceableDefault);
        // For the binds r, d the hook holds 2 first, and the default 1 that comes late does not
        // displace it.
        for (const char bind : c.binds) bind == 'd' ? hook.bindDefault(1) : hook.bind(2);
        EXPECT_EQ(hook.get(), c.held);
        const ScopedHook override(hook, 3);
        EXPECT_EQ(hook.get(), 3);
    }
}

TEST(HookDeathTest, ASecondReplacementOrDefaultIsASecondBind) {
    struct Case {
        const char* name;
        std::function<void(Hook<int>&)> bindAgain;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"second replacement", [](Hook<int>& hook) { hook.bind(4); }, "hook test.replaced bound twice"},
        {"second default", [](Hook<int>& hook) { hook.bindDefault(4); }, "hook test.replaced bound twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hook<int> hook("test.replaced", HookBinding::ReplaceableDefault);
        // With the default and the replacement both given, either call in the table is the second
        // of its kind.
        hook.bindDefault(1);
        hook.bind(2);
#ifndef NDEBUG
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(c.bindAgain(hook), c.report);
        EXPECT_EQ(hook.get(), 2);
#else
        c.bindAgain(hook);
#endif
    }
}

TEST(HookDeathTest, AHookBoundOnceTakesNoDefault) {
    Hook<int> hook("test.once");
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Refused although nothing is bound yet: what counts is that the hook was made without
    // ReplaceableDefault, not the order of the calls.
    EXPECT_DEATH(hook.bindDefault(1), "hook test.once is bound once and takes no default");
    EXPECT_EQ(hook.get(), 0);
#else
    hook.bindDefault(1);
    EXPECT_EQ(hook.get(), 1);
#endif
}

// Overrides come and go while another thread reads; the overrides' storage outlives the reader, as
// a reader must be done with a value before its override ends.
TEST(Hook, ReadersOnOtherThreadsSeeWholeOverrides) {
    Hook<int> hook("test.threads");
    // Keeps the hook at 1 whenever no other override is in force. The overrides below give 2 or 3,
    // so a reader that sees 0 or anything else outside 1 to 3 has caught a value half changed.
    const ScopedHook base(hook, 1);
    // Optionals in a vector of fixed size: reset ends an override but leaves its memory in place
    // until the test returns, after the reader has been joined.
    std::vector<std::optional<ScopedHook<int>>> overrides(32);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const int value = hook.get();
            if (value < 1 || value > 3) bad.fetch_add(1);
        }
    });
    for (int round = 0; round < 200; ++round) {
        for (std::size_t i = 0; i < overrides.size(); ++i) overrides[i].emplace(hook, 2 + int(i % 2));
        // Overrides nest, so the last one made ends first. The index is tested before it is
        // decremented: the body sees 31 down to 0 and the unsigned value never wraps inside it.
        for (std::size_t i = overrides.size(); i-- > 0;) overrides[i].reset();
    }
    stop = true;
    // The reader uses the hook, the overrides and both atomics, so it must be done before the
    // count is judged and before any of them is destroyed.
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(hook.get(), 1);
}

}  // namespace kavrit
