// Document-wide operations of the document model over small documents: track changes and their
// authors, bookmarks and story points, and the edits the window's dialogs make.

#include "controller/TQDocumentFloaters.h"
#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQDocumentOutline.h"
#include "controller/TQDocumentTrackChanges.h"
#include "controller/tests/DocumentModelTestSupport.h"
#include "index/TQIndexDocumentMarkMap.h"
#include "index/TQIndexLocatorText.h"

#include "editing/TQContextualActionItem.h"
#include "editing/TQPasteboard.h"
#include "editing/TQPasteboardObjects.h"

#include "spelling/TQSpellChecker.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include <QFile>

namespace kavrit {
namespace {

// Values as the tests below use them: 0 hides insertions, and typing or a refused heading move
// switches it to 1; 1 and 3 give changes their author's colour while that author's markup is
// visible; 0 and 2 give none.
const TQTrackChangesDisplayMode* displayMode(std::int32_t value) {
    return TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(value);
}

// Shared fixture for the whole-document tests. A test first fills the inherited text, page
// attributes or saved settings, then calls open(), and after that works on documentModel and its
// editors. What is added to the inherited text after open() is not what these tests edit: later
// changes go through the model or an editor. The helpers here read the result back out of the main
// text.
class DocumentWide : public modeltest::DocumentModel {
public:
    TQTextEditor& mainEditor() { return editor().mainFlowEditor(); }
    // The main text without its last character, the one that closes the text. Expected strings
    // therefore leave it out, and textWrapper().length() is one more than mainText().length(): for
    // "Hello world" that is 12 against 11.
    QString mainText() const {
        QString s = documentModel->textWrapper().getString();
        s.chop(1);
        return s;
    }
    // The inline objects of one key in the main text, in order.
    template <class T>
    std::vector<Ref<const T>> inlines(const QString& key) const {
        // Steps from attribute run to attribute run instead of from character to character, so an
        // object that covers several characters, as an autotitle does, is listed once. Runs with
        // no value under the key, or with an object of another class, fail the cast and are passed
        // over. The references keep the objects alive, so a list taken before an edit goes on
        // showing the old objects; tests call this again after editing.
        std::vector<Ref<const T>> found;
        const AttributedString& s = documentModel->textWrapper().attributedString();
        Range run;
        for (std::uint64_t i = 0; i < s.length(); i = MaxRange(run)) {
            const ObjectRef value = s.attributeAtIndex(key, i, &run);
            if (const auto* object = objectCast<const T>(value.get())) found.emplace_back(object);
            // A run reported as empty would leave i where it is and the loop would not end, so it
            // is widened to one character.
            if (run.length == 0) run = {i, 1};
        }
        // The order is that of the text, which lets tests compare names or targets by position.
        return found;
    }
    QStringList bookmarkNames() const {
        QStringList names;
        for (const Ref<const TQBookmark>& b : inlines<TQBookmark>(kInlineBookmarkKey)) names << b->xRefTargetID();
        return names;
    }
    bool canUndo() { return documentModel->undoManager().undoManager()->canUndo(); }
    // Takes back one undo step. Many tests call it once and then compare the whole text, which is
    // how they show that an operation made of several edits was recorded as a single step.
    void undo() {
        beat();
        documentModel->undoManager().undo();
    }
    // Authors as the saved document lists them.
    void savedAuthors(std::initializer_list<std::int32_t> colors) {
        // IDs count up from 1 in the order of the colours: {1, 2} gives Author 1 colour 1 and
        // Author 2 colour 2, so the next unused ID is the number of colours plus one. The comma
        // expression raises id after the author has been built with it, which keeps name and ID in
        // step.
        auto authors = Array::make();
        std::uint64_t id = 1;
        for (const std::int32_t color : colors)
            authors->addObject(makeRef<TQChangeAuthor>(QStringLiteral("Author %1").arg(id),
                                                       TQAuthorColor::authorColorWithValue(color), id, true)),
                ++id;
        // The mode and the author list lie together in one dictionary of the saved settings. The
        // mode is "on", so a test that uses this helper has tracking running after open() without
        // setting the mode itself. It must run before open(), which is when the settings are read.
        auto track = Dictionary::make();
        track->setObjectForKey(String::with(QStringLiteral("on")), kTrackChangesModeKey);
        track->setObjectForKey(authors, kTrackChangesAuthorsKey);
        savedSettings->setObjectForKey(track, kDocumentDictTrackChangesKey);
    }
};

// ---- Track changes

TEST_F(DocumentWide, TheFirstKeystrokeWithInsertionsHiddenFirstShowsChanges) {
    add(QStringLiteral("Hello world"));
    open();
    // Modes as these tests use them: 0 is off, 1 tracks edits, 2 is paused. The mode is set before
    // the display mode because the display mode belongs to tracking: once tracking is left,
    // displayMode() is null.
    documentModel->trackChanges().setTrackChangesMode(1);
    documentModel->trackChanges().setTrackChangesDisplayMode(displayMode(0));
    ASSERT_EQ(documentModel->trackChanges().displayMode()->value(), 0);
    select(main(5));
    // The character typed is itself an insertion, and display mode 0 hides insertions. Without the
    // switch to mode 1 the user would type and see nothing appear.
    mainEditor().typeStringAtSelection(QStringLiteral("!"), nullptr);
    EXPECT_EQ(documentModel->trackChanges().displayMode()->value(), 1);
    EXPECT_EQ(mainText(), QStringLiteral("Hello! world")) << "the typed text is visible";
    EXPECT_TRUE(documentModel->trackChanges().containsTrackedChanges());
}

// Both cases start from the same tracked insertion: the caret at 6 stands before "world", and "big
// " then fills offsets 6 to 9. Accepting keeps the four characters as ordinary text, rejecting
// takes them out, and both end with tracking off and no revisions left.
TEST_F(DocumentWide, LeavingTrackChangesAcceptsOrRejectsEveryRevisionInOneStep) {
    struct Case {
        bool accept;
        const char* text;
    };
    for (const Case c : {Case{true, "Hello big world"}, Case{false, "Hello world"}}) {
        SCOPED_TRACE(c.text);
        // add() appends to the fixture's text, so a loop that opens a new document for each case
        // has to empty it first. Otherwise the second case would begin with the first case's text
        // in front of its own.
        text = AttributedString();
        add(QStringLiteral("Hello world"));
        open();
        documentModel->trackChanges().setTrackChangesMode(1);
        select(main(6));
        mainEditor().typeStringAtSelection(QStringLiteral("big "), nullptr);
        // Separates the typing from the exit. The undo below has to bring back "Hello big world"
        // with its revision; if typing and exit were one step it would go back to "Hello world".
        beat();
        select(main(7));  // inside the inserted word
        documentModel->trackChanges().exitTrackChangesByAcceptingOrRejectingAllRevisions(c.accept);
        EXPECT_EQ(mainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(documentModel->trackChanges().trackChangesMode(), 0);
        EXPECT_EQ(documentModel->trackChanges().displayMode(), nullptr);
        EXPECT_FALSE(documentModel->trackChanges().containsTrackedChanges());
        // The caret was at 7, inside characters 6 to 9 that rejecting removes, so it has to land
        // on 6, where the insertion began. When accepting, the text around the caret stays and
        // there is nothing to move.
        if (!c.accept) EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), 6u) << "moved out of the insertion";
        undo();
        EXPECT_EQ(mainText(), QStringLiteral("Hello big world"));
        // The undo step holds the mode as well as the text. If the revisions came back while
        // tracking stayed off, the document would not be as it was before the exit.
        EXPECT_EQ(documentModel->trackChanges().trackChangesMode(), 1);
        EXPECT_TRUE(documentModel->trackChanges().containsTrackedChanges()) << "one undo brings the revisions back";
    }
}

TEST_F(DocumentWide, OneRevisionAcceptedOrRejectedFromItsLocation) {
    struct Case {
        bool accept;
        const char* text;
    };
    for (const Case c : {Case{true, "Hello big world"}, Case{false, "Hello world"}}) {
        SCOPED_TRACE(c.text);
        text = AttributedString();
        add(QStringLiteral("Hello world"));
        open();
        documentModel->trackChanges().setTrackChangesMode(1);
        select(main(6));
        mainEditor().typeStringAtSelection(QStringLiteral("big "), nullptr);
        beat();
        // The range runs over the full wrapper length, closing character included, so that a
        // revision at the very end would be found as well. The four typed characters give one
        // location, not one per character.
        const TQAnnotationLocationArray locations =
            documentModel->trackChanges().collectAnnotationLocationsForDocumentTextRange(
                *main(0, documentModel->textWrapper().length()));
        ASSERT_EQ(locations.size(), 1u);
        EXPECT_EQ(locations[0]->revisionType(), 0) << "an insertion";
        // Offset 8 lies within "big ", which fills 6 to 9. Rejecting the revision takes the ground
        // from under the caret, which must then stand at 6.
        select(main(8));
        c.accept ? documentModel->trackChanges().acceptAnnotationLocation(*locations[0])
                 : documentModel->trackChanges().rejectAnnotationLocation(*locations[0]);
        EXPECT_EQ(mainText(), QString::fromUtf8(c.text));
        EXPECT_FALSE(documentModel->trackChanges().containsTrackedChanges());
        if (!c.accept) EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), 6u) << "out of the removed text";
    }
}

// The caret sits in a footnote whose reference is part of the insertion being rejected. The note
// goes with the text, so its editor has nothing left to edit; editing has to return to the main
// text, at the place where the insertion was.
TEST_F(DocumentWide, RejectingAnInsertionThatHoldsTheCaretsNoteLeavesTheNote) {
    add(QStringLiteral("Hello world"));
    open();
    documentModel->trackChanges().setTrackChangesMode(1);
    select(main(5));
    const Ref<TQNote> inserted = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
    // The inserted run is " see" followed by the note's reference character, put in by one call so
    // that it makes one revision. The reference has to be inside it: were the note a revision of
    // its own, rejecting the first location might leave it standing.
    auto run = makeRef<AttributedString>(styled(QStringLiteral(" see")));
    run->appendAttributedString(*inserted->modelString(*attributes()));
    mainEditor().insertAttributedCharactersAtSelection(*run, false, {}, false);
    beat();
    const TQAnnotationLocationArray locations =
        documentModel->trackChanges().collectAnnotationLocationsForDocumentTextRange(
            *main(0, documentModel->textWrapper().length()));
    ASSERT_EQ(locations.size(), 1u);
    // The insertion starts at 5 and " see" fills 5 to 8, so the note's reference character is at
    // 9.
    const Ref<const TQNote> note = noteAtTextLocation(documentModel->textModel().text(), TQTextLocationMakePlain(9));
    ASSERT_TRUE(note);
    // Offset 2 is inside the note's own text, "A note.". The selection is asserted because the
    // rest of the test means nothing if the caret has stayed in the main text.
    ASSERT_TRUE(select(at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(2))));
    documentModel->trackChanges().rejectAnnotationLocation(*locations[0]);
    EXPECT_EQ(mainText(), QStringLiteral("Hello world"));
    EXPECT_TRUE(editor().isEditingMainFlow());
    EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), 5u) << "the start of the insertion";
}

// A new author takes the default colour if no saved author has it, otherwise a free one, and the
// default again when none is free. With {0, 1, 2, 3, 5} taken and 0 as default, 4 is the one
// colour left. The default is set before open(), like the saved authors.
TEST_F(DocumentWide, ANewAuthorTakesAColourNoAuthorHas) {
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> taken;
        std::int32_t expected;
    };
    // Colours: 0 blue, 1 yellow, 2 green, 3 purple, 4 gray, 5 orange.
    const Case cases[] = {
        {"the default colour when free", {1, 2}, 0},
        {"the sixth author gets the one colour left", {0, 1, 2, 3, 5}, 4},
        {"the seventh, every colour used, gets blue", {0, 1, 2, 3, 4, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        add(QStringLiteral("Body"));
        savedAuthors(c.taken);
        document.authorColor = TQAuthorColor::authorColorWithValue(0);
        open();
        const Ref<const TQChangeAuthor> author = documentModel->trackChanges().changeAuthor();
        ASSERT_TRUE(author);
        EXPECT_EQ(author->color(), TQAuthorColor::authorColorWithValue(c.expected)) << "shared colour objects";
        // The saved authors have the IDs 1 to n, so the new one gets n + 1: 3 beside two saved
        // authors, 7 beside six. A repeated ID would mix up two people's changes.
        EXPECT_EQ(author->authorID(), c.taken.size() + 1);
        // Adding the author is reported exactly once, which also shows that the saved authors were
        // not announced as new.
        EXPECT_EQ(document.changes(TQDocumentModelChangeChangeAuthorAdded), 1);
    }
}

// Two questions about authors. Which one an edit gets depends on the mode: paused tracking gives
// none for changes, yet comments still have theirs, and with tracking on both are the same author.
// Whether that author's colour is shown depends on the display mode and on the author's own
// visibility.
TEST_F(DocumentWide, AuthorsByModeAndDisplay) {
    add(QStringLiteral("Body"));
    open();
    documentModel->trackChanges().setTrackChangesMode(2);
    EXPECT_FALSE(documentModel->trackChanges().changeAuthor()) << "paused edits are not tracked";
    ASSERT_TRUE(documentModel->trackChanges().annotationsAuthor()) << "comments keep their author";
    const std::uint64_t id = documentModel->trackChanges().annotationsAuthor()->authorID();
    documentModel->trackChanges().setTrackChangesMode(1);
    EXPECT_EQ(documentModel->trackChanges().changeAuthor(), documentModel->trackChanges().annotationsAuthor());

    struct Case {
        std::int32_t display;
        bool markupVisible;
        bool coloured;
    };
    // A colour needs both a display mode that has one (1 or 3) and visible markup. The last row
    // repeats mode 1, which the second row shows in colour, and hides the author's markup, so the
    // visibility alone makes the difference.
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, false}, Case{3, true, true},
                         Case{1, false, false}}) {
        SCOPED_TRACE(c.display);
        documentModel->trackChanges().setTrackChangesDisplayMode(displayMode(c.display));
        documentModel->trackChanges().annotationsAuthor()->setMarkupVisible(c.markupVisible);
        // Starts as gray so that an output left unwritten can't pass for black: 0.5 three times
        // sums to 1.5, and the check wants 0.0. The call has to write black even when it answers
        // false.
        TQRGBColor color{0.5, 0.5, 0.5};
        EXPECT_EQ(documentModel->getChangesAuthorColorForID(&color, id), c.coloured);
        if (!c.coloured) EXPECT_EQ(color.Red + color.Green + color.Blue, 0.0) << "black";
    }
}

// Paused tracking has to survive as paused. If it came back as on, edits made after reopening
// would be tracked against the user's choice; if it came back as off, the display mode would be
// lost too.
TEST_F(DocumentWide, TheTrackChangesModesSurviveASave) {
    for (const std::int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        text = AttributedString();
        add(QStringLiteral("Body"));
        open();
        documentModel->trackChanges().setTrackChangesMode(mode);
        documentModel->trackChanges().setTrackChangesDisplayMode(displayMode(3));
        // The result is not used. The call is made so that the document has an author to save, the
        // one the reopened document must list by name.
        documentModel->trackChanges().annotationsAuthor();
        const Ref<Dictionary> read = savedAndRead();
        ASSERT_TRUE(read);
        // The this-> is needed: the variable being declared already has the name reopened here and
        // hides the fixture's method.
        const Ref<TQKavritDocumentModel> reopened = this->reopened(*read);
        EXPECT_EQ(reopened->trackChanges().trackChangesMode(), mode);
        EXPECT_EQ(reopened->trackChanges().displayMode(), displayMode(3));
        ASSERT_EQ(reopened->trackChanges().changeAuthors().size(), 1u);
        EXPECT_EQ(reopened->trackChanges().changeAuthors()[0]->name(), QStringLiteral("Ada"));
    }
}

TEST_F(DocumentWide, ChangingTheDefaultNameRenamesTheAuthorWithoutAReport) {
    add(QStringLiteral("Body"));
    open();
    documentModel->trackChanges().setTrackChangesMode(1);
    const Ref<const TQChangeAuthor> author = documentModel->trackChanges().changeAuthor();
    // Cleared after the author exists, so that the count at the end covers the renaming alone.
    document.log.clear();
    document.authorName = QStringLiteral("Grace");
    documentModel->trackChanges().adjustToNewAuthorNameOrColorDefault();
    // The author fetched before the change must still be the current one, and that same object
    // must bear the new name. A new author in its place would leave earlier changes under the old
    // name and add a second person to the list.
    EXPECT_EQ(documentModel->trackChanges().changeAuthor(), author);
    EXPECT_EQ(author->name(), QStringLiteral("Grace"));
    EXPECT_EQ(document.changes(TQDocumentModelChangeChangeAuthors), 0);
}

// ---- Bookmarks and story points

TEST_F(DocumentWide, BookmarksAreNamedUniquelyFromTheSelection) {
    // Names come from the selected text, and a number is added when the name is taken: "Hello",
    // then "Hello-1", then "Hello-2". A target's name is what cross-references hold, so two
    // bookmarks must not share one.
    add(QStringLiteral("Hello world"));
    open();
    select(main(0, 5));
    documentModel->insertBookmarkAtSelection();
    EXPECT_EQ(document.count(QStringLiteral("edit bookmark")), 1);
    for (int i = 0; i < 2; ++i) {
        // A bookmark takes up one character before the word. After the first, "Hello" starts at 1,
        // after the second at 2. Each new one lands between the earlier ones and the word, which
        // is why the names come out in the order they were made.
        select(main(std::uint64_t(i) + 1, 5));  // "Hello" after the bookmarks so far
        documentModel->insertBookmarkAtSelection();
    }
    EXPECT_EQ(bookmarkNames(),
              (QStringList{QStringLiteral("Hello"), QStringLiteral("Hello-1"), QStringLiteral("Hello-2")}));
    EXPECT_EQ(mainText().mid(3), QStringLiteral("Hello world")) << "each goes before the selected text";

    // Three bookmarks stand in front, so "world" begins at 3 + 6 = 9. The caret is right at that
    // word, yet nothing is selected, and the name falls back to the untitled one instead of taking
    // the word.
    select(main(9));
    documentModel->insertBookmarkAtSelection();
    EXPECT_TRUE(bookmarkNames().contains(QStringLiteral("untitled bookmark")));
}

// Copying a bookmark copies its name as well. The filter that runs before text is inserted has to
// rename the copy, or references to "Hello" would have two targets to choose from.
TEST_F(DocumentWide, APastedBookmarkTakesANameNoTargetHas) {
    add(QStringLiteral("Hello world"));
    open();
    select(main(0, 5));
    documentModel->insertBookmarkAtSelection();
    documentModel->reflowIfNeeded();
    // The bookmark copied: its character with its attributes.
    const AttributedString& s = documentModel->textWrapper().attributedString();
    const std::uint64_t at = std::uint64_t(s.string().indexOf(QChar(TQBookmarkCharacter)));
    // A copy of one character with its attributes, since the filter changes the string it is
    // given. Nothing is inserted in this test; the filtered string is examined directly.
    AttributedString pasted = *s.attributedSubstringFromRange({at, 1});
    // One bookmark character and the eleven of "Hello world" put the end of the text at 12.
    select(main(12));
    editor().filterMutableAttributedStringForInsertionInTextEditor(pasted, mainEditor());
    const auto* copy = objectCast<const TQBookmark>(pasted.attributeAtIndex(kInlineBookmarkKey, 0).get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->xRefTargetID(), QStringLiteral("Hello"));
}

// References find their target by name. Renaming the bookmark therefore has to rewrite the
// references that hold the old name, while deleting it leaves them with the name "first" and no
// target behind it.
TEST_F(DocumentWide, RenamingABookmarkMovesItsReferencesDeletingLeavesThem) {
    struct Case {
        const char* name;
        bool remove;
        const char* referencedName;
    };
    for (const Case c : {Case{"renamed", false, "second"}, Case{"deleted", true, "first"}}) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        const std::uint64_t bookmarkAt = addInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("first")));
        add(QStringLiteral("Target. See "));
        const auto format = TQReferenceFormat::referenceFormatWithElements({}, std::nullopt);
        addInline(*TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QStringLiteral("first"), format, TQReference::generateReferenceUniqueID(), 1));
        open();
        // The location names the bookmark as an inline object standing at its character's offset
        // in the main column, with a length of 1, and not just as a plain text position.
        const auto location =
            at(TQDocumentPart::mainColumnPart(),
               TQTextLocationMakeByMakingInline(TQInlineLocationType::Bookmark, 0, TQTextLocationMakePlain(bookmarkAt)),
               1);
        // The same call renames and deletes: a new bookmark replaces the old one, null removes it.
        documentModel->replaceBookmarkAtLocation(
            *location, c.remove ? nullptr : TQBookmark::bookmarkWithTargetID(QStringLiteral("second")), nullptr);
        const std::vector<Ref<const TQReference>> references = inlines<TQReference>(kInlineReferenceKey);
        ASSERT_EQ(references.size(), 1u);
        EXPECT_EQ(references[0]->xRefTargetID(), QString::fromUtf8(c.referencedName));
        EXPECT_EQ(bookmarkNames().size(), c.remove ? 0 : 1);
    }
}

// Story points are addressed by their index in the story points map, which follows the order of
// the text. The first flow after open() fills the map, so its size is checked before any index is
// used.
TEST_F(DocumentWide, StoryPointsByMapIndex) {
    for (int i = 0; i < 6; ++i) {
        add(QStringLiteral("Scene %1 ").arg(i));
        addInline(*makeRef<TQStoryPoint>(QStringLiteral("p%1").arg(i), std::nullopt, std::nullopt, double(i), 5,
                                         nullptr, nullptr, 0));
    }
    open();
    const auto names = [&] {
        QStringList n;
        for (const Ref<const TQStoryPoint>& p : inlines<TQStoryPoint>(kInlineStoryPointKey)) n << p->name();
        return n;
    };
    ASSERT_EQ(names().size(), 6);
    ASSERT_EQ(documentModel->storyPointsMap()->records().size(), 6u);

    const Ref<const TQStoryPoint> first = inlines<TQStoryPoint>(kInlineStoryPointKey)[0];
    // Puts story point 0 back in its own place. Nothing has been done since open(), so a single
    // recorded step would make canUndo() true and show that the model had treated an equal value
    // as an edit.
    documentModel->replaceStoryPointAtIndex(0, first, nullptr);
    EXPECT_FALSE(canUndo()) << "an equal story point changes nothing";

    // Both indexes count in the list as it was before the deletion, so p4 and p1 go. If 1 were
    // taken out first and 4 then applied to the shortened list, p5 would go in place of p4.
    documentModel->deleteStoryPointsAtIndexes({4, 1});
    EXPECT_EQ(names(), (QStringList{"p0", "p2", "p3", "p5"}));
    undo();
    EXPECT_EQ(names().size(), 6) << "one undo step";
}

// Story points are reported when a flow finds a different set from the one before. Reading the
// text anew starts from none, so the first flow after it must report, and a later flow that finds
// the same points must stay silent.
TEST_F(DocumentWide, TheFirstFlowOfAnOpenedTextReportsItsStoryPointsAndOnlyThen) {
    add(QStringLiteral("Scene "));
    addInline(*makeRef<TQStoryPoint>(QStringLiteral("p"), std::nullopt, std::nullopt, 0.0, 5, nullptr, nullptr, 0));
    open();
    // The text read again (a revert) flows first with no story points before it.
    ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
    documentModel->textNeedsReflow();
    documentModel->reflowIfNeeded();
    EXPECT_EQ(document.changes(TQDocumentModelChangeStoryPoints), 1) << "the panes list what the file holds";
    document.log.clear();
    // Moves the story point from 6 to 11 without changing it. The assertion that a flow took place
    // is needed, since without a flow the count of 0 after it would prove nothing.
    mainString().insertCharactersAtOffset(QStringLiteral("More "), 0);
    ASSERT_GE(document.count(QStringLiteral("flow")), 1);
    EXPECT_EQ(document.changes(TQDocumentModelChangeStoryPoints), 0) << "the same story points";
}

// The other side of the test before: a first flow that goes from no story points to no story
// points has nothing to tell the panes.
TEST_F(DocumentWide, ATextWithoutStoryPointsReportsNone) {
    add(QStringLiteral("Plain text"));
    open();
    EXPECT_EQ(document.changes(TQDocumentModelChangeStoryPoints), 0);
}

// Story points refer to characters by soup key, so removing a character has to reach three places:
// the key lists of the story points, the story's own list, and the soup. A key left behind in a
// story point would name an object that is gone.
TEST_F(DocumentWide, ARemovedStoryCharacterLeavesEveryStoryPointAndTheStore) {
    soup = makeRef<TQSoup>();
    const Ref<const TQStoryCharacter> hero = TQStoryCharacter::storyCharacterWithSoup(*soup);
    const Ref<const TQStoryCharacter> villain = TQStoryCharacter::storyCharacterWithSoup(*soup);
    const auto point = [&](const QString& name, std::vector<QString> characters) {
        return makeRef<TQStoryPoint>(name, std::move(characters), std::nullopt, 0, 5, nullptr, nullptr, 0);
    };
    add(QStringLiteral("Meet "));
    addInline(*point(QStringLiteral("both"), {hero->soupKey(), villain->soupKey()}));
    add(QStringLiteral(" then "));
    addInline(*point(QStringLiteral("hero"), {hero->soupKey()}));
    open();
    // Set after open(), because the story belongs to the text model that open() makes. The
    // characters must be in the story and in the soup before one of them can be removed from both.
    documentModel->textModel().story()->setCharacters({hero, villain});
    documentModel->removeStoryElements({hero}, true);
    const std::vector<Ref<const TQStoryPoint>> points = inlines<TQStoryPoint>(kInlineStoryPointKey);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(*points[0]->storyCharacters(), std::vector<QString>{villain->soupKey()});
    // The list is present but empty, not missing: the point keeps its list after its last
    // character is gone, and the dereference relies on that.
    EXPECT_TRUE(points[1]->storyCharacters()->empty());
    EXPECT_FALSE(soup->modelObjectForKey(hero->soupKey()));
    EXPECT_EQ(documentModel->textModel().story()->characters().size(), 1u);
}

// ---- Edits of the window

TEST_F(DocumentWide, TheFlatSelectionIsCutAtAWord) {
    struct Case {
        std::uint64_t limit;
        const char* expected;
    };
    add(QStringLiteral("Extraordinary words follow here"));
    open();
    select(main(0, 31));
    // The limit is a number of characters, and 0 means no limit. The first word is kept whole even
    // when it is longer: limit 5 gives all 13 characters of "Extraordinary". After that a word
    // that would cross the limit is left out: 16 falls inside "words", at 14 to 19, so the 14
    // characters before it remain.
    for (const Case c :
         {Case{5, "Extraordinary"}, Case{16, "Extraordinary "}, Case{0, "Extraordinary words follow here"}}) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(documentModel->selectionAsFlattenedString(c.limit), QString::fromUtf8(c.expected));
    }
    select(main(3));
    // A caret gives an empty string even with limit 0; having no limit does not mean taking the
    // text around the caret.
    EXPECT_TRUE(documentModel->selectionAsFlattenedString(0).isEmpty());
}

// A header is held in page attributes on the characters of the main text, not as text of its own
// there. Rejecting it switches its visible flag off over the page style's range and moves the
// caret out of the header, which is no longer shown.
TEST_F(DocumentWide, RejectingAHeaderHidesItOverThePageStyleRange) {
    struct Case {
        const char* name;
        int pageType;
        const QString& visible;
        const QString& height;
        const QString& text;
    };
    const Case cases[] = {
        {"the first page's header", 0, kFirstPageHeaderVisibleOverride, kFirstPageHeaderHeightOverride,
         kFirstPageHeaderTextOverride},
        {"an odd page's header", 1, kOddHeaderVisibleOverride, kOddHeaderHeightOverride, kOddHeaderTextOverride},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        // Fresh page attributes for each case, so that the first page's header from the first case
        // is not still there when the odd header is tested.
        pageAttributes = Dictionary::make();
        documentAttributes();
        // Set in both cases. The first page then has a header of its own, apart from the odd one,
        // which is what lets the two cases aim at different keys.
        pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kDifferentFirstPageOverride);
        pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), c.visible);
        pageAttributes->setObjectForKey(TQFloat::floatWithNumber(20), c.height);
        pageAttributes->setObjectForKey(styledText(QStringLiteral("Head")), c.text);
        add(QStringLiteral("Body text"));
        open();
        documentModel->trackChanges().setTrackChangesMode(1);
        // rejectHooter() takes no argument; it works on the header being edited, so the caret has
        // to be in it first.
        ASSERT_TRUE(select(
            at(TQDocumentPart::documentPartWithHeaderAtPageIndex(0, c.pageType, 0), TQTextLocationMakePlain(2))));
        documentModel->rejectHooter();
        EXPECT_TRUE(editor().isEditingMainFlow());
        const AttributedString& s = documentModel->textWrapper().attributedString();
        // The first and the last character stand for the whole range; length() - 1 is the closing
        // character that mainText() leaves out. A flag changed on part of the text would leave one
        // page range with two answers about its header.
        for (const std::uint64_t offset : {std::uint64_t(0), s.length() - 1})
            EXPECT_EQ(s.attributeAtIndex(c.visible, offset).get(), TQBool::no()) << offset;
        EXPECT_TRUE(documentModel->trackChanges().containsTrackedChanges()) << "tracked";
        undo();
        EXPECT_EQ(documentModel->textWrapper().attributedString().attributeAtIndex(c.visible, 0).get(), TQBool::yes());
    }
}

// ---- Floating elements

class FloatingElements : public DocumentWide {
public:
    // An element 40 by 30 at the point (20, 20). The page is an index from 0 within the page
    // range, so 4 means the fifth page.
    static Ref<const TQFloatingElement> floater(const QString& id, std::uint64_t page) {
        TQGraphicFrameValues frame;
        frame.frameSize = {40, 30};
        return makeRef<TQFloatingElement>(makeRef<TQInlineImage>(TQInlineImageValues{}, frame, 0), id, page,
                                          Point{20, 20});
    }
    // Body text of about three pages, its one page range holding the elements.
    void threePages(std::initializer_list<Ref<const TQFloatingElement>> elements) {
        pageAttributes->setObjectForKey(TQFloatingElementsContainer::withAllElements(elements), kFloatingElementsKey);
        for (int i = 0; i < 20; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
        open();
    }
    // With no container the answer is an empty array, so callers can count or walk the elements
    // after the last one has gone.
    TQFloatingElementArray elementsOfTheRange() const {
        const auto container = documentModel->textModel().getfloatingElementContainerForPageRangeStart(0);
        return container ? container->allElements() : TQFloatingElementArray{};
    }
};

TEST_F(FloatingElements, ElementsOffTheEndOfTheDocumentAreAdjustedOrDeleted) {
    struct Case {
        bool remove;
        std::vector<std::uint64_t> pages;
    };
    // Both cases begin with elements on pages 0 and 4 of a document of three pages. Page 4 is past
    // the end: adjusting brings the element back to the last page, index 2, and deleting drops it.
    // The element on page 0 is left alone both times.
    for (const Case& c : {Case{false, {0, 2}}, Case{true, {0}}}) {
        SCOPED_TRACE(c.remove);
        text = AttributedString();
        threePages({floater(QStringLiteral("kept"), 0), floater(QStringLiteral("fifth"), 4)});
        ASSERT_EQ(documentModel->lastFlowPageCount(), 3u);
        EXPECT_TRUE(documentModel->floaters().hasOutOfRangeFloaters());
        c.remove ? documentModel->floaters().deleteOutOfRangeFloaters()
                 : documentModel->floaters().adjustOutOfRangeFloaters();
        std::vector<std::uint64_t> pages;
        for (const auto& e : elementsOfTheRange()) pages.push_back(e->indexInPageRange());
        EXPECT_EQ(pages, c.pages);
        EXPECT_FALSE(documentModel->floaters().hasOutOfRangeFloaters());
        undo();
        EXPECT_EQ(elementsOfTheRange().size(), 2u) << "one undo step";
    }
}

// Moving the last element out has to take the whole container attribute with it instead of leaving
// an empty container on the text.
TEST_F(FloatingElements, TheOnlyElementConvertedToAnInlineTakesThePageAttribute) {
    threePages({floater(QStringLiteral("only"), 1)});
    const Ref<const TQGraphicObject> object = elementsOfTheRange().at(0)->graphicObject();
    const std::uint64_t at = documentModel->floaters().convertFloatingGraphicObjectToInline(
        *TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("only")), object,
        *TQDocumentPart::mainColumnPart(), 5);
    EXPECT_EQ(at, 5u);
    const AttributedString& s = documentModel->textWrapper().attributedString();
    EXPECT_EQ(s.string().at(5), QChar(TQGraphicObjectCharacter));
    // Compared by address: the graphic object itself goes into the text, not a copy, so what is
    // held elsewhere as that object still means the one in the document.
    EXPECT_EQ(s.attributeAtIndex(kInlineElementObjectKey, 5).get(), object.get());
    // The container was an attribute of the page range and so lay on many characters. All of them
    // are looked at, because one overlooked stretch would still carry the element.
    for (std::uint64_t i = 0; i < s.length(); ++i) ASSERT_FALSE(s.attributeAtIndex(kFloatingElementsKey, i)) << i;
}

TEST_F(FloatingElements, ATrackedConversionOfAnInlineImageLeavesATrackedDeletion) {
    add(QStringLiteral("Picture "));
    TQGraphicFrameValues frame;
    frame.frameSize = {40, 30};
    const std::uint64_t image = addInline(*makeRef<TQInlineImage>(TQInlineImageValues{}, frame, 0));
    add(QStringLiteral(" here"));
    open();
    documentModel->trackChanges().setTrackChangesMode(1);
    // Serves twice: as the end of the range handed to the conversion, and to show afterwards that
    // no character was lost. Under tracking the image's character stays as a deletion that can
    // still be rejected, while the floating copy already exists.
    const std::uint64_t length = documentModel->textWrapper().length();
    const Ref<const TQDocumentPart> part = documentModel->floaters().convertInlineImageToFloatingElement(
        *TQDocumentPart::mainColumnPart(), TQTextLocationMakePlain(image), floater(QStringLiteral("f"), 0),
        {0, length});
    EXPECT_EQ(part->type(), kDP_FloatingElement);
    EXPECT_EQ(documentModel->textWrapper().length(), length) << "the character stays, deleted";
    EXPECT_TRUE(documentModel->trackChanges().containsTrackedChanges());
    EXPECT_EQ(elementsOfTheRange().size(), 1u);
}

// ---- Index records

// Paragraphs of the body text that fill three pages and six more.
constexpr int kParagraphsBeforePageFour = 24, kParagraphsToPageTen = 45;

// Fixture with two index records in a soup, of which the document's index uses one unless told
// otherwise. Marks in the text name a record by its soup key, so a mark can point to a record that
// no index uses; the garbage collection tests rest on that.
class IndexRecords : public DocumentWide {
public:
    void SetUp() override {
        DocumentWide::SetUp();
        // A skip in the base SetUp() leaves that function alone and comes back here, so it has to
        // be asked for before anything more is set up.
        if (!IsSkipped()) makeRecords(false);
    }
    // Two records; the document's index uses the first, or both.
    void makeRecords(bool indexUsesBoth) {
        soup = makeRef<TQSoup>();
        used = TQIndexRecord::indexRecordWithSoup(*soup);
        unused = TQIndexRecord::indexRecordWithSoup(*soup);
        const auto index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, nullptr, nullptr);
        index->addRecord(*used);
        if (indexUsesBoth) index->addRecord(*unused);
        documentIndexes = {index};
    }
    // A mark without a scope, which stands for the single page it is on.
    static Ref<const TQIndexMark> mark(const TQIndexRecord& record) {
        return makeRef<TQIndexMark>(record.soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
    }
    Ref<const TQIndexRecord> used, unused;
};

// Three marks of one record: at the start, in a note, and after the note's reference. They are
// listed in reading order with the note's mark at the place of its reference, and the page given
// is the page of that reference, while the location still leads into the note.
TEST_F(IndexRecords, ReferencesGoByPageAndAMarkInANoteByItsReference) {
    addInline(*mark(*used));
    for (int i = 0; i < 20; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
    auto noteText = makeRef<AttributedString>(styled(QStringLiteral("See ")));
    noteText->appendAttributedString(*mark(*used)->modelString(*attributes()));
    noteText->appendAttributedString(styled(QStringLiteral("here") + embedtest::kEOT));
    note = TQNote::noteWithTextStream(*noteText, footnotes);
    addInline(*note);
    addInline(*mark(*used));
    open();
    const std::uint64_t lastPage = documentModel->lastFlowPageCount() - 1;
    ASSERT_GT(lastPage, 0u);
    const std::vector<TQIndexRecordReference> references =
        documentModel->indexRecords().indexRecordReferencesForIndexRecord(*used);
    ASSERT_EQ(references.size(), 3u);
    // pageIndex counts from 0, unlike pageNumber in the locators, which counts from 1.
    EXPECT_EQ(references[0].pageIndex, 0u);
    EXPECT_EQ(references[1].location->documentPart()->type(), kDP_Note) << "its own place, in the note";
    EXPECT_EQ(references[1].pageIndex, lastPage) << "the page of the note's reference";
    EXPECT_EQ(references[2].pageIndex, lastPage);
    // A record without marks gives an empty list, not an error.
    EXPECT_TRUE(documentModel->indexRecords().indexRecordReferencesForIndexRecord(*unused).empty());
}

// The mark's scope is counted in paragraphs and asks for 1000, far more than the text has, so it
// must stop at the end of the text. The mark in the note has no scope and gives a locator of its
// own.
TEST_F(IndexRecords, LocatorsComeFromThePagesTheMarksScopesCover) {
    // Paragraphs to the end of the text, then a word in a note at its end.
    addInline(*makeRef<TQIndexMark>(used->soupKey(), std::nullopt, nullptr,
                                    TQIndexMarkScope::indexMarkScopeWithValue(1), 1000, std::nullopt, std::nullopt));
    for (int i = 0; i < 20; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
    auto noteText = makeRef<AttributedString>(styled(QStringLiteral("See ")));
    noteText->appendAttributedString(*mark(*used)->modelString(*attributes()));
    noteText->appendAttributedString(styled(QStringLiteral("here") + embedtest::kEOT));
    note = TQNote::noteWithTextStream(*noteText, footnotes);
    addInline(*note);
    open();
    const auto lastPage = std::int64_t(documentModel->lastFlowPageCount()) - 1;
    ASSERT_GT(lastPage, 0);
    const TQIndexLocatorsMap map = documentModel->indexRecords().indexLocatorsMap();
    ASSERT_EQ(map.count(used->soupKey()), 1u);
    const TQIndexLocatorList& locators = map.at(used->soupKey());
    ASSERT_EQ(locators.size(), 2u);
    EXPECT_EQ(locators[0].pageNumber, 1);
    // pageCount is the number of pages after the first. In a document of three pages lastPage is
    // 2, and the locator is page 1 with a count of 2, that is pages 1 to 3. A count of 0 is a
    // single page.
    EXPECT_EQ(std::int64_t(locators[0].pageCount), lastPage) << "the paragraphs reach the last page";
    EXPECT_EQ(locators[1].pageNumber, 1 + lastPage) << "the page of the note's reference";
    EXPECT_EQ(locators[1].pageCount, 0u);
    // A record without marks has no entry in the map at all, so look a key up with count() before
    // using at().
    EXPECT_EQ(map.count(unused->soupKey()), 0u);
}

// One mark is put in a different part of the document in each case. The part decides the page: a
// note, a table or a text box in the text has the page its character stands on, a header or footer
// the first page that shows it, and a floating box its index in the page range.
TEST_F(IndexRecords, MarksInNotesCellsTextBoxesHeadersAndFootersNameThePageTheirPartStandsOn) {
    enum class Where { Footnote, Cell, TextBox, OddHeader, OddFooter, FloatingTextBox };
    struct Case {
        const char* name;
        Where where;
        bool differentFirstPage;
        std::int64_t pageNumber;  // 0: the last page, where the note or the table stands
    };
    for (const Case c : {
             Case{"a footnote: its reference's page", Where::Footnote, false, 0},
             Case{"a table cell: the table's page", Where::Cell, false, 0},
             Case{"a text box in the text: the box's page", Where::TextBox, false, 0},
             Case{"an odd header: the first page", Where::OddHeader, false, 1},
             Case{"an odd header after a different first page: the second", Where::OddHeader, true, 2},
             Case{"an odd footer after a different first page: the second", Where::OddFooter, true, 2},
             Case{"a text box on the range's third page", Where::FloatingTextBox, false, 3},
         }) {
        // With a different first page, page 1 shows its own header, so the odd header is first
        // seen on page 2.
        SCOPED_TRACE(c.name);
        text = AttributedString();
        pageAttributes = Dictionary::make();
        documentAttributes();
        if (c.differentFirstPage)
            pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kDifferentFirstPageOverride);
        const Ref<AttributedString> marked = cellText(QStringLiteral("See "), *mark(*used), QStringLiteral(" here"));
        if (c.where == Where::OddHeader || c.where == Where::OddFooter) {
            const bool header = c.where == Where::OddHeader;
            addOddHooter(header, QString());
            // Set after addOddHooter(), under the same text key, so that the marked text is the
            // one the header or footer ends up with.
            pageAttributes->setObjectForKey(marked, header ? kOddHeaderTextOverride : kOddFooterTextOverride);
        }
        if (c.where == Where::FloatingTextBox)
            pageAttributes->setObjectForKey(
                TQFloatingElementsContainer::withAllElements({makeRef<TQFloatingElement>(
                    TQTextBox::textBoxWithText(*marked, MakeSize(60, 20)), QStringLiteral("FE-1"), 2, Point{})}),
                kFloatingElementsKey);
        // Twenty paragraphs come before the note, table or text box, which pushes it to the last
        // page. If it stood on page 1, a wrong answer of 1 could not be told from the right one.
        for (int i = 0; i < 20; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
        if (c.where == Where::Footnote) {
            note = TQNote::noteWithTextStream(*marked, footnotes);
            addInline(*note);
        }
        if (c.where == Where::Cell) addInline(*table({marked, styledText(QStringLiteral("Other"))}));
        if (c.where == Where::TextBox) addInline(*TQTextBox::textBoxWithText(*marked, MakeSize(60, 20)));
        open();
        const auto pages = std::int64_t(documentModel->lastFlowPageCount());
        ASSERT_GT(pages, 2);
        const TQIndexLocatorsMap map = documentModel->indexRecords().indexLocatorsMap();
        ASSERT_EQ(map.count(used->soupKey()), 1u);
        const TQIndexLocatorList& locators = map.at(used->soupKey());
        // A header is repeated over its pages, but its mark still counts once.
        ASSERT_EQ(locators.size(), 1u) << "one mark, one locator";
        EXPECT_EQ(locators[0].pageNumber, c.pageNumber ? c.pageNumber : pages);
        EXPECT_EQ(locators[0].pageCount, 0u);
        // The index pane's references list the mark on the same page.
        const std::vector<TQIndexRecordReference> references =
            documentModel->indexRecords().indexRecordReferencesForIndexRecord(*used);
        ASSERT_EQ(references.size(), 1u);
        // The locators and the references are asked for by separate calls and must agree; the
        // added 1 turns the page index into a page number.
        EXPECT_EQ(std::int64_t(references[0].pageIndex) + 1, c.pageNumber ? c.pageNumber : pages);
    }
}

// What happens when a paragraph scope covers nothing. In the main text an empty range has no pages
// and gives no locator; in a note the page is that of the reference, so a locator is still made.
TEST_F(IndexRecords, AnEmptyParagraphScopeGivesNoLocatorInTheMainTextAndOneInANote) {
    const auto paragraphs = [&](std::uint64_t size) {
        return makeRef<TQIndexMark>(used->soupKey(), std::nullopt, nullptr,
                                    TQIndexMarkScope::indexMarkScopeWithValue(1), size, std::nullopt, std::nullopt);
    };
    const std::uint64_t inMain = addInline(*paragraphs(0));
    for (int i = 0; i < 20; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
    const std::uint64_t noteAt = addInline(*TQNote::noteWithTextStream(
        *cellText(QStringLiteral("See "), *paragraphs(0), QStringLiteral(" here")), footnotes));
    open();
    // A page number counted from 1 here, not an index as in the tests before.
    const auto lastPage = std::int64_t(documentModel->lastFlowPageCount());
    ASSERT_GT(lastPage, 1);
    TQIndexDocumentMarkMap map(documentModel->textWrapper().text(), documentModel->plannedPages());
    const Ref<const TQIndexMark> mark = paragraphs(0);
    // A mark made with size 0 reports 1, so an empty scope can't be had through the mark. The
    // calls below therefore hand the size 0 to the map themselves.
    EXPECT_EQ(mark->scopeSize(), 1u) << "a mark of no paragraphs covers its own";
    const Ref<const TQDocumentTextRange> mainRange = map.scopedRangeWithMarkLocation(*main(inMain), 1, 0);
    EXPECT_EQ(mainRange->length(), 0u);
    EXPECT_TRUE(map.effectiveMarksForScopedRange(*mainRange, *mark).empty()) << "nothing in the main text";

    const Ref<const TQNote> laidOut =
        noteAtTextLocation(documentModel->textModel().text(), TQTextLocationMakePlain(noteAt));
    ASSERT_TRUE(laidOut);
    // Offset 4 is the mark's place in the note, after the four characters of "See ".
    const Ref<const TQDocumentTextRange> noteRange = map.scopedRangeWithMarkLocation(
        *at(TQDocumentPart::documentPartWithNote(laidOut), TQTextLocationMakePlain(4)), 1, 0);
    EXPECT_EQ(noteRange->length(), 0u);
    const TQIndexLocatorList inNote = map.effectiveMarksForScopedRange(*noteRange, *mark);
    ASSERT_EQ(inNote.size(), 1u) << "one locator in a note";
    EXPECT_EQ(inNote[0].pageNumber, lastPage) << "the page of the note's reference";
    EXPECT_EQ(inNote[0].pageCount, 0u);

    // The marks as the text holds them cover a paragraph each.
    const TQIndexLocatorList built = map.locatorsMap().at(used->soupKey());
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].pageNumber, 1);
    EXPECT_EQ(built[1].pageNumber, lastPage);
}

// A scope reaching from the mark's page to the end of the page range. From page 4 of 10 that is 6
// further pages, printed as "iv-x" because the page number type is roman.
TEST_F(IndexRecords, APageRangeMarkOnPageFourOfTenPrintsTheRomanRange) {
    pageAttributes->setObjectForKey(ObjectRef(TQPageNumberType::pageNumberTypeWithValue(2)),  // i, ii, iii
                                    kPageNumberTypeOverride);
    for (int i = 0; i < kParagraphsBeforePageFour; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
    addInline(*makeRef<TQIndexMark>(used->soupKey(), std::nullopt, nullptr,
                                    TQIndexMarkScope::indexMarkScopeWithValue(3), 0, std::nullopt, std::nullopt));
    for (int i = 0; i < kParagraphsToPageTen; ++i) add(QStringLiteral("Paragraph %1 of the body text\r").arg(i));
    open();
    // The paragraph counts fit the fixture's page size and font. If either changes, this assertion
    // stops the test before the page numbers below mislead.
    ASSERT_EQ(documentModel->lastFlowPageCount(), 10u);
    const TQIndexLocatorsMap map = documentModel->indexRecords().indexLocatorsMap();
    ASSERT_EQ(map.count(used->soupKey()), 1u);
    const TQIndexLocatorList& locators = map.at(used->soupKey());
    ASSERT_EQ(locators.size(), 1u);
    EXPECT_EQ(locators[0].pageNumber, 4);
    EXPECT_EQ(locators[0].pageCount, 6u);
    // The abbreviation shortens the second number of an Arabic range; a roman range has to come
    // out whole under both settings.
    for (const auto abbreviation : {TQIndexRangeAbbreviation::None, TQIndexRangeAbbreviation::Chicago})
        EXPECT_EQ(
            TQIndexLocatorString(locators[0], QString(), QString(), std::int32_t(abbreviation), QStringLiteral("-")),
            QStringLiteral("iv-x"));
}

// An inserted index must not share a section with the text around it, so a section break (0xF502)
// closes it and another goes in front, unless the caret already follows one. The second case would
// otherwise get an empty section.
TEST_F(IndexRecords, AnIndexGoesInASectionOfItsOwn) {
    struct Case {
        const char* name;
        bool afterSectionBreak;
        bool prefixed;
    };
    // The name ends with a closing character, U+0003, which is not printed: the index shows "Fox".
    used->setName(makeRef<AttributedString>(QStringLiteral("Fox\u0003")));
    for (const Case c : {Case{"inside a paragraph", false, true}, Case{"right after a section break", true, false}}) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        add(QStringLiteral("The "));
        addInline(*mark(*used));
        add(QStringLiteral("fox"));
        if (c.afterSectionBreak) add(QString(QChar(0xF502)));
        const std::uint64_t caret = add(QStringLiteral(" runs"));
        open();
        select(main(caret));
        const QString before = mainText();
        documentModel->indexRecords().insertIndexForDocumentIndex(*documentIndexes[0]);
        // Cuts out just what was inserted: it begins at the old caret and is as long as the text
        // has grown. Inside a paragraph that is 7 characters: break, "Fox", locator, paragraph
        // end, break.
        const QString inserted = mainText().mid(qsizetype(caret), mainText().length() - before.length());
        // The record and its page as a live locator (the index has no display attributes: no
        // heading, groups or separators).
        const QString body = QStringLiteral("Fox") + QChar(0xF705) + u'\r';
        EXPECT_EQ(inserted, (c.prefixed ? QString(QChar(0xF502)) : QString()) + body + QChar(0xF502));
        const auto* locator =
            objectCast<const TQLiveLocator>(documentModel->textWrapper()
                                                .text()
                                                ->attributeAtIndex(xml_live_locator, caret + (c.prefixed ? 1 : 0) + 3)
                                                .get());
        ASSERT_TRUE(locator);
        EXPECT_EQ(locator->displayText(), QStringLiteral("1"));
    }
}

// What keeps a record is an index that lists it, not a mark in the text. The unused record does
// have a mark here, and both go together; a mark left behind would name a record no longer in the
// soup.
TEST_F(IndexRecords, GarbageCollectionDropsTheRecordsNoIndexUses) {
    struct Case {
        const char* name;
        bool indexUsesBoth;
    };
    for (const Case c : {Case{"every record used: nothing goes", true}, Case{"an unused record goes", false}}) {
        SCOPED_TRACE(c.name);
        makeRecords(c.indexUsesBoth);
        text = AttributedString();
        add(QStringLiteral("Index "));
        addInline(*mark(*used));
        add(QStringLiteral("marks "));
        addInline(*mark(*unused));
        open();
        const QString before = mainText();
        documentModel->indexRecords().garbageCollectDocumentIndexes();
        EXPECT_TRUE(soup->modelObjectForKey(used->soupKey()));
        EXPECT_EQ(bool(soup->modelObjectForKey(unused->soupKey())), c.indexUsesBoth);
        EXPECT_EQ(inlines<TQIndexMark>(kInlineIndexMarkKey).size(), c.indexUsesBoth ? 2u : 1u);
        if (c.indexUsesBoth) EXPECT_EQ(mainText(), before) << "the text untouched";
        EXPECT_EQ(mainText().length(), before.length() - (c.indexUsesBoth ? 0 : 1));
    }
}

// The unused record's mark in each part of the document goes with it, and one undo brings the
// record and the mark back; the other texts stay as they were.
TEST_F(IndexRecords, GarbageCollectionTakesAMarkOutOfItsOwnPartAndOneUndoPutsItBack) {
    enum class Where { Main, Footnote, Cell, OddHeader };
    const struct {
        const char* name;
        Where where;
    } cases[] = {
        {"the main text", Where::Main},
        {"a footnote", Where::Footnote},
        {"a table cell", Where::Cell},
        {"an odd header", Where::OddHeader},
    };
    // The record's marks in every text the document walk reaches.
    const auto marksOf = [this](const TQIndexRecord& record) {
        const Ref<const AttributedString> main = documentModel->textWrapper().text();
        std::uint64_t count = 0;
        Ref<const TQDocumentTextRange> from = TQDocumentTextRange::zeroRange();
        while (const Ref<const TQDocumentTextRange> found = findNextIndexMarkStartingAt(main, *from)) {
            const auto* mark = objectCast<const TQIndexMark>(inlineAtDocumentTextRange(main, *found).get());
            if (mark && mark->recordID() == record.soupKey()) ++count;
            from = found->endLocation();
        }
        return count;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeRecords(false);
        text = AttributedString();
        pageAttributes = Dictionary::make();
        documentAttributes();
        const Ref<AttributedString> marked = cellText(QStringLiteral("See "), *mark(*unused), QStringLiteral(" here"));
        if (c.where == Where::OddHeader) {
            addOddHooter(true, QString());
            pageAttributes->setObjectForKey(marked, kOddHeaderTextOverride);
        }
        add(QStringLiteral("Index "));
        addInline(*mark(*used));
        add(QStringLiteral("marks\r"));
        if (c.where == Where::Main) addInline(*mark(*unused));
        if (c.where == Where::Footnote) addInline(*TQNote::noteWithTextStream(*marked, footnotes));
        if (c.where == Where::Cell) addInline(*table({marked, styledText(QStringLiteral("Other"))}));
        add(QStringLiteral(" end"));
        open();
        // Shows that the walk does reach the mark in this part. Without it, the count of 0 after
        // the collection could mean that the walk had missed the place.
        ASSERT_EQ(marksOf(*unused), 1u);
        const QString before = mainText();
        beat();
        documentModel->indexRecords().garbageCollectDocumentIndexes();
        EXPECT_EQ(marksOf(*unused), 0u);
        EXPECT_EQ(marksOf(*used), 1u);
        EXPECT_FALSE(soup->modelObjectForKey(unused->soupKey()));
        // Taking the mark out changes the text of the note, cell or header. The main text shows
        // such a part as a placeholder character, or for a header not at all, so its string stays
        // the same.
        if (c.where != Where::Main) EXPECT_EQ(mainText(), before) << "the main text's characters untouched";
        undo();
        EXPECT_EQ(marksOf(*unused), 1u) << "one undo step";
        EXPECT_TRUE(soup->modelObjectForKey(unused->soupKey()));
        EXPECT_EQ(mainText(), before);
    }
}

// ---- Outline and table of contents

TEST_F(DocumentWide, ATableOfContentsGoesAtACaretOfTheMainText) {
    struct Case {
        const char* name;
        bool headings;
        bool pageBreakAfter;
        Range selection;
        bool inserted;
        char16_t last;
    };
    // The table ends with a page break (0x000C) so that the text after it starts on a new page. If
    // a page break already follows the caret, the table ends with its last paragraph (0x000D) and
    // the existing one does the work; both ways the text holds one. The last field is not read
    // where nothing is inserted.
    const Case cases[] = {
        {"ends with a page break", true, false, {0, 0}, true, 0x000C},
        {"before a page break adds no second one", true, true, {0, 0}, true, 0x000D},
        {"over a selection: no", true, false, {0, 2}, false, 0},
        {"without autotitles: nothing", false, false, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        if (c.pageBreakAfter) add(QString(QChar(0x000C)));
        if (c.headings) {
            addAutotitle(QStringLiteral("One"));
            add(QStringLiteral(" body\r"));
            addAutotitle(QStringLiteral("Two"));
        }
        add(QStringLiteral(" end"));
        open();
        select(main(c.selection.location, c.selection.length));
        const QString before = mainText();
        EXPECT_EQ(documentModel->outline().insertTOC(), c.inserted);
        const QString after = mainText();
        if (!c.inserted) {
            EXPECT_EQ(after, before);
            continue;
        }
        // The insertion is at offset 0, so the growth in length is also the offset just past the
        // table: its last character is at length - 1, and the caret belongs at length.
        const std::uint64_t length = std::uint64_t(after.length() - before.length());
        ASSERT_GT(length, 0u);
        EXPECT_EQ(after.at(qsizetype(length) - 1), QChar(c.last));
        EXPECT_EQ(after.count(QChar(0x000C)), 1);
        EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), length) << "the caret after the table";
        undo();
        EXPECT_EQ(mainText(), before) << "one undo step";
    }
}

// A setup from elsewhere brings its own style objects. The document must take a copy and point it
// at its own equal styles; otherwise headings would hang on a style that the document's style set
// does not know.
TEST_F(DocumentWide, ANewAutotitleSetupTakesTheDocumentsOwnStyles) {
    add(QStringLiteral("text"));
    open();
    // A setup made elsewhere: its first flow formatted in an equal copy of the document's style.
    const auto given = makeRef<TQAutotitleSetup>(delegate.styleSet.get());
    const Ref<TQStyle> copy = paragraph->copyStyle(false);
    const Ref<TQAutotitleFlow>& flow = given->levels()[0][0];
    // Changes the paragraph attributes alone and passes the format elements through, so the setup
    // differs from a normal one just in its style object.
    flow->setRegularFormat(TQAutotitleFormat::autotitleFormatWithElements(
        flow->regularFormat()->formatElements(),
        makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{{xml_paragraph_style, copy}}).get()));
    documentModel->outline().setAutotitleSetup(given, nullptr);
    const TQAutotitleSetup* own = documentModel->autotitleSetup();
    ASSERT_TRUE(own);
    EXPECT_NE(own, given.get()) << "the document keeps a copy of its own";
    const Object* style =
        own->autotitleFlowForSpec({0, 0})->regularFormat()->paragraphAttributes()->rawObjectForKey(xml_paragraph_style);
    // Compared by address, since the copied style is equal in value and a comparison by value
    // would pass with the wrong object.
    EXPECT_EQ(style, paragraph.get()) << "the copy's style is the document's";
}

TEST_F(DocumentWide, AnAutotitleGivenAnotherTargetTakesItsReferences) {
    const Ref<const TQAutotitleFlow> flow = setup->autotitleFlowForSpec({0, 0});
    const Ref<AttributedString> title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(
        QStringLiteral("Heading"), flow->regularFormat().get(), *attributes());
    const auto heading = TQAutotitle::autotitleWithFlowSpec({0, 0}, *title, QStringLiteral("first"));
    Range run;
    // The run reported is the heading's range within its own string. As the text was empty until
    // now, run.location is also its offset in the document, which the call below needs.
    text.appendAttributedString(*heading->modelStringWithPrefix(*attributes(), nullptr, 0, 0, true, &run));
    add(QStringLiteral(" See "));
    addInline(*TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("first"), TQReferenceFormat::referenceFormatWithElements({}, std::nullopt),
        TQReference::generateReferenceUniqueID(), 1));
    open();
    // Replaces the heading with one equal but for its target ID. The reference further on names
    // its target by "first" and has to be rewritten to "second" with it, as with a renamed
    // bookmark.
    documentModel->outline().replaceAutotitleAtOffset(
        run.location, heading->autotitleByReplacingXRefTargetID(QStringLiteral("second")), nullptr, false);
    const std::vector<Ref<const TQReference>> references = inlines<TQReference>(kInlineReferenceKey);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->xRefTargetID(), QStringLiteral("second"));
    const std::vector<Ref<const TQAutotitle>> headings = inlines<TQAutotitle>(kInlineAutotitleKey);
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0]->xRefTargetID(), QStringLiteral("second"));
}

// The cross-reference dialog's extra assignment: the autotitle at the map element's offset takes
// the target ID the dialog proposed.
TEST_F(DocumentWide, TheExtraAssignmentGivesTheMapsAutotitleItsTargetID) {
    add(QStringLiteral("Before\r"));
    addAutotitle(QStringLiteral("Chapter"));
    add(QStringLiteral(" body"));
    open();
    const TQAutotitleMap& map = documentModel->documentFlow().documentAutotitleMap();
    ASSERT_EQ(map.elements().size(), 1u);
    // The heading starts without a target ID, so the one found at the end can only have come from
    // the assignment.
    ASSERT_TRUE(map.elements()[0].autotitle->xRefTargetID().isEmpty());
    documentModel->performExtraAssignment(1, *TQDocumentPart::mainColumnPart(),
                                          TQTextLocationMakePlain(map.elements()[0].offset), QStringLiteral("Chapter"));
    const std::vector<Ref<const TQAutotitle>> headings = inlines<TQAutotitle>(kInlineAutotitleKey);
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0]->xRefTargetID(), QStringLiteral("Chapter"));
}

// The second heading's text carries a section tag and ends the document. Moved in front of the
// untagged text, it needs a section break after it, or the two would run into one section; that
// break is the one added character.
TEST_F(DocumentWide, MovingTheLastHeadingOfATaggedSectionTakesASectionBreak) {
    addAutotitle(QStringLiteral("One"));
    add(QStringLiteral(" first\r"));
    addAutotitle(QStringLiteral("Two"));
    add(QStringLiteral(" second"), {{kSectionTagKey, String::with(QStringLiteral("tag"))}});
    open();
    ASSERT_EQ(documentModel->documentFlow().documentAutotitleMap().elementsCount(), 2u);
    const QString before = mainText();
    // Moves one map element, starting at element 1, to before element 0.
    ASSERT_TRUE(documentModel->outline().moveMapRange({1, 1}, 0));
    const QString after = mainText();
    EXPECT_EQ(after.length(), before.length() + 1);
    EXPECT_TRUE(after.indexOf(QStringLiteral("second")) < after.indexOf(QStringLiteral("first")));
    EXPECT_EQ(after.at(after.indexOf(QStringLiteral("second")) + 6), QChar(0xF502));

    documentModel->trackChanges().setTrackChangesMode(1);
    documentModel->trackChanges().setTrackChangesDisplayMode(displayMode(0));
    // Moved text counts as inserted and would vanish from view while insertions are hidden. The
    // move is refused, but the display switches to 1, as it does for typing.
    EXPECT_FALSE(documentModel->outline().moveMapRange({0, 1}, 2)) << "insertions hidden: refused";
    EXPECT_EQ(documentModel->trackChanges().displayMode()->value(), 1);
}

// The last paragraph has no paragraph end to take along. With A and B for the headings, "A
// first\rB second" must become "B second\rA first": the break changes place, so the length stays
// the same and no empty paragraph is left at the end.
TEST_F(DocumentWide, TheLastHeadingMovedAboveTheFirstKeepsItsLastParagraphApart) {
    addAutotitle(QStringLiteral("One"));
    add(QStringLiteral(" first\r"));
    addAutotitle(QStringLiteral("Two"));
    add(QStringLiteral(" second"));
    open();
    ASSERT_EQ(documentModel->documentFlow().documentAutotitleMap().elementsCount(), 2u);
    const QString before = mainText();
    ASSERT_TRUE(documentModel->outline().moveMapRange({1, 1}, 0));
    const QString after = mainText();
    EXPECT_EQ(after.length(), before.length()) << "the break moves with the paragraph";
    const qsizetype second = after.indexOf(QStringLiteral("second"));
    ASSERT_GE(second, 0);
    ASSERT_LT(second, after.indexOf(QStringLiteral("first")));
    EXPECT_EQ(after.at(second + 6), QChar(u'\r')) << after.toStdString();
    EXPECT_FALSE(after.endsWith(u'\r')) << "no empty paragraph left at the end";
    undo();
    EXPECT_EQ(mainText(), before) << "one undo step";
}

// ---- Inserting autotitles and story points

TEST_F(DocumentWide, AnAutotitleGoesInAtTheSelectionTitledFromItAndAnswersItsTitle) {
    struct Case {
        const char* name;
        Range selection;
        const char* title;
    };
    // Offset 6 is the start of the second paragraph, after "Intro\r". A caret there gives a
    // heading with the placeholder title and leaves the text alone; the selection {6, 7} is
    // "Chapter", which moves out of the main text into the title.
    for (const Case& c :
         {Case{"at a caret: untitled", {6, 0}, "untitled"}, Case{"over a selection: its text", {6, 7}, "Chapter"}}) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        add(QStringLiteral("Intro\rChapter one"));
        open();
        select(main(c.selection.location, c.selection.length));
        const Ref<const TQDocumentTextRange> title = documentModel->outline().insertAutotitleWithSpec({0, 0});
        ASSERT_TRUE(title);
        EXPECT_EQ(title->inlineType(), TQInlineLocationType::Autotitle);
        const std::vector<Ref<const TQAutotitle>> headings = inlines<TQAutotitle>(kInlineAutotitleKey);
        ASSERT_EQ(headings.size(), 1u);
        const QString shown = headings[0]->attributedTitle()->string().chopped(1);
        EXPECT_EQ(shown, QString::fromUtf8(c.title));
        // The title's string has a closing character that is not part of what the user types. The
        // range returned leaves it out, so selecting it and typing replaces the title and keeps
        // its end.
        EXPECT_EQ(title->fineRange(), (Range{0, std::uint64_t(shown.length())})) << "the title less its end";
        EXPECT_EQ(mainText().contains(QStringLiteral("Chapter")), c.selection.length == 0)
            << "the selected text becomes the title";
        undo();
        EXPECT_EQ(mainText(), QStringLiteral("Intro\rChapter one")) << "one undo step";
    }
}

// Inserting an autotitle while one is selected changes that one's flow and returns null, as no new
// title is there to edit. The test goes three ways to it: the whole heading selected, the menu,
// and a caret inside the title.
TEST_F(DocumentWide, ASelectedAutotitleChangesItsFlowByInsertionOrFromItsMenu) {
    const std::uint64_t heading = addAutotitle(QStringLiteral("One"));
    add(QStringLiteral(" body"));
    open();
    // An autotitle covers more than its first character, so its full range is asked for instead of
    // selecting one character.
    const Range run = mainString().getAutotitleRangeAtOffset(heading);
    select(main(run.location, run.length));
    const auto flowIs = [&](TQAutotitleFlowSpec spec) {
        const std::vector<TQAutotitleFlowSpec> flows = documentModel->outline().selectedAutotitleFlows();
        return flows.size() == 1 && TQAutotitleFlowSpecsEqual(flows[0], spec);
    };
    EXPECT_TRUE(flowIs({0, 0}));
    EXPECT_FALSE(documentModel->outline().insertAutotitleWithSpec({1, 0}));
    const std::vector<Ref<const TQAutotitle>> headings = inlines<TQAutotitle>(kInlineAutotitleKey);
    ASSERT_EQ(headings.size(), 1u) << "changed, not added";
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(headings[0]->streamSpec(), {1, 0}));
    EXPECT_TRUE(flowIs({1, 0}));

    // Its menu: one item a named structure flow, its own checked; another changes it back.
    std::vector<Ref<TQContextualActionItem>> items;
    mainEditor().addItemsForContextualActions(items);
    ASSERT_GE(items.size(), 2u);
    ASSERT_EQ(items[1]->title(), QStringLiteral("Auto-Title flow"));
    const std::vector<Ref<TQContextualActionItem>>& flows = items[1]->subitems();
    ASSERT_EQ(flows.size(), std::size_t(kTQAutotitleLevelCount));
    for (const Ref<TQContextualActionItem>& flow : flows) {
        EXPECT_TRUE(flow->enabled());
        // Levels count from 0 in the spec and in the titles alike: the heading is at {1, 0} here,
        // so "Level 1" is checked, and the first item, performed below, leads back to {0, 0}.
        EXPECT_EQ(flow->state(), flow->title() == QStringLiteral("Level 1") ? 1 : 0) << flow->title().toStdString();
    }
    flows[0]->performAction();
    EXPECT_TRUE(flowIs({0, 0}));
    ASSERT_EQ(inlines<TQAutotitle>(kInlineAutotitleKey).size(), 1u);

    // From inside its title, the whole autotitle.
    ASSERT_TRUE(select(
        at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeByMakingInline(TQInlineLocationType::Autotitle, 1,
                                                                              TQTextLocationMakePlain(run.location)))));
    ASSERT_EQ(editor().currentEditorKind(), TQPartEditorKind::Autotitle);
    EXPECT_TRUE(flowIs({0, 0}));
    EXPECT_FALSE(documentModel->outline().insertAutotitleWithSpec({2, 0}));
    ASSERT_EQ(inlines<TQAutotitle>(kInlineAutotitleKey).size(), 1u);
    EXPECT_TRUE(TQAutotitleFlowSpecsEqual(inlines<TQAutotitle>(kInlineAutotitleKey)[0]->streamSpec(), {2, 0}));

    // Two short of the length is within " body", outside the heading, where no flow is selected.
    select(main(mainString().length() - 2));
    EXPECT_TRUE(documentModel->outline().selectedAutotitleFlows().empty());
}

TEST_F(DocumentWide, TheOutlinesNewHeadingGoesBeforeTheHeadingAtTheMapLocation) {
    addAutotitle(QStringLiteral("One"));
    add(QStringLiteral(" first\r"));
    addAutotitle(QStringLiteral("Two"));
    add(QStringLiteral(" second"));
    open();
    // Map location 1 is the second heading, so the new one goes between "One" and "Two". The ID
    // returned is that of the new heading, with 0 for none, and lets the caller find it after the
    // map has changed.
    const std::uint64_t identification = documentModel->outline().insertAutotitleWithSpecBeforeMapLocation({0, 0}, 1);
    ASSERT_NE(identification, 0u);
    const std::vector<Ref<const TQAutotitle>> headings = inlines<TQAutotitle>(kInlineAutotitleKey);
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[1]->identification(), identification);
    EXPECT_EQ(headings[2]->attributedTitle()->string().chopped(1), QStringLiteral("Two"));
}

// A story point starts a paragraph of its own. Offset 6 is in the middle of one, so a paragraph
// end goes in first and "Hello \r" makes up the first seven characters. The selected word gives
// the name and, unlike with an autotitle, stays in the text.
TEST_F(DocumentWide, AStoryPointInsideAParagraphStartsOneOfItsOwn) {
    add(QStringLiteral("Hello world"));
    open();
    select(main(6, 5));
    ASSERT_TRUE(documentModel->insertStoryPointAtSelection());
    const std::vector<Ref<const TQStoryPoint>> points = inlines<TQStoryPoint>(kInlineStoryPointKey);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->name(), QStringLiteral("world"));
    EXPECT_EQ(mainText().left(7), QStringLiteral("Hello \r"));
    EXPECT_TRUE(mainText().endsWith(QStringLiteral("world"))) << "before the selected text";
}

// ---- What the editors ask of the document

// Spelling as one types, mode 1 (a word is checked when it ends), while it lives.
class SpellingAsOneTypes {
public:
    explicit SpellingAsOneTypes(TQTextEditor& editor) {
        // The default is shared by all editors, so it is set first and the editor is then told to
        // read it again. The destructor puts it back to 0 also when a failed assertion leaves the
        // test early.
        TQTextEditor::setDefaultSpellAsYouTypeMode(1);
        editor.userDefaultsChanged();
    }
    ~SpellingAsOneTypes() { TQTextEditor::setDefaultSpellAsYouTypeMode(0); }
    // Not to be copied: the destructor of a copy would switch spelling off while the original was
    // still in use.
    SpellingAsOneTypes(const SpellingAsOneTypes&) = delete;
    SpellingAsOneTypes& operator=(const SpellingAsOneTypes&) = delete;
};

TEST_F(DocumentWide, AWordTypedInTheMainTextIsCheckedWithTheDocumentsCheckerElseTheProgramsOne) {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    ASSERT_TRUE(TQSpellChecker::sharedChecker()) << "bound at start-up";
    const auto english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("test-en"), 0,
                                                 QStringLiteral("en_US"), std::nullopt);
    TQSpellChecker ignoring{QStringList{QStringLiteral("/usr/share/hunspell")}};
    // The word is misspelled on purpose. It is ignored in this checker alone, so the program's
    // shared one still marks it in the first case.
    ignoring.ignoreWord(QStringLiteral("recieve"));
    struct Case {
        const char* name;
        TQSpellChecker* documentChecker;
        bool marked;
    };
    for (const Case& c : {Case{"the program's checker", nullptr, true},
                          Case{"the document's checker, which ignores the word", &ignoring, false}}) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        add(QStringLiteral("We "));
        open();
        document.spellChecker = c.documentChecker;
        // Made after open(), since it needs the new document's editor, and ended with each turn of
        // the loop.
        const SpellingAsOneTypes spelling(mainEditor());
        select(main(3));
        mainEditor().typeStringAtSelection(QStringLiteral("recieve"), english.get());
        // The space ends the word, which is when mode 1 checks it. The word fills offsets 3 to 9,
        // so 4 is inside it; "We" at 0 was not typed and has to stay unmarked.
        mainEditor().typeStringAtSelection(QStringLiteral(" "), english.get());
        EXPECT_EQ(mainString().attributesAtIndex(4)->containsKey(kCharacterSpellingKey), c.marked);
        EXPECT_FALSE(mainString().attributesAtIndex(0)->containsKey(kCharacterSpellingKey));
    }
}

// In the text the reference is a single character with no readable content. Copying as plain text
// has to put in what the document resolves it to: the free text "page " and the number of the page
// with the bookmark, 1.
TEST_F(DocumentWide, ACopiedCrossReferenceIsPlainTextAsTheDocumentResolvesIt) {
    addInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("intro")));
    add(QStringLiteral("Intro. See "));
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {TQReferenceFormatElement::freeTextElementWithText(QStringLiteral("page ")),
         TQReferenceFormatElement::pageNumberElement()},
        QStringLiteral("Page"));
    addInline(*TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("intro"), format, TQReference::generateReferenceUniqueID(), 1));
    add(QStringLiteral("."));
    open();
    // The whole text but for its closing character.
    select(main(0, mainString().length() - 1));
    TQMemoryPasteboard copied;
    mainEditor().copyToPasteboard(copied);
    EXPECT_TRUE(copied.plainString().endsWith(QStringLiteral("See page 1."))) << copied.plainString().toStdString();
}

TEST_F(DocumentWide, ANewCommentAndAPastedPictureOpenInTheirEditors) {
    TQPixelImage pixels(8, 4);
    pixels.fill(0xffff0000);
    const QByteArray png = TQEncodePNG(pixels);
    const Ref<TQInlineImage> image =
        TQInlineImage::scalingInlineImage(makeRef<TQImageData>(Data::with(png), QStringLiteral("png")), {40, 20}, 0);
    struct Case {
        const char* name;
        std::function<void(TQTextEditor&)> edit;
        TQPartEditorKind opened;
    };
    const Case cases[] = {
        {"a comment over the word at the caret", [](TQTextEditor& e) { e.addAnnotation(); },
         TQPartEditorKind::Annotation},
        {"a picture pasted and selected",
         [&](TQTextEditor& e) {
             TQMemoryPasteboard pasteboard;
             pasteboard.startAdd();
             pasteboard.addData(TQPasteboardArchiveOfObject(*image, "image"), kTQKavritImagePasteboardType);
             pasteboard.endAdd();
             // The assertion leaves the lambda and not the test, so after a failed paste the check
             // of the open editor still runs and fails as well.
             ASSERT_TRUE(e.pasteFromPasteboard(pasteboard, true));
         },
         TQPartEditorKind::Inline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text = AttributedString();
        add(QStringLiteral("Hello world"));
        open();
        // Offset 5 is the end of "Hello". The comment has no selection to go by and takes the word
        // at the caret, while the picture goes in at the caret itself.
        select(main(5));
        c.edit(mainEditor());
        EXPECT_EQ(editor().currentEditorKind(), c.opened);
    }
}

}  // namespace
}  // namespace kavrit
