#pragma once
// The imports of the opener: every form that is not one of the program's own documents starts
// from the document dictionary of the import template (a mutable copy, its stored selection
// removed), puts the converted text in place of the template's (with note streams, paper size and
// tracked-change settings where the form has them) and hands the dictionary back with the
// template's style environment.
//
// Readers: RTF (the font matching may be cancelled: kTQImportCancelledError; any other failure
// kTQImportRTFParseError with the parser's reason), DOCX (read back through a package, so that its
// styles are matched as a saved document's are, unless the options take it as imported), OPML (refused past its size bound before it is
// read), plain text (right-to-left paragraphs for Hebrew, Arabic and Farsi encodings), HTML
// (TQHTMLReading.h: its page written as RTF: runs, links, lists, tables, directions, in the template's font where the page names
// none, and read by the RTF reader), RTFD (its TXT.rtf). Main thread when the options name a progress notifier or
// let the font matching ask.

#include "interchange/open/TQDocumentOpening.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kavrit {

inline const QString kTQDocumentImportErrorDomain = QStringLiteral("TQDocumentImport");
enum : std::int64_t {
    kTQImportNoTemplateError = 1,
    kTQImportBadTemplateError = 2,
    kTQImportRTFParseError = 3,
    kTQImportCancelledError = 4,
    kTQImportNoTextError = 5,
};

// One import under way: its options, then the template's dictionary with its style environment
// and text model, which the reader changes.
struct TQDocumentImport {
    const TQDocumentOpenOptions& options;
    Ref<Dictionary> dictionary = {};
    Ref<TQDocumentStyleEnvironment> environment = {};
    Ref<TQTextModel> textModel = {};
};

// The default language of templates and imports: the global edit delegate's; none without a
// delegate (the preview plug-in has none).
Ref<TQTextLanguage> TQImportDefaultLanguage();

// The import template's dictionary (read as a template: TQDocumentDictionary.h) with its style
// environment: kTQImportNoTemplateError without a file or folder there, the reader's error when it
// does not read.
[[nodiscard]] Ref<Dictionary> loadDefaultTemplateDocumentDictionary(const TQDocumentOpenOptions& options,
                                                                    Ref<TQDocumentStyleEnvironment>* environment,
                                                                    Error* error);

// The readers over data already read (DOCX over its path), each starting from the template.
[[nodiscard]] bool loadRTFDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error);
[[nodiscard]] bool loadOPMLDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error);
[[nodiscard]] bool readFromDOCX(TQDocumentImport& import, const QString& path, Error* error);
[[nodiscard]] bool loadPlainTextFileDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error);
[[nodiscard]] bool loadPlainTextString(TQDocumentImport& import, const QString& text, std::int32_t encoding,
                                       Error* error);
[[nodiscard]] bool loadHTMLDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error);

}  // namespace kavrit
