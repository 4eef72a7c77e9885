// RTF read into model text (tokenizer and document builder, then the styles built) for generated
// documents of about 1 MB and 10 MB: paragraphs of prose with bold, italic, colour, size and
// \u escapes, in bytes per second. Linear reading keeps the rate of the two sizes the same. The
// second argument gives every paragraph that many explicit tab stops, as an office suite writes
// them (40, every half inch): each paragraph's tabs are numbered anew, so no two paragraphs share
// attributes.

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kavrit {

namespace {

QByteArray document(std::int64_t bytes, std::int64_t tabStops) {
    static const char* const words[] = {"the",    "layout",  "of",  "pages", "keeps",  "running", "text",
                                        "across", "columns", "and", "notes", "follow", "their",   "anchor"};
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman DejaVu Serif;}}"
                   "{\\colortbl;\\red200\\green0\\blue0;}\n");
    rtf.reserve(bytes + 4096);
    std::uint32_t seed = 12345;
    int paragraph = 0;
    while (rtf.size() < bytes) {
        rtf += (paragraph++ % 2) ? "\\pard\\li720\\fi-360\\sa120\\f0\\fs24 " : "\\pard\\qj\\f1\\fs22 ";
        for (std::int64_t t = 1; t <= tabStops; ++t) rtf += "\\tx" + QByteArray::number(t * 720);
        if (tabStops > 0) rtf += ' ';
        for (int w = 0; w < 80; ++w) {
            seed = seed * 1103515245 + 12345;
            const char* word = words[(seed >> 16) % std::size(words)];
            switch ((seed >> 8) % 16) {
            case 0:
                rtf += "{\\b ";
                rtf += word;
                rtf += "} ";
                break;
            case 1:
                rtf += "{\\i\\cf1 ";
                rtf += word;
                rtf += "} ";
                break;
            case 2: rtf += "caf\\'e9 "; break;
            case 3: rtf += "\\u1605?\\u1585? "; break;
            default: rtf += word; rtf += ' ';
            }
        }
        rtf += "\\par\n";
    }
    rtf += '}';
    return rtf;
}

void BM_ReadRTF(benchmark::State& state) {
    const QByteArray rtf = document(state.range(0), state.range(1));
    for (auto _ : state) {
        auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
        TQRTFParserImp(rtf, *builder, nullptr, nullptr).parseRTF();
        builder->buildStyles(nullptr);
        benchmark::DoNotOptimize(builder->text()->length());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadRTF)
    ->ArgsProduct({{1 << 20, 10 << 20}, {0, 40}})
    ->ArgNames({"bytes", "tabs"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
