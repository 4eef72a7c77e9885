/*
 * Checks where carets, ranges and deletions may stop in text that has placeholders occupying
 * several characters, surrogate pairs, paragraph breaks and an end-of-text character. Each test
 * lays out a short string at known offsets and compares the ranges or edges returned for chosen
 * positions. Beyond single inlines, the same idea is applied to larger extents: the section under
 * a heading, runs of one key, neighbouring changes by one author, the reach of an annotation, and
 * tagged sections.
 */
#include "model/strings/TQSABounderies.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

QString chars(char16_t c, int n = 1) { return QString(n, QChar(c)); }

// The table has no cells; the identification is the one property these tests depend on.
Ref<const TQTable> table(std::uint64_t identification) {
    return makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{}, identification);
}

class InlineBoundaries : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, ahead of any string being built.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(InlineBoundaries, ATableIsTheRowGroupsOfOneIdentification) {
    // "a", a table of three row groups (each its own object, one identification), a second table,
    // "b" and the end of text.
    auto s = text(QStringLiteral("a"));
    // Offsets: "a" is 0, the row groups 1 to 3, the second table 4, "b" 5 and the end of text 6. A
    // new table object is made on every turn, so comparing pointers would give three tables of
    // length 1.
    for (int i = 0; i < 3; ++i) append(*s, chars(TQTableCharacter), attrs({{kInlineTableKey, table(700)}}));
    append(*s, chars(TQTableCharacter), attrs({{kInlineTableKey, table(701)}}));
    append(*s, QStringLiteral("b") + kEOT);
    for (std::uint64_t offset : {1, 2, 3}) EXPECT_EQ(getTableRangeAtOffset(*s, offset), MakeRange(1, 3)) << offset;
    EXPECT_EQ(getTableRangeAtOffset(*s, 4), MakeRange(4, 1));
    // Off any table the answer is an empty range at the offset, not a not-found range.
    EXPECT_EQ(getTableRangeAtOffset(*s, 0), MakeRange(0, 0));
    // Quanta: the whole table, forwards and backwards; a caret inside goes to the nearer end.
    EXPECT_EQ(getQuantizedRangeForOffsetForward(*s, 1, true), MakeRange(1, 3));
    // Backwards from 4 means the quantum that ends there, so the first table is returned and not
    // the one that starts at 4.
    EXPECT_EQ(getQuantizedRangeForOffsetForward(*s, 4, false), MakeRange(1, 3));
    EXPECT_EQ(quantizeCharacterOffsetToRange(*s, 2), MakeRange(1, 3));
    // Offset 1 already is a boundary and gives an empty range; offset 2 lies inside and gives the
    // whole table.
    EXPECT_EQ(quantizeCharacterOffsetToRange(*s, 1), MakeRange(1, 0));
    // Offset 2 is one step from the table's start at 1 and two from its end at 4, so the caret
    // moves to the start.
    const auto edge = quantizeCharacterEdgeDontTrailParagraphEnd(*s, TQCharacterEdgeMake(2, true), false);
    EXPECT_TRUE(TQCharacterEdgesEqual(edge, TQCharacterEdgeMake(1, true)));
    // A range that covers the middle row group alone grows to all three.
    EXPECT_EQ(quantizeRange(*s, MakeRange(2, 1)), MakeRange(1, 3));
}

// An edge names a position between characters: leading means the start of the character after it,
// trailing the end of the character before it. A caret moved to the start of an inline becomes a
// leading edge there, and one moved to its end becomes a trailing edge.
TEST_F(InlineBoundaries, CaretEdges) {
    // "x", a citation of five characters, "y", a hyperlink of four, a paragraph break, a
    // surrogate pair and the end of text.
    auto s = text(QStringLiteral("x"));
    append(*s, chars(TQCitationCharacter, 5),
           attrs({{kInlineExternalCitationKey, makeCitation(text(QStringLiteral("cite")))}}));
    append(*s, QStringLiteral("y"));
    append(*s, chars(TQHyperlinkCharacter, 4), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("abc"))}}));
    append(*s, QStringLiteral("\r") + QString::fromUtf16(u"\U0001D400") + kEOT);
    // "x" is 0, the citation 1 to 5, "y" 6, the link 7 to 10, the break 11, the pair 12 and 13,
    // and the end of text 14.
    ASSERT_EQ(s->length(), 15u);
    struct Case {
        std::uint64_t offset;
        bool leading, dontTrail;
        TQCharacterEdge expected;
    };
    // In the citation, 3 is nearer to 1 and 4 is nearer to 6. In the middle of an inline the edge
    // decides: 9, leading, goes on to 11; 13 goes to 14 when leading and back to 12 when trailing.
    // With dontTrail an edge behind the break at 11 moves in front of it, and without it the edge
    // stays at 12. The position after the end of text, 15, moves back to 14 either way.
    const Case cases[] = {
        {2, false, false, {1, true}},    {3, true, false, {1, true}},    {4, true, false, {6, false}},
        {5, false, false, {6, false}},   {1, true, false, {1, true}},    {6, false, false, {6, false}},
        {9, true, false, {11, false}},   {8, true, false, {7, true}},    {12, false, true, {11, true}},
        {12, false, false, {12, false}}, {13, true, false, {14, false}}, {13, false, false, {12, true}},
        {15, false, false, {14, true}},  {0, false, true, {0, false}},
    };
    for (const Case& c : cases) {
        const auto edge =
            quantizeCharacterEdgeDontTrailParagraphEnd(*s, TQCharacterEdgeMake(c.offset, c.leading), c.dontTrail);
        EXPECT_TRUE(TQCharacterEdgesEqual(edge, c.expected))
            << c.offset << (c.leading ? " leading" : " trailing") << " -> " << edge.fOffset
            << (edge.fLeadingEdge ? " leading" : " trailing");
    }
    // With nothing but the end of text, the only place left for the caret is in front of it.
    EXPECT_TRUE(TQCharacterEdgesEqual(
        quantizeCharacterEdgeDontTrailParagraphEnd(*text(kEOT), TQCharacterEdgeMake(1, false), false),
        TQCharacterEdgeMake(0, true)));
}

TEST_F(InlineBoundaries, QuantaAroundTheEndAndSurrogates) {
    const auto s = text(QStringLiteral("ab") + QString::fromUtf16(u"\U0001D400") + kEOT);  // a b hi lo EOT
    struct Case {
        std::uint64_t offset;
        bool forward;
        Range expected;
    };
    // Forwards from 3 starts inside the pair and takes just the low half, while backwards from 4
    // takes both halves. The end of text is no quantum, so forwards from 4 is empty, as is
    // backwards from 0.
    const Case cases[] = {
        {0, true, {0, 1}},  {2, true, {2, 2}},  {3, true, {3, 1}},  {4, true, {4, 0}},
        {4, false, {2, 2}}, {1, false, {0, 1}}, {0, false, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getQuantizedRangeForOffsetForward(*s, c.offset, c.forward), c.expected)
            << c.offset << (c.forward ? " forward" : " backward");
    EXPECT_EQ(quantizeCharacterOffsetToRange(*s, 3), MakeRange(2, 2));
    EXPECT_EQ(quantizeCharacterOffsetToRange(*s, 2), MakeRange(2, 0));
    EXPECT_EQ(quantizeRange(*s, MakeRange(2, 1)), MakeRange(2, 2));
    // An empty range on a boundary stays empty; quantizing must not turn a caret into a selection.
    EXPECT_EQ(quantizeRange(*s, MakeRange(1, 0)), MakeRange(1, 0));
}

TEST_F(InlineBoundaries, AutotitleSections) {
    const auto heading = [](std::int64_t level) {
        return attrs({{kInlineAutotitleKey,
                       makeAutotitle(text(QStringLiteral("T") + kEOT), TQAutotitleFlowSpecsMake(level, 0))}});
    };
    // The figure's first number is 1, like a level-1 heading, but its second is 2 where headings
    // have 0. It must not end a heading's section.
    const auto figure =
        attrs({{kInlineAutotitleKey, makeAutotitle(text(QStringLiteral("F") + kEOT), TQAutotitleFlowSpecsMake(1, 2))}});
    // 0 H1 "ab" H2 "cd" F "ef" H1 "gh" H0 "ij"
    auto s = text(QString());
    const auto add = [&](const QString& part, Ref<const Dictionary> a = {}) { append(*s, part, a); };
    // Headings of two characters make sure that a section starts after the whole placeholder run.
    // The resulting offsets are 0 H1, 2 "ab", 4 H2, 6 "cd", 8 F, 9 "ef", 11 H1, 13 "gh", 15 H0, 16
    // "ij" and 18 the end of text.
    add(chars(TQAutotitleCharacter, 2), heading(1));
    add(QStringLiteral("ab"));
    add(chars(TQAutotitleCharacter, 2), heading(2));
    add(QStringLiteral("cd"));
    add(chars(TQAutotitleCharacter), figure);
    add(QStringLiteral("ef"));
    add(chars(TQAutotitleCharacter, 2), heading(1));
    add(QStringLiteral("gh"));
    add(chars(TQAutotitleCharacter), heading(0));
    add(QStringLiteral("ij") + kEOT);
    // Under the first level-1 heading: across the level-2 heading, to the next level-1 one.
    EXPECT_EQ(rangeOfAutotitleSectionAtOffset(*s, 3), MakeRange(2, 9));
    // Under the level-2 heading, past the figure: to the next level-1 heading.
    EXPECT_EQ(rangeOfAutotitleSectionAtOffset(*s, 9), MakeRange(6, 5));
    // The level-0 heading at 15 ends a level-1 section, since a section runs to the next heading
    // whose level is the same or lower in number.
    EXPECT_EQ(rangeOfAutotitleSectionAtOffset(*s, 14), MakeRange(13, 2));
    // No heading follows, so the section runs to the end of the string and includes the end of
    // text.
    EXPECT_EQ(rangeOfAutotitleSectionAtOffset(*s, 16), MakeRange(16, 3));
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(*s, 3, false), 4u);
    // Searching backwards from 3 gives 0, the first character of the heading, not 1, its last.
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(*s, 3, true), 0u);
    EXPECT_EQ(nextAutotitleFromOffsetBackWards(*s, 17, false), kNotFound);
}

TEST_F(InlineBoundaries, RunsOfAKeyAndOfOneAuthorsChanges) {
    // "a" [link 1: 2] [link 2: 2] "b" EOT
    auto s = text(QStringLiteral("a"));
    append(*s, chars(TQHyperlinkCharacter, 2), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("1"))}}));
    append(*s, chars(TQHyperlinkCharacter, 2), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("2"))}}));
    append(*s, QStringLiteral("b") + kEOT);
    // The two links have different values but the same key, and they touch, so they count as one
    // run from 1 to 5. A caret at 3, between them, is inside that run.
    EXPECT_EQ(quantizeRangeToBounderiesOfKey(*s, MakeRange(3, 0), kHyperlinkKey), MakeRange(1, 4));
    // The start at 0 lies outside the run and stays; the end at 2 lies inside and is carried to 5.
    EXPECT_EQ(quantizeRangeToBounderiesOfKey(*s, MakeRange(0, 2), kHyperlinkKey), MakeRange(0, 5));
    EXPECT_EQ(quantizeRangeToBounderiesOfKey(*s, MakeRange(1, 0), kHyperlinkKey), MakeRange(1, 0));

    const auto ann = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    // A separate object with the same values, to show that authors are compared by content.
    const auto annAgain = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    const auto bob = makeRef<TQChangeAuthor>(QStringLiteral("Bob"), nullptr, 2, true);
    const auto inserted = [](const Ref<const TQChangeAuthor>& who, double time) {
        return attrs(
            {{kCharacterInsertionKey, makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, who, time)}});
    };
    // "x" [Ann 1: "ab"] [Ann 2: "cd"] [equal author: "e"] [Bob: "fg"] EOT
    auto t = text(QStringLiteral("x"));
    append(*t, QStringLiteral("ab"), inserted(ann, 1));
    append(*t, QStringLiteral("cd"), inserted(ann, 2));
    append(*t, QStringLiteral("e"), inserted(annAgain, 3));
    append(*t, QStringLiteral("fg"), inserted(bob, 4));
    append(*t, kEOT);
    // Ann's changes differ in time but join into 1 to 6, including the "e" of the equal author.
    // Bob's "fg" stops the extension.
    EXPECT_EQ(externCharacterInsertionDeletionKeyExtendBackExtendForward(*t, MakeRange(3, 1), kCharacterInsertionKey,
                                                                         true, true),
              MakeRange(1, 5));
    EXPECT_EQ(externCharacterInsertionDeletionKeyExtendBackExtendForward(*t, MakeRange(3, 1), kCharacterInsertionKey,
                                                                         false, true),
              MakeRange(3, 3));
    const LogCapture log;
    // The "x" has no insertion, so the range comes back as it went in and the failure is logged.
    EXPECT_EQ(externCharacterInsertionDeletionKeyExtendBackExtendForward(*t, MakeRange(0, 1), kCharacterInsertionKey,
                                                                         true, true),
              MakeRange(0, 1));
    EXPECT_EQ(log.messages(),
              QStringList{
                  QStringLiteral("extendChangeRange:key:extendBack:extendForward: no change found in original range")});
}

TEST_F(InlineBoundaries, AnnotationExtentsAndSectionTags) {
    const auto seven = makeAnnotation(7, text(kEOT));
    const auto nine = makeAnnotation(9, text(kEOT));
    auto s = text(QStringLiteral("a"));
    append(*s, QStringLiteral("bc"), attrs({{kAnnotationsKey, makeRef<Set>(Set{seven})}}));
    // The "d" belongs to both annotations, so an extent has to be found by asking each set for the
    // annotation, not by looking for equal sets.
    append(*s, QStringLiteral("d"), attrs({{kAnnotationsKey, makeRef<Set>(Set{seven, nine})}}));
    append(*s, QStringLiteral("e") + kEOT, attrs({{kAnnotationsKey, makeRef<Set>(Set{nine})}}));
    EXPECT_EQ(rangeOfAnnotationAtOffset(*s, *seven, 3), MakeRange(1, 3));
    // The extent of 9 is 3 to 6 and takes in the end of text, which carries the annotation too.
    EXPECT_EQ(rangeOfAnnotationWithIDAtOffset(*s, 9, 3), MakeRange(3, 3));
    EXPECT_EQ(rangeOfAnnotationAtOffset(*s, *nine, 1), NotFoundRange());
    EXPECT_EQ(rangeOfAnnotationWithIDAtOffset(*s, 8, 3), NotFoundRange());

    const auto tagged = attrs({{kSectionTagKey, String::with(TQBibliographySectionTag)}});
    auto sections = text(QStringLiteral("a") + chars(TQSectionBreakCharacter));
    append(*sections, QStringLiteral("b") + chars(TQSectionBreakCharacter), tagged);
    append(*sections, QStringLiteral("c") + chars(TQSectionBreakCharacter), tagged);
    append(*sections, kEOT, tagged);
    // The tag lies on everything from 2 on, yet the range stops after the break at 3: a section is
    // bounded by its break, not by the run of the attribute.
    EXPECT_EQ(rangeOfSectionWithTag(*sections, TQBibliographySectionTag), MakeRange(2, 2));
    // Verifying changes the string. The first section keeps its tag and any later characters lose
    // theirs, which the loop checks from 4 on.
    EXPECT_EQ(verifySectionTagUniqueness(*sections, TQBibliographySectionTag), MakeRange(2, 2));
    for (std::uint64_t i = 4; i < sections->length(); ++i)
        EXPECT_FALSE(sections->attributeAtIndex(kSectionTagKey, i)) << i;
    EXPECT_TRUE(sections->attributeAtIndex(kSectionTagKey, 3));
    EXPECT_EQ(rangeOfSectionWithTag(*sections, QStringLiteral("other")), NotFoundRange());
}

}  // namespace

}  // namespace kavrit
