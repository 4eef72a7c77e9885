#pragma once
// Zipping of package file wrappers into one regular file and back, in memory. Failures raise an
// Exception named kTQZipGenericException (Zip.h). Link wrappers are left out of a zip; unzipping
// refuses unsafe entries as the folder functions do (ZipEntries.h) and keeps a ".wuntar" dummy.

#include "base/zip/TQZipEntryStream.h"

#include "platform/foundation/FileWrapper.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

// A folder wrapper with exactly one child gets a second one, an empty regular file ".wuntar".
void addZippingDummy(FileWrapper& wrapper);
// A regular-file wrapper holding the folder wrapper zipped (the dummy is added to the folder first).
Ref<FileWrapper> fileWrapperByZipping(FileWrapper& wrapper, TQZipCompression compression = TQZipCompression::standard);
// The folder wrapper of a zipped regular-file wrapper, its entries read within the limits.
Ref<FileWrapper> fileWrapperByUnzipping(const FileWrapper& wrapper, const ReadLimits& limits = ReadLimits());

// A file left in a zipped package's archive, to be expanded when it is used.
struct TQKeptZipEntry {
    QString path;
    TQZipEntryPosition position;
    TQZipEntryInfo info;
};

// A zipped package with one file left in the archive: the folder of the other entries, and the
// file (its declared size taken from the limits and the budget as if it were read) as a stream
// over the wrapper's bytes, or null when the archive holds no such file. The files directly inside
// one of keptFolders are left in the archive too, taken from the limits and the budget the same
// way, and listed in kept instead of the folder.
struct TQUnzippedPackage {
    Ref<FileWrapper> folder;
    std::unique_ptr<TQZipEntryStream> streamed;
    std::vector<TQKeptZipEntry> kept;
};
TQUnzippedPackage unzipPackageStreamingFile(const FileWrapper& wrapper, const QString& streamedPath,
                                            const ReadLimits& limits = ReadLimits(),
                                            const QStringList& keptFolders = {});
// The contents of a kept entry of the zip's bytes, its CRC-32 checked; nothing, with the failure,
// when its data is damaged or cut short.
std::optional<QByteArray> expandKeptZipEntry(const QByteArray& zip, const TQKeptZipEntry& entry, TQZipFailure* failure);

}  // namespace kavrit
