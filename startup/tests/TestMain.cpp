// The main of every test program: a runtime folder of the program's own unless XDG_RUNTIME_DIR
// names one (Qt would leave one in the temporary folder), defaults of the program's own, the
// program's start-up, then the tests.

#include "startup/KavritStartUp.h"
#include "startup/tests/ProgramTestDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    std::optional<QTemporaryDir> runtime;  // death tests' children inherit the parent's
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    testing::InitGoogleTest(&argc, argv);
    kavrit::testmain::useProgramTestDefaults();
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
