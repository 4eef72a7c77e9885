#pragma once
// The one QCoreApplication of a test program, made by the first test that needs an event loop and
// kept until the program ends. If a test program needs a QApplication (widgets), it makes one
// before calling ensure(); ensure() then uses it.

#include "platform/foundation/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace kavrit {

class TestApplication {
public:
    static QCoreApplication* ensure() {
        if (QCoreApplication* app = QCoreApplication::instance()) return app;
        static int argc = 1;
        static char name[] = "kavrit-tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);  // never destroyed
        return app;
    }

    // Runs the Qt event loop until exactly `passes` more run-loop passes have happened (at most
    // five seconds). The loop is left from the pass itself, so no timing decides how many passes run.
    static void spin(int passes = 1) {
        ensure();
        RunLoop& runLoop = RunLoop::current();  // connects its pass handler first
        const auto target = runLoop.passCount() + static_cast<decltype(runLoop.passCount())>(passes);
        QEventLoop loop;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        const auto connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (runLoop.passCount() >= target) loop.quit();
        });
        QTimer::singleShot(std::chrono::seconds(5), &loop, &QEventLoop::quit);
        if (runLoop.passCount() < target) loop.exec();
        QObject::disconnect(connection);
    }

    // Spins one pass at a time until pred() holds; false when it never did within five seconds.
    template <class Pred>
    static bool spinUntil(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            spin();
        }
        return true;
    }
};

}  // namespace kavrit
