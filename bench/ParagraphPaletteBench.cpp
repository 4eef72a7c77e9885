// The paragraph palette under the offscreen platform, adjusting to its front client as it does on
// every selection change, in a style set of 60 paragraph styles: once for the same paragraph (the
// next-style menu kept) and once for a paragraph of another style (the menu built again).

#include "app/palettes/TQParagraphPalette.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "bench/BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {
namespace {

class Client final : public TQParagraphAttributesUIClient {
public:
    std::optional<Rect> paragraphContainerRectInView(const QWidget&) override { return std::nullopt; }
    AttributedString::Attributes paragraphAttributes() override {
        // The dictionary is made anew on each call, so a style assigned to the field shows up at
        // the next question.
        auto d = Dictionary::make();
        d->setObjectForKey(style, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(3)), xml_alignment);
        d->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(10, 20, 5), xml_margins);
        return d;
    }
    std::uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(std::uint64_t) override {}
    void setCurrentParagraphAttribute(const QString&, const ObjectRef&) override {}
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    double paragraphContainerWidth() override { return 400; }
    double getAverageTextHeight() override { return 12; }
    Ref<const TQStyleSet> styleSet() override { return set; }

    Ref<TQStyleSet> set = makeRef<TQStyleSet>(QStringLiteral("Bench"));
    Ref<TQStyle> style;
};

struct Palette {
    Palette() {
        // Widgets need a QApplication first. Holding the palette by unique_ptr lets its
        // construction wait for this call, whereas a plain member would be built before the
        // constructor's body.
        bench::widgetApplication();
        for (int i = 0; i < 60; ++i)
            client.set->addParagraphStyle(TQParagraphStyle::make(
                QStringLiteral("Style %1").arg(i), TQParagraphStyle::generateUniqueStyleID(), QString(), nullptr));
        // A style is set before the client is registered, so paragraphAttributes never puts a null
        // style into the dictionary.
        client.style = client.set->paragraphStyles().front();
        palette = std::make_unique<TQParagraphPalette>(registry);
        palette->paletteSurface()->show();
        palette->registerFrontParagraphAttributesUIClient(&client);
    }

    TQAttributesUIRegistry registry;
    std::unique_ptr<TQParagraphPalette> palette;
    Client client;
};

Palette& shared() { return bench::sharedFixture<Palette>(); }

void BM_AdjustToTheSameParagraphStyle(benchmark::State& state) {
    Palette& p = shared();
    for (auto _ : state) p.palette->adjust();
}
BENCHMARK(BM_AdjustToTheSameParagraphStyle)->Unit(benchmark::kMicrosecond);

void BM_AdjustToAnotherParagraphStyle(benchmark::State& state) {
    Palette& p = shared();
    std::size_t next = 0;
    for (auto _ : state) {
        // next runs 1, 0, 1, 0, so within a run each pass asks about a different style from the
        // pass before.
        next = (next + 1) % 2;
        p.client.style = p.client.set->paragraphStyles()[next];
        p.palette->adjust();
    }
}
BENCHMARK(BM_AdjustToAnotherParagraphStyle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavrit
