// The font manager's per-character paths: a substitute font found in the cache, a font by family
// and face, and the font choice of a run's resolved attributes over a mixed Latin and Hebrew text.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <benchmark/benchmark.h>

namespace kavrit {

namespace {

void BM_CachedSubstitute(benchmark::State& state) {
    TQFontManager& manager = TQFontManager::fontManager();
    Ref<TQFont> noto = manager.getFontWithPostscriptName(QStringLiteral("NotoSans-Regular"));
    if (!noto) return state.SkipWithError("Noto Sans is not installed");
    manager.substituteFontToFontWithCharacter(*noto, 0x05D0);
    for (auto _ : state)
        for (char32_t c = 0x05D0; c <= 0x05EA; ++c)
            benchmark::DoNotOptimize(manager.substituteFontToFontWithCharacter(*noto, c));
}
BENCHMARK(BM_CachedSubstitute);

void BM_FontByFamilyAndFace(benchmark::State& state) {
    TQFontManager& manager = TQFontManager::fontManager();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.getFontWithFamilyFace(QStringLiteral("DejaVu Sans"), QStringLiteral("Bold")));
}
BENCHMARK(BM_FontByFamilyAndFace);

void BM_RunFontChoice(benchmark::State& state) {
    Dictionary run;
    run.setObjectForKey(
        TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Sans"), QStringLiteral("Regular")),
        kCharacterMainFontKey);
    const std::u32string text = U"Shalom \u05E9\u05DC\u05D5\u05DD, world.";
    for (auto _ : state) {
        TQEffectiveCharacterAttributes attributes(run, 1.0);
        for (char32_t c : text) {
            double size = 0;
            std::uint16_t glyph = 0;
            bool substituted = false;
            benchmark::DoNotOptimize(attributes.glypherForChar(c, c >= 0x0590 ? 1 : 2, &size, &glyph, &substituted));
        }
    }
}
BENCHMARK(BM_RunFontChoice);

}  // namespace

}  // namespace kavrit
