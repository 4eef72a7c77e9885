// An HTML page of about 1 MB read as an import reads it: the page read (paragraphs, runs, links,
// lists and tables), then written as RTF and read into model text by the RTF reader, in bytes per
// second; the first stage alone beside it.

#include "interchange/open/TQHTMLReading.h"

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kavrit {

namespace {

// Times reading on a synthetic page built before the timed loop, so generating it costs nothing in
// the results. The generator runs from a fixed seed, which gives both benchmarks the same bytes
// for the same size. One stops at the result of htmlPageOfData; the other passes that result on as
// RTF through the parser into a builder, so the gap between their times is the cost of the later
// stages.
QByteArray page(std::int64_t bytes) {
    static const char* const words[] = {"the",    "layout",  "of",  "pages", "keeps",  "running", "text",
                                        "across", "columns", "and", "notes", "follow", "their",   "anchor"};
    QByteArray html("<!DOCTYPE html><html><head><title>Bench</title></head><body>\n");
    html.reserve(bytes + 4096);
    std::uint32_t seed = 12345;
    int block = 0;
    // Unsigned arithmetic wraps at 32 bits, and the index comes from the high bits because the low
    // bits of such a generator repeat quickly. The first call takes 12345 to 3554416254; shifted
    // by 16 that is 54236, and 54236 % 14 is 0, "the".
    const auto word = [&] {
        seed = seed * 1103515245 + 12345;
        return words[(seed >> 16) % std::size(words)];
    };
    // The size is tested between whole blocks, so no element is cut off and the page ends somewhat
    // past the requested bytes.
    while (html.size() < bytes) {
        switch (block++ % 8) {
        case 0:
            html += "<h2>Heading ";
            html += word();
            html += "</h2>\n";
            break;
        case 5:
            html += "<ul>";
            for (int i = 0; i < 4; ++i) html += QByteArray("<li>") + word() + ' ' + word() + "</li>";
            html += "</ul>\n";
            break;
        case 7:
            html += "<table>";
            for (int r = 0; r < 3; ++r) html += QByteArray("<tr><td>") + word() + "</td><td>" + word() + "</td></tr>";
            html += "</table>\n";
            break;
        default:
            // The switch has already advanced block, so the parity is that of the next number:
            // remainders 1 and 3 open right-to-left paragraphs, 2, 4 and 6 plain ones.
            html += (block % 2) ? "<p>" : "<p dir=\"rtl\">";
            for (int w = 0; w < 80; ++w) {
                switch ((seed >> 8) % 16) {
                case 0: html += QByteArray("<b>") + word() + "</b> "; break;
                case 1: html += QByteArray("<i style=\"color: #c00\">") + word() + "</i> "; break;
                case 2: html += QByteArray("<a href=\"https://example.org/") + word() + "\">" + word() + "</a> "; break;
                case 3: html += "caf&eacute; \xD7\xA9\xD7\x9C "; break;
                default: html += word(); html += ' ';
                }
            }
            html += "</p>\n";
        }
    }
    return html + "</body></html>\n";
}

void BM_ReadHTMLPage(benchmark::State& state) {
    const QByteArray html = page(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(htmlPageOfData(html).paragraphs.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * html.size());
}
BENCHMARK(BM_ReadHTMLPage)->Arg(1 << 20)->ArgName("bytes")->Unit(benchmark::kMillisecond);

void BM_ImportHTMLPage(benchmark::State& state) {
    const QByteArray html = page(state.range(0));
    for (auto _ : state) {
        const QByteArray rtf = rtfDataWithHTMLPage(htmlPageOfData(html), QStringLiteral("DejaVu Serif"));
        // A new builder for each pass, so text from one import can't pile up in the next.
        auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
        TQRTFParserImp(rtf, *builder, nullptr, nullptr).parseRTF();
        builder->buildStyles(nullptr);
        benchmark::DoNotOptimize(builder->text()->length());
    }
    // Counts the HTML's bytes, not those of the RTF made from it, which keeps this rate comparable
    // with BM_ReadHTMLPage.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * html.size());
}
BENCHMARK(BM_ImportHTMLPage)->Arg(1 << 20)->ArgName("bytes")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
