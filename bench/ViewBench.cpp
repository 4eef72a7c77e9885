// The document view over the generated book of 500 pages with sections and notes (tools/corpus
// --sections --notes, seed 1), in a window of 800 by 1000 under the offscreen platform:
// BM_ScrollStepPaint/100 and /200: from page 250 on, the view scrolled by one wheel step (60
// pixels) and the window's viewport painted, at 100 % and 200 %; counters "p50 ms" and "p95 ms".
// BM_KeystrokeToPaintedCaret/letter:L: a letter (e, Hebrew shin, Arabic beh, by code point)
// pressed in the middle of a paragraph of page 250 after a pause (as a person types), its batch
// interpreted when the view's batch timer fires (the system clock and its timer, through the event
// loop), the text flowed and what changed painted; counters "p50 ms", "p95 ms", and "flow p95 ms"
// for the part up to the end of the flow.
// BM_FloatingImageDragStep/W: a floating picture of page 250 dragged one point a step in a
// direct-manipulation session of its editor, the text not wrapping it (W 0) or wrapping it on
// both sides (W 1): the override moved, the text flowed again and the viewport painted; counters
// "p50 ms" and "p95 ms", and per step the flows, the lines taken from the last plan, the pages
// taken whole and the paragraphs shaped (of them, those whose shaping was kept).
// BM_FloatingImageMouseDrag/W: the same picture pressed with the mouse in the view and dragged
// 100 steps of a pixel right and down by mouse moves sent to the view, as a person drags it (the press, the
// drag's own event loop, the tracker, the flow and what it marked painted); counters "p50 ms"
// and "p95 ms" from a move sent to its step painted, "flows a step" and "moved" (the points the
// picture moved).

#include "tools/corpus/CorpusTool.h"
#include "tools/view/ViewTool.h"

#include "app/views/TQDocumentViewGraphics.h"
#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQDocumentFloaters.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/graphics/TQFloatingElementEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "layout/TQPlannedPage.h"
#include "layout/TQWrappingZones.h"

#include "maps/TQDocumentFlow.h"

#include "model/strings/TQStringBoundaries.h"

#include "bench/BenchApplication.h"
#include "bench/BenchStatistics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using kavrit::bench::percentile;

// One application, one book and one window for every benchmark of the program.
struct Book {
    Book() {
        bench::widgetApplication();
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

    QTemporaryDir folder;
    std::unique_ptr<ViewWindow> window;
};

Book& book() { return bench::sharedFixture<Book>(); }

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
    // The letter of the script: Latin, Hebrew, Arabic.
    const QString letter = QString(QChar(char16_t(state.range(0))));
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
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QCoreApplication::sendEvent(&view, &press);
        // The batch is interpreted when the event loop next runs the view's timer.
        const int flowsNow = b.flows();
        while (b.flows() == flowsNow) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        flow.push_back(msSince(start));
        // What the edit marked for redisplay.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        total.push_back(msSince(start));
        state.PauseTiming();
        QCoreApplication::processEvents();
        // A pause, as between a person's keys: the next key starts a batch of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
BENCHMARK(BM_KeystrokeToPaintedCaret)
    ->ArgName("letter")
    ->Arg(u'e')
    ->Arg(0x05E9)  // shin
    ->Arg(0x0628)  // beh
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// A 120 x 80 floating picture put at the origin of page kPage, shown at 100 % (wrapped: the text
// wraps on both of its sides); its identifier.
QString addFloatingPicture(Book& b, bool wrapped, Point origin) {
    b.zoom(100);
    b.window->view().scrollToPage(kPage, false);
    const Ref<TQRenderedPage> page = b.window->view().getRenderedPageWithIndex(kPage);
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {120, 80};
    if (wrapped) frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(kTQWrapAroundLeftAndRight);
    const QString id = TQFloatingElement::generateUniqueElementID();
    b.window->documentModel().floaters().addFloatingElement(
        makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, frame, 0), id, page->indexInPageRange(), origin),
        page->pageRangeStart());
    QCoreApplication::processEvents();
    return id;
}

void BM_FloatingImageDragStep(benchmark::State& state) {
    Book& b = book();
    TQKavritDocumentModel& model = b.window->documentModel();
    const QString id = addFloatingPicture(b, state.range(0) == 1, {100, 300});
    const Ref<TQRenderedPage> page = b.window->view().getRenderedPageWithIndex(kPage);
    auto& editor = static_cast<TQFloatingElementEditor&>(model.editor().floatingElementEditor());
    editor.setPageRangeStartFloatingElementID(page->pageRangeStart(), id);
    editor.beginDirectManipulationSession();
    QWidget* viewport = b.scroll().viewport();
    std::vector<double> ms;
    double x = 100;
    std::uint64_t shaped = 0, kept = 0, pieces = 0, reused = 0, flows = 0, whole = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        editor.dragElementToPageIndexOrigin(kPage, {x += 1, 300});
        QCoreApplication::processEvents();
        viewport->repaint();
        ms.push_back(msSince(start));
        const TQLineProviderCounters& lines = model.documentFlow().counters().lines;
        shaped += lines.paragraphsShaped;
        kept += lines.paragraphsFromShapingCache;
        pieces += lines.piecesShaped;
        for (const TQTextFlowCounters& flow : model.documentFlow().cycleCounters()) {
            reused += flow.linesReused();
            whole += flow.pagesTakenWhole;
            ++flows;
        }
    }
    state.counters["paragraphs shaped"] = double(shaped) / double(ms.size());
    state.counters["shapings kept"] = double(kept) / double(ms.size());
    state.counters["pieces shaped"] = double(pieces) / double(ms.size());
    state.counters["flows"] = double(flows) / double(ms.size());
    state.counters["lines reused"] = double(reused) / double(ms.size());
    state.counters["pages taken whole"] = double(whole) / double(ms.size());
    editor.endDirectManipulationSession();
    QCoreApplication::processEvents();
    state.counters["p50 ms"] = percentile(ms, 0.5);
    state.counters["p95 ms"] = percentile(ms, 0.95);
}
BENCHMARK(BM_FloatingImageDragStep)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_FloatingImageMouseDrag(benchmark::State& state) {
    Book& b = book();
    TQTextDocumentView& view = b.window->view();
    TQKavritDocumentModel& model = b.window->documentModel();
    const Point origin{330, 450};
    const QString id = addFloatingPicture(b, state.range(0) == 1, origin);
    const Ref<TQRenderedPage> page = view.getRenderedPageWithIndex(kPage);
    // The picture's centre in the view.
    TQPageView* pageView = view.getPageViewWithIndex(kPage);
    const TQRenderedPage& rendering = pageView->pageRendering();
    const TQFloatingElementRendering* element = rendering.floatingElementWithID(id);
    if (!element) {
        std::fprintf(stderr, "the picture is not on its page\n");
        std::abort();
    }
    const Rect bounds = element->frame();
    const Point centre = TQDocumentViewTrackerOwner(view).convertTrackerPointFromView(
        pageView->pageRenderingTransform().apply(
            {bounds.midX() + rendering.pageBounds().origin.x, bounds.midY() + rendering.pageBounds().origin.y}),
        pageView);
    constexpr int kSteps = 100;
    const auto mouse = [&](QEvent::Type type, int step) {
        // The first move past the drag threshold, then a pixel right and down a step.
        const QPointF at = step == 0 ? QPointF(centre.x, centre.y) : QPointF(centre.x + 4 + step, centre.y + 4 + step);
        QMouseEvent event(type, at, view.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    std::vector<double> ms;
    int flows = 0;
    for (auto _ : state) {
        // The moves run inside the press's own loops, one a turn of the loop; the first starts the
        // drag, each next one is a step, timed from its move until what it marked is painted.
        int step = 0;
        int flowsBefore = 0;
        Clock::time_point start;
        std::function<void()> next = [&] {
            if (step >= 2) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
                ms.push_back(msSince(start));
                flows += b.flows() - flowsBefore;
            }
            if (step > kSteps) {
                mouse(QEvent::MouseButtonRelease, step - 1);
                return;
            }
            flowsBefore = b.flows();
            start = Clock::now();
            mouse(QEvent::MouseMove, ++step);
            QTimer::singleShot(0, next);
        };
        // Past the double-click time of an earlier press.
        std::this_thread::sleep_for(std::chrono::milliseconds(QApplication::doubleClickInterval() + 50));
        QTimer::singleShot(0, next);
        mouse(QEvent::MouseButtonPress, 0);
        QCoreApplication::processEvents();
    }
    const auto container = model.textModel().getfloatingElementContainerForPageRangeStart(page->pageRangeStart());
    const Ref<const TQFloatingElement> moved = container ? container->floatingElementWithIdentification(id) : nullptr;
    if (!moved || ms.size() != std::size_t(kSteps)) {
        std::fprintf(stderr, "the picture was not dragged (%zu steps)\n", ms.size());
        std::abort();
    }
    state.counters["moved"] = moved->origin().x - origin.x;
    state.counters["flows a step"] = double(flows) / double(ms.size());
    state.counters["p50 ms"] = percentile(ms, 0.5);
    state.counters["p95 ms"] = percentile(ms, 0.95);
}
BENCHMARK(BM_FloatingImageMouseDrag)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
