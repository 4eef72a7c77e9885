#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "plugins/importer/TQImporterFiles.h"
#include "plugins/importer/TQImporterLog.h"

#include "base/zip/TQNSDataZip.h"
#include "base/zip/TQZipReader.h"

#include "platform/foundation/ReadLimits.h"

#include <QFile>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit::importer {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

QString displayPath(const QByteArray& path) { return QFile::decodeName(path); }

}  // namespace

const std::map<QString, TQImporterAction>& TQXMLDocumentTextExtractor::scheme() {
    static const std::map<QString, TQImporterAction> table = [] {
        const QString none;
        return std::map<QString, TQImporterAction>{
            {QStringLiteral("cell"), {true, false, none, none, none}},
            {QStringLiteral("p"), {true, false, none, none, none}},
            {QStringLiteral("c"), {false, true, none, none, none}},
            {QStringLiteral("autotitle"), {true, true, none, none, none}},
            {QStringLiteral("citation"), {true, true, none, none, none}},
            {QStringLiteral("variable"), {false, false, none, VariablesKey, none}},
            {QStringLiteral("keywords"), {false, false, KeywordsKey, none, none}},
            {QStringLiteral("category"), {false, false, CategoryKey, none, none}},
            {QStringLiteral("comments"), {false, false, CommentsKey, none, none}},
            {QStringLiteral("tab"), {false, false, none, none, QStringLiteral("\t")}},
        };
    }();
    return table;
}

TQXMLDocumentTextExtractor::TQXMLDocumentTextExtractor(const QByteArray& packagePath) {
    reset();
    struct stat st;
    if (::stat(packagePath.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        fileData_ = extractMainFromFolder(packagePath);
    else
        fileData_ = extractMainFromZip(packagePath);
}

TQXMLDocumentTextExtractor::TQXMLDocumentTextExtractor(FromData, std::optional<QByteArray> fileData)
    : fileData_(std::move(fileData)) {
    reset();
}

void TQXMLDocumentTextExtractor::reset() {
    documentDictionary_ = TQImporterDocumentDictionary();
    mainText_ = &documentDictionary_.strings[MainTextKey];
    stack_.clear();
}

std::optional<QByteArray> TQXMLDocumentTextExtractor::extractMainFromFolder(const QByteArray& folderPath) {
    const FileDescriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return std::nullopt;
    if (const std::optional<QByteArray> zipped =
            TQImporterReadRegularFile(folder.get(), "main.xml.gz", TQImporterLinks::Refuse)) {
        std::optional<QByteArray> expanded = gzip_expand(*zipped, kMaxReadFileSize);
        // An empty main.xml.gz holds no gzip member, so it expands to nothing as well.
        if (expanded && !zipped->isEmpty()) return expanded;
    }
    return TQImporterReadRegularFile(folder.get(), "main.xml", TQImporterLinks::Refuse);
}

std::optional<QByteArray> TQXMLDocumentTextExtractor::extractMainFromZip(const QByteArray& zipPath) {
    static constexpr QByteArrayView kMainName("main.xml");
    std::optional<QByteArray> result;
    const QString shown = displayPath(zipPath);
    TQZipReader archive(zipPath);
    if (!archive.isOpen()) {
        TQImporterLog(QStringLiteral("extractMainFromZip: failed to open zip file: %1").arg(shown));
    } else {
        QByteArray name;  // one buffer for every entry's name, enlarged for a longer one
        for (unsigned long index = 0;; ++index) {
            TQZipEntryInfo info;
            if (!archive.currentEntry(&info, &name)) {
                TQImporterLog(QStringLiteral("extractMainFromZip: unzGetCurrentFileInfo failed at index %1: %2")
                                  .arg(index)
                                  .arg(shown));
                break;
            }
            if (name == kMainName) {
                QByteArray data;
                const TQUnzipReadResult read =
                    info.uncompressedSize == 0 ? TQUnzipReadResult::Ok
                                               : archive.readCurrentEntry(info, &data, std::uint64_t(kMaxReadFileSize));
                if (read == TQUnzipReadResult::Ok)
                    result = std::move(data);
                else if (read == TQUnzipReadResult::CloseFailed)
                    TQImporterLog(QStringLiteral("extractMainFromZip: unzCloseCurrentFile failed at index %1: %2")
                                      .arg(index)
                                      .arg(shown));
                else
                    TQImporterLog(QStringLiteral("extractMainFromZip: unzReadCurrentFile failed at index %1: %2")
                                      .arg(index)
                                      .arg(shown));
                break;
            }
            const TQZipReader::Step step = archive.goToNextEntry();
            if (step == TQZipReader::Step::End) break;
            if (step == TQZipReader::Step::Failed) {
                TQImporterLog(QStringLiteral("extractMainFromZip: unzGoToNextFile failed at index %1: %2")
                                  .arg(index + 1)
                                  .arg(shown));
                break;
            }
        }
    }
    if (!result) TQImporterLog(QStringLiteral("extractMainFromZip: failed"));
    return result;
}

const TQImporterDocumentDictionary* TQXMLDocumentTextExtractor::extractDocumentDictionary() {
    if (state_ == State::NotRun && fileData_) {
        TQImporterXMLParser parser(*fileData_);
        parser.setDelegate(this);
        if (parser.parse()) {
            state_ = State::Succeeded;
            static const QString kEmpty;
            const std::vector<QString>* variables = documentDictionary_.listForKey(VariablesKey);
            auto variable = [&](std::size_t i) {
                return variables && i < variables->size() ? (*variables)[i] : kEmpty;
            };
            documentDictionary_.strings[TitleKey] = variable(0);
            documentDictionary_.strings[SubjectKey] = variable(1);
            documentDictionary_.strings[AuthorKey] = variable(2);
        } else {
            state_ = State::Failed;
            parseError_ = parser.error();
            reset();
        }
        stack_.clear();
    }
    return state_ == State::Succeeded ? &documentDictionary_ : nullptr;
}

bool TQXMLDocumentTextExtractor::parserDidStartElementAttributes(TQImporterXMLParser& parser, const QString& name,
                                                                 const TQImporterAttributes*) {
    if (stack_.size() >= kMaximumDepth) return parser.setError(TQImporterBadDocumentStructureError);
    static const TQImporterAction kNoAction;
    const auto& table = scheme();
    const auto it = table.find(name);
    const TQImporterAction* action = it == table.end() ? &kNoAction : &it->second;
    stack_.push_back(action);
    if (!action->setCharactersArray.isEmpty()) documentDictionary_.lists[action->setCharactersArray].emplace_back();
    return true;
}

bool TQXMLDocumentTextExtractor::parserDidEndElement(TQImporterXMLParser&, const QString&) {
    if (stack_.empty()) return true;
    const TQImporterAction* action = stack_.back();
    if (action->addReturn) mainText_->append(QLatin1Char('\n'));
    if (!action->addCharacter.isEmpty()) mainText_->append(action->addCharacter);
    stack_.pop_back();
    return true;
}

bool TQXMLDocumentTextExtractor::parserFoundCharacters(TQImporterXMLParser&, const QString& text) {
    if (stack_.empty()) return true;
    const TQImporterAction* action = stack_.back();
    if (action->addCharactersToMain) {
        mainText_->append(text);
    } else if (!action->setCharactersKey.isEmpty()) {
        documentDictionary_.strings[action->setCharactersKey].append(text);
    } else if (!action->setCharactersArray.isEmpty()) {
        std::vector<QString>& list = documentDictionary_.lists[action->setCharactersArray];
        if (!list.empty()) list.back().append(text);
    }
    return true;
}

bool TQXMLDocumentTextExtractor::parserFoundCDATA(TQImporterXMLParser&, const QByteArray&) { return true; }

bool TQXMLDocumentTextExtractor::parserFoundComment(TQImporterXMLParser&, const QString&) { return true; }

bool TQXMLDocumentTextExtractor::parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser&, const QString&,
                                                                                   const QString&) {
    return true;
}

}  // namespace kavrit::importer
