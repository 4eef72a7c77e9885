#pragma once
// kavrit-convert IN.kavrit OUT.rtf: an opened document (openKavritDocument) written as RTF. The
// document is flowed once so that cross references and autotitles show their numbers; its
// floating elements are written at the start of their page ranges, its change authors make the
// revision table. An output that cannot be written ends with status 1 and its reason; the output
// is written atomically (nothing is left on failure).

#include <QString>

namespace kavrit {

struct TQOpenedDocument;

// 0 written, 1 failed (the reason appended to err).
int convertDocumentToRTF(const TQOpenedDocument& document, const QString& outputPath, QString& err);

}  // namespace kavrit
