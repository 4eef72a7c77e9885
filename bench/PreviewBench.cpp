// The preview plug-in's road on the generated book (tools/corpus --sections, seed 1, 500 pages)
// written as a zipped package, as kavrit-thumbnailer --preview --limit -1 runs it: the loader opens
// it, flows it (once, or twice when references moved) and draws every page into one PDF in memory
// (BM_PreviewWholeBook). Counters: pages, flows, the seconds of each phase (load, flow1, flow2,
// drawing) and the peak resident memory of the process in MiB.

#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/FileWrapper.h"

#include "tools/corpus/CorpusTool.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace kavrit {

namespace {

const QString& bookPath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        Error error;
        const Ref<Dictionary> d = makeCorpusDocument({.pages = 500, .seed = 1, .sections = true}, nullptr, &error);
        const Ref<FileWrapper> package =
            d ? TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*d, &error) : nullptr;
        const QString p = dir.filePath(QStringLiteral("book.kavrit"));
        if (!package || !fileWrapperByZipping(*package)->writeToPath(p, true, &error)) {
            std::fprintf(stderr, "no book: %s\n", qPrintable(error.text()));
            std::abort();
        }
        return p;
    }();
    return path;
}

void BM_PreviewWholeBook(benchmark::State& state) {
    const QString& path = bookPath();
    double load = 0, flow1 = 0, flow2 = 0, drawing = 0;
    std::uint64_t pages = 0, flows = 0;
    for (auto _ : state) {
        preview::TQKavritDocumentLoaderAndRenderer loader(path, preview::TQKavritContentTypeOfFile(path));
        if (!loader.isLoaded()) std::abort();
        pages = loader.plannedPages().size();
        QElapsedTimer timer;
        timer.start();
        std::vector<std::uint8_t> pdf;
        Error error;
        if (!loader.renderToPDF(&pdf, 0, &error)) std::abort();
        benchmark::DoNotOptimize(pdf.data());
        const auto& c = loader.counters();
        load += double(c.loadNanoseconds) / 1e9;
        flow1 += double(c.flowNanoseconds[0]) / 1e9;
        flow2 += double(c.flowNanoseconds[1]) / 1e9;
        drawing += double(timer.nsecsElapsed()) / 1e9;
        flows = c.flows;
    }
    const double n = double(state.iterations());
    state.counters["pages"] = double(pages);
    state.counters["flows"] = double(flows);
    state.counters["load_s"] = load / n;
    state.counters["flow1_s"] = flow1 / n;
    state.counters["flow2_s"] = flow2 / n;
    state.counters["drawing_s"] = drawing / n;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_PreviewWholeBook)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

}  // namespace kavrit
