// The main of every benchmark program: the hooks the program its benchmarks stand for binds
// before its start-up, the start-up, then the benchmarks. Which binders a program calls is chosen
// by kavrit_bench's BINDS (CMakeLists.txt), one KAVRIT_BENCH_BINDS_... definition each:
//   layout-delegate   the layout tool's global edit delegate (kavrit-layout, kavrit-edit)
//   convert-delegate  the conversion tool's global edit delegate (kavrit-convert)
//   editing           the editing engine's note class (the programs that edit)
//   desktop           the desktop editing platform (the programs with windows)
//   views             the document view's press handlers (kavrit, kavrit-view)

#include "bench/BenchTeardown.h"
#include "startup/KavritStartUp.h"

#if KAVRIT_BENCH_BINDS_LAYOUT_DELEGATE
#include "tools/layout/LayoutTool.h"
#endif
#if KAVRIT_BENCH_BINDS_CONVERT_DELEGATE
#include "tools/convert/ConvertTool.h"
#endif
#if KAVRIT_BENCH_BINDS_EDITING
#include "editing/EditingHooks.h"
#endif
#if KAVRIT_BENCH_BINDS_DESKTOP
#include "editing/desktop/EditingDesktop.h"
#endif
#if KAVRIT_BENCH_BINDS_VIEWS
#include "app/views/ViewsHooks.h"
#endif

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::function<void()>>& teardowns() {
    static std::vector<std::function<void()>> list;
    return list;
}

void runTeardowns() {
    auto& list = teardowns();
    while (!list.empty()) {
        std::function<void()> teardown = std::move(list.back());
        list.pop_back();
        teardown();
    }
}

void bindProgramHooks() {
#if KAVRIT_BENCH_BINDS_LAYOUT_DELEGATE
    static kavrit::TQLayoutEditDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
#elif KAVRIT_BENCH_BINDS_CONVERT_DELEGATE
    static kavrit::TQConvertGlobalDelegate delegate;
    kavrit::TQEditGlobalDelegateManager::setDelegate(&delegate);
#endif
#if KAVRIT_BENCH_BINDS_EDITING
    kavrit::bindEditingHooks();
#endif
#if KAVRIT_BENCH_BINDS_DESKTOP
    kavrit::bindEditingDesktopHooks();
#endif
#if KAVRIT_BENCH_BINDS_VIEWS
    kavrit::bindViewsHooks();
#endif
}

}  // namespace

void kavrit::bench::atBenchmarksEnd(std::function<void()> teardown) { teardowns().push_back(std::move(teardown)); }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bindProgramHooks();
    kavrit::startUp();
    benchmark::RunSpecifiedBenchmarks();
    runTeardowns();
    benchmark::Shutdown();
    return 0;
}
