// PDF export of the generated book (tools/corpus, seed 1, 500 pages, numbered headings with
// references), laid out once: every page drawn through TQKavritPDFExporter into a PDF file with
// the outline of its headings (BM_PDFExport), and the same with the annotations pane
// (BM_PDFExportWithPane). The counter "pages/s" is the export rate, "pages" the pages written
// and "outline items" the outline's items. BM_PDFExportPlain exports a plain book (no notes, no
// references, no sections) of 50, 500 and 2,000 pages; its counter "ms/page" stays flat when
// drawing is linear in the pages.

#include "interchange/open/TQDocumentOpening.h"

#include "interchange/pdf/TQKavritPDFExporter.h"
#include "interchange/pdf/TQPDFExportSources.h"
#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"
#include "maps/TQXRefMapConcrete.h"

#include "layout/TQPageMap.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "platform/foundation/FileWrapper.h"

#include "tools/corpus/CorpusTool.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace kavrit {

namespace {

// The book, opened and laid out once.
struct Book {
    TQOpenedDocument document;
    TQPageMap pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    TQPlannedPages pages;
    TQDocumentInfoVariableProvider variables{nullptr};
};

Book* openBook(const TQCorpusOptions& options) {
    auto* b = new Book;
    QTemporaryDir dir;
    Error error;
    const Ref<Dictionary> d = makeCorpusDocument(options, nullptr, &error);
    const Ref<FileWrapper> package =
        d ? TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*d, &error) : nullptr;
    const QString path = dir.filePath(QStringLiteral("book.kavrit"));
    if (!package || !package->writeToPath(path, true, &error) || !openKavritDocument(path, {}, &b->document, &error)) {
        std::fprintf(stderr, "no book: %s\n", qPrintable(error.text()));
        std::abort();
    }
    b->pageMap.setPaperSize(b->document.paperSize, false);
    b->flow = std::make_unique<TQDocumentFlow>(*b->document.textModel, b->pageMap);
    b->flow->flowOwner().setVariableProvider(&b->variables);
    b->pages = b->flow->flowUntilSettled();
    return b;
}

Book& book() {
    static Book* made = openBook({.pages = 500, .seed = 1, .references = true});
    return *made;
}

// The plain book of the given pages, made once for each length.
Book& plainBook(int pages) {
    static std::map<int, Book*> made;
    Book*& b = made[pages];
    if (!b) b = openBook({.pages = pages, .seed = 1});
    return *b;
}

void exportBook(benchmark::State& state, Book& b, bool pane) {
    QTemporaryDir output;
    std::uint64_t pages = 0, items = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TQPlannedPagesContainer container(b.pages);
        const TQTextModelPDFDocument model(*b.document.textModel);
        TQKavritPDFExporter exporter;
        exporter.setRenderedPageContainer(&container);
        exporter.setDocumentModel(&model);
        exporter.setPaperSize(b.document.paperSize);
        exporter.setAutotitleMap(&b.flow->documentAutotitleMap());
        exporter.setBookmarksMap(&b.flow->xrefMap()->bookmarksMap());
        exporter.setOptions({.exportAnnotations = pane});
        Error error;
        if (!exporter.exportPDFToPath(output.filePath(QStringLiteral("book.pdf")), &error)) std::abort();
        pages = exporter.pagesWritten();
        items = exporter.outlineItemsWritten();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["outline items"] = double(items);
    state.counters["pages"] = double(pages);
    state.counters["ms/page"] = pages ? 1e3 * seconds / double(pages * state.iterations()) : 0.0;
}

void BM_PDFExport(benchmark::State& state) { exportBook(state, book(), false); }
BENCHMARK(BM_PDFExport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PDFExportWithPane(benchmark::State& state) { exportBook(state, book(), true); }
BENCHMARK(BM_PDFExportWithPane)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PDFExportPlain(benchmark::State& state) { exportBook(state, plainBook(int(state.range(0))), false); }
BENCHMARK(BM_PDFExportPlain)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

}  // namespace kavrit
