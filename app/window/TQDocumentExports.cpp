/*
 * Writes the document as plain text, RTF, DOC, OPML or PDF, either through a save dialog or
 * straight to a given path. beginExport fills the format's options panel from the stored settings
 * and opens the dialog; when it ends, finish remembers the folder and has storeOptionsAndWrite
 * read the panel back, save the choices and call the matching export method. The path methods also
 * work without a dialog: they take their options as arguments, except for PDF, which reads the
 * model's export settings, so these must be stored first. All formats but PDF build their bytes in
 * memory and share one atomic write. A save event is posted only after a successful write.
 */
#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentExportsSupport.h"
#include "app/window/TQExportPanels.h"
#include "app/window/TQFileDialogAccessory.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQProgressPanel.h"
#include "app/services/TQAnalytics.h"

#include "controller/TQDocumentFloaters.h"
#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentTrackChanges.h"

#include "interchange/opml/panel/TQOPMLExportOptions.h"
#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/rtf/TQRTFExporter.h"
#include "interchange/text/TQPlainTextExporter.h"

#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include <array>

namespace kavrit {

namespace {}  // namespace

// The message shows the file name without its folder: "/a/b/notes.txt" appears as "notes.txt".
// Both values go into one arg call, so a "%2" inside a file name is not taken for the second
// placeholder.
Error TQExportWriteError(const QString& path, const QString& reason) {
    return Error(kTQCocoaErrorDomain, 640,
                 WindowTr::tr("The file \"%1\" could not be written: %2").arg(QFileInfo(path).fileName(), reason));
}

// The low-level failure is kept only as the reason text inside the export error. On success the
// caller's error is left untouched.
bool TQExportWriteAtomically(const QString& path, const QByteArray& bytes, Error* error) {
    Error failure;
    if (AtomicFileWriter::writeWhole(path, bytes, &failure)) return true;
    TQSetError(error, TQExportWriteError(path, failure.text()));
    return false;
}

// The dimensions are handed over by address and live on this stack frame, so they are there for
// the length of the call only.
void TQExportPostSaveEvent(std::uint64_t textLength, const QString& documentType) {
    const Dictionary dimensions{{QStringLiteral("document-type"), String::with(documentType)}};
    TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
        QStringLiteral("general"), QStringLiteral("load-save"), QStringLiteral("save"), std::int64_t(textLength),
        &dimensions);
}

// The panel is shared by the application; start and finish are paired through this object's
// lifetime, so every way out of the scope ends the operation.
TQExportProgressOperation::TQExportProgressOperation(const QString& title) : panel_(TQProgressPanel::sharedPanel()) {
    panel_.operationDidStart(title);
}

TQExportProgressOperation::~TQExportProgressOperation() { panel_.operationDidFinish(); }

// The table is built on the first call and kept, so the translated default names stay in the
// language that was active then.
const TQExportFormatInfo& TQExportFormatInfoFor(TQExportFormat format) {
    static const std::array<TQExportFormatInfo, 5> infos = {{
        {QStringLiteral("txt"), WindowTr::tr("untitled.txt"), QStringLiteral("TQExportPlainTextLastFolder"),
         QStringLiteral("plain")},
        {QStringLiteral("rtf"), WindowTr::tr("untitled.rtf"), QStringLiteral("TQExportRTFLastFolder"),
         QStringLiteral("rtf")},
        {QStringLiteral("doc"), WindowTr::tr("untitled.doc"), QStringLiteral("TQExportDOCLastFolder"),
         QStringLiteral("doc")},
        {QStringLiteral("opml"), WindowTr::tr("untitled.opml"), QStringLiteral("TQExportOPMLLastFolder"),
         QStringLiteral("opml")},
        {QStringLiteral("pdf"), WindowTr::tr("untitled.pdf"), QStringLiteral("TQExportPDFLastFolder"),
         QStringLiteral("pdf")},
    }};
    // The enumerator's value is the index, so the rows must stand in the order of TQExportFormat.
    // A new format needs its row at the matching place and a larger array size.
    return infos[std::size_t(format)];
}

// Created on first use and then kept, since it owns the options panels and the OPML hyperlink
// choice that carry over from one export to the next.
TQDocumentExports& TQKavritDocument::exports() {
    if (!exports_) exports_ = std::make_unique<TQDocumentExports>(*this);
    return *exports_;
}

TQDocumentExports::TQDocumentExports(TQKavritDocument& document) : document_(document) {}

// Defined here because destroying the owned panels needs their complete types, which this file
// includes.
TQDocumentExports::~TQDocumentExports() = default;

// Like the three accessors below, builds its panel on first use and returns the same one from then
// on. The panel belongs to this object and not to the dialog that shows it, so finish has to
// detach its view before the dialog goes.
TQExportOptionsPanel& TQDocumentExports::plainTextOptions() {
    if (!plainText_) plainText_ = std::make_unique<TQExportOptionsPanel>(document_.preferences().defaults());
    return *plainText_;
}

TQRTFExportOptionsPanel& TQDocumentExports::rtfExportOptions() {
    if (!rtf_) rtf_ = std::make_unique<TQRTFExportOptionsPanel>();
    return *rtf_;
}

TQOPMLExportOptions& TQDocumentExports::opmlExportOptions() {
    if (!opml_) opml_ = std::make_unique<TQOPMLExportOptions>();
    return *opml_;
}

TQPDFExportOptionsPanel& TQDocumentExports::pdfExportOptionsPanel() {
    if (!pdf_) pdf_ = std::make_unique<TQPDFExportOptionsPanel>();
    return *pdf_;
}

// Only the last suffix is replaced: "report.v2.abc" exported as PDF becomes "report.v2.pdf". A
// document without a path gets the format's untitled name.
QString TQDocumentExports::suggestedName(TQExportFormat format) const {
    const TQExportFormatInfo& info = TQExportFormatInfoFor(format);
    if (document_.filePath().isEmpty()) return info.defaultName;
    return QFileInfo(document_.filePath()).completeBaseName() + u'.' + info.extension;
}

// Brings the panel in line with the stored settings each time a dialog opens, so choices left in
// it by a cancelled export do not show up again.
void TQDocumentExports::prepareOptions(TQExportFormat format) {
    const TQKavritDocumentModel::ExportSettings& settings = document_.documentModel().exportSettings();
    switch (format) {
    // Opens a session that finish closes again through stopSession, whether the dialog was
    // accepted or cancelled.
    case TQExportFormat::plainText: plainTextOptions().startSession(); break;
    case TQExportFormat::rtf:
    case TQExportFormat::word: {
        // RTF and Word share one panel but keep separate settings for markings and languages, so
        // the values must be loaded for the format being opened. The image resolution comes from
        // the preferences and is common to both.
        const bool word = format == TQExportFormat::word;
        TQRTFExportOptionsPanel& panel = rtfExportOptions();
        panel.setExportMarkings(word ? settings.docExportMarkings : settings.rtfExportMarkings);
        panel.setExportLanguages(word ? settings.docExportLanguages : settings.rtfExportLanguages);
        panel.setImageResolution(document_.preferences().defaultImageResolutionForRTFExport());
        break;
    }
    case TQExportFormat::opml:
        opmlExportOptions().setExportContent(settings.opmlExportContent);
        // This choice is not part of the model's export settings; it is held in this object and
        // lasts only as long as it does.
        opmlExportOptions().setIncludeURLWithHyperlinks(opmlIncludeURLWithHyperlinks_);
        break;
    case TQExportFormat::pdf: {
        TQPDFExportOptionsPanel& panel = pdfExportOptionsPanel();
        // The marker choice lives in the print setting, not in one of the PDF fields, so changing
        // it here also changes it for whatever else reads that setting.
        panel.exportMarkers = settings.printPrintMarkers;
        panel.exportOutline = settings.pdfExportOutline;
        panel.includeBookmaksInOuline = settings.pdfIncludeBookmakrsInOutline;
        panel.seperateTagStreams = settings.pdfSeparateTagFlows;
        panel.exportAnnotations = settings.pdfExportAnnotations;
        // Called once all fields are assigned; pickupValuesFromUI in storeOptionsAndWrite is the
        // step in the other direction.
        panel.adjust();
        break;
    }
    }
}

// Returns as soon as the dialog is open, without waiting for the user; the export itself happens
// in finish. The dialog deletes itself on closing, so a caller must not hold on to the plain
// pointer past that point.
QFileDialog* TQDocumentExports::beginExport(TQExportFormat format) {
    const TQExportFormatInfo& info = TQExportFormatInfoFor(format);
    TQTextDocumentView* view = document_.documentView();
    auto* dialog = new QFileDialog(view ? view->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(WindowTr::tr("%1 files (*.%2)").arg(info.extension.toUpper(), info.extension));
    dialog->setDefaultSuffix(info.extension);
    // The options are loaded before the panel's view is placed in the dialog, so the user sees
    // current values from the start.
    prepareOptions(format);
    QWidget* accessory = nullptr;
    switch (format) {
    case TQExportFormat::plainText: accessory = plainTextOptions().getView(); break;
    case TQExportFormat::rtf:
    case TQExportFormat::word: accessory = rtfExportOptions().rootView(); break;
    case TQExportFormat::opml: accessory = opmlExportOptions().rootView(); break;
    case TQExportFormat::pdf: accessory = pdfExportOptionsPanel().view(); break;
    }
    TQSetFileDialogAccessory(*dialog, accessory);
    // The folder is stored as a URL string and turned back into a local path here. A folder that
    // is empty or no longer exists is ignored and the dialog keeps its own default.
    const QString folder = QUrl(document_.preferences().defaults().stringForKey(info.lastFolderKey)).toLocalFile();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->setDirectory(folder);
    dialog->selectFile(suggestedName(format));
    // Without a view there is no window to be modal to, so the dialog blocks the whole application
    // instead.
    dialog->setWindowModality(view ? Qt::WindowModal : Qt::ApplicationModal);
    // Connected to finished and not to accepted, because a cancelled dialog also has to give back
    // its accessory and end the plain text session. The lambda uses this object directly, so it
    // must still exist when the dialog ends.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this, format, dialog](int result) { finish(format, *dialog, result); });
    dialog->open();
    return dialog;
}

void TQDocumentExports::finish(TQExportFormat format, QFileDialog& dialog, int result) {
    // The options view outlives the dialog.
    TQSetFileDialogAccessory(dialog, nullptr);
    // Has to come before the early return below, so that a cancelled dialog ends the session too;
    // the argument tells the panel which of the two it was.
    if (format == TQExportFormat::plainText) plainTextOptions().stopSession(result == QDialog::Accepted);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    document_.preferences().defaults().setStringForKey(
        QUrl::fromLocalFile(dialog.directory().absolutePath()).toString(), TQExportFormatInfoFor(format).lastFolderKey);
    Error error;
    if (!storeOptionsAndWrite(format, path, &error)) document_.host().presentError(error, QStringLiteral("save"));
}

// Also the way to export with the panels' present choices and no dialog. On failure the error is
// filled in for the caller, and the choices saved up to then stay saved.
bool TQDocumentExports::storeOptionsAndWrite(TQExportFormat format, const QString& path, Error* error) {
    TQKavritDocumentModel& model = document_.documentModel();
    // A copy: changes take effect only through setExportSettings, and the fields belonging to
    // other formats go back unchanged.
    TQKavritDocumentModel::ExportSettings settings = model.exportSettings();
    switch (format) {
    // Plain text stores nothing in the model; the panel's choices go directly into the options of
    // the export.
    case TQExportFormat::plainText: {
        const TQExportOptionsPanel& panel = plainTextOptions();
        return exportPlainTextToPath(path,
                                     {.encoding = panel.getSelectedEncoding(),
                                      .noMappingBehaviour = panel.getNoMappingBehaviour(),
                                      .exportNotes = panel.getExportNotes(),
                                      .includeURLWithHyperlinks = panel.getIncludeURLWithHyperlinks()},
                                     error);
    }
    case TQExportFormat::rtf:
    case TQExportFormat::word: {
        const TQRTFExportOptionsPanel& panel = rtfExportOptions();
        const bool word = format == TQExportFormat::word;
        (word ? settings.docExportMarkings : settings.rtfExportMarkings) = panel.exportMarkings();
        (word ? settings.docExportLanguages : settings.rtfExportLanguages) = panel.exportLanguages();
        model.setExportSettings(settings);
        // The resolution is written to the defaults first and then read back through the
        // document's preferences, so the export uses the value as the preferences report it.
        TQKavritDocumentPreferences(document_.preferences().defaults())
            .setDefaultImageResolutionForRTFExport(panel.imageResolution());
        const RTFOptions options{.exportMarkings = word ? settings.docExportMarkings : settings.rtfExportMarkings,
                                 .exportLanguages = word ? settings.docExportLanguages : settings.rtfExportLanguages,
                                 .rasterImageResolution =
                                     std::uint64_t(document_.preferences().defaultImageResolutionForRTFExport())};
        return word ? exportDOCToPath(path, options, error) : exportRTFToPath(path, options, error);
    }
    case TQExportFormat::opml: {
        settings.opmlExportContent = opmlExportOptions().exportContent();
        model.setExportSettings(settings);
        opmlIncludeURLWithHyperlinks_ = opmlExportOptions().includeURLWithHyperlinks();
        return exportOPMLToPath(path, settings.opmlExportContent, opmlIncludeURLWithHyperlinks_, error);
    }
    case TQExportFormat::pdf: {
        TQPDFExportOptionsPanel& panel = pdfExportOptionsPanel();
        // Must run before the fields are read, otherwise they still hold what prepareOptions put
        // there and not what the user chose.
        panel.pickupValuesFromUI();
        settings.printPrintMarkers = panel.exportMarkers;
        settings.pdfExportOutline = panel.exportOutline;
        settings.pdfIncludeBookmakrsInOutline = panel.includeBookmaksInOuline;
        settings.pdfSeparateTagFlows = panel.seperateTagStreams;
        settings.pdfExportAnnotations = panel.exportAnnotations;
        // exportPDFToPath takes no options and reads them from the model, so the settings have to
        // be stored before it is called.
        model.setExportSettings(settings);
        return exportPDFToPath(path, error);
    }
    }
    // Reached only for a value outside the enumeration; every case above returns.
    return false;
}

// Notes are left out by passing no note stream container to the exporter. The final character of
// the produced text is dropped.
bool TQDocumentExports::exportPlainTextToPath(const QString& path, const PlainTextOptions& options, Error* error) {
    TQKavritDocumentModel& model = document_.documentModel();
    const TQTextModel& text = model.textModel();
    TQPlainTextExporter exporter(
        text.text(), text.autotitleSetup().get(), model.trackChanges().displayMode(), model.xrefMap().get(),
        options.exportNotes ? text.noteStreamContainer().get() : nullptr,
        {.doListAttributes = true,
         .includeURLWithHyperlinks = options.includeURLWithHyperlinks,
         .expandStoryPointsInline = model.expandStoryPointsInlineForMultipartEditor(model.editor())});
    const QByteArray bytes = exporter.producePlainText(&model, nullptr, options.encoding, options.noMappingBehaviour,
                                                       TQPlainTextLastCharacter::drop);
    if (!TQExportWriteAtomically(path, bytes, error)) return false;
    // The event reports the length of the document's text, not the number of bytes written.
    TQExportPostSaveEvent(model.textWrapper().length(), TQExportFormatInfoFor(TQExportFormat::plainText).analyticsType);
    return true;
}

// Serves both RTF and Word: the bytes are RTF in either case, and the callers differ in the
// options, the title on the progress panel and the event they post.
bool TQDocumentExports::writeRTF(const QString& path, const RTFOptions& options, const QString& operation,
                                 Error* error) {
    TQKavritDocumentModel& model = document_.documentModel();
    const TQTextModel& text = model.textModel();
    std::vector<TQRTFFloaterMapEntry> floaters;
    // The floater map is flattened into a plain list of element and offset pairs, which the
    // exporter takes over as its own.
    for (const auto& entry : model.floaters().buildFloaterMap()) floaters.push_back({entry.element, entry.offset});
    TQRTFExporterOptions rtfOptions;
    rtfOptions.produceCocoaRTF = false;
    rtfOptions.doListAttributes = true;
    rtfOptions.exportMarkings = options.exportMarkings;
    rtfOptions.exportLanguages = options.exportLanguages;
    rtfOptions.expandStoryPointsInline = model.expandStoryPointsInlineForMultipartEditor(model.editor());
    rtfOptions.footnotesBelowText = model.indexRecords().preferFootnotesBelowTextForRTFExport();
    rtfOptions.outputEncoding = TQEncodingNumber::RomanMac;
    rtfOptions.rasterImageResolution = options.rasterImageResolution;
    TQRTFExporter exporter(Ref<const AttributedString>(&text.text()), text.autotitleSetup(),
                           model.trackChanges().trackChangesAuthorTable(), text.noteStreamContainer(),
                           model.documentSetup(), std::move(floaters), rtfOptions);
    QByteArray bytes;
    {
        // The inner block ends the progress operation as soon as the bytes are produced, so the
        // panel is already finished when the file is written or an error is reported.
        TQExportProgressOperation progress(operation);
        bytes = exporter.produceRTF(&model, model.xrefMap().get(), &progress.panel());
    }
    return TQExportWriteAtomically(path, bytes, error);
}

bool TQDocumentExports::exportRTFToPath(const QString& path, const RTFOptions& options, Error* error) {
    if (!writeRTF(path, options, WindowTr::tr("RTF Export"), error)) return false;
    TQExportPostSaveEvent(document_.documentModel().textWrapper().length(),
                          TQExportFormatInfoFor(TQExportFormat::rtf).analyticsType);
    return true;
}

// A .doc export is the RTF output under another extension, with the Word settings for markings and
// languages.
bool TQDocumentExports::exportDOCToPath(const QString& path, const RTFOptions& options, Error* error) {
    if (!writeRTF(path, options, WindowTr::tr("Word format export"), error)) return false;
    TQExportPostSaveEvent(document_.documentModel().textWrapper().length(),
                          TQExportFormatInfoFor(TQExportFormat::word).analyticsType);
    return true;
}

bool TQDocumentExports::exportOPMLToPath(const QString& path, bool exportContent, bool includeURLWithHyperlinks,
                                         Error* error) {
    TQKavritDocumentModel& model = document_.documentModel();
    // The title handed to the OPML writer comes from the target file, not from the document's own
    // name: "plan.v2.opml" gives "plan.v2".
    const QByteArray bytes =
        TQOPMLDataOfDocumentModel(model, QFileInfo(path).completeBaseName(), exportContent, includeURLWithHyperlinks);
    if (!TQExportWriteAtomically(path, bytes, error)) return false;
    TQExportPostSaveEvent(model.textWrapper().length(), TQExportFormatInfoFor(TQExportFormat::opml).analyticsType);
    return true;
}

bool TQDocumentExports::exportPDFToPath(const QString& path, Error* error) {
    TQKavritDocumentModel& model = document_.documentModel();
    // Layout is brought up to date before any pages are taken, for the view's pages as well as for
    // the planned ones.
    model.reflowIfNeeded();
    const TQKavritDocumentModel::ExportSettings& settings = model.exportSettings();
    // The window's pages, else the laid-out pages of the model.
    std::unique_ptr<TQPlannedPagesContainer> planned;
    // The planned pages are made only when the document has no view. Their owner is declared
    // outside the test because the exporter holds a plain pointer to them until the export is
    // done.
    TQRenderedPageContainer* pages = document_.documentView();
    if (!pages) {
        planned = std::make_unique<TQPlannedPagesContainer>(model.plannedPages());
        pages = planned.get();
    }
    // The exporter is given the address of this adapter, so it must stay in scope until
    // exportPDFToPath has returned.
    const TQTextModelPDFDocument pdfModel(model.textModel());
    TQKavritPDFExporter exporter;
    exporter.setRenderedPageContainer(pages);
    exporter.setDocumentModel(&pdfModel);
    exporter.setPaperSize(model.documentSetup()->paperSize());
    exporter.setRenderingDelegate(&model);
    exporter.setAutotitleMap(model.autotitleMap());
    // A model without a cross-reference map exports with no bookmarks map; the pointer is tested
    // before the map is reached through it.
    exporter.setBookmarksMap(model.xrefMap() ? &model.xrefMap()->bookmarksMap() : nullptr);
    exporter.setVariableProvider(&model);
    // Annotations need the setting and something to show: track changes in a mode other than 0, or
    // at least one annotation. With the setting on, mode 0 and no annotations, the option is
    // false.
    exporter.setOptions(
        {.exportOutline = settings.pdfExportOutline,
         .includeBookmarks = settings.pdfIncludeBookmakrsInOutline,
         .seperateTagStreams = settings.pdfSeparateTagFlows,
         .exportAnnotations = settings.pdfExportAnnotations &&
                              (model.trackChanges().trackChangesMode() != 0 || model.hasAnnotations())});
    exporter.setDocumentInformation(TQPDFDocumentInformationOf(model.documentInfo().get()));
    // The file is put in place only once it is written whole.
    Error exportError;
    // The exporter writes the file itself here, outside the shared atomic write helper. Its own
    // error is passed on when it set one; otherwise the caller gets the general write error with
    // an unknown reason, so a failure never comes back without an error.
    if (!exporter.exportPDFToPath(path, &exportError)) {
        TQSetError(error, exportError.isSet() ? exportError : TQExportWriteError(path, WindowTr::tr("Unknown")));
        return false;
    }
    TQExportPostSaveEvent(model.textWrapper().length(), TQExportFormatInfoFor(TQExportFormat::pdf).analyticsType);
    return true;
}

}  // namespace kavrit
