// The document view over the generated book of 500 pages with sections and notes (tools/corpus
// --sections --notes, seed 1), in a window of 800 by 1000 under the offscreen platform:
// BM_ScrollStepPaint/100 and /200: from page 250 on, the view scrolled by one wheel step (60
// pixels) and the window's viewport painted, at 100 % and 200 %; counters "p50 ms" and "p95 ms".
// BM_KeystrokeToPaintedCaret: a letter pressed in the middle of a paragraph of page 250, its
// batch interpreted (the batch's wait of 0.01 s for a further key is not counted: the test clock
// ends it at once), the text flowed and what changed painted; counters "p50 ms", "p95 ms", and
// "flow p95 ms" for the part up to the end of the flow.

#include "tools/corpus/CorpusTool.h"
#include "tools/layout/LayoutTool.h"
#include "tools/view/ViewTool.h"

#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "layout/TQPlannedPage.h"

#include "model/strings/TQStringBoundaries.h"

#include "platform/foundation/Hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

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

// The batch's wait ends when the benchmark says.
class ImmediateKeyClock final : public TQKeyBatchClock {
public:
    double now() const override { return now_; }
    void startTimer(double, std::function<void()> fire) override { fire_ = std::move(fire); }
    void stopTimer() override { fire_ = nullptr; }
    void fire() {
        now_ += 1;
        if (fire_) std::exchange(fire_, nullptr)();
    }

private:
    double now_ = 0;
    std::function<void()> fire_;
};

// One application, one book and one window for every benchmark of the program.
struct Book {
    Book() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
        const QString path = folder.filePath(QStringLiteral("book.kavrit"));
        QString out, err;
        if (runKavritCorpus({QStringLiteral("500"), path, QStringLiteral("--sections"), QStringLiteral("--notes")}, out,
                            err) != 0) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(err));
            std::abort();
        }
        QString error;
        window = openViewWindow(path, {}, &error);
        if (!window) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(error));
            std::abort();
        }
        window->view().setKeyBatchClock(keys);
        window->window().resize(800, 1000);
        window->window().show();
        QCoreApplication::processEvents();
    }
    QScrollArea& scroll() { return static_cast<QScrollArea&>(window->window()); }
    int flows() const { return window->flowCount(); }
    void zoom(double percent) {
        const QSize viewport = scroll().viewport()->size();
        window->view().setViewOptions(
            {.nominalZoomPercent = percent, .fittingSize = {double(viewport.width()), double(viewport.height())}});
        QCoreApplication::processEvents();
    }

    int argc = 1;
    char name[16] = "ViewBench";
    char* argv[2] = {name, nullptr};
    TQLayoutEditDelegate editDelegate;
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &editDelegate};
    std::unique_ptr<QApplication> application;
    QTemporaryDir folder;
    std::shared_ptr<ImmediateKeyClock> keys = std::make_shared<ImmediateKeyClock>();
    std::unique_ptr<ViewWindow> window;
};

Book& book() {
    static Book shared;
    return shared;
}

constexpr std::uint64_t kPage = 249;

void BM_ScrollStepPaint(benchmark::State& state) {
    Book& b = book();
    b.zoom(double(state.range(0)));
    b.window->view().scrollToPage(kPage, false);
    QWidget* viewport = b.scroll().viewport();
    viewport->repaint();
    QScrollBar* bar = b.scroll().verticalScrollBar();
    std::vector<double> ms;
    for (auto _ : state) {
        bar->setValue(bar->value() + 60);
        const Clock::time_point start = Clock::now();
        viewport->repaint();
        ms.push_back(msSince(start));
    }
    state.counters["p50 ms"] = percentile(ms, 0.5);
    state.counters["p95 ms"] = percentile(ms, 0.95);
}
BENCHMARK(BM_ScrollStepPaint)->Arg(100)->Arg(200)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_KeystrokeToPaintedCaret(benchmark::State& state) {
    Book& b = book();
    b.zoom(100);
    TQTextDocumentView& view = b.window->view();
    TQKavritDocumentModel& model = b.window->documentModel();
    // The middle of a paragraph of at least 40 characters on the page.
    const TQPlannedPage& page = *view.pageViews()[kPage]->pagePlan();
    const QString& text = model.textModel().text().string();
    std::uint64_t at = page.logicalOffset() + page.logicalLength() / 2;
    for (std::uint64_t probe = page.logicalOffset(); probe < page.logicalEnd(); probe += 20) {
        const Range p = getParagraphRangeAtOffset(text, probe, false);
        if (p.length >= 40 && p.location >= page.logicalOffset()) {
            at = p.location + p.length / 2;
            break;
        }
    }
    const auto caret = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(at)));
    model.editor().selectDocumentTextRange(caret.get(), kTQScrollNone);
    view.scrollToPage(kPage, false);
    view.setFocus();
    QCoreApplication::processEvents();
    std::vector<double> total, flow;
    const std::uint64_t lengthBefore = model.textWrapper().length();
    int flowsBefore = b.flows();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
        QCoreApplication::sendEvent(&view, &press);
        b.keys->fire();
        flow.push_back(msSince(start));
        // What the edit marked for redisplay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        total.push_back(msSince(start));
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (model.textWrapper().length() != lengthBefore + total.size() || b.flows() - flowsBefore != int(total.size())) {
        std::fprintf(stderr, "the keys did not each type and flow once\n");
        std::abort();
    }
    state.counters["p50 ms"] = percentile(total, 0.5);
    state.counters["p95 ms"] = percentile(total, 0.95);
    state.counters["flow p95 ms"] = percentile(flow, 0.95);
}
BENCHMARK(BM_KeystrokeToPaintedCaret)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
