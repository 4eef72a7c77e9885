// Pooling character-attribute dictionaries by content, as the archive writer and the attributed
// string's users do: N distinct dictionaries (a few string keys with number and text values) go
// into an unordered set keyed by content, then an equal copy of each is looked up. The cost per
// insertion and per look-up should not grow with N.

#include "platform/foundation/Value.h"

#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

namespace kavrit {

namespace {

using Pool = std::unordered_set<Ref<const Dictionary>, RefContentHash, RefContentEqual>;

const QString kFamily = QStringLiteral("font-family");
const QString kFace = QStringLiteral("font-face");
const QString kSize = QStringLiteral("font-size");
const QString kBold = QStringLiteral("bold");
const QString kColor = QStringLiteral("color");
const QString kKerning = QStringLiteral("kerning");

const QString kFamilies[] = {QStringLiteral("Helvetica Neue"), QStringLiteral("DejaVu Sans"),
                             QStringLiteral("Liberation Serif"), QStringLiteral("Noto Sans Mono")};
const QString kFaces[] = {QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic")};

// The i-th of a family of distinct attribute dictionaries, made fresh (no hash computed yet).
Ref<const Dictionary> attributes(std::int64_t i) {
    auto d = Dictionary::make();
    d->setObjectForKey(box(kFamilies[i % 4]), kFamily);
    d->setObjectForKey(box(kFaces[(i / 4) % 3]), kFace);
    d->setObjectForKey(boxDouble(9 + static_cast<double>((i / 12) % 64) * 0.5), kSize);
    d->setObjectForKey(boxBool((i / 768) % 2 != 0), kBold);
    d->setObjectForKey(boxInt(i / 1536), kColor);
    if (i % 5 == 0) d->setObjectForKey(boxDouble(0.25), kKerning);
    return d;
}

std::vector<Ref<const Dictionary>> makeAttributes(std::int64_t count) {
    std::vector<Ref<const Dictionary>> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) out.push_back(attributes(i));
    return out;
}

void BM_PoolDistinctAttributes(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    // Made and freed with the timer paused, so only the pooling is measured.
    std::vector<Ref<const Dictionary>> distinct;
    Pool pool;
    for (auto _ : state) {
        state.PauseTiming();
        pool = Pool();
        distinct = makeAttributes(count);
        state.ResumeTiming();
        for (const Ref<const Dictionary>& d : distinct) pool.insert(d);
        benchmark::DoNotOptimize(pool.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_insert"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FindEqualAttributes(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    Pool pool;
    for (const Ref<const Dictionary>& d : makeAttributes(count)) pool.insert(d);
    std::vector<Ref<const Dictionary>> copies;
    for (auto _ : state) {
        state.PauseTiming();
        copies = makeAttributes(count);
        state.ResumeTiming();
        std::size_t found = 0;
        for (const Ref<const Dictionary>& d : copies) found += pool.count(d);
        if (found != static_cast<std::size_t>(count)) state.SkipWithError("an equal dictionary was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_lookup"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PoolDistinctAttributes)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEqualAttributes)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace kavrit
