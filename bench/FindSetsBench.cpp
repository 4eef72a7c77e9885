// The find action store: the index of 1,000 saved actions read by a store made anew (the first
// listing of a session), and one recent search added to a full list of ten (its file and the
// recent index written, the oldest file deleted). Replace All through the find strip (offscreen)
// over the generated book of 500 pages, its document model the strip's owner: every "and" of the
// main text, notes, headers and footers replaced as one step of undo (taken back outside the
// timing). A find set run of 20 actions over the same book on a worker, written back as one step
// (/0: ten words each replaced and put back, which leaves the text as it was and writes nothing
// back; /1: each replaced and replaced again, which changes every page; whole run, the write back
// with the first flow of the book it sets off included; counters: the
// worker's part "worker ms" and the write back's "write back ms", the peak resident memory of the
// benchmark (from what is resident at its start, what benchmarks before it left included), the
// heap the run holds when it ends (the text it hands back, "run heap MiB", which the load does not
// move), the heap held once it is written back and laid out ("held after MiB", the layout's
// included), the most heap in use while the write back's and the undo's flows lay the text out
// ("flow heap peak MiB", which the load does not move either) and the progress reports a second;
// the run and its result are let go once written back, as the find set window lets them go).

#include "app/findui/TQFindStripController.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"
#include "controller/TQKavritDocumentModelOwner.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetRunContext.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "tools/corpus/CorpusTool.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQOperationProgressNotifier.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "find/TQRegex.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"

#include "model/strings/TQString.h"

#include "bench/BenchApplication.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kavrit {
namespace {

Ref<const TQFindAction> searching(const QString& find) {
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
                           .matchLocation = kTQMatchLocationEverywhere,
                           .matchOptions = kTQMatchIgnoreCase});
}

void BM_SavedIndexOf1000Read(benchmark::State& state) {
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    {
        TQFindActionManager manager(support);
        const Ref<const TQFindAction> action = searching(QStringLiteral("colour"));
        for (int i = 0; i < 1000; ++i)
            if (!manager.addFindAction(*action, QStringLiteral("FA-%1").arg(i), QStringLiteral("Action %1").arg(i)))
                return state.SkipWithError("the support folder is not writable");
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        TQFindActionManager manager(support);
        listed = manager.allActions().size();
    }
    state.counters["actions"] = double(listed);
}
BENCHMARK(BM_SavedIndexOf1000Read)->Unit(benchmark::kMillisecond);

void BM_RecentSearchAdded(benchmark::State& state) {
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager manager(support);
    int n = 0;
    for (int i = 0; i < 10; ++i) (void)manager.addRecentFindAction(*searching(QStringLiteral("s%1").arg(n++)));
    for (auto _ : state) {
        state.PauseTiming();
        const Ref<const TQFindAction> action = searching(QStringLiteral("s%1").arg(n++));
        state.ResumeTiming();
        if (!manager.addRecentFindAction(*action)) return state.SkipWithError("the support folder is not writable");
    }
    state.counters["recent"] = double(manager.recentFindActions().size());
}
BENCHMARK(BM_RecentSearchAdded)->Unit(benchmark::kMillisecond);

// The strip's owner: the document model's find, as the document window forwards it.
struct ModelOwner final : TQFindStripControllerOwner {
    explicit ModelOwner(TQKavritDocumentModel& model) : model(model) {}
    Ref<TQStyleSet> findStripStyleSet() override { return nullptr; }
    bool findStripFind(const TQFindAction& action, bool backwards) override {
        return model.find().findNextOccurrenceOfRegex(
            {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
            backwards);
    }
    bool findStripReplace(const TQFindAction& action) override {
        return model.find().replaceWithRegex(*action.replaceExpression(), nullptr);
    }
    std::uint64_t findStripReplaceAll(const TQFindAction& action, TQOperationProgressNotifier* progress) override {
        return model.find().replaceAllOccurrencesOfRegex(
            {.regex = action.findExpression(), .options = action.matchOptions(), .location = action.matchLocation()},
            *action.replaceExpression(), nullptr, progress);
    }
    QString findStripSelectionAsString() override { return {}; }
    void findStripDidClose() override {}
    void findStripWantsToPassFocus() override {}
    TQKavritDocumentModel& model;
};

// The generated 500-page book (seed 1, with sections and notes) on A4; null with the error.
Ref<Dictionary> bookOf500Pages(Error* error) {
    const Ref<Dictionary> book =
        makeCorpusDocument({.pages = 500, .seed = 1, .sections = true, .notes = true}, nullptr, error);
    if (!book) return nullptr;
    auto setup = makeRef<TQKavritDocumentSetup>();
    setup->setPaperSize(MakeSize(595, 842));
    book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    return book;
}

void BM_ReplaceAllThroughTheStripOver500Pages(benchmark::State& state) {
    bench::widgetApplication();
    Error error;
    const Ref<Dictionary> book = bookOf500Pages(&error);
    if (!book) return state.SkipWithError(qPrintable(error.text()));
    const auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                      TQInertPartEditorMakers());
    model->loadDocumentDictionary(*book, nullptr);
    // The caret at the start of the text, as in a window just opened.
    const auto caret = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
    model->editor().selectDocumentTextRange(caret.get(), kTQScrollNone);
    ModelOwner owner(*model);
    TQFindStripController strip(owner);
    strip.setStores(nullptr, nullptr);
    strip.setDefaults(nullptr);
    // Progress reported to no panel: the shared one opens a window after 2 s.
    struct Silent final : TQOperationProgressNotifier {
        void phaseDidStart(const QString&) override {}
        void updatePhaseProgress(double) override {}
        void phaseDidFinish() override {}
    } progress;
    strip.setProgressNotifier(&progress);
    strip.setFindRegex(TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("and"))}),
                       false);
    strip.setReplaceRegex(TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("und"))}),
                          false);
    std::uint64_t replaced = 0;
    for (auto _ : state) {
        replaced = strip.replaceAll();
        state.PauseTiming();
        TQIdleBeatManager::sharedManager()->idleBeat();
        model->undoManager().undo();
        state.ResumeTiming();
    }
    state.counters["replaced"] = double(replaced);
}
BENCHMARK(BM_ReplaceAllThroughTheStripOver500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The model's owner without a window: the heap in use sampled as its flows report progress.
struct HeapSamplingOwner final : TQQuietDocumentModelOwner, TQOperationProgressNotifier {
    TQOperationProgressNotifier* textFlowProgressNotifierForDocumentModel(TQKavritDocumentModel&) override {
        return this;
    }
    void phaseDidStart(const QString&) override {}
    void updatePhaseProgress(double) override { mostHeap = std::max(mostHeap, mallinfo2().uordblks); }
    void phaseDidFinish() override {}
    std::size_t mostHeap = 0;
};

double statusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The resident high-water mark since the last reset.
double peakResidentMiB() { return statusMiB("VmHWM:"); }

void BM_FindSetRunOf20ActionsOver500Pages(benchmark::State& state) {
    bench::widgetApplication();
    resetPeakResident();
    const auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                      TQInertPartEditorMakers());
    {
        Error error;
        const Ref<Dictionary> book = bookOf500Pages(&error);
        if (!book) return state.SkipWithError(qPrintable(error.text()));
        model->loadDocumentDictionary(*book, nullptr);
    }
    HeapSamplingOwner owner;
    model->setOwner(&owner);
    QTemporaryDir root;
    const TQApplicationSupportResourceManager support(root.path());
    TQFindActionManager actions(support);
    std::vector<QString> identifiers;
    // Ten pairs: a word replaced, then put back or replaced again, so every pass finds matches.
    const QStringList words{"and", "the", "of", "to", "in", "is", "that", "with", "for", "as"};
    const bool changes = state.range(0) == 1;
    for (const QString& word : words)
        for (const auto& [from, to] :
             {std::pair{word, word + "Q"}, std::pair{word + "Q", changes ? word + "R" : word}}) {
            const QString identifier = QStringLiteral("FA-%1").arg(identifiers.size());
            if (!actions.addFindAction(
                    *makeRef<TQFindAction>(TQFindActionFields{
                        .findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(from)}),
                        .replaceExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(to)}),
                        .matchLocation = kTQMatchLocationEverywhere}),
                    identifier, identifier))
                return state.SkipWithError("the support folder is not writable");
            identifiers.push_back(identifier);
        }
    // The peaks are this benchmark's: the process's high-water mark starts again from what is
    // resident now (what earlier benchmarks left included).
    resetPeakResident();
    const double setupPeak = peakResidentMiB();
    std::uint64_t replaced = 0;
    std::uint64_t progressCalls = 0;
    double seconds = 0, workerSeconds = 0, writeBackSeconds = 0, runHeap = 0, writeBackHeap = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const std::size_t heapBefore = mallinfo2().uordblks;
        qint64 worker = 0;
        bool written = false;
        {
            TQFindSetRunContext context;
            std::optional<TQFindSetRunResult> result;
            context.start({.documentString = makeRef<AttributedString>(model->textWrapper().attributedString()),
                           .autotitleSetup = model->autotitleSetup()},
                          TQFindSetRunContext::resolveSteps(identifiers, actions, nullptr, {}),
                          {.progress = [&](double) { ++progressCalls; },
                           .finished =
                               [&](const TQFindSetRunResult& r) {
                                   result = r;
                                   runHeap = std::max(runHeap, double(mallinfo2().uordblks) - double(heapBefore));
                               }});
            while (!result) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            worker = timer.elapsed();
            written = bool(result->documentString);
            if (written) model->textWrapper().setStringWithUndo(*result->documentString);
            replaced = result->replaceCount;
        }
        writeBackHeap = std::max(writeBackHeap, double(mallinfo2().uordblks) - double(heapBefore));
        seconds += timer.elapsed() / 1000.0;
        workerSeconds += worker / 1000.0;
        writeBackSeconds += (timer.elapsed() - worker) / 1000.0;
        state.PauseTiming();
        TQIdleBeatManager::sharedManager()->idleBeat();
        if (written) model->undoManager().undo();
        state.ResumeTiming();
    }
    model->setOwner(nullptr);
    state.counters["replaced"] = double(replaced);
    state.counters["peak_MiB"] = peakResidentMiB();
    state.counters["setup_peak_MiB"] = setupPeak;
    state.counters["run heap MiB"] = runHeap / double(1 << 20);
    state.counters["held after MiB"] = writeBackHeap / double(1 << 20);
    state.counters["flow heap peak MiB"] = double(owner.mostHeap) / double(1 << 20);
    state.counters["worker ms"] = 1000.0 * workerSeconds / double(state.iterations());
    state.counters["write back ms"] = 1000.0 * writeBackSeconds / double(state.iterations());
    state.counters["progress_per_s"] = seconds > 0 ? double(progressCalls) / seconds : 0.0;
}
BENCHMARK(BM_FindSetRunOf20ActionsOver500Pages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace kavrit
