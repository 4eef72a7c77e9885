// Shaping against a yardstick: the same lines of generated text, per script and font, shaped by
// glyph generation (one paragraph of model text per line, as a document's paragraph is shaped)
// and by the peer shaping library (libharfbuzz, linked into this benchmark only), one after the
// other in each iteration. Each row reports microseconds per line for both ("ours_us",
// "peer_us") and their ratio ("ratio", ours over peer), and for the OpenType run shaping alone
// (GG_ShapeOpenTypeRun over the line's glyphs in one array: "run_us", "run_ratio"); the rows "plain:1" shape ours without the
// lookups' digests (every subtable tried at every position), for what the digests save. A script
// whose font is not installed is skipped with a message.
//
// Run: build/release/bench/ShapingPeerBench (after scripts/build.sh release).

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeCommonApply.h"
#include "shaping/TQOpenTypeShaping.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"

#include "base/archive/TQColorValue.h"

#include "shaping/tests/GlyphTestSupport.h"

#include <benchmark/benchmark.h>

#include <hb.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kavrit {

namespace {

constexpr int kLines = 300;

struct Script {
    const char* family;
    const char* face;
    std::int32_t direction;  // 0 left to right, 3 right to left
    std::u32string letters;
    std::u32string marks;  // put after a letter now and then; empty for none
    int marksPerTen;       // of ten letters, how many take a mark
};

std::u32string range(char32_t first, char32_t last) {
    std::u32string s;
    for (char32_t c = first; c <= last; ++c) s += c;
    return s;
}

// Lines of ten to sixteen words of two to eight letters from the script's letters, the same on
// every run.
std::vector<QString> linesOf(const Script& script) {
    std::mt19937 random(53);
    std::vector<QString> lines;
    for (int l = 0; l < kLines; ++l) {
        std::u32string line;
        const int words = 10 + int(random() % 7);
        for (int w = 0; w < words; ++w) {
            if (w) line += U' ';
            const int letters = 2 + int(random() % 7);
            for (int k = 0; k < letters; ++k) {
                line += script.letters[random() % script.letters.size()];
                if (!script.marks.empty() && int(random() % 10) < script.marksPerTen)
                    line += script.marks[random() % script.marks.size()];
            }
        }
        line += U'.';
        lines.push_back(QString::fromUcs4(line.data(), qsizetype(line.size())));
    }
    return lines;
}

void shapeBoth(benchmark::State& state, const Script& script) {
    // plain/1: every subtable tried at every position, as without the lookups' digests.
    const ScopedHook plain(TQOTLookupDigestsHook(),
                           state.range(0) ? TQOTLookupDigests::Ignore : TQOTLookupDigests::Use);
    bool substituted = false;
    const Ref<TQFont> font = TQFontManager::fontManager().getFontWithFamilyFace(
        QString::fromLatin1(script.family), QString::fromLatin1(script.face), &substituted);
    if (!font || substituted || font->platformFont().filePath().isEmpty()) {
        state.SkipWithError((std::string(script.family) + " is not installed").c_str());
        return;
    }
    const std::vector<QString> lines = linesOf(script);

    // Ours: each line a paragraph of model text at the font's units per em.
    const double size = font->getUnitsPerEM();
    Ref<Dictionary> attributes = Dictionary::make();
    const QString family = QString::fromLatin1(script.family), face = QString::fromLatin1(script.face);
    attributes->setObjectForKey(
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, size, TQColorValue::blackColor()),
        kCharacterStyleKey);
    attributes->setObjectForKey(TQCharacterFont::characterFontWithFamilyFace(family, face), kCharacterMainFontKey);
    attributes->setObjectForKey(Number::withDouble(size), kCharacterMainSizeKey);
    std::vector<AttributedString> paragraphs;
    for (const QString& line : lines) paragraphs.emplace_back(line + QChar(0x000D), attributes);
    TQGlyphArrayRef glyphs(GG_Alloc());

    // Ours, run shaping alone: each line's glyph records (one per character, the font's glyphs at
    // its units per em), copied into one array and shaped as one OpenType run.
    const std::int16_t level = script.direction ? 1 : 0;
    std::vector<std::vector<TQGlyphRecord>> records;
    for (const QString& line : lines) {
        const QList<uint> ucs4 = line.toUcs4();
        const std::u32string text(ucs4.begin(), ucs4.end());
        TQGlyphArrayRef array = glyphtest::glyphsOf(text, font.get(), glyphtest::defaultRun(), level);
        for (std::uint64_t i = 0; i < array->fCount; ++i) array->fGlyphs[i].fGlyphScale = size;
        records.emplace_back(array->fGlyphs, array->fGlyphs + array->fCount);
    }
    TQGlyphArrayRef run = glyphtest::glyphsOf(U"", font.get(), glyphtest::defaultRun(), level);

    // The peer: the font file, one buffer reused line after line.
    const QByteArray path = font->platformFont().filePath().toLocal8Bit();
    hb_blob_t* blob = hb_blob_create_from_file(path.constData());
    hb_face_t* hbFace = hb_face_create(blob, 0);
    hb_font_t* hbFont = hb_font_create(hbFace);
    hb_buffer_t* buffer = hb_buffer_create();

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, engine{}, peer{};
    std::uint64_t ourGlyphs = 0, peerGlyphs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const AttributedString& paragraph : paragraphs) {
            NEW_GetParagraphGlyphsAtOffset(paragraph, 0, script.direction, glyphs.get(), nullptr, nullptr, nullptr,
                                           nullptr, 0, false);
            ourGlyphs += glyphs->fCount;
        }
        const Clock::time_point shaped = Clock::now();
        for (const std::vector<TQGlyphRecord>& line : records) {
            run->fCount = 0;
            run->fScriptsResolved = false;
            for (const TQGlyphRecord& g : line) GG_AppendGlyph(run.get(), g);
            GG_ShapeOpenTypeRun(run.get(), 0, run->fCount);
            ourGlyphs += run->fCount;
        }
        const Clock::time_point middle = Clock::now();
        for (const QString& line : lines) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(line.utf16()), int(line.size()), 0,
                                int(line.size()));
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(hbFont, buffer, nullptr, 0);
            peerGlyphs += hb_buffer_get_length(buffer);
        }
        const Clock::time_point end = Clock::now();
        ours += shaped - start;
        engine += middle - shaped;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(ourGlyphs);
    benchmark::DoNotOptimize(peerGlyphs);
    const double perLine = double(state.iterations()) * kLines;
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / perLine;
    const double engineUs = std::chrono::duration<double, std::micro>(engine).count() / perLine;
    const double peerUs = std::chrono::duration<double, std::micro>(peer).count() / perLine;
    state.counters["ours_us"] = oursUs;
    state.counters["peer_us"] = peerUs;
    state.counters["ratio"] = peerUs > 0 ? oursUs / peerUs : 0;
    state.counters["run_us"] = engineUs;
    state.counters["run_ratio"] = peerUs > 0 ? engineUs / peerUs : 0;

    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
}

const std::u32string kArabicLetters = range(0x0627, 0x063A) + range(0x0641, 0x064A);
const std::u32string kHarakat = range(0x064B, 0x0652);

void BM_PeerArabic(benchmark::State& state) {
    shapeBoth(state, {"Noto Naskh Arabic", "Regular", 3, kArabicLetters, {}, 0});
}
void BM_PeerArabicWithHarakat(benchmark::State& state) {
    shapeBoth(state, {"Noto Naskh Arabic", "Regular", 3, kArabicLetters, kHarakat, 6});
}
void BM_PeerHebrewWithNiqqud(benchmark::State& state) {
    shapeBoth(state, {"Noto Serif Hebrew", "Regular", 3, range(0x05D0, 0x05EA), range(0x05B0, 0x05BC), 6});
}
void BM_PeerLatin(benchmark::State& state) {
    shapeBoth(state, {"DejaVu Serif", "Book", 0, range(U'a', U'z') + U"ffiflTAVWY", {}, 0});
}
void BM_PeerSyriac(benchmark::State& state) {
    shapeBoth(state, {"Noto Sans Syriac", "Regular", 3, range(0x0710, 0x072C), range(0x0730, 0x073F), 2});
}
BENCHMARK(BM_PeerArabic)->ArgName("plain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerArabicWithHarakat)->ArgName("plain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerHebrewWithNiqqud)->ArgName("plain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLatin)->ArgName("plain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSyriac)->ArgName("plain")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
