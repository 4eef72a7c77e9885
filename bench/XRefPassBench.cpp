// The cross references of the generated package with numbered headings, notes and references
// (tools/corpus --notes --references, seed 1) at 50, 100, 200 and 500 pages, flowed until settled
// once (outside the figures) through the document flow:
//   BM_KimboaPass: the pass after layout over the settled pages into a new cross-reference map
//     (with citation and story point maps), as each flow runs it; counters "flows" (of the
//     cycle), "references", "targets" (the headings) and "us per page" (does the pass stay linear?).
//   BM_AutotitleMapPerFlow: a fresh autotitle map numbering every heading of the text in order,
//     as a flow's line building asks it; counters "autotitles" and "us per autotitle".

#include "maps/TQCitationAndStoryPointMaps.h"
#include "maps/TQDocumentFlow.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace kavrit {

namespace {

struct Settled {
    Ref<TQTextModel> model;
    TQPageMap pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    TQPlannedPages pages;
    TQCorpusStatistics statistics;
};

Settled& settled(int pages) {
    // Kept to the end of the process: the models' soups unregister from a registry that static
    // destruction may already have gone through.
    static auto* made = new std::map<int, std::unique_ptr<Settled>>;
    std::unique_ptr<Settled>& s = (*made)[pages];
    if (!s) {
        s = std::make_unique<Settled>();
        Error error;
        const Ref<Dictionary> d =
            makeCorpusDocument({.pages = pages, .seed = 1, .notes = true, .references = true}, &s->statistics, &error);
        if (!d) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        s->model = TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
        s->pageMap.setPaperSize(MakeSize(595, 842), false);
        s->flow = std::make_unique<TQDocumentFlow>(*s->model, s->pageMap);
        s->pages = s->flow->flowUntilSettled();
    }
    return *s;
}

void BM_KimboaPass(benchmark::State& state) {
    Settled& s = settled(int(state.range(0)));
    for (auto _ : state) {
        auto map = makeRef<TQXRefMapConcrete>(s.flow.get(), 0);
        const auto citations = makeRef<TQCitationMap>();
        const auto storyPoints = makeRef<TQStoryPointMap>();
        map->startKimboa();
        TQTextFlow flow(*s.model, s.pageMap, s.flow->flowOwner());
        flow.xrefResolver = s.flow->xrefMap().get();
        flow.maps = {map.get(), citations.get(), storyPoints.get()};
        flow.performPostRenderingPass(s.pages);
        map->finishKimboa();
        benchmark::DoNotOptimize(map.get());
    }
    state.counters["flows"] = s.flow->flowCount();
    state.counters["pages"] = double(s.pages.size());
    state.counters["references"] = double(s.statistics.references);
    state.counters["targets"] = double(s.statistics.headings);
    state.counters["us per page"] = benchmark::Counter(
        double(s.pages.size()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KimboaPass)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_AutotitleMapPerFlow(benchmark::State& state) {
    Settled& s = settled(int(state.range(0)));
    const AttributedString& text = s.model->text();
    std::vector<std::pair<std::uint64_t, const TQAutotitle*>> autotitles;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        if (text.string().at(qsizetype(i)).unicode() != TQAutotitleCharacter) continue;
        const TQAutotitle* a = text.attributesAtIndex(i)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!a) continue;
        autotitles.emplace_back(i, a);
        i += a->modelStringLength() - 1;
    }
    for (auto _ : state) {
        auto map = makeRef<TQAutotitleMap>();
        map->setScheme(s.model->autotitleSetup());
        map->setTotalTextLength(text.length());
        map->resetPointers();
        for (const auto& [offset, autotitle] : autotitles) {
            Range titleRange{};
            ObjectRef info;
            benchmark::DoNotOptimize(map->getStringForAutotitle(*autotitle, *text.attributesAtIndex(offset), offset,
                                                                nullptr, &titleRange, &info, 0));
        }
    }
    state.counters["flows"] = s.flow->flowCount();
    state.counters["autotitles"] = double(autotitles.size());
    state.counters["us per autotitle"] = benchmark::Counter(
        double(autotitles.size()) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AutotitleMapPerFlow)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kavrit
