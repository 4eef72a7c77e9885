#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentWriting.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kavrit {

namespace {

// Gives the pages the heap holds free back to the system: what reading and the later steps let go
// is spread over small blocks that the large buffers of archiving and zipping do not reuse.
void releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

bool TQConvertWritePackage(Ref<Dictionary> documentDictionary, const QString& path, TQConvertPackageOptions options,
                           Error* error) {
    releaseFreePages();
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*documentDictionary, error);
    documentDictionary = nullptr;
    releaseFreePages();
    return package && writeKavritPackage(std::move(package), path,
                                         {.folder = options.folder,
                                          .readBack = true,
                                          .readBackInto = options.readBackInto,
                                          .quickZip = options.scratch},
                                         error);
}

}  // namespace kavrit
