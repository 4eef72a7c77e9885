// The cold layout of the generated book (tools/corpus --sections, seed 1: sections of 1 to 3
// columns, page ranges, breaks, keep rules; no notes), 500 and 50 pages, laid out from nothing
// through the text flow: time per run, with the counters "pages", "ms per page", "lines",
// "paragraphs shaped", "iterations per line" (the loop's retries) and "plan bytes" (the resident
// memory the plan adds, from /proc/self/statm). Shaping and line setting are inside the figure;
// BM_LineSettingOnly sets the same lines through the line provider alone, so the loop's share is
// the difference.

#include "layout/TQTextFlow.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace kavrit {

namespace {

const Ref<TQTextModel>& book(int pages) {
    static std::map<int, Ref<TQTextModel>> made;
    Ref<TQTextModel>& model = made[pages];
    if (!model) {
        Error error;
        const Ref<Dictionary> d = makeCorpusDocument({.pages = pages, .seed = 1, .sections = true}, nullptr, &error);
        if (!d) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        model = TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
    }
    return model;
}

double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

void BM_ColdLayout(benchmark::State& state) {
    const TQTextModel& model = *book(int(state.range(0)));
    TQTextFlowCounters counters;
    double planBytes = 0;
    for (auto _ : state) {
        TQPageMap map;
        map.setPaperSize(MakeSize(595, 842), false);
        TQTextFlowOwner owner(model);
        TQTextFlow flow(model, map, owner);
        const double before = residentBytes();
        TQPlannedPages pages = flow.flowText(nullptr);
        planBytes = residentBytes() - before;
        counters = flow.counters();
        benchmark::DoNotOptimize(pages.data());
    }
    const double pages = double(counters.pages);
    state.counters["pages"] = pages;
    state.counters["ms per page"] =
        benchmark::Counter(pages / 1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["lines"] = double(counters.engine.linesPlaced);
    state.counters["paragraphs shaped"] = double(counters.lines.paragraphsShaped);
    state.counters["iterations per line"] =
        double(counters.engine.iterations) / double(std::max<std::uint64_t>(counters.engine.linesPlaced, 1));
    state.counters["plan bytes"] = planBytes;
}
BENCHMARK(BM_ColdLayout)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

// The lines alone: the provider sets every line of the book at the widest column, as a one-column
// loop would ask for them.
void BM_LineSettingOnly(benchmark::State& state) {
    const TQTextModel& model = *book(int(state.range(0)));
    for (auto _ : state) {
        TQLineProviderImp provider(TQLineProviderSpec{.text = Ref<const AttributedString>(&model.text())});
        provider.lineProviderStart();
        provider.setColumnWidth(451);
        std::uint64_t offset = 0;
        Ref<TQLineStrike> last;
        while (offset < provider.textLength()) {
            std::uint32_t flags = 0;
            Ref<TQLineStrike> line =
                provider.lineForOffset(offset, nullptr, last.get(), nullptr, nullptr, false, &flags);
            if (!line) break;
            offset += line->logicalLength();
            last = line;
        }
        benchmark::DoNotOptimize(offset);
    }
}
BENCHMARK(BM_LineSettingOnly)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
