// The hostile fonts of the fuzz corpus as font files, through the path a font on the system takes:
// the file read by FreeType into a font, its tables taken from the file, a paragraph of its
// letters shaped as the layout shapes one (GG_ShapeGlyphs). multiplying.ttf makes each letter 64
// glyphs in each of 28 optional features, repeated-lookup.ttf applies 8,000 lookups of 8,000
// subtables in substitution and positioning. Linear in the letters, within the shaping bounds.

#include "shaping/TQFont.h"
#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeShaping.h"

#include "shaping/tests/GlyphTestSupport.h"

#include "platform/fonts/TQPlatformFont.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <sys/resource.h>

namespace kavrit {

namespace {

double peakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

Ref<TQFont> corpusFont(const char* name) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/fuzz/corpus/opentype_tables/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    Ref<TQPlatformFont> platform = TQPlatformFont::fontWithData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return platform ? TQFont::fontWithPlatformFont(std::move(platform)) : nullptr;
}

// Every optional feature on, as a paragraph that asks for all of them.
TQGlyphRunAttributes everyFeature() {
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) run.opentypeFeatures |= row.bit;
    return run;
}

void shapeParagraph(benchmark::State& state, const char* fontName) {
    const Ref<TQFont> font = corpusFont(fontName);
    if (!font) {
        state.SkipWithError("the corpus font does not open");
        return;
    }
    const std::u32string text(std::size_t(state.range(0)), U'a');
    const TQGlyphRunAttributes run = everyFeature();
    std::uint64_t glyphs = 0;
    for (auto _ : state) {
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), run);
        GG_ShapeGlyphs(array.get(), nullptr, {});
        glyphs = array->fCount;
    }
    state.counters["glyphs"] = double(glyphs);
    state.counters["peak_rss_MiB"] = peakMiB();
}

void MultiplyingFontFileParagraph(benchmark::State& state) { shapeParagraph(state, "multiplying.ttf"); }
BENCHMARK(MultiplyingFontFileParagraph)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void RepeatedLookupFontFileParagraph(benchmark::State& state) { shapeParagraph(state, "repeated-lookup.ttf"); }
BENCHMARK(RepeatedLookupFontFileParagraph)->Arg(8000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

}  // namespace kavrit
