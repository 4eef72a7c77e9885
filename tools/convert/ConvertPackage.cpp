/*
 * Archives a document dictionary and writes the result as a package that is read back, giving
 * freed heap pages back around the archiving; a failed archive skips the write.
 */
#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentWriting.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FreedHeap.h"

namespace kavrit {

bool TQConvertWritePackage(Ref<Dictionary> documentDictionary, const QString& path, TQConvertPackageOptions options,
                           Error* error) {
    releaseFreedHeapPages();
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*documentDictionary, error);
    // Frees the document only if the caller moved its reference in; one kept by the caller holds
    // the document in memory during the read back.
    documentDictionary = nullptr;
    releaseFreedHeapPages();
    return package && writeKavritPackage(std::move(package), path,
                                         {.folder = options.folder,
                                          .readBack = true,
                                          .readBackInto = options.readBackInto,
                                          .quickZip = options.scratch},
                                         error);
}

}  // namespace kavrit
