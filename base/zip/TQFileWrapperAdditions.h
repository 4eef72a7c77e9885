#pragma once
// Zipping of package file wrappers into one regular file and back, in memory. Failures raise an
// Exception named kTQZipGenericException (Zip.h). Link wrappers are left out of a zip; unzipping
// refuses unsafe entries as the folder functions do (ZipEntries.h) and keeps a ".wuntar" dummy.

#include "base/zip/TQZipEntryStream.h"

#include "platform/foundation/FileWrapper.h"

#include <memory>

namespace kavrit {

// A folder wrapper with exactly one child gets a second one, an empty regular file ".wuntar".
void addZippingDummy(FileWrapper& wrapper);
// A regular-file wrapper holding the folder wrapper zipped (the dummy is added to the folder first).
Ref<FileWrapper> fileWrapperByZipping(FileWrapper& wrapper);
// The folder wrapper of a zipped regular-file wrapper, its entries read within the limits.
Ref<FileWrapper> fileWrapperByUnzipping(const FileWrapper& wrapper, const ReadLimits& limits = ReadLimits());

// A zipped package with one file left in the archive: the folder of the other entries, and the
// file (its declared size taken from the limits and the budget as if it were read) as a stream
// over the wrapper's bytes, or null when the archive holds no such file.
struct TQUnzippedPackage {
    Ref<FileWrapper> folder;
    std::unique_ptr<TQZipEntryStream> streamed;
};
TQUnzippedPackage unzipPackageStreamingFile(const FileWrapper& wrapper, const QString& streamedPath,
                                            const ReadLimits& limits = ReadLimits());

}  // namespace kavrit
