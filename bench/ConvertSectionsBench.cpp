// kavrit-convert in process on generated RTF of many sections (a short paragraph each, \sect
// between them, so every section starts a page): to PDF and to a package, at 10,000, 50,000 and
// 100,000 sections. The counter "us/section" stays flat when the conversion is linear.

#include "tools/convert/ConvertTool.h"

#include "bench/GeneratedRTF.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace kavrit {

namespace {

void convertSections(benchmark::State& state, const char* extension) {
    const QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("sections.rtf"));
    QFile file(in);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(benchinput::sectionsRTF(state.range(0))) < 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    file.close();
    const QString outPath = dir.filePath(QStringLiteral("out.") + QLatin1String(extension));
    double seconds = 0;
    for (auto _ : state) {
        QString out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status = runKavritConvert({in, outPath}, out, err);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError(err.toStdString().c_str());
            return;
        }
    }
    state.counters["us/section"] = 1e6 * seconds / double(state.range(0) * state.iterations());
}

void BM_SectionsToPDF(benchmark::State& state) { convertSections(state, "pdf"); }
void BM_SectionsToPackage(benchmark::State& state) { convertSections(state, "kavrit"); }

}  // namespace

BENCHMARK(BM_SectionsToPDF)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SectionsToPackage)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace kavrit
