// The RTF writer over the generated book (tools/corpus with pictures and tables, sections, notes
// and references, seed 1), 50 and 500 pages, written whole into memory: bytes of RTF written per
// second, with the counter "RTF bytes". A linear writer keeps the rate of the
// two sizes the same. The text is made once; cross references are written without a resolver
// (their numbers as "?"), so the figure is the writer's own.

#include "tools/corpus/CorpusTool.h"

#include "interchange/rtf/TQRTFExporter.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/content/TQTextModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace kavrit {

namespace {

const Ref<TQTextModel>& book(int pages) {
    // Kept to the end of the run: the models outlive the registries static destruction ends.
    static auto* const made = new std::map<int, Ref<TQTextModel>>;
    Ref<TQTextModel>& model = (*made)[pages];
    if (!model) {
        Error error;
        const Ref<Dictionary> d = makeCorpusDocument(
            {.pages = pages, .seed = 1, .wrappedObjects = true, .sections = true, .notes = true, .references = true},
            nullptr, &error);
        if (!d) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        model = TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey));
    }
    return model;
}

void BM_WriteRTF(benchmark::State& state) {
    const TQTextModel& model = *book(static_cast<int>(state.range(0)));
    const Ref<const AttributedString> text(&model.text());
    TQRTFExporterOptions options;
    options.outputEncoding = TQEncodingNumber::RomanWindows;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        TQRTFExporter exporter(text, model.autotitleSetup(), {}, model.noteStreamContainer(), nullptr, {}, options);
        const QByteArray rtf = exporter.produceRTF(nullptr, nullptr, nullptr);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["RTF bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRTF)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

}  // namespace kavrit
