/*
 * These tests queue callbacks in a trigger manager while it is blocked and record the order in
 * which they run once the last block is lifted. Each callback appends a word to a list, so
 * replacement by key, priority order and purging all show in that list. The second test covers
 * exceptions, thrown by a trigger or by a wrapped body.
 */
#include "base/TQTriggerManager.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

TEST(TQTriggerManager, LatestTriggerPerKeyRunsByPriorityWhenOutermostUnblockReturns) {
    auto t = makeRef<TQTriggerManager>();
    QStringList ran;
    t->block();
    t->block();
    t->doTriggerForKeyPriority([&] { ran << "A1"; }, QStringLiteral("A"), 1);
    t->doTriggerForKeyPriority([&] { ran << "B"; }, QStringLiteral("B"), 5);
    // The second request for A replaces both the callback and its priority. With the old priority
    // of 1, B at 5 would have run first.
    t->doTriggerForKeyPriority([&] { ran << "A2"; }, QStringLiteral("A"), 9);
    EXPECT_EQ(t->triggerCount(), 2u);
    // Blocks nest: this only brings the level from two to one, so nothing runs yet.
    t->unblock();
    EXPECT_TRUE(ran.isEmpty());
    t->unblock();
    EXPECT_EQ(ran, (QStringList{"A2", "B"}));
    EXPECT_EQ(t->triggerCount(), 0u);

    // Unblocked: at once.
    ran.clear();
    t->doTriggerForKeyPriority([&] { ran << "now"; }, QStringLiteral("A"), 0);
    EXPECT_EQ(ran, (QStringList{"now"}));

    ran.clear();
    t->wrap([&] {
        t->doTriggerForKeyPriority([&] { ran << "low"; }, QStringLiteral("L"), 1);
        t->doTriggerForKeyPriority([&] { ran << "high"; }, QStringLiteral("H"), 2);
        ran << "body";
    });
    EXPECT_EQ(ran, (QStringList{"body", "high", "low"}));

    ran.clear();
    t->block();
    t->doTriggerForKeyPriority([&] { ran << "dropped"; }, QStringLiteral("A"), 1);
    // Purging drops the waiting triggers but does not lift the block, so the unblock is still
    // needed.
    t->purge();
    t->unblock();
    EXPECT_TRUE(ran.isEmpty());
}

TEST(TQTriggerManager, TriggerRequestedWhileFlushingRaisesAndTheFlushStillCompletes) {
    auto t = makeRef<TQTriggerManager>();
    QStringList ran;
    t->block();
    t->doTriggerForKeyPriority(
        [&] {
            ran << "first";
            // The manager is flushing when this request arrives, so it raises inside the first
            // trigger.
            t->doTriggerForKeyPriority([] {}, QStringLiteral("X"), 0);
        },
        QStringLiteral("A"), 2);
    t->doTriggerForKeyPriority([&] { ran << "second"; }, QStringLiteral("B"), 1);
    try {
        // The exception comes out only after the flush has finished: "second" ran although "first"
        // failed before it.
        t->unblock();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kInternalInconsistencyException);
        EXPECT_EQ(e.reason(), QStringLiteral("do trigger called while flushing"));
    }
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    EXPECT_FALSE(t->isFlushing());
    EXPECT_EQ(t->blockingLevel(), 0);

    // A raising wrapped block leaves the manager unblocked, its triggers run.
    ran.clear();
    // The trigger queued before the raise still runs, and the exception still reaches the caller.
    EXPECT_THROW(t->wrap([&] {
        t->doTriggerForKeyPriority([&] { ran << "kept"; }, QStringLiteral("A"), 0);
        TQRaise(kInternalInconsistencyException, QStringLiteral("x"));
    }),
                 Exception);
    EXPECT_EQ(t->blockingLevel(), 0);
    EXPECT_EQ(ran, (QStringList{"kept"}));
}

}  // namespace kavrit
