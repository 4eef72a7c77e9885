// The rich-text field, offscreen, 300 points wide with a fixed frame:
//   BM_FieldTextHeight/3 and /40: textHeightForWidth at 300 points for a field of 3 and of 40
//   wrapped lines (the text laid out afresh at every call);
//   BM_FieldKeystroke/3 and /40: one typed character at the end of the same fields, with the one
//   layout it causes.

#include "app/views/TQHooterView.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQSpecialStrings.h"

#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {

namespace {

class Owner final : public TQHooterViewOwner {
public:
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
};

// A field whose text wraps into about the given number of lines at 300 points.
std::unique_ptr<TQHooterView> fieldOfLines(int lines, Owner& owner) {
    bench::widgetApplication();
    auto field = std::make_unique<TQHooterView>();
    field->setOwner(&owner);
    field->setUsesFixedFrame(true);
    field->resize(300, 20 * lines);
    QString plain;
    while (field->textHeight() < 14.0 * lines) {
        plain += QStringLiteral("The quick brown fox jumps over the lazy dog. ");
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(field->characterStyle(), kCharacterStyleKey);
        attributes->setObjectForKey(field->paragraphStyle(), xml_paragraph_style);
        attributes->setObjectForKey(ObjectRef(field->paragraphDirection()), xml_direction);
        field->setText(AttributedString(plain + eotString(), Ref<const Dictionary>(attributes)));
    }
    return field;
}

void BM_FieldTextHeight(benchmark::State& state) {
    Owner owner;
    const std::unique_ptr<TQHooterView> field = fieldOfLines(int(state.range(0)), owner);
    for (auto _ : state) benchmark::DoNotOptimize(field->textHeightForWidth(300));
    state.counters["height"] = field->textHeightForWidth(300);
}
BENCHMARK(BM_FieldTextHeight)->Arg(3)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_FieldKeystroke(benchmark::State& state) {
    Owner owner;
    const std::unique_ptr<TQHooterView> field = fieldOfLines(int(state.range(0)), owner);
    TQTextEditor& editor = field->editor().mainFlowEditor();
    editor.setSelectedRange({field->text().length() - 1, 0});
    const std::uint64_t before = field->layoutCount();
    for (auto _ : state) editor.insertStringAtSelection(QStringLiteral("x"));
    state.counters["layouts per key"] =
        double(field->layoutCount() - before) / double(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_FieldKeystroke)->Arg(3)->Arg(40)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kavrit
