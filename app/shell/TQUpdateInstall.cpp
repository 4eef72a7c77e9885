/*
 * Finds the folder a program was started from, decides whether the user may replace it, and swaps
 * a new folder in by renaming directories. The old folder stays beside the new one until the
 * second rename has succeeded, and is renamed back when it has not.
 */
#include "app/shell/TQUpdateInstall.h"

#include "app/shell/ShellTr.h"

#include <QDir>
#include <QFileInfo>

namespace kavrit {

QString TQProgramFolder(const QString& executablePath) {
    const QDir folder = QFileInfo(executablePath).absoluteDir();
    // The program runs from libexec, its front from bin (kavrit_add_program).
    if (folder.dirName() == u"bin" || folder.dirName() == u"libexec") {
        // /opt/kavrit/bin/kavrit gives /opt/kavrit, while /opt/kavrit/kavrit gives its own folder.
        QDir parent = folder;
        parent.cdUp();
        return parent.absolutePath();
    }
    return folder.absolutePath();
}

bool TQProgramFolderIsReplaceable(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    const QString path = folder.absoluteFilePath();
    // The slash in the prefix keeps a sibling such as /usrlocal from matching.
    if (path == u"/usr" || path.startsWith(u"/usr/") || !folder.isDir()) return false;
    // Renaming a folder changes its parent's entries, so the parent must be writable too.
    return folder.isWritable() && QFileInfo(folder.absolutePath()).isWritable();
}

bool TQSwapInProgramFolder(const QString& verifiedFolder, const QString& programFolder) {
    const QString previous = programFolder + QStringLiteral(".previous");
    // A folder left at this name would block the rename below.
    QDir(previous).removeRecursively();
    if (!QDir().rename(programFolder, previous)) return false;
    if (QDir().rename(verifiedFolder, programFolder)) {
        QDir(previous).removeRecursively();
        return true;
    }
    QDir(programFolder).removeRecursively();
    QDir().rename(previous, programFolder);
    return false;
}

QString TQPackageInstallationUpdateText(const QString& archivePath) {
    return ShellTr::tr("Kavrit was installed by the system's package manager and is not replaced. "
                       "The verified update archive is at %1.")
        .arg(archivePath);
}

}  // namespace kavrit
