#pragma once
// Reads an XML object archive back into objects. The unarchiver takes the XML of a package folder
// ("main.xml", else "main.xml.gz" expanded), of a zipped package (its "main.xml" expanded a piece
// at a time as it is parsed, never held whole; the files of its binary folders left in the archive
// until a binary file is first asked for; its other files unzipped) or of a single file, runs the event parser with itself
// as the delegate, checks the archive's versions, reads every pooled object with the builder
// registered for its tag (outside input never chooses a class: an unregistered tag is skipped),
// gives the content of "root" to the caller's root builder, and serves the builders as their
// context: pooled objects by reference, binary files by reference (from the registered folders of
// the package only, loaded on first demand), the archive's format version and the wish for unique
// objects. A subclass registers the builders and folders and states its own format version.
//
// What is read stays bounded: "main.xml.gz" is expanded no further than a "main.xml" could be
// read (the per-file limit of ReadLimits.h), a larger one fails with the file wrapper's
// kFileReadTooLargeError, and running out of memory while parsing fails the same way. When a
// builder refuses at the end of an element holding a reference to a binary file that was missing,
// the error names that file (kFileReadNoSuchFileError, NSFilePath the reference) instead of the
// parser's "Delegate aborted".

#include "base/archive/TQArchiveLegacyClasses.h"
#include "base/archive/TQXMLUnarchiverEnvironment.h"
#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"
#include "base/xml/TQXMLObjectBuilding.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kavrit {

class TQXMLParserImp;
class TQZipEntryStream;

inline const QString TQXMLUnarchiverErrorDomain = QStringLiteral("TQXMLUnarchiverErrorDomain");
// In the user info of the error of a zipped package that does not unzip within the limits, or
// whose main XML's zipped data is damaged: yes.
inline const QString kTQXMLUnarchiverZipFailureKey = QStringLiteral("TQZipFailure");

class TQXMLUnarchiver : public TQEXMParserDelegate, public TQKavritObjectBuildingParserContext {
public:
    // Error codes of TQXMLUnarchiverErrorDomain (stringFromErrorCode gives their texts).
    enum ErrorCode : std::int64_t {
        kBadDocumentStructure = 0,       // "Bad document structure"
        kIncompatibleFormatVersion = 1,  // "Incompatible format version"
        kMissingPooledObjectID = 2,      // "Missing id for pooled object"
        kPooledObjectNotFound = 3,       // "Pooled object not found"
    };
    // Reader states.
    enum State : std::int32_t {
        kBeforeArchive = 0,
        kInArchive = 1,
        kInPooledObjects = 2,
        kInPooledObject = 3,
        kAfterPooledObjects = 4,
        kAfterRoot = 6,
    };

    static QString stringFromErrorCode(std::int64_t code);

    // Make one with makeWithFileWrapper (or construct and call initWithFileWrapper once).
    TQXMLUnarchiver();
    ~TQXMLUnarchiver() override;
    TQXMLUnarchiver(const TQXMLUnarchiver&) = delete;
    TQXMLUnarchiver& operator=(const TQXMLUnarchiver&) = delete;

    // Chooses the XML, makes the parser and the empty tables, sets state 0 and calls
    // registerBuildersAndFolders. A wrapper without XML (or whose "main.xml.gz" cannot be
    // expanded) reads as a document without a root.
    void initWithFileWrapper(Ref<const FileWrapper> wrapper);

    // An unarchiver of class U over the wrapper, initialised.
    template <class U = TQXMLUnarchiver, class... Args>
    static std::unique_ptr<U> makeWithFileWrapper(Ref<const FileWrapper> wrapper, Args&&... args) {
        std::unique_ptr<U> u(new U(std::forward<Args>(args)...));
        u->initWithFileWrapper(std::move(wrapper));
        return u;
    }

    // Reads the archive with an unarchiver of class U: the environment (may be null) gets
    // unarchiveWrapperStart before and unarchiveWrapperEnd after; the delta and the error (each
    // optional) are stored. Answers the root object, or null.
    template <class U = TQXMLUnarchiver>
    [[nodiscard]] static ObjectRef
    unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError(
        Ref<const FileWrapper> wrapper, Ref<TQXMLObjectBuilding> rootBuilder, TQXMLUnarchiverEnvironment* environment,
        std::int64_t* formatVersionDelta, bool wantsUniqueObjects, Error* error) {
        if (error) *error = Error();
        std::unique_ptr<U> u = makeWithFileWrapper<U>(std::move(wrapper));
        u->setWantsUniqueObjects(wantsUniqueObjects);
        u->setRootBuilder(std::move(rootBuilder));
        return u->unarchiveInEnvironment(environment, formatVersionDelta, error);
    }
    template <class U = TQXMLUnarchiver>
    [[nodiscard]] static ObjectRef unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        Ref<const FileWrapper> wrapper, Ref<TQXMLObjectBuilding> rootBuilder, TQXMLUnarchiverEnvironment* environment) {
        return unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<U>(
            std::move(wrapper), std::move(rootBuilder), environment, nullptr, false, nullptr);
    }

    // The file-wrapper data form: the package folder zipped into one block of data. Data that
    // does not unzip reads as nothing (logged).
    template <class U = TQXMLUnarchiver>
    [[nodiscard]] static ObjectRef unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment(
        const QByteArray& data, Ref<TQXMLObjectBuilding> rootBuilder, TQXMLUnarchiverEnvironment* environment) {
        Ref<const FileWrapper> wrapper = fileWrapperWithFileWrapperData(data);
        if (!wrapper) return {};
        return unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<U>(std::move(wrapper), std::move(rootBuilder),
                                                                            environment);
    }
    // Data of the legacy single-file form (a typed stream, decoded with the registry's classes,
    // inside the environment's brackets; the decoded object is the answer) or file-wrapper data
    // as above. A typed stream that fails reads as nothing (logged); so does a file wrapper
    // written as a typed stream, whose layout is not known.
    template <class U = TQXMLUnarchiver>
    [[nodiscard]] static ObjectRef unarchivedRootObjectWithLegacyOrFileWrapperDataRootBuilderEnvironment(
        const QByteArray& data, Ref<TQXMLObjectBuilding> rootBuilder, TQXMLUnarchiverEnvironment* environment,
        const TQTypedStreamClassRegistry& registry = TQArchiveLegacyClasses()) {
        if (TQTypedStreamUnarchiver::isTypedStream(data)) return legacyRootObject(data, environment, registry);
        return unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<U>(data, std::move(rootBuilder),
                                                                                environment);
    }
    // The folder of file-wrapper data, or null (logged).
    static Ref<const FileWrapper> fileWrapperWithFileWrapperData(const QByteArray& data);
    static ObjectRef legacyRootObject(const QByteArray& data, TQXMLUnarchiverEnvironment* environment,
                                      const TQTypedStreamClassRegistry& registry);

    // Parses and answers the root object, or null (with error() set when the archive is bad).
    [[nodiscard]] ObjectRef unarchiveRootObject();

    // ---- Configuration ----
    // Limits on what is read from the wrapper, given before initWithFileWrapper: "main.xml.gz" is
    // expanded no further than the per-file limit (nor than the parser reads).
    void setReadLimits(const ReadLimits& limits) { readLimits_ = limits; }
    const ReadLimits& readLimits() const { return readLimits_; }
    // The document's decode budget, given before initWithFileWrapper: the expansion of
    // "main.xml.gz", the text of the XML, nested file-wrapper data and what builders decode later
    // (pictures, through decodeBudget()) are taken from it. None by default.
    void setDecodeBudget(Ref<DecodeBudget> budget) {
        decodeBudget_ = std::move(budget);
        readLimits_.budget = decodeBudget_.get();
    }
    void registerPooledBuilderForTag(Ref<TQXMLObjectBuilding> builder, const QString& tag);
    // The same for a class adopting TQXMLPooledObjectCoding (its builder and tag).
    template <class T>
    void registerPooledClass() {
        registerPooledBuilderForTag(T::pooledObjectXMLBuilder(), T::pooledObjectTag());
    }
    // A folder of the package that holds binary files (searched in registration order).
    void registerBinaryFolder(const QString& folder);
    void setRootBuilder(Ref<TQXMLObjectBuilding> builder) { rootObjectBuilder_ = std::move(builder); }
    void setWantsUniqueObjects(bool flag) { wantsUniqueObjects_ = flag; }

    // The reader's own format version, which the archive's versions are compared with (a
    // subclass states its own; the base answers 0).
    virtual std::uint64_t writerVersion() const { return 0; }

    // ---- Results ----
    // The archive's writer version minus writerVersion(), after unarchiving.
    std::int64_t formatVersionDelta() const { return formatVersionDelta_; }
    const Error& error() const { return error_; }
    State state() const { return state_; }
    // The parser over the XML (limits can be set on it before unarchiving); null before init.
    TQXMLParserImp* parser() const { return parser_.get(); }

    // Keeps an error already set when the new one is the parser's "Delegate aborted" (22).
    void setError(const Error& error);
    void setErrorCode(std::int64_t code);

    // ---- TQKavritObjectBuildingParserContext ----
    // An empty reference answers null; an unread reference aborts the parse with error 3.
    ObjectRef getPooledObjectForReference(const QString& reference) override;
    // {"object": data, "extension": text, "folder": the folder's name} of the file
    // "reference.extension" in a registered folder, or null.
    Ref<const Dictionary> getBinaryObjectForReference(const QString& reference) override;
    std::uint64_t archiveFormatVersion() const override { return archiveFormatVersion_; }
    bool wantsUniqueObjects() const override { return wantsUniqueObjects_; }
    DecodeBudget* decodeBudget() const override { return decodeBudget_.get(); }
    // The last few hundred distinct dictionaries made, for the parse.
    AttributesSharing* sharedAttributes() override { return &sharedAttributes_; }
    // Enters the regular files of the registered folders (once per unarchiver).
    void loadBinaries();

    // ---- TQEXMParserDelegate ----
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

protected:
    // Hooks of subclasses.
    // Called by initWithFileWrapper before the wrapper is read: registers the pooled builders and
    // binary folders.
    virtual void registerBuildersAndFolders() {}
    // The archive element has started and passed the version check.
    virtual void archiveElementStart(const Ref<const Dictionary>& attributes) { (void)attributes; }
    virtual void archiveElementEnd() {}

private:
    [[nodiscard]] ObjectRef unarchiveInEnvironment(TQXMLUnarchiverEnvironment* environment,
                                                   std::int64_t* formatVersionDelta, Error* error);
    [[nodiscard]] bool refuse(std::int64_t code);
    Error missingBinaryError(const QString& reference) const;

    Ref<const FileWrapper> fileWrapper_;
    std::unique_ptr<TQXMLParserImp> parser_;
    // The zipped package's main XML the parser reads from, or null.
    const TQZipEntryStream* mainXMLStream_ = nullptr;
    // A zipped package's bytes and the files of its binary folders left in them.
    QByteArray zip_;
    std::vector<TQKeptZipEntry> keptBinaries_;
    // Why a kept binary file could not be expanded: the read fails with it.
    Error binaryError_;
    ObjectRef rootObject_;
    Ref<TQXMLObjectBuilding> rootObjectBuilder_;
    State state_ = kBeforeArchive;
    TQXMLBuilderMap pooledBuilders_;
    std::vector<QString> binaryFolders_;
    QHash<QString, ObjectRef> pooledObjects_;
    AttributesSharing sharedAttributes_{256};
    QString currentPooledObjectID_;
    // The readers of the pooled object and of the root being read.
    std::unique_ptr<TQXMLElementReader> pooledReader_;
    std::unique_ptr<TQXMLElementReader> rootReader_;
    QHash<QString, Ref<const Dictionary>> binaryObjects_;
    bool didLoadBinaries_ = false;
    bool didReadRoot_ = false;
    std::uint64_t archiveFormatVersion_ = 0;
    bool wantsUniqueObjects_ = false;
    std::int64_t formatVersionDelta_ = 0;
    Error error_;
    ReadLimits readLimits_;
    Ref<DecodeBudget> decodeBudget_;
    // Why the XML could not be taken from the wrapper (it expands too far), reported by the parse.
    Error xmlError_;
    // The last binary reference that found no file, and the parser's elementsStarted() then.
    QString missingBinary_;
    std::uint64_t missingBinaryAt_ = 0;
};

}  // namespace kavrit
