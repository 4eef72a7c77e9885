// The find action store: the index of 1,000 saved actions read by a store made anew (the first
// listing of a session), and one recent search added to a full list of ten (its file and the
// recent index written, the oldest file deleted). Replace All through the find strip (offscreen)
// over the generated book of 500 pages, its document model the strip's owner: every "and" of the
// main text, notes, headers and footers replaced as one step of undo (taken back outside the
// timing).

#include "app/findui/TQFindStripController.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "findsets/TQFindActionManager.h"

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

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

struct Application {
    Application() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    char name[16] = "FindSetsBench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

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

void BM_ReplaceAllThroughTheStripOver500Pages(benchmark::State& state) {
    static Application application;
    Error error;
    const Ref<Dictionary> book =
        makeCorpusDocument({.pages = 500, .seed = 1, .sections = true, .notes = true}, nullptr, &error);
    if (!book) return state.SkipWithError(qPrintable(error.text()));
    auto setup = makeRef<TQKavritDocumentSetup>();
    setup->setPaperSize(MakeSize(595, 842));
    book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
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
    strip.setBeep([] {});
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

}  // namespace
}  // namespace kavrit
