#pragma once
// The program's defaults in a folder of the test program's own for the whole run, so that no test
// reads or writes the user's. They are written and the folder removed when the process that made
// it ends (a death test's forked child leaves it to its parent); registered after the defaults'
// own statics, the removal runs while they live.

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace kavrit::testmain {

inline void useProgramTestDefaults() {
    static QTemporaryDir* const folder = new QTemporaryDir;  // removed at exit, never destroyed
    static const qint64 owner = QCoreApplication::applicationPid();
    UserDefaults::setStandardDefaultsFile(folder->filePath(QStringLiteral("defaults")));
    UserDefaults::standardUserDefaults();
    std::atexit([] {
        if (QCoreApplication::applicationPid() != owner) return;
        UserDefaults::standardUserDefaults().synchronize();
        folder->remove();
    });
}

}  // namespace kavrit::testmain
