// The font glypher's hot paths: character-map lookups of a run of one script (the format 4 kinds
// test their last segment first) and of mixed scripts, and positioning a paragraph with kerning.

#include "shaping/TQFont.h"
#include "shaping/TQGlyphArray.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavrit {

namespace {

Ref<TQFont> dejaVu() { return TQFont::fontWithPostscriptName(QStringLiteral("DejaVuSans")); }

void BM_LookupOneScript(benchmark::State& state) {
    Ref<TQFont> font = dejaVu();
    if (!font) return state.SkipWithError("DejaVuSans is not installed");
    for (auto _ : state)
        for (std::uint32_t c = 'a'; c <= 'z'; ++c) benchmark::DoNotOptimize(font->getGlyphID(c));
}
BENCHMARK(BM_LookupOneScript);

void BM_LookupMixedScripts(benchmark::State& state) {
    Ref<TQFont> font = dejaVu();
    if (!font) return state.SkipWithError("DejaVuSans is not installed");
    const std::uint32_t text[] = {'a', 0x05D0, 0x0410, 'b', 0x0627, 0x03B1, 0x2003, 0x10D0};
    for (auto _ : state)
        for (std::uint32_t c : text) benchmark::DoNotOptimize(font->getGlyphID(c));
}
BENCHMARK(BM_LookupMixedScripts);

void BM_PositionParagraph(benchmark::State& state) {
    Ref<TQFont> font = dejaVu();
    if (!font) return state.SkipWithError("DejaVuSans is not installed");
    std::vector<TQGlyphRecord> records(1000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].fGlyphGID = font->getGlyphID("AVAWATo"[i % 7]);
        records[i].fGlyphScale = 12;
    }
    for (auto _ : state) {
        font->positionGlyphs(records.data(), records.size(), 0);
        benchmark::DoNotOptimize(records[0].fGlyphX.fFloat);
    }
}
BENCHMARK(BM_PositionParagraph);

}  // namespace

}  // namespace kavrit
