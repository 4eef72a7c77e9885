/*
 * Works in two phases that share the members: initWithFileWrapper picks the source of the XML and
 * builds a parser over it, then unarchiveRootObject runs that parser with the unarchiver as its
 * delegate. Start events move state_ forward and let a builder attach a reader; the matching end
 * event asks that reader for its object, which goes into pooledObjects_ or rootObject_. While they
 * work, readers call back for pooled objects and binary files. Failures met before the parse wait
 * in xmlError_ and damaged binary files in binaryError_, and unarchiveRootObject turns both into
 * error_. Limits and budget must be set before the first phase, the root builder before the
 * second.
 */
#include "base/archive/TQXMLUnarchiver.h"

#include "base/Log.h"
#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLDummyTagBuilder.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQNSDataZip.h"

#include "platform/foundation/ScopeGuard.h"

#include <QStringList>

#include <algorithm>
#include <new>

namespace kavrit {

namespace {

const QString kMainXMLName = QStringLiteral("main.xml");
const QString kMainXMLGzName = QStringLiteral("main.xml.gz");
constexpr std::int64_t kParserDelegateAborted = 22;

// A version attribute read as an integer; 0 when absent.
std::uint64_t versionAttribute(const Dictionary* attributes, const QString& name) {
    // If the text gives a negative number, the cast wraps it to a huge unsigned one, so a
    // compatibility version of -1 is refused as too new rather than accepted.
    if (!attributes) return 0;
    const auto* value = attributes->valueForKey<String>(name);
    return value ? static_cast<std::uint64_t>(TQStringIntegerValue(value->string())) : 0;
}

// The domain is compared as well as the code, because code 22 could mean something else in another
// domain.
bool isDelegateAborted(const Error& error) {
    return error.domain() == TQXMLParserErrorDomain && error.code() == kParserDelegateAborted;
}

// The text goes in twice, as the error's own text and as its localized failure reason. The zip
// failure key is added just for zip failures, so its absence means no.
Error fileReadError(std::int64_t code, const QString& path, const QString& text, bool zipFailure = false) {
    auto info = Dictionary::make();
    info->setObjectForKey(box(path), QStringLiteral("NSFilePath"));
    info->setObjectForKey(box(text), kLocalizedFailureReasonErrorKey);
    if (zipFailure) info->setObjectForKey(boxBool(true), kTQXMLUnarchiverZipFailureKey);
    return Error(FileWrapper::kErrorDomain, code, text, info);
}

// The main XML of a zipped package, expanded as the parser reads it.
class ZipEntryInput final : public TQXMLInput {
public:
    explicit ZipEntryInput(std::unique_ptr<TQZipEntryStream> stream) : stream_(std::move(stream)) {}
    bool rewind() override { return stream_->rewind(); }
    std::int64_t read(char* to, std::int64_t most) override { return stream_->read(to, most); }
    // The pointer stays owned by this input, so it is valid no longer than the parser that the
    // input is moved into.
    const TQZipEntryStream* stream() const { return stream_.get(); }

private:
    std::unique_ptr<TQZipEntryStream> stream_;
};

// Tests the signature of a zip local file header. A zip without entries starts with other bytes,
// so it is taken for XML text.
bool isZip(const QByteArray& data) { return data.startsWith(QByteArray("PK\x03\x04", 4)); }

// The file name without its last extension, and the extension; a leading full stop starts no
// extension.
std::pair<QString, QString> splitExtension(const QString& name) {
    // "a.tar.gz" gives "a.tar" and "gz"; "a." gives "a" and an empty extension; ".png" has its dot
    // at 0 and comes back whole, as does a name without a dot.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

}  // namespace

QString TQXMLUnarchiver::stringFromErrorCode(std::int64_t code) {
    switch (code) {
    case kBadDocumentStructure: return QStringLiteral("Bad document structure");
    case kIncompatibleFormatVersion: return QStringLiteral("Incompatible format version");
    case kMissingPooledObjectID: return QStringLiteral("Missing id for pooled object");
    case kPooledObjectNotFound: return QStringLiteral("Pooled object not found");
    default: return QString();
    }
}

TQXMLUnarchiver::TQXMLUnarchiver() = default;
TQXMLUnarchiver::~TQXMLUnarchiver() = default;

// Nothing is reported from here: a failure to get at the XML is kept in xmlError_, and a parser is
// made all the same, over empty XML.
void TQXMLUnarchiver::initWithFileWrapper(Ref<const FileWrapper> wrapper) {
    fileWrapper_ = std::move(wrapper);
    xmlError_ = Error();
    zip_.clear();
    keptBinaries_.clear();
    pooledBuilders_.clear();
    binaryFolders_.clear();
    pooledObjects_.clear();
    binaryObjects_.clear();
    didLoadBinaries_ = false;
    state_ = kBeforeArchive;
    // Must come before the wrapper is read, since the registered folder names decide which zip
    // entries stay compressed. Being virtual, it is called here rather than in the constructor,
    // where a subclass's override would not be reached.
    registerBuildersAndFolders();
    QByteArray xml;
    std::unique_ptr<ZipEntryInput> input;
    if (fileWrapper_ && fileWrapper_->isRegularFile() && isZip(fileWrapper_->regularFileContents())) {
        // A zipped package: the other files unzipped, "main.xml" expanded as it is parsed. The
        // entries take from a budget of their own, as when the package is unzipped first.
        try {
            // The total is copied into a new budget, so unzipping takes nothing from
            // decodeBudget_; without a document budget the default document total applies.
            const Ref<DecodeBudget> entries =
                makeRef<DecodeBudget>(decodeBudget_ ? decodeBudget_->total() : DecodeBudget::forDocument()->total());
            const QByteArray& zip = fileWrapper_->regularFileContents();
            TQUnzippedPackage package = unzipPackageStreamingFile(
                *fileWrapper_, kMainXMLName,
                {.perFile = readLimits_.perFile, .total = readLimits_.total, .budget = entries.get()},
                QStringList(binaryFolders_.begin(), binaryFolders_.end()));
            // Copied before fileWrapper_ is replaced, since `zip` may refer into the old wrapper.
            // The kept entries are expanded from these bytes later, and QByteArray shares them
            // rather than duplicating them.
            zip_ = zip;
            keptBinaries_ = std::move(package.kept);
            fileWrapper_ = std::move(package.folder);
            // If no main XML was streamed, input stays null and the unzipped folder is searched
            // below, where a "main.xml.gz" can still be found.
            if (package.streamed) input = std::make_unique<ZipEntryInput>(std::move(package.streamed));
        } catch (const Exception& e) {
            // With no wrapper the branches below are all passed over, and xmlError_ is what the
            // later parse reports.
            fileWrapper_ = nullptr;
            xmlError_ = fileReadError(FileWrapper::kFileReadUnknownError, kMainXMLName,
                                      QStringLiteral("not a readable zipped package (%1)").arg(e.reason()), true);
        }
    }
    // Tested first because fileWrapper_ now holds the unzipped folder, which would otherwise be
    // searched for a main XML that is being streamed.
    if (input) {
        // Read from the stream below.
    } else if (fileWrapper_ && fileWrapper_->isRegularFile()) {
        xml = fileWrapper_->regularFileContents();
    } else if (fileWrapper_ && fileWrapper_->isDirectory()) {
        const Ref<FileWrapper> main = fileWrapper_->fileWrapperNamed(kMainXMLName);
        const Ref<FileWrapper> gz = fileWrapper_->fileWrapperNamed(kMainXMLGzName);
        // A regular "main.xml" wins when both are present; the compressed one is then not expanded
        // at all.
        if (main && main->isRegularFile()) {
            xml = main->regularFileContents();
        } else if (gz && gz->isRegularFile()) {
            // Expanded no further than a "main.xml" could be read, the parser would read or the
            // document's budget holds.
            std::int64_t most = std::min(readLimits_.perFile, std::int64_t(TQXMLParserImp::kDefaultMaximumLength));
            // The smallest bound wins: a per-file limit of 1000, a parser maximum of 800 and 300
            // bytes left in the budget would give 300. A negative result is raised to 0 below.
            if (decodeBudget_) most = std::min(most, decodeBudget_->remaining());
            const qsizetype limit = qsizetype(std::max<std::int64_t>(most, 0));
            TQGzipExpandFailure failure = TQGzipExpandFailure::None;
            const auto expanded = gzip_expand(gz->regularFileContents(), limit, &failure);
            // The true size is known only after expansion, so the budget is charged here. A
            // refusal names the budget's total, whereas an expansion cut short below names the
            // limit.
            if (expanded && decodeBudget_ && !decodeBudget_->take(expanded->size())) {
                xmlError_ = fileReadError(FileWrapper::kFileReadTooLargeError, kMainXMLGzName,
                                          QStringLiteral("Could not read \"%1\": the document holds more than %2 "
                                                         "bytes")
                                              .arg(kMainXMLGzName)
                                              .arg(decodeBudget_->total()));
            } else if (expanded) {
                xml = *expanded;
            } else if (failure == TQGzipExpandFailure::TooLarge) {
                xmlError_ = fileReadError(FileWrapper::kFileReadTooLargeError, kMainXMLGzName,
                                          QStringLiteral("Could not read \"%1\": it expands to more than %2 bytes")
                                              .arg(kMainXMLGzName)
                                              .arg(limit));
            } else {
                // No xmlError_ is set here, so the parser is given empty XML.
                TQLog_imp(1, QStringLiteral("TQXMLUnarchiver: %1 cannot be expanded"), kMainXMLGzName);
            }
        }
    }
    // Taken before input is moved into the parser, which leaves input null. The pointer is kept to
    // learn the zip failure if the parser later reports that its input failed.
    mainXMLStream_ = input ? input->stream() : nullptr;
    parser_ =
        input ? std::make_unique<TQXMLParserImp>(std::move(input)) : std::make_unique<TQXMLParserImp>(std::move(xml));
    // The parser is handed plain pointers to this unarchiver and to the budget. A budget set after
    // this point does not reach it.
    parser_->setContext(this);
    parser_->setDecodeBudget(decodeBudget_.get());
}

void TQXMLUnarchiver::registerPooledBuilderForTag(Ref<TQXMLObjectBuilding> builder, const QString& tag) {
    // A null builder registers nothing, so elements of that tag are skipped like those of an
    // unregistered tag.
    if (builder) pooledBuilders_.insert(tag, std::move(builder));
}

void TQXMLUnarchiver::registerBinaryFolder(const QString& folder) {
    // A repeated folder keeps its first position. The order matters, because loadBinaries lets a
    // later folder replace entries of the same base name.
    if (std::find(binaryFolders_.begin(), binaryFolders_.end(), folder) == binaryFolders_.end())
        binaryFolders_.push_back(folder);
}

Ref<const FileWrapper> TQXMLUnarchiver::fileWrapperWithFileWrapperData(const QByteArray& data) {
    try {
        // Two failures end in null: an exception from unzipping, and a result that is not a
        // folder.
        Ref<const FileWrapper> folder = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(data));
        if (folder && folder->isDirectory()) return folder;
    } catch (const Exception& e) {
        TQLog_imp(1, "TQXMLUnarchiver: file-wrapper data not read: %1", e.reason());
        return {};
    }
    TQLog_imp(1, "TQXMLUnarchiver: file-wrapper data not read");
    return {};
}

ObjectRef TQXMLUnarchiver::legacyRootObject(const QByteArray& data, TQXMLUnarchiverEnvironment* environment,
                                            const TQTypedStreamClassRegistry& registry) {
    if (environment) environment->unarchiveWrapperStart();
    // Runs on every way out, also when decoding throws, so the environment's start and end stay
    // paired.
    const ScopeExit end([environment] {
        if (environment) environment->unarchiveWrapperEnd();
    });
    Error error;
    ObjectRef root = TQTypedStreamUnarchiver::unarchiveObjectWithData(data, registry, &error);
    // A null root with error code 0 is returned without a log line.
    if (!root && error.code() != 0) TQLog_imp(1, "TQXMLUnarchiver: legacy data not read: %1", error.text());
    return root;
}

ObjectRef TQXMLUnarchiver::unarchiveInEnvironment(TQXMLUnarchiverEnvironment* environment,
                                                  std::int64_t* formatVersionDelta, Error* error) {
    ObjectRef root;
    {
        // The inner block closes the environment's bracket before the delta and the error are
        // stored, so unarchiveWrapperEnd runs while the caller's variables are still untouched.
        if (environment) environment->unarchiveWrapperStart();
        const ScopeExit end([environment] {
            if (environment) environment->unarchiveWrapperEnd();
        });
        root = unarchiveRootObject();
    }
    if (formatVersionDelta) *formatVersionDelta = formatVersionDelta_;
    if (error) *error = error_;
    return root;
}

ObjectRef TQXMLUnarchiver::unarchiveRootObject() {
    // Clears what an earlier parse left behind. The wrapper, the registered builders and folders
    // and xmlError_ belong to initWithFileWrapper and are kept.
    formatVersionDelta_ = 0;
    error_ = Error();
    pooledObjects_.clear();
    binaryObjects_.clear();
    didLoadBinaries_ = false;
    rootObject_.reset();
    didReadRoot_ = false;
    rootReader_.reset();
    missingBinary_.clear();
    binaryError_ = Error();
    state_ = kBeforeArchive;
    // However the parse ends, also by an exception of any type, nothing read is kept.
    const ScopeExit forget([this] {
        // Pooled references can therefore be resolved only while the parse runs.
        pooledObjects_.clear();
        sharedAttributes_.clear();
        binaryObjects_.clear();
        currentPooledObjectID_.clear();
        pooledReader_.reset();
        rootReader_.reset();
        rootObject_.reset();
    });
    // Reported before parsing, because the parser holds empty XML in this case and its own error
    // would hide the real cause.
    if (xmlError_.isSet()) {
        error_ = xmlError_;
        return nullptr;
    }
    // There is no parser when initWithFileWrapper was never called.
    if (!parser_) {
        setErrorCode(kBadDocumentStructure);
        return nullptr;
    }
    parser_->setDelegate(this);
    bool ok;
    // Exceptions of other types pass on to the caller, after the guard above has cleared the
    // tables.
    try {
        ok = parser_->parse();
    } catch (const Exception& e) {
        // A builder refused what it was given; the archive cannot be read.
        TQLog_imp(1, QStringLiteral("TQXMLUnarchiver: %1: %2"), e.name(), e.reason());
        setErrorCode(kBadDocumentStructure);
        return nullptr;
    } catch (const std::bad_alloc&) {
        error_ = fileReadError(FileWrapper::kFileReadTooLargeError, kMainXMLName,
                               QStringLiteral("Not enough memory to read the archive"));
        return nullptr;
    }
    // Tested before `ok`, because a builder sees a damaged file merely as a null answer, and the
    // parse may then succeed or fail.
    if (binaryError_.isSet()) {
        // A binary file the document asked for is damaged: the document cannot be read whole.
        error_ = binaryError_;
        return nullptr;
    }
    if (!ok) {
        // A builder refused at the end of an element that was open when a binary file it holds
        // was found missing: the error names the file.
        const std::uint64_t refused = parser_->refusedElement();
        // If the file was found missing when 14 elements had started, a refusal by element 12 is
        // blamed on the file, since 12 must still have been open. A refusal by element 20, started
        // later, keeps the parser's own error, and so does 0.
        if (!error_.isSet() && !missingBinary_.isEmpty() && isDelegateAborted(parser_->error()) && refused != 0 &&
            refused <= missingBinaryAt_)
            error_ = missingBinaryError(missingBinary_);
        // The parser knows only that its input failed; the reason comes from the stream. This
        // replaces an error set earlier.
        if (mainXMLStream_ && parser_->error().domain() == TQXMLParserErrorDomain &&
            parser_->error().code() == TQXMLInputFailedError) {
            const TQZipFailure failure = mainXMLStream_->failure();
            error_ = fileReadError(FileWrapper::kFileReadUnknownError, kMainXMLName,
                                   QStringLiteral("Could not read \"%1\": its data in the package is damaged "
                                                  "(error = %2)")
                                       .arg(kMainXMLName)
                                       .arg(TQZipFailureNumber(failure)),
                                   true);
            return nullptr;
        }
        // Applies only when there is a document budget, whose total the text names; without one
        // the parser's own error is passed on below.
        if (decodeBudget_ && parser_->error().domain() == TQXMLParserErrorDomain &&
            parser_->error().code() == TQXMLDocumentTooLargeError) {
            error_ = fileReadError(FileWrapper::kFileReadTooLargeError, kMainXMLName,
                                   QStringLiteral("Could not read \"%1\": its text passes what the document may "
                                                  "decode (%2 bytes)")
                                       .arg(kMainXMLName)
                                       .arg(decodeBudget_->total()));
            return nullptr;
        }
        setError(parser_->error());
        return nullptr;
    }
    // The flag is needed because rootObject_ is also null when a root was read but its reader made
    // nothing.
    if (!didReadRoot_) {
        // No root element: nothing was read, which is not a document.
        setErrorCode(kBadDocumentStructure);
        return nullptr;
    }
    // The object is moved out before the guard resets rootObject_, so the caller gets it intact.
    // Null without an error means that the root element was read and gave no object.
    return std::exchange(rootObject_, ObjectRef());
}

void TQXMLUnarchiver::setError(const Error& error) {
    // After a callback refuses, the parser adds its general abort error. If kMissingPooledObjectID
    // was set first, it stays; any other parser error replaces what was there.
    if (error_.isSet() && isDelegateAborted(error)) return;
    error_ = error;
}

Error TQXMLUnarchiver::missingBinaryError(const QString& reference) const {
    QStringList folders;
    for (const QString& folder : binaryFolders_) folders << QStringLiteral("\"%1\"").arg(folder);
    // Reference and folder list go in with one arg call, so a "%2" inside the reference is left as
    // it is.
    const QString text =
        fileWrapper_ && fileWrapper_->isDirectory()
            ? QStringLiteral("The file \"%1\" is missing from the package (looked for in %2)")
                  .arg(reference, folders.isEmpty() ? QStringLiteral("no folder") : folders.join(QStringLiteral(", ")))
            : QStringLiteral("The file \"%1\" is missing: a single-file archive holds no files").arg(reference);
    return fileReadError(FileWrapper::kFileReadNoSuchFileError, reference, text);
}

void TQXMLUnarchiver::setErrorCode(std::int64_t code) {
    const QString text = stringFromErrorCode(code);
    auto info = Dictionary::make();
    info->setObjectForKey(box(text), kLocalizedFailureReasonErrorKey);
    error_ = Error(TQXMLUnarchiverErrorDomain, code, text, info);
}

// Lets a parser callback set the error and stop the parse in one return statement.
bool TQXMLUnarchiver::refuse(std::int64_t code) {
    setErrorCode(code);
    return false;
}

// ---- Context ------------------------------------------------------------------------------------

ObjectRef TQXMLUnarchiver::getPooledObjectForReference(const QString& reference) {
    if (reference.isEmpty()) return nullptr;
    // Objects enter the table at their end tag, so a reference finds those that were completed
    // earlier. One whose reader made nothing is never entered, and a reference to it fails like an
    // unknown one.
    const auto it = pooledObjects_.constFind(reference);
    if (it != pooledObjects_.cend()) return *it;
    // The builder asking here gets just a null, so the parse is stopped through the parser. The
    // later abort error does not replace the code set next.
    if (parser_) parser_->abort();
    setErrorCode(kPooledObjectNotFound);
    return nullptr;
}

Ref<const Dictionary> TQXMLUnarchiver::getBinaryObjectForReference(const QString& reference) {
    if (!didLoadBinaries_) loadBinaries();
    Ref<const Dictionary> entry = binaryObjects_.value(reference);
    // A missing file does not stop the parse, since the builder may do without it. The reference
    // and the parser's position are noted so that a later refusal can be traced to it; a further
    // missing file overwrites them.
    if (!entry && !reference.isEmpty()) {
        missingBinary_ = reference;
        missingBinaryAt_ = parser_ ? parser_->elementsStarted() : 0;
    }
    return entry;
}

void TQXMLUnarchiver::loadBinaries() {
    // Set first, so the folders are gone through once per parse, even if nothing is found.
    didLoadBinaries_ = true;
    // An unzipped package passes this test too and goes on to its kept entries; a single file has
    // no folders to look in.
    if (!fileWrapper_ || !fileWrapper_->isDirectory()) return;
    for (const QString& folderName : binaryFolders_) {
        const Ref<FileWrapper> folder = fileWrapper_->fileWrapperNamed(folderName);
        if (!folder || !folder->isDirectory()) continue;
        // Only regular files directly inside the folder: links and subfolders are never read.
        for (const auto& [name, file] : folder->fileWrappers()) {
            if (!file->isRegularFile()) continue;
            const auto [base, extension] = splitExtension(name);
            auto entry = Dictionary::make();
            entry->setObjectForKey(Data::with(file->regularFileContents()), TQXMLBinaryObjectDictObjectKey);
            entry->setObjectForKey(box(extension), TQXMLBinaryObjectDictExtensionKey);
            entry->setObjectForKey(box(folderName), TQXMLBinaryObjectDictFolderKey);
            // The key is the base name alone, without folder or extension: "a.png" and "a.jpg"
            // both enter as "a", and the one entered last is found.
            binaryObjects_.insert(base, entry);
        }
    }
    // A zipped package's, expanded now that one is asked for.
    for (const TQKeptZipEntry& kept : keptBinaries_) {
        TQZipFailure failure = TQZipFailure::None;
        const std::optional<QByteArray> data = expandKeptZipEntry(zip_, kept, &failure);
        if (!data) {
            // The first damaged file is the one reported; the loop goes on, so the remaining files
            // can still be served to builders.
            if (!binaryError_.isSet())
                binaryError_ = fileReadError(FileWrapper::kFileReadUnknownError, kept.path,
                                             QStringLiteral("Could not read \"%1\": its data in the package is "
                                                            "damaged (error = %2)")
                                                 .arg(kept.path)
                                                 .arg(TQZipFailureNumber(failure)),
                                             true);
            continue;
        }
        // For "images/a.png" the slash is at 6: the folder is "images", and "a.png" from position
        // 7 on splits into "a" and "png".
        const qsizetype slash = kept.path.indexOf(QLatin1Char('/'));
        const auto [base, extension] = splitExtension(kept.path.mid(slash + 1));
        auto entry = Dictionary::make();
        entry->setObjectForKey(Data::with(*data), TQXMLBinaryObjectDictObjectKey);
        entry->setObjectForKey(box(extension), TQXMLBinaryObjectDictExtensionKey);
        entry->setObjectForKey(box(kept.path.left(slash)), TQXMLBinaryObjectDictFolderKey);
        binaryObjects_.insert(base, entry);
    }
}

// ---- Parser events ------------------------------------------------------------------------------

bool TQXMLUnarchiver::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                      const Ref<const Dictionary>& attributes) {
    if (name == TQXMLArchiveElementTag) {
        if (state_ != kBeforeArchive) return refuse(kBadDocumentStructure);
        archiveFormatVersion_ = versionAttribute(attributes.get(), TQXMLWriterVersion);
        // Computed before the compatibility check, so the caller learns the delta even of a
        // refused archive. The unsigned difference wraps and the cast restores its sign: archive 3
        // and reader 5 give -2.
        formatVersionDelta_ = static_cast<std::int64_t>(archiveFormatVersion_ - writerVersion());
        // A newer archive is accepted as long as it declares itself readable: with reader 5,
        // writer version 7 and compatibility 5 is read with a delta of 2, while compatibility 6 is
        // refused. An absent attribute counts as 0 and passes.
        if (versionAttribute(attributes.get(), TQXMLCompatibilityVersion) > writerVersion())
            return refuse(kIncompatibleFormatVersion);
        state_ = kInArchive;
        // The hook gets an empty dictionary instead of null, so overrides need no test.
        archiveElementStart(attributes ? attributes : Ref<const Dictionary>(Dictionary::make()));
        return true;
    }
    if (name == TQXMLPooledObjectsElementTag) {
        if (state_ != kInArchive) return refuse(kBadDocumentStructure);
        state_ = kInPooledObjects;
        return true;
    }
    if (name == TQXMLRootElementTag) {
        // The pooled objects element must have ended before the root starts, even if it is empty,
        // so that references in the root find their objects.
        if (state_ != kAfterPooledObjects) return refuse(kBadDocumentStructure);
        // Leaving kAfterPooledObjects also makes a second root element fail the test above.
        state_ = kInPooledObjects;
        // Without a root builder the root's content is skipped.
        if (!rootObjectBuilder_) rootObjectBuilder_ = TQXMLNullBuilder::builder();
        rootReader_ = rootObjectBuilder_->attachToParserAttributes(parser, attributes);
        return true;
    }
    if (state_ == kInPooledObjects) {
        const auto* ref = attributes ? attributes->valueForKey<String>(TQXMLPooledObjectIDAttribute) : nullptr;
        // The id is required even for a tag nobody registered, whose content would be skipped.
        if (!ref) return refuse(kMissingPooledObjectID);
        currentPooledObjectID_ = ref->string();
        auto it = pooledBuilders_.find(name);
        // The null builder is entered under the tag, so further elements of that tag find it
        // directly.
        if (it == pooledBuilders_.end()) it = pooledBuilders_.insert(name, TQXMLNullBuilder::builder());
        state_ = kInPooledObject;
        pooledReader_ = (*it)->attachToParserAttributes(parser, attributes);
        return true;
    }
    return true;
}

bool TQXMLUnarchiver::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (name == TQXMLPooledObjectsElementTag) {
        state_ = kAfterPooledObjects;
        return true;
    }
    if (name == TQXMLRootElementTag) {
        // Without a reader didReadRoot_ stays false, and the archive fails as a bad structure.
        if (!rootReader_) return true;
        // The member is emptied before makeObject runs, so the reader is released even if that
        // throws. The unarchiver is passed as the context for resolving references.
        ObjectRef root = std::exchange(rootReader_, nullptr)->makeObject(this);
        rootObject_ = isNull(root) ? ObjectRef() : std::move(root);
        didReadRoot_ = true;
        state_ = kAfterRoot;
        return true;
    }
    // No depth is counted: in this state an end event with a name other than the two above is
    // taken as the end of the pooled object itself.
    if (state_ == kInPooledObject) {
        ObjectRef object = pooledReader_ ? std::exchange(pooledReader_, nullptr)->makeObject(this) : ObjectRef();
        // A null object is not entered. If an id occurs twice, the later object replaces the
        // earlier one for the references that follow.
        if (object && !isNull(object)) pooledObjects_.insert(currentPooledObjectID_, std::move(object));
        currentPooledObjectID_.clear();
        state_ = kInPooledObjects;
        return true;
    }
    if (name == TQXMLArchiveElementTag) {
        // After a complete read state() thus answers kBeforeArchive again, not kAfterRoot.
        state_ = kBeforeArchive;
        archiveElementEnd();
        return true;
    }
    return true;
}

}  // namespace kavrit
