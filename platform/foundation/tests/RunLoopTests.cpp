/*
 * Checks the current run loop in two ways: runPass() steps it by hand, so the number of passes is
 * exact, while the later tests let a Qt event loop drive the passes. Performs append a word to a
 * shared list, and the order and presence of those words is what gets compared. The same loop
 * serves one test after another, so the fixture cancels leftover performs and tests remove the
 * observers they add.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/tests/TestApplication.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit {

using namespace std::chrono_literals;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication::ensure(); }
    // Ordered and delayed performs are cancelled by separate calls. The closures capture the
    // fixture or a test's locals, so one left queued would run in a later test on dead objects.
    void TearDown() override {
        loop().cancelPerformsWithTarget(&a);
        loop().cancelPerformsWithTarget(&b);
        loop().cancelPreviousPerformRequests(&a);
        loop().cancelPreviousPerformRequests(&b);
    }
    static RunLoop& loop() { return RunLoop::current(); }
    // Only the addresses matter, as keys for cancelling; the values are never read.
    int a = 0, b = 0;  // targets
    QStringList ran;
};

}  // namespace

TEST_F(RunLoopTest, OrderedPerformsRunByOrderOncePerPassAndCancelByTarget) {
    loop().performWithOrder(3, &a, [&] { ran << "3a"; });
    loop().performWithOrder(1, &b, [&] { ran << "1b"; });
    loop().performWithOrder(3, &b, [&] { ran << "3b"; });
    loop().performWithOrder(2, &a, [&] { ran << "2a"; });
    loop().runPass();
    // Equal orders keep the order of queueing, so "3a" comes before "3b".
    EXPECT_EQ(ran, (QStringList{"1b", "2a", "3a", "3b"}));
    loop().runPass();
    EXPECT_EQ(ran.size(), 4);

    ran.clear();
    loop().performWithOrder(1, &a, [&] { ran << "a"; });
    loop().performWithOrder(2, &b, [&] { ran << "b"; });
    loop().cancelPerformsWithTarget(&a);
    loop().runPass();
    EXPECT_EQ(ran, (QStringList{"b"}));

    // Cancelled by an earlier perform of the same pass (an object going away in its destructor).
    ran.clear();
    loop().performWithOrder(1, &a, [&] {
        ran << "a";
        loop().cancelPerformsWithTarget(&b);
    });
    // Order 2 puts this after the perform that cancels it, so the pass must notice a cancel made
    // once it is under way.
    loop().performWithOrder(2, &b, [&] { ran << "b"; });
    loop().runPass();
    EXPECT_EQ(ran, (QStringList{"a"}));
}

TEST_F(RunLoopTest, PerformQueuedDuringPassWaitsForNextPass) {
    int beats = 0;
    // A std::function, because the closure has to name itself. It queues its successor while
    // running; if the pass took that one too, runPass() would not return. One beat is still queued
    // at the end, for TearDown to cancel.
    std::function<void()> beat = [&] {
        loop().performWithOrder(350000, &a, beat);
        ++beats;
    };
    loop().performWithOrder(350000, &a, beat);
    loop().runPass();
    EXPECT_EQ(beats, 1);
    loop().runPass();
    EXPECT_EQ(beats, 2);
}

TEST_F(RunLoopTest, ObserversOncePerPassAndRaisingPerformDoesNotStopOthers) {
    int calls = 0;
    const auto id = loop().addObserver([&] { ++calls; });
    // Lowest order, so "b" can only appear if the pass goes on after the exception.
    loop().performWithOrder(1, &a, [] { TQRaise(kInternalInconsistencyException, QStringLiteral("boom")); });
    loop().performWithOrder(2, &b, [&] { ran << "b"; });
    const auto before = loop().passCount();
    loop().runPass();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ran, (QStringList{"b"}));
    EXPECT_EQ(loop().passCount(), before + 1);
    loop().removeObserver(id);
    loop().runPass();
    EXPECT_EQ(calls, 1);
}

TEST_F(RunLoopTest, QtEventLoopDrivesPassesAndDelayedPerforms) {
    int calls = 0;
    const auto id = loop().addObserver([&] { ++calls; });
    const auto before = loop().passCount();
    loop().performWithOrder(5, &a, [&] { ran << "ordered"; });
    loop().performAfterDelay(&a, 20ms, [&] { ran << "late"; });
    loop().performAfterDelay(&b, 0ms, [&] { ran << "soon"; });
    loop().performAfterDelay(&b, 5ms, [&] { ran << "cancelled"; });
    loop().cancelPreviousPerformRequests(&b);
    // The cancel above dropped both requests for b, so "soon" must appear once and "cancelled" not
    // at all.
    loop().performAfterDelay(&b, 0ms, [&] { ran << "soon"; });
    ASSERT_TRUE(TestApplication::spinUntil([&] { return ran.size() >= 3; }));
    loop().removeObserver(id);
    EXPECT_EQ(ran, (QStringList{"ordered", "soon", "late"}));
    EXPECT_GE(calls, 1);
    // No pass happens between removing the observer and this line, so equal counts mean one call
    // for each pass.
    EXPECT_EQ(static_cast<std::uint64_t>(calls), loop().passCount() - before);
}

TEST_F(RunLoopTest, ModesHoldPerformsBackUntilAPassInOneOfTheirModes) {
    {
        RunLoop::ModeScope tracking(kEventTrackingRunLoopMode);
        EXPECT_EQ(loop().currentMode(), kEventTrackingRunLoopMode);
        loop().performWithOrder(1, &a, [&] { ran << "default"; });
        loop().performWithOrder(2, &a, [&] { ran << "common"; }, {kRunLoopCommonModes});
        loop().performWithOrder(3, &a, [&] { ran << "modal"; }, {kModalPanelRunLoopMode});
        loop().performAfterDelay(&a, 0ms, [&] { ran << "delayed"; });
        loop().runPass();
        EXPECT_EQ(ran, (QStringList{"common"}));
    }
    EXPECT_EQ(loop().currentMode(), kDefaultRunLoopMode);
    // Back in the default mode the held performs run, not lost but late. "modal" stays queued
    // until TearDown.
    loop().runPass();
    EXPECT_EQ(ran, (QStringList{"common", "default", "delayed"}));
    EXPECT_THROW(loop().performWithOrder(1, &a, [] {}, {}), Exception);
    EXPECT_THROW(loop().performWithOrder(1, &a, nullptr), Exception);
}

TEST_F(RunLoopTest, NestedEventLoopRunsInModalPanelMode) {
    QStringList modesSeen;
    const auto id = loop().addObserver([&] { modesSeen << loop().currentMode(); });
    // Starts true so that the check below fails if the timer closure never runs.
    bool ranInsideNested = true;
    QEventLoop outer;
    QTimer::singleShot(1ms, [&] {
        loop().performWithOrder(1, &a, [&] { ran << "default"; });
        QEventLoop nested;  // a modal dialog's loop
        QTimer::singleShot(15ms, &nested, &QEventLoop::quit);
        nested.exec();
        ranInsideNested = !ran.isEmpty();
        // Set only after the nested loop has ended, which gives the outer loop 15 ms to run the
        // held perform in the default mode.
        QTimer::singleShot(15ms, &outer, &QEventLoop::quit);
    });
    outer.exec();
    loop().removeObserver(id);
    EXPECT_FALSE(ranInsideNested);
    EXPECT_EQ(ran, (QStringList{"default"}));
    EXPECT_TRUE(modesSeen.contains(kModalPanelRunLoopMode));
    EXPECT_TRUE(modesSeen.contains(kDefaultRunLoopMode));
}

}  // namespace kavrit
