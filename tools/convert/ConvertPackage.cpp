#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FileWrapper.h"

namespace kavrit {

bool TQConvertWritePackage(const Dictionary& documentDictionary, const QString& path, Error* error) {
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(documentDictionary, error);
    if (!package) return false;
    const auto readsBack = [](const QString& written, Error* readError) {
        TQOpenedDocument opened;
        if (openKavritDocument(written, &opened, readError)) return true;
        if (readError)
            *readError = Error(readError->domain(), readError->code(),
                               QStringLiteral("the written package does not read back: %1").arg(readError->text()));
        return false;
    };
    return package->writeToPath(path, true, error, readsBack);
}

}  // namespace kavrit
