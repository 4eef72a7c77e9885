// The main of every test program: a runtime folder of the program's own unless XDG_RUNTIME_DIR
// names one (Qt would leave one in the temporary folder), defaults of the program's own, the
// program's start-up, then the tests.

#include "startup/KavritStartUp.h"
#include "startup/tests/ProgramTestDefaults.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    kavrit::testmain::useProgramTestRuntimeFolder();
    testing::InitGoogleTest(&argc, argv);
    kavrit::testmain::useProgramTestDefaults();
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
