// The main of every test program: the program's start-up, then the tests.

#include "startup/KavritStartUp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    kavrit::startUp();
    return RUN_ALL_TESTS();
}
