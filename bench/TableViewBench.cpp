// The own table view under the offscreen platform, 10,000 rows of 21, 32, 140 and 451 points in a
// scroll area of 300 by 600: scrolled down 40 points a step (the rows placed again, cells entering
// the visible rows made, leaving ones handed back), and one row reloaded with a new height (the
// heights asked again, the visible rows laid out for the animation; the animation is run out
// outside the timing). Counters "p50 us" and "p95 us" of the steps.

#include "app/lists/TQNewTableView.h"

#include "bench/BenchStatistics.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace kavrit {
namespace {

// Kept to the end of the process: the shown windows leave input devices that Qt's own exit
// handlers take down.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "TableViewBench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class Rows final : public TQNewTableViewDataSource {
public:
    explicit Rows(std::size_t count) {
        const double cycle[] = {21, 32, 140, 451};
        for (std::size_t r = 0; r < count; ++r) heights.push_back(cycle[r % 4]);
    }
    std::size_t rowCount(TQNewTableView&) override { return heights.size(); }
    double rowHeight(std::size_t row, TQNewTableView&) override { return heights[row]; }
    TQNewTableViewCellView* cellViewForRow(std::size_t, TQNewTableView&) override { return new TQNewTableViewCellView; }
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView&) override { return row % 3; }
    void cellRemoved(TQNewTableViewCellView* cell) override { delete cell; }
    std::vector<double> heights;
};

using Clock = std::chrono::steady_clock;

using kavrit::bench::percentile;

struct Table {
    Table() : rows(10000) {
        area.resize(300, 600);
        area.setWidgetResizable(false);
        area.setWidget(table);
        table->setDataSource(&rows);
        table->reloadData();
        area.show();
        QCoreApplication::processEvents();
    }
    Rows rows;
    QScrollArea area;
    TQNewTableView* table = new TQNewTableView;
};

void BM_TableViewScrollStep(benchmark::State& state) {
    ensureApplication();
    Table t;
    QScrollBar* bar = t.area.verticalScrollBar();
    std::vector<double> us;
    for (auto _ : state) {
        const int next = bar->value() + 40 > bar->maximum() ? 0 : bar->value() + 40;
        const auto start = Clock::now();
        bar->setValue(next);
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
        benchmark::DoNotOptimize(t.table->visibleLayoutData().size());
    }
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_TableViewScrollStep)->UseManualTime()->Iterations(2000);

void BM_TableViewReloadOneRow(benchmark::State& state) {
    ensureApplication();
    Table t;
    t.area.verticalScrollBar()->setValue(t.area.verticalScrollBar()->maximum() / 2);
    std::vector<double> us;
    std::size_t step = 0;
    for (auto _ : state) {
        const std::size_t row = t.table->visibleRowRange().first + 2;
        t.rows.heights[row] = (++step % 2) ? 300 : 32;
        const auto start = Clock::now();
        t.table->reloadRows({row});
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
        state.PauseTiming();
        while (t.table->inTransition()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_TableViewReloadOneRow)->UseManualTime()->Iterations(40);

}  // namespace
}  // namespace kavrit
