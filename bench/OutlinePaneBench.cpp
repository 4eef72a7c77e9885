// The outline side pane of the document window over the generated book of 500 pages with numbered
// chapters and sections (tools/corpus --references, seed 1) under the offscreen platform:
// BM_OutlineHeadingKeystroke: one letter typed at the end of a heading's text, the flow and the
// pane's reload after it (its map updated, the rows rebuilt when the map changed), timed from the
// second key on, once what the window makes when idle after the first is made; counters "p50 ms"
// (of a key), "headings" and "substitutes asked" (of fontconfig, by the timed keys and what they
// drew).
// BM_OutlineFilterKeystroke: one letter typed into the pane's filter field (or taken back), the
// rows filtered and the table reloaded; counter "rows" of the last filter.

#include "tools/corpus/CorpusTool.h"

#include "app/lists/TQNewTableView.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "controller/TQKavritDocumentModel.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "maps/TQAutotitleMap.h"
#include "model/strings/TQDocumentTextRange.h"

#include "base/TQIdleBeatManager.h"

#include "platform/fonts/TQPlatformFontManager.h"

#include "bench/BenchApplication.h"
#include "bench/BenchStatistics.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace kavrit {

namespace {

class OutlineBenchHost final : public TQKavritDocumentHost {
public:
    explicit OutlineBenchHost(QString folder) : folder_(std::move(folder)) {}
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

struct OutlineBook {
    OutlineBook() {
        QString out, err;
        if (runKavritCorpus({QStringLiteral("500"), path, QStringLiteral("--references")}, out, err) != 0) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(err));
            std::abort();
        }
        TQKavritDocumentPreferences::registerDefaults(defaults);
    }
    // The book's window with its outline pane shown and loaded; closed by each benchmark, not at exit.
    std::unique_ptr<TQKavritDocumentWindow> open() {
        Error error;
        auto window = TQKavritDocumentWindow::open(path, host, &error, {.defaults = &defaults, .autosave = &autosave});
        if (!window) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(error.text()));
            std::abort();
        }
        window->resize(900, 1000);
        window->show();
        TQOutlinePaneViewController& pane = window->outlinePaneController();
        pane.view()->resize(250, 900);
        pane.view()->show();
        settle(window->document().documentModel());
        pane.reload();
        // The page views' script substitutes and the text made ready at the caret, as a window
        // idle after opening makes them.
        bench::finishIdleWork();
        return window;
    }
    static void settle(TQKavritDocumentModel& model) {
        while (model.flowIsPartial()) QCoreApplication::processEvents();
        TQIdleBeatManager::sharedManager()->idleBeat();
        model.reflowIfNeeded();
        QCoreApplication::processEvents();
    }
    static void close(std::unique_ptr<TQKavritDocumentWindow> window) {
        window.reset();
        QCoreApplication::processEvents();
    }

    // Made before the folder and defaults, which go before it.
    bool applicationMade = (bench::widgetApplication(), true);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("book.kavrit"));
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    TQAutosaveSettings autosave;
    OutlineBenchHost host{folder.filePath(QStringLiteral("Backup"))};
};

OutlineBook& outlineBook() { return bench::sharedFixture<OutlineBook>(); }

void BM_OutlineHeadingKeystroke(benchmark::State& state) {
    OutlineBook& b = outlineBook();
    std::unique_ptr<TQKavritDocumentWindow> window = b.open();
    TQKavritDocumentModel& model = window->document().documentModel();
    TQOutlinePaneViewController& pane = window->outlinePaneController();
    const TQAutotitleMap* autotitles = model.autotitleMap();
    if (!autotitles || autotitles->elementsCount() < 2) std::abort();
    // Just after the middle heading's number: the start of its text.
    const std::uint64_t at = autotitles->elements()[autotitles->elementsCount() / 2].offset + 1;
    // A first key scrolls the heading's page into view; what its views make when idle is made
    // before the timed keys.
    model.selectDocumentTextRange(TQDocumentTextRange::plainLocation(at).get(), 0, true);
    model.editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("e"), nullptr);
    OutlineBook::settle(model);
    pane.reload();
    bench::finishIdleWork();
    const TQPlatformFontManager& fonts = TQPlatformFontManager::sharedManager();
    const std::uint64_t substitutesBefore = fonts.substituteRequestCount();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        model.selectDocumentTextRange(TQDocumentTextRange::plainLocation(at).get(), 0, true);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        model.editor().currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("e"), nullptr);
        OutlineBook::settle(model);
        pane.reload();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p50 ms"] = bench::percentile(ms, 0.50);
    state.counters["headings"] = double(autotitles->elementsCount());
    state.counters["substitutes asked"] = double(fonts.substituteRequestCount() - substitutesBefore);
    OutlineBook::close(std::move(window));
}
BENCHMARK(BM_OutlineHeadingKeystroke)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OutlineFilterKeystroke(benchmark::State& state) {
    std::unique_ptr<TQKavritDocumentWindow> window = outlineBook().open();
    TQOutlinePaneViewController& pane = window->outlinePaneController();
    auto* filter = pane.view()->findChild<QLineEdit*>(QStringLiteral("outlineFilterField"));
    if (!filter) std::abort();
    filter->setText(QStringLiteral("se"));
    bool longer = true;
    for (auto _ : state) {
        filter->setText(longer ? QStringLiteral("sec") : QStringLiteral("se"));
        longer = !longer;
    }
    state.counters["rows"] = double(pane.browser().itemCount());
    OutlineBook::close(std::move(window));
}
BENCHMARK(BM_OutlineFilterKeystroke)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
