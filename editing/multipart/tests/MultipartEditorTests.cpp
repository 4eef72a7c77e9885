/*
 * Drives a multipart editor from part to part and checks which part editor becomes current, what
 * it permits, and when the working copies of headers, citations and comments are kept or written
 * back. A test builds its text first, calls start(), moves with select(), and follows typing with
 * beat(). What the editor reports to its surroundings lands in the recorder; tests clear its log
 * or reset its counter just before the step they measure, so that earlier steps do not count. The
 * undo tests move the caret away first, so a restored position can only come from the stored
 * state.
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "editing/TQPageEditorImp.h"
#include "editing/TQSectionEditorImp.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQTriggersDisabled.h"

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

// Fixture with ready-made texts. The offsets it stores are those at the moment of adding, so a
// test that needs more content appends it afterwards and leaves tableAt and noteAt valid.
class Multipart : public MultipartDocument {
protected:
    // "Body text " + a table of two cells + " more" + a note + " end", in the main text.
    void mainTextWithTableAndNote() {
        // On an empty text the ten characters of this string put the table at 10; one character
        // for the table and five for " more" then put the note at 16.
        add(QStringLiteral("Body text "));
        tableAt = addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
        add(QStringLiteral(" more"));
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
        noteAt = addInline(*note);
        add(QStringLiteral(" end and some more words"));
    }
    // Needs mainTextWithTableAndNote() to have run, since tableAt is 0 before that. inCell(1, 2)
    // is the place before the last letter of "two".
    Ref<const TQDocumentTextRange> inCell(std::uint64_t cellIndex, std::uint64_t offset) const {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(tableAt, cellIndex, offset));
    }
    // The part is made from the note object itself, so the note member must be set before this is
    // called.
    Ref<const TQDocumentTextRange> inNote(std::uint64_t offset) const {
        return at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(offset));
    }
    // Reads the header from the attribute at the start of the main text, not from the header
    // editor's working copy. That is how a test sees whether the copy has been written back. Empty
    // when there is no such attribute.
    QString headerText() const {
        const auto* text = objectCast<const AttributedString>(
            model->textWrapper().attributedString().attributeAtIndex(kOddHeaderTextOverride, 0).get());
        return text ? text->string() : QString();
    }
    bool logged(const QString& entry) const { return recorder.log.contains(entry); }
    // An odd header "Head " + a table of two cells ("left", "right"), the table at offset 5.
    void oddHeaderWithTable() {
        const Ref<TQTable> headerTable =
            table({styledText(QStringLiteral("left")), styledText(QStringLiteral("right"))});
        auto head = makeRef<AttributedString>(styled(QStringLiteral("Head ")));
        head->appendAttributedString(*headerTable->modelString(*attributes()));
        head->appendAttributedString(styled(embedtest::kEOT));
        addOddHeader(QString());
        // Set after addOddHeader(), so that the text with the table is what stays under the key.
        // "Head " takes offsets 0 to 4, which puts the table at 5.
        pageAttributes->setObjectForKey(head, kOddHeaderTextOverride);
    }

    std::uint64_t tableAt = 0;
    std::uint64_t noteAt = 0;
    Ref<TQNote> note;
};

// Moves one editor through the main text, a cell, a header, a note and a whole table, and asks
// after each move what may be inserted there.
TEST_F(Multipart, WhatMayBeInsertedFollowsTheCurrentPart) {
    addOddHeader(QStringLiteral("Running head"));
    mainTextWithTableAndNote();
    start();
    EXPECT_TRUE(multipart->isEditingMainFlow()) << "a new editor edits the main text";
    EXPECT_TRUE(multipart->canInsertNote());
    EXPECT_EQ(multipart->currentEventResponderEditor(), &multipart->mainFlowEditor());

    ASSERT_TRUE(select(inCell(1, 1)));
    EXPECT_TRUE(multipart->isEditingTableCell());
    EXPECT_FALSE(multipart->canInsertTable());
    EXPECT_TRUE(multipart->canInsertDate());

    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(2))));
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Hooter);
    EXPECT_FALSE(multipart->canInsertBookmark());
    EXPECT_FALSE(multipart->canInsertIndexMark());
    EXPECT_FALSE(multipart->canInsertStoryPoint());
    EXPECT_FALSE(multipart->canInsertReference());
    EXPECT_FALSE(multipart->canInsertNote());
    EXPECT_TRUE(multipart->canInsertDate());
    EXPECT_TRUE(multipart->canInsertAutotitleWithSpec({0, 0}));
    EXPECT_FALSE(multipart->canInsertAutotitleWithSpec({0, 1})) << "a flow of a positive index";

    ASSERT_TRUE(select(inNote(2)));
    EXPECT_TRUE(multipart->isEditingNote());
    // U+2028 is the Unicode line separator: a line break is accepted in a note, while the page,
    // column and section breaks in the loop below are refused.
    EXPECT_TRUE(multipart->canInsertBreak(QString(QChar(0x2028))));
    for (const char16_t unit : {TQPageStyleBreakCharacter, TQColumnBreakCharacter, TQSectionBreakCharacter})
        EXPECT_FALSE(multipart->canInsertBreak(QString(QChar(unit)))) << int(unit);

    // An inline location of type Table names the table as a whole, whereas inCell() names a
    // position in one cell. The table as a whole has no list editor and no event responder, yet
    // still a section editor.
    ASSERT_TRUE(
        select(at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(tableAt)))));
    EXPECT_TRUE(multipart->isEditingTable());
    EXPECT_EQ(multipart->currentListEditor(), nullptr);
    EXPECT_NE(multipart->sectionEditor(), nullptr);
    EXPECT_EQ(multipart->currentEventResponderEditor(), nullptr);
}

// Starts from a header, so that dropping the editor must also drop the header's working copy. With
// no editor the main document range falls back to an empty one at 0.
TEST_F(Multipart, SelectingNothingLeavesNoEditorAndTellsTheOwnerOnce) {
    addOddHeader(QStringLiteral("Running head"));
    add(QStringLiteral("Body text"));
    start();
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(1))));
    // Cleared after the header was selected, because that switch reports an editor change too and
    // would spoil the count of exactly one below.
    recorder.log.clear();
    EXPECT_TRUE(multipart->selectDocumentTextRange(nullptr, 0));
    EXPECT_EQ(multipart->currentEditor(), nullptr);
    EXPECT_EQ(multipart->hooterAdaptor(), nullptr);
    EXPECT_EQ(recorder.log.count(QStringLiteral("editorChanged")), 1);
    EXPECT_EQ(multipart->currentDocumentTextRange(), nullptr);
    EXPECT_EQ(multipart->currentMainDocumentRange(), (Range{0, 0}));
}

TEST_F(Multipart, AnotherPositionInTheSameContainerSwitchesNothing) {
    const Ref<const TQExternalCitation> cited = citation(QStringLiteral("{Smith 2001}"));
    mainTextWithTableAndNote();
    // Appended after the fixture's text, so the table and note offsets taken earlier still hold.
    const std::uint64_t citationAt = addInline(*cited);
    start();
    const auto inCitation = [&](std::uint64_t offset) {
        return at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, offset,
                                                   TQTextLocationMakePlain(citationAt)));
    };
    // Pairs of positions in one container each. The first selection may switch editors; only the
    // second one is under test.
    const struct {
        const char* container;
        Ref<const TQDocumentTextRange> first, second;
    } cases[] = {
        {"main text", main(2), main(7)},
        {"note", inNote(1), inNote(4)},
        {"cell", inCell(0, 0), inCell(0, 2)},
        {"citation", inCitation(1), inCitation(3)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(select(c.first)) << c.container;
        // Taken after the first selection, as the editor that the second selection has to leave in
        // place.
        TQCurrentEditor* editor = multipart->currentEditor();
        recorder.log.clear();
        ASSERT_TRUE(select(c.second)) << c.container;
        EXPECT_EQ(multipart->currentEditor(), editor) << c.container;
        EXPECT_FALSE(logged(QStringLiteral("editorChanged"))) << c.container;
        // A cell edit that was stopped and started again could end with the same editor pointer,
        // so the log is checked as well.
        EXPECT_FALSE(logged(QStringLiteral("cell stop")) || logged(QStringLiteral("cell start"))) << c.container;
        // The switch is avoided but the selection must still move, otherwise ignoring the second
        // selection would pass too.
        EXPECT_EQ(editor->selectedRange(), c.second->fineRange()) << c.container;
    }
}

// The symbol belongs to the note, but selecting it leads to the main text. The reference takes one
// character, so with the note at 16 the caret lands at 17.
TEST_F(Multipart, ANoteSymbolPutsTheCaretRightAfterTheNotesReference) {
    mainTextWithTableAndNote();
    start();
    ASSERT_TRUE(select(at(TQDocumentPart::documentPartWithNoteSymbol(note), TQTextLocationMakePlain(0))));
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{noteAt + 1, 0}));
}

TEST_F(Multipart, InlinesWithoutAnEditorLeaveNoCurrentEditor) {
    add(QStringLiteral("Body text"));
    start();
    for (const TQInlineLocationType type : {TQInlineLocationType::Bookmark, TQInlineLocationType::CrossReference}) {
        // Each round starts from the main text, so that a current editor exists and its absence
        // afterwards is the work of the inline selection.
        ASSERT_TRUE(select(main(1)));
        // The selection itself succeeds even though no editor takes it: true here does not mean
        // that currentEditor() is set.
        EXPECT_TRUE(select(at(TQDocumentPart::mainColumnPart(),
                              TQTextLocationMakeByMakingInline(type, 0, TQTextLocationMakePlain(3)))))
            << int(type);
        EXPECT_EQ(multipart->currentEditor(), nullptr) << int(type);
    }
}

// What the margins panel checks margins against: the document's paper, from the page editor of
// whichever part is edited.
TEST_F(Multipart, ThePageEditorOfTheMainTextAndOfAHeaderAnswerTheDocumentsPaper) {
    addOddHeader(QStringLiteral("Head"));
    add(QStringLiteral("Body text"));
    start();
    // The sizes expected below are this value read back through the page editor, once from the
    // main text and once from the header.
    recorder.paper = {612, 792};
    for (const auto& [name, location] :
         {std::pair{"main text", main(2)}, std::pair{"header", at(oddHeader(), TQTextLocationMakePlain(1))}}) {
        ASSERT_TRUE(select(location)) << name;
        auto* pageEditor = dynamic_cast<TQPageEditorImp*>(multipart->pageEditor());
        ASSERT_TRUE(pageEditor) << name;
        const std::optional<Size> paper = pageEditor->paperSize();
        ASSERT_TRUE(paper) << name;
        EXPECT_EQ(paper->width, 612) << name;
        EXPECT_EQ(paper->height, 792) << name;
    }
}

// The page palette over a header, a header's cell or a floating element works on the page range
// they belong to, in the main text; a header's copy keeps its text and gets no page attributes.
TEST_F(Multipart, APageAttributeSetOutsideTheMainTextGoesToItsPageRangeInTheMainText) {
    oddHeaderWithTable();
    add(QStringLiteral("Body text"));
    start();
    const struct {
        const char* name;
        Ref<const TQDocumentTextRange> where;
        TQPartEditorKind kind;
    } cases[] = {
        {"header", at(oddHeader(), TQTextLocationMakePlain(0)), TQPartEditorKind::Hooter},
        {"header's cell", at(oddHeader(), TQTextLocationMakeTableCell(5, 1, 2)), TQPartEditorKind::TableCell},
        {"floating element",
         at(TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("box")),
            TQTextLocationMakePlain(0)),
         TQPartEditorKind::FloatingElement},
    };
    // Raised before each use, so the three cases write 2, 3 and 4. A value left in the main text
    // by the previous case can therefore never satisfy the check of the next.
    std::int64_t origin = 1;
    for (const auto& c : cases) {
        // Returning to the main text leaves the header between cases, so each case enters its part
        // from the same starting point.
        ASSERT_TRUE(select(main(2))) << c.name;
        ASSERT_TRUE(select(c.where)) << c.name;
        ASSERT_EQ(multipart->currentEditorKind(), c.kind) << c.name;
        TQHooterAdaptor* adaptor = multipart->hooterAdaptor();
        // Only the header case types. Its letter is still pending in the working copy when the
        // attribute is set, which shows that the copy is written back first; the cell case then
        // finds the X already in the header.
        if (c.kind == TQPartEditorKind::Hooter) {
            multipart->hooterEditor().typeStringAtSelection(QStringLiteral("X"), nullptr);
            beat();
        }
        auto* pageEditor = dynamic_cast<TQPageEditorImp*>(multipart->pageEditor());
        ASSERT_TRUE(pageEditor) << c.name;

        ++origin;
        pageEditor->setCurrentPageAttribute(kPageNumberingRestartOrigin, ObjectRef(Number::withInt(origin)));

        // Read at offset 0 of the main text, the start of the page range that the header and the
        // floating element belong to.
        const auto* set = objectCast<const Number>(
            model->textWrapper().attributedString().attributeAtIndex(kPageNumberingRestartOrigin, 0).get());
        ASSERT_TRUE(set) << c.name << ": the main text's page range holds the attribute";
        EXPECT_EQ(set->intValue(), origin) << c.name;
        // The checks on the working copy apply only where the selected part has one.
        if (adaptor) {
            EXPECT_FALSE(adaptor->textWrapper().attributedString().attributeAtIndex(kPageNumberingRestartOrigin, 0))
                << c.name << ": nothing goes into the header's copy";
            EXPECT_TRUE(headerText().startsWith(QStringLiteral("X"))) << c.name << ": the typed letter written first";
        }
        EXPECT_EQ(multipart->currentEditorKind(), c.kind) << c.name;
    }
}

// Follows one working copy from the header into a cell of its table, back into the header and out
// to the main text, where it has to be written back a single time.
TEST_F(Multipart, AHeadersCellSharesTheHeadersCopyAndLeavingTheHeaderWritesItBackOnce) {
    oddHeaderWithTable();
    add(QStringLiteral("Body text"));
    start();

    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(1))));
    TQHooterAdaptor* adaptor = multipart->hooterAdaptor();
    ASSERT_TRUE(adaptor);
    // The table stands at 5, after "Head ", and the position is offset 2 in "right", the cell of
    // index 1.
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakeTableCell(5, 1, 2))));
    EXPECT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(multipart->hooterAdaptor(), adaptor) << "the same header, the same copy";
    // Cell edits go into the header's copy, not straight into the main text; both comparisons are
    // by address.
    EXPECT_EQ(&multipart->currentTableCell()->ownerString(), &adaptor->textWrapper());
    EXPECT_TRUE(cell->allowAutotitles);
    EXPECT_FALSE(dynamic_cast<TQSectionEditorImp&>(*multipart->sectionEditor()).owner()) << "a section blocker";
    EXPECT_TRUE(dynamic_cast<TQPageEditorImp&>(*multipart->pageEditor()).owner()) << "a working page editor";

    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(0))));
    multipart->hooterEditor().typeStringAtSelection(QStringLiteral("X"), nullptr);
    beat();
    // Registered after the typing and before the header is left, so it counts only the changes
    // that leaving causes in the main text.
    multiparttest::CountingClient documentChanges(model->textWrapper());
    recorder.flowsRequested = 0;
    ASSERT_TRUE(select(main(2)));
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(multipart->hooterAdaptor(), nullptr);
    EXPECT_TRUE(headerText().startsWith(QStringLiteral("XHead")));
    EXPECT_EQ(documentChanges.changes, 1) << "written back once";
    EXPECT_GT(recorder.flowsRequested, 0);
    // Cleared between the request and the run of the flow, so the count covers the one call below.
    // Asking for a flow and carrying it out are separate steps here.
    recorder.log.clear();
    recorder.flow();
    EXPECT_EQ(recorder.log.count(QStringLiteral("flow")), 1);
}

// Translates positions in each kind of part into document terms: the part and location they belong
// to, and the range of the main text that stands for them.
TEST_F(Multipart, TheCurrentPositionInDocumentTerms) {
    const Ref<const TQExternalCitation> cited = citation(QStringLiteral("{Jones}"));
    auto head = makeRef<AttributedString>(styled(QStringLiteral("See ")));
    // "See " takes offsets 0 to 3, so the citation stands at 4, the base offset used when it is
    // selected further down.
    head->appendAttributedString(*cited->modelString(*attributes()));
    head->appendAttributedString(styled(embedtest::kEOT));
    addOddHeader(QString());
    pageAttributes->setObjectForKey(head, kOddHeaderTextOverride);
    mainTextWithTableAndNote();
    start();

    // The table stands at 10 as well, but a plain location there is a caret in front of it, not in
    // a cell, and so there is no cell spec.
    ASSERT_TRUE(select(main(10)));
    const Ref<const TQDocumentTextRange> caret = multipart->currentDocumentTextRange();
    ASSERT_TRUE(caret);
    EXPECT_TRUE(caret->documentPart()->isMainColumn());
    EXPECT_TRUE(TQTextLocationIsPlainLocation(caret->location()));
    EXPECT_EQ(caret->rootOffset(), 10u);
    EXPECT_EQ(caret->length(), 0u);
    EXPECT_EQ(multipart->currentMainDocumentRange(), (Range{10, 0}));
    EXPECT_FALSE(multipart->getCurrentCellSpec());

    ASSERT_TRUE(select(at(
        oddHeader(), TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, 1, TQTextLocationMakePlain(4)))));
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Citation);
    const Ref<const TQDocumentTextRange> inHeader = multipart->currentDocumentTextRange();
    EXPECT_TRUE(inHeader->documentPart()->isEqualToDocumentPart(*oddHeader()));
    EXPECT_EQ(inHeader->inlineType(), TQInlineLocationType::Citation);
    EXPECT_EQ(multipart->currentMainDocumentRange(), (Range{0, 0})) << "the start of the page range";

    ASSERT_TRUE(select(inCell(1, 2)));
    // A cell stands for the single character its table takes in the main text, hence length 1; a
    // note, further down, stands for an empty range at its reference.
    EXPECT_EQ(multipart->currentMainDocumentRange(), (Range{tableAt, 1}));
    ASSERT_TRUE(multipart->getCurrentCellSpec());
    EXPECT_EQ(multipart->getCurrentCellSpec()->tableOffset(), tableAt);

    ASSERT_TRUE(select(inNote(3)));
    EXPECT_EQ(multipart->currentMainDocumentRange(), (Range{noteAt, 0})) << "at the note's reference";
    EXPECT_EQ(multipart->getContainerProviderForEditor(&multipart->tableEditor()), nullptr);
    EXPECT_EQ(multipart->getContainerProviderForEditor(&multipart->floatingElementEditor()), nullptr);
}

// Calls the callbacks directly, as the part editors would, and checks that the answer depends on
// which editor is current and where it is editing.
TEST_F(Multipart, CallbacksOfPartEditorsAreRoutedByWhichEditorIsCurrent) {
    const auto authorA = makeRef<TQChangeAuthor>(QStringLiteral("A"), nullptr, 1, true);
    const auto authorB = makeRef<TQChangeAuthor>(QStringLiteral("B"), nullptr, 2, true);
    const auto insertedBy = [&](const Ref<TQChangeAuthor>& author) {
        return Dictionary::Entry{kCharacterInsertionKey,
                                 makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, author, 0)};
    };
    add(QStringLiteral("Body "));
    // The length before appending is the offset at which the citation will stand; byB is taken the
    // same way.
    const std::uint64_t byA = text.length();
    text.appendAttributedString(*citation(QStringLiteral("{A}"))->modelString(*attributes({insertedBy(authorA)})));
    add(QStringLiteral(" and "));
    const std::uint64_t byB = text.length();
    text.appendAttributedString(*citation(QStringLiteral("{B}"))->modelString(*attributes({insertedBy(authorB)})));
    add(QStringLiteral(" end"));
    start();

    recorder.log.clear();
    // The main text is being edited at this point, so the note editor is not the current one and
    // its report must not be passed on.
    multipart->selectionChangedForTextEditor(multipart->noteEditor());
    EXPECT_FALSE(logged(QStringLiteral("selectionChanged"))) << "the hidden note editor is silent";
    multipart->selectionChangedForTextEditor(multipart->mainFlowEditor());
    EXPECT_TRUE(logged(QStringLiteral("selectionChanged")));

    recorder.author = authorA;
    const struct {
        std::uint64_t citationAt;
        // The current author is A. Typing in B's citation must mark the new letter as inserted by
        // A; typing in a citation that A inserted adds no further mark in the copy, so null is
        // expected.
        const TQChangeAuthor* recorded;
    } cases[] = {{byB, authorA.get()}, {byA, nullptr}};  // the later first: an edit moves what follows
    for (const auto& c : cases) {
        ASSERT_TRUE(select(at(TQDocumentPart::mainColumnPart(),
                              TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, 1,
                                                               TQTextLocationMakePlain(c.citationAt)))));
        multipart->citationEditor().typeStringAtSelection(QStringLiteral("x"), nullptr);
        beat();
        const TQString* copy = multipart->citationAdapter()->provideStringModelForObject(nullptr);
        // Index 1 is the typed x: the caret was placed at offset 1 of the citation before typing.
        const auto* insertion = objectCast<const TQCharacterInsertionDeletion>(
            copy->attributedString().attributeAtIndex(kCharacterInsertionKey, 1).get());
        EXPECT_EQ(insertion ? insertion->author().get() : nullptr, c.recorded) << c.citationAt;
    }
    EXPECT_EQ(multipart->trackChangesInfoProviderForTextEditor(multipart->annotationEditor()), nullptr)
        << "comments are never tracked";
    // With no note being edited, the note editor has no place in the document, which shows as a
    // root offset of kNotFound.
    EXPECT_EQ(multipart->baseTextLocationForTextEditor(multipart->noteEditor()).rootOffset, kNotFound);
    EXPECT_TRUE(multipart->inlineMayFloatForEditor(multipart->inlineEditor()));
    // Compares the addresses from two calls: the accessor has to be one lasting object, not a new
    // one for each call.
    EXPECT_EQ(&multipart->documentAccessor(), &multipart->documentAccessor());
}

TEST_F(Multipart, UndoAndRedoBringTheEditingPositionBack) {
    add(QStringLiteral("Some body text to type into."));
    start();
    ASSERT_TRUE(select(main(5)));
    multipart->mainFlowEditor().typeStringAtSelection(QStringLiteral("abc"), nullptr);
    beat();
    // Typing at 5 left the caret elsewhere than at the two places used here. Moving on to 12 makes
    // the results distinct: undo has to give 5, the place before typing, and redo has to give 12.
    ASSERT_TRUE(select(main(1)));
    multipart->mainFlowEditor().setSelectedRange({12, 0});
    recorder.undoStep();
    EXPECT_TRUE(multipart->isEditingMainFlow());
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{5, 0}));
    EXPECT_EQ(multipart->pendingEditingState(), nullptr);
    // With true the step is a redo. It restores the position held when the undo ran, not the one
    // right after the typing.
    recorder.undoStep(true);
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{12, 0})) << "where the caret was when undo ran";
}

TEST_F(Multipart, UndoOfAHeaderEditTakesUpTheSameCopyWithoutWritingItAgain) {
    addOddHeader(QStringLiteral("Head"));
    add(QStringLiteral("Body text"));
    start();
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(0))));
    // The reference keeps the copy alive after the header is left, so the equal address later on
    // proves the same object and not a new one at a reused address.
    const Ref<TQHooterAdaptor> adaptor(multipart->hooterAdaptor());
    multipart->hooterEditor().typeStringAtSelection(QStringLiteral("X"), nullptr);
    beat();
    ASSERT_TRUE(select(main(3)));
    // Makes sure the write-back has really happened, as otherwise there would be nothing for the
    // undo to take back.
    ASSERT_TRUE(headerText().startsWith(QStringLiteral("XHead")));
    beat();
    recorder.undoStep();
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Hooter);
    EXPECT_EQ(multipart->hooterAdaptor(), adaptor.get());
    // A second write-back would leave "XHead", which does not start with "Head", so this check
    // would catch it.
    EXPECT_TRUE(headerText().startsWith(QStringLiteral("Head"))) << "the write-back undone and not done again";
}

TEST_F(Multipart, OnlyTheLaterOfTwoReplayedStatesAppliesAndOnlyOnce) {
    add(QStringLiteral("Some body text to type into."));
    start();
    ASSERT_TRUE(select(main(3)));
    multipart->mainFlowEditor().typeStringAtSelection(QStringLiteral("a"), nullptr);
    beat();
    ASSERT_TRUE(select(main(9)));
    multipart->mainFlowEditor().typeStringAtSelection(QStringLiteral("b"), nullptr);
    beat();

    {
        // Both undos run while triggers are disabled, so their states pile up instead of being
        // applied at once. The first replays the state at 9, the second the state at 3, and the
        // later one replaces the earlier.
        const TQTriggersDisabled triggers(*multipart);
        edits.undo();
        edits.undo();
        ASSERT_TRUE(multipart->pendingEditingState());
        EXPECT_EQ(multipart->pendingEditingState()->documentTextRange()->rootOffset(), 3u) << "the later replay";
        recorder.flow();
    }
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{3, 0}));
    EXPECT_EQ(multipart->pendingEditingState(), nullptr);

    // An unbalanced enable is a fault (an invariant violation in debug builds): no part editor
    // goes below 0.
    multipart->mainFlowEditor().setSelectedRange({0, 0});
    // In debug builds the call runs in a child process that has to die with this message; in
    // release builds it runs in place. The checks after it therefore matter most in release
    // builds, where no level may have dropped below 0.
    EXPECT_DEBUG_DEATH(multipart->enableTriggers(), "TQMultipartEditor: unbalanced enableTriggers");
    EXPECT_EQ(multipart->mainFlowEditor().selectedRange(), (Range{0, 0}));
    EXPECT_EQ(multipart->mainFlowEditor().triggerNestingLevel(), 0);
    EXPECT_EQ(cell->level, 0);
    EXPECT_FALSE(logged(QStringLiteral("cell below 0")));
}

TEST_F(Multipart, TheTableEditorsCellSelectionComesBack) {
    mainTextWithTableAndNote();
    start();
    ASSERT_TRUE(
        select(at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(tableAt)))));
    // Selects the second cell in the test's table editor: start 1, length 1.
    tableEditor->selection = {1, 1};
    UndoManager& platform = *edits.undoManager();
    // Nothing is edited here. The snapshot alone goes into an undo group of its own, so the single
    // undo step below replays exactly the saved editing state.
    platform.beginUndoGrouping();
    multipart->takeSnapshot(&platform);
    platform.endUndoGrouping();
    ASSERT_TRUE(select(main(2)));
    recorder.undoStep();
    EXPECT_TRUE(multipart->isEditingTable());
    EXPECT_EQ(tableEditor->selection, (Range{1, 1}));
    EXPECT_EQ(tableEditor->levelAtSelection, 1) << "selected before the part editors are enabled";
    EXPECT_EQ(tableEditor->level, 0);
}

// The comment hangs on text inside a header, so two working copies are open at once, and the undo
// has to bring back both of them, not just the comment's.
TEST_F(Multipart, UndoInACommentOfAHeaderTakesUpBothCopies) {
    const auto comment = TQAnnotation::annotationWithAuthorTimeStampContent(
        nullptr, 0, AttributedString(QStringLiteral("remark") + embedtest::kEOT, attributes()));
    auto head = makeRef<AttributedString>(styled(QStringLiteral("Head ")));
    head->appendAttributedString(
        AttributedString(QStringLiteral("words"), attributes({{kAnnotationsKey, makeRef<Set>(Set{comment})}})));
    head->appendAttributedString(styled(embedtest::kEOT));
    addOddHeader(QString());
    pageAttributes->setObjectForKey(head, kOddHeaderTextOverride);
    add(QStringLiteral("Body text"));
    start();

    // 2 is the offset inside "remark" and 6 the place in the header: "Head " takes 0 to 4, so 6
    // falls within the annotated "words".
    ASSERT_TRUE(select(
        at(oddHeader(), TQTextLocationMakeByMakingAnnotation(comment->annotationID(), 2, TQTextLocationMakePlain(6)))));
    ASSERT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Annotation);
    // Both copies are held here while the main text is edited, so the address checks at the end
    // compare living objects.
    const Ref<TQHooterAdaptor> header(multipart->hooterAdaptor());
    const Ref<TQAnnotationAdapter> copy(multipart->annotationAdapter());
    ASSERT_TRUE(header && copy);
    // The pair handed out for caching has to be the very copies in use, since that is what lets an
    // undo take them up again.
    const TQCachedAdaptors cached = multipart->currentAdaptorForCacheing();
    EXPECT_EQ(cached.hooter, header);
    EXPECT_EQ(cached.annotation, copy);

    multipart->annotationEditor().typeStringAtSelection(QStringLiteral("y"), nullptr);
    beat();
    ASSERT_TRUE(select(main(1)));
    beat();
    recorder.undoStep();
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Annotation);
    EXPECT_EQ(multipart->hooterAdaptor(), header.get());
    EXPECT_EQ(multipart->annotationAdapter(), copy.get());
}

}  // namespace
}  // namespace kavrit
