// Matching: the search entry, repeats, captures, options, the single matches of the classes and
// the budget that ends a catastrophic search.

#include "find/TQRegex.h"
#include "find/TQRegexMatch.h"
#include "find/tests/FindTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace kavrit {

namespace {

using namespace findtest;

// The whole match and the groups that took part, "-" for the others (trailing "-" left out).
QString search(const TQRegex& expression, const QString& text, std::uint16_t options = 0,
               const AttributedString* attributed = nullptr, std::uint64_t offset = 0,
               std::optional<Range> limits = std::nullopt, bool backwards = false) {
    // Without limits the whole text is searched. The offset is separate from them: it says where
    // the search begins, while the limits say which part of the text it may use.
    const auto ranges = expression.matchInString(text, attributed, offset, limits.value_or(MakeRange(0, text.size())),
                                                 options, backwards);
    // No match is a missing result and not an empty range. A match of no characters still prints
    // its position, such as "1,0".
    if (!ranges) return QStringLiteral("none");
    QStringList parts;
    // The first range is the whole match and the capturing groups follow by number. Only trailing
    // "-" entries are dropped, and the first entry stays, so a group in the middle keeps its
    // place.
    for (const Range r : *ranges) parts << rangeText(r);
    while (parts.size() > 1 && parts.back() == u"-") parts.removeLast();
    return parts.join(u' ');
}

// The offset is a position between characters. A forward search tries starts from it on, and a
// backwards search tries the starts before it.
TEST(RegexMatching, TheEntryTriesEveryStartInsideTheLimits) {
    const auto a = root({lit(u"a")});
    EXPECT_EQ(search(*a, QStringLiteral("xxaxa"), 0, nullptr, 5, MakeRange(0, 5)), u"none") << "forward from the end";
    EXPECT_EQ(search(*a, QStringLiteral("axa"), 0, nullptr, 0, MakeRange(0, 3), true), u"none") << "backwards from 0";
    EXPECT_EQ(search(*a, QStringLiteral("xxaxa"), 0, nullptr, 3), u"4,1");
    // There is an a at 4 and another at 2. Backwards from 4 the one at 4 is not tried, so a
    // repeated backwards search can pass the start of the last match and move on.
    EXPECT_EQ(search(*a, QStringLiteral("xxaxa"), 0, nullptr, 4, MakeRange(0, 5), true), u"2,1");
    // Text start is the start of the string, not of the limits.
    EXPECT_EQ(
        search(*root({TQRegexTextStart::make(), lit(u"a")}), QStringLiteral("aa"), 0, nullptr, 1, MakeRange(1, 1)),
        u"none");
    // The same expression matches here because offset 0 is the real start of the string, whereas
    // the limits above began at 1.
    EXPECT_EQ(search(*root({TQRegexTextStart::make(), lit(u"a")}), QStringLiteral("aa")), u"0,1");
}

// A greedy repeat takes as much as it can and gives back until the rest fits: in "aab b" .+ first
// runs to the end, then returns the final b, giving "0,5". The lazy one grows from its minimum and
// stops before the first b, giving "0,3". With nothing after it, a lazy any stays at zero, so
// "a123" gives just "0,1".
TEST(RegexMatching, GreedyAndLazyRepeats) {
    const TQRegexRepeats greedyAny = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    const TQRegexRepeats lazyAny = {.minRepeats = 0, .maxRepeats = 0, .greedy = false};
    // A minimum of 1 with a maximum of 0 is "one or more", since 0 as a maximum means that there
    // is no upper limit.
    const TQRegexRepeats greedyMore = {.minRepeats = 1, .maxRepeats = 0, .greedy = true};
    const TQRegexRepeats lazyMore = {.minRepeats = 1, .maxRepeats = 0, .greedy = false};
    struct Case {
        const char* what;
        Ref<const TQRegexGroup> expression;
        const char16_t* text;
        const char* result;
    } cases[] = {
        {"a, greedy digits", root({lit(u"a"), digit(greedyAny)}), u"a123", "0,4"},
        {"a, lazy digits", root({lit(u"a"), digit(lazyAny)}), u"a123", "0,1"},
        {"greedy .+ then b", root({anyCharacter(greedyMore), lit(u"b")}), u"aab b", "0,5"},
        {"lazy .+ then b", root({anyCharacter(lazyMore), lit(u"b")}), u"aab b", "0,3"},
        {"bounded {2,3}", root({digit({.minRepeats = 2, .maxRepeats = 3, .greedy = true})}), u"x12345", "1,3"},
        {"minimum not reached", root({digit({.minRepeats = 4, .maxRepeats = 0, .greedy = true})}), u"123 4", "none"},
        {". stops at a paragraph break", root({anyCharacter(greedyMore)}), u"ab\rc", "0,2"},
        {"a negated digit at the limits' end", root({lit(u"a"), digit({}, true)}), u"a", "none"},
        {"a group at the end", root({lit(u"a"), group({digit({.minRepeats = 0, .maxRepeats = 1, .greedy = true})})}),
         u"a", "0,1 1,0"},
    };
    // Two cases concern the end of the text. A negated digit still needs a character to consume,
    // so it fails there. An optional digit inside a group matches nothing, and the group then
    // counts as having taken part, with the empty range "1,0".
    for (const Case& c : cases)
        EXPECT_EQ(search(*c.expression, QString::fromUtf16(c.text)), QString::fromLatin1(c.result)) << c.what;
}

TEST(RegexMatching, CapturesAndBackreferences) {
    // Group 2 did not take part.
    const auto twoGroups =
        root({group({lit(u"a")}), group({lit(u"b")}, {.repeats = {.minRepeats = 0, .maxRepeats = 1, .greedy = true}})});
    // The full result has a third entry for group 2, which was repeated zero times. It is "-", and
    // search() trims it from the end.
    EXPECT_EQ(search(*twoGroups, QStringLiteral("a"), 0, nullptr, 0, MakeRange(0, 1)), u"0,1 0,1");

    // A doubled letter: (\w)\1, also when case is ignored.
    const auto doubled =
        root({group({makeRef<TQRegexAlphanumeric>()}), TQRegexBackreference::backreferenceWithIndex(1)});
    // The group is tried at a and at b first, but the next character differs each time. At 2 it
    // holds c and the backreference finds the second c, so the match is two long and the group
    // one.
    EXPECT_EQ(search(*doubled, QStringLiteral("abccd")), u"2,2 2,1");
    EXPECT_EQ(search(*doubled, QStringLiteral("abcCd")), u"none");
    // The backreference compares under the options of the search, so C repeats c here although it
    // did not above.
    EXPECT_EQ(search(*doubled, QStringLiteral("abcCd"), kTQMatchIgnoreCase), u"2,2 2,1");
    // A backreference to a group that captured nothing fails, as does one to no group at all.
    EXPECT_EQ(search(*root({TQRegexBackreference::backreferenceWithIndex(1), lit(u"a")}), QStringLiteral("a")),
              u"none");
    // The expression has no group 12. The reference fails as an ordinary mismatch at each start,
    // and the search ends with no match.
    EXPECT_EQ(search(*root({TQRegexBackreference::backreferenceWithIndex(12)}), QStringLiteral("a")), u"none");

    // Alternation chooses in order and backtracks into later alternatives.
    const auto alternatives = root({group({lit(u"ab"), TQRegexOr::make(), lit(u"a")}), lit(u"c")});
    // At 0 the alternative ab fails on the c. The group then retries with a, and the c after the
    // group fits.
    EXPECT_EQ(search(*alternatives, QStringLiteral("ac")), u"0,2 0,1");
    // Here the first alternative already leads to a full match, so the group holds both letters
    // and the shorter one is not needed.
    EXPECT_EQ(search(*alternatives, QStringLiteral("abc")), u"0,3 0,2");
    // A group left with one alternative holds its Or, which matches nothing.
    EXPECT_EQ(search(*root({lit(u"a"), TQRegexOr::make()}), QStringLiteral("a")), u"none");
    // A negated group matches one character where its content does not.
    EXPECT_EQ(search(*root({group({lit(u"a")}, {.negated = true})}), QStringLiteral("ab")), u"1,1 1,1");
}

TEST(RegexMatching, Options) {
    const auto cat = root({lit(u"cat")});
    // The cat inside "concatenate" at 3 is passed over because letters touch it on both sides. The
    // word itself begins at 12.
    EXPECT_EQ(search(*cat, QStringLiteral("concatenate cat"), kTQMatchWholeWords), u"12,3");
    EXPECT_EQ(search(*cat, QStringLiteral("concatenate cat")), u"3,3");

    // The sharp s folds to two letters, so a literal of seven letters matches a text of six. The
    // range counts units of the original text, hence "0,6".
    const QString strasse = QString::fromUtf16(u"Stra\u00DFe");
    EXPECT_EQ(search(*root({lit(u"STRASSE")}), strasse, kTQMatchIgnoreCase), u"0,6");
    EXPECT_EQ(search(*root({lit(u"STRASSE")}), strasse), u"none");
    // The folded text is "ss", and a match of one s would end in the middle of one original
    // character. No range in the original text could describe that, so there is no match.
    EXPECT_EQ(search(*root({lit(u"s")}), QString::fromUtf16(u"\u00DF"), kTQMatchIgnoreCase), u"none")
        << "half of the folding";
    // Classes see the folded code point: an upper-case special character no longer matches.
    EXPECT_EQ(search(*root({TQRegexSpecialCharacter::specialCharacterWithUnilong('A')}), QStringLiteral("A"),
                     kTQMatchIgnoreCase),
              u"none");
    // A set compares folded members, a folding of two code points too.
    EXPECT_EQ(search(*root({TQRegexCharacterSet::characterSetWithString(u"x\u00DF")}), QStringLiteral("aSSb"),
                     kTQMatchIgnoreCase),
              u"1,2");

    // The precomposed letter is one unit and the decomposed one below is two. Both match a plain
    // e, but the range has to include the combining mark, so the second is "0,2".
    EXPECT_EQ(search(*root({lit(u"e")}), QString::fromUtf16(u"\u00E9"), kTQMatchIgnoreDiacritics), u"0,1");
    EXPECT_EQ(search(*root({lit(u"e")}), QString::fromUtf16(u"e\u0301"), kTQMatchIgnoreDiacritics), u"0,2");
    EXPECT_EQ(search(*root({lit(u"e")}), QString::fromUtf16(u"\u00E9")), u"none");
    // The marks are dropped from the literal as well as from the text, so an accented literal
    // finds the plain letter.
    EXPECT_EQ(search(*root({lit(u"\u00E9")}), QString::fromUtf16(u"e"), kTQMatchIgnoreDiacritics), u"0,1");
}

// Ranges count the marks as units of the text. The three Arabic letters with a mark after each are
// six units, so the plain word gives "2,6". The pointed Hebrew word is four letters with three
// marks, "0,7", and the same word without marks is "2,4".
TEST(RegexMatching, WordsWithAndWithoutTheirMarksAreFound) {
    struct Case {
        const char* what;
        const char16_t* word;
        const char16_t* text;
        const char* result;
    } cases[] = {
        // kataba, with and without its harakat
        {"Arabic plain word, pointed text", u"\u0643\u062A\u0628", u"\u0648 \u0643\u064E\u062A\u064E\u0628\u064E .",
         "2,6"},
        {"Arabic pointed word, plain text", u"\u0643\u064E\u062A\u064E\u0628\u064E", u"\u0648 \u0643\u062A\u0628 .",
         "2,3"},
        // shalom, with and without niqqud
        {"Hebrew plain word, pointed text", u"\u05E9\u05DC\u05D5\u05DD",
         u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD \u05E2", "0,7"},
        {"Hebrew pointed word, plain text", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
         u"\u05E2 \u05E9\u05DC\u05D5\u05DD", "2,4"},
    };
    for (const Case& c : cases) {
        const auto word = root({lit(c.word)});
        const QString text = QString::fromUtf16(c.text);
        // Whole words is set as well, so the range with its marks also has to pass the word check.
        // A match that stopped before the final Arabic mark would give a length of 5 and not 6.
        EXPECT_EQ(search(*word, text, kTQMatchIgnoreDiacritics | kTQMatchWholeWords), QString::fromLatin1(c.result))
            << c.what;
        // Without the option the marks are characters like others, so neither form finds the
        // other.
        EXPECT_EQ(search(*word, text), u"none") << c.what << " without ignoring diacritics";
    }
}

TEST(RegexMatching, BoundariesBookmarksAndInlines) {
    // The b at 1 follows a letter and the one at 3 follows a space. The boundary picks the second
    // and its negation, in the next check, the first.
    EXPECT_EQ(search(*root({TQRegexWordBoundary::make(), lit(u"b")}), QStringLiteral("ab b")), u"3,1");
    EXPECT_EQ(search(*root({TQRegexNegatedWordBoundary::make(), lit(u"b")}), QStringLiteral("ab b")), u"1,1");
    // The start of the text counts as a paragraph boundary too, so the first c matches before the
    // one after the break is reached.
    EXPECT_EQ(search(*root({TQRegexParagraphBoundary::make(), lit(u"c")}), QStringLiteral("cc\rc")), u"0,1");
    // The text end is taken to lie before the closing end-of-text character: the c at 3 matches
    // although one more unit follows it.
    EXPECT_EQ(search(*root({lit(u"c"), TQRegexTextEnd::make()}), QStringLiteral("cc\rc") + QChar(TQEndOfTextCharacter)),
              u"3,1");

    const QString key = TQVariableLengthInlineTypeKey(TQVariableLengthInlineType::Citation);
    // The six units are a and b at 0 and 1, three citation units at 2 to 4 under one attribute
    // value, and a bookmark at 5.
    AttributedString s(QStringLiteral("ab") + QString(3, QChar(TQCitationCharacter)) + QChar(TQBookmarkCharacter));
    s.addAttributeValueRange(key, String::with(QStringLiteral("c")), MakeRange(2, 3));
    s.addAttributeValueRange(kInlineBookmarkKey, String::with(QStringLiteral("b")), MakeRange(5, 1));
    // The three placeholder units form one citation, so a single element consumes all of them and
    // the range is "2,3".
    EXPECT_EQ(search(*root({TQRegexCitation::make()}), s.string(), 0, &s), u"2,3") << "only at its first unit";
    // Offset 3 lies inside the citation. Neither 3 nor 4 is its first unit, so half a citation is
    // not reported.
    EXPECT_EQ(search(*root({TQRegexCitation::make()}), s.string(), 0, &s, 3), u"none");
    EXPECT_EQ(search(*root({TQRegexBookmark::make()}), s.string(), 0, &s), u"5,1");
    // The placeholder characters are still in the plain string, but a citation is recognized by
    // its attribute, and without the attributed string there is none to read.
    EXPECT_EQ(search(*root({TQRegexCitation::make()}), s.string()), u"none") << "no attributed string";
}

// An unlimited repeat around something that can match without advancing would go round for ever at
// the same position. These cases check that it ends and also which captures are left.
TEST(RegexMatching, ARepetitionThatConsumesNothingEndsTheRepeat) {
    // (\b)* and (\b)*? before a letter; ((a?)*)* over a text without a.
    const TQRegexRepeats any = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    const TQRegexRepeats lazy = {.minRepeats = 0, .maxRepeats = 0, .greedy = false};
    // The boundary holds at 0 and consumes nothing. That one round is kept as the capture "0,0",
    // and the repeat then goes on to the x.
    EXPECT_EQ(search(*root({group({TQRegexWordBoundary::make()}, {.repeats = any}), lit(u"x")}), QStringLiteral("x")),
              u"0,1 0,0");
    // At 0 the boundary holds but an x stands there, so the start fails. At 1 the lazy repeat is
    // satisfied with no round at all, so the group has no range.
    EXPECT_EQ(search(*root({group({TQRegexWordBoundary::make()}, {.repeats = lazy}), lit(u"y")}), QStringLiteral("xy")),
              u"1,1");
    const auto nested = root(
        {group({group({lit(u"a")}, {.repeats = {.minRepeats = 0, .maxRepeats = 1, .greedy = true}})}, {.repeats = any}),
         lit(u"b")});
    // At the b the outer group makes one empty round, captured as "3,0". The inner group took zero
    // rounds and is the trimmed "-". The starts at 0 to 2 must fail quickly too, since no a and no
    // b stands there.
    EXPECT_EQ(search(*nested, QStringLiteral("cccb")), u"3,1 3,0");
}

TEST(RegexMatching, ACatastrophicExpressionEndsWithNoMatchAndAReason) {
    // The capture has to exist before the search runs, because the reason for ending is read from
    // its messages afterwards.
    LogCapture log;
    // (a*)*b over a run of a without b.
    const TQRegexRepeats any = {.minRepeats = 0, .maxRepeats = 0, .greedy = true};
    // A run of a can be divided between the inner and the outer repeat in a number of ways that
    // doubles with each letter. The missing b makes every division fail, so backtracking would
    // have to go through all of them.
    const auto catastrophic =
        root({group({makeRef<TQRegexSpecialCharacter>('a', TQRegexClassSettings{.repeats = any})}, {.repeats = any}),
              lit(u"b")});
    const QString text(40, QLatin1Char('a'));
    // The variable starts with a value other than the expected one, so the check below passes only
    // if the search has written to it.
    TQRegexSearchEnd end = TQRegexSearchEnd::Searched;
    std::uint64_t steps = 0;
    // stepsPerStart limits the work at a single start offset. It is set low enough here for the
    // first start to run out quickly.
    const auto result = catastrophic->matchInString(text, nullptr, 0, MakeRange(0, text.size()), 0, false,
                                                    {.stepsPerStart = 200'000, .end = &end, .steps = &steps});
    EXPECT_FALSE(result);
    EXPECT_EQ(end, TQRegexSearchEnd::StepBudgetExhausted);
    // The step that passes the limit is counted, hence one more than 200,000. The total also shows
    // that the search stopped there and did not go on to the other 39 letters.
    EXPECT_EQ(steps, 200'001u) << "the first start spent its steps";
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("no match"))) << log.messages().last().toStdString();

    // A long literal almost matching at every offset inside a group: each character it compares
    // is a step.
    const QString almost = QString(2000, QLatin1Char('a')) + u'b';
    // A start with enough text left compares 2000 letters before the b fails. At that rate about
    // 50 starts use up the 100,000 steps of stepBudget, which covers the whole search and not one
    // start.
    const QString many(4000, QLatin1Char('a'));
    // The variable is reset because it still holds the exhausted state from the search above,
    // which would satisfy the next check unearned.
    end = TQRegexSearchEnd::Searched;
    // The group keeps the literal from being the whole expression, so the single scan for a
    // literal alone is not used and each start is tried.
    EXPECT_FALSE(root({group({lit(reinterpret_cast<const char16_t*>(almost.utf16()))}, {.capturing = false})})
                     ->matchInString(many, nullptr, 0, MakeRange(0, many.size()), 0, false,
                                     {.stepBudget = 100'000, .end = &end}));
    EXPECT_EQ(end, TQRegexSearchEnd::StepBudgetExhausted);

    // The abort flag ends the search from another thread.
    std::atomic<bool> abort{false};
    std::thread setter([&] { abort = true; });
    // Joining first guarantees that the flag is set before the search begins, so the result does
    // not depend on timing. The flag also has to outlive the search, which holds its address.
    setter.join();
    const auto aborted = catastrophic->matchInString(text, nullptr, 0, MakeRange(0, text.size()), 0, false,
                                                     {.abort = &abort, .end = &end});
    EXPECT_FALSE(aborted);
    // An abort has its own value, so a caller can tell it from an exhausted budget and from a text
    // that was searched to its end.
    EXPECT_EQ(end, TQRegexSearchEnd::Aborted);
}

// A repeat of a class whose minimum passes what is left of the text is not tried there: a{1000000,}
// over a run of a gives no match in a few steps a start offset, where trying it would take the
// whole budget. Below the minimum it matches as before.
TEST(RegexMatching, ARepeatLongerThanTheRestOfTheTextIsNotTried) {
    // The minimum is the only thing that varies. The maximum of 0 leaves the repeat open upwards,
    // so only the lower bound can rule out a start.
    const auto repeat = [](std::uint64_t minimum) {
        return root({makeRef<TQRegexSpecialCharacter>(
            'a', TQRegexClassSettings{.repeats = {.minRepeats = minimum, .maxRepeats = 0, .greedy = true}})});
    };
    const QString text(100'000, QLatin1Char('a'));
    // Searched is the expected value this time, so the variable starts as exhausted to show that
    // the search writes it.
    TQRegexSearchEnd end = TQRegexSearchEnd::StepBudgetExhausted;
    std::uint64_t steps = 0;
    // One million letters can't fit into 100,000, whatever the start offset, so each start can be
    // given up by comparing lengths without reading the run.
    EXPECT_FALSE(repeat(1'000'000)->matchInString(text, nullptr, 0, MakeRange(0, text.size()), 0, false,
                                                  {.end = &end, .steps = &steps}));
    EXPECT_EQ(end, TQRegexSearchEnd::Searched);
    // The bound allows four steps a start on average, 400,000 in all. Reading the rest of the run
    // at each start would take about five thousand million.
    EXPECT_LE(steps, 4 * std::uint64_t(text.size()));
    // The two last cases stay below the length of the text. Four letters would fit after the start
    // at 1, so that start is really tried, and it fails on the final b.
    EXPECT_EQ(search(*repeat(3), QStringLiteral("baaab")), u"1,3");
    EXPECT_EQ(search(*repeat(4), QStringLiteral("baaab")), u"none");
}

// A literal alone is found by one scan of the text: a step a code point read, whatever the
// literal's length, in both directions.
TEST(RegexMatching, ALongLiteralAloneIsFoundInStepsOfTheTextsLength) {
    // The literal is 999 letters a and one b, 1000 units. Trying it at each start of a run of a
    // would compare nearly all of it before failing.
    const QString literal = QString(999, QLatin1Char('a')) + u'b';
    // utf16() returns zero-terminated unsigned short units, which the cast turns into the char16_t
    // pointer that lit() is given here.
    const auto expression = root({lit(reinterpret_cast<const char16_t*>(literal.utf16()))});
    const QString page(3000, QLatin1Char('a'));
    // The b stands at 3000, so a match that ends on it starts at 3000 - 999 = 2001. The second run
    // of a lets the backwards search begin far from the match.
    const QString endsWithIt = page + u'b' + page;
    struct Case {
        const char* what;
        const QString* text;
        bool backwards;
        const char* result;
    } cases[] = {
        {"forward, absent", &page, false, "none"},
        {"backwards, absent", &page, true, "none"},
        {"forward, at the end of the run", &endsWithIt, false, "2001,1000"},
        {"backwards, at the end of the run", &endsWithIt, true, "2001,1000"},
    };
    for (const Case& c : cases) {
        TQRegexSearchEnd end = TQRegexSearchEnd::Searched;
        // A backwards search looks before its offset, so it has to begin at the end of the text to
        // cover it all.
        const std::uint64_t from = c.backwards ? c.text->size() : 0;
        // Trying each start on the absent case would take about two million steps, 2001 starts of
        // 1000 letters. The budget of 50,000 leaves room for a scan in proportion to the text and
        // none for that.
        const auto ranges = expression->matchInString(*c.text, nullptr, from, MakeRange(0, c.text->size()), 0,
                                                      c.backwards, {.stepBudget = 50'000, .end = &end});
        EXPECT_EQ(ranges ? rangeText((*ranges)[0]) : QStringLiteral("none"), QString::fromLatin1(c.result)) << c.what;
        // This check gives "none" its meaning: the text was searched to its end, and the budget
        // did not cut the search short.
        EXPECT_EQ(end, TQRegexSearchEnd::Searched) << c.what;
    }
}

// The scan of a literal alone finds what trying the literal at every start finds (a group around
// it takes that way), from every offset, in both directions, with every option.
TEST(RegexMatching, ALiteralAloneIsFoundWhereEveryStartWouldFindIt) {
    // The literals include a surrogate pair and a mark between two letters, and "ss" and "STRASSE"
    // meet the sharp s of the texts through case folding.
    const char16_t* const literals[] = {u"aa", u"ab", u"e", u"\u00E9", u"ss", u"STRASSE", u"\U0001D400a", u"a\u0301b"};
    const char16_t* const texts[] = {
        u"aaaa aab ab",
        u"e\u0301\u0301e \u00E9 e\u0301x",
        u"Stra\u00DFe strasse SS \u00DF",
        u"\U0001D400a\U0001D400\U0001D400a a",
        u"\u0301a\u0301\u0301b ab a\u0301b",
        u"\xDC00"
        u"a \xD835"
        u"a",
    };
    const std::uint16_t optionSets[] = {0,
                                        kTQMatchIgnoreCase,
                                        kTQMatchIgnoreDiacritics,
                                        kTQMatchIgnoreCase | kTQMatchIgnoreDiacritics,
                                        kTQMatchWholeWords,
                                        kTQMatchIgnoreDiacritics | kTQMatchWholeWords};
    for (const char16_t* literal : literals) {
        const auto alone = root({lit(literal)});
        // The group does not capture, so both expressions report just the whole match and their
        // results can be compared as strings.
        const auto grouped = root({group({lit(literal)}, {.capturing = false})});
        for (const char16_t* t : texts) {
            const QString text = QString::fromUtf16(t);
            for (const std::uint16_t options : optionSets)
                for (qsizetype offset = 0; offset <= text.size(); ++offset)
                    for (const bool backwards : {false, true}) {
                        // The offsets run through text.size() and also fall inside surrogate pairs
                        // and between a letter and its mark. The slower search supplies the
                        // expected value, so no list of results has to be kept when a text or
                        // literal is added.
                        const QString expected =
                            search(*grouped, text, options, nullptr, offset, std::nullopt, backwards);
                        // The message names the literal, text, options, offset and direction,
                        // since one expectation stands for all combinations.
                        EXPECT_EQ(search(*alone, text, options, nullptr, offset, std::nullopt, backwards), expected)
                            << QString::fromUtf16(literal).toStdString() << " in " << text.toStdString() << " options "
                            << options << " from " << offset << (backwards ? " backwards" : "");
                    }
        }
    }
}

TEST(RegexMatching, ASharedExpressionMatchesOnManyThreads) {
    // The literal's normalized form is made on first use by whichever thread comes first.
    const auto expression = root({lit(u"Stra\u00DFe"), digit()});
    const QString text = QStringLiteral("xx strasse1 STRASSE2");
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    // i is captured by value because the loop goes on changing it while the threads run. The
    // shared counter is atomic for the same reason.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // The two remainders give each of the four option combinations to two of the eight
            // threads, so different normalized forms are asked for at the same time.
            const std::uint16_t options =
                (i % 2 ? kTQMatchIgnoreCase : 0) | (i % 4 >= 2 ? kTQMatchIgnoreDiacritics : 0);
            for (int n = 0; n < 50; ++n)
                if (expression->matchInString(text, nullptr, 0, MakeRange(0, text.size()), options, false)) ++found;
        });
    // All threads are joined before the count is read, and before the expression and text they
    // refer to go out of scope.
    for (auto& t : threads) t.join();
    // The four odd threads ignore case and find "strasse1" in each of 50 rounds, 200 in all. The
    // even ones find nothing: the text has a small s at the start and "ss" for the sharp s, which
    // ignoring diacritics alone does not bridge.
    EXPECT_EQ(found.load(), 4 * 50) << "the case-folding half finds it";
}

TEST(RegexMatching, MatchesGiveTheirSubmatches) {
    auto single = TQRegexMatch::matchWithCharacterCount(1);
    // The pointers are compared and not the contents, so asking twice for a match of one character
    // has to return the same object.
    EXPECT_EQ(single.get(), TQRegexMatch::matchWithCharacterCount(1).get()) << "one shared object";
    // A null list is the empty one. Each append returns the list to go on with, so the result has
    // to be assigned.
    auto list = TQRegexMatchList::byAppending(nullptr, single);
    list = TQRegexMatchList::byAppending(list, TQRegexMatch::matchWithCharacterCount(3));
    const TQRegexMatch match(4, list, 0);
    ASSERT_EQ(match.submatches().size(), 2u);
    // The submatches come out in the order of appending: the match of one character first, then
    // the one of three.
    EXPECT_EQ(match.submatches()[1]->charactersConsumed(), 3u);
    // The total adds the characters of the submatches, 1 + 3 = 4, the same length that the
    // enclosing match was given.
    EXPECT_EQ(TQRegexMatchList::totalOf(list.get()), 4u);
}

}  // namespace

}  // namespace kavrit
