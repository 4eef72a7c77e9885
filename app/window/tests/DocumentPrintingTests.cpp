// Printing: the range validated before the dialog, the pane's scaling, the progress of one page,
// a print to a PDF file through QPrinter (its pages and text read back with poppler's tools),
// the print dialog keeping the markers choice, a failed job shown to the user.

#include "DialogDriving.h"
#include "DocumentTestSupport.h"

#include "app/window/TQDocumentPrinting.h"

#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace kavrit::documenttest {
namespace {

// Checks printing from the pure calculations up to finished PDF files. The first tests call the
// range, placement and progress functions directly. The fixture's tests open or import a document,
// reflow it and print it through a QPrinter set to PDF output, then inspect the file with
// poppler's command line tools or look at the alerts the host has collected.
TEST(PrintRange, PagesBeyondTheCountOrBelowZeroBecomeTheCount) {
    struct Case {
        TQPrintPageRange range;
        TQPrintPageRange validated;
    };
    // The page count is 12. Each limit is checked by itself: 999 becomes 12, and so does -1, which
    // leaves a first page of 12 with a last page of 5. Zero is not below zero and stays. With all
    // pages chosen, the limits are left untouched.
    const Case cases[] = {
        {{.allPages = true, .firstPage = 50, .lastPage = 999}, {.allPages = true, .firstPage = 50, .lastPage = 999}},
        {{.allPages = false, .firstPage = 3, .lastPage = 999}, {.allPages = false, .firstPage = 3, .lastPage = 12}},
        {{.allPages = false, .firstPage = -1, .lastPage = 5}, {.allPages = false, .firstPage = 12, .lastPage = 5}},
        {{.allPages = false, .firstPage = 0, .lastPage = 12}, {.allPages = false, .firstPage = 0, .lastPage = 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(TQValidatedPrintPageRange(c.range, 12), c.validated);
}

TEST(PrintRange, ThePaneAndThePageShareOneScaleAndAreCentredVertically) {
    const TQPrintPanePlacement place = TQPrintPanePlacementFor({600, 800}, {168, 800}, 32);
    // Pane, gap and page together must fit the page's own width: 600 / 800 = 0.75. The pane is
    // then 126 wide, and the page starts at 126 and is 450 wide. The scaled gap of 24 remains to
    // the right of the page. Vertically, 800 shrinks to 600, so both start at 100.
    const double s = 600.0 / (168 + 32 + 600);
    EXPECT_DOUBLE_EQ(place.scale, s);
    EXPECT_DOUBLE_EQ(place.paneRect.origin.x, 0);
    EXPECT_DOUBLE_EQ(place.paneRect.size.width, 168 * s);
    EXPECT_DOUBLE_EQ(place.pageRect.origin.x, 168 * s);  // no gap after the pane
    EXPECT_DOUBLE_EQ(place.pageRect.size.width, 600 * s);
    EXPECT_DOUBLE_EQ(place.pageRect.origin.y, 400 - 800 * s / 2);
    EXPECT_DOUBLE_EQ(place.paneRect.origin.y, place.pageRect.origin.y);
}

TEST(PrintRange, ASinglePageCountsAsDone) {
    // The arguments are the current, first and last page. Progress is the distance from the first
    // page over the whole distance, so page 3 of 1 to 5 gives 2 / 4, or 50. For a single page that
    // would be 0 / 0, hence the fixed 100.
    EXPECT_DOUBLE_EQ(TQPrintProgressPercent(4, 4, 4), 100);
    EXPECT_DOUBLE_EQ(TQPrintProgressPercent(1, 1, 5), 0);
    EXPECT_DOUBLE_EQ(TQPrintProgressPercent(3, 1, 5), 50);
}

class DocumentPrinting : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        useStandardDefaultsInFolder();
    }
    // Opens a copy of the generated document and reflows it, so that its pages are laid out before
    // a test counts or prints them.
    std::unique_ptr<TQKavritDocument> open() {
        auto document = newDocument();
        EXPECT_TRUE(document->readFromPath(copyOfGenerated(QStringLiteral("Printed.kavrit")), QString(), nullptr));
        document->documentModel().reflowIfNeeded();
        return document;
    }
    // Returns standard output only. A tool that cannot be started gives an empty string, so the
    // checks on its output fail rather than pass unnoticed.
    static QString run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(DocumentPrinting, AFilePrinterGetsThePagesTheirSizesTheirTextAndTheDocumentInformation) {
    const auto document = open();
    auto info = makeRef<TQKavritDocumentInfo>();
    info->setVariableWithIndex(QStringLiteral("Printed title"), 0);
    info->setVariableWithIndex(QStringLiteral("Ann Author"), 2);
    document->documentModel().setDocumentInfo(info);
    TQDocumentPrinting& printing = document->printing();
    const std::int64_t pages = printing.pageCount();
    // The second case starts at page 2, so the document needs at least two pages.
    ASSERT_GE(pages, 2);
    struct Case {
        TQPrintPageRange range;
        std::int64_t printed;
    };
    // The default range prints the whole document. In the second case 999 is limited to the page
    // count, so only the first page is left out and one page fewer is printed.
    for (const Case& c : {Case{{}, pages}, Case{{.allPages = false, .firstPage = 2, .lastPage = 999}, pages - 1}}) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Both cases write to the same path, so after the loop the file holds the output of the
        // second job.
        printer.setOutputFileName(path(QStringLiteral("printed.pdf")));
        printing.setPageRange(c.range);
        ASSERT_TRUE(printing.printShowingPrintPanel(false, &printer));
        const QString info = run(QStringLiteral("pdfinfo"), {printer.outputFileName()});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.printed))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Printed title\\n"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Ann Author\\n"))))
            << info.toStdString();
        const Size paper = document->documentModel().documentSetup()->paperSize();
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Page size:\\s+%1 x %2 pts").arg(paper.width).arg(paper.height))))
            << info.toStdString();
    }
    EXPECT_EQ(printing.pageRange().lastPage, pages);  // validated before the job
    // The dash makes pdftotext write to standard output, where run can collect it.
    const QString words = run(QStringLiteral("pdftotext"), {path(QStringLiteral("printed.pdf")), QStringLiteral("-")});
    EXPECT_FALSE(words.simplified().isEmpty());
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(DocumentPrinting, TheDialogKeepsTheMarkersChoiceOnlyWhenAccepted) {
    const auto document = open();
    TQDocumentPrinting& printing = document->printing();
    // Rejecting comes first on purpose. The second round then shows that a cancelled choice was
    // not carried over, and the check for a missing file is not disturbed by an earlier successful
    // print.
    for (const bool accept : {false, true}) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QStringLiteral("dialog.pdf")));
        // The handler has to be in place before the print call, which does not return until the
        // dialog is closed.
        whenModal([&](QDialog& dialog) {
            // The accessory must start unticked in both rounds, including the one after a rejected
            // dialog in which it had been ticked.
            EXPECT_FALSE(printing.printPanelAccessory().printMarkers());
            printing.printPanelAccessory().setPrintMarkers(true);
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(printing.printShowingPrintPanel(true, &printer), accept);
        EXPECT_EQ(document->documentModel().exportSettings().printPrintMarkers, accept);
        EXPECT_EQ(QFileInfo::exists(printer.outputFileName()), accept);
    }
}

TEST_F(DocumentPrinting, ALandscapePageBetweenPortraitOnesPrintsLandscapeAlone) {
    host.importTemplate = copyOfGenerated(QStringLiteral("Import.kavtem"));
    QFile rtf(path(QStringLiteral("turned.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    // Three sections, each starting on a new page, on portrait paper of 11906 by 16838 twips. Only
    // the second is marked landscape, and the \sectd that opens the third resets the section
    // properties, so the turn must not carry over to it.
    rtf.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\paperw11906\\paperh16838"
              "\\sectd one\\sect\\sectd\\sbkpage\\lndscpsxn two\\sect\\sectd\\sbkpage three}");
    rtf.close();
    const auto document = newDocument();
    Error error;
    ASSERT_TRUE(document->readFromPath(rtf.fileName(), QString(), &error)) << error.text().toStdString();
    document->documentModel().reflowIfNeeded();
    // One page for each section; the orientations compared at the end rely on this.
    ASSERT_EQ(document->printing().pageCount(), 3);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("turned.pdf")));
    ASSERT_TRUE(document->printing().printShowingPrintPanel(false, &printer));
    // Given a first and a last page, pdfinfo prints a size line for each page instead of a single
    // one for the document.
    const QString info =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("3"), printer.outputFileName()});
    std::vector<bool> landscape;
    const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A page counts as landscape when its reported width exceeds its height.
        landscape.push_back(match.captured(1).toDouble() > match.captured(2).toDouble());
    }
    EXPECT_EQ(landscape, (std::vector<bool>{false, true, false})) << info.toStdString();
}

TEST_F(DocumentPrinting, AFailedJobIsShownToTheUser) {
    const auto document = open();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folders in this path are not created, so the printer cannot open its output file. The
    // job must then return false and raise exactly one alert.
    printer.setOutputFileName(path(QStringLiteral("missing/folder/printed.pdf")));
    EXPECT_FALSE(document->printing().printShowingPrintPanel(false, &printer));
    ASSERT_EQ(host.alerts.size(), 1u);
    // Only the beginning of the message is compared, so the text after it may vary.
    EXPECT_TRUE(host.alerts.front().message.startsWith(QStringLiteral("Printing error")));
}

}  // namespace
}  // namespace kavrit::documenttest
