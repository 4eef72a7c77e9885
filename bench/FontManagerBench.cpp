// The font manager's per-character paths: a substitute font found in the cache, a font by family
// and face, and the font choice of a run's resolved attributes over a mixed Latin and Hebrew text;
// a document's first Windows-style font name; and what a tool's start asks of the kept font
// catalogue.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "platform/fonts/TQFontCatalogue.h"
#include "platform/fonts/TQPlatformFontManager.h"

#include <QTemporaryDir>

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

// The first Windows-style name a document asks for (a DOCX or RTF font name no face is named),
// asked of a manager that has listed nothing, as at the window's start.
void BM_WindowsStyleNameAtStart(benchmark::State& state) {
    TQFontManager& manager = TQFontManager::fontManager();
    for (auto _ : state) {
        manager.buildSystemFontList();
        QString family, face;
        benchmark::DoNotOptimize(manager.matchMSStyleFontName(QStringLiteral("DejaVu Sans Bold"), &family, &face));
    }
}
BENCHMARK(BM_WindowsStyleNameAtStart)->Unit(benchmark::kMillisecond);

// The kept catalogue read from its file (checked, its key's paths looked at) and asked what a tool
// given one font file asks: one family's members, one PostScript name's face and the families that
// hold a member of it.
void BM_KeptCatalogueStart(benchmark::State& state) {
    TQFontCatalogueKey key;
    const TQFontCatalogue listed = TQPlatformFontManager::listFromFontconfig(&key);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font-catalogue"));
    if (!TQWriteFontCatalogue(path, listed, key)) return state.SkipWithError("the catalogue could not be written");
    const QString family = QStringLiteral("Noto Sans Hebrew");
    const QString postscriptName = QStringLiteral("NotoSansHebrew-Regular");
    if (!listed.face(postscriptName)) return state.SkipWithError("Noto Sans Hebrew is not installed");
    for (auto _ : state) {
        const auto read = TQReadFontCatalogue(path);
        if (!read) return state.SkipWithError("the catalogue could not be read");
        const auto members = read->members(family);
        benchmark::DoNotOptimize(members ? members->size() : 0);
        benchmark::DoNotOptimize(read->face(postscriptName));
        benchmark::DoNotOptimize(read->familiesWithMember(postscriptName));
    }
    state.SetLabel(std::to_string(listed.familyNames().size()) + " families");
}
BENCHMARK(BM_KeptCatalogueStart)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kavrit
