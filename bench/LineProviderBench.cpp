// Every line of the 500-page generated document (tools/corpus, seed 1) through the line provider at
// 451 points (A4 less 72-point margins), without a line cache, one line after the other as a frame
// engine asks for them: lines per second, with the counters "paragraphs shaped" (each paragraph
// once: the document's paragraph count) and "lines built". BM_LinesWithWrappedObjects does the same
// over the document with a wrapped picture every 20 pages and a small table every 10; the counter
// "builds per line" shows the lines built again for wrapping (at most two more a line).
// BM_LongParagraph lays out one paragraph of N characters in DejaVu Sans 12, one word without a
// break (kind 0) or words with ligatures and kerning pairs (kind 1), shaped in pieces: the time a
// character stays the same from 256 K to 4 M characters, with the counter "pieces shaped".

#include "layout/TQLineProvider.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

constexpr double kFrameWidth = 451;

struct Corpus {
    Ref<Dictionary> dictionary;
    Ref<const AttributedString> text;
    TQCorpusStatistics statistics;
};

const Corpus& corpus(bool wrappedObjects) {
    static Corpus plain, wrapped;
    Corpus& c = wrappedObjects ? wrapped : plain;
    if (!c.dictionary) {
        Error error;
        c.dictionary =
            makeCorpusDocument({.pages = 500, .seed = 1, .wrappedObjects = wrappedObjects}, &c.statistics, &error);
        if (!c.dictionary) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            return c;
        }
        const auto* model = objectCast<const TQTextModel>(c.dictionary->rawObjectForKey(kDocumentDictTextModelKey));
        c.text = makeRef<AttributedString>(model->text());
    }
    return c;
}

void layDocument(benchmark::State& state, bool wrappedObjects) {
    const Corpus& c = corpus(wrappedObjects);
    if (!c.text) {
        state.SkipWithError("no corpus");
        return;
    }
    std::uint64_t lines = 0, built = 0, shaped = 0;
    for (auto _ : state) {
        TQLineProviderImp provider({.text = c.text});
        TQSingleFrameLayoutEngine engine(kFrameWidth, &provider, nullptr);
        engine.runLayout(nullptr);
        lines = engine.lines().size();
        built = provider.counters().linesBuilt;
        shaped = provider.counters().paragraphsShaped;
        benchmark::DoNotOptimize(engine.verticalAdvance());
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = double(lines);
    state.counters["lines built"] = double(built);
    state.counters["paragraphs shaped"] = double(shaped);
    state.counters["paragraphs"] = double(c.statistics.paragraphs);
    state.counters["builds per line"] = lines ? double(built) / double(lines) : 0;
}

void BM_LinesOfTheDocument(benchmark::State& state) { layDocument(state, false); }
void BM_LinesWithWrappedObjects(benchmark::State& state) { layDocument(state, true); }

Ref<const AttributedString> longParagraph(std::int64_t characters, bool words) {
    const QString unit = words ? QStringLiteral("office AVATAR To Wave lorem ipsum ") : QStringLiteral("abcdefghij");
    Ref<Dictionary> d = Dictionary::make();
    d->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    return makeRef<AttributedString>(unit.repeated(qsizetype(characters / unit.size())) + QChar(TQEndOfTextCharacter),
                                     d);
}

void BM_LongParagraph(benchmark::State& state) {
    const Ref<const AttributedString> text = longParagraph(state.range(0), state.range(1) != 0);
    std::uint64_t pieces = 0;
    for (auto _ : state) {
        TQLineProviderImp provider({.text = text});
        TQSingleFrameLayoutEngine engine(kFrameWidth, &provider, nullptr);
        engine.runLayout(nullptr);
        pieces = provider.counters().piecesShaped;
        benchmark::DoNotOptimize(engine.verticalAdvance());
    }
    state.counters["characters/s"] =
        benchmark::Counter(double(text->length()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pieces shaped"] = double(pieces);
}

}  // namespace

BENCHMARK(BM_LongParagraph)
    ->ArgsProduct({{256 << 10, 1 << 20, 4 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LinesOfTheDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LinesWithWrappedObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace kavrit
