#pragma once
// The one opener of a document file, for the document window, the tools and the preview plug-in
// alike: every form the program reads, told by the file's content first and by its extension (or
// the form the caller declares in its place) only where the content does not tell.
//
// The content tells: a folder holding "main.xml" or "main.xml.gz" (a package folder) or
// "TXT.rtf" (RTFD); a zip archive holding "main.xml" or "main.xml.gz" (a zipped package) or
// "[Content_Types].xml", "_rels/.rels" or "word/document.xml" (DOCX); gzip data (a lone
// "main.xml.gz"); a typed stream (a legacy single-file document); the compound file of Word's
// binary format; "{\rtf" after white space (RTF); markup whose root is "archive" (a lone
// "main.xml"), "opml" (OPML) or "html" or HTML's document type (HTML). Any other content is text
// (no NUL bytes or other control characters but tab, line ends, form feed and escape, or UTF-16
// with its mark), a zip archive of neither kind (or whose entries cannot be listed: a DOCX
// package when so named, else a zipped package) or nothing known. Then the extension
// (case-insensitive) or the declared form: "kavrit" and "kavtem" a package, "kavr" and "ktem" a
// legacy document, "opml", "doc" (Word), "docx", "txt" and "text", "rtf", "rtfd", "html" and
// "htm" their forms; text of any other extension is plain text; nothing known of any other
// extension fails. Content cannot tell a template from a document: "kavtem" and "ktem" (or a
// declared template) open a package as a template. A file whose extension names a form its
// content does not have (an RTF file named ".kavrit", a zipped package named ".rtf") opens by its
// content, or fails in the reader of the form its extension names when its content tells nothing
// (words in a ".kavrit").
//
// The program's own forms are read by the package branch (model/fileformat's openKavritPackage);
// every other form is imported: its text replaces that of the import template's dictionary (its
// styles, page setup and settings; its stored selection removed), with the note streams, paper
// size and tracked-change settings where the form has them (TQDocumentImport.h).
//
// Failures give false with an error of kTQKavritDocumentOpeningErrorDomain whose text names the
// file and the reason ("PATH: reason"); the reader's own error stays in its user information
// (TQOpeningReaderError). Stateless; on the calling thread (the main thread where the options
// name a progress notifier or the font matching may ask); the program's start-up must have run.

#include "model/fileformat/TQKavritDocumentOpening.h"

#include "interchange/text/TQPlainTextImport.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace kavrit {

class TQAuthorColor;
class TQOperationProgressNotifier;
class TQSpreadMode;
class TQStyleSetResolver;

inline const QString kTQKavritDocumentOpeningErrorDomain = QStringLiteral("TQKavritDocumentOpening");
enum TQDocumentOpeningFailure : std::int64_t {
    // The path cannot be read: missing, not a file or folder, unreadable or too large.
    kTQOpeningUnreadableError = 1,
    // Content of no form the program reads, under no extension that names one.
    kTQOpeningUnknownFormError = 2,
    // The reader of the file's form refused it (its error in the user information).
    kTQOpeningReaderError = 3,
    // An import without its template: no file or folder at the import template's path.
    kTQOpeningNoImportTemplateError = 4,
    // A Word binary document that is not RTF: no reader.
    kTQOpeningNoReaderError = 5,
    // The user cancelled the RTF font matching.
    kTQOpeningCancelledError = 6,
};
// The user-information keys of an opening error beside the reader's own: the reason without the
// path, the reader's error domain and code.
inline const QString kTQOpeningReasonKey = QStringLiteral("opening-reason");
inline const QString kTQOpeningReaderDomainKey = QStringLiteral("opening-reader-domain");
inline const QString kTQOpeningReaderCodeKey = QStringLiteral("opening-reader-code");
// The reader's error of a kTQOpeningReaderError (its domain, code, reason and user information);
// the error itself for any other.
Error TQOpeningReaderError(const Error& error);

struct TQDocumentOpenOptions {
    // The form the caller takes the file to be, in place of its extension's (an import command's
    // choice, the type of a recent document); the content still comes first.
    std::optional<TQKavritDocumentForm> declaredForm;
    // With declaredForm: a package opens as a template.
    bool declaredTemplate = false;

    // ---- Packages and the import template (TQPackageReadOptions). Templates, imports and the
    // import template take the defaults, with the global edit delegate's default language.
    const TQStyleSetResolver* styleSetResolver = nullptr;
    std::int32_t matchingMethod = 2;
    // The zoom they open at (2 fit page, 1 fit width, else that percentage).
    std::int64_t defaultNominalZoomPercent = 100;
    const TQSpreadMode* defaultSpreadMode = nullptr;

    // ---- Imports
    // The template every import starts from: none given, the factory's (TQFactoryImportTemplatePath);
    // given but empty, none (every import fails with kTQOpeningNoImportTemplateError).
    std::optional<QString> importTemplatePath;
    // RTF: the author of changes without one, the encoding of text without its own
    // (kTQNoImportEncoding: the file's), every language of the file left out for the none
    // language, whether the font matching panel may ask (else the automatic choices apply) and
    // what the parser reports its progress to.
    QString defaultAuthorName = QStringLiteral("unknown");
    const TQAuthorColor* defaultAuthorColor = nullptr;  // none: the first colour
    std::int32_t rtfEncoding = kTQNoImportEncoding;
    bool ignoreImportedLanguages = false;
    bool fontMatchingMayAsk = false;
    TQOperationProgressNotifier* progress = nullptr;
    // Plain text: the encoding chosen (kTQNoImportEncoding: the bytes tell it, TQPlainTextImport.h).
    std::int32_t plainTextEncoding = kTQNoImportEncoding;
    // DOCX: the document as the importer made it, for a caller that only lays it out and draws it,
    // in place of the copy read back through a package (its styles matched as a saved document's
    // are, its environment holding them as private styles). The same text, runs and pages, every
    // run with its style variation as a package's reader gives it; numbers and colours keep the
    // double precision that a package holds in single.
    bool docxAsImported = false;
};

// What an open dialog offers of the extensions below: the program's documents and templates and
// each form it imports.
enum class TQOpenableFileKind { document, documentTemplate, rtf, word, opml, html, plainText };
struct TQOpenableExtension {
    const char* extension;  // without the dot, lower case
    TQKavritDocumentForm form;
    TQOpenableFileKind kind;
};
// Every extension that names a form (the table above), in the order of the kinds.
std::span<const TQOpenableExtension> TQOpenableExtensions();

// The form a file's extension names (case-insensitive, the table above), and whether it names a
// template.
std::optional<TQKavritDocumentForm> TQDocumentFormForExtension(const QString& path);
bool TQIsTemplateExtension(const QString& path);

// The form of the file at the path, told as above (declared in place of the extension when
// given); nothing with the error when it cannot be read or is of no known form.
[[nodiscard]] std::optional<TQKavritDocumentForm>
documentFormOfFile(const QString& path, std::optional<TQKavritDocumentForm> declared, Error* error);

// Reads the file at the path into *document (its form, template flag, style environment and
// format version delta set). False with the error, *document then without a dictionary. After an
// import the heap's free pages go back to the system.
[[nodiscard]] bool openKavritDocument(const QString& path, const TQDocumentOpenOptions& options,
                                      TQOpenedDocument* document, Error* error);

// The factory templates shipped with the programs: the folder "factory_templates" beside the
// program, else "../share/kavrit/factory_templates" from the program's folder (an installed
// program), else the build tree's; and in it the factory's default template, "default.kavtem"
// (the catalogue's "default" of "default"), the import template of every program until the user
// chooses another in the window.
QString TQFactoryTemplatesFolder();
QString TQFactoryImportTemplatePath();

}  // namespace kavrit
