// The cold layout of the generated book (tools/corpus --sections, seed 1: sections of 1 to 3
// columns, page ranges, breaks, keep rules; no notes), 500 and 50 pages, laid out from nothing
// through the text flow: time per run, with the counters "pages", "ms per page", "lines",
// "paragraphs shaped", "iterations per line" (the loop's retries) and "plan bytes" (the resident
// memory the plan adds, from /proc/self/statm). Shaping and line setting are inside the figure;
// BM_LineSettingOnly sets the same lines through the line provider alone, so the loop's share is
// the difference. BM_ColdLayoutWithNotes lays out the same book with notes (--notes: about 1,000
// footnotes in two streams, one numbered per page, a chapter of bottom notes, 100 endnotes), so
// the cost of notes is its difference from BM_ColdLayout/500; BM_LayoutAfterNoteEdit lays it out
// again after one character of one note's text changed, with the counters "notes laid out" and
// "note lines built" of that second layout (the other notes come from their caches).

#include "layout/TQNoteLayout.h"
#include "layout/TQTextFlow.h"

#include "model/content/TQNote.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace kavrit {

namespace {

const Ref<TQTextModel>& book(int pages, bool notes = false) {
    static std::map<std::pair<int, bool>, Ref<TQTextModel>> made;
    Ref<TQTextModel>& model = made[{pages, notes}];
    if (!model) {
        Error error;
        const Ref<Dictionary> d =
            makeCorpusDocument({.pages = pages, .seed = 1, .sections = true, .notes = notes}, nullptr, &error);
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

TQPlannedPages flowOnce(const TQTextModel& model, TQTextFlowCounters* counters) {
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQTextFlowOwner owner(model);
    TQTextFlow flow(model, map, owner);
    TQPlannedPages pages = flow.flowText(nullptr);
    if (counters) *counters = flow.counters();
    return pages;
}

void BM_ColdLayout(benchmark::State& state) {
    const TQTextModel& model = *book(int(state.range(0)), state.range(1) != 0);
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
BENCHMARK(BM_ColdLayout)->Args({500, 0})->Args({50, 0})->Unit(benchmark::kMillisecond);

void BM_ColdLayoutWithNotes(benchmark::State& state) {
    const TQTextModel& model = *book(int(state.range(0)), true);
    TQTextFlowCounters counters;
    for (auto _ : state) {
        // Every note laid out anew, as in a cold layout.
        const AttributedString& text = model.text();
        for (std::uint64_t i = 0; i < text.length(); ++i)
            if (text.string().at(qsizetype(i)).unicode() == TQNoteCharacter)
                if (const TQNote* note = text.attributesAtIndex(i)->valueForKey<TQNote>(kInlineNoteKey))
                    note->flushCaches();
        TQPlannedPages pages = flowOnce(model, &counters);
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["pages"] = double(counters.pages);
    state.counters["lines"] = double(counters.engine.linesPlaced);
    state.counters["note chunks"] = double(counters.engine.noteChunksPlaced);
}
BENCHMARK(BM_ColdLayoutWithNotes)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterNoteEdit(benchmark::State& state) {
    const TQTextModel& model = *book(int(state.range(0)), true);
    flowOnce(model, nullptr);
    const TQNoteLayoutImp* edited = nullptr;
    const AttributedString& text = model.text();
    for (std::uint64_t i = 0; i < text.length() && !edited; ++i)
        if (text.string().at(qsizetype(i)).unicode() == TQNoteCharacter)
            edited = TQNoteLayoutOf(text.attributesAtIndex(i)->valueForKey<TQNote>(kInlineNoteKey));
    if (!edited) {
        state.SkipWithError("no note");
        return;
    }
    TQNoteLayoutCounters before, after;
    for (auto _ : state) {
        state.PauseTiming();
        edited->text()->replaceCharactersInRangeWithString({0, 0}, QStringLiteral("x"));
        edited->demageRendering({0, 1, 1, false});
        before = TQNoteLayoutCountersGet();
        state.ResumeTiming();
        TQPlannedPages pages = flowOnce(model, nullptr);
        benchmark::DoNotOptimize(pages.data());
        after = TQNoteLayoutCountersGet();
    }
    state.counters["notes laid out"] = double(after.noteLayouts - before.noteLayouts);
    state.counters["note lines built"] = double(after.linesBuilt - before.linesBuilt);
    state.counters["note lines reused"] = double(after.linesFromCache - before.linesFromCache);
}
BENCHMARK(BM_LayoutAfterNoteEdit)->Arg(500)->Unit(benchmark::kMillisecond);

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
