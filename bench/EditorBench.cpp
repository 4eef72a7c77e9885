// Typing through the text editor, without layout, on the generated book (tools/corpus, 500
// pages, seed 1): the page is found by one flow before the clock starts; then
//   BM_Typing/500/250: 10,000 characters typed one by one (one typing step and one idle beat
//     each, as key presses come) in the middle of a paragraph of page 250; counters "p50 us" and
//     "p95 us" per keystroke, "backspace us" (median) per keystroke of 1,000 Backspaces after it,
//     which continue the run, and "undo ms" for undoing the whole run (one undo group);
//   BM_BoldWholeText/500: the main text from its first body paragraph to its end selected and
//     made bold with Command-B through the character attributes editor (from the first heading,
//     which is bold already, Command-B would take bold off), without layout; counters "bold ms"
//     and "undo ms" (its one undo step, which gives back the attributes as they were);
//   BM_LongRun/500/KIND/UNITS: a run of UNITS (64 Ki and 1 Mi) units of English words, every
//     tenth misspelled, put in the middle of a paragraph of page 250 with spell-as-you-type on
//     (the en_US dictionary) and the text flowed after it: KIND 0 typed in one typing step (one
//     `type` line of kavrit-edit, one input method commit), no paragraph break in it; KIND 1
//     pasted as plain text, a paragraph break every 100 words. Each iteration undoes the run and
//     flows again before the next; counters "p50 ms" and "p95 ms" of the edit and the flow after
//     it, "edit p95 ms" and "flow p95 ms" of each;
//   BM_KeyBetweenFlows/2000/REFS/KEYS/ASK: the edit itself on the 2,000-page book with sections
//     and notes (5.6 M units), REFS 1 with numbered headings and references to them too: 200 keys
//     through the text editor in the middle of a paragraph of page 1,000 (after the two edits that
//     give the text its gap), KEYS 0 characters, 1 a character, a Return, a Backspace and a Delete
//     in turn; the text flowed after each and, before the next, ASK 0 nothing asked, 1 the
//     paragraph at the caret and its word asked for by range (as the views and the input method
//     do), 2 the whole text asked for (string(), as an export does); counters "p50 us" and "p95 us"
//     of the key's editing step alone and "flattenings" per key (long texts made whole,
//     AttributedStringText).

#include "editing/TQPasteboard.h"
#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"

#include "spelling/TQSpellChecker.h"

#include "document/TQTextFlowRunner.h"

#include "tools/corpus/CorpusTool.h"

#include "layout/TQPlannedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQStringBoundaries.h"

#include "base/TQIdleBeatManager.h"

#include "bench/BenchStatistics.h"

#include <QFile>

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

using Clock = std::chrono::steady_clock;

using kavrit::bench::percentile;

void BM_Typing(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*book(int(state.range(0))));
    TQRecordingTextEditorOwner owner(model->styleEnvironment().get(), model->autotitleSetup().get());
    TQUndoManager undo(&owner, false);
    TQTextFlowRunner runner(*model, MakeSize(595, 842), &undo);
    runner.flowText();
    const TQPlannedPages& pages = runner.plannedPages();
    const TQPlannedPage& page = *pages[std::min<std::size_t>(std::size_t(state.range(1)) - 1, pages.size() - 1)];
    const QString plain = model->text().string();
    std::uint64_t at = page.logicalOffset() + page.logicalLength() / 2;
    const Range paragraph = getParagraphRangeAtOffset(plain, at, false);
    at = paragraph.location + paragraph.length / 2;

    TQTextEditor editor(&owner);
    owner.setUndoManager(&undo);
    owner.setEditor(&editor);
    editor.setStringModelProvider(
        &model->textWrapper(), {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
    editor.startWorking();
    const QString typed = QStringLiteral("the quick brown fox jumps over a lazy dog ");
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    std::vector<double> keystrokes, backspaces;
    double undoMs = 0;
    for (auto _ : state) {
        editor.userClickedEdge({at, true}, 1, false, 0);
        editor.userReleasedMouseButton();
        beats.idleBeat();
        keystrokes.clear();
        for (int i = 0; i < 10000; ++i) {
            const QString one(typed[i % typed.size()]);
            const auto start = Clock::now();
            editor.typeStringAtSelection(one, nullptr);
            keystrokes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            beats.idleBeat();
        }
        backspaces.clear();
        for (int i = 0; i < 1000; ++i) {
            const auto start = Clock::now();
            editor.deleteBackward();
            backspaces.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            beats.idleBeat();
        }
        const auto start = Clock::now();
        undo.undo();
        undoMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        beats.idleBeat();
        if (model->text().string().size() != plain.size()) state.SkipWithError("undo did not restore the text");
    }
    editor.stopWorking();
    state.counters["p50 us"] = percentile(keystrokes, 0.50);
    state.counters["p95 us"] = percentile(keystrokes, 0.95);
    state.counters["backspace us"] = percentile(backspaces, 0.50);
    state.counters["undo ms"] = undoMs;
}
BENCHMARK(BM_Typing)->Args({500, 250})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoldWholeText(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*book(int(state.range(0))));
    TQRecordingTextEditorOwner owner(model->styleEnvironment().get(), model->autotitleSetup().get());
    TQUndoManager undo(&owner, false);
    TQTextFlowRunner runner(*model, MakeSize(595, 842), &undo);
    TQTextEditor editor(&owner);
    owner.setUndoManager(&undo);
    owner.setEditor(&editor);
    editor.setStringModelProvider(
        &model->textWrapper(), {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
    editor.startWorking();
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    // A body character far into the text: its attributes change with the bold and come back with the undo.
    const std::uint64_t probe = model->text().string().size() / 2;
    const Ref<const Dictionary> before = model->text().attributesAtIndex(probe);
    double boldMs = 0, undoMs = 0;
    for (auto _ : state) {
        editor.setSelectedRange(NSMakeRangeWithOffsets(1000, model->text().string().size() - 1));
        beats.idleBeat();
        auto start = Clock::now();
        if (!editor.performKeyEquivalent({QLatin1Char('b'), true})) state.SkipWithError("Command-B was not taken");
        boldMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        beats.idleBeat();
        if (model->text().attributesAtIndex(probe)->isEqual(*before)) state.SkipWithError("nothing was made bold");
        start = Clock::now();
        undo.undo();
        undoMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        beats.idleBeat();
        if (!model->text().attributesAtIndex(probe)->isEqual(*before)) state.SkipWithError("undo did not restore");
    }
    editor.stopWorking();
    state.counters["bold ms"] = boldMs;
    state.counters["undo ms"] = undoMs;
}
BENCHMARK(BM_BoldWholeText)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// Words of the long runs, every tenth misspelled; a paragraph break after every hundredth when
// asked; cut to the length.
QString englishRun(qsizetype length, bool paragraphs) {
    static const QStringList words{QStringLiteral("the"),    QStringLiteral("quick"),  QStringLiteral("brown"),
                                   QStringLiteral("fox"),    QStringLiteral("jumps"),  QStringLiteral("over"),
                                   QStringLiteral("lazy"),   QStringLiteral("dog"),    QStringLiteral("house"),
                                   QStringLiteral("garden"), QStringLiteral("window"), QStringLiteral("letter")};
    QString run;
    run.reserve(length + 16);
    for (int i = 0; run.size() < length; ++i) {
        run += i % 10 == 9 ? QStringLiteral("mispeled") : words[i % words.size()];
        run += paragraphs && i % 100 == 99 ? u'\r' : u' ';
    }
    run.truncate(length);
    return run;
}

void BM_LongRun(benchmark::State& state) {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic"))) {
        state.SkipWithError("hunspell-en-us is not installed");
        return;
    }
    const bool pasted = state.range(1) == 1;
    const Ref<TQEditableTextModel> model = TQEditableTextModel::withTextModel(*book(int(state.range(0))));
    TQSpellChecker checker(QStringList{QStringLiteral("/usr/share/hunspell")});
    const auto english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("bench-en"), 0,
                                                 QStringLiteral("en_US"), std::nullopt);
    TQTextEditor::setDefaultSpellAsYouTypeMode(1);
    TQRecordingTextEditorOwner owner(model->styleEnvironment().get(), model->autotitleSetup().get());
    owner.setSpellChecker(&checker);
    TQUndoManager undo(&owner, false);
    TQTextFlowRunner runner(*model, MakeSize(595, 842), &undo);
    runner.flowText();
    const TQPlannedPage& page = *runner.plannedPages()[249];
    const AttributedString& text = model->text();
    const Range paragraph = getParagraphRangeAtOffset(text, page.logicalOffset() + page.logicalLength() / 2, false);
    const std::uint64_t at = paragraph.location + paragraph.length / 2;
    const std::uint64_t length = text.length();

    TQTextEditor editor(&owner);
    owner.setUndoManager(&undo);
    owner.setEditor(&editor);
    editor.setStringModelProvider(
        &model->textWrapper(), {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
    editor.startWorking();
    editor.userDefaultsChanged();
    const QString run = englishRun(qsizetype(state.range(2)), pasted);
    TQMemoryPasteboard pasteboard;
    pasteboard.setStringForType(run, kTQStringPasteboardType);
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    std::vector<double> edits, flows, totals;
    for (auto _ : state) {
        editor.setSelectedRange({at, 0});
        beats.idleBeat();
        const auto start = Clock::now();
        if (pasted)
            editor.pasteFromPasteboard(pasteboard, false);
        else
            editor.typeStringAtSelection(run, english.get());
        const auto edited = Clock::now();
        runner.flowText();
        const auto flowed = Clock::now();
        edits.push_back(std::chrono::duration<double, std::milli>(edited - start).count());
        flows.push_back(std::chrono::duration<double, std::milli>(flowed - edited).count());
        totals.push_back(std::chrono::duration<double, std::milli>(flowed - start).count());
        if (model->text().length() != length + std::uint64_t(run.size()))
            state.SkipWithError("the run did not go in whole");
        beats.idleBeat();
        undo.undo();
        runner.flowText();
        if (model->text().length() != length) state.SkipWithError("undo did not restore the text");
    }
    editor.stopWorking();
    TQTextEditor::setDefaultSpellAsYouTypeMode(0);
    state.counters["p50 ms"] = percentile(totals, 0.50);
    state.counters["p95 ms"] = percentile(totals, 0.95);
    state.counters["edit p95 ms"] = percentile(edits, 0.95);
    state.counters["flow p95 ms"] = percentile(flows, 0.95);
}
void BM_KeyBetweenFlows(benchmark::State& state) {
    Error error;
    const Ref<Dictionary> d = makeCorpusDocument(
        {.pages = int(state.range(0)), .seed = 1, .sections = true, .notes = true, .references = state.range(1) == 1},
        nullptr, &error);
    if (!d) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    const Ref<TQEditableTextModel> model =
        TQEditableTextModel::withTextModel(*TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey)));
    TQRecordingTextEditorOwner owner(model->styleEnvironment().get(), model->autotitleSetup().get());
    TQUndoManager undo(&owner, false);
    TQTextFlowRunner runner(*model, MakeSize(595, 842), &undo);
    runner.flowText();
    const TQPlannedPages& pages = runner.plannedPages();
    const TQPlannedPage& page = *pages[pages.size() / 2];
    const AttributedString& text = model->text();
    const Range paragraph = getParagraphRangeAtOffset(text, page.logicalOffset() + page.logicalLength() / 2, false);
    const std::uint64_t at = paragraph.location + paragraph.length / 2;

    TQTextEditor editor(&owner);
    owner.setUndoManager(&undo);
    owner.setEditor(&editor);
    editor.setStringModelProvider(
        &model->textWrapper(), {.allowNormalInlines = true, .allowParagraphs = true, .pageAndSectionAttributes = true});
    editor.startWorking();
    const bool allKeys = state.range(2) == 1;
    const std::int64_t ask = state.range(3);
    const QString typed = QStringLiteral("the quick brown fox jumps over a lazy dog ");
    const auto key = [&](int i) {
        switch (allKeys ? i % 4 : 0) {
        case 1: editor.insertNewline(); break;
        case 2: editor.deleteBackward(); break;
        case 3: editor.deleteForward(); break;
        default: editor.typeStringAtSelection(QString(typed[i % typed.size()]), nullptr);
        }
    };
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    std::vector<double> keys;
    std::uint64_t flattenings = 0;
    for (auto _ : state) {
        editor.setSelectedRange({at, 0});
        // The first edits after loading make the text flat and then give it its gap.
        editor.typeStringAtSelection(QStringLiteral("ab"), nullptr);
        editor.typeStringAtSelection(QStringLiteral("c"), nullptr);
        beats.idleBeat();
        runner.flowText();
        keys.clear();
        const std::uint64_t before = AttributedStringText::flattenings();
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            key(i);
            keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            beats.idleBeat();
            runner.flowText();
            const TQString& string = *editor.stringModel();
            const std::uint64_t caret = editor.selectedRange().location;
            if (ask == 1) {
                benchmark::DoNotOptimize(editor.getStringOfRange(string.getParagraphRangeAtOffset(caret)));
                benchmark::DoNotOptimize(editor.getStringOfRange(string.getWordRangeAtOffset(caret - 1)));
            } else if (ask == 2) {
                benchmark::DoNotOptimize(text.string().size());
            }
        }
        flattenings = AttributedStringText::flattenings() - before;
        undo.undo();
        runner.flowText();
    }
    editor.stopWorking();
    state.counters["p50 us"] = percentile(keys, 0.50);
    state.counters["p95 us"] = percentile(keys, 0.95);
    state.counters["flattenings"] = double(flattenings) / 200.0;
}
BENCHMARK(BM_KeyBetweenFlows)
    ->ArgsProduct({{2000}, {0, 1}, {0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LongRun)->Args({500, 0, 1 << 16})->Args({500, 1, 1 << 16})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongRun)->Args({500, 0, 1 << 20})->Args({500, 1, 1 << 20})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
