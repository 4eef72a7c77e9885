#pragma once
// Private user defaults for a test program. Including this header into any file of a program
// installs a global test environment that sets them up before the program's first test.

#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace kavrit {

namespace enumtests {

inline QTemporaryDir* privateDefaultsFolder();

// The defaults written, then their folder removed, so that nothing is left in the temporary folder.
inline void removePrivateDefaults() {
    UserDefaults::standardUserDefaults().synchronize();
    privateDefaultsFolder()->remove();
}

// The program's defaults in a private file, once per test process: the classes register their
// defaults once, on the defaults object of that moment, so it must not be replaced afterwards.
// Tests remove the keys they use before they start. The folder goes when the process ends, also
// a death test's child that calls exit; registered after the defaults' own statics, the removal
// runs while they still live.
inline QTemporaryDir* privateDefaultsFolder() {
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir;
        UserDefaults::setStandardDefaultsFile(d->filePath(QStringLiteral("defaults")));
        std::atexit(removePrivateDefaults);
        return d;
    }();
    return dir;
}

inline UserDefaults& privateDefaults() {
    privateDefaultsFolder();
    return UserDefaults::standardUserDefaults();
}

class PrivateDefaultsEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { privateDefaults(); }
};

// Before any test of the program can make a class register its defaults.
[[maybe_unused]] inline ::testing::Environment* const kPrivateDefaults =
    ::testing::AddGlobalTestEnvironment(new PrivateDefaultsEnvironment);

}  // namespace enumtests

}  // namespace kavrit
