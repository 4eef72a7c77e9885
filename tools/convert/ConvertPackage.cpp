#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentWriting.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

namespace kavrit {

bool TQConvertWritePackage(Ref<Dictionary> documentDictionary, const QString& path, TQConvertPackageOptions options,
                           Error* error) {
    Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*documentDictionary, error);
    documentDictionary = nullptr;
    return package && writeKavritPackage(std::move(package), path, {.folder = options.folder, .readBack = true}, error);
}

}  // namespace kavrit
