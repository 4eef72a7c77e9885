/*
 * Turns a document package into the text and values a search index takes, in two steps.
 * Construction loads the main file's bytes from a folder or a zip; extractDocumentDictionary()
 * then runs the XML parser once, with this object as its delegate. Start, end and text callbacks
 * share a stack of actions, so text goes where the innermost open element sends it, while three
 * depth counters tell whether the parse is inside styles, document text or the autotitle setup.
 * Titles are recorded only as positions in the main text during the parse, and their numbers are
 * put in after it.
 */
#include "plugins/importer/TQXMLDocumentTextExtractor.h"

#include "plugins/importer/TQImporterFiles.h"
#include "plugins/importer/TQImporterLimits.h"
#include "plugins/importer/TQImporterLog.h"

#include "base/zip/TQNSDataZip.h"
#include "base/zip/TQZipReader.h"

#include "platform/foundation/ReadLimits.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavrit::importer {

namespace {

// Owns one open descriptor and closes it on every way out of the scope. A negative number, as a
// failed open() gives, is held but not closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// For messages only: decoding can lose bytes that are not valid in the file system's encoding, so
// files are opened with the original byte path.
QString displayPath(const QByteArray& path) { return QFile::decodeName(path); }

}  // namespace

// Built on the first call and not changed afterwards, which lets stack_ keep plain pointers to its
// entries. As an example, a p holding c "ab", tab, c "cd" gives "ab\tcd\n": the c elements add
// their text, the tab adds its character at its end, and the p adds the line feed. Text directly
// inside p, such as indentation, is dropped because p has no text action.
const std::map<QString, TQImporterAction>& TQXMLDocumentTextExtractor::scheme() {
    static const std::map<QString, TQImporterAction> table = [] {
        const QString space = QStringLiteral(" ");
        return std::map<QString, TQImporterAction>{
            {QStringLiteral("cell"), {.addReturn = true}},
            {QStringLiteral("p"), {.addReturn = true}},
            {QStringLiteral("c"), {.addCharactersToMain = true}},
            {QStringLiteral("autotitle"), {.addReturn = true, .addCharactersToMain = true}},
            {QStringLiteral("citation"), {.addReturn = true, .addCharactersToMain = true}},
            {QStringLiteral("variable"), {.setCharactersArray = VariablesKey}},
            {QStringLiteral("keywords"), {.setCharactersKey = KeywordsKey}},
            {QStringLiteral("category"), {.setCharactersKey = CategoryKey}},
            {QStringLiteral("comments"), {.setCharactersKey = CommentsKey}},
            {QStringLiteral("tab"), {.addCharacter = QStringLiteral("\t")}},
            // Breaks and notes stand between words: each keeps the words on its two sides apart.
            {QStringLiteral("line-break"), {.addCharacter = QStringLiteral("\n")}},
            {QStringLiteral("dir-break-space"), {.addCharacter = space}},
            {QStringLiteral("note"), {.addCharacter = space, .addCharacterAtStart = space}},
            // The styles' strings (an index's group headings and "see also") are no document text.
            {QStringLiteral("character-style"), {.holdsFormatText = true}},
            {QStringLiteral("paragraph-style"), {.holdsFormatText = true}},
            {QStringLiteral("list-style"), {.holdsFormatText = true}},
            {QStringLiteral("section-style"), {.holdsFormatText = true}},
            {QStringLiteral("note-style"), {.holdsFormatText = true}},
            {QStringLiteral("index-style"), {.holdsFormatText = true}},
            {QStringLiteral("reference-format"), {.holdsFormatText = true}},
        };
    }();
    return table;
}

TQXMLDocumentTextExtractor::TQXMLDocumentTextExtractor(const QByteArray& packagePath) {
    reset();
    // stat() follows links, so a link to a folder takes the folder route. Everything else, a path
    // that does not exist included, goes to the zip route, which finds the reason for the failure.
    struct stat st;
    if (::stat(packagePath.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        fileData_ = extractMainFromFolder(packagePath, &failure_);
    else
        fileData_ = extractMainFromZip(packagePath, &failure_);
}

// Bytes that are present but empty still count as file data and will be parsed; only nullopt is a
// failure here.
TQXMLDocumentTextExtractor::TQXMLDocumentTextExtractor(FromData, std::optional<QByteArray> fileData)
    : fileData_(std::move(fileData)) {
    reset();
    if (!fileData_) failure_ = QStringLiteral("no main file");
}

// Leaves fileData_, state_, the parse error and failure_ alone, so a failed parse can clear its
// partial result and keep its reason.
void TQXMLDocumentTextExtractor::reset() {
    documentDictionary_ = TQImporterDocumentDictionary();
    // Taken again after each new dictionary, since the old string is gone with the old one. The
    // pointer stays in use while other keys are added, so the container behind strings must not
    // move its values on insertion. It also points into this object, one reason the extractor
    // cannot be copied.
    mainText_ = &documentDictionary_.strings[MainTextKey];
    stack_.clear();
    formatDepth_ = documentTextDepth_ = setupDepth_ = 0;
    setup_ = {};
    autotitles_.clear();
}

std::optional<QByteArray> TQXMLDocumentTextExtractor::extractMainFromFolder(const QByteArray& folderPath,
                                                                            QString* failure) {
    // Both main file names are looked up through this one descriptor, so they come from the same
    // folder even if the path is renamed in between.
    const FileDescriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        if (failure)
            *failure = QStringLiteral("the package folder cannot be opened (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // Kept aside rather than reported at once: a bad main.xml.gz is no failure as long as main.xml
    // can be read, and then *failure stays untouched.
    QString zippedFailure;
    if (const std::optional<QByteArray> zipped =
            TQImporterReadRegularFile(folder.get(), "main.xml.gz", TQImporterLinks::Refuse, &zippedFailure)) {
        TQGzipExpandFailure why = TQGzipExpandFailure::None;
        std::optional<QByteArray> expanded = gzip_expand(*zipped, kMaxReadFileSize, &why);
        // An empty main.xml.gz holds no gzip member, so it expands to nothing as well.
        if (expanded && !zipped->isEmpty()) return expanded;
        // Replaces the read's reason with the expansion's, then falls through to main.xml instead
        // of returning.
        zippedFailure = zipped->isEmpty() ? QStringLiteral("main.xml.gz is empty")
                        : why == TQGzipExpandFailure::TooLarge
                            ? QStringLiteral("main.xml.gz expands to more than %1 bytes").arg(kMaxReadFileSize)
                            : QStringLiteral("main.xml.gz is truncated or damaged (not whole gzip data)");
    }
    QString plainFailure;
    std::optional<QByteArray> plain =
        TQImporterReadRegularFile(folder.get(), "main.xml", TQImporterLinks::Refuse, &plainFailure);
    if (!plain && failure)
        *failure =
            QStringLiteral("no readable main file in the package folder: %1; %2").arg(zippedFailure, plainFailure);
    return plain;
}

std::optional<QByteArray> TQXMLDocumentTextExtractor::extractMainFromZip(const QByteArray& zipPath, QString* failure) {
    static constexpr QByteArrayView kMainName("main.xml");
    std::optional<QByteArray> result;
    QString why;
    const QString shown = displayPath(zipPath);
    TQZipReader archive(zipPath);
    struct stat st;
    // The stat() only chooses the wording: the archive has already failed to open, and this tells
    // a pipe or device from a file that is not a zip.
    if (!archive.isOpen() && ::stat(zipPath.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        TQImporterLog(QStringLiteral("extractMainFromZip: not a regular file: %1").arg(shown));
        why = QStringLiteral("not a regular file (a pipe, socket or device), not read");
    } else if (!archive.isOpen()) {
        TQImporterLog(QStringLiteral("extractMainFromZip: failed to open zip file: %1").arg(shown));
        why = QStringLiteral("not a zip file, or one that cannot be opened");
    } else {
        QByteArray name;  // one buffer for every entry's name, enlarged for a longer one
        // No end condition: each turn either moves on to the next entry or breaks. The index is
        // used for messages alone.
        for (unsigned long index = 0;; ++index) {
            TQZipEntryInfo info;
            if (!archive.currentEntry(&info, &name)) {
                TQImporterLog(QStringLiteral("extractMainFromZip: unzGetCurrentFileInfo failed at index %1: %2")
                                  .arg(index)
                                  .arg(shown));
                why = QStringLiteral("the zip directory cannot be read at entry %1").arg(index);
                break;
            }
            // Compares whole names byte for byte, so "Main.xml" and "sub/main.xml" do not match.
            // The first match ends the search even when it cannot be read; a later entry of the
            // same name is not tried.
            if (name == kMainName) {
                QByteArray data;
                // An entry declared as 0 bytes is not opened. It counts as read, so the result is
                // an empty array and not nothing.
                const TQUnzipReadResult read =
                    info.uncompressedSize == 0 ? TQUnzipReadResult::Ok
                                               : archive.readCurrentEntry(info, &data, std::uint64_t(kMaxReadFileSize));
                if (read == TQUnzipReadResult::Ok) {
                    // Set only for a complete read, so the bytes of an entry that fails later, at
                    // its close, are never returned.
                    result = std::move(data);
                } else if (read == TQUnzipReadResult::CloseFailed) {
                    // The zip library compares the CRC-32 when the entry is closed, after the last
                    // byte, so a mismatch shows up here and not as a read error.
                    TQImporterLog(QStringLiteral("extractMainFromZip: unzCloseCurrentFile failed at index %1: %2")
                                      .arg(index)
                                      .arg(shown));
                    why = QStringLiteral("the zip entry main.xml (entry %1) fails its CRC-32 check").arg(index);
                } else {
                    TQImporterLog(QStringLiteral("extractMainFromZip: unzReadCurrentFile failed at index %1: %2")
                                      .arg(index)
                                      .arg(shown));
                    // Every other bad outcome lands here, and the declared size tells them apart:
                    // above the limit the entry was refused for its size, otherwise its data could
                    // not be read to the end.
                    why = info.uncompressedSize > std::uint64_t(kMaxReadFileSize)
                              ? QStringLiteral("the zip entry main.xml (entry %1) declares %2 bytes, more than %3")
                                    .arg(index)
                                    .arg(info.uncompressedSize)
                                    .arg(kMaxReadFileSize)
                              : QStringLiteral("the zip entry main.xml (entry %1) cannot be read whole (truncated or "
                                               "damaged, shorter than its declared %2 bytes, or memory ran out)")
                                    .arg(index)
                                    .arg(info.uncompressedSize);
                }
                break;
            }
            const TQZipReader::Step step = archive.goToNextEntry();
            // Reaching the end is an ordinary answer about the archive, so it sets a reason
            // without a log line of its own, unlike a failed step.
            if (step == TQZipReader::Step::End) {
                why = QStringLiteral("the zip file has no entry main.xml at its top");
                break;
            }
            if (step == TQZipReader::Step::Failed) {
                TQImporterLog(QStringLiteral("extractMainFromZip: unzGoToNextFile failed at index %1: %2")
                                  .arg(index + 1)
                                  .arg(shown));
                // The entry that could not be reached is the one after the current: a step that
                // fails while on entry 1 is reported as entry 2.
                why = QStringLiteral("the zip directory cannot be read at entry %1").arg(index + 1);
                break;
            }
        }
    }
    if (!result) {
        TQImporterLog(QStringLiteral("extractMainFromZip: failed"));
        if (failure) *failure = why;
    }
    return result;
}

const TQImporterDocumentDictionary* TQXMLDocumentTextExtractor::extractDocumentDictionary() {
    // state_ leaves NotRun on the first parse, so later calls answer from the stored outcome and
    // the callbacks never add to a finished dictionary. Without file data it stays NotRun and the
    // answer is null.
    if (state_ == State::NotRun && fileData_) {
        TQImporterXMLParser parser(*fileData_);
        parser.setDelegate(this);
        if (parser.parse()) {
            state_ = State::Succeeded;
            static const QString kEmpty;
            // Numbering waits for the end of the parse because the setup may follow the titles it
            // applies to. The recorded positions refer to the text without numbers, so it must run
            // once and before any other change to that text. The inserted numbers lengthen the
            // text, hence the second cut to the limit.
            const std::vector<QString>* variables = documentDictionary_.listForKey(VariablesKey);
            // Variables count by their order in the file, not by name: "Report" and "Q3" alone
            // give title "Report", subject "Q3" and an empty author.
            auto variable = [&](std::size_t i) {
                return variables && i < variables->size() ? (*variables)[i] : kEmpty;
            };
            *mainText_ =
                TQImporterLimited(TQImporterNumberedAutotitles(*mainText_, autotitles_, setup_.flows(),
                                                               variables ? *variables : std::vector<QString>{}),
                                  kMaxIndexedTextLength);
            documentDictionary_.strings[TitleKey] = variable(0);
            documentDictionary_.strings[SubjectKey] = variable(1);
            documentDictionary_.strings[AuthorKey] = variable(2);
        } else {
            state_ = State::Failed;
            parseError_ = parser.error();
            parseOffset_ = parser.lastOffset();
            failure_ = QStringLiteral("main.xml does not parse: error %1 (%2) at byte %3")
                           .arg(parseError_)
                           .arg(TQImporterXMLParser::errorCodeString(parseError_))
                           .arg(parseOffset_);
            // Drops whatever was collected before the error, so no half-read text stays behind.
            // The code and offset were copied first because the parser lives only in this block.
            reset();
        }
        stack_.clear();
    }
    return state_ == State::Succeeded ? &documentDictionary_ : nullptr;
}

bool TQXMLDocumentTextExtractor::parserDidStartElementAttributes(TQImporterXMLParser& parser, const QString& name,
                                                                 const TQImporterAttributes* attributes) {
    // Checked before the push: with 1000 elements open, the next start is refused and the parse
    // stops.
    if (stack_.size() >= kMaximumDepth) return parser.setError(TQImporterBadDocumentStructureError);
    static const TQImporterAction kNoAction;
    const auto& table = scheme();
    const auto it = table.find(name);
    const TQImporterAction* action = it == table.end() ? &kNoAction : &it->second;
    // Pushed for every element, unknown ones too, so that each end pops its own entry. An unknown
    // element inside a c hides the c's action: its text is dropped, and text after its end goes to
    // the main text again.
    stack_.push_back(action);
    // Once the setup element is open every element below it counts, whatever its name, so the
    // depth returns to 0 only at the setup's own end. This comes before the format check, so a
    // setup inside a style is still read.
    if (setupDepth_ > 0 || name == QLatin1String("auto-title-setup")) {
        ++setupDepth_;
        setup_.start(name, attributes);
    }
    // Raised before the check below, so a style's own start already has no effect on the text. The
    // document-text counter also moves before that check, matching the end handler, or the two
    // would drift apart.
    if (action->holdsFormatText) ++formatDepth_;
    if (name == QLatin1String("document-text")) ++documentTextDepth_;
    if (formatDepth_ > 0) return true;
    if (!action->addCharacterAtStart.isEmpty()) appendToMain(action->addCharacterAtStart);
    // Each start adds a string, even if no text follows, so an empty variable keeps its place and
    // the ones after it do not shift.
    if (!action->setCharactersArray.isEmpty()) documentDictionary_.lists[action->setCharactersArray].emplace_back();
    // An autotitle of the document text is numbered once the setup is known.
    if (name == QLatin1String("autotitle") && documentTextDepth_ > 0) {
        // A missing attribute, a null attribute list and text that is no number all give 0; " 2 "
        // gives 2.
        const auto integer = [attributes](const QString& key) {
            const auto found = attributes ? attributes->find(key) : TQImporterAttributes::const_iterator();
            return attributes && found != attributes->end() ? found->second.trimmed().toLongLong() : 0;
        };
        // An end of -1 marks the title as still open. With 12 units in the main text, the title
        // "Intro" gets start 12 and, at its end, end 17.
        autotitles_.push_back({.level = integer(QStringLiteral("level")),
                               .index = integer(QStringLiteral("index")),
                               .start = mainText_->size(),
                               .end = -1});
    }
    return true;
}

bool TQXMLDocumentTextExtractor::parserDidEndElement(TQImporterXMLParser&, const QString& name) {
    if (stack_.empty()) return true;
    const TQImporterAction* action = stack_.back();
    if (setupDepth_ > 0) {
        setup_.end(name);
        --setupDepth_;
    }
    if (name == QLatin1String("document-text") && documentTextDepth_ > 0) --documentTextDepth_;
    // Still true to the state at the element's start: a style's own end is handled before
    // formatDepth_ drops, so it adds nothing.
    if (formatDepth_ == 0) {
        // Noted before the line feed is added, so the title's range leaves it out. The test for an
        // open end keeps a title outside the document text, which was not recorded, from changing
        // the last recorded one.
        if (name == QLatin1String("autotitle") && !autotitles_.empty() && autotitles_.back().end < 0)
            autotitles_.back().end = mainText_->size();
        if (action->addReturn) appendToMain(u"\n");
        if (!action->addCharacter.isEmpty()) appendToMain(action->addCharacter);
    }
    if (action->holdsFormatText) --formatDepth_;
    stack_.pop_back();
    return true;
}

bool TQXMLDocumentTextExtractor::parserFoundCharacters(TQImporterXMLParser&, const QString& text) {
    if (stack_.empty()) return true;
    // The setup receives its text even inside a style, as it does its starts and ends.
    if (setupDepth_ > 0) setup_.characters(text);
    if (formatDepth_ > 0) return true;
    const TQImporterAction* action = stack_.back();
    // One target per text, the main text first. Each branch appends, so text arriving in pieces is
    // joined, and two keywords elements "a" and "b" give "ab" with nothing between them.
    if (action->addCharactersToMain) {
        appendToMain(text);
    } else if (!action->setCharactersKey.isEmpty()) {
        TQImporterAppendLimited(documentDictionary_.strings[action->setCharactersKey], text,
                                kMaxIndexedAttributeLength);
    } else if (!action->setCharactersArray.isEmpty()) {
        std::vector<QString>& list = documentDictionary_.lists[action->setCharactersArray];
        // The last string is the one added by the latest variable start.
        if (!list.empty()) TQImporterAppendLimited(list.back(), text, kMaxIndexedAttributeLength);
    }
    return true;
}

// Every addition made during the parse passes through here, so the limit holds throughout. Text
// past it is dropped without stopping the parse, which lets later variables and the setup still be
// collected.
void TQXMLDocumentTextExtractor::appendToMain(QStringView text) {
    TQImporterAppendLimited(*mainText_, text, kMaxIndexedTextLength);
}

// Answers true so that the parse goes on; like the two handlers below, it adds nothing to the
// result.
bool TQXMLDocumentTextExtractor::parserFoundCDATA(TQImporterXMLParser&, const QByteArray&) { return true; }

bool TQXMLDocumentTextExtractor::parserFoundComment(TQImporterXMLParser&, const QString&) { return true; }

bool TQXMLDocumentTextExtractor::parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser&, const QString&,
                                                                                   const QString&) {
    return true;
}

}  // namespace kavrit::importer
