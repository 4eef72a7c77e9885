#pragma once
// The program's defaults in a folder of the test program's own for the whole run, so that no test
// reads or writes the user's. The folder is named in the environment, so that a death test's
// child (forked, or the program run again) uses its parent's; they are written and the folder
// removed when the process that made it ends. Registered after the defaults' own statics, the
// removal runs while they live.

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace kavrit::testmain {

inline constexpr char kProgramDefaultsFolderVariable[] = "KAVRIT_TEST_DEFAULTS_FOLDER";

inline void useProgramTestDefaults() {
    static QTemporaryDir* folder = nullptr;  // removed at exit, never destroyed
    static qint64 owner = 0;
    QString path = qEnvironmentVariable(kProgramDefaultsFolderVariable);
    if (path.isEmpty()) {
        folder = new QTemporaryDir;
        owner = QCoreApplication::applicationPid();
        path = folder->path();
        qputenv(kProgramDefaultsFolderVariable, QFile::encodeName(path));
    }
    UserDefaults::setStandardDefaultsFile(QDir(path).filePath(QStringLiteral("defaults")));
    UserDefaults::standardUserDefaults();
    if (!folder) return;
    std::atexit([] {
        if (QCoreApplication::applicationPid() != owner) return;
        UserDefaults::standardUserDefaults().synchronize();
        folder->remove();
    });
}

// Qt's runtime folder (XDG_RUNTIME_DIR) one of the test program's own unless one is named, as Qt
// would otherwise leave one in the temporary folder; removed when the program ends. Death tests'
// children inherit the parent's. Before the QApplication.
inline void useProgramTestRuntimeFolder() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    static const QTemporaryDir folder;
    if (folder.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
}

}  // namespace kavrit::testmain
