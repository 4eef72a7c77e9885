// kavrit-convert of an RTF table whose rows carry tracked changes into a PDF: each row of three
// cells holds an insertion by one author and a deletion by another, with their times. The RTF is
// generated once for each length (5,000, 10,000 and 20,000 rows) and converted in the process as
// the tool converts it (read, written as a private package read back, laid out, drawn). The
// counter "us/row" stays flat when the conversion is linear in the rows.

#include "tools/convert/ConvertTool.h"

#include "bench/GeneratedRTF.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kavrit {

namespace {

void BM_TrackedTableToPDF(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("table.rtf"));
    const QString out = dir.filePath(QStringLiteral("table.pdf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(benchinput::trackedTableRTF(rows)) < 0) {
        std::fprintf(stderr, "no input: %s\n", qPrintable(file.errorString()));
        std::abort();
    }
    file.close();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString printed, err;
        if (runKavritConvert({in, out}, printed, err) != 0) {
            std::fprintf(stderr, "not converted: %s\n", qPrintable(err));
            std::abort();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["us/row"] = 1e6 * seconds / (double(rows) * double(state.iterations()));
}
BENCHMARK(BM_TrackedTableToPDF)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
