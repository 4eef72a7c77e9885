// The normalizing iterator: limits, surrogates, stripping and folding with the end of an
// expansion, the word, paragraph and text-end tests and the inline tests.

#include "find/TQNormalizingStringIterator.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Collects code points until the iterator returns 0, its sign for the end, so this suits texts
// without a zero character.
std::vector<std::uint32_t> deliver(TQNormalizingStringIterator& iterator, std::uint64_t from) {
    iterator.startIteratingAtOffset(from);
    std::vector<std::uint32_t> out;
    while (const std::uint32_t c = iterator.nextUnilong()) out.push_back(c);
    return out;
}

TEST(NormalizingStringIterator, ReadsOnlyInsideTheLimits) {
    const QString text = QStringLiteral("abcdef");
    // The limits 2,3 cover offsets 2 to 4, so "f" at 5 is not delivered although the string goes
    // on.
    TQNormalizingStringIterator iterator(text, nullptr, MakeRange(2, 3), false, false);
    EXPECT_EQ(deliver(iterator, 2), (std::vector<std::uint32_t>{'c', 'd', 'e'}));

    // A pair whose low half lies outside the limits is the lone high surrogate.
    const QString pair = QString::fromUtf16(u"x\U0001F600");
    // The pair occupies offsets 1 and 2, and these limits stop at 2, between its halves. The high
    // half is then delivered alone, and offset 2 counts as the end of the text, not as the middle
    // of a pair.
    TQNormalizingStringIterator cut(pair, nullptr, MakeRange(0, 2), false, false);
    EXPECT_EQ(deliver(cut, 0), (std::vector<std::uint32_t>{'x', 0xD83D}));
    TQNormalizingStringIterator whole(pair, nullptr, MakeRange(0, 3), false, false);
    EXPECT_EQ(deliver(whole, 0), (std::vector<std::uint32_t>{'x', 0x1F600}));
    EXPECT_TRUE(whole.offsetBetweenSurrogates(2));
    EXPECT_FALSE(cut.offsetBetweenSurrogates(2)) << "at the limits' end";
}

TEST(NormalizingStringIterator, StripsMarksAndFoldsCaseByExpansion) {
    struct Case {
        const char16_t* text;
        bool fold;
        std::vector<std::uint32_t> first;  // the code points of the first character
        // The offset in the source text, not a count of delivered code points: "e" with a separate
        // accent delivers one code point but ends at 2, because the stripped mark is passed as
        // well.
        std::uint64_t endAfterFirst;
        bool endOfExpansion;
    } cases[] = {
        {u"\u00E9x", false, {'e'}, 1, true},
        {u"e\u0301x", false, {'e'}, 2, true},
        {u"\u1E17x", false, {'e'}, 1, true},  // decomposes twice: e, macron, acute
        {u"\u00DFx", true, {'s'}, 1, false},  // folds to s, s: the first s is not the end
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The fourth argument switches case folding, the fifth the stripping of marks, which stays
        // on for the whole table.
        TQNormalizingStringIterator iterator(text, nullptr, MakeRange(0, text.size()), c.fold, true);
        iterator.startIteratingAtOffset(0);
        std::vector<std::uint32_t> first;
        // Reads a fixed number of code points instead of running to the end, so that iteration can
        // stop in the middle of an expansion. After one "s" of the folded sharp s, the offset is
        // already 1 but the second "s" is still to come, hence endOfExpansion is false.
        for (std::size_t i = 0; i < c.first.size(); ++i) first.push_back(iterator.nextUnilong());
        EXPECT_EQ(first, c.first) << text.toStdString();
        bool endOfExpansion = false;
        EXPECT_EQ(iterator.finishIterating(&endOfExpansion), c.endAfterFirst) << text.toStdString();
        EXPECT_EQ(endOfExpansion, c.endOfExpansion) << text.toStdString();
    }
    // Six characters fold to seven code points, so delivered positions and source offsets drift
    // apart after the sharp s.
    const QString strasse = QString::fromUtf16(u"Stra\u00DFe");
    TQNormalizingStringIterator folding(strasse, nullptr, MakeRange(0, strasse.size()), true, false);
    EXPECT_EQ(deliver(folding, 0), (std::vector<std::uint32_t>{'s', 't', 'r', 'a', 's', 's', 'e'}));
}

// Both sides of the apostrophe in "don't" (3 and 4) are inside the word, as are the places before
// a combining accent and after a soft hyphen. Digits followed by letters do split: "123abc" has a
// boundary at 3, where the default Unicode word rules have none. The start and end of the text are
// boundaries next to a letter.
TEST(NormalizingStringIterator, WordBoundaries) {
    struct Case {
        const char16_t* text;
        std::uint64_t offset;
        bool boundary;
    } cases[] = {
        {u"don't", 3, false},          {u"don't", 4, false},    {u"a. b", 2, true},     {u"123abc", 3, true},
        {u"123abc", 2, false},         {u"abc", 0, true},       {u"abc", 3, true},      {u"ab cd", 2, true},
        {u"\u05D0\"\u05D1", 1, false},  // a double quote inside a Hebrew abbreviation
        {u"\u05D0\"\u05D1", 2, false}, {u"a\u00ADb", 2, false}, {u"e\u0301", 1, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        TQNormalizingStringIterator iterator(text, nullptr, MakeRange(0, text.size()), false, false);
        EXPECT_EQ(iterator.offsetIsOnWordBoundary(c.offset), c.boundary) << text.toStdString() << " @" << c.offset;
    }
}

TEST(NormalizingStringIterator, ParagraphAndTextEnds) {
    // The break is at 2, "cd" at 3 and 4, the end-of-text character at 5, and the length is 6. A
    // paragraph starts after the break, at 3. The text ends both before the end-of-text character
    // and after it, but not at 4, where "d" still follows.
    const QString text = QStringLiteral("ab\rcd") + QChar(TQEndOfTextCharacter);
    TQNormalizingStringIterator iterator(text, nullptr, MakeRange(0, text.size()), false, false);
    EXPECT_TRUE(iterator.offsetIsOnParagraphBoundary(0));
    EXPECT_TRUE(iterator.offsetIsOnParagraphBoundary(3)) << "after the break";
    EXPECT_FALSE(iterator.offsetIsOnParagraphBoundary(1));
    EXPECT_TRUE(iterator.offsetIsOnParagraphBoundary(6));
    EXPECT_TRUE(iterator.offsetIsOnTextEnd(5)) << "the end-of-text character";
    EXPECT_TRUE(iterator.offsetIsOnTextEnd(6));
    EXPECT_FALSE(iterator.offsetIsOnTextEnd(4));
}

TEST(NormalizingStringIterator, InlinesStartWhereTheirObjectStarts) {
    const QString key = TQVariableLengthInlineTypeKey(TQVariableLengthInlineType::Citation);
    QString text = QStringLiteral("0123456789") + QString(4, QChar(TQCitationCharacter)) + QChar(TQBookmarkCharacter) +
                   QChar(TQBookmarkCharacter);
    AttributedString s(text);
    // The values are ordinary strings, so the matches below rest on the attribute and its extent,
    // not on a real citation or bookmark object.
    s.addAttributeValueRange(key, String::with(QStringLiteral("citation")), MakeRange(10, 4));
    s.addAttributeValueRange(kInlineBookmarkKey, String::with(QStringLiteral("bookmark")), MakeRange(14, 1));
    TQNormalizingStringIterator iterator(s.string(), &s, MakeRange(0, s.length()), false, false);
    // Gives the length of the whole inline, 4, but only from its first character: offset 11 lies
    // inside the same run and gives 0. At 10 the hyperlink type also gives 0, since the attribute
    // there is under the citation's key.
    EXPECT_EQ(iterator.matchVariableLengthInlineOfTypeAtOffset(TQVariableLengthInlineType::Citation, 10), 4u);
    EXPECT_EQ(iterator.matchVariableLengthInlineOfTypeAtOffset(TQVariableLengthInlineType::Citation, 11), 0u);
    EXPECT_EQ(iterator.matchVariableLengthInlineOfTypeAtOffset(TQVariableLengthInlineType::Hyperlink, 10), 0u);
    EXPECT_TRUE(iterator.matchBookmarkAtOffset(14));
    EXPECT_FALSE(iterator.matchBookmarkAtOffset(15)) << "a placeholder without its bookmark";

    // The bookmark character is still at 14, but without an attributed string there is no
    // attribute to confirm it, so it doesn't match.
    TQNormalizingStringIterator plain(s.string(), nullptr, MakeRange(0, s.length()), false, false);
    EXPECT_FALSE(plain.matchBookmarkAtOffset(14)) << "no attributed string";
}

}  // namespace

}  // namespace kavrit
