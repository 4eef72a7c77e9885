// The autotitle setup sheet, offscreen:
//   BM_AutotitleFormatKeystroke: one character typed into the regular format's field, through the
//   sheet's text-changed notice to the five previews rendered and laid out again (µs);
//   BM_AutotitleSetupNames/200: the stored setup names of a folder of 200 setup files, read and
//   sorted (ms).

#include "app/autotitleui/TQAutotitleFormatEditor.h"
#include "app/autotitleui/TQAutotitleFormatPreview.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQAutotitleSheet.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace kavrit {

namespace {

struct Application {
    Application() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    char name[24] = "AutotitleInterfaceBench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

void BM_AutotitleFormatKeystroke(benchmark::State& state) {
    static Application application;
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQAutotitleSetupList store(support);
    TQAutotitleSheet sheet(store);
    sheet.resize(700, 560);
    sheet.startSession(makeRef<TQAutotitleSetup>(nullptr), nullptr, false);
    TQAutotitleFormatEditor& field = sheet.formatField(TQAutotitleSheet::Main);
    TQTextEditor& editor = field.editor().mainFlowEditor();
    editor.setSelectedRange({0, 0});
    std::uint64_t layouts = 0;
    for (auto _ : state) {
        const std::uint64_t before = sheet.preview(TQAutotitleSheet::Main).layoutCount();
        editor.insertStringAtSelection(QStringLiteral("x"));
        layouts += sheet.preview(TQAutotitleSheet::Main).layoutCount() - before;
    }
    state.counters["main preview layouts per key"] =
        double(layouts) / double(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_AutotitleFormatKeystroke)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_AutotitleSetupNames(benchmark::State& state) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQAutotitleSetupList store(support);
    const auto setup = makeRef<TQAutotitleSetup>(nullptr);
    for (std::int64_t i = 0; i < state.range(0); ++i) (void)store.saveSetup(*setup, QStringLiteral("Setup %1").arg(i));
    std::size_t count = 0;
    for (auto _ : state) count = store.setupNamesArray().size();
    state.counters["names"] = double(count);
}
BENCHMARK(BM_AutotitleSetupNames)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
