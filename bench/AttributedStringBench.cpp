// Attributed strings on a long document: 1,000,000 UTF-16 units in 100,000 runs. Random look-ups
// over the whole text, and edits near the middle (text, attributes, attributed pieces).

#include "platform/foundation/AttributedString.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace kavrit {

namespace {

constexpr std::uint64_t kLength = 1'000'000;
constexpr std::size_t kRuns = 100'000;
const QString kFont = QStringLiteral("font");
const QString kColor = QStringLiteral("color");

// 8 fonts x 16 colours; a run's font repeats in its neighbour now and then, so the font's
// longest effective range spans a few runs.
const std::vector<Ref<const Dictionary>>& pool() {
    static const std::vector<Ref<const Dictionary>> dicts = [] {
        std::vector<Ref<const Dictionary>> out;
        for (int f = 0; f < 8; ++f)
            for (int c = 0; c < 16; ++c)
                out.push_back(makeRef<Dictionary>(Dictionary{{kFont, boxInt(f)}, {kColor, boxInt(c)}}));
        return out;
    }();
    return dicts;
}

AttributedString buildDocument() {
    std::mt19937 rng(7);
    QString text;
    text.reserve(kLength);
    for (std::uint64_t i = 0; i < kLength; ++i) text.append(QChar(static_cast<char16_t>(u'a' + i % 26)));
    AttributedString doc(text);
    std::uniform_int_distribution<int> spread(-9, 9), dict(0, static_cast<int>(pool().size()) - 1);
    std::uint64_t pos = 0;
    int previous = -1;
    for (std::size_t i = 0; i < kRuns; i += 2) {
        // Pairs of lengths 10 + d and 10 - d keep the total at exactly 1,000,000.
        const int d = spread(rng);
        for (const int len : {10 + d, 10 - d}) {
            int k;
            do k = dict(rng);
            while (k == previous);
            previous = k;
            doc.setAttributesRange(pool()[k], {pos, static_cast<std::uint64_t>(len)});
            pos += len;
        }
    }
    return doc;
}

const AttributedString& document() {
    static const AttributedString doc = buildDocument();
    return doc;
}

std::vector<std::uint64_t> randomIndexes(std::uint64_t spanStart, std::uint64_t spanLength, std::size_t n = 4096) {
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<std::uint64_t> pick(spanStart, spanStart + spanLength - 1);
    std::vector<std::uint64_t> out(n);
    for (auto& i : out) i = pick(rng);
    return out;
}

// Offsets within 5,000 units of the middle.
std::vector<std::uint64_t> middleIndexes() { return randomIndexes(kLength / 2 - 5000, 10000); }

void BM_Build(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildDocument());
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AttributesAtIndex(benchmark::State& state) {
    const AttributedString& doc = document();
    if (doc.length() != kLength || doc.runCount() != kRuns)
        state.SkipWithError("document is not 1,000,000 units in 100,000 runs");
    const auto idx = randomIndexes(0, kLength);
    std::size_t n = 0;
    Range r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.attributesAtIndex(idx[n++ & 4095], &r));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AttributesAtIndex);

void BM_AttributeAtIndex(benchmark::State& state) {
    const AttributedString& doc = document();
    const auto idx = randomIndexes(0, kLength);
    std::size_t n = 0;
    Range r;
    for (auto _ : state) benchmark::DoNotOptimize(doc.attributeAtIndex(kFont, idx[n++ & 4095], &r));
}
BENCHMARK(BM_AttributeAtIndex);

void BM_AttributesLongestEffectiveRange(benchmark::State& state) {
    const AttributedString& doc = document();
    const auto idx = randomIndexes(0, kLength);
    std::size_t n = 0;
    Range r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.attributesAtIndexLongestEffectiveRangeInRange(idx[n++ & 4095], &r, {0, kLength}));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AttributesLongestEffectiveRange);

// One key's longest range inside a paragraph-sized limit of 1,000 units around the index.
void BM_AttributeLongestEffectiveRange(benchmark::State& state) {
    const AttributedString& doc = document();
    const auto idx = randomIndexes(500, kLength - 1000);
    std::size_t n = 0;
    Range r;
    for (auto _ : state) {
        const auto i = idx[n++ & 4095];
        benchmark::DoNotOptimize(doc.attributeAtIndexLongestEffectiveRangeInRange(kFont, i, &r, {i - 500, 1000}));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AttributeLongestEffectiveRange);

void BM_EnumerateAllRuns(benchmark::State& state) {
    const AttributedString& doc = document();
    for (auto _ : state) {
        std::size_t runs = 0;
        doc.enumerateAttributesInRange({0, kLength}, [&](const Ref<const Dictionary>&, Range, bool&) { ++runs; });
        benchmark::DoNotOptimize(runs);
    }
}
BENCHMARK(BM_EnumerateAllRuns)->Unit(benchmark::kMillisecond);

// Inserts three characters near the middle and deletes them again: two edits an iteration.
void BM_InsertDeleteTextMiddle(benchmark::State& state) {
    AttributedString doc = document();
    const auto idx = middleIndexes();
    const QString text = QStringLiteral("xyz");
    std::size_t n = 0;
    for (auto _ : state) {
        const auto i = idx[n++ & 4095];
        doc.replaceCharactersInRangeWithString({i, 0}, text);
        doc.deleteCharactersInRange({i, 3});
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_InsertDeleteTextMiddle)->Unit(benchmark::kMicrosecond);

// The same edits on the bare QString: the share of the text's own move.
void BM_InsertDeleteQStringMiddle(benchmark::State& state) {
    QString text = document().string();
    const auto idx = middleIndexes();
    const QString piece = QStringLiteral("xyz");
    std::size_t n = 0;
    for (auto _ : state) {
        const auto i = static_cast<qsizetype>(idx[n++ & 4095]);
        text.insert(i, piece);
        text.remove(i, 3);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_InsertDeleteQStringMiddle)->Unit(benchmark::kMicrosecond);

// Replaces 40 units across run boundaries near the middle with 40 others.
void BM_ReplaceTextAcrossRunsMiddle(benchmark::State& state) {
    AttributedString doc = document();
    const auto idx = middleIndexes();
    const QString text(40, QLatin1Char('r'));
    std::size_t n = 0;
    for (auto _ : state) doc.replaceCharactersInRangeWithString({idx[n++ & 4095], 40}, text);
    state.counters["runs"] = static_cast<double>(doc.runCount());
}
BENCHMARK(BM_ReplaceTextAcrossRunsMiddle)->Unit(benchmark::kMicrosecond);

// Sets a dictionary over 20 units near the middle (a selection's worth), splitting and merging runs.
void BM_SetAttributesMiddle(benchmark::State& state) {
    AttributedString doc = document();
    const auto idx = middleIndexes();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto i = idx[n & 4095];
        doc.setAttributesRange(pool()[n++ % pool().size()], {i, 20});
    }
    state.counters["runs"] = static_cast<double>(doc.runCount());
}
BENCHMARK(BM_SetAttributesMiddle)->Unit(benchmark::kMicrosecond);

// Adds a key over 100 units (about ten runs) near the middle and removes it again.
void BM_AddRemoveAttributeMiddle(benchmark::State& state) {
    AttributedString doc = document();
    const auto idx = middleIndexes();
    const QString key = QStringLiteral("underline");
    const ObjectRef one = boxInt(1);
    std::size_t n = 0;
    for (auto _ : state) {
        const auto i = idx[n++ & 4095];
        doc.addAttributeValueRange(key, one, {i, 100});
        doc.removeAttributeRange(key, {i, 100});
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_AddRemoveAttributeMiddle)->Unit(benchmark::kMicrosecond);

// Pastes a 40-unit piece of four runs near the middle and deletes it again.
void BM_InsertDeleteAttributedStringMiddle(benchmark::State& state) {
    AttributedString doc = document();
    const auto piece = document().attributedSubstringFromRange({1000, 40});
    const auto idx = middleIndexes();
    std::size_t n = 0;
    for (auto _ : state) {
        const auto i = idx[n++ & 4095];
        doc.insertAttributedStringAtIndex(*piece, i);
        doc.deleteCharactersInRange({i, piece->length()});
    }
    state.counters["pieceRuns"] = static_cast<double>(piece->runCount());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_InsertDeleteAttributedStringMiddle)->Unit(benchmark::kMicrosecond);

// A mutable copy of the whole document (every run shares its dictionary with the original).
void BM_CopyDocument(benchmark::State& state) {
    for (auto _ : state) {
        AttributedString copy = document();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyDocument)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
