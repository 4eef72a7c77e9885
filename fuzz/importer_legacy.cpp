// fuzz-libs: importer_objects
// The metadata importer's legacy reader on bytes from outside: the bytes as a whole legacy
// document, and as the text model archive inside one. Each read answers every key of the result,
// with a main text no longer than the text and the bounded inline texts allow, or raises the
// reader's one exception; nothing else. Seeds: the documents of the importer's tests, written into
// build/fuzz/corpus/importer_legacy. The importer binds no hooks, so there is no start-up to run.

#include "plugins/importer/KavritFileToDictionary.h"
#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/tests/ImporterTestSupport.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void readLegacy(const QByteArray& document, qsizetype sizeLimit) {
    using namespace kavrit::importer;
    try {
        const TQImporterDocumentDictionary result = KavritFileToDictionary(document);
        for (const QString& key : {MainTextKey, TitleKey, SubjectKey, AuthorKey, KeywordsKey, CategoryKey, CommentsKey})
            if (!result.stringForKey(key)) std::abort();
        // The text model's text comes from the bytes; the inline texts at most from a mebibyte
        // or the size of the document.
        if (result.stringForKey(MainTextKey)->size() > sizeLimit + std::max(sizeLimit, qsizetype(1) << 20))
            std::abort();
    } catch (const kavrit::Exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    kavrit::importer::TQImporterLogCapture quiet;
    readLegacy(data, data.size());
    // The same bytes as the archive of the text model.
    const QByteArray wrapped = kavrit::importertest::legacyDocument(data);
    readLegacy(wrapped, wrapped.size());
    return 0;
}
