#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

namespace {

struct Client : TQIdleBeatManagerClient {
    QString name;
    QStringList* log;
    std::function<void()> onBeat;
    Client(QString n, QStringList* l) : name(std::move(n)), log(l) {}
    void idleBeat() override {
        *log << name;
        if (onBeat) onBeat();
    }
};

}  // namespace

TEST(TQIdleBeatManager, BeatsClientsInOrderOncePerPassInTheDefaultModeOnly) {
    RunLoop& loop = RunLoop::current();
    QStringList log;
    Client a(QStringLiteral("a"), &log), b(QStringLiteral("b"), &log), c(QStringLiteral("c"), &log);
    {
        auto m = makeRef<TQIdleBeatManager>();
        m->registerForIdleBeat(&a);
        m->registerForIdleBeat(&b);
        m->registerForIdleBeat(&a);  // no duplicate check
        m->registerForIdleBeat(&c);
        m->unregisterForIdleBeat(&a);  // the first entry
        m->applicationDidFinishLaunching();
        m->applicationDidFinishLaunching();
        loop.runPass();
        EXPECT_EQ(log, (QStringList{"b", "a", "c"}));

        // Called by hand, the beat still runs once in the next pass, not twice.
        log.clear();
        m->idleBeat();
        loop.runPass();
        EXPECT_EQ(log, (QStringList{"b", "a", "c", "b", "a", "c"}));

        // A client that an earlier client removes in the same beat is not called.
        log.clear();
        b.onBeat = [&] { m->unregisterForIdleBeat(&a); };
        loop.runPass();
        EXPECT_EQ(log, (QStringList{"b", "c"}));
        b.onBeat = nullptr;

        log.clear();
        {
            RunLoop::ModeScope modal(kModalPanelRunLoopMode);
            loop.runPass();
        }
        EXPECT_TRUE(log.isEmpty());
        loop.runPass();
        EXPECT_EQ(log, (QStringList{"b", "c"}));

        try {
            m->unregisterForIdleBeat(&a);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kRangeException);
            EXPECT_EQ(e.reason(), QStringLiteral("TQMutableNonRetainingArray: removeObjectAtIndex: no object"));
        }
    }
    // The manager is gone and so is its beat.
    log.clear();
    loop.runPass();
    EXPECT_TRUE(log.isEmpty());
}

}  // namespace kavrit
