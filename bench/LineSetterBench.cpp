// The line setter's share of a cold layout: the 500-page generated document (tools/corpus, seed 1)
// at 451 points (A4 less 72-point margins). Each paragraph is shaped once (BM_ShapeDocument times
// that apart); then its lines are set (pushes and buildLine) per script and alignment, with and
// without hyphenation (the en_US patterns of hyphen-en-us; Arabic and Hebrew have none).
// Counters: lines set per second and microseconds per line.

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQParagraphLineLoop.h"
#include "layout/hyphenation/TQHyphenator.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "shaping/TQGlyphGeneration.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/unicode/TQUDB.h"
#include "base/xml/TQPropertyList.h"

#include "tools/corpus/CorpusTool.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

// Shaping in shapeAll and the line setter in BM_SetLines both take this width, so the glyphs are
// set at the width they were shaped with.
constexpr double kFrameWidth = 451;

// The values travel as integers through the benchmark arguments and are cast back in BM_SetLines.
enum Script { kLatin, kArabic, kHebrew };

// One shaped paragraph, ready to be set again and again. The four attribute sets share the one
// glyph array and are indexed by alignment value, 0 to 3, the same number the benchmark argument
// carries.
struct Paragraph {
    std::uint64_t offset = 0;
    Script script = kLatin;
    TQGlyphArrayRef glyphs;
    Ref<TQEffectiveParagraphAttributes> byAlignment[4];
};

// The text pointer owns nothing: it points into the text model held by the dictionary, so whoever
// copies the pointer must keep a reference to the dictionary too, as BM_ShapeDocument does.
struct Document {
    Ref<Dictionary> dictionary;
    const AttributedString* text = nullptr;
    std::vector<Paragraph> paragraphs;
    Ref<const TQHyphenator> hyphenator;
};

// The first character found in one of the ranges decides for the whole paragraph; digits, spaces
// and punctuation are passed over. A paragraph that starts "12 " and goes on in Hebrew counts as
// Hebrew, even if Latin words follow. With no such character, or an empty range, the answer is
// Latin.
Script scriptOf(const QString& s, std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t i = from; i < to; ++i) {
        const char16_t c = s[qsizetype(i)].unicode();
        if (c >= 0x0600 && c <= 0x06FF) return kArabic;
        if (c >= 0x0590 && c <= 0x05FF) return kHebrew;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return kLatin;
    }
    return kLatin;
}

// Compiles the pattern file to property list data, parses that and builds the hyphenator from it.
// A step that fails gives a null reference, which BM_SetLines turns into a skipped run, so the
// unhyphenated runs need no pattern file.
Ref<const TQHyphenator> americanEnglish() {
    QByteArray data;
    QString reason;
    if (!TQCompileLiangPatternFileToDictionaryData(QStringLiteral("/usr/share/hyphen/hyph_en_US.dic"),
                                                   QStringLiteral("en_US"), &data, &reason))
        return {};
    Error error;
    const ObjectRef plist = TQPropertyListWithData(data, &error);
    const auto* d = objectCast<const Dictionary>(plist.get());
    const Ref<TQHyphenationDictionary> dictionary =
        d ? TQHyphenationDictionary::makeWithPropertyList(QStringLiteral("en_US"), *d) : nullptr;
    return dictionary ? makeRef<TQHyphenatorImp>(dictionary, TQHyphenatorSettings{}) : nullptr;
}

// Shapes every paragraph (timed when state is given).
void shapeAll(Document& doc, bool keep) {
    const AttributedString& text = *doc.text;
    const QString& s = text.string();
    doc.paragraphs.clear();
    for (std::uint64_t offset = 0; offset < text.length();) {
        Paragraph p;
        p.offset = offset;
        // The attributes at the paragraph's first character stand for the whole paragraph, here
        // and in the four aligned sets below.
        const Ref<const Dictionary> attributes = text.attributesAtIndex(offset);
        Ref<TQEffectiveParagraphAttributes> justified = makeRef<TQEffectiveParagraphAttributes>(*attributes, nullptr);
        p.glyphs.reset(GG_Alloc());
        // The call fills the glyph array and returns the offset where the next paragraph starts,
        // which drives the loop.
        const std::uint64_t next =
            NEW_GetParagraphGlyphsAtOffset(text, offset, justified->direction() == 1 ? 3 : 0, p.glyphs.get(), nullptr,
                                           nullptr, nullptr, nullptr, kFrameWidth, false);
        // Without keep, the paragraph and its glyphs are dropped at the end of each pass, so the
        // timed run leaves out the script search and the attribute sets, and doc.paragraphs stays
        // empty.
        if (keep) {
            p.script = scriptOf(s, offset, next);
            for (std::int32_t a = 0; a < 4; ++a) {
                // Alignment is set on a copy, because the dictionary from the text is const and
                // each alignment needs its own.
                Ref<Dictionary> aligned = makeRef<Dictionary>(*attributes);
                aligned->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(a)), xml_alignment);
                p.byAlignment[a] = makeRef<TQEffectiveParagraphAttributes>(*aligned, nullptr);
            }
            doc.paragraphs.push_back(std::move(p));
        }
        // Stops when the offset does not advance, which would otherwise loop forever.
        if (next <= offset) break;
        offset = next;
    }
}

// Made once and never destroyed: the glyph arrays go back to per-thread spare buffers, which are
// gone by the time statics are destroyed.
Document& document() {
    // The lambda runs on the first call only; later calls return the same document, so the
    // benchmarks share one corpus and one shaping.
    static Document& doc = *[] {
        auto* made = new Document;
        Document& d = *made;
        Error error;
        TQCorpusStatistics statistics;
        d.dictionary = makeCorpusDocument(TQCorpusOptions{.pages = 500, .seed = 1}, &statistics, &error);
        if (!d.dictionary) {
            std::fprintf(stderr, "LineSetterBench: %s\n", qPrintable(error.description()));
            std::abort();
        }
        d.text = &TQTextModelCast(d.dictionary->rawObjectForKey(kDocumentDictTextModelKey))->text();
        shapeAll(d, true);
        d.hyphenator = americanEnglish();
        return made;
    }();
    return doc;
}

void BM_ShapeDocument(benchmark::State& state) {
    Document& doc = document();
    // A second document over the same text takes the timed shaping, since shapeAll clears the
    // paragraph list and BM_SetLines still needs the one in doc. By this point document() has
    // shaped the text once already, so the timed pass is not the first.
    static Document& shaped = *new Document{.dictionary = doc.dictionary, .text = doc.text};
    for (auto _ : state) shapeAll(shaped, false);
    state.counters["paragraphs"] = double(doc.paragraphs.size());
    state.counters["characters"] = double(doc.text->length());
}
BENCHMARK(BM_ShapeDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

// Arguments: script, alignment (0 start, 1 centre, 2 end, 3 justified), hyphenation.
void BM_SetLines(benchmark::State& state) {
    Document& doc = document();
    const auto script = Script(state.range(0));
    const auto alignment = std::int32_t(state.range(1));
    const bool hyphenate = state.range(2) != 0;
    if (hyphenate && !doc.hyphenator) {
        state.SkipWithError("hyphen-en-us is not installed");
        return;
    }
    TQLineSetter setter;
    setter.setFrameWidth(kFrameWidth);
    std::uint64_t lines = 0;
    for (auto _ : state) {
        for (Paragraph& p : doc.paragraphs) {
            if (p.script != script) continue;
            const auto set = TQSetParagraphLines(setter, {.attributes = p.byAlignment[alignment].get(),
                                                          .glyphs = p.glyphs.get(),
                                                          .text = doc.text->string(),
                                                          .paragraphOffset = p.offset,
                                                          .hyphenate = hyphenate,
                                                          .hyphenator = hyphenate ? doc.hyphenator.get() : nullptr});
            // Summed over all iterations, as the two rates below need; the plain count divides it
            // again.
            lines += set.size();
        }
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    // The inverted rate is seconds divided by millionths of lines, thus microseconds per line:
    // 50,000 lines in 0.1 s give 0.05 / 0.1 = 0.5, inverted 2.
    state.counters["us_per_line"] =
        benchmark::Counter(double(lines) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines"] = double(lines) / double(state.iterations());
}
// The product gives 3 x 4 x 2 = 24 runs. The order of the lists must match the state.range indices
// read in BM_SetLines.
BENCHMARK(BM_SetLines)
    ->ArgsProduct({{kLatin, kArabic, kHebrew}, {0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"script", "align", "hyphen"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
