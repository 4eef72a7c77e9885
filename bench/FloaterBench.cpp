// Floating elements through the document model on the generated book (tools/corpus, 500 pages,
// seed 1, with sections and notes, on A4), one floating image every 20 pages:
//   BM_FloaterMap/500: the floater map, which draws the page of each element to find the text at
//     its corner; counter "elements" mapped.
//   BM_AdjustOutOfRangeFloaters/500: every element put two pages past the end of its page range
//     (untimed), then adjusted onto the following ranges' pages, with the flow that follows;
//     counters "elements" and "placed" (the elements in page ranges afterwards).
//   BM_DragFloater/250: a 160 by 120 picture wrapped left and right, added on page 250, dragged
//     over its page a few points a step as the mouse moves it (each step one iteration: the
//     override set, the flow that follows); counters "p50 ms" and "p95 ms" of the steps, "lines
//     built a step" and "steps shown" (the share of steps after which the page shows the picture).

#include "controller/TQDocumentFloaters.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "tools/corpus/CorpusTool.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQWrappingZones.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQTriggersDisabled.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace kavrit {

namespace {

// The book in a model, flowed, with an image floating on every twentieth page.
struct Book {
    explicit Book(int pageCount) {
        Error error;
        const Ref<Dictionary> book =
            makeCorpusDocument({.pages = pageCount, .seed = 1, .sections = true, .notes = true}, nullptr, &error);
        if (!book) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        auto setup = makeRef<TQKavritDocumentSetup>();
        setup->setPaperSize(MakeSize(595, 842));
        book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
        model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                               TQInertPartEditorMakers());
        model->loadDocumentDictionary(*book, nullptr);
        model->textNeedsReflow();
        TQGraphicFrameValues frame;
        frame.frameSize = {120, 90};
        const TQTriggersDisabled triggers(*model);
        for (std::uint64_t page = 0; page < model->plannedPages().size(); page += 20) {
            const std::uint64_t start = model->pageMap().pageRangeStartForPageIndex(page);
            const std::uint64_t first = model->pageMap().pageIndexRangeForPageIndex(page).location;
            model->textModel().addFloatingElement(
                makeRef<TQFloatingElement>(makeRef<TQInlineImage>(TQInlineImageValues{}, frame, 0),
                                           TQFloatingElement::generateUniqueElementID(), page - first, Point{72, 400}),
                start, nullptr);
            ++elements;
        }
    }
    Ref<TQKavritDocumentModel> model;
    std::uint64_t elements = 0;
};

void BM_FloaterMap(benchmark::State& state) {
    Book book(int(state.range(0)));
    std::size_t mapped = 0;
    for (auto _ : state) mapped = book.model->floaters().buildFloaterMap().size();
    state.counters["elements"] = double(mapped);
}
BENCHMARK(BM_FloaterMap)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AdjustOutOfRangeFloaters(benchmark::State& state) {
    Book book(int(state.range(0)));
    TQKavritDocumentModel& model = *book.model;
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    double moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each element two pages past its range's end.
        const TQOffsetMappedArray<TQPageRange>& ranges = model.pageMap().pageRanges();
        {
            const TQTriggersDisabled triggers(model);
            for (std::uint64_t r = 0; r < ranges.count(); ++r) {
                const std::uint64_t start = ranges.offsetAtIndex(r);
                const auto container = model.textModel().getfloatingElementContainerForPageRangeStart(start);
                if (!container) continue;
                TQFloatingElementArray shifted;
                for (const auto& e : container->allElements())
                    shifted.push_back(
                        e->floatingElementBySettingPageIndex(ranges.objectAtIndex(r)->pageModels().size() + 1));
                model.textModel().setFloatingElementContainerPageRangeStart(
                    TQFloatingElementsContainer::withAllElements(shifted), start);
            }
        }
        beats.idleBeat();
        state.ResumeTiming();
        model.floaters().adjustOutOfRangeFloaters();
        state.PauseTiming();
        moved = 0;
        for (std::uint64_t r = 0; r < ranges.count(); ++r)
            if (const auto c = model.textModel().getfloatingElementContainerForPageRangeStart(ranges.offsetAtIndex(r)))
                moved += double(c->count());
        beats.idleBeat();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(book.elements);
    state.counters["placed"] = moved;
}
BENCHMARK(BM_AdjustOutOfRangeFloaters)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DragFloater(benchmark::State& state) {
    Book book(500);
    TQKavritDocumentModel& model = *book.model;
    const std::uint64_t page = std::uint64_t(state.range(0));
    const std::uint64_t rangeStart = model.pageMap().pageRangeStartForPageIndex(page);
    const std::uint64_t index = page - model.pageMap().pageIndexRangeForPageIndex(page).location;
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {160, 120};
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(kTQWrapAroundLeftAndRight);
    const auto element = makeRef<TQFloatingElement>(
        makeRef<TQInlineImage>(picture, frame, 0), TQFloatingElement::generateUniqueElementID(), index, Point{60, 200});
    model.floaters().addFloatingElement(element, rangeStart);
    std::vector<double> steps;
    double linesBuilt = 0;
    double shown = 0;
    Point origin{60, 200};
    for (auto _ : state) {
        // Down and to the right, back to the top left past the middle of the page; the dragged
        // copy names its page by its index in the document.
        origin = origin.y > 500 ? Point{60, 200} : Point{origin.x + 3, origin.y + 2};
        const auto start = std::chrono::steady_clock::now();
        model.textModel().setFloatingElementOverride(
            element->floatingElementByChangingOriginIndexInPageRange(origin, page), rangeStart);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        steps.push_back(took.count() * 1000);
        linesBuilt += double(model.documentFlow().counters().linesBuilt());
        const TQPlannedFloatingElements& onPage = model.plannedPages()[page]->pageModel()->plannedFloatingElements();
        shown += std::any_of(onPage.begin(), onPage.end(), [&](const auto& e) {
            return e->elementModel().identification() == element->identification();
        });
    }
    model.textModel().setFloatingElementOverride(nullptr, 0);
    std::sort(steps.begin(), steps.end());
    state.counters["lines built a step"] = linesBuilt / double(state.iterations());
    state.counters["steps shown"] = shown / double(state.iterations());
    if (!steps.empty()) {
        state.counters["p50 ms"] = steps[steps.size() / 2];
        state.counters["p95 ms"] = steps[std::min(steps.size() - 1, steps.size() * 95 / 100)];
    }
}
BENCHMARK(BM_DragFloater)->Arg(250)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
