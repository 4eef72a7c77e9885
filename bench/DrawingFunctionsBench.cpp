// The shared drawing functions of the controls: one ruler level of 2,000 ticks with a number every
// eighth, 1,000 badges with arrows, and the tint of a 512 x 512 pixel image, each into a Cairo
// image context.

#include "app/controls/TQControlDrawing.h"
#include "app/controls/TQImageAdditions.h"

#include "shaping/TQGlypher.h"

#include <benchmark/benchmark.h>

namespace kavrit {
namespace {

// Digits of half an em; the context has no font, so the glyph runs cost their setting up only.
class DigitGlypher final : public TQGlypher {
public:
    TQFontMetrics metrics() const override { return TQBadgeMetricsDefault(); }
    double getGlyphWidth(std::uint16_t) const override { return 0.5; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t c) const override { return std::uint16_t(c); }
    std::uint32_t glypherFlags(std::uint32_t* script) const override {
        if (script) *script = 0;
        return 0;
    }
    bool isScaleable() const override { return true; }
};

void BM_RulerTicks2000(benchmark::State& state) {
    auto context = TQGraphicsContext::makeImage(4000, 20);
    const DigitGlypher glypher;
    const TQRulerTicks ticks{.zeroLeftToRight = 0,
                             .tickLength = 4,
                             .step = 2,
                             .fontSize = 9,
                             .baseline = 20,
                             .numberY = 2,
                             .skipPeriod = 4,
                             .numberIncrement = 1,
                             .numberPeriod = 8,
                             .glypher = &glypher,
                             .leftLimit = 0,
                             .rightLimit = 4000};
    for (auto _ : state) TQDrawRulerTicks(*context, ticks);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RulerTicks2000)->Unit(benchmark::kMicrosecond);

void BM_Badges1000(benchmark::State& state) {
    auto context = TQGraphicsContext::makeImage(1000, 400);
    const QString labels[] = {QStringLiteral("Heading"), QStringLiteral("Note"), QStringLiteral("Figure 12")};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            TQDrawBadge(*context, labels[i % 3],
                        {.arrows = true, .fontSize = 10, .baselineOrigin = {double(i % 10) * 100, double(i / 10) * 4}});
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Badges1000)->Unit(benchmark::kMillisecond);

void BM_Tint512(benchmark::State& state) {
    QImage pixels(512, 512, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) pixels.setPixel(x, y, qRgba(x / 2, y / 2, 128, (x + y) % 2 ? 255 : 0));
    const TQInterfaceImage image({256, 256}, {pixels});
    for (auto _ : state) benchmark::DoNotOptimize(TQImageTintedWithColor(image, {1, 1, 1, 1}, 2));
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(BM_Tint512)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavrit
