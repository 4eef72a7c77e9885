// The main of the test programs that make widgets: the QApplication (the offscreen platform
// unless QT_QPA_PLATFORM names another; a runtime folder of the program's own unless
// XDG_RUNTIME_DIR names one, as Qt would leave one in the temporary folder), defaults of the
// program's own, the editing platform and the program's start-up, then the tests.

#include "startup/KavritStartUp.h"
#include "startup/tests/ProgramTestDefaults.h"

#include "editing/desktop/EditingDesktop.h"

#include <QApplication>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<QTemporaryDir> runtime;  // death tests' children inherit the parent's
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    kavrit::testmain::useProgramTestDefaults();
    kavrit::bindEditingDesktopHooks();
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
