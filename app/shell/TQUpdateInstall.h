#pragma once
// Installing a verified update folder. A program that runs from a folder the user can write (a
// relocatable build) is replaced: the verified folder is swapped in after a normal quit and the
// program restarted. A system-package installation is never replaced; the user is shown where
// the verified archive is.

#include <QString>

namespace kavrit {

// The program's folder: the parent of the executable's "bin" or "libexec" folder, else the
// executable's.
QString TQProgramFolder(const QString& executablePath);
// A relocatable build: the folder is writable, its parent too, and it is not under /usr.
bool TQProgramFolderIsReplaceable(const QString& programFolder);

// Puts the verified folder's content in place of the program folder: the old folder is kept
// beside it as "<folder>.previous" until the new one is in place, and restored when that fails.
bool TQSwapInProgramFolder(const QString& verifiedFolder, const QString& programFolder);

// The text that tells a package installation where the verified archive is.
QString TQPackageInstallationUpdateText(const QString& archivePath);

}  // namespace kavrit
