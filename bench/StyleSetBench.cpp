// Switching the style set of the generated book (tools/corpus, 500 pages, seed 1, with sections
// and notes, on A4) through the document model, with matching: the other set is that of a
// one-page book of seed 2 (the same style names, other identifiers). Each iteration switches to
// the other set and back, the text flowing after each switch (ms per switch pair; counters
// "switch p50 ms" and "switch p95 ms" of the single switches). With first pages, a switch lays
// out only those, as the window's does, and the rest is laid out after it, untimed by the
// switch (counters "rest p50 ms", "rest p95 ms"). Counters "lines a switch" (laid out by a switch
// and its rest) and "lines whole" (by a flow of the book from nothing) do not move with load.
//   BM_SwitchStyleSet/method:M/MiB:B/first:F: matching method M (0, 1, 2), B MiB of kept shaping,
//   F first pages (0: every page with the switch).

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "tools/corpus/CorpusTool.h"

#include "maps/TQDocumentFlow.h"

#include "shaping/TQShapedParagraphCache.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace kavrit {

namespace {

// The lines the last cycle of flows built.
std::uint64_t linesBuilt(TQKavritDocumentModel& model) {
    std::uint64_t lines = 0;
    for (const TQTextFlowCounters& flow : model.documentFlow().cycleCounters()) lines += flow.linesBuilt();
    return lines;
}

// wholeLines: the lines of the book's flow from nothing.
Ref<TQKavritDocumentModel> bookModel(int pages, int seed, std::uint64_t* wholeLines = nullptr) {
    Error error;
    const Ref<Dictionary> book = makeCorpusDocument(
        {.pages = pages, .seed = std::uint64_t(seed), .sections = true, .notes = true}, nullptr, &error);
    if (!book) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    auto setup = makeRef<TQKavritDocumentSetup>();
    setup->setPaperSize(MakeSize(595, 842));
    book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                TQInertPartEditorMakers());
    model->loadDocumentDictionary(*book, nullptr);
    model->textNeedsReflow();
    if (wholeLines) *wholeLines = linesBuilt(*model);
    // An opened document's runs are those the model archive reads; the corpus makes its own (without
    // the defaults the archive writes out), so they are read back once, as a switch to the book's own
    // set does.
    model->setStyleSet(model->textModel().styleSet(), 0);
    return model;
}

// A timed switch, apart so that callgrind counts it alone (--toggle-collect='*switchStyleSet*').
[[gnu::noinline]] void switchStyleSet(TQKavritDocumentModel& model, const Ref<TQStyleSet>& set, int method,
                                      std::uint64_t firstPages) {
    model.setStyleSet(set, method, firstPages);
}

void BM_SwitchStyleSet(benchmark::State& state) {
    std::uint64_t wholeLines = 0;
    const Ref<TQKavritDocumentModel> model = bookModel(500, 1, &wholeLines);
    const Ref<TQStyleSet> own = model->textModel().styleSet();
    const Ref<TQStyleSet> other = bookModel(1, 2)->textModel().styleSet();
    const int method = int(state.range(0));
    // The shaping the flows keep, in MiB (0: none).
    model->setKeptShapingBytes(std::uint64_t(state.range(1)) << 20);
    const auto firstPages = std::uint64_t(state.range(2));
    std::vector<double> switches;
    std::vector<double> rests;
    std::uint64_t switchLines = 0;
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const auto timedSwitch = [&](const Ref<TQStyleSet>& set) {
        auto start = std::chrono::steady_clock::now();
        switchStyleSet(*model, set, method, firstPages);
        switches.push_back(since(start));
        switchLines += linesBuilt(*model);
        if (!model->flowIsPartial()) return;
        start = std::chrono::steady_clock::now();
        model->completeFlow();
        rests.push_back(since(start));
        switchLines += linesBuilt(*model);
    };
    for (auto _ : state) {
        timedSwitch(other);
        timedSwitch(own);
    }
    const auto percentiles = [&](std::vector<double>& times, const char* p50, const char* p95) {
        if (times.empty()) return;
        std::sort(times.begin(), times.end());
        state.counters[p50] = times[times.size() / 2];
        state.counters[p95] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    };
    percentiles(switches, "switch p50 ms", "switch p95 ms");
    percentiles(rests, "rest p50 ms", "rest p95 ms");
    state.counters["pages"] = double(model->plannedPages().size());
    state.counters["lines a switch"] = switches.empty() ? 0 : double(switchLines) / double(switches.size());
    state.counters["lines whole"] = double(wholeLines);
    state.counters["switched"] = model->textModel().styleSet() == own ? 1 : 0;
    const TQShapedParagraphCacheCounters kept = model->documentFlow().shapedParagraphs().counters();
    state.counters["shapings kept"] = double(kept.hits);
    state.counters["shaped"] = double(kept.misses + kept.uncacheable);
    state.counters["kept MiB"] = double(kept.bytes) / double(1 << 20);
}
// The window's first pages (kTQFirstPagesShown).
constexpr std::int64_t kWindowFirstPages = 8;

BENCHMARK(BM_SwitchStyleSet)
    ->ArgNames({"method", "MiB", "first"})
    ->ArgsProduct({{0}, {0, 64, 128, 256}, {0, kWindowFirstPages}})
    ->ArgsProduct({{1, 2}, {std::int64_t(TQShapedParagraphCache::kDefaultBudgetBytes >> 20)}, {0, kWindowFirstPages}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

}  // namespace kavrit
