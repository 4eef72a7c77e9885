// What a user waits for after a key: one character typed through the editable text model in the
// middle of a paragraph of page 250 of the generated book with notes and sections (tools/corpus
// --sections --notes, seed 1), the relayout through the flow runner (damage, page map, line
// cache, layout, the pass after layout) and the changed page drawn as the page view draws it,
// at 144 dpi. BM_KeystrokeDrawn/500 and /2000: 100 keystrokes at seeded places of that page;
// counters "p50 ms" and "p95 ms" of the whole, "flow p95 ms" and "draw p95 ms" of its parts, and
// "lines reused" and "pages changed" of the last flow.

#include "document/TQTextFlowRunner.h"

#include "tools/corpus/CorpusTool.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQStringBoundaries.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> ms, double q) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))];
}

void BM_KeystrokeDrawn(benchmark::State& state) {
    Error error;
    const Ref<Dictionary> d =
        makeCorpusDocument({.pages = int(state.range(0)), .seed = 1, .sections = true, .notes = true}, nullptr, &error);
    if (!d) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    const Ref<TQEditableTextModel> model =
        TQEditableTextModel::withTextModel(*TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey)));
    TQTextFlowRunner runner(*model, MakeSize(595, 842));
    runner.flowText();
    constexpr std::size_t kPage = 249;
    constexpr double kScale = 2;  // 144 dpi
    std::mt19937 random(250);
    std::vector<double> total, flow, draw;
    for (auto _ : state) {
        // A place in the middle of a paragraph of at least 20 characters on the page.
        const TQPlannedPages& before = runner.plannedPages();
        const TQPlannedPage& page = *before[std::min(kPage, before.size() - 1)];
        const AttributedString& text = model->text();
        std::uint64_t at = page.logicalOffset();
        for (int tries = 0; tries < 1000; ++tries) {
            const std::uint64_t probe =
                page.logicalOffset() + std::uniform_int_distribution<std::uint64_t>(
                                           0, std::max<std::uint64_t>(page.logicalLength(), 1) - 1)(random);
            const Range p = getParagraphRangeAtOffset(text, probe, false);
            if (p.length >= 20 && p.location >= page.logicalOffset()) {
                at = p.location + p.length / 2;
                break;
            }
        }
        const auto start = Clock::now();
        model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), at);
        runner.flowText();
        const double flowed = msSince(start);
        const TQPlannedPages& pages = runner.plannedPages();
        const Ref<TQRenderedPage> rendered = pages[std::min(kPage, pages.size() - 1)]->makeRenderedPage();
        const Size size = rendered->pageBounds().size;
        auto image = TQGraphicsContext::makeImage(int(size.width * kScale) + 1, int(size.height * kScale) + 1, kScale);
        rendered->renderInRect(rendered->pageBounds(), image.get(), kTQRenderPageView, nullptr);
        benchmark::DoNotOptimize(image->pixelAt(10, 10));
        const double whole = msSince(start);
        state.SetIterationTime(whole / 1000);
        total.push_back(whole);
        flow.push_back(flowed);
        draw.push_back(whole - flowed);
    }
    state.counters["p50 ms"] = percentile(total, 0.50);
    state.counters["p95 ms"] = percentile(total, 0.95);
    state.counters["flow p95 ms"] = percentile(flow, 0.95);
    state.counters["draw p95 ms"] = percentile(draw, 0.95);
    const TQTextFlowCounters& c = runner.counters();
    state.counters["lines reused"] = double(c.linesReused());
    state.counters["pages changed"] = double(c.pagesChanged);
}
BENCHMARK(BM_KeystrokeDrawn)->Arg(500)->Arg(2000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
