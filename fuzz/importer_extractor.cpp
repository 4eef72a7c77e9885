// fuzz-libs: importer_objects
// The metadata importer on bytes from outside: its own XML parser (end events match their starts,
// a parse fails exactly when it holds a code), the package text extractor over the bytes as a
// main file (a result exactly when the parse succeeds, never more text than bytes read), and the
// zip route over the bytes as a zipped package. The importer binds no hooks, so there is no
// start-up to run.

#include "plugins/importer/TQImporterLog.h"
#include "plugins/importer/TQImporterXMLParser.h"
#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "platform/foundation/ReadLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace kavrit::importer {

namespace {

// Checks that every end matches the innermost open start.
class BalanceChecker : public TQEXMParserDelegate {
public:
    bool parserDidStartElementAttributes(TQImporterXMLParser&, const QString& name,
                                         const TQImporterAttributes* attributes) override {
        if (attributes && attributes->empty()) std::abort();
        open_.push_back(name);
        return true;
    }
    bool parserDidEndElement(TQImporterXMLParser&, const QString& name) override {
        if (open_.empty() || open_.back() != name) std::abort();
        open_.pop_back();
        return true;
    }
    bool parserFoundCharacters(TQImporterXMLParser&, const QString& text) override {
        if (open_.empty() || text.isEmpty()) std::abort();
        return true;
    }
    bool parserFoundCDATA(TQImporterXMLParser&, const QByteArray&) override { return true; }
    bool parserFoundComment(TQImporterXMLParser&, const QString&) override { return true; }
    bool parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser&, const QString&,
                                                           const QString&) override {
        return true;
    }

private:
    std::vector<QString> open_;
};

std::string zipPath;

}  // namespace

}  // namespace kavrit::importer

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = std::getenv("TMPDIR");
    kavrit::importer::zipPath = std::string(folder && *folder ? folder : "/tmp") + "/importer_extractor." +
                                std::to_string(::getpid()) + ".kavrit";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace kavrit;
    using namespace kavrit::importer;
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    TQImporterLogCapture quiet;

    BalanceChecker checker;
    TQImporterXMLParser parser(data);
    parser.setDelegate(&checker);
    const bool parsed = parser.parse();
    if (parsed != (parser.error() == 0)) std::abort();
    if (parser.lastOffset() > size) std::abort();

    TQXMLDocumentTextExtractor extractor(TQXMLDocumentTextExtractor::FromData{}, data);
    const TQImporterDocumentDictionary* result = extractor.extractDocumentDictionary();
    if (!result != (extractor.parseError() != 0)) std::abort();
    if (result) {
        const QString* text = result->stringForKey(MainTextKey);
        if (!text || text->size() > qsizetype(size)) std::abort();
        for (const QString& key : {TitleKey, SubjectKey, AuthorKey})
            if (!result->stringForKey(key)) std::abort();
    }

    // The same bytes as a zipped package on disk.
    if (size >= 4 && bytes[0] == 'P' && bytes[1] == 'K') {
        FILE* file = std::fopen(zipPath.c_str(), "wb");
        if (!file) return 0;
        std::fwrite(bytes, 1, size, file);
        std::fclose(file);
        const std::optional<QByteArray> main =
            TQXMLDocumentTextExtractor::extractMainFromZip(QByteArray(zipPath.data(), qsizetype(zipPath.size())));
        if (main && main->size() > kMaxReadFileSize) std::abort();
        std::remove(zipPath.c_str());
    }
    return 0;
}
