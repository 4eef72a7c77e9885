#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FileWrapper.h"

namespace kavrit {

bool TQConvertWritePackage(const Dictionary& documentDictionary, const QString& path, Error* error) {
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(documentDictionary, error);
    if (!package) return false;
    const auto readsBack = [&path](const QString& written, Error* readError) {
        TQOpenedDocument opened;
        if (openKavritDocument(written, &opened, readError)) return true;
        if (readError) {
            // Named as the package it was to be, not as the hidden copy that was read.
            QString reason = readError->text();
            reason.replace(written, path);
            *readError = Error(readError->domain(), readError->code(),
                               QStringLiteral("the written package does not read back: %1").arg(reason));
        }
        return false;
    };
    return package->writeToPath(path, true, error, readsBack);
}

}  // namespace kavrit
