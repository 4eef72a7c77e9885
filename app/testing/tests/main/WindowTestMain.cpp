// The main of the test programs that make widgets: the QApplication (the offscreen platform
// unless QT_QPA_PLATFORM names another), the editing platform and the program's start-up, then
// the tests.

#include "startup/KavritStartUp.h"

#include "editing/desktop/EditingDesktop.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    kavrit::bindEditingDesktopHooks();
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
