/*
 * Exercises document parts, which tell which text of a document is meant (main column, note,
 * header or footer, floating element), and the text ranges that pair such a part with an offset, a
 * length and a leading or trailing edge. The tests of parts come first, because containment,
 * intersection and edit tracking of ranges all depend on which part a range is in. The lookup
 * tests then resolve ranges against a main string whose character attributes carry the notes,
 * tables and floating elements, while footer text comes through the layout services hook. The note
 * location hint is mutable state on a part: containment reads it and the note search writes it.
 */
#include "model/strings/TQDocumentTextRange.h"

#include "model/strings/TQLayoutServices.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQFloatingElement.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

using T = TQInlineLocationType;
using Part = TQDocumentPart;
using DTR = TQDocumentTextRange;

// Makes a new object on every call, so two calls with the same text give notes of equal content
// but separate identity. The end-of-text character counts, so the text of note("x") is two
// characters long.
Ref<const TQNote> note(const char* s) { return makeRef<FakeNote>(text(QString::fromUtf8(s) + kEOT)); }

// Takes the offset first and the length second, the reverse of TQTextLocationRangeMake, which
// wants the length first.
TQTextLocationRange plain(std::uint64_t offset, std::uint64_t length = 0) {
    return TQTextLocationRangeMake(length, TQTextLocationMakePlain(offset));
}

// What decides equality depends on the kind of part: nothing more for the main column, the note
// object for notes, the range start for headers, the unique ID for floating elements. Each row
// isolates one such rule.
TEST(DocumentPart, EqualityByKind) {
    const auto n = note("x");
    const auto twin = note("x");
    // The hint is where the note was last known to be, not part of what the note is, so this part
    // must equal one made without it.
    const auto hinted = Part::documentPartWithNoteNoteTextLocationHint(n, TQTextLocationMakePlain(7));
    struct Case {
        const char* what;
        Ref<const Part> a, b;
        bool equal;
    } cases[] = {
        {"main columns", Part::mainColumnPart(), makeRef<Part>(kDP_MainColumn, 4, 2, 9, n, "id", TQTextLocation{}),
         true},
        {"one note, other hints", Part::documentPartWithNote(n), hinted, true},
        {"equal-content notes", Part::documentPartWithNote(n), Part::documentPartWithNote(twin), false},
        {"header and footer", Part::documentPartWithHeaderAtPageIndex(1, 1, 5),
         Part::documentPartWithFooterAtPageIndex(1, 1, 5), false},
        {"headers of two ranges", Part::documentPartWithHeaderAtPageIndex(1, 1, 5),
         Part::documentPartWithHeaderAtPageIndex(1, 1, 6), false},
        {"floating, equal ids", Part::documentPartWithFloatingElementAtPageRangeStart(3, QStringLiteral("FE-1")),
         Part::documentPartWithFloatingElementAtPageRangeStart(3, QString::fromUtf8("FE-") + QString::number(1)), true},
        {"floating, other ids", Part::documentPartWithFloatingElementAtPageRangeStart(3, QStringLiteral("FE-1")),
         Part::documentPartWithFloatingElementAtPageRangeStart(3, QStringLiteral("FE-2")), false},
    };
    // Hashes are compared only for equal parts. Unequal parts may collide, so a check in the other
    // direction would demand more than a hash promises.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a->isEqual(*c.b), c.equal) << c.what;
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash()) << c.what;
        }
    }
}

// Comparing note symbol parts still gives an answer, but it also leaves a log message. Both
// effects are pinned here, so neither can be dropped unnoticed.
TEST(DocumentPart, NoteSymbolComparisonLogs) {
    const auto n = note("x");
    LogCapture log;
    EXPECT_TRUE(Part::documentPartWithNoteSymbol(n)->isEqual(*Part::documentPartWithNoteSymbol(n)));
    // The messages are joined and searched rather than counted, so other log output during the
    // comparison does not fail the test.
    EXPECT_TRUE(log.messages()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("isEqualToDocumentPart called with kDP_NoteSymbol")));
}

// A single index encodes both header or footer and the page type. Index 5, for example, is the
// footer of page type 2, which the description test below shows as "even".
TEST(DocumentPart, HooterIndexRoundTrips) {
    for (int index = 0; index < kTQHooterTypeCount; ++index) {
        const auto part = Part::documentPartWithHooterTypeIndex(index, 12);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->hooterTypeIndex(), index);
        // An index says nothing of a particular page, so the part gets page index 0 and keeps just
        // the range start it was given.
        EXPECT_EQ(part->pageIndex(), 0u);
        EXPECT_EQ(part->pageRangeStart(), 12u);
    }
    const auto evenFooter = Part::documentPartWithHooterTypeIndex(5, 12);
    EXPECT_EQ(evenFooter->type(), kDP_Footer);
    EXPECT_EQ(evenFooter->pageType(), 2);

    // Capturing begins after the valid indices have run, so the two messages counted below belong
    // to the two rejected ones, 6 just past the end and -1 just before the start. Each yields a
    // null part and one message.
    LogCapture log;
    EXPECT_FALSE(Part::documentPartWithHooterTypeIndex(6, 12));
    EXPECT_FALSE(Part::documentPartWithHooterTypeIndex(-1, 12));
    EXPECT_EQ(log.messages().size(), 2);
}

// Type numbers 0 and 7 have no name and give a null string, not an empty one.
TEST(DocumentPart, NamesAndDescriptions) {
    EXPECT_TRUE(NSStringFromDocumentPartType(0).isNull());
    EXPECT_TRUE(NSStringFromDocumentPartType(7).isNull());
    EXPECT_EQ(Part::mainColumnPart()->description(), QStringLiteral("Main Column"));
    // The factory takes page index, page type and range start, here 3, 2 and 40, but the
    // description prints the range start first: 40, 3, even.
    EXPECT_EQ(Part::documentPartWithHeaderAtPageIndex(3, 2, 40)->description(), QStringLiteral("Header (40, 3, even)"));
    EXPECT_EQ(Part::documentPartWithFloatingElementAtPageRangeStart(8, QStringLiteral("FE-a"))->description(),
              QStringLiteral("Floating Element (8, FE-a)"));
}

// Moving the range start makes a new part and leaves the one it came from at 8. The unique ID and
// the hint must be carried over, since a part that lost its ID could no longer find its floating
// element.
TEST(DocumentPart, ChangingRangeStartKeepsHint) {
    const auto part = Part::documentPartWithFloatingElementAtPageRangeStart(8, QStringLiteral("FE-a"));
    part->setNoteTextLocationHint(TQTextLocationMakePlain(3));
    const auto moved = part->documentPartByChangingPageRangeStart(11);
    EXPECT_EQ(moved->pageRangeStart(), 11u);
    EXPECT_EQ(moved->uniqueID(), QStringLiteral("FE-a"));
    EXPECT_EQ(moved->noteTextLocationHint().rootOffset, 3u);
    EXPECT_EQ(part->pageRangeStart(), 8u);
}

// A trailing edge at 5 is the far side of character 4, so fineOffset() answers 4, while
// fineOffset(false) gives the stored 5. fineRange() uses the adjusted value.
TEST(DocumentTextRange, OffsetsOfEdges) {
    const auto trailing = DTR::documentTextRangeWithDocumentPartCharacterEdge(Part::mainColumnPart(), {5, false});
    EXPECT_EQ(trailing->fineOffset(), 4u);
    EXPECT_EQ(trailing->fineOffset(false), 5u);
    EXPECT_EQ(trailing->characterEdge().fOffset, 5u);
    EXPECT_FALSE(trailing->characterEdge().fLeadingEdge);
    EXPECT_EQ(trailing->fineRange(), (Range{4, 0}));
    // There is no character before offset 0. The offsets are unsigned, so the adjustment has to
    // stop at 0 instead of wrapping round.
    EXPECT_EQ(DTR::documentTextRangeWithDocumentPartCharacterEdge(Part::mainColumnPart(), {0, false})->fineOffset(),
              0u);

    // The fine offset of a cell location counts in the cell.
    const auto inCell = DTR::documentTextRangeWithDocumentPartRange(
        Part::mainColumnPart(), TQTextLocationRangeMake(2, TQTextLocationMakeTableCell(40, 3, 6)), false);
    // The table stands at 40, the cell is 3 and the stored offset in the cell is 6. The trailing
    // edge takes one off, giving 5, and the length of 2 is untouched.
    EXPECT_EQ(inCell->fineRange(), (Range{5, 2}));
    EXPECT_EQ(inCell->cellIndex(), 3u);
    EXPECT_EQ(inCell->tableOffset(), 40u);
}

// Two ranges are equal when part and location range agree, whichever edge they carry. A null range
// is accepted and is simply unequal.
TEST(DocumentTextRange, EqualityIgnoresEdgeButNotPart) {
    const auto part = Part::mainColumnPart();
    const auto a = DTR::documentTextRangeWithDocumentPartRange(part, plain(3, 2), true);
    const auto b = DTR::documentTextRangeWithDocumentPartRange(Part::mainColumnPart(), plain(3, 2), false);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_FALSE(a->isEqualToDocumentTextRange(nullptr));

    // By numbers alone 3 to 7 would overlap 3 to 5, but offsets in a note and in the main column
    // count in different texts, so ranges in different parts do not intersect.
    const auto inNote = DTR::documentTextRangeWithDocumentPartRange(Part::documentPartWithNote(note("x")), plain(3, 4));
    EXPECT_FALSE(a->intersectsWithDocumentTextRange(*inNote));
    // The range covers characters 3 and 4. One starting at 4 shares a character with it; one
    // starting at 5 merely touches its end and does not intersect.
    EXPECT_TRUE(a->intersectsWithDocumentTextRange(*DTR::plainRange({4, 3})));
    EXPECT_FALSE(a->intersectsWithDocumentTextRange(*DTR::plainRange({5, 3})));
}

// The range covers characters 10 to 14, and a caret is judged by the character its edge belongs
// to. A trailing edge at 15 belongs to character 14 and is inside, a trailing edge at 10 belongs
// to character 9 and is outside.
TEST(DocumentTextRange, ContainsLocation) {
    const auto range = DTR::plainRange({10, 5});
    const auto main = Part::mainColumnPart();
    const auto caret = [&](std::uint64_t offset, bool leading) {
        return DTR::documentTextRangeWithDocumentPartCharacterEdge(main, {offset, leading});
    };
    EXPECT_FALSE(range->containsLocation(*caret(15, true)));
    EXPECT_TRUE(range->containsLocation(*caret(15, false)));
    EXPECT_TRUE(range->containsLocation(*caret(10, true)));
    EXPECT_FALSE(range->containsLocation(*caret(10, false)));

    // A header has no offset in the main text, so its page range start is used in its place, with
    // the same half-open bounds: 10 and 14 are inside, 9 and 15 are not.
    for (std::uint64_t start : {9u, 10u, 14u, 15u}) {
        const auto header =
            DTR::documentTextRangeWithDocumentPart(Part::documentPartWithHeaderAtPageIndex(0, 1, start));
        EXPECT_EQ(range->containsLocation(*header), start >= 10 && start < 15) << start;
    }

    // A note part by itself does not know where its mark stands in the main text. Without a hint
    // the answer is false and a message is logged.
    const auto n = note("x");
    const auto inNote = DTR::documentTextRangeWithDocumentPart(Part::documentPartWithNote(n));
    {
        LogCapture log;
        EXPECT_FALSE(range->containsLocation(*inNote));
        EXPECT_TRUE(
            log.messages().join(QLatin1Char('\n')).contains(QStringLiteral("no location hint for note location")));
    }
    // documentPart() gives access to the part the range itself uses, so a hint set through it
    // changes the next answer. Offset 12 lies within 10 to 14, whereas 15 is the excluded end.
    inNote->documentPart()->setNoteTextLocationHint(TQTextLocationMakePlain(12));
    EXPECT_TRUE(range->containsLocation(*inNote));
    inNote->documentPart()->setNoteTextLocationHint(TQTextLocationMakePlain(15));
    EXPECT_FALSE(range->containsLocation(*inNote));
}

// The methods tested here leave the receiver as it is and answer with a location, which is why
// inCell3 can be used again at the end.
TEST(DocumentTextRange, ChangedCopies) {
    const auto main = Part::mainColumnPart();
    const auto inCell3 = DTR::documentTextRangeWithDocumentPartLocation(main, TQTextLocationMakeTableCell(40, 3, 2));
    // The result points at the table itself instead of into a cell's text. The root offset stays
    // 40 and the cell index 3 becomes the fine offset; the offset 2 within the cell is given up.
    const auto asInline = inCell3->locationByConvertingTableCellToTableInline();
    EXPECT_EQ(asInline->inlineType(), T::Table);
    EXPECT_EQ(asInline->rootOffset(), 40u);
    EXPECT_EQ(asInline->fineOffset(), 3u);
    EXPECT_FALSE(asInline->inTableCell());

    // With no inline or table to step out of, the same object comes back, so the pointers are
    // compared and not just the contents.
    const auto plainCaret = DTR::plainLocation(4);
    EXPECT_EQ(plainCaret->locationBySteppingOutOfInline().get(), plainCaret.get());
    EXPECT_EQ(plainCaret->locationBySteppingOutOfTable().get(), plainCaret.get());

    // The stored start is 6 with a trailing edge, so the range covers characters 5 to 7. Its start
    // location keeps that edge and reads 5; its end is 5 + 3 = 8 and has a leading edge, so
    // nothing is taken off again.
    const auto trailing = DTR::documentTextRangeWithDocumentPartRange(main, plain(6, 3), false);
    EXPECT_EQ(trailing->startLocation()->fineRange(), (Range{5, 0}));
    EXPECT_EQ(trailing->endLocation()->fineRange(), (Range{8, 0}));
    EXPECT_TRUE(trailing->endLocation()->leadingEdge());

    // Stepping out drops the offset 2 inside the citation and leaves a plain location at 7, where
    // the citation stands in the main text.
    const auto inCitation = DTR::documentTextRangeWithDocumentPartLocation(
        main, TQTextLocationMakeByMakingInline(T::Citation, 2, TQTextLocationMakePlain(7)));
    EXPECT_EQ(inCitation->locationBySteppingOutOfInline()->location().rootOffset, 7u);
    EXPECT_TRUE(TQTextLocationIsPlainLocation(inCitation->locationBySteppingOutOfInline()->location()));

    // Cell accessors require a location inside a table cell. On a plain location they throw
    // instead of returning some default index, so callers must check inTableCell() first.
    EXPECT_THROW(plainCaret->cellIndex(), Exception);
    EXPECT_THROW(plainCaret->locationBySettingTableCellIndex(2), Exception);
    EXPECT_EQ(inCell3->locationBySettingTableCellIndex(1)->cellIndex(), 1u);
    EXPECT_EQ(inCell3->locationBySettingTableOffset(44)->tableOffset(), 44u);
}

// Whether a location is in text depends on part and inline type together. Plain is text in the
// main column but not in a floating element, which has text only through a text box inside it.
TEST(DocumentTextRange, IsTextLocation) {
    const auto main = Part::mainColumnPart();
    // Plain is built directly because it is the absence of an inline; the other types are wrapped
    // round a plain location at 1.
    const auto at = [&](const Ref<const Part>& part, T type) {
        return DTR::documentTextRangeWithDocumentPartLocation(
                   part, type == T::Plain ? TQTextLocationMakePlain(1)
                                          : TQTextLocationMakeByMakingInline(type, 0, TQTextLocationMakePlain(1)))
            ->isTextLocation();
    };
    EXPECT_TRUE(at(main, T::Plain));
    EXPECT_TRUE(at(main, T::Hyperlink));
    EXPECT_FALSE(at(main, T::IndexMark));
    EXPECT_FALSE(at(main, T::Table));
    EXPECT_FALSE(at(Part::documentPartWithNoteSymbol(note("x")), T::Plain));
    const auto floating = Part::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-1"));
    EXPECT_FALSE(at(floating, T::Plain));
    EXPECT_TRUE(at(floating, T::TextBox));
}

// Shows which edits move which ranges. A range in a note or header keeps its own offsets when the
// main text changes, but a header's page range start is a main text offset and has to move along.
TEST(DocumentTextRange, FollowsEdits) {
    const auto main = Part::mainColumnPart();
    const auto n = note("x");
    const auto inNote = DTR::documentTextRangeWithDocumentPartRange(Part::documentPartWithNote(n), plain(3, 1));
    const auto inMain = DTR::plainRange({20, 2});
    const auto header =
        DTR::documentTextRangeWithDocumentPartRange(Part::documentPartWithHeaderAtPageIndex(0, 1, 30), plain(2, 1));
    // The list holds raw pointers, so the references above must stay alive for as long as it is
    // used.
    std::vector<TQElementLengthChangeNotificationClient*> clients{inNote.get(), inMain.get(), header.get()};

    // Three characters more before everything in the main text.
    TQElementLengthChangedForClients(clients, *DTR::plainRange({5, 1}), 3);
    // With three characters added at 5, the main range goes from 20 to 23 and the header's range
    // start from 30 to 33. The offsets inside the note and the header stay as they were.
    EXPECT_EQ(inNote->fineRange(), (Range{3, 1}));
    EXPECT_EQ(inMain->fineRange(), (Range{23, 2}));
    EXPECT_EQ(header->documentPart()->pageRangeStart(), 33u);
    EXPECT_EQ(header->fineRange(), (Range{2, 1}));

    // In the note: only the note range moves.
    TQElementLengthChangedForClients(
        clients, *DTR::documentTextRangeWithDocumentPartRange(Part::documentPartWithNote(n), plain(0, 1)), 2);
    EXPECT_EQ(inNote->fineRange(), (Range{5, 1}));
    EXPECT_EQ(inMain->fineRange(), (Range{23, 2}));

    // At or after the page range start, or by nothing: the header stays.
    TQElementLengthChangedForClients(clients, *DTR::plainRange({33, 1}), 5);
    // An edit at exactly 33 does not push the range start on. Only an edit that begins before it
    // does, so text inserted at the start of a page range stays within that range.
    EXPECT_EQ(header->documentPart()->pageRangeStart(), 33u);
    const auto before = inMain->fineRange();
    TQElementLengthChangedForClients(clients, *DTR::plainRange({0, 1}), 0);
    EXPECT_EQ(inMain->fineRange(), before);

    // A citation at 10 whose text grows by 4.
    const auto after = DTR::plainRange({15, 0});
    after->elementLengthChangedAtTextLocationRangeDelta(
        *DTR::documentTextRangeWithDocumentPartRange(
            main,
            TQTextLocationRangeMake(2, TQTextLocationMakeByMakingInline(T::Citation, 0, TQTextLocationMakePlain(10)))),
        4);
    EXPECT_EQ(after->fineOffset(), 19u);

    // An empty client list is valid input and must simply do nothing.
    TQElementLengthChangedForClients({}, *DTR::plainRange({0, 1}), 4);
}

// Adopting a reference range replaces the part and the length, yet the edge stays with the
// receiver. The range was made with a trailing edge and still has it, although the other one did
// not set it so.
TEST(DocumentTextRange, ReferencePointMovesPartKeepsEdge) {
    const auto range = DTR::documentTextRangeWithDocumentPartRange(Part::mainColumnPart(), plain(3), false);
    const auto noteRange =
        DTR::documentTextRangeWithDocumentPartRange(Part::documentPartWithNote(note("ab")), plain(1, 1));
    range->setLengthChangeReferencePointRange(*noteRange);
    EXPECT_EQ(range->documentPart()->type(), kDP_Note);
    EXPECT_EQ(range->length(), 1u);
    EXPECT_FALSE(range->leadingEdge());
}

// Layout services that know one text: the footer of index 5 for the page range starting at 0.
// Every other request gets null, which lets a test tell a missing header or footer from a found
// one. The same object is returned each time, so results can be compared by pointer.
class FakeHooters final : public TQLayoutServices {
public:
    Ref<const TQEffectiveSectionAttributes> makeEffectiveSectionAttributes(const Dictionary&) const override {
        return {};
    }
    Ref<const TQEffectivePageAttributes> makeEffectivePageAttributes(const Dictionary&) const override { return {}; }
    Ref<const AttributedString> hooterString(const Ref<const AttributedString>&, std::uint64_t start,
                                             int index) const override {
        return start == 0 && index == 5 ? Ref<const AttributedString>(footer) : nullptr;
    }
    Ref<AttributedString> footer = text(QStringLiteral("foot") + kEOT);
};

TEST(DocumentTextRange, StringLookup) {
    // Declared before the hook because the hook is given a raw pointer to it. Locals are destroyed
    // in reverse order, so the services outlive the scope that uses them.
    FakeHooters hooters;
    ScopedHook<const TQLayoutServices*> scope(TQLayoutServices::servicesHook(),
                                              static_cast<const TQLayoutServices*>(&hooters));
    const auto n = note("note");
    const auto box = makeRef<FakeTextBox>(text(QStringLiteral("box") + kEOT));
    const auto floating = makeRef<TQFloatingElement>(box, QStringLiteral("FE-1"), 0, Point{});
    const auto container = TQFloatingElementsContainer::floatingElementsContainerWithElement(floating);
    const auto annotation = makeAnnotation(3, text(QStringLiteral("comment") + kEOT));
    auto annotations = makeRef<Set>();
    annotations->addObject(annotation);

    // The main text is "ab" at 0 and 1 with the floating elements, the note's placeholder at 2,
    // "c" at 3 with the annotation, and the end of text at 4. The offsets used below refer to this
    // layout.
    auto main = text(QStringLiteral("ab"), attrs({{kFloatingElementsKey, container}}));
    append(*main, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, n}}));
    append(*main, QStringLiteral("c"), attrs({{kAnnotationsKey, annotations}}));
    append(*main, kEOT);
    const Ref<const AttributedString> top = main;

    const auto mainPart = Part::mainColumnPart();
    // A location in the main column resolves to the very string passed in, not to a copy.
    EXPECT_EQ(attributedStringAtDocumentTextRange(top, *DTR::plainLocation(1)).get(), top.get());
    EXPECT_EQ(attributedSubstringFromDocumentTextRange(top, *DTR::plainRange({0, 2}))->string(), QStringLiteral("ab"));
    EXPECT_EQ(
        attributedStringAtDocumentTextRange(top, *DTR::documentTextRangeWithDocumentPart(Part::documentPartWithNote(n)))
            ->string(),
        QStringLiteral("note") + kEOT);
    EXPECT_EQ(attributedStringAtDocumentTextRange(
                  top, *DTR::documentTextRangeWithDocumentPart(Part::documentPartWithHooterTypeIndex(5, 0)))
                  .get(),
              hooters.footer.get());
    // The services answer null for index 4, and the lookup passes that on.
    EXPECT_FALSE(attributedStringAtDocumentTextRange(
        top, *DTR::documentTextRangeWithDocumentPart(Part::documentPartWithHooterTypeIndex(4, 0))));
    // A note symbol part stands for the mark and not for the note's text, so it has no string,
    // although it names the same note as the part above.
    EXPECT_FALSE(attributedStringAtDocumentTextRange(
        top, *DTR::documentTextRangeWithDocumentPart(Part::documentPartWithNoteSymbol(n))));

    // Resolved in steps: the container on the main text at range start 0 yields the element with
    // ID FE-1, and the text box location then selects the box inside it and so the box's text.
    const auto floatingRange = DTR::documentTextRangeWithDocumentPartLocation(
        Part::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-1")),
        TQTextLocationMakeByMakingInline(T::TextBox, 0, TQTextLocationMakePlain(0)));
    EXPECT_EQ(floatingElementAtDocumentTextRange(*top, *floatingRange).get(), floating.get());
    EXPECT_EQ(inlineAtDocumentTextRange(top, *floatingRange).get(), box.get());
    EXPECT_EQ(attributedStringAtDocumentTextRange(top, *floatingRange)->string(), QStringLiteral("box") + kEOT);
    // An unknown ID in an existing container gives null instead of some other element.
    EXPECT_FALSE(floatingElementAtDocumentTextRange(
        *top, *DTR::documentTextRangeWithDocumentPart(
                  Part::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-2")))));

    // The first argument is the annotation's identifier, 3, the next the offset 1 in its text, and
    // the last the main text location of "c", which happens to be 3 as well. The identifier picks
    // the annotation from the set.
    const auto inComment = DTR::documentTextRangeWithDocumentPartLocation(
        mainPart, TQTextLocationMakeByMakingAnnotation(3, 1, TQTextLocationMakePlain(3)));
    EXPECT_EQ(inlineAtDocumentTextRange(top, *inComment).get(), annotation.get());
    EXPECT_EQ(attributesAtDocumentTextRange(top, *DTR::plainLocation(2))->objectForKey(kInlineNoteKey).get(), n.get());
}

TEST(DocumentTextRange, InlineRanges) {
    const auto citation = makeCitation(text(QStringLiteral("(A)")));
    const auto annotation = makeAnnotation(4, text(QStringLiteral("c") + kEOT));
    auto annotations = makeRef<Set>();
    annotations->addObject(annotation);
    // The result is "a" at 0, the citation over 1 to 3, "bc" with the annotation at 4 and 5, and
    // the end of text at 6. The citation has one placeholder for each character of "(A)".
    auto main = text(QStringLiteral("a"));
    append(*main, QString(3, QChar(TQCitationCharacter)), attrs({{kInlineExternalCitationKey, citation}}));
    append(*main, QStringLiteral("bc"), attrs({{kAnnotationsKey, annotations}}));
    append(*main, kEOT);
    const Ref<const AttributedString> top = main;
    const auto part = Part::mainColumnPart();

    const auto inCitation = DTR::documentTextRangeWithDocumentPartLocation(
        part, TQTextLocationMakeByMakingInline(T::Citation, 1, TQTextLocationMakePlain(1)));
    EXPECT_EQ(rangeOfInlineAtLocation(top, *inCitation)->fineRange(), (Range{1, 3}));
    const auto inComment = DTR::documentTextRangeWithDocumentPartLocation(
        part, TQTextLocationMakeByMakingAnnotation(4, 0, TQTextLocationMakePlain(5)));
    // Offset 5 is the second of the two annotated characters. The range reaches back to 4, so it
    // is the whole annotated run and not just the part from the location on.
    EXPECT_EQ(rangeOfInlineAtLocation(top, *inComment)->fineRange(), (Range{4, 2}));
    // A plain location is in no inline and gives an empty range at its own place.
    EXPECT_EQ(rangeOfInlineAtLocation(top, *DTR::plainLocation(0))->fineRange(), (Range{0, 0}));
}

// Notes are searched by identity, in the main text and in the cells of its tables. The table's
// placeholder is at 2 and inMain's at 3, while inCell's stands at offset 1 in the second cell. The
// note elsewhere is never added to any text.
TEST(DocumentTextRange, FindsNotes) {
    const auto inMain = note("m");
    const auto inCell = note("c");
    const auto elsewhere = note("e");
    auto cell = text(QStringLiteral("x"));
    append(*cell, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, inCell}}));
    append(*cell, kEOT);
    const auto table =
        makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(text(kEOT)), makeRef<FakeCell>(cell)});
    auto main = text(QStringLiteral("ab"));
    append(*main, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*main, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, inMain}}));
    append(*main, kEOT);

    const auto part = Part::documentPartWithNote(inMain);
    EXPECT_EQ(findNoteTextLocationWithDocumentPart(*main, *part).rootOffset, 3u);
    // The search has stored what it found in the part, so a later containment check or search can
    // start from it.
    EXPECT_EQ(part->noteTextLocationHint().rootOffset, 3u);
    // A stale hint is searched past.
    EXPECT_EQ(findNoteTextLocationLocationHint(*main, *inMain, TQTextLocationMakePlain(1)).rootOffset, 3u);

    // kNotFound serves as "no hint". The result 2, 1, 1 reads as the table at 2, cell 1, offset 1
    // in that cell.
    const TQTextLocation cellLocation =
        findNoteTextLocationLocationHint(*main, *inCell, TQTextLocationMakePlain(kNotFound));
    EXPECT_TRUE(TQTextLocationsEqual(cellLocation, TQTextLocationMakeTableCell(2, 1, 1)));

    // Capturing starts only now, and the exact list is compared, so a failed search must log once.
    // The hint 3 does point at a note, but a different one, and must not be taken for a match.
    LogCapture log;
    EXPECT_TRUE(
        TQTextLocationNotFound(findNoteTextLocationLocationHint(*main, *elsewhere, TQTextLocationMakePlain(3))));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("findNoteTextLocation:locationHint: note not found")});
}

}  // namespace

}  // namespace kavrit
