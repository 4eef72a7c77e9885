// Line strikes: 10,000 interface-like strings (10 to 40 characters of Latin, Hebrew, Arabic and
// some characters outside the basic plane) each shaped and made a single-line strike by a string
// glyph glypher, the cost every interface string pays; and per line the height of its spacing
// rules, the placing of its words and one hit test.

#include "layout/TQLineStrike.h"
#include "layout/TQSimpleGlyphers.h"

#include "strikes/TQCGStrike.h"

#include "shaping/TQEffectiveCharacterAttributes.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include <benchmark/benchmark.h>

#include <random>

namespace kavrit {

namespace {

// The fixed seed gives the same strings on every run with the same standard library, so timings
// can be compared. Words are added until the length is reached, then the string is cut: for length
// 10, "document " and "page " make 14 characters, cut to "document p". Lengths count UTF-16 units,
// of which the word outside the basic plane takes four.
std::vector<QString> interfaceStrings() {
    const std::vector<QString> words = {QStringLiteral("Save"),
                                        QStringLiteral("document"),
                                        QStringLiteral("Footnote"),
                                        QStringLiteral("page"),
                                        QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
                                        QStringLiteral("\u05E2\u05D5\u05DC\u05DD"),
                                        QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
                                        QStringLiteral("\u0643\u062A\u0627\u0628"),
                                        QString::fromUcs4(U"\U0001D11E\U0001F600", 2),
                                        QStringLiteral("12"),
                                        QStringLiteral("Chapter"),
                                        QStringLiteral("(draft)")};
    std::mt19937 random(57);
    std::vector<QString> strings;
    strings.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        const auto length = std::uniform_int_distribution<int>(10, 40)(random);
        QString s;
        while (s.size() < length) s += words[random() % words.size()] + QLatin1Char(' ');
        strings.push_back(s.left(length));
    }
    return strings;
}

// One style for all strings, whatever their script; made once before the timed loop, so its cost
// stays out of the figure.
Ref<const TQEffectiveCharacterAttributes> attributes() {
    Ref<Dictionary> d = Dictionary::make();
    d->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    return makeRef<TQEffectiveCharacterAttributes>(*d, 1.0);
}

void BM_StringGlyph(benchmark::State& state) {
    const std::vector<QString> strings = interfaceStrings();
    const Ref<const TQEffectiveCharacterAttributes> a = attributes();
    std::size_t i = 0;
    for (auto _ : state) {
        // A new glypher on every pass, so each iteration pays for making and destroying it as well
        // as for the width query.
        const TQStringGlyphGlypher glypher(*a, strings[i], 0, {});
        benchmark::DoNotOptimize(glypher.getGlyphWidth(0));
        // Wraps round, so after 10,000 iterations the same strings come again.
        i = (i + 1) % strings.size();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_StringGlyph)->Unit(benchmark::kMicrosecond);

// Answers with constants, so that no font is consulted while the line is timed. The width of 6
// agrees with the advance given to each glyph in the words below.
class Blank final : public TQGlypher {
public:
    TQFontMetrics metrics() const override { return {}; }
    double getGlyphWidth(std::uint16_t) const override { return 6; }
    void positionGlyphs(TQGlyphRecord*, std::uint64_t, std::int64_t) const override {}
    std::uint16_t getGlyphID(std::uint32_t) const override { return 1; }
    std::uint32_t glypherFlags(std::uint32_t*) const override { return 0; }
    bool isScaleable() const override { return false; }
};

// A line of six word runs (two of them right to left), measured, laid out and hit once.
void BM_LineHeightLayoutAndHit(benchmark::State& state) {
    const Ref<const TQGlypher> glypher = makeRef<Blank>();
    std::vector<Ref<TQStrike>> words;
    for (std::uint64_t w = 0; w < 6; ++w) {
        TQCGStrikeSpec spec;
        // Eight glyphs of advance 6 make each word 48 wide, and the six words 288.
        for (int g = 0; g < 8; ++g) spec.glyphs.push_back({.glyph = 1, .characterCount = 1, .advance = 6});
        spec.glypher = glypher;
        spec.fontMetrics = {9.5, 2.5, 1, 1, 0.5, 5};
        // Words 2 and 3 are neighbours at level 1, one right-to-left run inside a left-to-right
        // line; by the bidirectional rules word 3 is shown before word 2.
        spec.dirLevel = std::int16_t(w == 2 || w == 3 ? 1 : 0);
        // The ranges follow one another without gaps, word 3 covering 24 to 31, and together fill
        // the 48 characters given to the line.
        spec.logicalRange = {w * 8, 8};
        words.push_back(TQCGStrike::make(std::move(spec)));
    }
    const Ref<TQLineStrike> line = makeRef<TQLineStrike>(
        TQLineStrikeSpec{.words = words, .slop = 40, .logicalRange = {0, 48}, .spaceBefore = 6, .spaceAfter = 4});
    bool first = false;
    for (auto _ : state) {
        // The arguments alternate between a first line with 0 and a later line with 10, so no two
        // calls in a row are the same and both cases weigh equally in the mean.
        line->calcAndSetLineHeight(first, nullptr, first ? 0 : 10, false);
        first = !first;
        line->layout();
        // The hit comes after layout() has placed the words. Three words take 144, so 150 falls in
        // the fourth from the left if the words start at 0, within the right-to-left run.
        benchmark::DoNotOptimize(line->hitTestStrike({150, 5}, true));
    }
    // One item is one line: a height, a layout and a hit test together.
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(BM_LineHeightLayoutAndHit);

}  // namespace

}  // namespace kavrit
