#include "tools/convert/ConvertPackage.h"

#include "model/fileformat/TQKavritDocumentWriting.h"

namespace kavrit {

bool TQConvertWritePackage(const Dictionary& documentDictionary, const QString& path, TQConvertPackageOptions options,
                           Error* error) {
    return writeKavritDocument(documentDictionary, path, {.folder = options.folder, .readBack = true}, error);
}

}  // namespace kavrit
