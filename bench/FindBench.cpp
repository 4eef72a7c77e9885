// Find expressions over a generated document of 500 pages (about 1.5 million characters of words,
// numbers and paragraph breaks): every match of a literal, of a class with repeats and of an
// expression with a backreference, in characters scanned per second; and the time a
// pathological expression (nested unbounded repeats) takes to give up under the step budget.
// Over model text: find next (the segment search with searched attributes) from page 1 to a word
// only on page 499, and backwards from the end to a word only on page 2 (characters passed per
// second); replace all of a word ten
// times a page by the runner, untracked and tracked, with the growth of the peak resident size,
// and the undo of its result put back into a string model.

#include "find/TQAttributedSearch.h"
#include "find/TQFindActionRunner.h"
#include "find/TQRegex.h"

#include "model/content/TQChangeAuthor.h"
#include "model/strings/TQString.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <map>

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

// Over a million characters, runs of 999 a each ended by b: a{1000000,} (not tried where less
// than its minimum is left) and a group of 10,000 alternatives ("w0" to "w9999", which give up
// under the search's step ceiling); the steps taken and whether the search gave up.
void GiveUpOverAMillionCharacters(benchmark::State& state) {
    QString text;
    while (text.size() < 1'000'000) text += QString(999, QLatin1Char('a')) + u'b';
    TQRegex::Element expression;
    if (state.range(0) == 0) {
        expression = TQRegexGroup::groupWithElements({makeRef<TQRegexSpecialCharacter>(
            'a', TQRegexClassSettings{.repeats = {.minRepeats = 1'000'000, .maxRepeats = 0, .greedy = true}})});
    } else {
        TQRegex::Elements alternatives;
        for (int i = 0; i < 10'000; ++i) {
            if (i > 0) alternatives.push_back(TQRegexOr::make());
            alternatives.push_back(TQRegexLiteral::literalWithString(QStringLiteral("w%1").arg(i)));
        }
        expression =
            TQRegexGroup::groupWithElements({TQRegexGroup::groupWithElements(std::move(alternatives)), literal("z")});
    }
    TQRegexSearchEnd end = TQRegexSearchEnd::Searched;
    std::uint64_t steps = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(expression->matchInString(text, nullptr, 0, MakeRange(0, text.size()), 0, false,
                                                           {.end = &end, .steps = &steps}));
    state.counters["steps"] = double(steps);
    state.counters["gave_up"] = end == TQRegexSearchEnd::StepBudgetExhausted ? 1 : 0;
}
BENCHMARK(GiveUpOverAMillionCharacters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The document with words of its own: "jasper" once on page 2, "zircon" once on page 499,
// "garnet" ten times a page.
const Ref<const AttributedString>& markedDocument() {
    static const Ref<const AttributedString> text = [] {
        QString s = document().string();
        const auto put = [&](qsizetype at, const char* word) {
            while (at < s.size() && s[at] != u' ') ++at;
            s.insert(at + 1, QLatin1String(word) + u' ');
        };
        for (qsizetype page = kPages - 1; page >= 0; --page)
            for (int i = 9; i >= 0; --i) put(page * kCharactersPerPage + i * (kCharactersPerPage / 10), "garnet");
        put(498 * kCharactersPerPage + 1500, "zircon");
        put(kCharactersPerPage + 1500, "jasper");
        return Ref<const AttributedString>(makeRef<AttributedString>(s));
    }();
    return text;
}

const Ref<const TQRegexGroup>& wordExpression(const char* word) {
    static std::map<QString, Ref<const TQRegexGroup>> expressions;
    Ref<const TQRegexGroup>& e = expressions[QString::fromLatin1(word)];
    if (!e) e = TQRegexGroup::groupWithElements({literal(word)});
    return e;
}

// Find next with the searched attributes of the find strip (all any).
void FindNextAcrossThePages(benchmark::State& state) {
    const bool backwards = state.range(0) != 0;
    const Ref<const AttributedString>& text = markedDocument();
    const Dictionary any{{QStringLiteral("marker"), Null::null()}};
    std::uint64_t found = 0;
    for (auto _ : state) {
        TQTextLocation at = TQTextLocationMakePlain(backwards ? text->length() : 0);
        if (backwards) at = TQTextLocationAdaptToBackwards(at);
        const auto match = searchForRegexFromLocation(text,
                                                      {.regex = wordExpression(backwards ? "jasper" : "zircon").get(),
                                                       .attributes = &any,
                                                       .backwards = backwards},
                                                      at, kTQMatchLocationEverywhere, nullptr);
        if (!match) state.SkipWithError("not found");
        found = backwards ? TQTextLocationAdaptFromBackwards(at).rootOffset : at.rootOffset;
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * (backwards ? text->length() - found : found)));
    state.counters["page"] = static_cast<double>(found / kCharactersPerPage + 1);
}
BENCHMARK(FindNextAcrossThePages)->Arg(0)->Arg(1)->ArgName("backwards")->Unit(benchmark::kMillisecond);

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double heapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Replace all of "garnet" (5000 matches) by "beryl", tracked with state.range(0).
void ReplaceAllTenTimesAPage(benchmark::State& state) {
    TQUDB_Initialize();
    const bool tracked = state.range(0) != 0;
    const Ref<const AttributedString>& text = markedDocument();
    const auto author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    const auto replacement = TQRegexGroup::groupWithElements({literal("beryl")});
    const double before = peakResidentMiB();
    std::uint64_t count = 0;
    double held = 0;
    for (auto _ : state) {
        const double heap = heapInUseMiB();
        TQFindActionRunner runner;
        runner.setDocumentString(text);
        if (tracked) runner.setChangeAuthor(author);
        count = runner.applyFindAction({.regex = wordExpression("garnet").get(),
                                        .matchLocation = kTQMatchLocationEverywhere,
                                        .replaceRegex = replacement.get()});
        benchmark::DoNotOptimize(runner.documentString());
        held = heapInUseMiB() - heap;
    }
    state.counters["replacements"] = static_cast<double>(count);
    // The working copy the runner holds afterwards, and how far the process's peak rose.
    state.counters["result_MiB"] = held;
    state.counters["peak_growth_MiB"] = peakResidentMiB() - before;
}
BENCHMARK(ReplaceAllTenTimesAPage)->Arg(0)->Arg(1)->ArgName("tracked")->Unit(benchmark::kMillisecond);

// The runner's result put back into the string model with undo, and undone.
void ReplaceAllPutBackAndUndone(benchmark::State& state) {
    TQUDB_Initialize();
    const Ref<const AttributedString>& text = markedDocument();
    TQFindActionRunner runner;
    runner.setDocumentString(text);
    runner.applyFindAction({.regex = wordExpression("garnet").get(),
                            .matchLocation = kTQMatchLocationEverywhere,
                            .replaceRegex = TQRegexGroup::groupWithElements({literal("beryl")}).get()});
    const Ref<const AttributedString> result = runner.documentString();
    TQUndoManager undo(nullptr, false);
    const auto string = makeRef<TQString>(makeRef<AttributedString>(*text), &undo, true, false);
    for (auto _ : state) {
        string->setStringWithUndo(*result);
        if (string->length() != result->length()) state.SkipWithError("the result was not put back");
        undo.undo();
        if (string->length() != text->length()) state.SkipWithError("the undo did not restore the text");
    }
}
BENCHMARK(ReplaceAllPutBackAndUndone)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
