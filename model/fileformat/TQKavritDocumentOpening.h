#pragma once
// Opening a document file for layout, as the drawing tools and the preview plug-in do: a document
// package (a folder, a zipped package read in memory within the unzipping limits, or a lone
// "main.xml.gz" or "main.xml" file) or, for any other content, a legacy single-file document. The
// form is told by content (folder, zip, gzip or XML signature), never by the file's name.
//
// Failures: a path that cannot be read, content that is none of these, or a document without a
// text model give false with the reason (the path first) and leave *document empty. Stateless; on
// the calling thread; the program's start-up must have run.

#include "model/content/TQTextModel.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

// What the content of a document file showed it to be.
enum class TQKavritDocumentForm { packageFolder, zippedPackage, mainFile, legacyFile };

// A document read for layout: its dictionary, its text model, its paper size (the document
// setup's, the print settings' when the setup's was synthesised, else A4) and its form.
struct TQOpenedDocument {
    Ref<Dictionary> dictionary;
    Ref<TQTextModel> textModel;
    Size paperSize{595, 842};
    TQKavritDocumentForm form = TQKavritDocumentForm::legacyFile;
};

inline const QString kTQKavritDocumentOpeningErrorDomain = QStringLiteral("TQKavritDocumentOpening");

[[nodiscard]] bool openKavritDocument(const QString& path, TQOpenedDocument* document, Error* error);

}  // namespace kavrit
