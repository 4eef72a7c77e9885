#pragma once
// Writing a document dictionary as a document package, as every program that writes documents
// does: archived by TQKavritDocumentXMLArchiver and written atomically, as one zipped file (the
// form a user mails, which the thumbnailer and the search filter take) unless the folder form is
// asked for. With readBack the written package is opened again (openKavritPackage) before it
// takes the path's place, so a package that would not read is never left; the document read back
// is kept for the caller when readBackInto is given.
//
// Failures: false with the error (of archiving, zipping, writing or reading back); what was at
// the path stays as it was. Stateless; on the calling thread; the program's start-up must have run.

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

struct TQOpenedDocument;

struct TQKavritDocumentWriteOptions {
    bool folder = false;
    bool readBack = false;
    // With readBack: receives the document read back (left empty on failure).
    TQOpenedDocument* readBackInto = nullptr;
    // Zipped at zlib's quickest level: for a package that is read once and thrown away.
    bool quickZip = false;
};

[[nodiscard]] bool writeKavritDocument(const Dictionary& documentDictionary, const QString& path,
                                       TQKavritDocumentWriteOptions options, Error* error);

// The same for a package already archived (a folder file wrapper, such as a document model's).
[[nodiscard]] bool writeKavritPackage(Ref<FileWrapper> package, const QString& path,
                                      TQKavritDocumentWriteOptions options, Error* error);

}  // namespace kavrit
