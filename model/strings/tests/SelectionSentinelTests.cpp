/*
 * Writes a selection into a copy of a text as sentinel characters, then scans that copy to recover
 * the range and the document part. A sentinel is recognised by its character together with the
 * kSelectionSentinelKey attribute, so the same characters in ordinary text survive the scan.
 * Inserting leaves the given text, its cells and its notes as they were; the scan edits the string
 * it gets, so a test must look at the inserted sentinels before scanning. Document supplies a
 * fresh text with a table and a note for these round trips.
 */
#include "model/strings/TQSASelectionSentinel.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQNoteStream.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

QString ch(char16_t c) { return QString(QChar(c)); }
// An anchor and an end enclose a selection with a length; an empty selection is a single insertion
// point instead. The count of added characters is therefore 2 or 1.
const QString kAnchor = ch(TQSelectionAnchorCharacter);
const QString kEnd = ch(TQSelectionEndCharacter);
const QString kPoint = ch(TQSelectionInsertionPointCharacter);

Ref<AttributedString> modelText(const QString& s) { return AttributedString::make(s + kEOT); }

// Tests just for the attribute's presence, whatever its value.
bool marked(const AttributedString& s, std::uint64_t i) { return bool(s.attributeAtIndex(kSelectionSentinelKey, i)); }

// 20 letters, a table at 20 (cell 0 "cell text", cell 1 "y"), a note at 21, end of text.
struct Document {
    // Member order matters: note is built from noteText and table from cell0, and members are
    // initialised in the order they are declared. Keeping the two strings as members lets a test
    // check that the live contents didn't change.
    Ref<AttributedString> cell0 = modelText(QStringLiteral("cell text"));
    Ref<AttributedString> noteText = modelText(QStringLiteral("note text"));
    Ref<const TQNote> note =
        makeRef<TQNote>(*noteText, makeRef<TQNoteStream>(QStringLiteral("Footnotes"),
                                                         TQNoteStream::uniqueIdentification(), nullptr, QString(), 1));
    Ref<const TQTable> table = makeRef<FakeTable>(
        std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell0), makeRef<FakeCell>(modelText("y"))});
    Ref<AttributedString> s = text(QStringLiteral("abcdefghijklmnopqrst"));
    // The table character lands at 20, the note character at 21 and the end of text at 22, for a
    // length of 23. The attribute carries the object; the character just holds its place.
    Document() {
        append(*s, ch(TQTableCharacter), attrs({{kInlineTableKey, table}}));
        append(*s, ch(TQNoteCharacter), attrs({{kInlineNoteKey, note}}));
        append(*s, kEOT);
    }
};

}  // namespace

TEST(SelectionSentinels, MainTextRangesAndInsertionPointsRoundTrip) {
    struct Case {
        std::uint64_t location, length;
        std::vector<std::pair<std::uint64_t, QString>> expected;
    };
    // The indexes are those in the marked copy. For {10, 5} the anchor goes in at 10 and moves the
    // five letters to 11 through 15, so the end stands at 16. For {0, 20} the end stands at 21,
    // right before the table, which has moved to 22.
    const Case cases[] = {
        {10, 5, {{10, kAnchor}, {16, kEnd}}},
        {0, 0, {{0, kPoint}}},
        {0, 20, {{0, kAnchor}, {21, kEnd}}},
    };
    for (const Case& c : cases) {
        Document d;
        const QString before = d.s->string();
        const TQTextLocationRange range = TQTextLocationRangeMake(c.length, TQTextLocationMakePlain(c.location));
        const Ref<AttributedString> saved = attributedStringByInsertingSelectionSentinels(*d.s, range, nullptr);
        EXPECT_EQ(d.s->string(), before) << "the live text is never changed";
        // Asserted before the loop indexes into the copy: 23 characters become 25 for a range and
        // 24 for an insertion point.
        ASSERT_EQ(saved->length(), d.s->length() + c.expected.size());
        for (const auto& [index, sentinel] : c.expected) {
            EXPECT_EQ(saved->string().mid(qsizetype(index), 1), sentinel) << c.location << "+" << c.length;
            EXPECT_TRUE(marked(*saved, index));
        }
        TQTextLocationRange back = TQTextLocationRangeMakeEmpty();
        Ref<const TQDocumentPart> part;
        EXPECT_TRUE(scanAndRemoveSentinelsToTextLocationRange(saved, &back, &part, true));
        // The range found must be in offsets of the text without sentinels: anchor at 10 and end
        // at 16 give location 10 and length 5, not 6.
        EXPECT_TRUE(TQTextLocationRangesEqual(back, range)) << TQTextLocationDescription(back.location).toStdString();
        EXPECT_TRUE(part->isMainColumn());
        EXPECT_EQ(saved->string(), before);
    }
}

TEST(SelectionSentinels, SentinelTakesTheAttributesOfTheCharacterAtItsPlace) {
    const auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("c"), attrs({{QStringLiteral("k"), box(QStringLiteral("v"))}}));
    // The sentinel goes in before "c" and takes k from it, so both index 2 and the moved "c" at 3
    // carry the attribute.
    insertSentinelAtIndex(*s, TQSelectionInsertionPointCharacter, 2);
    EXPECT_EQ(s->string(), QStringLiteral("ab") + kPoint + QStringLiteral("c"));
    EXPECT_TRUE(s->attributeAtIndex(QStringLiteral("k"), 2));
    EXPECT_TRUE(marked(*s, 2));
    insertSentinelAtIndex(*s, TQSelectionInsertionPointCharacter, 9);
    EXPECT_EQ(s->length(), 4u) << "past the end changes nothing";

    // Before a table: the sentinel is not part of it.
    Document d;
    // Taking over the attributes must stop at the inline object: a sentinel carrying the table
    // would look like part of it. The table keeps its object and moves to 21.
    insertSentinelAtIndex(*d.s, TQSelectionInsertionPointCharacter, 20);
    EXPECT_FALSE(d.s->attributeAtIndex(kInlineTableKey, 20));
    EXPECT_EQ(d.s->attributeAtIndex(kInlineTableKey, 21).get(), d.table.get());
}

TEST(SelectionSentinels, SelectionInACellIsMarkedInACopyOfTheTable) {
    Document d;
    const TQTextLocationRange range = TQTextLocationRangeMake(4, TQTextLocationMakeTableCell(20, 0, 5));
    const Ref<AttributedString> saved = attributedStringByInsertingSelectionSentinels(*d.s, range, nullptr);
    EXPECT_EQ(d.cell0->string(), QStringLiteral("cell text") + kEOT) << "the live cell is untouched";
    // The sentinels are inside the cell, so the root text keeps its length and the original
    // location, table at 20 and cell 0, still finds the cell in the copy.
    const Ref<const TQTableCell> cell = tableCellAtTextLocation(*saved, range.location);
    ASSERT_TRUE(cell);
    // Offset 5 is the "t" of "text". The anchor stands there, and the end after four more letters,
    // right before the cell's end of text.
    EXPECT_EQ(cell->contents()->string(), QStringLiteral("cell ") + kAnchor + QStringLiteral("text") + kEnd + kEOT);

    TQTextLocationRange back;
    EXPECT_TRUE(scanAndRemoveSentinelsToTextLocationRange(saved, &back, nullptr, false));
    EXPECT_TRUE(TQTextLocationRangesEqual(back, range)) << TQTextLocationDescription(back.location).toStdString();
    EXPECT_EQ(tableCellAtTextLocation(*saved, range.location)->contents()->string(), d.cell0->string());
}

TEST(SelectionSentinels, SelectionInANoteIsFoundOnlyWhenNotesAreSearched) {
    for (const bool digInNotes : {true, false}) {
        Document d;
        const Ref<const TQDocumentPart> notePart = TQDocumentPart::documentPartWithNote(d.note);
        // Offset 5 counts in the note's text, not in the main text; the part passed with the range
        // is what tells them apart. Length 0 gives one insertion point.
        const TQTextLocationRange range = TQTextLocationRangeMake(0, TQTextLocationMakePlain(5));
        const Ref<AttributedString> saved = attributedStringByInsertingSelectionSentinels(*d.s, range, notePart.get());
        EXPECT_EQ(d.noteText->string(), QStringLiteral("note text") + kEOT);
        EXPECT_EQ(d.note->text()->string(), QStringLiteral("note text") + kEOT) << "the live note is untouched";
        // The root of the copy gained no character, so the note is still at 21. Its object must
        // differ from the live one, whose text was just found unmarked.
        const auto savedNote = refCast<const TQNote>(saved->attributeAtIndex(kInlineNoteKey, 21));
        ASSERT_TRUE(savedNote);
        EXPECT_EQ(savedNote->text()->string(), QStringLiteral("note ") + kPoint + QStringLiteral("text") + kEOT);

        TQTextLocationRange back = TQTextLocationRangeMakeEmpty();
        Ref<const TQDocumentPart> part;
        // Without searching notes the selection isn't reported, yet the sentinel is still removed
        // from the note. The flag governs the result, not the cleaning.
        EXPECT_EQ(scanAndRemoveSentinelsToTextLocationRange(saved, &back, &part, digInNotes), digInNotes);
        EXPECT_EQ(savedNote->text()->string(), QStringLiteral("note text") + kEOT) << "no sentinel survives";
        if (digInNotes) {
            EXPECT_TRUE(TQTextLocationRangesEqual(back, range));
            EXPECT_EQ(part->type(), kDP_Note);
            // The part found refers to the note in the scanned copy, not to d.note.
            EXPECT_EQ(part->note().get(), savedNote.get());
        } else {
            // A failed scan still fills its outputs, with the empty range at 0 and the main
            // column, so the caller gets a usable selection.
            EXPECT_TRUE(TQTextLocationRangesEqual(back, TQTextLocationRangeMake(0, TQTextLocationMakePlain(0))));
            EXPECT_TRUE(part->isMainColumn());
        }
    }
}

TEST(SelectionSentinels, ScanTakesOnlyMarkedSentinelsAndRemovesEveryMarkedOne) {
    const auto markedAt = [](AttributedString& s, std::uint64_t i, char16_t c) { insertSentinelAtIndex(s, c, i); };
    {
        // Nothing there: no, the empty range at 0, the main column.
        const auto s = modelText(QStringLiteral("plain ") + kAnchor + QStringLiteral("text") + kEnd);
        const QString before = s->string();
        TQTextLocationRange back = TQTextLocationRangeMakeEmpty();
        Ref<const TQDocumentPart> part;
        EXPECT_FALSE(scanAndRemoveSentinelsToTextLocationRange(s, &back, &part, true));
        EXPECT_TRUE(TQTextLocationRangesEqual(back, TQTextLocationRangeMake(0, TQTextLocationMakePlain(0))));
        EXPECT_TRUE(part->isMainColumn());
        EXPECT_EQ(s->string(), before) << "unmarked characters are text";
    }
    {
        // An end before its anchor: the empty range at 0, and both go.
        const auto s = modelText(QStringLiteral("abcdef"));
        // The later position is marked first. The end inserted at 1 then moves the anchor from 4
        // to 5, which keeps the end in front of it.
        markedAt(*s, 4, TQSelectionAnchorCharacter);
        markedAt(*s, 1, TQSelectionEndCharacter);
        TQTextLocationRange back;
        EXPECT_FALSE(scanAndRemoveSentinelsToTextLocationRange(s, &back, nullptr, true));
        EXPECT_TRUE(TQTextLocationRangesEqual(back, TQTextLocationRangeMake(0, TQTextLocationMakePlain(0))));
        EXPECT_EQ(s->string(), QStringLiteral("abcdef") + kEOT);
    }
    {
        // A stray anchor before the selection is dropped and the range counts without it; the
        // later anchor wins; an unmarked end inside the range stays text.
        const auto s = modelText(QStringLiteral("ab") + kEnd + QStringLiteral("cdefgh"));
        // Inserted from the back to the front, so that the indexes 6, 4 and 1 all refer to the
        // unmarked text: before "f", before "d" and before "b".
        markedAt(*s, 6, TQSelectionEndCharacter);
        markedAt(*s, 4, TQSelectionAnchorCharacter);
        markedAt(*s, 1, TQSelectionAnchorCharacter);
        ASSERT_EQ(s->string(), QStringLiteral("a") + kAnchor + QStringLiteral("b") + kEnd + QStringLiteral("c") +
                                   kAnchor + QStringLiteral("de") + kEnd + QStringLiteral("fgh") + kEOT);
        TQTextLocationRange back;
        EXPECT_TRUE(scanAndRemoveSentinelsToTextLocationRange(s, &back, nullptr, false));
        EXPECT_EQ(s->string(), QStringLiteral("ab") + kEnd + QStringLiteral("cdefgh") + kEOT);
        // In the cleaned text "d" is at 4, because the unmarked end character at 2 counts as text
        // and the dropped anchor doesn't. "de" gives the length of 2.
        EXPECT_TRUE(TQTextLocationRangesEqual(back, TQTextLocationRangeMake(2, TQTextLocationMakePlain(4))));
    }
    {
        // Anchor in one cell, end in another: no selection, nothing left.
        Document d;
        const auto s = makeRef<AttributedString>(*d.s);
        // The two sentinels are put into the cells directly, giving a pair that no single text
        // contains.
        markedAt(*d.cell0, 1, TQSelectionAnchorCharacter);
        markedAt(*d.table->cells()[1]->contents(), 0, TQSelectionEndCharacter);
        // Both outputs may be null; the scan still removes the sentinels and reports whether it
        // found a selection.
        EXPECT_FALSE(scanAndRemoveSentinelsToTextLocationRange(s, nullptr, nullptr, true));
        const auto table = refCast<const TQTable>(s->attributeAtIndex(kInlineTableKey, 20));
        EXPECT_EQ(table->cells()[0]->contents()->string(), QStringLiteral("cell text") + kEOT);
        EXPECT_EQ(table->cells()[1]->contents()->string(), QStringLiteral("y") + kEOT);
    }
}

TEST(SelectionSentinels, BadPartsAndLocationsChangeNothing) {
    Document d;
    const QString before = d.s->string();
    const Ref<const TQDocumentPart> header = TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 0, 0);
    // An autotitle location, an offset past the 23 characters and a cell index past the two cells.
    // For these the insertion still returns a string, equal to the original, so the caller needn't
    // check for null here.
    const TQTextLocationRange refused[] = {
        TQTextLocationRangeMake(1, TQTextLocationMakeAutotitle(3, 0)),
        TQTextLocationRangeMake(5, TQTextLocationMakePlain(40)),
        TQTextLocationRangeMake(1, TQTextLocationMakeTableCell(20, 7, 0)),
    };
    EXPECT_EQ(attributedStringByInsertingSelectionSentinels(*d.s, refused[0], header.get())->string(), before);
    for (const TQTextLocationRange& r : refused)
        EXPECT_EQ(attributedStringByInsertingSelectionSentinels(*d.s, r, nullptr)->string(), before);
    // Removing where no sentinel stands removes no text.
    const auto copy = makeRef<AttributedString>(*d.s);
    // The range covers "cde", and the characters at its borders are ordinary letters. Removal must
    // look for real sentinels there instead of deleting by position.
    removeSelectionSentinelsForTextLocationRange(copy, TQTextLocationRangeMake(3, TQTextLocationMakePlain(2)), nullptr);
    EXPECT_EQ(copy->string(), before);
}

}  // namespace kavrit
