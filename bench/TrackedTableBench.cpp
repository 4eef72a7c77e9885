// kavrit-convert of an RTF table whose rows carry tracked changes into a PDF: each row of three
// cells holds an insertion by one author and a deletion by another, with their times. The RTF is
// generated once for each length (5,000, 10,000 and 20,000 rows) and converted in the process as
// the tool converts it (read, written as a private package read back, laid out, drawn). The
// counter "us/row" stays flat when the conversion is linear in the rows.

#include "tools/convert/ConvertTool.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kavrit {

namespace {

QByteArray trackedTable(int rows) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                     "{\\*\\revtbl{Unknown;}{Alice;}{Bob;}}\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\n";
        rtf += "\\pard\\intbl R" + n + " {\\revised\\revauth1\\revdttm663976862 inserted " + n + "}\\cell";
        rtf += "\\pard\\intbl kept {\\deleted\\revauthdel2\\revdttmdel663976900 removed " + n + "} text\\cell";
        rtf += "\\pard\\intbl plain " + n + "\\cell\\row\n";
    }
    rtf += "\\pard after\\par}";
    return rtf;
}

void BM_TrackedTableToPDF(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("table.rtf"));
    const QString out = dir.filePath(QStringLiteral("table.pdf"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(trackedTable(rows)) < 0) {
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
