// Glyph generation of one paragraph of model text: a plain left-to-right paragraph in one
// OpenType font (push, scan, one run, line breaks) and a right-to-left paragraph of mixed scripts
// (levels and mirroring too).

#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include <benchmark/benchmark.h>

namespace kavrit {

namespace {

void shapeParagraph(benchmark::State& state, const QString& text, std::int32_t direction) {
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"),
                                                                                  QStringLiteral("Book"), 12,
                                                                                  TQColorValue::blackColor()),
                                kCharacterStyleKey);
    const AttributedString model(text + QChar(0x000D), attributes);
    TQGlyphArrayRef glyphs(GG_Alloc());
    for (auto _ : state) {
        NEW_GetParagraphGlyphsAtOffset(model, 0, direction, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
        benchmark::DoNotOptimize(glyphs->fCount);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(model.length()));
}

void BM_PlainParagraph(benchmark::State& state) {
    shapeParagraph(state, QStringLiteral("The office staff fixed the final draft of the report. ").repeated(8), 0);
}
BENCHMARK(BM_PlainParagraph);

void BM_MixedRightToLeftParagraph(benchmark::State& state) {
    shapeParagraph(state,
                   QStringLiteral("\u05E9\u05DC\u05D5\u05DD (office) \u05E2\u05D5\u05DC\u05DD 2024. ").repeated(8), 3);
}
BENCHMARK(BM_MixedRightToLeftParagraph);

}  // namespace

}  // namespace kavrit
