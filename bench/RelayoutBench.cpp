// Relayout after edits with the line cache, on the generated book with notes and sections
// (tools/corpus --sections --notes, seed 1: a heading every 40 paragraphs), through the flow
// runner (getDemageAndClear, the page map, the autotitle map, the line cache, the layout and the
// pass after layout):
//   BM_RelayoutFloor/500: a flow with no damage after a cold flow, the floor of every relayout
//     (each line of the plan is walked and reused); counter "ns per reused line".
//   BM_Keystroke/500/250: one character typed in the middle of a paragraph on page 250, at 100
//     seeded positions of that page; counters "p50 ms" and "p95 ms".
//   BM_Keystroke/N/N/2: the same on the middle page of books of 50, 250 and 500 pages.
//   BM_DamagedParagraphs/500/K: one character typed into each of K paragraphs from page 250 in
//     one modification (one damage), K = 1, 10, 100.
//   BM_BreakTyped/500/0 and /1: a paragraph break, or a page-style break, typed on page 250.
// Every benchmark reports the counters of its last flow: "lines reused", "lines built",
// "paragraphs shaped", "notes laid out", "pages changed".

#include "document/TQTextFlowRunner.h"

#include "tools/corpus/CorpusTool.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

namespace kavrit {

namespace {

const Ref<TQTextModel>& book(int pages) {
    static std::map<int, Ref<TQTextModel>> made;
    Ref<TQTextModel>& model = made[pages];
    if (!model) {
        Error error;
        const Ref<Dictionary> d =
            makeCorpusDocument({.pages = pages, .seed = 1, .sections = true, .notes = true}, nullptr, &error);
        if (!d) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        model = TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
    }
    return model;
}

// An editable copy of the book, flowed once from nothing.
struct Session {
    explicit Session(int pages)
        : model(TQEditableTextModel::withTextModel(*book(pages))), runner(*model, MakeSize(595, 842)) {
        runner.flowText();
    }
    // The main text range of the page (index from 0) of the last flow.
    Range pageRange(std::uint64_t index) const {
        const TQPlannedPages& pages = runner.plannedPages();
        const TQPlannedPage& page = *pages[std::min<std::size_t>(index, pages.size() - 1)];
        return {page.logicalOffset(), page.logicalLength()};
    }
    // A paragraph's middle inside the range, the paragraph at least 20 characters long.
    std::uint64_t middleOfParagraphIn(Range range, std::mt19937& random) const {
        const QString& text = model->text().string();
        for (int tries = 0; tries < 1000; ++tries) {
            const std::uint64_t at = range.location + std::uniform_int_distribution<std::uint64_t>(
                                                          0, std::max<std::uint64_t>(range.length, 1) - 1)(random);
            const Range p = getParagraphRangeAtOffset(text, at, false);
            if (p.length >= 20 && p.location >= range.location) return p.location + p.length / 2;
        }
        return range.location;
    }
    // Times from the damage taken to the end of the pass after layout.
    double timedFlowMs() {
        const auto start = std::chrono::steady_clock::now();
        runner.flowText();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    Ref<TQEditableTextModel> model;
    TQTextFlowRunner runner;
};

void reportCounters(benchmark::State& state, const TQTextFlowCounters& c) {
    state.counters["pages"] = double(c.pages);
    state.counters["lines reused"] = double(c.linesReused());
    state.counters["lines built"] = double(c.linesBuilt());
    state.counters["paragraphs shaped"] = double(c.paragraphsShaped());
    state.counters["notes laid out"] = double(c.notesLaidOut);
    state.counters["pages changed"] = double(c.pagesChanged);
}

void reportPercentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    state.counters["p50 ms"] = at(0.50);
    state.counters["p95 ms"] = at(0.95);
}

void BM_RelayoutFloor(benchmark::State& state) {
    Session s(int(state.range(0)));
    double ms = 0;
    for (auto _ : state) {
        s.model->reflowAllText();  // (0, 0, 0): nothing damaged
        ms = s.timedFlowMs();
        state.SetIterationTime(ms / 1000);
    }
    reportCounters(state, s.runner.counters());
    state.counters["ns per reused line"] =
        ms * 1e6 / double(std::max<std::uint64_t>(s.runner.counters().linesReused(), 1));
}
BENCHMARK(BM_RelayoutFloor)->Arg(500)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Keystroke(benchmark::State& state) {
    Session s(int(state.range(0)));
    std::mt19937 random(250);
    std::vector<double> ms;
    for (auto _ : state) {
        const std::uint64_t at = s.middleOfParagraphIn(s.pageRange(std::uint64_t(state.range(1)) - 1), random);
        s.model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), at);
        const double t = s.timedFlowMs();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    reportCounters(state, s.runner.counters());
    reportPercentiles(state, ms);
}
BENCHMARK(BM_Keystroke)
    ->Args({500, 250})
    ->Args({50, 25})
    ->Args({250, 125})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DamagedParagraphs(benchmark::State& state) {
    Session s(int(state.range(0)));
    const std::int64_t count = state.range(1);
    std::vector<double> ms;
    for (auto _ : state) {
        const QString& text = s.model->text().string();
        std::uint64_t at = getParagraphStart(text, s.pageRange(249).location);
        {
            const TQModificationScope<TQEditableTextModel> bracket(*s.model);
            for (std::int64_t k = 0; k < count; ++k) {
                s.model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), at);
                at = MaxRange(getParagraphRangeAtOffset(s.model->text().string(), at, false));
            }
        }
        const double t = s.timedFlowMs();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    reportCounters(state, s.runner.counters());
    reportPercentiles(state, ms);
}
BENCHMARK(BM_DamagedParagraphs)
    ->Args({500, 1})
    ->Args({500, 10})
    ->Args({500, 100})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BreakTyped(benchmark::State& state) {
    Session s(int(state.range(0)));
    std::mt19937 random(251);
    const QString typed = QString(QChar(state.range(1) ? TQPageStyleBreakCharacter : char16_t(0x000D)));
    std::vector<double> ms;
    for (auto _ : state) {
        const std::uint64_t at = s.middleOfParagraphIn(s.pageRange(249), random);
        s.model->textWrapper().insertCharactersAtOffset(typed, at);
        const double t = s.timedFlowMs();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    reportCounters(state, s.runner.counters());
    reportPercentiles(state, ms);
}
BENCHMARK(BM_BreakTyped)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
