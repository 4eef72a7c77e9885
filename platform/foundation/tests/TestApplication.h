#pragma once
// The one QCoreApplication of a test program, made by the first test that needs an event loop and
// kept until the program ends. If a test program needs a QApplication (widgets), it makes one
// before calling ensure(); ensure() then uses it.

#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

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

    // Runs the Qt event loop for at least wait and until at least one run-loop pass has happened.
    static void spin(std::chrono::milliseconds wait = std::chrono::milliseconds(1)) {
        ensure();
        RunLoop& runLoop = RunLoop::current();
        const auto passes = runLoop.passCount();
        do {
            QEventLoop loop;
            QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        } while (runLoop.passCount() == passes);
    }
};
