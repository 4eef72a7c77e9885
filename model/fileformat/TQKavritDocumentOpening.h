#pragma once
// The package branch of the one opener (openKavritDocument, interchange/open): the forms a file
// may have, what its content shows of the program's own forms, and the reading of those four: a
// package folder, a zipped package (handed to the unarchiver whole, which inflates its main XML as
// it parses it; its pictures and other binary files expanded only once one is asked for, within
// the unzipping limits), a lone "main.xml.gz" or "main.xml" file, and a legacy single-file
// document (its dictionary archived as a package and read as one, so that its styles are matched
// as a package's are).
//
// Failures: content that is not of the form given, or a document without a text model, give
// false with the reader's error and leave *document without a dictionary. Stateless; on the
// calling thread; the program's start-up must have run.

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentStyleEnvironment.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

// The forms of a file the program reads: the four of its own documents (read here), then those
// the opener imports into its import template.
enum class TQKavritDocumentForm {
    packageFolder,
    zippedPackage,
    mainFile,
    legacyFile,
    rtf,
    rtfd,
    docx,
    opml,
    html,
    plainText,
    wordBinary,
};
// The four forms read here.
bool TQIsKavritPackageForm(TQKavritDocumentForm form);

// A document read: its dictionary, its text model, its paper size (the document setup's, the
// print settings' when the setup's was synthesised, else A4), its form, whether it opens as a
// template (told by the file's name or the caller: content cannot tell), the style environment
// its styles were read in and how many format versions newer its writer was.
struct TQOpenedDocument {
    Ref<Dictionary> dictionary;
    Ref<TQTextModel> textModel;
    Size paperSize{595, 842};
    TQKavritDocumentForm form = TQKavritDocumentForm::legacyFile;
    bool isTemplate = false;
    Ref<TQDocumentStyleEnvironment> styleEnvironment;
    std::int64_t formatVersionDelta = 0;
};

// The lower-cased name of the first element of markup (XML or HTML) after a byte-order mark,
// white space, processing instructions, comments and a document type ("!doctype html" for the
// document type of HTML); empty when the data starts otherwise.
QByteArray TQMarkupRootName(const QByteArray& head);

// Which of the program's own forms the start of a file's content shows (a folder is a package
// when it holds "main.xml" or "main.xml.gz"): a zip archive (a DOCX package is a zip archive
// too: the opener tells it apart), gzip data or XML whose root is "archive", a typed stream;
// nothing for any other content.
std::optional<TQKavritDocumentForm> kavritDocumentFormOfData(const QByteArray& head);

// Reads a file of one of the four forms (the form chosen by the caller, whose content need not
// show it: the reader then fails) into *document, its form and paper size set.
[[nodiscard]] bool openKavritPackage(Ref<FileWrapper> wrapper, TQKavritDocumentForm form,
                                     const TQPackageReadOptions& options, TQOpenedDocument* document, Error* error);

// Takes the dictionary into *document with its text model and paper size; false without a text
// model.
[[nodiscard]] bool takeOpenedDocumentDictionary(Ref<Dictionary> dictionary, TQOpenedDocument* document, Error* error);

}  // namespace kavrit
