// Typing through the document model on the generated book (tools/corpus, 500 pages, seed 1, with
// sections and notes, as the relayout benchmark has it), each
// key as the editor takes it and the model flows it before the key returns (one flow per key, its
// lines outside the damage taken from the last plan), from the middle of a paragraph of page 250:
//   BM_TypingThroughTheModel/500/250: 100 characters typed one by one (one typing step and one
//     idle beat each), then 100 Backspaces, then 100 Returns, then 100 characters typed in the
//     header of that page (or the first later page with one), then 100 in the first footnote
//     from that page on, then 100 in the first endnote from there; counters "p50 us" and "p95 us"
//     per keystroke, "backspace p50 us", "backspace p95 us", "return p50 us", "return p95 us",
//     "header p50 us", "header p95 us", "note p50 us", "note p95 us", "endnote p50 us" and
//     "endnote p95 us", and
//     "flows", "lines built", "lines reused" and "pages laid out" per keystroke (1 flow when every
//     key flowed once; pages not taken whole from the last plan), and "pages" at the end. The same
//     percentiles of the thread's CPU time ("cpu p50 us", ...) tell the cost from the wait on a
//     shared machine.

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPlannedPage.h"

#include "tools/corpus/CorpusTool.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQIdleBeatManager.h"

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Wall and CPU times of one kind of key.
struct KeyTimes {
    std::vector<double> wall, cpu;
    void clear() {
        wall.clear();
        cpu.clear();
    }
};

using kavrit::bench::percentile;

void BM_TypingThroughTheModel(benchmark::State& state) {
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
    const std::uint64_t pageStart = page.logicalOffset();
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
    // The header of the page or of the first later page with one, caret at its start.
    const auto selectHeader = [&] {
        for (std::size_t index = std::size_t(state.range(1)) - 1; index < pages.size(); ++index) {
            const TQNewPageModel* page = pages[index]->pageModel().get();
            const auto range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                TQDocumentPart::documentPartWithHeaderAtPageIndex(index, page->pageType(), page->pageRangeStart()),
                TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
            if (editor.selectDocumentTextRange(range.get(), kTQScrollNone) && editor.hooterAdaptor()) return;
        }
        std::fprintf(stderr, "no header\n");
        std::abort();
    };
    // The first note from the page on placed as asked (0 a footnote, 2 an endnote), caret in its
    // text.
    const auto selectNote = [&](std::int32_t position) {
        const QString& all = model->textModel().text().string();
        for (qsizetype at = all.indexOf(QChar(TQNoteCharacter), qsizetype(pageStart)); at >= 0;
             at = all.indexOf(QChar(TQNoteCharacter), at + 1)) {
            const TQNote* note =
                model->textModel().text().attributesAtIndex(std::uint64_t(at))->valueForKey<TQNote>(kInlineNoteKey);
            if (!note || !note->stream() || note->stream()->notePosition() != position || !note->text()) continue;
            const auto range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                TQDocumentPart::documentPartWithNote(Ref<const TQNote>(note)),
                TQTextLocationRangeMake(0, TQTextLocationMakePlain(note->text()->length() / 2)));
            if (editor.selectDocumentTextRange(range.get(), kTQScrollNone) && editor.isEditingNote()) return;
        }
        std::fprintf(stderr, "no note placed at %d\n", int(position));
        std::abort();
    };
    KeyTimes keys, backspaces, returns, header, notes, endnotes;
    std::uint64_t flows = 0, linesBuilt = 0, linesReused = 0, pagesLaidOut = 0;
    const auto timed = [&](KeyTimes& into, const std::function<void()>& key) {
        const auto start = Clock::now();
        const double cpu = threadCpuMicroseconds();
        key();
        into.cpu.push_back(threadCpuMicroseconds() - cpu);
        into.wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        const TQDocumentFlow& flow = model->documentFlow();
        flows += flow.flowCount();
        linesBuilt += flow.counters().linesBuilt();
        linesReused += flow.counters().linesReused();
        pagesLaidOut += flow.counters().pages - flow.counters().pagesTakenWhole;
        beats.idleBeat();
    };
    for (auto _ : state) {
        keys.clear();
        backspaces.clear();
        returns.clear();
        header.clear();
        notes.clear();
        endnotes.clear();
        flows = linesBuilt = linesReused = pagesLaidOut = 0;
        for (int i = 0; i < 100; ++i) {
            const QString one(typed[i % typed.size()]);
            timed(keys, [&] { text.typeStringAtSelection(one, nullptr); });
        }
        for (int i = 0; i < 100; ++i) timed(backspaces, [&] { text.deleteBackward(); });
        for (int i = 0; i < 100; ++i) timed(returns, [&] { text.insertNewline(); });
        selectHeader();
        beats.idleBeat();
        for (int i = 0; i < 100; ++i) {
            const QString one(typed[i % typed.size()]);
            timed(header, [&] { editor.hooterEditor().typeStringAtSelection(one, nullptr); });
        }
        for (const auto& [position, into] : {std::pair{0, &notes}, std::pair{2, &endnotes}}) {
            selectNote(position);
            beats.idleBeat();
            for (int i = 0; i < 100; ++i) {
                const QString one(typed[i % typed.size()]);
                timed(*into, [&] { editor.noteEditor().typeStringAtSelection(one, nullptr); });
            }
        }
    }
    const auto report = [&](const std::string& prefix, const KeyTimes& times) {
        state.counters[prefix + "p50 us"] = percentile(times.wall, 0.50);
        state.counters[prefix + "p95 us"] = percentile(times.wall, 0.95);
        state.counters[prefix + "cpu p50 us"] = percentile(times.cpu, 0.50);
        state.counters[prefix + "cpu p95 us"] = percentile(times.cpu, 0.95);
    };
    report("", keys);
    report("backspace ", backspaces);
    report("return ", returns);
    report("header ", header);
    report("note ", notes);
    report("endnote ", endnotes);
    state.counters["flows"] = double(flows) / 600.0;
    state.counters["lines built"] = double(linesBuilt) / 600.0;
    state.counters["lines reused"] = double(linesReused) / 600.0;
    state.counters["pages laid out"] = double(pagesLaidOut) / 600.0;
    state.counters["pages"] = double(model->plannedPages().size());
}
BENCHMARK(BM_TypingThroughTheModel)->Args({500, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
