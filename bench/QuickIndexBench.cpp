// The quick index and the index pane in the document window over the generated book of 500 pages
// with two indexes (tools/corpus --index, seed 1) under the offscreen platform:
// BM_QuickIndexMarkAll/pages: Mark All of the common word "the" for the first index's first record
// through the document's answers, from a document without those marks, over books of 100 and 500
// pages (the time grows with the marks); counter "marks".
// BM_IndexPaneRefresh/5000: the pane handed the document's indexes again after one of 5000
// records was renamed, its rows rebuilt and the table reloaded; counter "rows".
// BM_IndexPaneRecordDrop: one top-level record dropped onto another and back, through the pane's
// drag data, validation and drop (the index holds the book's records).
// BM_KeyWithIndexPane/shown: one typed key in the book of 100 pages whose first index holds 5000
// records, with the index pane shown (1) or hidden (0): the key typed at the caret, the idle beat
// and the flow and events that follow it; counters "p50 us" and "p95 us" per key over 200 keys
// and "reloads", the pane's whole-table reloads over them.

#include "tools/corpus/CorpusTool.h"

#include "app/controls/TQDocumentAuxHeader.h"
#include "app/index/TQIndexPaneViewController.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "find/TQRegex.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQIdleBeatManager.h"

#include "bench/BenchStatistics.h"

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace kavrit {

namespace {

// Drives a real document window on a generated book and times index work as a user would cause it.
// IndexedWindowBook writes the book to a temporary folder and opens windows on it, while the host
// answers the document's questions so that no dialog waits for a person. Each benchmark opens its
// own window, prepares the index, runs its loop and closes the window again. The books are shared
// between benchmarks by page count. Work left to the event loop or the idle beat is run
// explicitly, so it falls inside or outside the timing by choice.
class QuickIndexBenchHost final : public TQKavritDocumentHost {
public:
    explicit QuickIndexBenchHost(QString folder) : folder_(std::move(folder)) {}
    // Every alert is answered at once with its first button, since a modal alert would halt the
    // benchmark.
    int runAlert(const TQAlert&) override { return kTQAlertFirstButtonReturn; }
    // Any error the document presents ends the program, so no figures are reported for work that
    // failed.
    void presentError(const Error& error, const QString&) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(error.text()));
        std::abort();
    }
    QString savePathForDocument(TQKavritDocument&, const QString&) override { return {}; }
    QString backupFolderPath() override { return folder_; }
    bool moveToTrash(const QString&) override { return false; }

private:
    QString folder_;
};

struct IndexedWindowBook {
    explicit IndexedWindowBook(int pages) {
        // Qt reads the platform when the application object is constructed, so the variable must
        // be set before that. A value already in the environment is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Left to the program's end: destroying it among the static objects at exit is too late.
        static QApplication* application = QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
        (void)application;
        QString out, err;
        if (runKavritCorpus({QString::number(pages), path, QStringLiteral("--index")}, out, err) != 0) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(err));
            std::abort();
        }
        // The defaults are registered before any window can be opened, because open() hands this
        // same object to the window.
        TQKavritDocumentPreferences::registerDefaults(defaults);
    }
    std::unique_ptr<TQKavritDocumentWindow> open() {
        Error error;
        // The window is given the addresses of defaults and autosave, and the host too belongs to
        // this book, so the book must outlive every window opened from it.
        auto window = TQKavritDocumentWindow::open(path, host, &error, {.defaults = &defaults, .autosave = &autosave});
        if (!window) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(error.text()));
            std::abort();
        }
        window->resize(900, 1000);
        window->show();
        // The window is settled before it is returned, so the first flow of the book is not
        // charged to the caller's timed loop.
        settle(window->document().documentModel());
        return window;
    }
    // Brings the document to rest in a fixed order. Event processing carries a partial flow to its
    // end, the idle beat then runs the work put off until idle, a reflow takes up what that work
    // changed, and a last round of events delivers what the reflow posted.
    static void settle(TQKavritDocumentModel& model) {
        while (model.flowIsPartial()) QCoreApplication::processEvents();
        TQIdleBeatManager::sharedManager()->idleBeat();
        model.reflowIfNeeded();
        QCoreApplication::processEvents();
    }
    // Takes the window over, so callers must move it in. Events posted while it is destroyed are
    // handled here and not inside the next benchmark's timing.
    static void close(std::unique_ptr<TQKavritDocumentWindow> window) {
        window.reset();
        QCoreApplication::processEvents();
    }

    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static and not locals of the constructor. The name is a writable array, as argv asks for
    // char*, and the list ends with a null pointer.
    static inline int argc = 1;
    static inline char name[24] = "QuickIndexBench";
    static inline char* argv[2] = {name, nullptr};
    // Members are initialised in the order of declaration, and path, defaults and host all take
    // their paths from folder, so it must stay first. It is also destroyed last, which removes the
    // directory after the others are gone.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("book.kavrit"));
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    TQAutosaveSettings autosave;
    QuickIndexBenchHost host{folder.filePath(QStringLiteral("Backup"))};
};

// A book is generated at the first request for its page count and kept to the program's end, so
// asking for 500 pages again costs only a map lookup. The map holds pointers, so a book keeps its
// address when another is added.
IndexedWindowBook& indexedBook(int pages = 500) {
    static std::map<int, std::unique_ptr<IndexedWindowBook>> shared;
    std::unique_ptr<IndexedWindowBook>& book = shared[pages];
    if (!book) book = std::make_unique<IndexedWindowBook>(pages);
    return *book;
}

void BM_QuickIndexMarkAll(benchmark::State& state) {
    std::unique_ptr<TQKavritDocumentWindow> window = indexedBook(int(state.range(0))).open();
    TQKavritDocumentModel& model = window->document().documentModel();
    const TQIndexList& indexes = model.textModel().documentIndexes();
    // The mark needs a record to point to, so a book without an index or without records ends the
    // program here.
    if (indexes.empty() || indexes.front()->records().empty()) std::abort();
    const Ref<const TQIndexRecord> record = indexes.front()->records().front();
    // Only the record's key is filled in. Counting relies on it too, as marks are matched by
    // recordID and not by object.
    const auto mark =
        makeRef<TQIndexMark>(record->soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
    const Ref<const TQRegex> regex =
        TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QStringLiteral("the"))});
    std::uint64_t marks = 0;
    for (auto _ : state) {
        window->document().commands().review().insertIndexMarkForAllOccurrences(*mark, *regex, 0);
        // The count walks every character of the book and would swamp the measured time, so the
        // clock is stopped for it. It starts from zero on each pass and takes in every mark of
        // this record in the text.
        state.PauseTiming();
        const AttributedString& text = model.textWrapper().attributedString();
        marks = 0;
        for (std::uint64_t i = 0; i < text.length(); ++i)
            if (const auto* m = text.attributesAtIndex(i)->valueForKey<TQIndexMark>(kInlineIndexMarkKey);
                m && m->recordID() == record->soupKey())
                ++marks;
        state.ResumeTiming();
    }
    state.counters["marks"] = double(marks);
    IndexedWindowBook::close(std::move(window));
}
// One iteration only: a second would run on a document that already carries the marks of the
// first.
BENCHMARK(BM_QuickIndexMarkAll)->Arg(100)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IndexPaneRefresh(benchmark::State& state) {
    std::unique_ptr<TQKavritDocumentWindow> window = indexedBook().open();
    TQKavritDocumentModel& model = window->document().documentModel();
    TQIndexPaneViewController& pane = window->indexPaneController();
    pane.view()->resize(270, 900);
    const Ref<TQSoup>& soup = model.textModel().soup();
    const Ref<const TQIndex> index = model.textModel().documentIndexes().front();
    TQIndexRecordList records = index->records();
    // Tops the index up to the requested number. With 30 records in the book, the new ones would
    // be "record 30" to "record 4999"; a book that already has enough gets none.
    for (std::int64_t i = std::int64_t(records.size()); i < state.range(0); ++i) {
        auto record = TQIndexRecord::indexRecordWithSoup(*soup);
        record->setName(AttributedString::make(QStringLiteral("record %1").arg(i) + QChar(0x0003)));
        records.push_back(record);
    }
    // The full list is set before the pane is given the index, and the events are then processed,
    // so the first display of all rows happens ahead of the timed loop.
    index->setRecords(records);
    pane.setCurrentDocumentIndex(index.get());
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        // The object expression is evaluated before the argument, so the first pass takes record 0
        // and names it "renamed 1". Ten iterations rename ten different records, and each refresh
        // meets a name that really changed.
        records[std::size_t(n % std::int64_t(records.size()))]->setName(
            AttributedString::make(QStringLiteral("renamed %1").arg(++n) + QChar(0x0003)));
        pane.refresh();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(pane.browser().recordItems().size());
    IndexedWindowBook::close(std::move(window));
}
BENCHMARK(BM_IndexPaneRefresh)->Arg(5000)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_IndexPaneRecordDrop(benchmark::State& state) {
    std::unique_ptr<TQKavritDocumentWindow> window = indexedBook().open();
    TQKavritDocumentModel& model = window->document().documentModel();
    TQIndexPaneViewController& pane = window->indexPaneController();
    pane.view()->resize(270, 900);
    const Ref<const TQIndex> index = model.textModel().documentIndexes().front();
    pane.setCurrentDocumentIndex(index.get());
    QCoreApplication::processEvents();
    // A copy of the list, because the drops below change the index's own order. moved and onto
    // keep naming the same two records throughout.
    const TQIndexRecordList top = index->records();
    if (top.size() < 2) std::abort();
    const Ref<const TQIndexRecord> moved = top[0];
    const Ref<const TQIndexRecord> onto = top[1];
    using Relative = TQNewTableViewDragPosition::Relative;
    // Rows shift with every drop, so the row is looked up afresh by the record's key. A record
    // that is not among the pane's rows ends the program.
    const auto rowOf = [&pane](const TQIndexRecord& record) {
        const TQIndexRecordItemList& items = pane.browser().recordItems();
        for (std::size_t row = 0; row < items.size(); ++row)
            if (TQIndexRecordBrowserController::recordOfItem(*items[row])->soupKey() == record.soupKey()) return row;
        std::abort();
    };
    for (auto _ : state) {
        const std::unique_ptr<QMimeData> data = pane.dragDataForRecords({moved});
        // acceptRecordDrop is given the position that validation returned, not the one proposed,
        // since validation may alter it.
        const TQNewTableViewDragPosition under = pane.validateRecordDrop({rowOf(*onto), Relative::on, 0}, *data);
        if (!pane.acceptRecordDrop(under, *data)) std::abort();
        QCoreApplication::processEvents();
        // The record was the first at top level, so dropping it above row 0 puts it back where it
        // was. Every pass thus starts from the same order, and the same drag data serves both
        // drops.
        const TQNewTableViewDragPosition back = pane.validateRecordDrop({0, Relative::above, 0}, *data);
        if (!pane.acceptRecordDrop(back, *data)) std::abort();
        QCoreApplication::processEvents();
    }
    IndexedWindowBook::close(std::move(window));
}
BENCHMARK(BM_IndexPaneRecordDrop)->Iterations(10)->Unit(benchmark::kMillisecond);

using kavrit::bench::percentile;

void BM_KeyWithIndexPane(benchmark::State& state) {
    std::unique_ptr<TQKavritDocumentWindow> window = indexedBook(100).open();
    TQKavritDocumentModel& model = window->document().documentModel();
    TQIndexPaneViewController& pane = window->indexPaneController();
    const Ref<TQSoup>& soup = model.textModel().soup();
    const Ref<const TQIndex> index = model.textModel().documentIndexes().front();
    TQIndexRecordList records = index->records();
    for (std::int64_t i = std::int64_t(records.size()); i < 5000; ++i) {
        auto record = TQIndexRecord::indexRecordWithSoup(*soup);
        record->setName(AttributedString::make(QStringLiteral("record %1").arg(i) + QChar(0x0003)));
        records.push_back(record);
    }
    // The 5000 records are put in whether or not the pane is shown, so the two runs differ only in
    // the pane.
    index->setRecords(records);
    pane.setCurrentDocumentIndex(index.get());
    const bool shown = state.range(0) != 0;
    // The command toggles, so it is triggered only when the present state is not the wanted one.
    // Triggering it regardless would hide a pane that was already open.
    if (shown != (window->auxHeader().selectedItemID() == QStringLiteral("index")))
        window->commands().action(TQCommandId::ToggleIndex)->trigger();
    IndexedWindowBook::settle(model);
    // Guards the comparison: a pane that is shown but not filled would make the keys look cheaper
    // than they are.
    if (shown && pane.browser().recordItems().size() < 5000) std::abort();
    TQTextEditor* editor = model.editor().currentEventResponderEditor();
    if (!editor) std::abort();
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    // Read after the setup has settled, so the reloads caused by filling and showing the pane are
    // left out of the counter.
    const std::uint64_t before = pane.recordsTableReloads();
    for (auto _ : state) {
        // Clearing here means the percentiles describe the last pass alone, while reloads counts
        // over all of them. With one iteration both cover the same 200 keys.
        times.clear();
        for (int i = 0; i < 200; ++i) {
            const auto start = Clock::now();
            editor->typeStringAtSelection(QStringLiteral("k"), nullptr);
            // The same steps as in settle, but without its wait for a partial flow. They sit
            // inside the measured span, so a key's time includes what it sets off and not just the
            // insertion.
            TQIdleBeatManager::sharedManager()->idleBeat();
            model.reflowIfNeeded();
            QCoreApplication::processEvents();
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    state.counters["p50 us"] = percentile(times, 0.50);
    state.counters["p95 us"] = percentile(times, 0.95);
    state.counters["reloads"] = double(pane.recordsTableReloads() - before);
    IndexedWindowBook::close(std::move(window));
}
BENCHMARK(BM_KeyWithIndexPane)->ArgName("shown")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
