#pragma once
// The document package: the document dictionary archived as the root object of a model-data
// archive ("main.xml" plus the folders of images, references and template information), and
// read back with the document's styles matched against a style set.
//
// The writer puts the ID of the text model's style set on the "archive" element ("style-set-id").
// The reader takes that set from the resolver and installs a document style environment on it as
// the style context of the seven style kinds while "archive" is read (on the reading thread only:
// the context is per thread). A package without the ID is archived again (which now writes the
// text model's ID) and read a second time, so that its styles are matched; a set the resolver does
// not know leaves the environment without one while reading, and it takes the text model's set
// afterwards. The environment handed out holds as private styles only those the text uses outside
// its set.

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

inline const QString kTQStyleSetIDArchiveAttribute = QStringLiteral("style-set-id");

// Failures of archiving and reading a document's content (beside those of the file system and the
// archives), a domain of their own: the document window's domain has codes of other meanings.
inline const QString kTQKavritDocumentArchiveErrorDomain = QStringLiteral("TQKavritDocumentArchiveErrorDomain");
enum : std::int64_t {
    // Inline placeholders whose object is missing: saving them would replace content by error texts.
    kTQKavritDocumentInvalidPlaceholdersError = 1,
    // The archive writer refused the content (a key that is no XML name, a reference no order
    // can satisfy).
    kTQKavritDocumentUnwritableContentError = 2,
    // A legacy single-file document whose archive holds no dictionary, or no text model.
    kTQKavritDocumentLegacyStructureError = 3,
    // A file read as one of the document's forms that does not have it, or a document without a
    // text model (TQKavritDocumentOpening.h).
    kTQKavritDocumentWrongFormError = 4,
};

class TQKavritDocumentXMLArchiver final : public TQKavritXMLArchiver {
public:
    const QString& styleSetID() const { return styleSetID_; }
    void setStyleSetID(QString styleSetID) { styleSetID_ = std::move(styleSetID); }

    // {"style-set-id": the ID} when one is set.
    Ref<const Dictionary> customArchiveAttributes() const override;

    // The package folder of a document dictionary, its style set ID that of the text model's style
    // set. Null, with the error, when the content cannot be written whole: placeholders without
    // their objects (the error names how many) or content the archive writer refuses.
    [[nodiscard]] static Ref<FileWrapper> archivedFileWrapperWithDocumentDictionary(const Dictionary& dictionary,
                                                                                    Error* error);

private:
    QString styleSetID_;
};

class TQKavritDocumentXMLUnarchiver final : public TQKavritXMLUnarchiver {
public:
    ~TQKavritDocumentXMLUnarchiver() override;

    // Made from "style-set-id" at the start of "archive"; null before, or without the ID.
    const Ref<TQDocumentStyleEnvironment>& styleEnvironment() const { return styleEnvironment_; }
    std::int32_t matchingMethod() const { return matchingMethod_; }
    void setMatchingMethod(std::int32_t method) { matchingMethod_ = method; }
    // Not retained; may be null (no set is found by ID).
    void setStyleSetResolver(const TQStyleSetResolver* resolver) { styleSetResolver_ = resolver; }
    const TQStyleSetResolver* styleSetResolver() const { return styleSetResolver_; }

    // The document dictionary of a package (folder with "main.xml" or "main.xml.gz"), read as
    // described above; the out-values (each optional) get the environment, the format version
    // delta of the last read and its error. A failed read gives null and the reader's error.
    [[nodiscard]] static Ref<Dictionary> unarchivedRootObjectWithFileWrapper(
        Ref<const FileWrapper> wrapper, std::int32_t matchingMethod, std::int64_t* formatVersionDelta,
        Ref<TQDocumentStyleEnvironment>* styleEnvironment, const TQStyleSetResolver* styleSetResolver, Error* error);

protected:
    void archiveElementStart(const Ref<const Dictionary>& attributes) override;
    void archiveElementEnd() override;

private:
    void uninstall();

    Ref<TQDocumentStyleEnvironment> styleEnvironment_;
    std::int32_t matchingMethod_ = 0;
    const TQStyleSetResolver* styleSetResolver_ = nullptr;
    bool installed_ = false;
};

}  // namespace kavrit
