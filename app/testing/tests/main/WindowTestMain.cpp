// The main of the test programs that make widgets: the QApplication (the offscreen platform
// unless QT_QPA_PLATFORM names another; a runtime folder of the program's own unless
// XDG_RUNTIME_DIR names one, as Qt would leave one in the temporary folder), defaults of the
// program's own, the editing engine's binding (the editable notes) and the editing platform, the
// program's start-up, then the tests.

#include "startup/KavritStartUp.h"
#include "startup/tests/ProgramTestDefaults.h"

#include "editing/EditingHooks.h"
#include "editing/desktop/EditingDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kavrit::testmain::useProgramTestRuntimeFolder();
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    kavrit::testmain::useProgramTestDefaults();
    kavrit::bindEditingHooks();
    kavrit::bindEditingDesktopHooks();
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
