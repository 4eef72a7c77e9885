// fuzz-libs: startup base_zip
// Zip archives from outside unzipped into a folder on disk: unzipping either fails (raising the
// zip exception) or makes only folders and regular files inside the folder it was given, never a
// link, and nothing beside it.
#include "startup/KavritStartUp.h"

#include "base/zip/TQTemporaryPath.h"
#include "base/zip/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TQTemporaryPath temp(QStringLiteral("zip"));
    if (!temp.isValid()) return 0;
    QFile zip(temp.path());
    if (!zip.open(QIODevice::WriteOnly) || zip.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    zip.close();
    const QString parent = QFileInfo(temp.path()).path();
    const QString out = parent + QStringLiteral("/out");
    try {
        extractZipFromTo(temp.path(), out);
    } catch (const Exception&) {}
    // Only the archive and the folder stand in the private folder.
    for (const QString& name :
         QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name != QFileInfo(temp.path()).fileName() && name != QStringLiteral("out")) std::abort();
    QDirIterator it(out, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink() || !(info.isDir() || info.isFile())) std::abort();
        if (!info.absoluteFilePath().startsWith(out + QLatin1Char('/'))) std::abort();
    }
    return 0;
}

}  // namespace kavrit
