// Caret movement over the laid-out lines of the generated book (tools/corpus, 500 pages, seed 1),
// the text flowed once and the pages from 240 on rendered before the clock starts; then
//   BM_CaretDown/500/250: 1,000 down-arrow moves from the start of page 250;
//   BM_CaretWordRight/500/250: 1,000 word-right moves from the same place;
// each move a new TQArrowMovementsHelper that rebuilds the character rectangles of the lines it
// reads. Counters "p50 us" and "p95 us" per move.

#include "editing/TQArrowMovementsHelper.h"

#include "render/TQRenderTreeQueries.h"

#include "document/TQTextFlowRunner.h"

#include "tools/corpus/CorpusTool.h"

#include "layout/TQPlannedPage.h"

#include "strikes/TQRenderedColumn.h"
#include "strikes/TQRenderedPage.h"
#include "strikes/TQStrikeBox.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "base/TQUndoManager.h"

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kavrit {

namespace {

Ref<TQTextModel> book(int pages) {
    Error error;
    const Ref<Dictionary> d = makeCorpusDocument({.pages = pages, .seed = 1}, nullptr, &error);
    if (!d) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    return TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
}

class NoSnapshots final : public TQUndoManagerOwner {
public:
    void snapshotEditingState(UndoManager*) override {}
};

// The main frames of the rendered pages from the first one on, as a document view shows them.
class MainFrames final : public TQStrikeContainerProvider {
public:
    MainFrames(const TQPlannedPages& pages, std::size_t first) {
        for (std::size_t i = first; i < pages.size(); ++i) {
            rendered_.push_back(pages[i]->makeRenderedPage());
            for (std::uint64_t c = 0; c < rendered_.back()->columnCount(); ++c)
                if (const TQRenderedColumn* column = rendered_.back()->columnAtIndex(c); column && column->mainFrame())
                    frames_.push_back(column->mainFrame().get());
        }
    }
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override {
        const auto found = std::upper_bound(frames_.begin(), frames_.end(), offset,
                                            [](std::uint64_t o, const TQStrikeBox* f) { return o < f->logicalEnd(); });
        return found == frames_.end() || offset < (*found)->logicalOffset() ? nullptr : *found;
    }
    const TQStrikeContainer*
    strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override {
        return strikeContainerProviderGetContainerForOffset(offset);
    }
    bool isRelevantContainer(const TQStrikeContainer&) const override { return true; }
    std::vector<const TQStrikeContainer*> allContainers() const override { return {frames_.begin(), frames_.end()}; }

private:
    std::vector<Ref<TQRenderedPage>> rendered_;
    std::vector<const TQStrikeBox*> frames_;
};

using Clock = std::chrono::steady_clock;

using kavrit::bench::percentile;

void moves(benchmark::State& state, std::int32_t direction, std::int32_t granularity) {
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*book(int(state.range(0))));
    NoSnapshots owner;
    TQUndoManager undo(&owner, false);
    TQTextFlowRunner runner(*model, MakeSize(595, 842), &undo);
    runner.flowText();
    const TQPlannedPages& pages = runner.plannedPages();
    // Word right goes back in right-to-left lines: the pages before the start are shown too.
    const std::size_t page = std::min<std::size_t>(std::size_t(state.range(1)) - 1, pages.size() - 1);
    const MainFrames frames(pages, page > 10 ? page - 10 : 0);
    const std::uint64_t from = pages[page]->logicalOffset();
    const AttributedString& text = model->textWrapper().attributedString();
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        TQCharacterEdge edge{from, true};
        for (int i = 0; i < 1000; ++i) {
            const auto start = Clock::now();
            bool out = false;
            const TQTextLocationEdge e =
                TQArrowMovementsHelper(&frames, text).moveCharacterEdge(edge, direction, granularity, &out);
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (TQTextLocationInTableCell(e.location)) {
                // A table: go on after it.
                edge = {TQTextLocationRootOffset(e.location) + 1, true};
                continue;
            }
            const TQCharacterEdge next = TQTextLocationEdgeGetCharacterEdge(e);
            if (out || TQCharacterEdgesEqual(next, edge)) {
                state.SkipWithError("the caret stopped");
                break;
            }
            edge = next;
        }
    }
    state.counters["p50 us"] = percentile(times, 0.50);
    state.counters["p95 us"] = percentile(times, 0.95);
}

void BM_CaretDown(benchmark::State& state) { moves(state, kTQMoveDown, kTQMoveByCharacter); }
BENCHMARK(BM_CaretDown)->Args({500, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CaretWordRight(benchmark::State& state) { moves(state, kTQMoveRight, kTQMoveByWord); }
BENCHMARK(BM_CaretWordRight)->Args({500, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
