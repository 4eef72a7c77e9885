#pragma once
// Imports: every file that is not a document or template of the program. An import starts from
// the document dictionary of the default import template (its styles, page setup and settings,
// its stored selection removed), puts the converted text in place of the template's (with note
// streams, paper size and tracked-change settings where the format has them) and loads the
// dictionary like a saved document's.
//
// Readers: RTF (the font-matching panel may cancel it: the user-cancelled error; another failure
// code 2 with the parser's reason), DOCX, OPML, plain text (right-to-left paragraphs for Hebrew,
// Arabic and Farsi encodings), HTML and RTFD (HTML straight to model text through QTextDocument;
// an RTFD folder through its TXT.rtf), Word binary documents that are RTF (any other: code 3) and
// every other type as plain text.
//
// The class-wide import settings are set by the application controller's import commands around
// one import and read here. Main thread only.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kavrit {

class TQDocumentStyleEnvironment;
class TQKavritDocument;

inline constexpr std::int32_t kTQNoImportEncoding = 65535;

// The settings of the next imports; each stays until set again.
struct TQDocumentImportSettings {
    // While set, RTF files do not open (the read fails without an error).
    static bool rtfOpeningBlock();
    static void setRTFOpeningBlock(bool block);
    // kTQNoImportEncoding: none chosen (RTF detects it, plain text takes the default for opening).
    static std::int32_t tempRTFEncoding();
    static void setTempRTFEncoding(std::int32_t encoding);
    static std::int32_t tempPlainTextEncoding();
    static void setTempPlainTextEncoding(std::int32_t encoding);
};

// The import template's dictionary (code 7 without a file there, code 6 for a bad zip) with its
// style environment.
Ref<Dictionary> loadDefaultTemplateDocumentDictionary(TQKavritDocument& document,
                                                      Ref<TQDocumentStyleEnvironment>* environment, Error* error);

// Reads the file of an import type (an empty or unknown type: plain text) into the document.
// False with the error; false without one while the RTF opening block is set.
bool readImportFromPath(TQKavritDocument& document, const QString& path, const QString& type, Error* error);

// The single readers, over data already read.
bool loadRTFDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error);
bool loadOPMLDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error);
bool readFromDOCX(TQKavritDocument& document, const QString& path, Error* error);
bool loadPlainTextFileDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error);
bool loadPlainTextString(TQKavritDocument& document, const QString& text, std::int32_t encoding, Error* error);
bool loadHTMLDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error);

}  // namespace kavrit
