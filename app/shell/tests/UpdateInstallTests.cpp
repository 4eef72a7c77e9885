/*
 * Runs the program-folder, swap and migration helpers against throwaway folders and checks what
 * they return and leave on disk. writeFile builds small program folders under a QTemporaryDir, the
 * call under test works on them, and readFile tells by the content, "old" or "new", which program
 * is in place. The tests share no state, as each makes its own temporary folder.
 */
#include "app/shell/TQMigrationAssistant.h"
#include "app/shell/TQUpdateInstall.h"

#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The parent folders are made first, because QFile::open does not create them.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened reads as empty, so a comparison with "old" or "new" then fails.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(UpdateInstall, OnlyAWritableFolderOutsideTheSystemIsReplaced) {
    QTemporaryDir root;
    writeFile(root.filePath("kavrit/bin/kavrit"), "old");
    // A bin or libexec folder is stepped over, while a program lying directly in its folder gives
    // that folder.
    EXPECT_EQ(TQProgramFolder(root.filePath("kavrit/bin/kavrit")), root.filePath("kavrit"));
    EXPECT_EQ(TQProgramFolder(root.filePath("kavrit/libexec/kavrit.real")), root.filePath("kavrit"));
    EXPECT_EQ(TQProgramFolder(root.filePath("kavrit/kavrit")), root.filePath("kavrit"));
    EXPECT_TRUE(TQProgramFolderIsReplaceable(root.filePath("kavrit")));
    EXPECT_FALSE(TQProgramFolderIsReplaceable(QStringLiteral("/usr")));
    EXPECT_FALSE(TQProgramFolderIsReplaceable(QStringLiteral("/usr/lib/kavrit")));
    EXPECT_FALSE(TQProgramFolderIsReplaceable(root.filePath("missing")));
}

TEST(UpdateInstall, TheSwapKeepsTheOldProgramWhenItFails) {
    QTemporaryDir root;
    writeFile(root.filePath("kavrit/bin/kavrit"), "old");
    writeFile(root.filePath("verified/bin/kavrit"), "new");
    // The folder to swap in does not exist, so the old program must stay and no kavrit.previous
    // may remain.
    EXPECT_FALSE(TQSwapInProgramFolder(root.filePath("gone"), root.filePath("kavrit")));
    EXPECT_EQ(readFile(root.filePath("kavrit/bin/kavrit")), "old");
    EXPECT_FALSE(QFileInfo::exists(root.filePath("kavrit.previous")));

    EXPECT_TRUE(TQSwapInProgramFolder(root.filePath("verified"), root.filePath("kavrit")));
    EXPECT_EQ(readFile(root.filePath("kavrit/bin/kavrit")), "new");
    EXPECT_FALSE(QFileInfo::exists(root.filePath("kavrit.previous")));
}

TEST(Migration, NothingIsOfferedOnThisSystem) {
    QTemporaryDir root;
    UserDefaults defaults(root.filePath("defaults.ini"));
    for (const bool forced : {false, true})
        EXPECT_EQ(TQOldInstallationToOffer(defaults, forced), TQOldKavritInstallationType::None);
    EXPECT_FALSE(TQRunMigrationAssistant(defaults, true, nullptr).isEmpty()) << "the no-migration pane";
}

}  // namespace
}  // namespace kavrit
