#pragma once
// The class-wide import settings of the document window: set by the application controller's
// import commands around one import and read when a document opens a file through the opener
// (interchange/open: every file that is not a document or template of the program is imported
// there, into the import template's dictionary). Main thread only.

#include "interchange/text/TQPlainTextImport.h"

#include <QStringList>

#include <cstdint>

namespace kavrit {

// The settings of the next imports; each stays until set again.
struct TQDocumentImportSettings {
    // While set, RTF files do not open (the read fails without an error).
    static bool rtfOpeningBlock();
    static void setRTFOpeningBlock(bool block);
    // kTQNoImportEncoding: none chosen (RTF detects it, plain text's bytes tell it).
    static std::int32_t tempRTFEncoding();
    static void setTempRTFEncoding(std::int32_t encoding);
    static std::int32_t tempPlainTextEncoding();
    static void setTempPlainTextEncoding(std::int32_t encoding);
};

// The name filters of the Open dialog, from the extensions the opener names forms by
// (TQOpenableExtensions): every readable file first, then each kind alone, then all files (text
// of any extension opens as plain text).
QStringList TQOpenDialogNameFilters();

}  // namespace kavrit
