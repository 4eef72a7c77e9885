// Find and replace over the parts of small documents.

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/tests/DocumentModelTestSupport.h"

#include "find/TQAttributedSearch.h"
#include "find/TQRegex.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTextBox.h"

#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQSABounderies.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "model/strings/TQOperationProgressNotifier.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {
namespace {

// Wraps one literal in a group, the form in which the find calls take a pattern; the replace calls
// here take their replacement in the same form.
Ref<const TQRegexGroup> word(const char* w) {
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QString::fromUtf8(w))});
}

// Fixture for the find tests, and the base of the fixtures further down. Tests add content first,
// call open(), and then work through documentModel.
class Find : public modeltest::DocumentModel {
public:
    // "one x two x" with a note "x note", an odd header "head x" and an odd footer "foot x".
    void openDocument() {
        // Starts from a fresh page dictionary, so a test that opens several documents in a loop
        // does not collect the headers and footers of earlier passes.
        pageAttributes = Dictionary::make();
        documentAttributes();
        addOddHooter(true, QStringLiteral("head x"));
        addOddHooter(false, QStringLiteral("foot x"));
        add(QStringLiteral("one x two"));
        // The note stays in the fixture so that a test can address its text as a document part or
        // compare it after an edit. Its anchor takes one character of the main text, at offset 9,
        // which puts the last "x" at 11 rather than 10.
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("x note")), footnotes);
        addInline(*note);
        add(QStringLiteral(" x"));
        open();
    }
    // Searches from the current selection, selects the match and returns whether there was one.
    // The location is left at its default, which takes in notes, headers, footers and text boxes
    // as well as the main text.
    bool next(const char* w, bool backwards = false, std::uint16_t options = 0) {
        return documentModel->find().findNextOccurrenceOfRegex({.regex = word(w), .options = options}, backwards);
    }
    // The current part's kind and the selection's fine range.
    QString where() const {
        // The offset counts from the start of the part, not of the whole document, so a match at
        // the start of the note reads "4:0,1". The first number is 1 for the main text, 2 for a
        // header, 3 for a footer and 4 for a note.
        const Ref<const TQDocumentTextRange> r = documentModel->currentDocumentTextRange();
        return QStringLiteral("%1:%2,%3").arg(r->documentPart()->type()).arg(r->fineOffset(false)).arg(r->length());
    }
    QString mainText() const {
        QString s = documentModel->textWrapper().getString();
        // The opened text ends in a closing character that no test added. Dropping it lets
        // expectations spell out just the content.
        s.chop(1);
        return s;
    }
    void undo() {
        // The beat comes first, so that the edit just made is finished as an undo step of its own
        // before undo() takes it back.
        beat();
        documentModel->undoManager().undo();
    }
};

TEST_F(Find, GoesThroughTheMainTextNotesHeadersAndFooters) {
    openDocument();
    // Parts are searched one after the other, not in reading order: the note is anchored at 9,
    // between the main text matches at 4 and 11, yet its match comes after both.
    const QStringList forwards{QStringLiteral("1:4,1"), QStringLiteral("1:11,1"), QStringLiteral("4:0,1"),
                               QStringLiteral("2:5,1"), QStringLiteral("3:5,1")};
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(next("x")) << i;
        seen << where();
    }
    EXPECT_EQ(seen, forwards);
    // Backwards from the footer through the header and the note back to the main text.
    QStringList back;
    // Four steps, not five: the selection already stands on the footer match, the last of the
    // five, and a search goes on from there without returning it again.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(next("x", true)) << i;
        back << where();
    }
    EXPECT_EQ(back, (QStringList{forwards[3], forwards[2], forwards[1], forwards[0]}));
}

TEST_F(Find, FloatingTextBoxesComeLastAndBackwardsLeadToTheFooters) {
    pageAttributes = Dictionary::make();
    documentAttributes();
    addOddHooter(false, QStringLiteral("foot x"));
    // The text of a box is a stream of its own and has to carry its closing kEOT, which the main
    // text gets without the test adding it.
    const auto box = TQTextBox::textBoxWithText(styled(QStringLiteral("frame x") + embedtest::kEOT), MakeSize(60, 20));
    pageAttributes->setObjectForKey(TQFloatingElementsContainer::withAllElements(
                                        {makeRef<TQFloatingElement>(box, QStringLiteral("FE-1"), 0, Point{})}),
                                    kFloatingElementsKey);
    add(QStringLiteral("one x"));
    open();
    ASSERT_TRUE(next("x"));
    // The first find lands on the "x" at 4 in the main text. With no note or header in this
    // document, the second goes straight to the footer.
    ASSERT_TRUE(next("x"));
    EXPECT_EQ(where(), QStringLiteral("3:5,1"));
    ASSERT_TRUE(next("x"));
    const Ref<const TQDocumentTextRange> found = documentModel->currentDocumentTextRange();
    EXPECT_EQ(found->documentPart()->type(), kDP_FloatingElement);
    EXPECT_EQ(found->inlineType(), TQInlineLocationType::TextBox);
    // In "frame x" the match is at 6, counted within the text of the box.
    EXPECT_EQ(found->fineOffset(false), 6u);
    // Passes the found range as the start instead of relying on the selection, and gets the range
    // back without selecting it.
    const Ref<const TQDocumentTextRange> back = documentModel->find().findRegex({.regex = word("x")}, *found, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->documentPart()->type(), kDP_Footer);
}

TEST_F(Find, ANewSearchWrapsARepeatedFailedOneStartsAtTheTop) {
    openDocument();
    // Offset 10 lies just behind the note anchor, so "two" at 6 is before the caret and no other
    // part contains the word.
    select(main(10));
    // A new search that finds nothing after the selection wraps at once.
    ASSERT_TRUE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    // Repeated, it fails at the end and stays; repeated again, it starts at the top.
    EXPECT_FALSE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    EXPECT_TRUE(next("two"));
    EXPECT_EQ(where(), QStringLiteral("1:6,3"));
    // From the beginning: every new search starts at the top.
    select(main(10));
    // Without the option the search from 10 would give the "x" at 11; with it the caret is ignored
    // and the one at 4 is found.
    ASSERT_TRUE(next("x", false, kTQMatchFromTheBeginning));
    EXPECT_EQ(where(), QStringLiteral("1:4,1"));
}

TEST_F(Find, FindFromAPositionSelectsNothing) {
    openDocument();
    // From 5 the "x" at 4 is already passed, so the next one is at 11.
    const Ref<const TQDocumentTextRange> found = documentModel->find().findRegex({.regex = word("x")}, *main(5), false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rootOffset(), 11u);
    // The caret is still where the document opened, because findRegex only returns a range,
    // whereas findNextOccurrenceOfRegex moves the selection.
    EXPECT_EQ(where(), QStringLiteral("1:0,0"));
    // Backwards from 4, the "x" that starts at 4 does not lie before the position, and the search
    // does not wrap to the end, so the result is null.
    EXPECT_FALSE(documentModel->find().findRegex({.regex = word("x")}, *main(4), true));
}

TEST_F(Find, FindAllAnswersWhatRepeatedFindsFromEachEndWouldFromOneListOfTexts) {
    // Matches side by side, on both sides of a note, in the note, a header, a footer and a text box.
    pageAttributes = Dictionary::make();
    documentAttributes();
    addOddHooter(true, QStringLiteral("x head xx"));
    addOddHooter(false, QStringLiteral("foot x"));
    const auto box =
        TQTextBox::textBoxWithText(styled(QStringLiteral("xx frame x") + embedtest::kEOT), MakeSize(60, 20));
    pageAttributes->setObjectForKey(TQFloatingElementsContainer::withAllElements(
                                        {makeRef<TQFloatingElement>(box, QStringLiteral("FE-1"), 0, Point{})}),
                                    kFloatingElementsKey);
    add(QStringLiteral("x one xx two"));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("x note x")), footnotes);
    addInline(*note);
    add(QStringLiteral(" x, x"));
    open();
    TQDocumentFind& find = documentModel->find();
    // Ranges are compared by their descriptions, since the two ways of searching may hand out
    // different objects for the same place.
    const auto described = [](const std::vector<Ref<const TQDocumentTextRange>>& ranges) {
        QStringList all;
        for (const Ref<const TQDocumentTextRange>& r : ranges) all << r->description();
        return all;
    };
    // One search to run both ways: where to look, where to start and how many matches to expect.
    struct Case {
        const char* name;
        std::uint16_t location;
        Ref<const TQDocumentTextRange> start;
        std::size_t matches;
    };
    // The main text has "x" at 0, 6, 7, 14 and 17, the note has 2, the header 3, the footer 1 and
    // the box 3, 14 in all. Main text and note make 7. Starting at 7 drops the matches at 0 and 6,
    // leaving 12. Starting at 1 in the note drops the five of the main text and the first of the
    // note, leaving 8.
    const Case cases[] = {
        {"everywhere", kTQMatchLocationEverywhere, main(0), 14},
        {"main text and notes", kTQMatchLocationMainText | kTQMatchLocationNotes, main(0), 7},
        {"from inside a run of matches", kTQMatchLocationEverywhere, main(7), 12},
        {"from the note", kTQMatchLocationEverywhere,
         at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(1)), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQDocumentFind::FindRequest request{.regex = word("x"), .location = c.location};
        std::vector<Ref<const TQDocumentTextRange>> repeated;
        // Each search starts at the end of the last match, so the neighbours at 6 and 7 are both
        // found. The loop ends because findRegex returns null after the last part instead of
        // wrapping.
        for (Ref<const TQDocumentTextRange> r = find.findRegex(request, *c.start, false); r;
             r = find.findRegex(request, *r->endLocation(), false))
            repeated.push_back(r);
        // The counter keeps growing through the repeated searches above, so only its difference
        // across the single findAllRegex call is meaningful.
        const std::uint64_t before = find.counters().searchTextLists;
        const std::vector<Ref<const TQDocumentTextRange>> all = find.findAllRegex(request, *c.start);
        EXPECT_EQ(find.counters().searchTextLists - before, 1u) << "the texts worked out once";
        EXPECT_EQ(all.size(), c.matches);
        EXPECT_EQ(described(all), described(repeated));
    }
    EXPECT_EQ(where(), QStringLiteral("1:0,0")) << "nothing selected";
}

TEST_F(Find, ReplaceAllIsOneStepAndTrackedWithAnAuthor) {
    for (const bool tracked : {false, true}) {
        SCOPED_TRACE(tracked);
        // Both passes share one fixture object. Without the reset the second document would be
        // appended to the text of the first.
        text = AttributedString();
        openDocument();
        if (tracked) documentModel->trackChanges().setTrackChangesMode(1);
        // The count takes in every part: two matches in the main text and one each in the note,
        // the header and the footer. mainText() shows only the first two.
        EXPECT_EQ(documentModel->find().replaceAllOccurrencesOfRegex({.regex = word("x")}, *word("yy"), nullptr), 5u);
        // With tracking on, the deleted "x" stays in the text and the insertion follows it, giving
        // "xyy"; otherwise "yy" takes its place.
        EXPECT_EQ(mainText(), tracked ? QStringLiteral("one xyy two") + QChar(0xF600) + QStringLiteral(" xyy")
                                      : QStringLiteral("one yy two") + QChar(0xF600) + QStringLiteral(" yy"));
        // Looks at the first inserted "y", which is at 5 behind the kept "x" when tracked and at 4
        // when not. Only the tracked one carries an insertion mark.
        const ObjectRef insertion =
            documentModel->textWrapper().attributedString().attributeAtIndex(kCharacterInsertionKey, tracked ? 5 : 4);
        EXPECT_EQ(static_cast<bool>(insertion), tracked);
        // A single undo has to bring back both replacements in the main text, in either mode.
        undo();
        EXPECT_EQ(mainText(), QStringLiteral("one x two") + QChar(0xF600) + QStringLiteral(" x"));
    }
}

}  // namespace
}  // namespace kavrit

namespace kavrit {
namespace {

class Replace : public Find {
public:
    // Replaces the match that the last find selected and returns false, changing nothing, if the
    // selection is no longer that match.
    bool replace(const char* w) { return documentModel->find().replaceWithRegex(*word(w), nullptr); }
    std::uint64_t replaceAll(const char* find, const char* with, std::uint16_t location = kTQMatchLocationEverywhere) {
        return documentModel->find().replaceAllOccurrencesOfRegex({.regex = word(find), .location = location},
                                                                  *word(with), nullptr);
    }
    // Combines the selection flag with the search everywhere, so the search is bounded by the
    // selected range.
    bool nextInSelection(const char* w) {
        return documentModel->find().findNextOccurrenceOfRegex(
            {.regex = word(w), .location = kTQMatchLocationEverywhere | kTQMatchLocationSelection}, false);
    }
    // "ab ab. ab ab." in two paragraphs.
    void openParagraphs() {
        // The "ab" words start at 0, 3, 7 and 10, and the paragraph break is at 6.
        add(QStringLiteral("ab ab.\nab ab."));
        open();
    }
};

TEST_F(Replace, FindReplaceFindGoesOnAfterTheInsertedText) {
    add(QStringLiteral("a a a"));
    open();
    ASSERT_TRUE(next("a"));
    // The inserted text itself matches the pattern, which is the point: a search resuming at 0 or
    // 1 would find "a" again inside "aa" and never get past it.
    ASSERT_TRUE(replace("aa"));
    EXPECT_EQ(mainText(), QStringLiteral("aa a a"));
    ASSERT_TRUE(next("a"));
    EXPECT_EQ(where(), QStringLiteral("1:3,1")) << "not inside the inserted text";
    // A click elsewhere: the replace does nothing.
    select(main(0));
    EXPECT_FALSE(replace("b"));
    EXPECT_EQ(mainText(), QStringLiteral("aa a a"));
}

TEST_F(Replace, ReplaceAllReportsItsPhase) {
    // All three callbacks write to one list, so the comparison below checks their order along with
    // their values.
    struct Notifier final : TQOperationProgressNotifier {
        void phaseDidStart(const QString& text) override { log << text; }
        void updatePhaseProgress(double percent) override { log << QString::number(percent); }
        void phaseDidFinish() override { log << QStringLiteral("done"); }
        QStringList log;
    } notifier;
    openDocument();
    documentModel->find().replaceAllOccurrencesOfRegex({.regex = word("x"), .location = kTQMatchLocationMainText},
                                                       *word("y"), nullptr, &notifier);
    EXPECT_EQ(notifier.log, (QStringList{QStringLiteral("Replace"), QStringLiteral("0"), QStringLiteral("100"),
                                         QStringLiteral("done")}));
}

TEST_F(Replace, ReplaceAllKeepsTheCaretInItsNote) {
    openDocument();
    ASSERT_TRUE(select(at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(3))));
    // The caret at 3 lies behind the "x" at 0 in the note. Replacing one character by two moves it
    // to 3 - 1 + 2 = 4.
    EXPECT_EQ(replaceAll("x", "yy"), 5u);
    const Ref<const TQDocumentTextRange> r = documentModel->currentDocumentTextRange();
    EXPECT_EQ(r->documentPart()->type(), kDP_Note);
    // Changing the text of a note puts a new note object into the document, so the fixture's own
    // note no longer identifies the part and must not be used to address it after this.
    EXPECT_NE(r->documentPart()->note().get(), note.get()) << "the new note";
    EXPECT_EQ(r->fineOffset(false), 4u) << "moved by the replacement before it";
}

TEST_F(Replace, FindInASelectionStaysInIt) {
    openParagraphs();
    // Selects offsets 0 to 6, the first paragraph with its break. The words at 7 and 10 are
    // outside.
    ASSERT_TRUE(select(main(0, 7)));
    ASSERT_TRUE(nextInSelection("ab"));
    EXPECT_EQ(where(), QStringLiteral("1:0,2"));
    // By now the selection is just the first match, two characters long. The search still has to
    // keep to the range selected at the start, or it could not reach the match at 3.
    ASSERT_TRUE(nextInSelection("ab"));
    EXPECT_EQ(where(), QStringLiteral("1:3,2"));
    EXPECT_FALSE(nextInSelection("ab")) << "nothing after it in the paragraph";
    EXPECT_EQ(where(), QStringLiteral("1:3,2")) << "the last match stays selected";
}

TEST_F(Replace, ReplaceAllInASelectionChangesOnlyMatchesStartingInside) {
    openParagraphs();
    ASSERT_TRUE(select(main(1, 3)));  // "b a": the second "ab" starts inside and runs past the end
    // The "ab" at 0 starts before the selection and is left alone. The one at 3 is replaced whole,
    // although its "b" at 4 is already outside.
    EXPECT_EQ(replaceAll("ab", "X", kTQMatchLocationSelection), 1u);
    EXPECT_EQ(mainText(), QStringLiteral("ab X.\nab ab."));
    undo();
    EXPECT_EQ(mainText(), QStringLiteral("ab ab.\nab ab."));
}

}  // namespace
}  // namespace kavrit

namespace kavrit {
namespace {

// Lives outside the fixture because the beep hook below captures nothing. The count carries over
// from test to test, so a test sets it to 0 before it relies on a number.
int beeps = 0;

class References : public Find {
public:
    const ScopedHook<TQSystemBeepFunction> beep{TQSystemBeepHook(), [] { ++beeps; }};
    void addReference(const char* target) {
        const auto format = TQReferenceFormat::referenceFormatWithElements({}, std::nullopt);
        // The length of 1 makes a reference take one character of the main text, which the offsets
        // in the tests depend on. The generated ID keeps references apart even if they name the
        // same target.
        addInline(*TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QString::fromUtf8(target), format, TQReference::generateReferenceUniqueID(), 1));
    }
    Ref<const TQAnnotation> comment(const char* content) const {
        return TQAnnotation::annotationWithAuthorTimeStampContent(
            nullptr, 0, AttributedString(QString::fromUtf8(content) + embedtest::kEOT, attributes()));
    }
    void addCommented(const QString& s, const Ref<const TQAnnotation>& annotation) {
        // A comment is an attribute on the text it covers, held in a set, so one stretch of text
        // can carry several.
        add(s, {{kAnnotationsKey, makeRef<Set>(Set{annotation})}});
    }
    std::size_t comments() const {
        std::size_t n = 0;
        // The position and the ID of the last comment together say where to go on; the zero range
        // and ID 0 start at the top. Comments inside note texts are counted too.
        Ref<const TQDocumentTextRange> at = TQDocumentTextRange::zeroRange();
        std::uint64_t id = 0;
        while (const Ref<const TQAnnotation> a =
                   findNextAnnotation(documentModel->textWrapper().attributedString(), at, id)) {
            ++n;
            id = a->annotationID();
            // A comment without a position to continue from has been counted already, but ends the
            // walk.
            if (!at) break;
        }
        return n;
    }
};

TEST_F(References, NothingAfterTheSelectionBeepsRepeatedItStartsAtTheTop) {
    add(QStringLiteral("a "));
    addReference("first");
    add(QStringLiteral(" b "));
    addReference("second");
    add(QStringLiteral(" c"));
    open();
    // The references are at 2 and 6. From 3 only the second lies ahead.
    select(main(3));
    documentModel->find().findReference(0, false);
    EXPECT_EQ(where(), QStringLiteral("1:6,1"));
    beeps = 0;
    documentModel->find().findReference(0, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(where(), QStringLiteral("1:6,1")) << "the selection stays";
    documentModel->find().findReference(0, false);
    EXPECT_EQ(where(), QStringLiteral("1:2,1")) << "from the top";
    // A move in between: the search goes on from the new selection.
    select(main(7));
    documentModel->find().findReference(0, false);
    // After the move the search fails with a beep of its own instead of jumping to the top, which
    // happens only on a repeat straight after a failure.
    EXPECT_EQ(beeps, 2);
    documentModel->find().findReference(0, true);
    EXPECT_EQ(where(), QStringLiteral("1:6,1")) << "backwards from the selection";
    select(main(0));
    // Both references lie ahead of the caret at 0, so the beep can only come from the kind.
    documentModel->find().findReference(4, false);
    EXPECT_EQ(beeps, 3) << "no reference is of an unknown kind";
}

TEST_F(References, OnlyReferencesOfTheKind) {
    add(QStringLiteral("a "));
    addInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("here")));
    add(QStringLiteral(" "));
    addReference("here");
    add(QStringLiteral(" "));
    addReference("nowhere");
    add(QStringLiteral(" b"));
    open();
    select(main(0));
    // The bookmark takes offset 2, which puts the references at 4 and 6. Kind 1 passes over the
    // one at 4, whose bookmark exists.
    documentModel->find().findReference(1, false);
    EXPECT_EQ(where(), QStringLiteral("1:6,1")) << "the reference whose target is missing";
    select(main(0));
    beeps = 0;
    documentModel->find().findReference(2, false);
    EXPECT_EQ(beeps, 1) << "nothing flagged";
}

TEST_F(References, CommentsInNotesGoOnlyWithoutASelection) {
    for (const bool withSelection : {false, true}) {
        SCOPED_TRACE(withSelection);
        text = AttributedString();
        addCommented(QStringLiteral("one"), comment("first"));
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("n")), footnotes);
        auto noteText = makeRef<AttributedString>(styled(QStringLiteral("in ")));
        noteText->appendAttributedString(
            AttributedString(QStringLiteral("note"), attributes({{kAnnotationsKey, makeRef<Set>(Set{comment("x")})}})));
        noteText->appendAttributedString(styled(embedtest::kEOT));
        note = TQNote::noteWithTextStream(*noteText, footnotes);
        addInline(*note);
        add(QStringLiteral(" two"));
        open();
        ASSERT_EQ(comments(), 2u);
        documentModel->setAnnotationsPaneVisible(true);
        // Offsets 0 to 5 cover the word "one" and the note anchor at 3. The comment in the note's
        // text still survives, as its anchor being selected is not enough.
        if (withSelection) select(main(0, 6));
        documentModel->deleteAllAnnotations();
        EXPECT_EQ(comments(), withSelection ? 1u : 0u);
        // The pane closes in the pass that removes every comment and stays open in the one that
        // leaves the note's comment behind.
        EXPECT_EQ(documentModel->viewSettings().annotationsPaneVisible, withSelection);
    }
}

TEST_F(References, GoingToTheNextCommentSkipsTheRestOfTheOneItIsIn) {
    addCommented(QStringLiteral("ab"), comment("first"));
    add(QStringLiteral(" "));
    addCommented(QStringLiteral("cd"), comment("second"));
    open();
    documentModel->gotoNextAnnotation(false);
    const Ref<const TQDocumentTextRange> first = documentModel->currentDocumentTextRange();
    ASSERT_EQ(first->inlineType(), TQInlineLocationType::Annotation);
    // Puts the caret between "a" and "b" of the first commented stretch. A search that merely
    // looked for commented text after the caret would stop at the "b".
    ASSERT_TRUE(select(first->locationBySettingFineRange(MakeRange(1, 0))));
    documentModel->gotoNextAnnotation(false);
    const Ref<const TQDocumentTextRange> second = documentModel->currentDocumentTextRange();
    EXPECT_EQ(second->inlineType(), TQInlineLocationType::Annotation);
    EXPECT_EQ(second->rootOffset(), 3u);
}

TEST_F(References, NotesOfADeletedStreamGoInOneStep) {
    add(QStringLiteral("a"));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("n")), footnotes);
    addInline(*note);
    add(QStringLiteral("b"));
    open();
    ASSERT_EQ(mainText(), QStringLiteral("a") + QChar(TQNoteCharacter) + QStringLiteral("b"));
    // A null second argument means there is no stream to take over the notes, so their anchors
    // leave the main text with them.
    documentModel->replaceNoteStreams({footnotes.get()}, nullptr);
    EXPECT_EQ(mainText(), QStringLiteral("ab"));
    undo();
    EXPECT_EQ(mainText(), QStringLiteral("a") + QChar(TQNoteCharacter) + QStringLiteral("b"));
}

TEST_F(References, ANoteTextIsRestyledToTheNewStreamsLook) {
    add(QStringLiteral("a"));
    open();
    const auto other = makeRef<TQCharacterStyle>();
    const Dictionary oldAttributes{{kCharacterStyleKey, style}};
    const Dictionary newAttributes{{kCharacterStyleKey, other}, {kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}};
    // Equal old and new attributes leave nothing to change, which is answered with null rather
    // than an unchanged copy; a caller has to check for it.
    EXPECT_FALSE(
        documentModel->noteTextByApplyingNewAttributes(oldAttributes, oldAttributes, *styledText(QStringLiteral("n"))));
    const Ref<AttributedString> restyled =
        documentModel->noteTextByApplyingNewAttributes(newAttributes, oldAttributes, *styledText(QStringLiteral("n")));
    ASSERT_TRUE(restyled);
    EXPECT_EQ(restyled->attributeAtIndex(kCharacterStyleKey, 0).get(), other.get());
    EXPECT_TRUE(restyled->attributeAtIndex(kCharacterColorKey, 0));
}

TEST_F(References, TheLiveBibliographyTurnedOnAndUndoneIsOff) {
    add(QStringLiteral("text"));
    open();
    documentModel->setLiveBibliographyOn(true);
    EXPECT_TRUE(documentModel->liveBibliographyOn());
    undo();
    EXPECT_FALSE(documentModel->liveBibliographyOn());
}

TEST_F(References, AScansBibliographyIsReadFromItsRTFIntoATaggedSection) {
    add(QStringLiteral("text"));
    open();
    // The beat after each scan closes its undo step, so the undo at the end takes back the last
    // scan alone.
    const auto scan = [&](const char* rtf) {
        documentModel->applyBibScan({.applyBibliography = true, .bibliographyRTFData = QByteArray(rtf)});
        beat();
    };
    const auto bibliography = [&] {
        const AttributedString& s = documentModel->textWrapper().attributedString();
        // The section is looked up by its tag on every call, since a scan can move, replace or
        // remove it. A missing section reads as an empty string, the same as an empty one.
        const Range section = rangeOfSectionWithTag(s, TQBibliographySectionTag);
        return section.location == kNotFound ? QString()
                                             : s.string().mid(qsizetype(section.location), qsizetype(section.length));
    };
    scan(R"({\rtf1\ansi Smith. {\i Title}.})");
    // Only the beginning is compared, so whatever closes the section does not matter. The italic
    // group around "Title" leaves no trace in the plain characters.
    EXPECT_TRUE(bibliography().startsWith(QStringLiteral("Smith. Title."))) << bibliography().toStdString();
    const QString written = mainText();
    scan(R"({\rtf1 unclosed)");
    EXPECT_EQ(mainText(), written) << "unreadable data leaves the section";
    scan("");
    EXPECT_TRUE(bibliography().isEmpty()) << "empty data removes it";
    undo();
    EXPECT_EQ(mainText(), written) << "one undo step a scan";
}

TEST_F(References, TheBibliographySettingsAreUndoable) {
    add(QStringLiteral("text"));
    open();
    documentModel->setBibFormatName(QStringLiteral("author-date"));
    // Separates the two settings into two undo steps. The first undo then brings back only the
    // generate setting, while the format name stays until the second.
    beat();
    documentModel->setBibShouldGenerateBibliography(false);
    undo();
    EXPECT_TRUE(documentModel->bibShouldGenerateBibliography());
    EXPECT_EQ(documentModel->bibFormatName(), QStringLiteral("author-date"));
    undo();
    EXPECT_TRUE(documentModel->bibFormatName().isEmpty());
}

}  // namespace
}  // namespace kavrit
