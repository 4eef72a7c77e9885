// The widget application of a benchmark program, torn down before main returns (BenchTeardown.h).

#pragma once

#include "bench/BenchTeardown.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <chrono>
#include <thread>

namespace kavrit::bench {

// Made on first call (offscreen unless a platform is set) and deleted after every teardown
// registered after it. One made elsewhere is used, not deleted.
inline QApplication& widgetApplication() {
    static QApplication* application = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kavrit-bench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        atBenchmarksEnd([made] { delete made; });
        return made;
    }();
    return *application;
}

// Runs the events and timers that come until none has come for `quiet` (for `most` at the longest),
// so that what a window makes when idle after opening (after its paints, a piece a turn) is made
// before a benchmark times its keys.
inline void finishIdleWork(std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
                           std::chrono::milliseconds most = std::chrono::seconds(20)) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + most;
    Clock::time_point last = Clock::now();
    while (Clock::now() - last < quiet && Clock::now() < end) {
        if (dispatcher->processEvents(QEventLoop::AllEvents))
            last = Clock::now();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kavrit::bench
