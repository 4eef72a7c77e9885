// The floating palettes under the offscreen platform, with eleven stand-in palettes: the stored
// configuration loaded (read, checked, moved onto the screen) and stored, the tab strip laid out
// for 1 to 40 tabs, and a title-bar drag of a palette group scripted over 1,000 mouse moves
// through the mouse loop (each move posted when the drag waits for the next).

#include "app/palettes/TQTPaletteManager.h"
#include "app/palettes/tests/FakePalettes.h"
#include "app/services/TQScreenAdditions.h"
#include "bench/BenchApplication.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {
namespace {

using palettetest::FakeApplication;

// Shared state of the benchmarks below: the shared manager borrows the delegate held here, so the
// delegate has to stay alive for as long as the manager may call it.
struct Palettes {
    // Its surfaces are widgets: after the application, and torn down before it.
    Palettes() : application(bench::widgetApplication()) {
        // Comes before the delegate is made and the manager used, so that what goes through the
        // standard defaults lands in the temporary folder.
        UserDefaults::setStandardDefaultsFile(folder.filePath(QStringLiteral("defaults.ini")));
        app = std::make_unique<FakeApplication>();
        manager().setDelegate(app.get());
    }
    ~Palettes() {
        // The groups go while the delegate and its palettes still exist; the delegate is then
        // cleared, because app is destroyed right after this body and the manager outlives it.
        manager().disposeHeapGroups();
        manager().setDelegate(nullptr);
    }
    static TQTPaletteManager& manager() { return TQTPaletteManager::sharedManager(); }

    QApplication& application;
    QTemporaryDir folder;
    std::unique_ptr<FakeApplication> app;
};

Palettes& palettes() { return bench::sharedFixture<Palettes>(); }

void BM_ConfigurationLoad(benchmark::State& state) {
    TQTPaletteManager& manager = palettes().manager();
    const QString key = manager.screenLayout().key;
    // Gives the timed loads a configuration to find under the key of the current screen layout.
    manager.storePaletteConfiguration(manager.defaultConfiguration(), key);
    for (auto _ : state) benchmark::DoNotOptimize(manager.loadPaletteConfigurationForKey(key));
}
BENCHMARK(BM_ConfigurationLoad)->Unit(benchmark::kMicrosecond);

void BM_ConfigurationStore(benchmark::State& state) {
    TQTPaletteManager& manager = palettes().manager();
    const QString key = manager.screenLayout().key;
    const TQTPaletteConfiguration configuration = manager.defaultConfiguration();
    for (auto _ : state) manager.storePaletteConfiguration(configuration, key);
}
BENCHMARK(BM_ConfigurationStore)->Unit(benchmark::kMicrosecond);

void BM_StripLayout(benchmark::State& state) {
    Palettes& p = palettes();
    // Declared before the heap, which is handed bare pointers, so the heap is destroyed first.
    std::vector<std::unique_ptr<palettetest::FakePalette>> extra;
    TQTPaletteHeap heap(kTQTPaletteTabIconAndText, kTQTPaletteTabNormal);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // The delegate's palettes fill the first tabs and made ones the rest: with eleven, 20 tabs
        // add "extra11" to "extra19".
        if (std::size_t(i) < p.app->palettes.size()) {
            heap.addPalette(p.app->palettes[std::size_t(i)].get(), false);
            continue;
        }
        extra.push_back(std::make_unique<palettetest::FakePalette>(QStringLiteral("extra%1").arg(i), "Extra"));
        heap.addPalette(extra.back().get(), false);
    }
    for (auto _ : state) heap.tabView()->reload(false);
}
BENCHMARK(BM_StripLayout)->Arg(1)->Arg(5)->Arg(11)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_TitleBarDrag1000Moves(benchmark::State& state) {
    TQTPaletteManager& manager = palettes().manager();
    for (auto _ : state) {
        state.PauseTiming();
        TQTPaletteConfiguration c = manager.defaultConfiguration();
        c.groups[0].rect.origin = {100, 100};
        c.groups[0].heaps.resize(1);
        manager.setPaletteConfiguration(c);
        TQTPaletteHeapGroup* group = manager.paletteHeapGroups().front();
        TQTPaletteHeap* heap = group->heaps().front();
        QCoreApplication::processEvents();
        // Kept in global coordinates, since the heap may move under the mouse during the drag.
        const QPointF press = heap->mapToGlobal(heap->convertPointToWidget({150, 368}));
        int moves = 0;
        // The local position is worked out at posting time from where the heap then is. A move
        // names no button but reports the left one held; a release names the left one and reports
        // none held.
        auto post = [heap](QEvent::Type type, QPointF global) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QCoreApplication::postEvent(
                heap,
                new QMouseEvent(type, heap->mapFromGlobal(global), global, button,
                                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier));
        };
        // Called whenever the drag waits: calls 0 to 999 post a move, the next one the release at
        // the press point. The path is five rows of 200 points, 10 apart, so move 450 lies at (50,
        // 20) from the press.
        ScopedHook<std::function<void()>> step(TQTPaletteDragStepHook(), [&] {
            if (moves < 1000)
                post(QEvent::MouseMove, press + QPointF(moves % 200, (moves / 200) * 10)), ++moves;
            else if (moves++ == 1000)
                post(QEvent::MouseButtonRelease, press);
        });
        post(QEvent::MouseButtonPress, press);
        state.ResumeTiming();
        // Delivers the queued press; the whole drag runs inside this one call.
        QCoreApplication::processEvents();
        state.PauseTiming();
        state.counters["moves"] = moves;
        state.counters["x"] = group->frame().origin.x;
        manager.disposeHeapGroups();
        // Deferred deletions need this explicit send, as processEvents leaves them pending outside
        // an event loop; the next round then starts without the old widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleBarDrag1000Moves)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kavrit
