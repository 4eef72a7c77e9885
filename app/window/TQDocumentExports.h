#pragma once
// The five exports of a document: plain text, RTF, Word format (the RTF writer's bytes in a
// ".doc", with its own markings and languages settings), OPML and PDF.
//
// Each command opens a save dialog (window-modal on the document's window) with the format's
// options below the file list, the document's name with the format's extension suggested
// ("untitled.txt" and so on while the document has no file, imported ones included), the last
// folder of the format as its folder. Only an accepted dialog stores the folder and the options
// and writes; the write is atomic and checked: a failure is presented ("save" usage events only
// after a write that succeeded). Changing an option the model keeps does not edit the document.
//
// The options views live as long as the document; the OPML include-URL choice starts off in
// every document and is never saved. Main thread only.

#include "platform/foundation/Exception.h"

#include <QString>

#include <cstdint>
#include <memory>

class QFileDialog;

namespace kavrit {

class TQExportOptionsPanel;
class TQKavritDocument;
class TQOPMLExportOptions;
class TQPDFExportOptionsPanel;
class TQRTFExportOptionsPanel;

enum class TQExportFormat { plainText, rtf, word, opml, pdf };

struct TQExportFormatInfo {
    QString extension;
    QString defaultName;
    QString lastFolderKey;
    QString analyticsType;
};
const TQExportFormatInfo& TQExportFormatInfoFor(TQExportFormat format);

class TQDocumentExports {
public:
    explicit TQDocumentExports(TQKavritDocument& document);
    ~TQDocumentExports();
    TQDocumentExports(const TQDocumentExports&) = delete;
    TQDocumentExports& operator=(const TQDocumentExports&) = delete;

    // The command: the save dialog opened (it deletes itself when done); its completion stores
    // and writes as above.
    QFileDialog* beginExport(TQExportFormat format);
    void kavritExportPlainText() { beginExport(TQExportFormat::plainText); }
    void kavritExportRTF() { beginExport(TQExportFormat::rtf); }
    void kavritExportWordFormat() { beginExport(TQExportFormat::word); }
    void kavritExportOpml() { beginExport(TQExportFormat::opml); }
    void kavritExportPDF() { beginExport(TQExportFormat::pdf); }
    // What the dialog suggests.
    QString suggestedName(TQExportFormat format) const;

    // ---- The writers, without a dialog; false with the error (nothing written).
    struct PlainTextOptions {
        std::int32_t encoding = 0;
        int noMappingBehaviour = 2;
        bool exportNotes = true;
        bool includeURLWithHyperlinks = false;
    };
    bool exportPlainTextToPath(const QString& path, const PlainTextOptions& options, Error* error);
    struct RTFOptions {
        bool exportMarkings = false;
        bool exportLanguages = false;
        std::uint64_t rasterImageResolution = 300;
    };
    bool exportRTFToPath(const QString& path, const RTFOptions& options, Error* error);
    bool exportDOCToPath(const QString& path, const RTFOptions& options, Error* error);
    bool exportOPMLToPath(const QString& path, bool exportContent, bool includeURLWithHyperlinks, Error* error);
    // With the model's PDF settings.
    bool exportPDFToPath(const QString& path, Error* error);

    // ---- The options views, made on first use
    TQExportOptionsPanel& plainTextOptions();
    TQRTFExportOptionsPanel& rtfExportOptions();
    TQOPMLExportOptions& opmlExportOptions();
    TQPDFExportOptionsPanel& pdfExportOptionsPanel();
    bool opmlIncludeURLWithHyperlinks() const { return opmlIncludeURLWithHyperlinks_; }

private:
    void prepareOptions(TQExportFormat format);
    // The accepted dialog's options stored; the write of the path.
    bool storeOptionsAndWrite(TQExportFormat format, const QString& path, Error* error);
    void finish(TQExportFormat format, QFileDialog& dialog, int result);
    bool writeRTF(const QString& path, const RTFOptions& options, const QString& operation, Error* error);

    TQKavritDocument& document_;
    std::unique_ptr<TQExportOptionsPanel> plainText_;
    std::unique_ptr<TQRTFExportOptionsPanel> rtf_;
    std::unique_ptr<TQOPMLExportOptions> opml_;
    std::unique_ptr<TQPDFExportOptionsPanel> pdf_;
    bool opmlIncludeURLWithHyperlinks_ = false;
};

}  // namespace kavrit
