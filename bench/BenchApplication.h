// The widget application of a benchmark program, torn down before main returns (BenchTeardown.h).

#pragma once

#include "bench/BenchTeardown.h"

#include <QApplication>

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

}  // namespace kavrit::bench
