#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentWriting.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kavrit {

void TQConvertReleaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool TQConvertWritePackage(Ref<Dictionary> documentDictionary, const QString& path, TQConvertPackageOptions options,
                           Error* error) {
    TQConvertReleaseFreePages();
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*documentDictionary, error);
    documentDictionary = nullptr;
    TQConvertReleaseFreePages();
    return package && writeKavritPackage(std::move(package), path,
                                         {.folder = options.folder,
                                          .readBack = true,
                                          .readBackInto = options.readBackInto,
                                          .quickZip = options.scratch},
                                         error);
}

}  // namespace kavrit
