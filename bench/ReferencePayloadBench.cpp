// Answers of 64 MiB from the reference manager, read as the link reads them: one declaring more
// citations than an answer takes (refused at its header), as many 62-letter citations as it takes,
// and one citation of the whole payload. Run one at a time (--benchmark_filter) for each one's
// peak.

#include "bibliography/TQBibliographyEvent.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace kavrit {

namespace {

constexpr qsizetype kPayload = qsizetype(64) << 20;

double peakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A scan result declaring `declared` citations, then `count` citations of `length` letters, then
// zero bytes to 64 MiB.
QByteArray scanResult(std::uint32_t declared, std::uint32_t count, qsizetype length) {
    QByteArray b("\0\1\0\0\0\1\0\0\0\0\0\0\0\0APA\0", 18);
    for (int shift : {24, 16, 8, 0}) b.append(char(declared >> shift & 0xFF));
    b.reserve(kPayload);
    const QByteArray one = QByteArray(length, 'c') + '\0';
    for (std::uint32_t i = 0; i < count && b.size() + one.size() <= kPayload; ++i) b.append(one);
    b.append(QByteArray(kPayload - b.size(), '\0'));
    return b;
}

void read(benchmark::State& state, const QByteArray& payload) {
    std::size_t citations = 0;
    for (auto _ : state) {
        const auto event = TQBibliographyEvent::withData(payload, TQBibliographyEventID::ScanResult);
        citations = event ? std::size_t(event->finalCitations.size()) : 0;
    }
    state.counters["citations"] = double(citations);
    state.counters["peak_rss_MiB"] = peakMiB();
}

void ReferencePayloadOfTooManyEmptyCitations(benchmark::State& state) { read(state, scanResult(0xFFFFFFFF, 0, 0)); }
BENCHMARK(ReferencePayloadOfTooManyEmptyCitations)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReferencePayloadOfShortCitations(benchmark::State& state) {
    read(state, scanResult(kTQBibliographyMostAnswerStrings, kTQBibliographyMostAnswerStrings, 62));
}
BENCHMARK(ReferencePayloadOfShortCitations)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReferencePayloadOfOneCitation(benchmark::State& state) { read(state, scanResult(1, 1, kPayload - 64)); }
BENCHMARK(ReferencePayloadOfOneCitation)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

}  // namespace kavrit
