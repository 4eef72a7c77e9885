/*
 * Checks the search for annotations in attributed text: stepping from one to the next, listing
 * those that start at an offset, probing for any at all, picking the innermost, and cutting split
 * ones from a string's edges. Texts are built run by run, with a set of annotations in a run's
 * attributes and further texts nested in notes, table cells or a text box. Stepping keeps its
 * state in the caller: the call overwrites the range, which goes back in with the identifier found
 * last, a loop that allComments wraps.
 */
#include "model/strings/TQAnnotationSearch.h"

#include "model/strings/TQDocumentWalk.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQAnnotation.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

using DTR = TQDocumentTextRange;

Ref<const TQAnnotation> comment(std::uint64_t id) { return makeAnnotation(id, text(QStringLiteral("c") + kEOT)); }

// The annotations go into a Set, so their order in the list means nothing: {c7, c3} is still found
// as 3, then 7.
Ref<const Dictionary> commented(std::initializer_list<Ref<const TQAnnotation>> comments,
                                std::initializer_list<Dictionary::Entry> more = {}) {
    auto set = makeRef<Set>();
    for (const auto& c : comments) set->addObject(c);
    auto d = makeRef<Dictionary>(more);
    d->setObjectForKey(set, kAnnotationsKey);
    return d;
}

// Identifiers found from the start, one call after the other, with the part type of each.
std::vector<std::pair<std::uint64_t, int>> allComments(const AttributedString& main) {
    std::vector<std::pair<std::uint64_t, int>> found;
    Ref<const DTR> range = DTR::zeroRange();
    std::uint64_t id = 0;
    while (auto annotation = findNextAnnotation(main, range, id)) {
        found.emplace_back(annotation->annotationID(), range->documentPart()->type());
        id = annotation->annotationID();
        // Stops at 21 entries, so a search that fails to move on ends in a failed comparison and
        // not in an endless loop.
        if (found.size() > 20) break;
    }
    return found;
}

TEST(AnnotationSearch, OneOffsetByIdentifierThenOn) {
    const auto c3 = comment(3), c7 = comment(7), c9 = comment(9);
    auto s = text(QStringLiteral("hello"));
    append(*s, QStringLiteral("wo"), commented({c7, c3}));
    append(*s, QStringLiteral("rl"), commented({c9}));
    append(*s, kEOT);
    // Offset 5 is exactly where the first commented run starts: hello covers 0 to 4, wo 5 and 6,
    // rl 7 and 8.
    Ref<const DTR> range = DTR::plainLocation(5);
    EXPECT_EQ(findNextAnnotation(*s, range, 0).get(), c3.get());
    EXPECT_EQ(range->fineRange(), (Range{5, 2}));
    // 3 and 7 start at the same offset, so the range alone can't tell them apart; the identifier
    // passed in moves the search on.
    EXPECT_EQ(findNextAnnotation(*s, range, 3).get(), c7.get());
    EXPECT_EQ(findNextAnnotation(*s, range, 7).get(), c9.get());
    EXPECT_EQ(range->fineRange(), (Range{7, 2}));
    // When nothing is left the call returns null and also clears the range, so the range must not
    // be read after the last hit.
    EXPECT_FALSE(findNextAnnotation(*s, range, 9));
    EXPECT_FALSE(range);

    // Starting inside a comment does not find it.
    Ref<const DTR> inside = DTR::plainLocation(6);
    EXPECT_EQ(findNextAnnotation(*s, inside, 0).get(), c9.get());

    const auto starting = annotationsStartingAtOffset(*s, 5);
    ASSERT_EQ(starting.size(), 2u);
    EXPECT_EQ(starting[0].get(), c3.get());
    EXPECT_TRUE(annotationsStartingAtOffset(*s, 6).empty());
}

TEST(AnnotationSearch, NotesAndTablesInDocumentOrder) {
    auto noteText = text(QStringLiteral("n"), commented({comment(5)}));
    append(*noteText, kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    auto cell2 = text(QStringLiteral("z"), commented({comment(12)}));
    append(*cell2, kEOT);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
        makeRef<FakeCell>(text(QStringLiteral("x") + kEOT, commented({comment(11)}))),
        makeRef<FakeCell>(text(QStringLiteral("y") + kEOT)), makeRef<FakeCell>(cell2)});

    auto main = text(QStringLiteral("ab"));
    append(*main, QString(QChar(TQNoteCharacter)), commented({comment(4)}, {{kInlineNoteKey, note}}));
    append(*main, QStringLiteral("c"), commented({comment(6)}));
    append(*main, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*main, QStringLiteral("d"), commented({comment(2)}));
    append(*main, kEOT);

    // The order follows the position in the document, not the identifier: 2 comes last because it
    // sits on d, behind the table. Comments in cells are reported with the main column's part
    // type, and the cell without a comment between 11 and 12 adds nothing.
    const std::vector<std::pair<std::uint64_t, int>> expected{{4, kDP_MainColumn},  {5, kDP_Note},
                                                              {6, kDP_MainColumn},  {11, kDP_MainColumn},
                                                              {12, kDP_MainColumn}, {2, kDP_MainColumn}};
    EXPECT_EQ(allComments(*main), expected);
    EXPECT_TRUE(probeForAnnotations(*main));
}

// A comment that runs over a note's character is found once, before the note's text, and the
// search goes on behind the note.
TEST(AnnotationSearch, ACommentOverANoteComesBeforeTheNoteText) {
    auto noteText = text(QStringLiteral("n"), commented({comment(5)}));
    append(*noteText, kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    const auto over = comment(8);
    auto main = text(QStringLiteral("ab"), commented({over}));
    // The same annotation object sits on three runs and covers offsets 0 to 4 without a gap. Found
    // at 0, it must not be reported again at 2 or 3.
    append(*main, QString(QChar(TQNoteCharacter)), commented({over}, {{kInlineNoteKey, note}}));
    append(*main, QStringLiteral("cd"), commented({over}));
    append(*main, QStringLiteral("e"), commented({comment(3)}));
    append(*main, kEOT);
    const std::vector<std::pair<std::uint64_t, int>> expected{{8, kDP_MainColumn}, {5, kDP_Note}, {3, kDP_MainColumn}};
    EXPECT_EQ(allComments(*main), expected);
}

TEST(AnnotationSearch, ProbeReachesOnlyMainTextTablesAndNotes) {
    auto boxText = text(QStringLiteral("b"), commented({comment(1)}));
    append(*boxText, kEOT);
    const auto box = makeRef<FakeTextBox>(boxText);
    auto main = text(QStringLiteral("a"));
    append(*main, QString(QChar(TQGraphicObjectCharacter)), attrs({{kInlineElementObjectKey, box}}));
    append(*main, kEOT);
    // Comment 1 lives in the text box's own string, which the probe does not enter.
    EXPECT_FALSE(probeForAnnotations(*main));
    EXPECT_FALSE(probeForAnnotations(*text(kEOT)));

    // Index 1 is the graphic character in the main text. Once that character itself carries an
    // annotation, the probe says yes.
    main->addAttributeValueRange(kAnnotationsKey, commented({comment(2)})->objectForKey(kAnnotationsKey), Range{1, 1});
    EXPECT_TRUE(probeForAnnotations(*main));
}

TEST(AnnotationSearch, MostRelevantIsTheInnermost) {
    const auto outer = comment(1), inner = comment(2);
    auto s = text(QString(40, QLatin1Char('a')), commented({outer}));
    append(*s, QString(10, QLatin1Char('b')), commented({outer, inner}));
    append(*s, QString(50, QLatin1Char('c')), commented({outer}));
    append(*s, kEOT);
    // The outer comment covers 0 to 99, the inner one 40 to 49. Offset 45 lies in both, 60 in the
    // outer alone, and 100 is the closing character with no comment.
    EXPECT_EQ(getMostRelevantAnnotationForOffset(*s, 45).get(), inner.get());
    EXPECT_EQ(getMostRelevantAnnotationForOffset(*s, 60).get(), outer.get());
    EXPECT_FALSE(getMostRelevantAnnotationForOffset(*s, 100));
}

TEST(AnnotationSearch, SplitCommentsAreCutAtTheEdgesOnly) {
    const auto cut = comment(1), whole = comment(2);
    auto s = text(QStringLiteral("ab"), commented({cut}));
    append(*s, QStringLiteral("cd"), commented({whole}));
    const Ref<const AttributedString> copy = s;
    // With nothing to cut, the same object comes back and no duplicate is made. That also holds
    // for whole in the start list, since it begins at offset 2.
    EXPECT_EQ(stringByRemovingSplitAnnotationsAtStartEnd(copy, {}, {}).get(), copy.get());
    EXPECT_EQ(stringByRemovingSplitAnnotationsAtStartEnd(copy, {whole}, {}).get(), copy.get());

    const auto result = stringByRemovingSplitAnnotationsAtStartEnd(copy, {cut}, {});
    ASSERT_NE(result.get(), copy.get());
    EXPECT_FALSE(result->attributeAtIndex(kAnnotationsKey, 0));
    EXPECT_FALSE(result->attributeAtIndex(kAnnotationsKey, 1));
    EXPECT_TRUE(result->attributeAtIndex(kAnnotationsKey, 2));
    EXPECT_TRUE(copy->attributeAtIndex(kAnnotationsKey, 0));
}

TEST(AnnotationSearch, IndexMarksAndStoryPointsThroughTheWalk) {
    const ObjectRef mark = Number::withInt(1);
    auto cell = text(QStringLiteral("x"));
    append(*cell, QString(QChar(TQIndexMarkCharacter)), attrs({{kInlineIndexMarkKey, mark}}));
    append(*cell, kEOT);
    const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell)});
    auto main = text(QStringLiteral("a"), commented({comment(1)}));
    append(*main, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*main, kEOT);
    const Ref<const AttributedString> top = main;

    // The search starts in the main text and goes down into the table's cell by itself.
    const auto found = findNextIndexMarkStartingAt(top, *DTR::zeroRange());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->inTableCell());
    EXPECT_EQ(found->inlineType(), TQInlineLocationType::IndexMark);
    // Going on from the end of the hit finds no second mark, and the story-point search passes
    // over the index mark.
    EXPECT_FALSE(findNextIndexMarkStartingAt(top, *found->endLocation()));
    EXPECT_FALSE(findNextStoryPointStartingAt(top, *DTR::zeroRange()));
}

}  // namespace

}  // namespace kavrit
