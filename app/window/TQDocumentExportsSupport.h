#pragma once
// What the export writers share: the checked atomic write, the usage event of a write that
// succeeded, the operation of the shared progress panel. Main thread only.

#include <QByteArray>
#include <QString>

#include "platform/foundation/Exception.h"

#include <cstdint>

namespace kavrit {

class TQKavritDocumentModel;
class TQProgressPanel;

Error TQExportWriteError(const QString& path, const QString& reason);
// False with the error when the file could not be written whole (nothing is then in place).
bool TQExportWriteAtomically(const QString& path, const QByteArray& bytes, Error* error);
// documentType: "plain", "rtf", "doc", "opml" or "pdf".
void TQExportPostSaveEvent(std::uint64_t textLength, const QString& documentType);
// The model's text as OPML (TQDocumentExportsOPML.cpp: the writer's options and the OPML options
// view share a name, so the writer is compiled on its own).
QByteArray TQOPMLDataOfDocumentModel(TQKavritDocumentModel& model, const QString& title, bool exportContent,
                                     bool includeURLWithHyperlinks);

// The operation of the shared progress panel, finished on every way out.
class TQExportProgressOperation {
public:
    explicit TQExportProgressOperation(const QString& title);
    ~TQExportProgressOperation();
    TQExportProgressOperation(const TQExportProgressOperation&) = delete;
    TQExportProgressOperation& operator=(const TQExportProgressOperation&) = delete;
    TQProgressPanel& panel() { return panel_; }

private:
    TQProgressPanel& panel_;
};

}  // namespace kavrit
