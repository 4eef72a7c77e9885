// The document's own PDF export and printing over the generated book of 500 pages (tools/corpus,
// seed 1), read into a document (no window: the model's planned pages) and laid out once:
// BM_ExportPDF writes the PDF through the document's export writer with the model's settings;
// BM_PrintToPDFFile prints every page through the print job onto a QPrinter that writes a PDF
// file. The counter "pages/s" is the rate.

#include "tools/corpus/CorpusTool.h"

#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "bench/BenchApplication.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace kavrit {

namespace {

class BenchHost final : public TQKavritDocumentHost {
public:
    int runAlert(const TQAlert& alert) override {
        std::fprintf(stderr, "alert: %s\n", qPrintable(alert.message));
        std::abort();
    }
    void presentError(const Error& error, const QString&) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(error.text()));
        std::abort();
    }
    QString savePathForDocument(TQKavritDocument&, const QString&) override { return {}; }
    QString backupFolderPath() override { return {}; }
    bool moveToTrash(const QString&) override { return false; }
};

struct Book {
    Book() {
        bench::widgetApplication();
        QString out, err;
        if (runKavritCorpus({QStringLiteral("500"), path}, out, err) != 0) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(err));
            std::abort();
        }
        TQKavritDocumentPreferences::registerDefaults(defaults);
        document = std::make_unique<TQKavritDocument>(
            host, TQKavritDocumentOptions{.defaults = &defaults, .autosave = &autosave, .readsFile = true});
        Error error;
        if (!document->readFromPath(path, QString(), &error)) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(error.text()));
            std::abort();
        }
        document->documentModel().reflowIfNeeded();
    }
    double pages() const { return double(document->documentModel().plannedPages().size()); }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("book.kavrit"));
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    TQAutosaveSettings autosave;
    BenchHost host;
    std::unique_ptr<TQKavritDocument> document;
};

Book& book() { return bench::sharedFixture<Book>(); }

void BM_ExportPDF(benchmark::State& state) {
    Book& b = book();
    const QString out = b.folder.filePath(QStringLiteral("exported.pdf"));
    for (auto _ : state) {
        Error error;
        if (!b.document->exports().exportPDFToPath(out, &error)) std::abort();
    }
    state.counters["pages/s"] = benchmark::Counter(b.pages(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ExportPDF)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintToPDFFile(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(b.folder.filePath(QStringLiteral("printed.pdf")));
        if (!b.document->printing().printShowingPrintPanel(false, &printer)) std::abort();
    }
    state.counters["pages/s"] = benchmark::Counter(b.pages(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrintToPDFFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace kavrit
