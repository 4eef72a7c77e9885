// The glyph core on paragraph-sized input: making and disposing a paragraph's glyph array (spare
// buffers make this allocation-free), bidirectional levels of a long mixed paragraph, lazy
// positioning of many advance changes in one run, and a font whose lookups multiply every letter.

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQGlyphArray.h"
#include "shaping/TQOpenTypeShaping.h"

#include "shaping/opentype/TQGSUB.h"

#include "shaping/opentype/tests/OpenTypeTableTestSupport.h"
#include "shaping/tests/GlyphTestSupport.h"

#include "base/unicode/TQUDB.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavrit {

namespace {

void BM_ParagraphArray(benchmark::State& state) {
    const auto glyphs = std::uint64_t(state.range(0));
    for (auto _ : state) {
        TQGlyphArrayRef a(GG_Alloc());
        for (std::uint64_t i = 0; i < glyphs; ++i) GG_AppendGlyph(a.get(), TQGlyphRecord{});
        benchmark::DoNotOptimize(a->fCount);
    }
}
BENCHMARK(BM_ParagraphArray)->Arg(200)->Arg(5000);

void BM_BidiLevels(benchmark::State& state) {
    TQUDB_Initialize();
    std::u32string text;
    while (text.size() < std::size_t(state.range(0)))
        text += U"Latin (\u05E2\u05D1\u05E8\u05D9\u05EA 12-5) \u0639\u0631\u0628\u064A 34, ";
    std::vector<std::int32_t> source;
    for (char32_t c : text) source.push_back(std::int32_t(TQUDBGetCharacaterDirection(c)));
    std::vector<std::int32_t> classes(source.size());
    std::vector<std::int16_t> levels(source.size());
    for (auto _ : state) {
        classes = source;
        TQBidiAlgorithm::resolveDirectionsUnicode(0, classes.data(), levels.data(), classes.size());
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.size()));
}
BENCHMARK(BM_BidiLevels)->Arg(1000)->Arg(20000);

// Every glyph's advance changes: applied lazily the work stays linear in the run's length.
void BM_LazyAdvanceChanges(benchmark::State& state) {
    const auto glyphs = std::uint64_t(state.range(0));
    TQGlyphArrayRef a(GG_Alloc());
    for (std::uint64_t i = 0; i < glyphs; ++i) GG_AppendGlyph(a.get(), TQGlyphRecord{});
    const std::int16_t advance[] = {-3};
    for (auto _ : state) {
        GG_SetNextPos(a.get(), 0, 0, 0, glyphs);
        for (std::uint64_t i = 0; i < glyphs; ++i) GG_AdjustPositionAndAdvance(a.get(), i, 4, advance);
        GG_AdjustToPosition(a.get(), glyphs);
        benchmark::DoNotOptimize(a->fRunAdvance);
    }
}
BENCHMARK(BM_LazyAdvanceChanges)->Arg(1000)->Arg(10000);

// A paragraph of one letter that each of the optional features multiplies by 64, until the run's
// growth allowance (64 glyphs a letter) is spent: linear in the paragraph.
void BM_MultiplyingLookups(benchmark::State& state) {
    const Ref<glyphtest::TestGlypher> glypher = makeRef<glyphtest::TestGlypher>();
    std::vector<std::uint32_t> tags{TQOTTag("ccmp"), TQOTTag("locl")};
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
        tags.push_back(row.tag);
        run.opentypeFeatures |= row.bit;
    }
    TQGSUB* gsub = TQGSUB_AllocWithBufferNoCopy(opentypetest::multiplyingGSUB(tags, 'a', 64), nullptr, false);
    const std::u32string text(std::size_t(state.range(0)), U'a');
    for (auto _ : state) {
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, glypher.get(), run);
        benchmark::DoNotOptimize(
            GG_ApplyGSUBTables(array.get(), 0, array->fCount, gsub, TQOTTag("latn"), kTQDefaultOpenTypeLanguage));
    }
    TQGSUB_Dispose(gsub);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MultiplyingLookups)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
