// The document window over the generated book of 500 pages (tools/corpus, seed 1) under the
// offscreen platform, in a window of 800 by 1000:
// BM_OpenToFirstPageDrawn: the file read into a new document, its window made (the first pages
// flowed into page views) and shown, and the viewport painted with page 1.
// BM_OpenToEveryPageLaidOut: the same, then the event loop turned until the rest of the pages are
// laid out (the open's whole cost).
// BM_Save: one letter typed, then the document saved to its file (archived, zipped, written
// atomically); BM_Save/1 as a package folder.
// BM_HeldAfterOpen: what the open keeps once every page is laid out and page 1 drawn, by part,
// in MiB of heap in use: the read document (text_MiB), the window with its layout and views
// (window_MiB, of which the kept shaping of paragraphs, shaping_MiB, and the kept inputs of edited
// lines, line_inputs_MiB), the page renderings the views hold and the process's peak (peak_MiB:
// the run's, so alone only with --benchmark_filter=BM_HeldAfterOpen).

#include "tools/corpus/CorpusTool.h"

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQLineProvider.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "base/TQIdleBeatManager.h"

#include "bench/BenchApplication.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace kavrit {

namespace {

class BenchHost final : public TQKavritDocumentHost {
public:
    explicit BenchHost(QString folder) : folder_(std::move(folder)) {}
    int runAlert(const TQAlert&) override { return kTQAlertFirstButtonReturn; }
    void presentError(const Error& error, const QString&) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(error.text()));
        std::abort();
    }
    QString savePathForDocument(TQKavritDocument&, const QString&) override { return {}; }
    QString backupFolderPath() override { return folder_; }
    bool moveToTrash(const QString&) override { return false; }

private:
    QString folder_;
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
    }
    std::unique_ptr<TQKavritDocumentWindow> open() {
        Error error;
        auto window = TQKavritDocumentWindow::open(path, host, &error, {.defaults = &defaults, .autosave = &autosave});
        if (!window) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(error.text()));
            std::abort();
        }
        window->resize(800, 1000);
        window->show();
        window->scrollArea().viewport()->repaint();
        return window;
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("book.kavrit"));
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    TQAutosaveSettings autosave;
    BenchHost host{folder.filePath(QStringLiteral("Backup"))};
};

Book& book() { return bench::sharedFixture<Book>(); }

void BM_OpenToFirstPageDrawn(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        std::unique_ptr<TQKavritDocumentWindow> window = b.open();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPageDrawn)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenToEveryPageLaidOut(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        std::unique_ptr<TQKavritDocumentWindow> window = b.open();
        while (window->document().documentModel().flowIsPartial()) QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToEveryPageLaidOut)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    Book& b = book();
    TQKavritDocumentPreferences(b.defaults).setSaveDocumentsAsPackages(state.range(0) != 0);
    const QString saved =
        b.folder.filePath(state.range(0) ? QStringLiteral("saved-folder.kavrit") : QStringLiteral("saved.kavrit"));
    std::unique_ptr<TQKavritDocumentWindow> window = b.open();
    TQKavritDocument& document = window->document();
    for (auto _ : state) {
        state.PauseTiming();
        document.documentModel().editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("e"),
                                                                                               nullptr);
        TQIdleBeatManager::sharedManager()->idleBeat();
        state.ResumeTiming();
        if (!document.saveToPath(saved)) std::abort();
    }
    TQKavritDocumentPreferences(b.defaults).setSaveDocumentsAsPackages(false);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_HeldAfterOpen(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        malloc_trim(0);
        const double start = heapMiB();
        Error error;
        auto document = std::make_unique<TQKavritDocument>(
            b.host, TQKavritDocumentOptions{.defaults = &b.defaults, .autosave = &b.autosave, .readsFile = true});
        if (!document->readFromPath(b.path, QString(), &error)) std::abort();
        const double read = heapMiB();
        auto window = std::make_unique<TQKavritDocumentWindow>(std::move(document));
        window->resize(800, 1000);
        window->show();
        window->scrollArea().viewport()->repaint();
        TQKavritDocumentModel& model = window->document().documentModel();
        while (model.flowIsPartial()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const double held = heapMiB();
        const TQShapedParagraphCacheCounters shaping = model.documentFlow().shapedParagraphs().counters();
        std::uint64_t renderings = 0;
        for (const TQPageView* page : window->view().pageViews()) renderings += page->hasRendering() ? 1 : 0;
        state.counters["text_MiB"] = read - start;
        state.counters["window_MiB"] = held - read;
        state.counters["shaping_MiB"] = double(shaping.bytes) / (1024.0 * 1024.0);
        state.counters["shaping_entries"] = double(shaping.entries);
        state.counters["line_inputs_MiB"] = double(TQKeptLineInputsBytes()) / (1024.0 * 1024.0);
        state.counters["pages"] = double(window->view().pageViews().size());
        state.counters["renderings"] = double(renderings);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeldAfterOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
