// Citations on the generated book (tools/corpus, 500 pages, seed 1):
//   BM_ConvertTextToCitations/500: Convert Text to Citations over the book's text with 1,000
//     "{Author Year}" at paragraph starts; counter "citations".
//   BM_CitationsFromRTF/1000: 1,000 resolved citations' RTF built into model text.
//   BM_ParseScanResult/10000: a scan result of 10,000 citations parsed; counter "citations".

#include "bibliography/TQBibliographyEvent.h"
#include "bibliography/TQCitationConversion.h"
#include "bibliography/TQResolvedCitationRTFBuilder.h"

#include "tools/corpus/CorpusTool.h"

#include "interchange/rtf/TQRTFParser.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

AttributedString bookWithTypedCitations(int pages, int citations) {
    Error error;
    const Ref<Dictionary> book = makeCorpusDocument({.pages = pages, .seed = 1}, nullptr, &error);
    // This is a plain pointer obtained from the dictionary; the reference in book stays in scope
    // until the text has been copied.
    const auto* model = book ? book->valueForKey<TQTextModel>(kDocumentDictTextModelKey) : nullptr;
    if (!model) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    AttributedString text(model->text());
    std::vector<std::uint64_t> starts;
    // A paragraph starts after a carriage return. Counting from 1 keeps at - 1 in range; the
    // paragraph at offset 0 is not collected, nor is the place after a return that ends the text.
    for (std::uint64_t at = 1; at < text.length(); ++at)
        if (text.unitAtIndex(at - 1) == u'\r') starts.push_back(at);
    // With 4,500 starts and 1,000 citations the step is 4: indices 4496, 4492 and so on down to
    // 500 get one, then the count is reached. With fewer starts than citations the division gives
    // 0, and the lower bound of 1 keeps the remainder below defined.
    const std::size_t step = std::max<std::size_t>(1, starts.size() / std::size_t(citations));
    int made = 0;
    // Going from the last start to the first keeps the offsets still to be used valid, because an
    // insertion moves only what follows it. The test comes before the decrement, so the body sees
    // size - 1 down to 0 without the unsigned index wrapping.
    for (std::size_t i = starts.size(); i-- > 0 && made < citations;)
        if (i % step == 0) {
            // The names are all different while the years repeat after 120: number 0, nearest the
            // end, is "{Author0 1900} " and number 125 is "{Author125 1905} ".
            const QString typed = QStringLiteral("{Author%1 %2} ").arg(made).arg(1900 + made % 120);
            text.insertAttributedStringAtIndex(AttributedString(typed, text.attributesAtIndex(starts[i])), starts[i]);
            ++made;
        }
    return text;
}

void BM_ConvertTextToCitations(benchmark::State& state) {
    const AttributedString book = bookWithTypedCitations(int(state.range(0)), 1000);
    for (auto _ : state) {
        // Each pass works on its own copy, made with the clock stopped, so none starts from text
        // that an earlier pass has converted.
        state.PauseTiming();
        AttributedString text(book);
        state.ResumeTiming();
        benchmark::DoNotOptimize(TQConvertTextToCitations(text, QStringLiteral("{"), QStringLiteral("}"), true, true));
    }
    state.counters["citations"] = 1000;
}
BENCHMARK(BM_ConvertTextToCitations)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CitationsFromRTF(benchmark::State& state) {
    const QByteArray rtf("{\\rtf1 {\\b Smith}, {\\i A Title} \\u8212? 1999, {\\super 12}}");
    const Dictionary base;
    for (auto _ : state)
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            // A builder collects one citation's text, so each round needs a new one; the parser
            // has finished with it before the result is asked for.
            auto builder = makeRef<TQResolvedCitationRTFBuilderImp>(base, ObjectRef(), false);
            TQRTFParserImp(rtf, *builder, builder, nullptr).parseRTF();
            benchmark::DoNotOptimize(
                builder->buildResultWithBracketCharacterPartialEncloseSuperscript('(', false, false));
        }
}
BENCHMARK(BM_CitationsFromRTF)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ParseScanResult(benchmark::State& state) {
    // Version 1, document 7, status 0, the bracket "(", then the format name and the count.
    QByteArray payload = QByteArray::fromHex("0001000000070000000028000000");
    payload.append("APA");
    // The append above takes the characters up to the terminator but not the terminator itself, so
    // the zero byte that ends the name is added by hand.
    payload.append('\0');
    const auto count = std::uint32_t(state.range(0));
    // The count goes in with its highest byte first: 10,000 is 0x2710 and gives 00 00 27 10. It
    // has to agree with the number of strings appended below, which is why both use the same
    // variable.
    for (int shift = 24; shift >= 0; shift -= 8) payload.append(char(count >> shift & 0xFF));
    for (std::uint32_t i = 0; i < count; ++i) {
        payload.append(QByteArray("{\\rtf1 Author ") + QByteArray::number(i) + "}");
        payload.append('\0');
    }
    std::size_t parsed = 0;
    for (auto _ : state)
        parsed = std::size_t(
            TQBibliographyEvent::withData(payload, TQBibliographyEventID::ScanResult)->finalCitations.size());
    state.counters["citations"] = double(parsed);
}
BENCHMARK(BM_ParseScanResult)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
