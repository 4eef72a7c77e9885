/*
 * Checks how offsets and ranges in a text map to paragraphs, page-style ranges, sections and
 * words, mostly through tables that pair an input with the expected Range. A Range is a location
 * and a length in UTF-16 units, and the end-of-text character U+0003 closes the last unit; the
 * paragraph calls take a flag that counts it or leaves it out. The word tests go from the general
 * lookup down to the script and role helpers, then feed its ranges to the spell-check filter. The
 * last test compares an edited attributed string with a QString of the same characters, offset by
 * offset.
 */
#include "model/strings/TQStringBoundaries.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

class StringBoundaries : public ::testing::Test {
protected:
    // Google Test calls this once, ahead of the first test of the suite, so the tests share one
    // initialised database.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

// Reads up to the terminating zero, so a literal may hold U+0003 but not U+0000. Offsets count the
// resulting UTF-16 units: a character such as U+1F600 takes two.
QString u(const char16_t* s) { return QString::fromUtf16(s); }

TEST_F(StringBoundaries, ParagraphRanges) {
    // Offsets: a 0, b 1, break 2, c 3, d 4, end-of-text character 5; the length is 6.
    const QString text = u(u"ab\rcd\u0003");
    struct Case {
        const char* label;
        QString text;
        std::uint64_t offset;
        bool includeEOT;
        Range expected;
    };
    // A break belongs to the paragraph it ends, so offset 2 still gives the range from 0 with
    // length 3. The last paragraph has no break, and there the flag decides the length: c and d
    // give 2, with the end-of-text character 3. In the form feed case b stands at 2 and its
    // section break at 3, so the paragraph ends before the flag can matter.
    const Case cases[] = {
        {"first paragraph with its break", text, 1, false, MakeRange(0, 3)},
        {"at the break itself", text, 2, false, MakeRange(0, 3)},
        {"last paragraph without the end-of-text character", text, 4, false, MakeRange(3, 2)},
        {"last paragraph with the end-of-text character", text, 4, true, MakeRange(3, 3)},
        {"at the end-of-text character", text, 5, false, MakeRange(3, 2)},
        {"a leading break is a paragraph of its own", u(u"\rab\u0003"), 0, false, MakeRange(0, 1)},
        {"after a leading break", u(u"\rab\u0003"), 1, false, MakeRange(1, 2)},
        {"form feed and section break end paragraphs", u(u"a\u000Cb\uF502c\u0003"), 2, true, MakeRange(2, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getParagraphRangeAtOffset(c.text, c.offset, c.includeEOT), c.expected) << c.label;

    EXPECT_EQ(getParagraphStart(text, 4), 3u);
    EXPECT_EQ(getParagraphStart(text, 3), 3u);
    // Offset 2 is the break itself. The search for the start has to look before it, or the break
    // would count as the end of an earlier paragraph and give 3.
    EXPECT_EQ(getParagraphStart(text, 2), 0u);
    // An offset past the end gives the length of the text, not the offset that was passed.
    EXPECT_EQ(getParagraphStart(text, 100), 6u);
    EXPECT_EQ(getNextParagraphBreakOffset(text, 0), 2u);
    // No break follows offset 3, so the end-of-text character at 5 is found in its place. A text
    // with neither gives kNotFound.
    EXPECT_EQ(getNextParagraphBreakOffset(text, 3), 5u);
    EXPECT_EQ(getNextParagraphBreakOffset(QStringLiteral("ab"), 0), kNotFound);
}

TEST_F(StringBoundaries, ParagraphWidening) {
    // The paragraphs start at 0, 3 and 6; the end-of-text character is at 8 and the length is 9.
    const QString text = u(u"ab\rcd\ref\u0003");
    struct Case {
        const char* label;
        Range range;
        bool includeEOT;
        Range expected;
    };
    // The end of a range is exclusive. Location 1 with length 2 ends at 3, the start of the next
    // paragraph, and must not pull that paragraph in; one unit more covers c and widens the end to
    // 6. The whole text keeps its length of 9 even with the flag off, because widening does not
    // shrink a range that already holds the end-of-text character.
    const Case cases[] = {
        {"caret", MakeRange(1, 0), false, MakeRange(0, 3)},
        {"ending right after a break keeps its end", MakeRange(1, 2), false, MakeRange(0, 3)},
        {"across a break", MakeRange(1, 3), false, MakeRange(0, 6)},
        {"caret at a paragraph start", MakeRange(3, 0), false, MakeRange(3, 3)},
        {"last paragraph", MakeRange(6, 1), false, MakeRange(6, 2)},
        {"last paragraph with the end-of-text character", MakeRange(6, 1), true, MakeRange(6, 3)},
        {"the whole text", MakeRange(0, 9), false, MakeRange(0, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extendRangeToParagraphBounderies(text, c.range, c.includeEOT), c.expected) << c.label;
}

TEST_F(StringBoundaries, BadParagraphOffsetsLogAndGiveEmptyRanges) {
    LogCapture log;
    const QString text = u(u"ab\u0003");
    // Past the limit: the end-of-text character is left out, so nothing holds the offset.
    EXPECT_EQ(getParagraphRangeAtOffset(text, 3, false), MakeRange(3, 0));
    // Beyond the string: nothing is read past its end.
    EXPECT_EQ(getParagraphRangeAtOffset(text, 40, true), MakeRange(40, 0));
    // A range that cannot be widened keeps its location and loses its length. Location 2 with
    // length 5 would end at 7 in a text of 3 units, so it comes back as 2 with length 0.
    EXPECT_EQ(extendRangeToParagraphBounderies(text, MakeRange(3, 0), false), MakeRange(3, 0));
    EXPECT_EQ(extendRangeToParagraphBounderies(text, MakeRange(2, 5), true), MakeRange(2, 0));
    EXPECT_EQ(extendRangeToParagraphBounderies(text, MakeRange(1, kNotFound), true), MakeRange(1, 0));
    const QStringList messages = log.messages();
    // The counts are exact: each bad call above logs one message under the name of the function
    // that was called, two for the single offsets and three for the ranges.
    EXPECT_EQ(messages.count(QStringLiteral("getParagraphRangeAtOffset: produced bad range")), 2);
    EXPECT_EQ(messages.count(QStringLiteral("extendRangeToParagraphBounderies: produced bad range")), 3);
    // At the end with the end-of-text character counted: an empty paragraph, nothing logged.
    EXPECT_EQ(getParagraphRangeAtOffset(text, 3, true), MakeRange(3, 0));
}

TEST_F(StringBoundaries, PageStyleAndSectionWidening) {
    // a | b | c, page-style breaks after a and b.
    const QString pages = u(u"a\uF501b\uF501c\u0003");
    // a | b | c, a section break after a, a page-style break after b.
    const QString sections = u(u"a\uF502b\uF501c\u0003");
    // One input range with two expected results, since both widening functions run on it and
    // differ where a section break and a page-style break are not the same thing.
    struct Case {
        const char* label;
        QString text;
        Range range;
        Range pageStyle;
        Range section;
    };
    // In both texts a, b and c stand at 0, 2 and 4 with breaks at 1 and 3. The page-style break at
    // 3 ends a section too, but the section break at 1 does not end a page-style range: b alone
    // widens to 0 with length 4 for page styles and to 2 with length 2 for sections. A range past
    // the end is cut: location 3 is the break that closes b, so the result starts at 2 and runs to
    // the length, 6.
    const Case cases[] = {
        {"first unit", pages, MakeRange(0, 1), MakeRange(0, 2), MakeRange(0, 2)},
        {"caret in the middle", pages, MakeRange(2, 0), MakeRange(2, 2), MakeRange(2, 2)},
        {"ending with the break keeps its end", pages, MakeRange(2, 2), MakeRange(2, 2), MakeRange(2, 2)},
        {"across a break", pages, MakeRange(1, 2), MakeRange(0, 4), MakeRange(0, 4)},
        {"last unit", pages, MakeRange(4, 1), MakeRange(4, 2), MakeRange(4, 2)},
        {"a section break is no page-style break", sections, MakeRange(2, 1), MakeRange(0, 4), MakeRange(2, 2)},
        {"text without breaks", u(u"abc\u0003"), MakeRange(1, 1), MakeRange(0, 4), MakeRange(0, 4)},
        // Reaching the end of the text: the units that hold the range, to the end.
        {"the end-of-text character alone", pages, MakeRange(5, 1), MakeRange(4, 2), MakeRange(4, 2)},
        {"caret at the end-of-text character", pages, MakeRange(5, 0), MakeRange(4, 2), MakeRange(4, 2)},
        {"from an earlier unit to the end", pages, MakeRange(1, 5), MakeRange(0, 6), MakeRange(0, 6)},
        {"caret at the length", pages, MakeRange(6, 0), MakeRange(4, 2), MakeRange(4, 2)},
        {"beyond the string", pages, MakeRange(3, 100), MakeRange(2, 4), MakeRange(2, 4)},
        {"empty text", QString(), MakeRange(0, 0), MakeRange(0, 0), MakeRange(0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extendRangeToPageStyleRangeBounderies(c.text, c.range), c.pageStyle) << c.label;
        EXPECT_EQ(extendRangeToSectionBounderies(c.text, c.range), c.section) << c.label;
    }
}

TEST_F(StringBoundaries, BreakScans) {
    EXPECT_EQ(scanForBreaks(QStringLiteral("ab")), 0);
    EXPECT_EQ(scanForBreaks(u(u"a\rb")), kTQBreakParagraph);
    // The result is a set of flags. A section break also sets the paragraph flag, and a page-style
    // break in the next text adds its own flag to those two.
    EXPECT_EQ(scanForBreaks(u(u"a\rb\uF502c")), kTQBreakParagraph | kTQBreakSection);
    EXPECT_EQ(scanForBreaks(u(u"a\uF502b\uF501c")), kTQBreakParagraph | kTQBreakSection | kTQBreakPageStyle);
    const QString text = u(u"ab\uF502cd\u0003");
    // The range ends at 2, just before the section break, so that break is not seen; the next
    // range takes it in and gives both of its flags.
    EXPECT_EQ(scanForBreaksInRange(text, MakeRange(0, 2)), 0);
    EXPECT_EQ(scanForBreaksInRange(text, MakeRange(1, 2)), 3);
    // The letters set no flag, so the 1 comes from the end-of-text character at 5.
    EXPECT_EQ(scanForBreaksInRange(text, MakeRange(3, 100)), 1);  // cut at the end
    EXPECT_EQ(scanForBreaksInRange(text, MakeRange(100, 1)), 0);
}

TEST_F(StringBoundaries, Words) {
    struct Case {
        const char* label;
        QString text;
        std::uint64_t offset;
        Range expected;
    };
    // Inner characters join a word when letters stand on both sides: the apostrophe in "don't"
    // does, the one after "dogs" is a range of its own. Hebrew differs, as an apostrophe after the
    // word stays in it and a quotation mark between Hebrew letters joins, while the same mark
    // between Latin letters splits. Spaces group into runs, but punctuation stands alone: two
    // commas are two ranges. An offset on the second half of a surrogate pair, 2 in the text with
    // U+1F600 at 1, gives the whole pair.
    const Case cases[] = {
        {"inner apostrophe", QStringLiteral("don't stop"), 1, MakeRange(0, 5)},
        {"at the inner apostrophe", QStringLiteral("don't stop"), 3, MakeRange(0, 5)},
        {"trailing apostrophe is not part of the word", QStringLiteral("dogs' day"), 0, MakeRange(0, 4)},
        {"trailing apostrophe alone", QStringLiteral("dogs' day"), 4, MakeRange(4, 1)},
        {"typographic apostrophe", u(u"it\u2019s"), 0, MakeRange(0, 4)},
        {"apostrophe at offset 0", QStringLiteral("'tis"), 0, MakeRange(0, 1)},
        {"word after a leading apostrophe", QStringLiteral("'tis"), 2, MakeRange(1, 3)},
        {"hyphenated: first word", QStringLiteral("well-known"), 2, MakeRange(0, 4)},
        {"hyphenated: the hyphen", QStringLiteral("well-known"), 4, MakeRange(4, 1)},
        {"hyphenated: second word", QStringLiteral("well-known"), 5, MakeRange(5, 5)},
        {"soft hyphen inside a word", u(u"wonder\u00ADful"), 6, MakeRange(0, 10)},
        {"digits are one word", QStringLiteral("in 2024."), 4, MakeRange(3, 4)},
        {"letters and digits are one word", QStringLiteral("word42x y"), 5, MakeRange(0, 7)},
        {"digits then letters", QStringLiteral("abc123 x"), 0, MakeRange(0, 6)},
        {"separators between digits", QStringLiteral("1,000.50 x"), 2, MakeRange(0, 8)},
        {"a full stop between letters", QStringLiteral("e.g. x"), 0, MakeRange(0, 3)},
        {"the full stop after them", QStringLiteral("e.g. x"), 3, MakeRange(3, 1)},
        {"no colon between letters", QStringLiteral("a:b"), 0, MakeRange(0, 1)},
        {"connector joins", QStringLiteral("a_b 2_c"), 2, MakeRange(0, 3)},
        {"scripts join", u(u"abc\u05E9\u05DC\u05D5\u05DD"), 0, MakeRange(0, 7)},
        {"Arabic word with a shadda", u(u"\u0648\u0639\u0645\u0651\u0627\u0646 x"), 4, MakeRange(0, 6)},
        {"Arabic comma ends a word", u(u"\u0645\u0631\u062D\u0628\u0627\u060C x"), 0, MakeRange(0, 5)},
        {"Arabic question mark alone", u(u"\u0645\u0631\u062D\u0628\u0627\u061F"), 5, MakeRange(5, 1)},
        {"tatweel inside an Arabic word", u(u"\u0640\u0645\u0631\u062D\u0628\u0627"), 3, MakeRange(0, 6)},
        {"Arabic decimal separator", u(u"\u0661\u0662\u066B\u0665 x"), 0, MakeRange(0, 4)},
        {"Hebrew gershayim", u(u"\u05E6\u05D4\u05F4\u05DC x"), 3, MakeRange(0, 4)},
        {"Hebrew maqaf splits", u(u"\u05D1\u05D9\u05EA\u05BE\u05E1\u05E4\u05E8"), 4, MakeRange(4, 3)},
        {"apostrophe after a Hebrew word", u(u"\u05E9\u05DC\u05D5\u05DD' x"), 0, MakeRange(0, 5)},
        {"spaces are one word", QStringLiteral("a   b"), 2, MakeRange(1, 3)},
        {"punctuation alone", QStringLiteral("a,,b"), 1, MakeRange(1, 1)},
        {"combining mark in a Latin word", u(u"cafe\u0301s"), 4, MakeRange(0, 6)},
        {"Hebrew acronym with a quotation mark", u(u"\u05E6\u05D4\u0022\u05DC x"), 0, MakeRange(0, 4)},
        {"at the Hebrew quotation mark", u(u"\u05E6\u05D4\u0022\u05DC x"), 2, MakeRange(0, 4)},
        {"quotation mark outside Hebrew", QStringLiteral("a\"b"), 1, MakeRange(1, 1)},
        {"Hebrew apostrophe (geresh)", u(u"\u05D2'\u05D9"), 1, MakeRange(0, 3)},
        {"Greek with combining accents", u(u"\u03B1\u0301\u03B2\u03B3 x"), 2, MakeRange(0, 4)},
        {"Cyrillic run", u(u"\u043C\u0438\u0440."), 1, MakeRange(0, 3)},
        {"Arabic-Indic digits", u(u"\u0663\u0664 "), 0, MakeRange(0, 2)},
        {"ideographs", u(u"\u65E5\u672C\u8A9E"), 1, MakeRange(0, 3)},
        {"object replacement alone", u(u"x\uFFFCy"), 1, MakeRange(1, 1)},
        {"end-of-text character alone", u(u"ab\u0003"), 2, MakeRange(2, 1)},
        {"a surrogate pair is one character", u(u"a\U0001F600b"), 2, MakeRange(1, 2)},
        {"letters beyond the basic plane", u(u"\U00010400\U00010401 a"), 0, MakeRange(0, 4)},
        {"at the end", QStringLiteral("ab"), 2, MakeRange(2, 0)},
        {"beyond the end", QStringLiteral("ab"), 9, MakeRange(9, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(getWordRangeAtOffset(c.text, c.offset, false), c.expected) << c.label;

    // With the last argument true the end-of-text character is no word: the offset gives length 0,
    // where the table above expects 1. The word before it is the same either way.
    EXPECT_EQ(getWordRangeAtOffset(u(u"ab\u0003"), 2, true), MakeRange(2, 0));
    EXPECT_EQ(getWordRangeAtOffset(u(u"ab\u0003"), 0, true), MakeRange(0, 2));
    EXPECT_EQ(getWordRangeAtOffset(QString(), 0, false), MakeRange(0, 0));
}

TEST_F(StringBoundaries, ScriptWordRules) {
    // Only one trailing inner character is dropped.
    EXPECT_EQ(getRomanWordRangeAtOffset(QStringLiteral("abc' "), 0), MakeRange(0, 3));
    // The run is five units, abc and two apostrophes. Dropping the last one leaves 4, not 3.
    EXPECT_EQ(getRomanWordRangeAtOffset(QStringLiteral("abc'' "), 0), MakeRange(0, 4));
    // The walk back from b stops after the apostrophe at 2, since a word does not start with one.
    EXPECT_EQ(getRomanWordRangeAtOffset(QStringLiteral("x 'abc"), 4), MakeRange(3, 3));
    EXPECT_EQ(getHebrewWordRangeAtOffset(u(u"\u05E6\u05D4\u0022 "), 0), MakeRange(0, 2));
    // The Latin a is left out although the general lookup joins scripts; this helper takes Greek
    // alone.
    EXPECT_EQ(getGreekWordRangeAtOffset(u(u"a\u03B1\u03B2."), 2), MakeRange(1, 2));
    EXPECT_EQ(getGreekWordRangeAtOffset(u(u"ab"), 2), MakeRange(2, 0));
    // The role comes before the offset here, the other way round from
    // groupTogetherCharacterAtOffset. Role 3 is the one the spaces match.
    EXPECT_EQ(getRangeOfWordBreakRole(QStringLiteral("ab  c"), 3, 2), MakeRange(2, 2));
    // The character at the offset is taken whatever its role.
    EXPECT_EQ(getRangeOfWordBreakRole(QStringLiteral("a  "), 3, 0), MakeRange(0, 3));
}

TEST_F(StringBoundaries, Grouping) {
    LogCapture log;
    EXPECT_EQ(groupTogetherCharacterAtOffset(QStringLiteral("  a"), 1, 3), MakeRange(0, 2));
    // The character at the offset joins only when it has the role.
    EXPECT_EQ(groupTogetherCharacterAtOffset(QStringLiteral("  a"), 2, 3), MakeRange(0, 2));
    // Offset 3 is the length and has no character, yet the spaces before it are still grouped.
    // That is valid and logs nothing, which the next check confirms before the bad offset 7 is
    // tried.
    EXPECT_EQ(groupTogetherCharacterAtOffset(QStringLiteral("a  "), 3, 3), MakeRange(1, 2));
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_EQ(groupTogetherCharacterAtOffset(QStringLiteral("a  "), 7, 3), MakeRange(7, 0));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("groupTogetherCharacterAtOffset:Produced bad range")});
}

// Adds nothing to Object; two instances serve as two different citations.
class FakeCitationObject final : public Object {};

TEST_F(StringBoundaries, VariableLengthInlineIsOneWordWithTheAttributedString) {
    auto first = makeRef<FakeCitationObject>();
    auto second = makeRef<FakeCitationObject>();
    // Offsets: the first citation covers 2 to 4, the second 5 and 6, and a space follows at 7. All
    // five placeholders are the same character, so the attribute value is what tells the citations
    // apart.
    auto s = text(QStringLiteral("a "));
    append(*s, u(u"\uF6FE\uF6FE\uF6FE"), attrs({{kInlineExternalCitationKey, ObjectRef(first)}}));
    append(*s, u(u"\uF6FE\uF6FE"), attrs({{kInlineExternalCitationKey, ObjectRef(second)}}));
    append(*s, QStringLiteral(" b"));
    const QString& plain = s->string();
    EXPECT_EQ(getWordRangeAtOffset(plain, 3, s.get(), false), MakeRange(2, 3));
    EXPECT_EQ(getWordRangeAtOffset(plain, 5, s.get(), false), MakeRange(5, 2));
    // Without it, the placeholders of both citations are one run.
    EXPECT_EQ(getWordRangeAtOffset(plain, 3, false), MakeRange(2, 5));
    // A placeholder without its object is a run of its role.
    const QString bare = u(u"x\uF6FE\uF6FEy");
    // The temporary attributed string lives until the end of the full expression, long enough for
    // the raw pointer passed here.
    EXPECT_EQ(getWordRangeAtOffset(bare, 1, text(bare).get(), false), MakeRange(1, 2));
}

TEST_F(StringBoundaries, SpellCheckedWords) {
    // Offsets of the words: Latin 0, digits 3, Arabic-Indic digits 6, ideograph 9, Hebrew 11,
    // Greek 14, Cyrillic 16, comma 18.
    const QString s = u(u"ab 12 \u0663\u0664 \u65E5 \u05D0\u05D1 \u03B1 \u0434 ,");
    struct Case {
        std::uint64_t offset;
        bool checked;
    };
    // Digits differ by kind: 12 is not checked, while the Arabic-Indic digits at 6 are. The
    // ideograph, the comma and the space at 2 are left out.
    const Case cases[] = {{0, true},  {3, false}, {6, true},   {9, false}, {11, true},
                          {14, true}, {16, true}, {18, false}, {2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isSpellCheckedWord(s, getWordRangeAtOffset(s, c.offset, false)), c.checked) << c.offset;
    // An empty range and a range past the end are both answered with false.
    EXPECT_FALSE(isSpellCheckedWord(s, MakeRange(0, 0)));
    EXPECT_FALSE(isSpellCheckedWord(s, MakeRange(100, 2)));
}

// An attributed string's text, edited so that it is kept with a gap, gives every boundary its
// plain string gives, at every offset (the gap at the edit, a surrogate pair across it).
TEST_F(StringBoundaries, AnAttributedStringWithAGapAnswersAsItsPlainString) {
    QString plain;
    for (int i = 0; i < 12; ++i)
        plain += u(u"Words of a l\u00E9tter \U0001F600 dog's-end.\r\u05E9\u05DC\u05D5\u05DD x\uF502y\uF501");
    plain += u(u"last\u0003");
    AttributedString text(plain);
    const qsizetype middle = plain.size() / 2;
    // The offsets are fixed before the loop, from the length without the insertions. The second
    // one, middle + 1, falls between the two halves of the pair just inserted, so both texts then
    // hold a split pair. The last edit is near the start, far from the other two.
    for (const qsizetype at : {middle, middle + 1, qsizetype(40)}) {
        text.replaceCharactersInRangeWithString(MakeRange(std::uint64_t(at), 0), u(u"\U0001F600"));
        plain.insert(at, u(u"\U0001F600"));
    }
    // The comparisons below mean nothing unless both texts hold the same characters, so a
    // difference stops the test here.
    ASSERT_EQ(text.substringFromRange(MakeRange(0, text.length())), plain);
    const std::uint64_t n = text.length();
    for (std::uint64_t i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        // Up to five units, cut at the end: at n - 2 the length is 2, at n it is 0.
        const Range r = MakeRange(i, std::min<std::uint64_t>(5, n - i));
        EXPECT_EQ(getParagraphStart(text, i), getParagraphStart(plain, i));
        EXPECT_EQ(getNextParagraphBreakOffset(text, i), getNextParagraphBreakOffset(plain, i));
        EXPECT_EQ(extendRangeToPageStyleRangeBounderies(text, r), extendRangeToPageStyleRangeBounderies(plain, r));
        EXPECT_EQ(extendRangeToSectionBounderies(text, r), extendRangeToSectionBounderies(plain, r));
        EXPECT_EQ(scanForBreaksInRange(text, r), scanForBreaksInRange(plain, r));
        // At i == n no character stands at the offset, so the calls below are made for offsets
        // within the text.
        if (i == n) continue;
        EXPECT_EQ(getParagraphRangeAtOffset(text, i, false), getParagraphRangeAtOffset(plain, i, false));
        EXPECT_EQ(extendRangeToParagraphBounderies(text, r, true), extendRangeToParagraphBounderies(plain, r, true));
        // Both sides get the same attributed string for the attributes, so a difference can come
        // from reading the characters and from nothing else.
        EXPECT_EQ(getWordRangeAtOffset(text, i, &text, true), getWordRangeAtOffset(plain, i, &text, true));
        EXPECT_EQ(isSpellCheckedWord(text, r), isSpellCheckedWord(plain, r));
    }
}

}  // namespace

}  // namespace kavrit
