// Typing through the document model on the generated book (tools/corpus, 500 pages, seed 1, with
// sections and notes, as the relayout benchmark has it), each
// key as the editor takes it and the model flows it before the key returns (one flow per key, its
// lines outside the damage taken from the last plan), from the middle of a paragraph of page 250:
//   BM_TypingThroughTheModel/500/250: 100 characters typed one by one (one typing step and one
//     idle beat each), then 100 Backspaces, then 100 Returns; counters "p50 us" and "p95 us" per
//     keystroke, "backspace p50 us", "backspace p95 us", "return p50 us" and "return p95 us", and
//     "flows", "lines built" and "lines reused" per keystroke (1 flow when every key flowed once),
//     and "pages" at the end.

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQNoteEditingImp.h"

#include "tools/corpus/CorpusTool.h"
#include "tools/layout/LayoutTool.h"

#include "model/content/TQNote.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQStringBoundaries.h"

#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Hook.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace kavrit {

namespace {

TQLayoutEditDelegate& delegate() {
    static TQLayoutEditDelegate d;
    return d;
}

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

void BM_TypingThroughTheModel(benchmark::State& state) {
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate()};
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    Error error;
    const Ref<Dictionary> book =
        makeCorpusDocument({.pages = int(state.range(0)), .seed = 1, .sections = true, .notes = true}, nullptr, &error);
    if (!book) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    // On A4, as the print settings say and the relayout benchmark lays it out.
    auto setup = makeRef<TQKavritDocumentSetup>();
    setup->setPaperSize(MakeSize(595, 842));
    book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    const auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                      TQInertPartEditorMakers());
    model->loadDocumentDictionary(*book, nullptr);
    model->textNeedsReflow();
    const TQPlannedPages& pages = model->plannedPages();
    const TQPlannedPage& page = *pages[std::min<std::size_t>(std::size_t(state.range(1)) - 1, pages.size() - 1)];
    const QString plain = model->textModel().text().string();
    std::uint64_t at = page.logicalOffset() + page.logicalLength() / 2;
    const Range paragraph = getParagraphRangeAtOffset(plain, at, false);
    at = paragraph.location + paragraph.length / 2;

    TQMultipartEditor& editor = model->editor();
    const auto caret = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(at)));
    editor.selectDocumentTextRange(caret.get(), kTQScrollNone);
    TQTextEditor& text = editor.mainFlowEditor();
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    const QString typed = QStringLiteral("the quick brown fox jumps over a lazy dog ");
    std::vector<double> keys, backspaces, returns;
    std::uint64_t flows = 0, linesBuilt = 0, linesReused = 0;
    const auto timed = [&](std::vector<double>& into, const std::function<void()>& key) {
        const auto start = Clock::now();
        key();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        flows += model->documentFlow().flowCount();
        linesBuilt += model->documentFlow().counters().linesBuilt();
        linesReused += model->documentFlow().counters().linesReused();
        beats.idleBeat();
    };
    for (auto _ : state) {
        keys.clear();
        backspaces.clear();
        returns.clear();
        flows = 0;
        for (int i = 0; i < 100; ++i) {
            const QString one(typed[i % typed.size()]);
            timed(keys, [&] { text.typeStringAtSelection(one, nullptr); });
        }
        for (int i = 0; i < 100; ++i) timed(backspaces, [&] { text.deleteBackward(); });
        for (int i = 0; i < 100; ++i) timed(returns, [&] { text.insertNewline(); });
    }
    state.counters["p50 us"] = percentile(keys, 0.50);
    state.counters["p95 us"] = percentile(keys, 0.95);
    state.counters["backspace p50 us"] = percentile(backspaces, 0.50);
    state.counters["backspace p95 us"] = percentile(backspaces, 0.95);
    state.counters["return p50 us"] = percentile(returns, 0.50);
    state.counters["return p95 us"] = percentile(returns, 0.95);
    state.counters["flows"] = double(flows) / 300.0;
    state.counters["lines built"] = double(linesBuilt) / 300.0;
    state.counters["lines reused"] = double(linesReused) / 300.0;
    state.counters["pages"] = double(model->plannedPages().size());
}
BENCHMARK(BM_TypingThroughTheModel)->Args({500, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
