/*
 * Builds small tracked texts by hand and checks what the query functions report about them:
 * comment and revision locations, comment spans, revision marks, whether a text holds changes, and
 * where a position goes when it leaves inserted text. Apart from the value checks at the top, the
 * tests append runs of known length, so the expected ranges are character offsets that follow from
 * the strings. A text usually ends in kEOT, which takes up one position of its own. Changing the
 * length of an appended run therefore shifts the offsets expected after it. The fixture supplies
 * the authors and a shorthand for querying the main column.
 */
#include "model/strings/TQTrackChangesLocations.h"

#include "model/strings/tests/TrackChangesTestSupport.h"

#include "model/content/TQAttributesChange.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace trackchanges_test;

namespace {

// A run carries its comments as one set under kAnnotationsKey, so two overlapping comments need a
// run whose set holds both.
Ref<const Set> comments(std::initializer_list<Ref<const TQAnnotation>> annotations) {
    auto set = Set::make();
    for (const auto& a : annotations) set->addObject(a);
    return set;
}

// The original attributes are left empty because the tests in this suite only ask where a change
// is, not what it would restore.
Ref<const TQAttributesChange> characterChange(const Ref<const TQChangeAuthor>& who) {
    return TQCharacterAttributesChange::withOriginalFullAttributes(who, 1, Dictionary());
}

class TrackChangesLocations : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the character database is
    // ready before a text is built.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    TQAnnotationLocationArray collect(const Ref<AttributedString>& s, Range range) {
        return collectAnnotationLocationsInRange(s, range, TQDocumentPart::mainColumnPart(), nullptr);
    }
    // The range counts from the start of the text that holds the location. For a location in a
    // table cell that is the cell's text, not the body, so check inTableCell() along with it.
    static Range fineRange(const TQAnnotationLocation& l) { return l.documentTextRange()->fineRange(); }
    static Range rangeOf(const TQRevisionMarkRange& m) { return TQTextLocationRangeGetRange(m.textLocationRange()); }

    // GoogleTest makes a new fixture for each test, so these objects are shared within one test
    // only. Use the same member wherever two changes must count as one author's, since authors
    // compare by identity.
    Ref<const TQChangeAuthor> ann = author("Ann", 1);
    Ref<const TQChangeAuthor> bob = author("Bob", 2);
    Ref<const TQChangeAuthor> hiddenMarkup = author("Cy", 3, false);
};

// ---- Values

TEST_F(TrackChangesLocations, RevisionTypesOfKeys) {
    // No key in this table gives 2. A key that names an ordinary attribute instead of a change
    // gives -1, so a caller has to check for that before using the result as a type.
    const struct {
        QString key;
        int type;
    } cases[] = {
        {kCharacterInsertionKey, 0},     {kCharacterDeletionKey, 1},
        {kCharacterAttributesChange, 3}, {kParagraphAttributesChange, 4},
        {kListAttributesChange, 5},      {kSectionAttributesChange, 6},
        {kPageAttributesChange, 7},      {QStringLiteral("characterStyle"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQRevisionTypeValueForChangeAttributeKey(c.key), c.type) << c.key.toStdString();
}

TEST_F(TrackChangesLocations, LocationAndMarkEquality) {
    // Both locations share this range and the content object below, which leaves the unique ID, 7
    // against 8, as their only difference.
    const auto range = TQDocumentTextRange::plainRange(Range{2, 3});
    const auto content = text(QStringLiteral("note") + kEOT);
    const auto a = TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(range, ann, 5, content, 7);
    const auto b = TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(range, ann, 5, content, 8);
    EXPECT_TRUE(a->isEqual(*b)) << "the unique ID takes no part";
    // This changes b in place, so the order matters: the equality above holds only while neither
    // location has a point on the page.
    b->setLocationInPageDescentHeight(MakePoint(1, 2), 3);
    EXPECT_FALSE(a->isEqual(*b)) << "the point on the page does";
    EXPECT_EQ(b->annotationLocationWithNewLocation(range)->locationInPage(), Point{}) << "a copy starts without it";

    const auto r1 =
        TQAnnotationLocation::revisionAnnotaionLocationWithType(0, range, ann, 5, QStringLiteral("t"), false);
    // A second author object with the same name and number. Everything else matches r1, so the
    // inequality can come only from the author.
    const auto r2 = TQAnnotationLocation::revisionAnnotaionLocationWithType(0, range, author("Ann", 1), 5,
                                                                            QStringLiteral("t"), false);
    EXPECT_FALSE(r1->isEqual(*r2)) << "authors are compared by identity";
    EXPECT_FALSE(r1->isEqual(*a));

    const auto mark = TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
        TQTextLocationRangeMakeFromNSRange(Range{1, 2}), true);
    EXPECT_TRUE(mark->isEqual(*TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
        TQTextLocationRangeMakeFromNSRange(Range{1, 2}), true)));
    EXPECT_FALSE(mark->isEqual(*TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
        TQTextLocationRangeMakeFromNSRange(Range{1, 2}), false)));
    // Comparing with an object of another type has to give false, not fail.
    EXPECT_FALSE(mark->isEqual(*range));
}

// ---- Annotation locations

TEST_F(TrackChangesLocations, AReplacementOfOneAuthorIsOneLocation) {
    // Positions: < is 0, abc is 1 to 3, xyz is 4 to 6, > is 7 and kEOT is 8. The deletion touches
    // the insertion with nothing between them, which is what lets the two be read as a
    // replacement.
    const auto build = [](const Ref<const TQChangeAuthor>& deleter, const Ref<const TQChangeAuthor>& inserter) {
        auto s = text(QStringLiteral("<"));
        append(*s, QStringLiteral("abc"), one(kCharacterDeletionKey, deletionBy(deleter, true)));
        append(*s, QStringLiteral("xyz"), one(kCharacterInsertionKey, insertionBy(inserter, true)));
        append(*s, QStringLiteral(">") + kEOT);
        return s;
    };
    const auto same = build(ann, ann);
    const TQAnnotationLocationArray one = collect(same, Range{0, 8});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->revisionType(), TQRevisionTypeReplacement);
    // Three deleted and three inserted characters give one range of six, starting at the deletion.
    EXPECT_EQ(fineRange(*one[0]), (Range{1, 6}));
    EXPECT_EQ(one[0]->revisionDescription(), QStringLiteral("Replaced: abc | xyz"));
    EXPECT_EQ(one[0]->changeAuthor().get(), ann.get());
    // Offset 4 is the x, where the inserted half starts. Asked for directly, it yields no
    // location, which agrees with the single location collected above.
    EXPECT_FALSE(annotationLocationForInsertItemAtOffset(*same, 4, *TQDocumentTextRange::plainLocation(0)));

    // With two authors the same text is not joined: the deletion keeps 1 to 3 and the insertion
    // becomes a location of its own at 4.
    const TQAnnotationLocationArray two = collect(build(ann, bob), Range{0, 8});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->revisionType(), TQRevisionTypeDeletion);
    EXPECT_EQ(two[0]->revisionDescription(), QStringLiteral("Delete: abc"));
    EXPECT_EQ(two[1]->revisionType(), TQRevisionTypeInsertion);
    EXPECT_EQ(fineRange(*two[1]), (Range{4, 3}));
}

TEST_F(TrackChangesLocations, CommentsCountWhereTheyStart) {
    // The comment before covers 2 to 5 and inside covers 4 to 7, so they overlap on ef. Each is
    // split over two runs, and a collector that counted runs would report both twice.
    const auto before = makeAnnotation(11, text(QStringLiteral("early") + kEOT));
    const auto inside = makeAnnotation(12, text(QStringLiteral("late") + kEOT));
    auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("cd"), one(kAnnotationsKey, comments({before})));
    append(*s, QStringLiteral("ef"), one(kAnnotationsKey, comments({before, inside})));
    append(*s, QStringLiteral("gh"), one(kAnnotationsKey, comments({inside})));
    append(*s, QStringLiteral("ij") + kEOT);

    // The range covers 3 to 8. Position 2 already carries the first comment, so that comment began
    // earlier and is left out. The second starts at 4 and is reported with its full length.
    const TQAnnotationLocationArray from3 = collect(s, Range{3, 6});
    ASSERT_EQ(from3.size(), 1u) << "the comment on the character before the range gives none";
    EXPECT_EQ(from3[0]->annotationUniqueID(), 12u);
    EXPECT_EQ(fineRange(*from3[0]), (Range{4, 4}));
    EXPECT_EQ(from3[0]->locationType(), TQAnnotationLocationAnnotation);
    EXPECT_EQ(collect(s, Range{0, 8}).size(), 2u);
    // Position 7 still carries a comment but 8 and 9 do not. The range {0, 2} stops just short of
    // the first commented character at 2.
    EXPECT_TRUE(collect(s, Range{8, 2}).empty());
    EXPECT_TRUE(collect(s, Range{0, 2}).empty());
}

TEST_F(TrackChangesLocations, HiddenMarkupAndHiddenInsertions) {
    // Position 1 has both a hidden author's insertion and a comment, position 2 a hidden author's
    // attribute change, and position 3 a packed insertion by an author whose markup shows. Hiding
    // markup must drop the revision at 1 without losing the comment there.
    auto s = text(QStringLiteral("a"));
    append(*s, QStringLiteral("b"),
           attrs({{kCharacterInsertionKey, insertionBy(hiddenMarkup)},
                  {kAnnotationsKey, comments({makeAnnotation(5, text(kEOT))})}}));
    append(*s, QStringLiteral("c"), one(kCharacterAttributesChange, characterChange(hiddenMarkup)));
    const auto packed = makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, ann, 1.0, true,
                                                              text(QStringLiteral("stored")).get(), nullptr);
    append(*s, QString(QChar(TQPackedInsertionDeletionCharacter)), one(kCharacterInsertionKey, packed));
    append(*s, kEOT);
    const TQAnnotationLocationArray found = collect(s, Range{0, 4});
    ASSERT_EQ(found.size(), 2u) << "the comment, not the changes of an author whose markup is hidden";
    EXPECT_EQ(found[0]->locationType(), TQAnnotationLocationAnnotation);
    EXPECT_EQ(found[1]->revisionType(), TQRevisionTypeInsertion);
    EXPECT_TRUE(found[1]->revisionHidden());
    // The placeholder takes up one position in the text, yet the location is an empty range in
    // front of it. The description comes from the text stored in the record, not from the
    // placeholder character.
    EXPECT_EQ(fineRange(*found[1]), (Range{3, 0}));
    EXPECT_EQ(found[1]->revisionDescription(), QStringLiteral("Insert: stored"));
}

TEST_F(TrackChangesLocations, ChangesInATableCellAndOnTheTableCharacter) {
    auto cellText = text(QStringLiteral("c"));
    append(*cellText, QStringLiteral("in"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*cellText, kEOT);
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellText)});
    auto s = text(QStringLiteral("a"));
    append(*s, QString(QChar(TQTableCharacter)),
           attrs({{kInlineTableKey, table}, {kCharacterAttributesChange, characterChange(ann)}}));
    append(*s, QStringLiteral("b") + kEOT);
    // The range holds the table character alone, and the search still goes down into the table's
    // cells.
    const TQAnnotationLocationArray found = collect(s, Range{1, 1});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->revisionType(), TQRevisionTypeCharacterAttributes) << "the table's own character first";
    EXPECT_FALSE(found[0]->documentTextRange()->inTableCell());
    EXPECT_EQ(found[1]->revisionType(), TQRevisionTypeInsertion);
    EXPECT_TRUE(found[1]->documentTextRange()->inTableCell());
    // Offset 1 counts inside the cell, where in follows c. In the body, position 1 is the table
    // character itself.
    EXPECT_EQ(fineRange(*found[1]), (Range{1, 2}));
}

TEST_F(TrackChangesLocations, AnnotationLevels) {
    // Comment a covers 10 to 19 over three runs and b covers 12 to 14 inside it, so the three runs
    // of a have to be joined into {10, 10}.
    const auto a = makeAnnotation(21, text(kEOT));
    const auto b = makeAnnotation(22, text(kEOT));
    auto s = text(QString(10, QChar('.')));
    append(*s, QStringLiteral("AA"), one(kAnnotationsKey, comments({a})));
    append(*s, QStringLiteral("BBB"), one(kAnnotationsKey, comments({a, b})));
    append(*s, QStringLiteral("AAAAA"), one(kAnnotationsKey, comments({a})));
    append(*s, QString(10, QChar('.')) + kEOT);
    // The inner comment comes first because it ends at 15 while the outer one is still open. Spans
    // are listed as they close, not by where they start.
    EXPECT_EQ(collectAnnotationLevelInRange(*s, Range{0, 30}), (std::vector<Range>{{12, 3}, {10, 10}}));
    // The range ends after position 12 with both comments open. What is left of each is 10 to 12
    // for a and 12 alone for b.
    EXPECT_EQ(collectAnnotationLevelInRange(*s, Range{0, 13}), (std::vector<Range>{{10, 3}, {12, 1}}))
        << "clipped at the end, in the order first seen";
    EXPECT_TRUE(collectAnnotationLevelInRange(*s, Range{0, 10}).empty());
}

// ---- Revision marks

TEST_F(TrackChangesLocations, RevisionMarksMergeAndKeepTheStrongerOne) {
    // One insertion record and one change record are shared by the runs below. The differing
    // kCharacterMainSizeKey values only split the text into separate attribute runs, so that there
    // is something to merge.
    const auto inserted = insertionBy(ann);
    const auto change = characterChange(ann);
    auto s = text(QStringLiteral("."));
    append(*s, QStringLiteral("a"),
           attrs({{kCharacterInsertionKey, inserted}, {kCharacterMainSizeKey, Number::withInt(1)}}));
    append(*s, QStringLiteral("b"),
           attrs({{kCharacterInsertionKey, inserted}, {kCharacterMainSizeKey, Number::withInt(2)}}));
    // This character has both a strong and a weak change. It has to join the insertion's mark at 1
    // to 3 and not produce a weak mark of its own.
    append(*s, QStringLiteral("c"), attrs({{kCharacterInsertionKey, inserted}, {kCharacterAttributesChange, change}}));
    append(*s, QStringLiteral("."));
    append(*s, QStringLiteral("x"),
           attrs({{kCharacterAttributesChange, change}, {kCharacterMainSizeKey, Number::withInt(1)}}));
    append(*s, QStringLiteral("y"),
           attrs({{kCharacterAttributesChange, change}, {kCharacterMainSizeKey, Number::withInt(2)}}));
    append(*s, QStringLiteral("z"),
           attrs({{kCharacterAttributesChange, change},
                  {kParagraphAttributesChange,
                   TQParagraphAttributesChange::withOriginalFullAttributes(ann, 1, Dictionary())}}));
    append(*s, QStringLiteral("d"), one(kCharacterDeletionKey, deletionBy(ann)));
    append(*s, QStringLiteral("w"), one(kCharacterAttributesChange, change));
    append(*s, QStringLiteral(".") + kEOT);

    TQRevisionMarkRangeArray flat;
    // The flat pass appends to the array it is given. It already joins a, b and c into one strong
    // mark but leaves x, y and z apart: 1 + 3 + 1 + 1 = 6.
    flatCollectRevisionMarkRangesInRange(*s, Range{0, 11}, TQTextLocationMakePlain(0), flat);
    ASSERT_EQ(flat.size(), 6u) << "one strong insertion, three weak runs, a deletion, a weak run";
    EXPECT_EQ(rangeOf(*flat[0]), (Range{1, 3}));
    EXPECT_TRUE(flat[0]->strong());

    // The full pass also joins the three weak runs at 5, 6 and 7 into {5, 3}, which brings six
    // marks down to four.
    const TQRevisionMarkRangeArray marks = collectRevisionMarkRangesInRange(s, Range{0, 11}, nullptr);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(rangeOf(*marks[0]), (Range{1, 3}));
    EXPECT_EQ(rangeOf(*marks[1]), (Range{5, 3}));
    EXPECT_FALSE(marks[1]->strong());
    EXPECT_EQ(rangeOf(*marks[2]), (Range{8, 1}));
    EXPECT_TRUE(marks[2]->strong());
    EXPECT_EQ(rangeOf(*marks[3]), (Range{9, 1})) << "strong and weak side by side stay apart";
    EXPECT_TRUE(collectRevisionMarkRangesInRange(s, Range{10, 1}, nullptr).empty());
}

TEST_F(TrackChangesLocations, ChangesInATableGiveOneMarkOverTheTable) {
    // One cell has a weak change and the other a strong one. The single mark for the table must
    // come out strong, although the weak cell is met first.
    auto cellA = text(QStringLiteral("p"), one(kCharacterAttributesChange, characterChange(ann)));
    append(*cellA, kEOT);
    auto cellB = text(QStringLiteral("q"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*cellB, kEOT);
    auto table =
        makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cellA), makeRef<FakeCell>(cellB)});
    auto s = text(QStringLiteral("ab"));
    append(*s, QString(QChar(TQTableCharacter)), one(kInlineTableKey, table));
    append(*s, QStringLiteral("c") + kEOT);
    const TQRevisionMarkRangeArray marks = collectRevisionMarkRangesInRange(s, Range{0, 4}, nullptr);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(rangeOf(*marks[0]), (Range{2, 1}));
    // The mark lies on the table character in the body, not inside a cell, so it covers the table
    // as a whole.
    EXPECT_TRUE(TQTextLocationIsPlainLocation(marks[0]->textLocationRange().location));
    EXPECT_TRUE(marks[0]->strong());
}

TEST_F(TrackChangesLocations, TheProbeLooksIntoNestedTexts) {
    // The only change sits three levels down: the body holds a table, its cell holds a note, and
    // the note's text holds the deletion. The probe has to go through each level to find it.
    auto noteText = text(QStringLiteral("n"), one(kCharacterDeletionKey, deletionBy(ann)));
    append(*noteText, kEOT);
    auto cell = text(QStringLiteral("c"));
    append(*cell, QString(QChar(TQNoteCharacter)), one(kInlineNoteKey, makeRef<FakeNote>(noteText)));
    append(*cell, kEOT);
    auto inNote = text(QStringLiteral("a"));
    append(*inNote, QString(QChar(TQTableCharacter)),
           one(kInlineTableKey, makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell)})));
    append(*inNote, kEOT);
    EXPECT_TRUE(containsTrackedChanges(*inNote, false, false));

    auto header = text(QStringLiteral("h"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*header, kEOT);
    // The body has no change of its own; the insertion is only in the header text stored as an
    // attribute. It is missed with the arguments false, true and found with true, false.
    const auto inHeader = text(QStringLiteral("a") + kEOT, one(allHooterTextOverrideKeys()[2], header));
    EXPECT_FALSE(containsTrackedChanges(*inHeader, false, true));
    EXPECT_TRUE(containsTrackedChanges(*inHeader, true, false));
    // This text has length zero, without even a kEOT, so there is no first character whose
    // attributes could be read.
    EXPECT_FALSE(containsTrackedChanges(*text(QString()), true, true));
}

// ---- Leaving tracked text

TEST_F(TrackChangesLocations, PositionsLeaveTrackedText) {
    // Positions: dots at 0 to 19, the insertion at 20 to 29, dots at 30 to 32, the inserted note
    // character at 33.
    auto s = text(QString(20, QChar('.')));
    append(*s, QString(10, QChar('i')), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*s, QStringLiteral("..."));
    const auto note = makeRef<FakeNote>(text(QStringLiteral("note") + kEOT));
    append(*s, QString(QChar(TQNoteCharacter)),
           attrs({{kInlineNoteKey, note}, {kCharacterInsertionKey, insertionBy(bob)}}));
    append(*s, QStringLiteral("..") + kEOT);

    // The selection covers 25 to 32, so it starts inside the insertion and ends outside it. The
    // result is an empty range at 20, where the insertion begins; the selected length is not kept.
    const auto selection = TQDocumentTextRange::plainRange(Range{25, 8});
    const auto left = convertLocationByExitingInsertions(s, selection, true);
    EXPECT_EQ(left->fineRange(), (Range{20, 0}));
    EXPECT_TRUE(left->documentPart()->isMainColumn());
    // With the last argument false, or with a caret outside tracked text as below, the very same
    // object comes back. The pointer comparison checks that no equal copy is made.
    EXPECT_EQ(convertLocationByExitingInsertions(s, selection, false).get(), selection.get());
    const auto caret = TQDocumentTextRange::plainLocation(5);
    EXPECT_EQ(convertLocationByExitingInsertions(s, caret, true).get(), caret.get());

    const auto inNote = TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        TQDocumentPart::documentPartWithNote(note), Range{2, 0});
    // The note's own text is not tracked, but the character that anchors it at 33 is inserted. The
    // caret therefore leaves the note and lands in the main column in front of that character.
    const auto outOfNote = convertLocationByExitingInsertions(s, inNote, true);
    EXPECT_TRUE(outOfNote->documentPart()->isMainColumn());
    EXPECT_EQ(outOfNote->fineRange(), (Range{33, 0}));

    const auto header = TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
        TQDocumentPart::documentPartWithHooterTypeIndex(2, 0), Range{0, 0});
    // A position in a header goes to the zero range.
    EXPECT_TRUE(convertLocationByExitingInsertions(s, header, true)->isEqual(*TQDocumentTextRange::zeroRange()));
}

TEST_F(TrackChangesLocations, ACaretInAnInsertedTableLeavesTheTable) {
    auto table =
        makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(text(QStringLiteral("cell") + kEOT))});
    auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("x"), one(kCharacterInsertionKey, insertionBy(ann)));
    append(*s, QString(QChar(TQTableCharacter)),
           attrs({{kInlineTableKey, table}, {kCharacterInsertionKey, insertionBy(ann)}}));
    append(*s, QStringLiteral("c") + kEOT);
    // The caret is in the table at position 3, in cell 0, at offset 2 of its text.
    const auto inCell = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
        TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(3, 0, 2));
    const auto left = convertLocationByExitingInsertions(s, inCell, true);
    EXPECT_FALSE(left->inTableCell());
    // Leaving the table alone would give 3. The x at 2 is inserted as well, through a separate
    // insertionBy call, so the caret moves on to the start of the joined insertion.
    EXPECT_EQ(left->fineRange(), (Range{2, 0}));
}

}  // namespace

}  // namespace kavrit
