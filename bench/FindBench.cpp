// Find expressions over a generated document of 500 pages (about 1.5 million characters of words,
// numbers and paragraph breaks): every match of a literal, of a class with repeats and of an
// expression with a backreference, in characters scanned per second; and the time a
// pathological expression (nested unbounded repeats) takes to give up under the step budget.

#include "find/TQRegex.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kavrit {

namespace {

constexpr int kPages = 500;
constexpr int kCharactersPerPage = 3000;

// Deterministic prose: words of a small vocabulary, a number now and then, a paragraph break
// about every 600 characters.
const AttributedString& document() {
    static const AttributedString text = [] {
        static const char* const words[] = {"the",    "layout",  "of",    "pages",     "keeps",  "running", "text",
                                            "across", "columns", "and",   "notes",     "follow", "their",   "anchor",
                                            "so",     "that",    "every", "reference", "stays",  "correct", "quartz"};
        QString s;
        s.reserve(kPages * kCharactersPerPage + 64);
        std::uint32_t seed = 12345;
        const auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        std::size_t paragraph = 0;
        while (s.size() < kPages * kCharactersPerPage) {
            const std::uint32_t r = next() >> 8;
            // "quartz" is rare: one word in 2000.
            const std::size_t word = r % 2000 == 0 ? 20 : (r % 20);
            s += QLatin1String(words[word]);
            if (r % 37 == 0) s += QStringLiteral(" %1-%2").arg(r % 1000).arg((r / 1000) % 100);
            paragraph += 8;
            if (paragraph > 600) {
                s += QStringLiteral(".\r");
                paragraph = 0;
            } else {
                s += u' ';
            }
        }
        s += QChar(TQEndOfTextCharacter);
        return AttributedString(s);
    }();
    return text;
}

// Every match from the start to the end, as the find tool walks them.
std::size_t countMatches(const TQRegex& expression, const AttributedString& text, std::uint16_t options) {
    const Range limits = MakeRange(0, text.length() - 1);
    std::size_t count = 0;
    std::uint64_t offset = 0;
    while (offset < limits.end()) {
        const auto ranges = expression.matchInString(text.string(), &text, offset, limits, options, false);
        if (!ranges) break;
        ++count;
        offset = (*ranges)[0].length > 0 ? (*ranges)[0].end() : (*ranges)[0].location + 1;
    }
    return count;
}

void scan(benchmark::State& state, const TQRegex& expression, std::uint16_t options = 0) {
    const AttributedString& text = document();
    std::size_t matches = 0;
    for (auto _ : state) benchmark::DoNotOptimize(matches = countMatches(expression, text, options));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.length()));
    state.counters["matches"] = static_cast<double>(matches);
}

TQRegex::Element literal(const char* text) { return TQRegexLiteral::literalWithString(QString::fromLatin1(text)); }

void Literal(benchmark::State& state) { scan(state, *TQRegexGroup::groupWithElements({literal("quartz")})); }
BENCHMARK(Literal)->Unit(benchmark::kMillisecond);

void LiteralIgnoringCaseAndDiacritics(benchmark::State& state) {
    scan(state, *TQRegexGroup::groupWithElements({literal("QUARTZ")}), kTQMatchIgnoreCase | kTQMatchIgnoreDiacritics);
}
BENCHMARK(LiteralIgnoringCaseAndDiacritics)->Unit(benchmark::kMillisecond);

// \d+-\d{2}
void ClassWithRepeats(benchmark::State& state) {
    scan(
        state,
        *TQRegexGroup::groupWithElements(
            {makeRef<TQRegexDigit>(TQRegexClassSettings{.repeats = {.minRepeats = 1, .maxRepeats = 0, .greedy = true}}),
             literal("-"),
             makeRef<TQRegexDigit>(
                 TQRegexClassSettings{.repeats = {.minRepeats = 2, .maxRepeats = 2, .greedy = true}})}));
}
BENCHMARK(ClassWithRepeats)->Unit(benchmark::kMillisecond);

// (\w)\1: a doubled letter or digit.
void Backreference(benchmark::State& state) {
    scan(state, *TQRegexGroup::groupWithElements({TQRegexGroup::groupWithElements({TQRegexAlphanumeric::make()}),
                                                  TQRegexBackreference::backreferenceWithIndex(1)}));
}
BENCHMARK(Backreference)->Unit(benchmark::kMillisecond);

// (a*)*b over 40 a: it would take about 2^40 steps; the step budget of the first start ends it.
void PathologicalUnderTheStepBudget(benchmark::State& state) {
    const TQRegexRepeats any = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    const auto expression = TQRegexGroup::groupWithElements(
        {TQRegexGroup::groupWithElements({makeRef<TQRegexSpecialCharacter>('a', TQRegexClassSettings{.repeats = any})},
                                         {.repeats = any}),
         literal("b")});
    const QString text(40, QLatin1Char('a'));
    TQRegexSearchEnd end = TQRegexSearchEnd::Searched;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            expression->matchInString(text, nullptr, 0, MakeRange(0, text.size()), 0, false, {.end = &end}));
    if (end != TQRegexSearchEnd::StepBudgetExhausted) state.SkipWithError("the budget did not end the search");
}
BENCHMARK(PathologicalUnderTheStepBudget)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
