/*
 * Checks the searches for notes, citations and characters from a set over a nested text, and the
 * enumerator that hands out notes one at a time in either direction. The fixture builds one small
 * text with a table, an autotitle and a text box, and the tests compare found locations with
 * offsets counted by hand. The searches enter table cells but not autotitles or text boxes. A
 * forward search includes its start offset, while a backward one begins with the character before
 * it and returns a location in a separate backward form, which must be adapted before it is
 * compared with an ordinary one.
 */
#include "model/strings/TQNoteEnumerator.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQNoteStream.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

Ref<AttributedString> modelText(const char* s) { return AttributedString::make(QString::fromUtf8(s) + kEOT); }

QString chars(char16_t c, int n = 1) { return QString(n, QChar(c)); }

Ref<TQNoteStream> noteStream(const char* name) {
    return makeRef<TQNoteStream>(QString::fromUtf8(name), TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
}

// Every note made here has the same text, so the tests tell notes apart by pointer.
Ref<const TQNote> noteOf(const Ref<TQNoteStream>& stream) { return makeRef<TQNote>(*modelText("note"), stream); }

// The character and its attribute go in together, because a note character without kInlineNoteKey
// is passed over by the enumerator.
void appendNote(AttributedString& s, const Ref<const TQNote>& note) {
    append(s, chars(TQNoteCharacter), attrs({{kInlineNoteKey, note}}));
}

// 0 'a', 1 note A1, 2 table (cell 0: 'x', note B at 1, a citation at 2; cell 1: "y"), 3 autotitle
// whose title holds a note, 4 text box whose text holds a note, 5 note A2, 6 end of text.
class NoteSearch : public ::testing::Test {
protected:
    // Inner texts are filled before the objects that hold them, and the main text comes last. The
    // notes already exist, since member initialisers run before SetUp.
    void SetUp() override {
        auto cell0 = text(QStringLiteral("x"));
        appendNote(*cell0, noteB);
        // The end of text shares the citation's attribute at offset 3, so a backward search that
        // went by the attribute alone would stop there and not at the citation character at 2.
        append(*cell0, chars(TQCitationCharacter) + kEOT,
               attrs({{kInlineExternalCitationKey, makeCitation(text(QStringLiteral("(A)")))}}));
        auto table = makeRef<FakeTable>(
            std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(cell0), makeRef<FakeCell>(modelText("y"))});
        auto title = text(QStringLiteral("T"));
        // The hidden note belongs to stream B, so a search for any stream or for stream B would
        // return it if the walk entered the title.
        appendNote(*title, hidden);
        append(*title, kEOT);
        auto boxText = text(QStringLiteral("b"));
        appendNote(*boxText, hidden);
        append(*boxText, kEOT);

        s = text(QStringLiteral("a"));
        appendNote(*s, noteA1);
        append(*s, chars(TQTableCharacter), attrs({{kInlineTableKey, table}}));
        append(*s, chars(TQAutotitleCharacter), attrs({{kInlineAutotitleKey, makeAutotitle(title)}}));
        append(*s, chars(TQGraphicObjectCharacter), attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(boxText)}}));
        appendNote(*s, noteA2);
        append(*s, kEOT);
    }

    // Turns the backward form into an ordinary location, so that results of both directions
    // compare with the same expected values.
    TQTextLocation back(TQTextLocation start, const Object* stream) const {
        return TQTextLocationAdaptFromBackwards(searchForNextNoteStartingAt(*s, start, stream, true));
    }

    // The streams are declared before the notes because members are initialised in declaration
    // order and the notes take them.
    Ref<TQNoteStream> streamA = noteStream("A"), streamB = noteStream("B");
    Ref<const TQNote> noteA1 = noteOf(streamA);
    Ref<const TQNote> noteA2 = noteOf(streamA);
    Ref<const TQNote> noteB = noteOf(streamB);
    Ref<const TQNote> hidden = noteOf(streamB);
    Ref<AttributedString> s;
};

TEST_F(NoteSearch, FindsNotesInCellsByStreamBothWays) {
    // Table at offset 2 of the main text, cell 0, offset 1 inside that cell: the place of note B.
    const TQTextLocation inCell = TQTextLocationMakeTableCell(2, 0, 1);
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(0), nullptr, false),
                                     TQTextLocationMakePlain(1)));
    EXPECT_TRUE(
        TQTextLocationsEqual(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(2), nullptr, false), inCell));
    // A note of another stream is passed over, in both directions.
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(0), streamB.get(), false),
                                     inCell));
    // The walk goes into the table at 2, finds just a note of stream B there, and comes out again
    // to reach A2 at 5.
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(2), streamA.get(), false),
                                     TQTextLocationMakePlain(5)));
    EXPECT_TRUE(TQTextLocationsEqual(back(TQTextLocationMakePlain(s->length()), streamB.get()), inCell));
    // A2 stands at 5 itself and is not returned, as a backward start is exclusive; the next stream
    // A note before it is A1 at 1.
    EXPECT_TRUE(TQTextLocationsEqual(back(TQTextLocationMakePlain(5), streamA.get()), TQTextLocationMakePlain(1)));
    EXPECT_TRUE(TQTextLocationsEqual(back(TQTextLocationMakePlain(5), nullptr), inCell));
    // Notes in the title and the text box are never found.
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(3), nullptr, false),
                                     TQTextLocationMakePlain(5)));
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(6), nullptr, false)));
}

TEST_F(NoteSearch, BackwardsFromTheStartFindsNothing) {
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(0), nullptr, true)));
    // A1 is at offset 1, but from there the search sees just the 'a' at 0.
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(1), nullptr, true)));
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextCitationStartingAt(*s, TQTextLocationMakePlain(0), true)));
}

TEST_F(NoteSearch, CitationsAndSetCharactersThroughCells) {
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextCitationStartingAt(*s, TQTextLocationMakePlain(0), false),
                                     TQTextLocationMakeTableCell(2, 0, 2)));
    EXPECT_TRUE(TQTextLocationsEqual(
        TQTextLocationAdaptFromBackwards(searchForNextCitationStartingAt(*s, TQTextLocationMakePlain(6), true)),
        TQTextLocationMakeTableCell(2, 0, 2)));
    // The table's own character is never found: the walk enters the table.
    const TQCharacterSet set{TQTableCharacter, u'y'};
    // The table character at 2 is in the set too, yet the first hit is the 'y' at the start of
    // cell 1.
    EXPECT_TRUE(TQTextLocationsEqual(searchForNextCharacterFromSet(*s, set, TQTextLocationMakePlain(0), false),
                                     TQTextLocationMakeTableCell(2, 1, 0)));
    EXPECT_TRUE(TQTextLocationNotFound(
        searchForNextCharacterFromSet(*s, TQCharacterSet{TQTableCharacter}, TQTextLocationMakePlain(0), false)));
    // Texts of inline elements are not searched.
    EXPECT_TRUE(TQTextLocationNotFound(
        searchForNextCharacterFromSet(*s, TQCharacterSet{u'T', u'b'}, TQTextLocationMakePlain(0), false)));
}

TEST_F(NoteSearch, BadStartFindsNothing) {
    // The text has 7 characters, so 40 lies past its end in either direction.
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(40), nullptr, false)));
    EXPECT_TRUE(TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakePlain(40), nullptr, true)));
    // Offset 0 holds 'a', so this cell location names a table that is not there.
    EXPECT_TRUE(
        TQTextLocationNotFound(searchForNextNoteStartingAt(*s, TQTextLocationMakeTableCell(0, 0, 0), nullptr, false)));
}

std::vector<const TQNote*> allNotes(TQNewNoteEnumerator& enumerator) {
    std::vector<const TQNote*> out;
    while (const auto note = enumerator.nextNote()) {
        out.push_back(note.get());
        // Stops after 21 notes, so an enumerator that does not end fails the comparison instead of
        // hanging the test.
        if (out.size() > 20) break;
    }
    return out;
}

TEST_F(NoteSearch, EnumeratorGivesNotesInReadingOrderBothWays) {
    const std::vector<const TQNote*> order{noteA1.get(), noteB.get(), noteA2.get()};
    auto forwards = TQNewNoteEnumerator::noteEmumeratorWithString(s);
    EXPECT_EQ(allNotes(*forwards), order);
    // Once the notes run out the location is reset, and a further call gives null again.
    EXPECT_TRUE(TQTextLocationNotFound(forwards->noteLocation()));
    EXPECT_FALSE(forwards->nextNote());

    auto backwards = TQNewNoteEnumerator::backwardsNoteEmumeratorWithString(s);
    ASSERT_EQ(backwards->nextNote().get(), noteA2.get());
    ASSERT_EQ(backwards->nextNote().get(), noteB.get());
    // Kept in the backward-search form.
    EXPECT_TRUE(TQTextLocationsEqual(backwards->noteLocation(),
                                     TQTextLocationAdaptToBackwards(TQTextLocationMakeTableCell(2, 0, 1))));
    EXPECT_EQ(backwards->nextNote().get(), noteA1.get());
    EXPECT_FALSE(backwards->nextNote());
    EXPECT_TRUE(TQTextLocationNotFound(backwards->noteLocation()));
}

TEST(NoteEnumerator, AdjacentNotesAndEmptyCases) {
    const Ref<TQNoteStream> stream = noteStream("S");
    const Ref<const TQNote> first = noteOf(stream);
    const Ref<const TQNote> second = noteOf(stream);
    auto s = text(QStringLiteral("a"));
    appendNote(*s, first);
    // The notes sit at 1 and 2 with nothing between them, so a step that moved one character too
    // far after the first would lose the second.
    appendNote(*s, second);
    // A note character without its note is passed over.
    append(*s, chars(TQNoteCharacter) + kEOT);

    auto forwards = TQNewNoteEnumerator::noteEmumeratorWithString(s);
    EXPECT_EQ(allNotes(*forwards), (std::vector<const TQNote*>{first.get(), second.get()}));
    auto backwards = TQNewNoteEnumerator::backwardsNoteEmumeratorWithString(s);
    EXPECT_EQ(allNotes(*backwards), (std::vector<const TQNote*>{second.get(), first.get()}));

    auto none = TQNewNoteEnumerator::noteEmumeratorWithString(modelText("no notes"));
    EXPECT_FALSE(none->nextNote());
    EXPECT_TRUE(TQTextLocationNotFound(none->noteLocation()));

    // A null string still gives an enumerator that can be called; it is simply empty.
    EXPECT_FALSE(TQNewNoteEnumerator::noteEmumeratorWithString(nullptr)->nextNote());
    EXPECT_FALSE(TQNewNoteEnumerator::backwardsNoteEmumeratorWithString(nullptr)->nextNote());
}

}  // namespace

}  // namespace kavrit
