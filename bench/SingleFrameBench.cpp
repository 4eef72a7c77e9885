// frameHeightForText:frameWidth: on 10,000 interface-like strings (labels, menu items, short
// messages of one to twelve words in DejaVu Sans at 13 points), at width 200 and at width 0 (one
// line each): microseconds per call, the cost of every interface string drawn with the engine.

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavrit {

namespace {

// Builds one fixed list of strings on first use and runs the frame height call over it, once for
// each width argument. Because strings() is called before the timed loop, making the text, styles
// and attributes stays out of the figure. The runs for both widths read the same static list, so
// they differ in the width alone.
constexpr int kStrings = 10000;

const std::vector<Ref<const AttributedString>>& strings() {
    static const std::vector<Ref<const AttributedString>> all = [] {
        static const char* const words[] = {"Open",       "Save",   "document", "as",       "PDF",       "Insert",
                                            "footnote",   "table",  "of",       "contents", "Page",      "Setup",
                                            "Recent",     "files",  "the",      "style",    "Paragraph", "spacing",
                                            "before",     "after",  "Find",     "and",      "replace",   "Hyphenation",
                                            "dictionary", "cannot", "be",       "read",     "Autotitle"};
        const Ref<TQParagraphStyle> style =
            TQParagraphStyle::make(QStringLiteral("ui"), QStringLiteral("TQPS-ui"), {}, nullptr);
        const Ref<TQCharacterStyle> character = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 13, TQColorValue::blackColor());
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(character, kCharacterStyleKey);
        attributes->setObjectForKey(style, xml_paragraph_style);
        attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        std::vector<Ref<const AttributedString>> out;
        // The constant seed and the wrapping 64-bit unsigned arithmetic give the same strings in
        // every run, which keeps results comparable.
        std::uint64_t seed = 12345;
        for (int i = 0; i < kStrings; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // Shifting by 33 leaves the upper 31 bits, which fit an int without turning negative;
            // the remainder, 0 to 11, plus one gives 1 to 12 words.
            const int count = 1 + int((seed >> 33) % 12);
            QString s;
            for (int w = 0; w < count; ++w) {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                if (w) s += QLatin1Char(' ');
                s += QString::fromLatin1(words[(seed >> 33) % (sizeof words / sizeof *words)]);
            }
            out.push_back(makeRef<AttributedString>(s + QChar(TQEndOfTextCharacter), attributes));
        }
        return out;
    }();
    return all;
}

void BM_FrameHeightForText(benchmark::State& state) {
    const double width = double(state.range(0));
    const auto& all = strings();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TQSingleFrameLayoutEngine::frameHeightForText(all[i], width));
        i = (i + 1) % all.size();
    }
    // The rate is iterations * 1e-6 over seconds, and inverting it gives microseconds per call:
    // 10,000 calls in 0.05 s make 0.01 / 0.05 = 0.2, inverted 5.
    state.counters["us/call"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The fixed iteration count equals the size of the list, so a run measures every string exactly
// once; a count that is no multiple of it would weigh some strings more.
BENCHMARK(BM_FrameHeightForText)->Arg(200)->Arg(0)->Iterations(kStrings)->Unit(benchmark::kMicrosecond);

}  // namespace kavrit
