// The adaptors of embedded texts: header and footer copies with their heights, comments,
// hyperlinks and citations (also inside table cells), autotitle titles and the string of an
// inline element; each write-back lands in the right model string as one undo step.

#include "editing/TQEmbeddedTextAdapters.h"
#include "editing/TQHooterAdaptor.h"
#include "editing/TQInlineElementAdapters.h"
#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQTextEditor.h"
#include "editing/tests/EmbeddedTextTestSupport.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQListStyle.h"
#include "model/vocabulary/TQInlineExtents.h"

#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Exception.h"

namespace kavrit {
namespace {

using embedtest::EmbeddedTextDocument;

// Counts the changes a string model reports.
class CountingClient final : public TQStringClient {
public:
    // Registers at once, so only changes made after construction are counted. Tests create the
    // client after the setup edits and right before the edit they measure. The string is held by
    // reference and has to outlive the client, whose destructor unregisters from it.
    explicit CountingClient(TQString& s) : s_(s) { s_.registerClient(this); }
    ~CountingClient() override { s_.unregisterClient(this); }
    // Counts reports and ignores their extent: a write-back split into two modifications gives 2
    // even when both touch the same text.
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++changes; }
    int changes = 0;

private:
    TQString& s_;
};

// The multipart editor's side of a header or footer copy.
class RecordingHooterOwner final : public TQHooterAdaptorOwner, public TQTrackChangesInfoProvider {
public:
    // Told on a change to the adaptor's own copy, which can be well before anything reaches the
    // document.
    void hooterAdapterDidChange(TQHooterAdaptor&) override { ++changes; }
    // The owner is its own provider of change tracking and gives neither an author nor a display
    // mode.
    TQTrackChangesInfoProvider* trackChangesInfoProvider() override { return this; }
    Ref<const TQChangeAuthor> changeAuthor() const override { return nullptr; }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return nullptr; }
    int changes = 0;
};

// Counts the edits a comment's adapter reports; the stored comment may still be the old one at
// that point.
class RecordingAnnotationDelegate final : public TQAnnotationAdapterDelegate {
public:
    void annotationAdapterDidChange(TQAnnotationAdapter&) override { ++changes; }
    int changes = 0;
};

// Hands the autotitle adapter the setup it asks its delegate for. The pointer is not owned, so the
// setup has to outlive this object.
class SetupOwner final : public TQAutotitleInlineEditorAdapterDelegate {
public:
    explicit SetupOwner(TQAutotitleSetup* setup) : setup_(setup) {}
    TQAutotitleSetup* autotitleSetup() override { return setup_; }

private:
    TQAutotitleSetup* setup_;
};

// Fixture of the adapter tests. Most of them build the text, turn it into a string model with
// finish(), and edit it through an adapter without any layout; the last one lays the text out and
// edits the wrapper instead.
class EmbeddedAdapters : public EmbeddedTextDocument {
protected:
    // The text so far, ended, as a string model with the document's undo manager.
    Ref<TQString> finish() {
        // The end mark becomes the last character, so finish() comes after the content. Tests that
        // later add text at the end insert at length() - 1, in front of this mark.
        text.appendAttributedString(AttributedString(embedtest::kEOT, attributes()));
        return TQString::withTextString(text, &undo, true, false);
    }
    // A place in the main column as a document range. With the default length of 0 it is a mere
    // location, which is enough for links, citations and inline elements; the comment's test gives
    // the length of the words it covers.
    Ref<const TQDocumentTextRange> at(TQTextLocation location, std::uint64_t length = 0) const {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                           TQTextLocationRangeMake(length, location));
    }
    // Reads the attribute as stored at the first character. Null means that the key is not set
    // there, which the tests use to show that something was not written.
    const Object* pageAttribute(const TQString& s, const QString& key) const {
        return s.attributesAtIndex(0)->rawObjectForKey(key);
    }
    // Ends the open undo group, so that the next edit starts a step of its own. Without it undo()
    // could take back more than the edit under test.
    void closeGroup() { undo.closeAllOpenGroups(); }

    RecordingHooterOwner hooterOwner;
};

TEST_F(EmbeddedAdapters, AHeaderCopyWritesBackOnlyWhatChangedWhenAskedOrAtOnceInImmediateMode) {
    pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    pageAttributes->setObjectForKey(TQFloat::floatWithNumber(30), kOddHeaderHeightOverride);
    add(QStringLiteral("Body"));
    const Ref<TQString> document = finish();
    // Page type 1 goes with the odd header's keys, here as in the key for the automatic height
    // below.
    const auto part = TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0);
    const QString& textKey = kOddHeaderTextOverride;
    const QString& autoKey = hooterAutoHeightOverrideKeyForPageTypeHeader(1, true);

    {
        TQHooterAdaptor heightOnly(document, part, &undo, &hooterOwner);
        EXPECT_EQ(heightOnly.hooterHeight(), 30);
        EXPECT_FALSE(heightOnly.applyChanges()) << "nothing pending";
        // The owner hears of the new height at once, but the document gets it with applyChanges().
        // The height and the automatic flag are written together; the text key stays unset.
        heightOnly.setHooterHeightAutoHeight(44, false);
        EXPECT_EQ(hooterOwner.changes, 1);
        EXPECT_TRUE(heightOnly.applyChanges());
        EXPECT_EQ(objectCast<const TQFloat>(pageAttribute(*document, kOddHeaderHeightOverride))->number(), 44);
        EXPECT_EQ(pageAttribute(*document, autoKey), TQBool::no());
        EXPECT_FALSE(pageAttribute(*document, textKey)) << "the text did not change";
    }
    closeGroup();
    // The block above wrote the automatic height key. It is taken out here so that its absence
    // further down proves that a change of text does not write the height.
    document->removePageAttribute(autoKey, {0, document->length()});
    closeGroup();
    {
        TQHooterAdaptor textOnly(document, part, &undo, &hooterOwner);
        CountingClient documentChanges(*document);
        // Typing goes into the adaptor's own copy of the header. The document stays as it is until
        // applyChanges(), and the adaptor is dirty in between.
        textOnly.textWrapper().insertCharactersAtOffset(QStringLiteral("Head"), 0);
        EXPECT_FALSE(pageAttribute(*document, textKey)) << "nothing before applyChanges";
        EXPECT_TRUE(textOnly.isDirty());
        EXPECT_TRUE(textOnly.applyChanges());
        EXPECT_EQ(documentChanges.changes, 1) << "one modification";
        const auto* written = objectCast<const AttributedString>(pageAttribute(*document, textKey));
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->string().startsWith(QStringLiteral("Head")));
        EXPECT_FALSE(pageAttribute(*document, autoKey)) << "the height did not change";
        // Closes the group holding the write-back, so the undo that follows takes back that step
        // alone, and the next block starts from a header without text.
        closeGroup();
        undo.undo();
        EXPECT_FALSE(pageAttribute(*document, textKey)) << "one undo step takes the write-back back";
    }
    {
        TQHooterAdaptor immediate(document, part, &undo, &hooterOwner);
        // From here an edit is written to the document as it happens. "A" at 0 and "B" at 1 make
        // two modifications and "AB", and nothing is left pending, so the adaptor is not dirty.
        immediate.setImmediateMode(true);
        CountingClient documentChanges(*document);
        immediate.textWrapper().insertCharactersAtOffset(QStringLiteral("A"), 0);
        immediate.textWrapper().insertCharactersAtOffset(QStringLiteral("B"), 1);
        EXPECT_EQ(documentChanges.changes, 2) << "one modification a keystroke";
        EXPECT_FALSE(immediate.isDirty());
        const auto* written = objectCast<const AttributedString>(pageAttribute(*document, textKey));
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->string().startsWith(QStringLiteral("AB")));
    }
}

TEST_F(EmbeddedAdapters, TheLayoutsHeightTurnsAHeaderAutomaticOnlyWhenItGrows) {
    pageAttributes->setObjectForKey(TQFloat::floatWithNumber(30), kOddHeaderHeightOverride);
    // The height starts out fixed. Otherwise the smaller value tried below would be taken over, as
    // the end of this test shows for an automatic header.
    pageAttributes->setObjectForKey(ObjectRef(TQBool::no()), hooterAutoHeightOverrideKeyForPageTypeHeader(1, true));
    add(QStringLiteral("Body"));
    const Ref<TQString> document = finish();
    // Works without an owner as well: the last argument may be null.
    TQHooterAdaptor adaptor(document, TQDocumentPart::documentPartWithHeaderAtPageIndex(0, 1, 0), &undo, nullptr);
    ASSERT_FALSE(adaptor.autoHeight());
    EXPECT_FALSE(adaptor.setAutoHooterHeight(30)) << "equal";
    EXPECT_FALSE(adaptor.setAutoHooterHeight(20)) << "smaller, fixed height";
    EXPECT_EQ(adaptor.hooterHeight(), 30);
    EXPECT_FALSE(adaptor.isDirty());
    // 50 is more than the fixed 30, so the text no longer fits and the header turns automatic.
    // That is why 25 is accepted afterwards while 20 was refused before. The result tells whether
    // the adaptor took the height over.
    EXPECT_TRUE(adaptor.setAutoHooterHeight(50));
    EXPECT_TRUE(adaptor.autoHeight());
    EXPECT_TRUE(adaptor.setAutoHooterHeight(25)) << "an automatic header follows its text down";
    EXPECT_EQ(adaptor.hooterHeight(), 25);
    EXPECT_TRUE(adaptor.applyChanges());
}

TEST_F(EmbeddedAdapters, HeaderTablesAreCopiesWithoutTheDocumentsCaches) {
    const Ref<TQTable> band = table({styledText(QStringLiteral("cell"))});
    auto s = makeRef<AttributedString>(styled(QStringLiteral("a")));
    // "a" takes index 0, so the table's character is at index 1, where the checks below look for
    // it.
    s->appendAttributedString(*band->modelString(*attributes()));
    // Gives a new string whose table is a different object with the same identification; the
    // source string goes on pointing to the first table.
    const Ref<AttributedString> copy = TQHooterAdaptor::processHooterString(*s);
    const auto* copied = objectCast<const TQTable>(copy->attributeAtIndex(kInlineTableKey, 1).get());
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, band.get());
    EXPECT_EQ(copied->identification(), band->identification());
    EXPECT_EQ(s->attributeAtIndex(kInlineTableKey, 1).get(), band.get()) << "the original untouched";
}

TEST_F(EmbeddedAdapters, ACommentIsEditedInTheAnnotationStylesAndStoredWithout) {
    const auto comment = TQAnnotation::annotationWithAuthorTimeStampContent(
        nullptr, 0, AttributedString(QStringLiteral("remark") + embedtest::kEOT, attributes()));
    add(QStringLiteral("some "));
    // The annotation is an attribute of the five characters of "words", which are the location and
    // the length handed to the adapter.
    const std::uint64_t words = add(QStringLiteral("words"), {{kAnnotationsKey, makeRef<Set>(Set{comment})}});
    const Ref<TQString> document = finish();
    RecordingAnnotationDelegate delegate;
    TQAnnotationAdapter adapter(document, at(TQTextLocationMakePlain(words), 5), comment->annotationID(), &undo,
                                &delegate);
    ASSERT_TRUE(adapter.originalAnnotation());
    const Ref<const Dictionary> shown = adapter.textWrapper().attributesAtIndex(0);
    // The annotation styles are laid over the adapter's copy for editing. They are compared by
    // address with the shared style objects.
    EXPECT_EQ(shown->rawObjectForKey(kCharacterStyleKey), TQCharacterStyle::annotationCharacterStyle().get());
    EXPECT_EQ(shown->rawObjectForKey(xml_paragraph_style), TQParagraphStyle::annotationParagraphStyle().get());

    adapter.textWrapper().insertCharactersAtOffset(QStringLiteral("new "), 0);
    EXPECT_EQ(delegate.changes, 1);
    // The stored content also carries the end mark, so only the six characters of "remark" are
    // compared. An edit reaches the delegate at once but the document only through applyChanges().
    EXPECT_EQ(adapter.originalAnnotation()->content()->string().left(6), QStringLiteral("remark")) << "not yet";
    adapter.applyChanges();
    // Fetched again after the write-back, since the annotation read before holds the old content.
    const Ref<const TQAnnotation> stored = adapter.originalAnnotation();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->content()->string().startsWith(QStringLiteral("new remark")));
    // Checks the three style keys at each character. Text typed into the styled copy picks up
    // styles too, so looking at the first character alone would not show that they were taken out
    // everywhere.
    for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, kListStyleKey})
        for (std::uint64_t i = 0; i < stored->content()->length(); ++i)
            EXPECT_FALSE(stored->content()->attributeAtIndex(key, i)) << key.toStdString() << " at " << i;
}

TEST_F(EmbeddedAdapters, TypingInAHyperlinkInACellWritesTheTableBackOnceAndKeepsTheCopy) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("link"));
    add(QStringLiteral("T "));
    // The link is at offset 2 of the cell, with text on both sides that the write-back has to
    // leave in place.
    const std::uint64_t tableAt = addInline(*table({cellText(QStringLiteral("x "), *link, QStringLiteral(" y"))}));
    const Ref<TQString> document = finish();
    const auto location = at(TQTextLocationMakeTableCell(tableAt, 0, 2));
    TQHyperlinkEditorAdapter adapter(document, location, nullptr);
    EXPECT_EQ(adapter.containerProvider().identification(), link->identification());
    // Two sets of coordinates: the parent's range is the table's single character in the column,
    // while the element's range counts inside the cell, where the link follows "x ".
    EXPECT_EQ(adapter.parentStringRange(), (Range{tableAt, 1})) << "attribute editors act on the table";
    EXPECT_EQ(adapter.elementRange().location, 2u);

    TQString* copy = adapter.provideStringModelForObject(nullptr);
    EXPECT_EQ(copy->getString().left(4), QStringLiteral("link"));
    CountingClient documentChanges(*document);
    // The edit runs outwards: the link gets a new display text, the cell takes the new link, and
    // the changed table replaces the old one in the document. The document sees only the last
    // step, as one change.
    copy->insertCharactersAtOffset(QStringLiteral("my "), 0);
    EXPECT_EQ(documentChanges.changes, 1) << "the table written back once";
    EXPECT_EQ(adapter.provideStringModelForObject(nullptr), copy) << "the copy survives its own write-back";
    const Ref<const TQTable> written = tableAtTextLocation(document->attributedString(), location->location());
    // Still at 2: typing lengthens the link's display text, but the link remains one character of
    // the cell.
    const auto* changed =
        objectCast<const TQHyperlink>(written->cells()[0]->contents()->attributeAtIndex(kHyperlinkKey, 2).get());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->displayText()->string(), QStringLiteral("my link"));
    EXPECT_EQ(changed->identification(), link->identification());

    // Keeps the old copy alive. If it were freed, a new copy could be given the same address and
    // the comparison below would wrongly see the same object.
    const Ref<TQString> kept(copy);
    closeGroup();
    undo.undo();
    // The fixture's text still holds the table the model was made with, so equal pointers show
    // that undo brought back that very table and not a rebuilt one.
    EXPECT_EQ(tableAtTextLocation(document->attributedString(), location->location()).get(),
              tableAtTextLocation(text, location->location()).get())
        << "one undo step puts the table back";
    EXPECT_NE(adapter.provideStringModelForObject(nullptr), kept.get()) << "an edit from outside drops the copies";
    EXPECT_EQ(adapter.provideStringModelForObject(nullptr)->getString().left(4), QStringLiteral("link"));
    // A link at a plain location has no cell, and asking for the cell's string throws instead of
    // giving the parent's.
    EXPECT_THROW(TQHyperlinkEditorAdapter(document, at(TQTextLocationMakePlain(0)), nullptr).cellString(), Exception);
}

TEST_F(EmbeddedAdapters, ACitationInACellSurvivesItsOwnWriteBackAndAnEmptyOneTakesTheCitationsAttributes) {
    const Ref<const TQExternalCitation> cited = citation(QStringLiteral("{Smith}"));
    const Ref<const TQExternalCitation> single = citation(QString());
    // "see " puts the citation at offset 4 of its cell, the offset used in the locations below.
    const std::uint64_t tableAt = addInline(*table({cellText(QStringLiteral("see "), *cited, {})}));
    const std::uint64_t singleAt = addInline(*single);
    const Ref<TQString> document = finish();

    TQCitationEditorAdapter inCell(document, at(TQTextLocationMakeTableCell(tableAt, 0, 4)), nullptr);
    TQString* copy = inCell.provideStringModelForObject(nullptr);
    CountingClient documentChanges(*document);
    // Index 1 is right behind the opening brace, so "{Smith}" becomes "{XSmith}", eight
    // characters.
    copy->insertCharactersAtOffset(QStringLiteral("X"), 1);
    EXPECT_EQ(documentChanges.changes, 1) << "one replaced table attribute";
    EXPECT_EQ(inCell.provideStringModelForObject(nullptr), copy);
    const auto* changed = objectCast<const TQExternalCitation>(
        tableAtTextLocation(document->attributedString(), TQTextLocationMakeTableCell(tableAt, 0, 4))
            ->cells()[0]
            ->contents()
            ->attributeAtIndex(kInlineExternalCitationKey, 4)
            .get());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->renderedString()->string().left(8), QStringLiteral("{XSmith}"));

    // The cell edited from outside the copy: written back, and the copy made again; so after an
    // edit of the parent elsewhere.
    const Ref<TQString> first(copy);
    // An edit of the cell around the citation goes to the document too, but it did not come from
    // the citation's copy, so that copy is dropped and the next request makes a new one.
    inCell.cellString().insertCharactersAtOffset(QStringLiteral("so "), 0);
    TQString* second = inCell.provideStringModelForObject(nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_TRUE(tableAtTextLocation(document->attributedString(), TQTextLocationMakeTableCell(tableAt, 0, 0))
                    ->cells()[0]
                    ->contents()
                    ->string()
                    .startsWith(QStringLiteral("so see")));
    const Ref<TQString> kept(second);
    // This edit is outside the table altogether and still drops the copy. Only a write-back that
    // the copy itself started lets it live on, so callers should ask the adapter again after other
    // edits.
    document->insertCharactersAtOffset(QStringLiteral("!"), document->length() - 1);
    EXPECT_NE(inCell.provideStringModelForObject(nullptr), kept.get());

    TQCitationEditorAdapter alone(document, at(TQTextLocationMakePlain(singleAt)), nullptr);
    // The citation has no text to take attributes from, so the string shown has length 1 and
    // carries the character attributes found at the citation's place in the document.
    const Ref<AttributedString> rendered = alone.elementRenderedString();
    ASSERT_EQ(rendered->length(), 1u);
    EXPECT_TRUE(rendered->attributesAtIndex(0)->isEqual(
        *dictionaryByExtractingCharacterAttributes(*document->attributesAtIndex(singleAt))));
}

TEST_F(EmbeddedAdapters, EditingAnAutotitlesTitleRebuildsItInTheParent) {
    const std::uint64_t titleAt = addAutotitle(QStringLiteral("Intro"));
    add(QStringLiteral("Text"));
    const Ref<TQString> document = finish();
    // The adapter gets the setup through this delegate, so the delegate is declared first and
    // outlives it.
    SetupOwner delegate(setup.get());
    TQAutotitleInlineEditorAdapter adapter(document, titleAt, nullptr, &delegate);
    EXPECT_EQ(adapter.autotitleIdentification(), autotitle->identification());
    EXPECT_EQ(adapter.containerProvider().autotitleRange(), document->getAutotitleRangeAtOffset(titleAt));

    TQString* title = adapter.provideStringModelForObject(nullptr);
    title->insertCharactersAtOffset(QStringLiteral("The "), 0);
    // Read from the document again: the edit puts a new autotitle there, while the fixture's
    // member is still the one first added. The identification is carried over, so lookups by it go
    // on working.
    const auto* rebuilt = objectCast<const TQAutotitle>(
        document->attributedString().attributeAtIndex(kInlineAutotitleKey, titleAt).get());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->attributedTitle()->string().startsWith(QStringLiteral("The Intro")));
    EXPECT_EQ(rebuilt->identification(), autotitle->identification());
    EXPECT_EQ(adapter.provideStringModelForObject(nullptr), title) << "its own write-back keeps the copy";

    const Ref<TQString> kept(title);
    // An insertion elsewhere in the parent, in front of the end mark, is not the title's own
    // write-back and therefore drops the copy.
    document->insertCharactersAtOffset(QStringLiteral("Hi "), document->length() - 1);
    EXPECT_NE(adapter.provideStringModelForObject(nullptr), kept.get());

    // Text inserted before the autotitle moves it.
    adapter.elementLengthChangedAtTextLocationRangeDelta(*TQDocumentTextRange::plainRange({0, 0}), 2);
    EXPECT_EQ(adapter.autotitleOffset(), titleAt + 2);
}

TEST_F(EmbeddedAdapters, AnInlineElementInACellIsEditedInTheCellsStringAndWrittenBack) {
    add(QStringLiteral("a"));
    const std::uint64_t tableAt = addInline(*table({styledText(QStringLiteral("cell"))}));
    const Ref<TQString> document = finish();
    TQInlineElementAdaptor adaptor(document, at(TQTextLocationMakeTableCell(tableAt, 0, 1)));
    // For a location in a cell the container is a separate string made from that cell, hence not
    // the document.
    TQString& cell = adaptor.containerStringModel();
    EXPECT_NE(&cell, document.get());
    cell.insertCharactersAtOffset(QStringLiteral("my "), 0);
    EXPECT_TRUE(tableAtTextLocation(document->attributedString(), TQTextLocationMakeTableCell(tableAt, 0, 0))
                    ->cells()[0]
                    ->contents()
                    ->string()
                    .startsWith(QStringLiteral("my cell")));
    // Asked for again instead of using the earlier reference, because the write-back replaced the
    // table and the string is then made from the new one.
    EXPECT_TRUE(adaptor.containerStringModel().getString().startsWith(QStringLiteral("my cell")))
        << "made afresh from the updated table";

    // At a plain location the document is the container itself, with no copy in between, and there
    // is no cell string to ask for.
    adaptor.setInlineElementLocation(at(TQTextLocationMakePlain(0)));
    EXPECT_EQ(&adaptor.containerStringModel(), document.get());
    EXPECT_THROW(adaptor.cellString(), Exception);
}

TEST_F(EmbeddedAdapters, ATextEditorTypesIntoALaidOutHyperlinkThroughItsAdapterAndUndoesInOneStep) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("a hyperlink over two lines"));
    add(QStringLiteral("See "));
    const std::uint64_t linkAt = addInline(*link);
    add(QStringLiteral(" now."));
    flow();
    // Works on the wrapper that was laid out and passes the column's provider, so the link's
    // pieces can be found. The tests above pass null there and need no layout.
    TQHyperlinkEditorAdapter adapter(Ref<TQString>(&wrapper()), at(TQTextLocationMakePlain(linkAt)), mainText.get());
    const std::vector<const TQStrikeContainer*> pieces = adapter.containerProvider().allContainers();
    ASSERT_EQ(pieces.size(), 2u);

    TQDocumentStyleEnvironment environment{delegate.styleSet};
    TQRecordingTextEditorOwner editorOwner{&environment, setup.get()};
    TQTextEditor editor{&editorOwner};
    // The editor takes its owner when it is built, so the owner can learn of the editor only
    // afterwards.
    editorOwner.setEditor(&editor);
    editorOwner.setUndoManager(&undo);
    // The editor works in the link's own offsets. The containers have to come from the adapter,
    // since the column's provider would read those offsets as places in the column.
    editorOwner.setContainerProvider(&adapter.containerProvider());
    // From here the editor edits the string the adapter provides, and the adapter carries the
    // edits to the document. Both providers are set before the editor adapts to the string and
    // starts working.
    editor.setStringModelProvider(&adapter, {});
    editor.adaptToNewString();
    editor.startWorking();
    EXPECT_EQ(editor.getContainerForOffset(pieces[1]->logicalOffset()), pieces[1]);

    // A click on edge 0 and the release of the button put the insertion point before the first
    // character, so the "X" goes in front.
    editor.userClickedEdge({0, true}, 1, false, 0);
    editor.userReleasedMouseButton();
    editor.typeStringAtSelection(QStringLiteral("X"), nullptr);
    // Reads the link from the wrapper on each call, since a write-back replaces the link object.
    // If there is no link at that offset the result is an empty string, which fails the comparison
    // instead of crashing.
    const auto displayed = [&] {
        const auto* now =
            objectCast<const TQHyperlink>(wrapper().attributedString().attributeAtIndex(kHyperlinkKey, linkAt).get());
        return now ? now->displayText()->string() : QString();
    };
    EXPECT_EQ(displayed(), QStringLiteral("Xa hyperlink over two lines"));
    editor.stopWorking();
    // The editor is stopped and the idle beat is given by hand before undo(), in place of the
    // closeGroup() that the other tests call.
    TQIdleBeatManager::sharedManager()->idleBeat();
    // A single undo has to restore the full text of the link, though the typing passed through the
    // editor, the adapter's copy and the document.
    undo.undo();
    EXPECT_EQ(displayed(), QStringLiteral("a hyperlink over two lines"));
}

}  // namespace
}  // namespace kavrit
