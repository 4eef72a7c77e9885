#pragma once
// Zipping of package file wrappers into one regular file and back, in memory. Failures raise an
// Exception named kTQZipGenericException (Zip.h). Link wrappers are left out of a zip; unzipping
// refuses unsafe entries as the folder functions do (ZipEntries.h) and keeps a ".wuntar" dummy.

#include "platform/foundation/FileWrapper.h"

namespace kavrit {

// A folder wrapper with exactly one child gets a second one, an empty regular file ".wuntar".
void addZippingDummy(FileWrapper& wrapper);
// A regular-file wrapper holding the folder wrapper zipped (the dummy is added to the folder first).
Ref<FileWrapper> fileWrapperByZipping(FileWrapper& wrapper);
// The folder wrapper of a zipped regular-file wrapper, its entries read within the limits.
Ref<FileWrapper> fileWrapperByUnzipping(const FileWrapper& wrapper, const ReadLimits& limits = ReadLimits());

}  // namespace kavrit
