#pragma once
// The one way kavrit-convert writes a document package: archived from the document dictionary and
// written atomically, and put in place only once the written package opens again as a document,
// so the tool never leaves a package that no tool reads. A package is one zipped file (what a user
// mails, and what the thumbnailer and the search filter take) unless the folder form is asked for.
// Also the failure every conversion of the tool raises.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

// A conversion that cannot be done: the reason in a user's words, and the exit status (1 for a
// file that cannot be read or written, 2 for a request the tool cannot carry out).
struct TQConvertFailure {
    QString reason;
    int status = 1;
};

struct TQOpenedDocument;

struct TQConvertPackageOptions {
    bool folder = false;
    // Receives the document read back, for a caller that goes on with it.
    TQOpenedDocument* readBackInto = nullptr;
    // A private package, read back and thrown away: zipped at the quickest level.
    bool scratch = false;
};

// False with the error (of archiving, writing or reading back) when nothing was put in place. The
// document is let go once archived, so it and the copy read back are never held at once.
[[nodiscard]] bool TQConvertWritePackage(Ref<Dictionary> documentDictionary, const QString& path,
                                         TQConvertPackageOptions options, Error* error);

}  // namespace kavrit
