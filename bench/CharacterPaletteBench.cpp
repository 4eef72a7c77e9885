// The character palette under the offscreen platform, adjusting to its front client as it does on
// every selection change: once for a snapshot equal to the one shown (compared, nothing redrawn)
// and once for a changed one (every control shown again).

#include "app/palettes/TQCharacterPalette.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include "bench/BenchApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {
namespace {

// Each call builds a new dictionary and a new attributes object, so two snapshots of the same size
// share no identity and can be found equal only by their content. The size is the one value that
// varies between snapshots.
Ref<const TQAppliedCharacterAttributes> snapshotOfSize(double size) {
    return makeRef<const TQAppliedCharacterAttributes>(Dictionary{
        {kCharacterMainFontKey, TQCharacterFont::characterFontWithDefaultFaceOfFamily(QStringLiteral("DejaVu Sans"))},
        {kCharacterMainSizeKey, Number::withDouble(size)},
        {kCharacterSecondaryFontScriptKey, ObjectRef(TQScript::scriptWithValue(1))},
        {kCharacterSecondaryFontScaleKey, Number::withDouble(90)},
        {kCharacterBackgroundTypeKey, ObjectRef(TQFillType::fillTypeWithValue(1))},
        {kCharacterBackgroundColorKey, TQColorValue::withRGBA(1, 1, 0)},
        {kCharacterTrackingKey, Number::withInt(20)}});
}

// The setters do nothing, so whatever the palette sends back leaves the snapshot as it was; only
// the code here that assigns the field changes what the palette reads.
class Client final : public TQCharacterAttributesUIClient {
public:
    bool supportsNilCharacterAttributes() const override { return false; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override { return snapshot; }
    void setCurrentCharacterAttribute(const QString&, const ObjectRef&) override {}
    void setMainFontFamily(const QString&) override {}
    void setSecondaryFontFamily(const QString&) override {}
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBits(std::uint32_t, std::uint32_t) override {}
    Ref<const TQAppliedCharacterAttributes> snapshot;
};

struct Palette {
    // The palette is made in the body, not as a plain member, because Qt needs its application
    // object before the first widget. The snapshot is set before the client is registered, since
    // the client returns the field as it stands and says it does not support nil attributes.
    Palette() {
        bench::widgetApplication();
        palette = std::make_unique<TQCharacterPalette>(registry);
        palette->paletteSurface()->show();
        client.snapshot = snapshotOfSize(12);
        palette->registerFrontCharacterAttributesUIClient(&client);
    }

    // Declared before the palette that is built on it, so it exists first and is destroyed after
    // it.
    TQAttributesUIRegistry registry;
    std::unique_ptr<TQCharacterPalette> palette;
    Client client;
};

Palette& shared() { return bench::sharedFixture<Palette>(); }

void BM_AdjustToAnEqualSnapshot(benchmark::State& state) {
    Palette& p = shared();
    for (auto _ : state) {
        // Both benchmarks build a snapshot inside the clock, so that cost is in both results and
        // the difference between them comes from the palette.
        p.client.snapshot = snapshotOfSize(12);
        p.palette->adjust();
    }
}
BENCHMARK(BM_AdjustToAnEqualSnapshot)->Unit(benchmark::kMicrosecond);

void BM_AdjustToAChangedSnapshot(benchmark::State& state) {
    Palette& p = shared();
    double size = 12;
    for (auto _ : state) {
        // The size goes 14, 12, 14 and so on, so each snapshot differs from the one before it, and
        // the first differs from the 12 set by the constructor.
        size = size == 12 ? 14 : 12;
        p.client.snapshot = snapshotOfSize(size);
        p.palette->adjust();
    }
}
BENCHMARK(BM_AdjustToAChangedSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavrit
