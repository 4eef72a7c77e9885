// The conversion of a page-model document: the generated 500-page book (tools/corpus, seed 1;
// with --notes in BM_OldLayoutConversionWithNotes) laid out once by the old layout into the frames
// of ten page models (one per 50 pages: A4 with one column of 451 x 698, the last one serving the
// pages past them, headers on and off in turn), then given its page ranges. Each iteration converts
// a fresh copy of the text; counters "pages", "ms per page", "passes" (lines made, refused ones
// included), "lines refused", "forced placements" and "paragraphs shaped". The figure is meant to
// be set beside BM_ColdLayout/500 of LayoutBench.

#include "layout/TQPageModelConversionLayout.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQPageModelConversion.h"
#include "model/styles/TQPageModel.h"
#include "model/vocabulary/TQCharacterEnums.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace kavrit {

namespace {

const Ref<TQTextModel>& book(int pages, bool notes) {
    static std::map<std::pair<int, bool>, Ref<TQTextModel>> made;
    Ref<TQTextModel>& model = made[{pages, notes}];
    if (!model) {
        Error error;
        const Ref<Dictionary> d = makeCorpusDocument({.pages = pages, .seed = 1, .notes = notes}, nullptr, &error);
        if (!d) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        model = TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
    }
    return model;
}

TQPageModelList oldPageModels(int count) {
    TQPageModelList pages;
    for (int i = 0; i < count; ++i) {
        Dictionary attributes;
        attributes.setObjectForKey(Ref<const TQBool>(TQBool::boolWithValue(i % 2)),
                                   TQPageModel::hasHeaderOverrideKey());
        const Rect column{{72, 72}, {451, 698}};
        pages.push_back(makeRef<TQPageModel>(Rect{{0, 0}, {595, 842}}, column, std::uint64_t(i), false,
                                             std::vector<Ref<const TQColumnModel>>{makeRef<TQColumnModel>(column)},
                                             attributes, false, 0));
    }
    return pages;
}

void convert(benchmark::State& state, bool notes) {
    const int pageCount = int(state.range(0));
    const TQTextModel& model = *book(pageCount, notes);
    const TQPageModelList pages = oldPageModels(pageCount / 50);
    TQOldLayoutCounters counters;
    std::size_t laidOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto text = makeRef<AttributedString>(model.text());
        state.ResumeTiming();
        const ScopedHook<TQOldLayoutRunner> counted(TQOldLayoutRunnerHook(), [&](const TQOldLayoutRun& run) {
            TQRunPageModelConversionLayout(run, &counters);
            laidOut = run.boxProvider->offsets().size();
        });
        TQConvertPageModelText(
            *text, pages,
            {.noteStreams = model.noteStreamContainer().get(), .autotitleSetup = model.autotitleSetup().get()});
        benchmark::DoNotOptimize(text->length());
    }
    state.counters["pages"] = double(laidOut);
    state.counters["ms per page"] = benchmark::Counter(
        double(laidOut) / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["passes"] = double(counters.passes);
    state.counters["lines refused"] = double(counters.linesRefused);
    state.counters["forced placements"] = double(counters.forcedPlacements);
    state.counters["paragraphs shaped"] = double(counters.paragraphsShaped);
}

void BM_OldLayoutConversion(benchmark::State& state) { convert(state, false); }
BENCHMARK(BM_OldLayoutConversion)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OldLayoutConversionWithNotes(benchmark::State& state) { convert(state, true); }
BENCHMARK(BM_OldLayoutConversionWithNotes)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace kavrit
