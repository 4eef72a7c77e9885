/*
 * Prints a range of the document's pages to a PDF file or a printer, and sets the paper size
 * through the page setup dialog. printShowingPrintPanel brings the layout up to date, checks the
 * remembered range and may run the print dialog, then hands the printer to
 * performRunLoopWithPrinter. That loop picks a print job and draws each page into the context the
 * job returns, so it need not know where the output goes. Pages come from the document view's page
 * views, or from the planned pages when there is no view. The range and the accessory tab are kept
 * between runs.
 */
#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQPrintPageDrawing.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQProgressPanel.h"
#include "app/services/TQAnalytics.h"
#include "app/views/TQPageView.h"

#include "interchange/pdf/TQPDFExportSources.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/styles/TQDocumentSetup.h"

#include "base/Log.h"
#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/ScopeGuard.h"
#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// Where the pages are drawn: a PDF file of the pages' own sizes, or page images on a printer.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Null when the page could not be begun.
    virtual TQGraphicsContext* beginPage(Size size) = 0;
    // False when the page could not be completed; the loop then stops with that page's number in
    // the message.
    virtual bool endPage() = 0;
    virtual bool finish(Error* error) = 0;
};

// The file carries the document information's title and author, as an exported PDF does.
class PDFFileJob final : public PrintJob {
public:
    // A file that cannot be opened leaves context_ null. The other methods use it unchecked, so
    // valid() has to be asked before the job is used.
    PDFFileJob(const QString& path, const TQPDFDocumentInformation& information, Error* error)
        : context_(TQGraphicsContext::makePDFFile(path, error)) {
        if (context_) context_->setDocumentInformation(information);
    }
    bool valid() const { return context_ != nullptr; }
    // One context serves the whole file; each page is begun on it with its own size.
    TQGraphicsContext* beginPage(Size size) override { return context_->beginPage(size) ? context_.get() : nullptr; }
    bool endPage() override { return context_->endPage(); }
    bool finish(Error* error) override { return context_->finish(error); }

private:
    std::unique_ptr<TQGraphicsContext> context_;
};

// Draws each page into an image at the printer's resolution and then paints that image on the
// paper. The image and the context drawing into it are made anew for each page.
class RasterPrinterJob final : public PrintJob {
public:
    // Full page puts the painter's origin at the corner of the paper and not at the printable
    // area, so the page image can cover the whole sheet.
    explicit RasterPrinterJob(QPrinter& printer) : printer_(printer) { printer_.setFullPage(true); }
    TQGraphicsContext* beginPage(Size size) override {
        const QPageLayout::Orientation orientation =
            size.width > size.height ? QPageLayout::Landscape : QPageLayout::Portrait;
        // Must come before begin or newPage, since Qt applies an orientation change to the next
        // page started.
        printer_.setPageOrientation(orientation);
        // The first page starts the painter and with it the print job; later ones ask the printer
        // for a new sheet.
        if (!painter_.isActive()) {
            if (!painter_.begin(&printer_)) return nullptr;
        } else if (!printer_.newPage()) {
            return nullptr;
        }
        // Page sizes are in points, 72 to the inch. At 600 dots per inch the scale is about 8.33,
        // so a page of 595 by 842 points becomes an image of 4958 by 7016 pixels.
        const double scale = printer_.resolution() / 72.0;
        image_ = QImage(std::max(1, int(size.width * scale)), std::max(1, int(size.height * scale)),
                        QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so the paper colour is filled in before drawing.
        image_.fill(Qt::white);
        // The context writes straight into the image's memory, so image_ must not be replaced
        // while the context lives.
        context_ = TQGraphicsContext::makeImageOnPixels(
            {reinterpret_cast<std::uint32_t*>(image_.bits()), image_.width(), image_.height(), image_.bytesPerLine()},
            scale);
        return context_.get();
    }
    bool endPage() override {
        if (!context_) return false;
        // The context is finished and released before the image is painted, so that the drawing is
        // complete and nothing still points into its pixels.
        const bool drawn = context_->finish(nullptr);
        context_.reset();
        // The image is scaled to the paper's rectangle, so a page of other proportions is
        // stretched to fit.
        painter_.drawImage(printer_.paperRect(QPrinter::DevicePixel), image_);
        return drawn;
    }
    // If no page was begun the painter was never active, and there is nothing to end; that counts
    // as success.
    bool finish(Error*) override { return !painter_.isActive() || painter_.end(); }

private:
    QPrinter& printer_;
    QPainter painter_;
    QImage image_;
    std::unique_ptr<TQGraphicsContext> context_;
};

void postPrintEvent(std::uint64_t textLength) {
    const Dictionary dimensions{{QStringLiteral("document-type"), String::with(QStringLiteral("printout"))}};
    TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
        QStringLiteral("general"), QStringLiteral("load-save"), QStringLiteral("save"), std::int64_t(textLength),
        &dimensions);
}

// The largest unprintable margin of the printer's page, in points.
double largestMargin(const QPrinter& printer) {
    // The floor of 0 keeps the result from being negative.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    return std::max({0.0, margins.left(), margins.top(), margins.right(), margins.bottom()});
}

}  // namespace

// A page below 0 or past the end becomes the last page: with 20 pages, 5 to 99 becomes 5 to 20,
// and a first page of -3 becomes 20. A 0 passes through; the print loop raises a first page of 0
// to 1.
TQPrintPageRange TQValidatedPrintPageRange(TQPrintPageRange range, std::int64_t pageCount) {
    if (range.allPages) return range;
    for (std::int64_t* page : {&range.firstPage, &range.lastPage})
        if (*page > pageCount || *page < 0) *page = pageCount;
    return range;
}

// Runs from 0 at the first page to 100 at the last: for pages 3 to 7, page 5 gives 50. A single
// page gives 100, which also avoids dividing by zero.
double TQPrintProgressPercent(std::int64_t page, std::int64_t first, std::int64_t last) {
    if (last <= first) return 100;
    return double(page - first) / double(last - first) * 100;
}

TQDocumentPrintPanel::TQDocumentPrintPanel() {
    setWindowTitle(WindowTr::tr("Kavrit"));
    auto* column = new QVBoxLayout(this);
    printMarkersCheckbox_ = new QCheckBox(WindowTr::tr("Print markers"), this);
    column->addWidget(printMarkersCheckbox_);
    column->addStretch();
}

bool TQDocumentPrintPanel::printMarkers() const { return printMarkersCheckbox_->isChecked(); }
void TQDocumentPrintPanel::setPrintMarkers(bool on) { printMarkersCheckbox_->setChecked(on); }

TQDocumentPrinting& TQKavritDocument::printing() {
    if (!printing_) printing_ = std::make_unique<TQDocumentPrinting>(*this);
    return *printing_;
}

TQDocumentPrinting::TQDocumentPrinting(TQKavritDocument& document) : document_(document) {}

TQDocumentPrinting::~TQDocumentPrinting() = default;

TQDocumentPrintPanel& TQDocumentPrinting::printPanelAccessory() {
    if (!accessory_) accessory_ = std::make_unique<TQDocumentPrintPanel>();
    return *accessory_;
}

// Makes the same choice between view and planned pages as the print loop, so the count matches the
// pages the loop indexes.
std::int64_t TQDocumentPrinting::pageCount() const {
    if (const TQTextDocumentView* view = document_.documentView()) return std::int64_t(view->pageViews().size());
    return std::int64_t(document_.documentModel().plannedPages().size());
}

void TQDocumentPrinting::validatePrintInfoPrintingRange() { range_ = TQValidatedPrintPageRange(range_, pageCount()); }

void TQDocumentPrinting::setPaperSize(Size size) {
    TQKavritDocumentModel& model = document_.documentModel();
    // Works on a copy, so the model receives the new size through setDocumentSetup and not by a
    // change to its current setup behind its back.
    const Ref<TQKavritDocumentSetup> setup =
        model.documentSetup() ? model.documentSetup()->copy() : TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(size);
    model.setDocumentSetup(setup);
}

void TQDocumentPrinting::runPageLayout() {
    const Size paper = document_.documentModel().documentSetup()->paperSize();
    QPrinter printer;
    // Qt takes the page size upright and the orientation apart from it. Paper of 842 by 595 points
    // is passed as 595 by 842, landscape.
    printer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(std::min(paper.width, paper.height), std::max(paper.width, paper.height)), QPageSize::Point),
        paper.width > paper.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    TQTextDocumentView* view = document_.documentView();
    QPageSetupDialog dialog(&printer, view ? view->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    // fullRect has the orientation applied, so landscape paper comes back wider than high, as the
    // document setup stores it.
    const QSizeF size = printer.pageLayout().fullRect(QPageLayout::Point).size();
    setPaperSize(Size{size.width(), size.height()});
}

bool TQDocumentPrinting::printShowingPrintPanel(bool showPanel, QPrinter* given) {
    // Comes before the range check, because the page count depends on the layout.
    document_.documentModel().reflowIfNeeded();
    validatePrintInfoPrintingRange();
    QPrinter defaultPrinter(QPrinter::HighResolution);
    QPrinter& printer = given ? *given : defaultPrinter;
    printer.setDocName(document_.displayName());
    // Without a printer the dialog prints to a file: the document's name beside it (else in the
    // home folder).
    if (!given && QPrinterInfo::availablePrinterNames().isEmpty()) {
        const QString folder =
            document_.isUntitled() ? QDir::homePath() : QFileInfo(document_.filePath()).absolutePath();
        // The .pdf ending makes Qt switch the printer to PDF output, which later selects
        // PDFFileJob. A document named "Thesis.draft.doc" gives "Thesis.draft.pdf".
        printer.setOutputFileName(
            QDir(folder).filePath(QFileInfo(document_.displayName()).completeBaseName() + QStringLiteral(".pdf")));
    }
    // Without the panel, the range from the last run and the stored marker setting apply.
    if (!showPanel) return performRunLoopWithPrinter(printer);
    TQDocumentPrintPanel& accessory = printPanelAccessory();
    accessory.setPrintMarkers(document_.documentModel().exportSettings().printPrintMarkers);
    TQTextDocumentView* view = document_.documentView();
    QPrintDialog dialog(&printer, view ? view->window() : nullptr);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintToFile);
    // The upper bound is at least 1, so the dialog has a valid range even for a document without
    // pages.
    dialog.setMinMax(1, int(std::max<std::int64_t>(1, pageCount())));
    if (!range_.allPages) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(int(std::max<std::int64_t>(1, range_.firstPage)),
                          int(std::max<std::int64_t>(1, range_.lastPage)));
    }
    dialog.setOptionTabs({&accessory});
    const int result = dialog.exec();
    // The tab outlives the dialog.
    accessory.setParent(nullptr);
    if (result != QDialog::Accepted) return false;
    // The marker choice is saved only after the dialog is accepted, and before printing, which
    // works from the model.
    TQKavritDocumentModel::ExportSettings settings = document_.documentModel().exportSettings();
    settings.printPrintMarkers = accessory.printMarkers();
    document_.documentModel().setExportSettings(settings);
    // The choice is kept in range_, so the next panel opens with the same pages. Any choice other
    // than a page range goes back to all pages.
    if (printer.printRange() == QPrinter::PageRange)
        range_ = {.allPages = false, .firstPage = printer.fromPage(), .lastPage = printer.toPage()};
    else
        range_ = {};
    return performRunLoopWithPrinter(printer);
}

// Draws the pages of range_ and returns true only if each page and the job itself finished. The
// first failure stops the loop and is reported in an alert.
bool TQDocumentPrinting::performRunLoopWithPrinter(QPrinter& printer) {
    TQKavritDocumentModel& model = document_.documentModel();
    model.reflowIfNeeded();
    TQTextDocumentView* view = document_.documentView();
    // Stands in for the page views when the document has no view; the loop below relies on one of
    // the two being there.
    std::unique_ptr<TQPlannedPagesContainer> planned;
    if (!view) planned = std::make_unique<TQPlannedPagesContainer>(model.plannedPages());
    const std::int64_t count = pageCount();
    const double margin = largestMargin(printer);
    // Limited again to the current count, whatever the earlier check left. With no pages, first is
    // 1 and last is 0, so the loop does not run.
    std::int64_t first = range_.allPages ? 1 : std::min(range_.firstPage, count);
    std::int64_t last = range_.allPages ? count : std::min(range_.lastPage, count);
    first = std::max<std::int64_t>(first, 1);

    Error error;
    std::unique_ptr<PrintJob> job;
    // Only a PDF printer with a file name gets the direct PDF job, with pages in their own sizes;
    // other output goes through page images.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        auto pdf = std::make_unique<PDFFileJob>(printer.outputFileName(),
                                                TQPDFDocumentInformationOf(model.documentInfo().get()), &error);
        // An invalid job is dropped, leaving job null and the reason in error.
        if (pdf->valid()) job = std::move(pdf);
    } else {
        job = std::make_unique<RasterPrinterJob>(printer);
    }
    // An empty text means no failure so far. It is the loop's stop condition and also decides the
    // result at the end.
    QString failure;
    if (!job) failure = error.isSet() ? error.text() : WindowTr::tr("The printer could not be opened.");

    TQProgressPanel& progress = TQProgressPanel::sharedPanel();
    progress.operationDidStart(WindowTr::tr("Printing"));
    progress.phaseDidStart(WindowTr::tr("Printing..."));
    for (std::int64_t p = first; job && failure.isEmpty() && p <= last; ++p) {
        progress.updatePhaseDescription(WindowTr::tr("Printing page %1").arg(p));
        progress.updatePhaseProgress(TQPrintProgressPercent(p, first, last));
        // Page numbers start at 1, the views and the planned pages at 0.
        TQPageView* pageView = view ? view->pageViews()[std::size_t(p - 1)] : nullptr;
        const Ref<TQRenderedPage> rendering = pageView ? Ref<TQRenderedPage>(&pageView->pageRendering())
                                                       : planned->getRenderedPageWithIndex(std::uint64_t(p - 1));
        const double w = rendering ? rendering->pageBounds().size.width : 0;
        const double h = rendering ? rendering->pageBounds().size.height : 0;
        // A page without a rendering prints empty and portrait.
        const Size pageSize = w > 0 && h > 0 ? Size{w, h} : model.documentSetup()->paperSize();
        TQGraphicsContext* context = job->beginPage(pageSize);
        if (!context) {
            failure = WindowTr::tr("Page %1 could not be begun.").arg(p);
            break;
        }
        if (rendering && w > 0 && h > 0) {
            // The page is drawn from the origin, so its bounds are moved there for the time of
            // drawing. With a view, the rendering is the page view's own, so its origin must be
            // put back on every way out of this block.
            const Point origin = rendering->pageBounds().origin;
            rendering->setPageBoundsOrigin({0, 0});
            ScopeExit restoreOrigin([&] { rendering->setPageBoundsOrigin(origin); });
            const Rect pageRect{{0, 0}, {w, h}};
            // Annotations are printed only when their pane is visible in the settings and the page
            // has a view, since the pane belongs to the page view.
            TQAnnotationsPane* pane =
                model.viewSettings().annotationsPaneVisible && pageView ? pageView->annotationsPane() : nullptr;
            if (!pane) {
                rendering->renderInRect(pageRect, context, kTQRenderPrint, &model);
            } else {
                // The printer's largest margin goes along with the page and the pane for this
                // layout; pages without a pane do not use it.
                TQPrintRenderingWithPane(*context, *rendering, *pane, margin, &model);
            }
        }
        if (!job->endPage()) failure = WindowTr::tr("Page %1 could not be ended.").arg(p);
    }
    // The progress panel is closed before finish and before an alert can open, after a failure
    // too.
    progress.phaseDidFinish();
    progress.operationDidFinish();
    // finish runs even when a page has failed, so that the job is closed; its own error is used
    // only if there is no earlier one. Swapping the conditions would skip that call.
    if (job && !job->finish(&error) && failure.isEmpty())
        failure = error.isSet() ? error.text() : WindowTr::tr("The print job failed.");
    if (!failure.isEmpty()) {
        TQLog_imp(1, QStringLiteral("Printing error: %1"), failure);
        document_.host().runAlert({.style = TQAlert::Style::warning,
                                   .message = WindowTr::tr("Printing error: %1").arg(failure),
                                   .informativeText = {},
                                   .buttons = {WindowTr::tr("OK")}});
        return false;
    }
    // Reached only after a successful run; the event carries the text's length as its value.
    postPrintEvent(model.textWrapper().length());
    return true;
}

}  // namespace kavrit
