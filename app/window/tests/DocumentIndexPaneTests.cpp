// The index side pane in a document window over the generated document: its empty states, new
// records from the menu command and the pane, duplicates and deletion, marks at the selection.

#include "DocumentTestSupport.h"

#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/controls/TQModalPanels.h"
#include "app/index/TQIndexAttributesEditor.h"
#include "app/index/TQIndexPaneViewController.h"
#include "app/index/TQIndexRecordView.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQHooterView.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQDocumentQuickIndexClient.h"
#include "app/window/TQDocumentReviewCommands.h"

#include "document/TQEditableTextModel.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexEnums.h"
#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kavrit::documenttest {
namespace {

// Fixture for a shown window over its own copy of the generated document. Tests act through the
// window's commands or through the pane and then call settle(), since the rows follow the model a
// turn late. Checks read the model by way of indexes() and the displayed rows by way of names().
class DocumentIndexPane : public DocumentTest {
protected:
    // The base set-up comes first, since it prepares what openWindow and copyOfGenerated work
    // with. A failed ASSERT here is a fatal failure in SetUp, for which GoogleTest skips the test
    // body, so tests may use window and pane without checking them.
    void SetUp() override {
        DocumentTest::SetUp();
        window = openWindow(copyOfGenerated(QStringLiteral("Pane.kavrit")));
        ASSERT_TRUE(window);
        window->resize(1000, 800);
        window->show();
        pane = &window->indexPaneController();
    }
    // Looked up through window on each call, so it follows a test that closes its window and opens
    // another. It must not be called while window is empty.
    TQKavritDocumentModel& model() { return window->document().documentModel(); }
    // This is the model's own list, not a copy. Adding or deleting an index changes what a
    // position such as indexes()[0] means, so tests that need an index or record afterwards take a
    // Ref to it first.
    const TQIndexList& indexes() { return model().textModel().documentIndexes(); }
    void perform(TQCommandId command) { window->commands().action(command)->trigger(); }
    // The range is a location and a length in the main column: {0, 7} takes the first seven
    // characters, {60, 0} is a caret. The ASSERT leaves this helper alone on failure, so the
    // calling test carries on with the selection it had.
    void selectMain(Range range) {
        const auto selection = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMakeFromNSRange(range));
        ASSERT_TRUE(model().editor().selectDocumentTextRange(selection.get(), kTQScrollNone));
    }
    // The browser tells the pane on the next turn.
    static void settle() {
        // Several passes, because work handled in one pass may post more for the next. Checks on
        // rows, captions or the open editor belong after this call.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Goes character by character through the text wrapper's string and counts the characters that
    // carry a mark for the record. An expected 1 after marking a seven-character selection
    // therefore also says that the mark sits on one character, not on the whole selected run.
    // Notes need marksInDocumentFor of the options fixture instead.
    std::uint64_t marksFor(const QString& recordID) {
        const AttributedString& s = model().textWrapper().attributedString();
        std::uint64_t count = 0;
        for (std::uint64_t i = 0; i < s.length(); ++i) {
            const auto* mark = s.attributesAtIndex(i)->valueForKey<TQIndexMark>(kInlineIndexMarkKey);
            if (mark && mark->recordID() == recordID) ++count;
        }
        return count;
    }
    // Names in row order as the browser presents them, after filtering and sorting, which can
    // differ from the order in the index. "Pears" created before "Apples" still reads Apples,
    // Pears.
    QStringList names() {
        QStringList out;
        for (const TQIndexRecordItem& item : pane->browser().recordItems())
            out << TQIndexRecordBrowserController::recordOfItem(*item)->plainName();
        return out;
    }
    // Needs an open record editor. Because the name starts out selected, the typed keys replace it
    // instead of adding to it, and Return commits the result.
    void typeName(const QString& name) {
        ASSERT_TRUE(pane->recordEditor());
        TQHooterView& field = *pane->recordEditor()->nameField();
        // Opened with its name selected.
        QTest::keyClicks(&field, name);
        QTest::keyClick(&field, Qt::Key_Return);
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
    // Borrowed from window and valid just as long as that window lives. A test that replaces the
    // window has to fetch this pointer again.
    TQIndexPaneViewController* pane = nullptr;
};

TEST_F(DocumentIndexPane, WithoutIndexesThePaneSaysSoAndTheMenuCommandMakesAnUntitledIndex) {
    ASSERT_TRUE(indexes().empty());
    pane->view();
    settle();
    EXPECT_EQ(pane->documentIndexesPopup()->currentText(), QStringLiteral("<No Index>"));
    EXPECT_FALSE(pane->documentIndexesPopup()->isEnabled());
    EXPECT_EQ(pane->browserBlockingCaption(), QStringLiteral("No Indexes"));
    EXPECT_FALSE(pane->newRecordButton()->isEnabled());
    // The pane has two minimum widths in these tests: 170 with no record open and 270 once the
    // record editor is showing, checked again further down after the new record opens.
    EXPECT_EQ(pane->minWidthForView(), 170u);

    // The first seven characters of the generated document are "Chapter", which is where the
    // expected record name below comes from.
    selectMain({0, 7});
    perform(TQCommandId::NewIndexRecord);
    settle();
    ASSERT_EQ(indexes().size(), 1u);
    // A stored name ends in the character U+0003. Comparisons with the raw string have to append
    // it, while plainName() gives the text without it.
    EXPECT_EQ(indexes()[0]->name()->string(), QStringLiteral("untitled index") + QChar(0x0003));
    EXPECT_EQ(window->auxHeader().selectedItemID(), QStringLiteral("index")) << "the pane is shown";
    ASSERT_EQ(indexes()[0]->records().size(), 1u);
    EXPECT_EQ(indexes()[0]->records()[0]->plainName(), QStringLiteral("Chapter")) << "named after the selection";
    ASSERT_TRUE(pane->recordEditor()) << "the new record is opened";
    EXPECT_EQ(pane->minWidthForView(), 270u);
    EXPECT_TRUE(pane->newRecordButton()->isEnabled());
    EXPECT_TRUE(pane->browserBlockingCaption().isEmpty());
}

TEST_F(DocumentIndexPane, ANewRecordClearsTheFilterAndTakesItsTypedName) {
    perform(TQCommandId::NewIndexRecord);
    settle();
    typeName(QStringLiteral("Pears"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Pears")});

    // Matches no record, so the rows are empty although the index still holds "Pears". The caption
    // must tell this case apart from an index without records.
    pane->recordFilterField()->setText(QStringLiteral("zzz"));
    settle();
    EXPECT_EQ(pane->browserBlockingCaption(), QStringLiteral("No Filter Results"));
    // "Apples" does not match "zzz" either. If the filter stayed in force the new record would be
    // hidden at once, hence the check that the field is emptied.
    pane->createRecordWithName(QStringLiteral("Apples"));
    settle();
    EXPECT_TRUE(pane->recordFilterField()->text().isEmpty());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Apples"), QStringLiteral("Pears")}));
    // Exactly one row is selected and it is the new record, so the selection has moved off
    // "Pears".
    ASSERT_EQ(pane->browser().selectedRecordItems().size(), 1u);
    EXPECT_EQ(TQIndexRecordBrowserController::recordOfItem(*pane->browser().selectedRecordItems()[0])->plainName(),
              QStringLiteral("Apples"));
}

TEST_F(DocumentIndexPane, DuplicatingAddsACopyBesideTheRecordAndDeletingRemovesIt) {
    // The Ref keeps the record object alive, so it can still be passed around after the index has
    // let go of it.
    const Ref<const TQIndexRecord> pears = pane->createRecordWithName(QStringLiteral("Pears"));
    ASSERT_TRUE(pears);
    settle();
    pane->duplicateRecord(*pears);
    settle();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Pears"), QStringLiteral("Pears copy")}));
    pane->deleteRecord(*pears);
    settle();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Pears copy")});
    // The deleted record was the one being duplicated, not the copy; the editor must be left on a
    // record that still exists.
    ASSERT_TRUE(pane->recordEditor());
    EXPECT_EQ(pane->recordEditor()->indexRecord()->plainName(), QStringLiteral("Pears copy")) << "the copy is open";
}

TEST_F(DocumentIndexPane, NewIndexRecordAndMarkMarksTheSelection) {
    selectMain({0, 7});
    perform(TQCommandId::NewIndexRecordAndMark);
    settle();
    ASSERT_EQ(indexes().size(), 1u);
    ASSERT_EQ(indexes()[0]->records().size(), 1u);
    // One mark for a selection of seven characters: the command marks the selection as a unit.
    EXPECT_EQ(marksFor(indexes()[0]->records()[0]->soupKey()), 1u);
}

TEST_F(DocumentIndexPane, AltDoubleClickMarksTheSelectionAndAPlainOneOpensOrClosesTheRecord) {
    const Ref<const TQIndexRecord> apples = pane->createRecordWithName(QStringLiteral("Apples"));
    ASSERT_TRUE(apples);
    // Creating a record opens it. It is closed first so that an editor seen after the double click
    // can only come from that click.
    pane->collapseIndexRecord();
    settle();
    EXPECT_FALSE(pane->recordEditor());
    selectMain({0, 7});
    TQNewTableView& table = *pane->recordsTable();
    // With a single record, row 0 is the whole list, and the centre of its rectangle is a point
    // sure to hit it.
    const QPoint row = table.rectForRows({0}).center().toPoint();
    QTest::mouseDClick(&table, Qt::LeftButton, Qt::AltModifier, row);
    settle();
    EXPECT_EQ(marksFor(apples->soupKey()), 1u);
    EXPECT_FALSE(pane->recordEditor()) << "marking opens nothing";
    QTest::mouseDClick(&table, Qt::LeftButton, Qt::NoModifier, row);
    settle();
    ASSERT_TRUE(pane->recordEditor());
    EXPECT_EQ(pane->minWidthForView(), 270u);
    pane->collapseIndexRecord();
    settle();
    EXPECT_EQ(pane->minWidthForView(), 170u);
}

TEST_F(DocumentIndexPane, ARecordsMarksAreASubmenuOfItsContextMenuThatSelectsTheMark) {
    const Ref<const TQIndexRecord> apples = pane->createRecordWithName(QStringLiteral("Apples"));
    ASSERT_TRUE(apples);
    const std::uint64_t starts[] = {0, 20, 40};
    // The marks go in from front to back. Whatever an insertion adds to the text lies behind the
    // places already marked, so each offset is still true when it is used, and the second mark is
    // found at 20 in the finished text.
    for (const std::uint64_t at : starts) {
        selectMain({at, 3});
        pane->insertMarkForRecord(*apples);
    }
    settle();
    ASSERT_EQ(marksFor(apples->soupKey()), 3u);
    model().reflowIfNeeded();  // the marks' pages
    // The menu is owned here and the submenu found in it is borrowed, so the menu has to outlive
    // the trigger below.
    const std::unique_ptr<QMenu> menu = pane->contextMenuForRecord(*apples);
    QMenu* marks = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Index Marks")) marks = action->menu();
    ASSERT_TRUE(marks);
    ASSERT_EQ(marks->actions().size(), 3);
    // Moves the selection away from the marks. Without this the selection would still be near the
    // last mark, and the offset checked at the end would prove less about the menu item.
    selectMain({100, 0});
    // Position 1 is the second of three items, which stand in text order: offsets 0, 20, 40.
    marks->actions()[1]->trigger();
    const Ref<const TQDocumentTextRange> selected = model().currentDocumentTextRange();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->range().location.rootOffset, 20u) << "the second mark is selected";
}

// Needs no window, since the title is built by a static method from a filled-in reference.
TEST(IndexPaneReferenceTitles, TheScopeSaysHowManyParagraphs) {
    struct Case {
        std::int32_t scope;
        std::uint64_t size;
        const char* text;
    };
    // The same scope value with two sizes: size 1 is spelled out as "One Paragraph", size 3 gives
    // the number and the plural.
    const Case cases[] = {{1, 1, "One Paragraph"}, {1, 3, "3 Paragraphs"}};
    for (const Case& c : cases) {
        TQIndexRecordReference reference;
        reference.scope = TQIndexMarkScope::indexMarkScopeWithValue(c.scope);
        reference.scopeSize = c.size;
        reference.pageNumberString = QStringLiteral("7");
        // Only the end of the title is compared, the scope text followed by a closing bracket.
        // What stands before it, such as the page number, may change without touching this test.
        EXPECT_TRUE(TQIndexPaneViewController::titleForIndexRecordReference(reference).endsWith(
            QString::fromLatin1(c.text) + QStringLiteral(")")))
            << TQIndexPaneViewController::titleForIndexRecordReference(reference).toStdString();
    }
}

TEST_F(DocumentIndexPane, AnEmptyIndexSaysSo) {
    pane->createRecordWithName(QStringLiteral("Pears"));
    settle();
    // createRecordWithName made an index by itself, as the document had none. Deleting its one
    // record leaves that index in place, which is why the caption speaks of records and not of
    // missing indexes.
    const Ref<const TQIndexRecord> pears = indexes()[0]->records()[0];
    pane->deleteRecord(*pears);
    settle();
    EXPECT_EQ(pane->browserBlockingCaption(), QStringLiteral("No Records in Index"));
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

// Adds what the options menu tests need: indexes made by name, the current index, and marks
// counted over the whole document. The menu's items are addressed by position: 0 new, 1 rename, 2
// delete, 3 the separator, 4 attributes, 5 insert.
class DocumentIndexOptions : public DocumentIndexPane {
protected:
    // New indexes named by the queue of names, through the pane's name panel.
    void addIndexes(QStringList queue) {
        // Stands in for the name panel and hands out one queued name per request; no value means
        // that the panel was cancelled. It refers to this call's own queue, so a test that causes
        // another name request after addIndexes must install its own getter first, as the menu
        // test does.
        pane->setNameGetter([&queue](const TQStringPanelRequest& request) -> std::optional<QString> {
            EXPECT_EQ(request.initialString, QStringLiteral("untitled index"));
            if (queue.isEmpty()) return std::nullopt;
            return queue.takeFirst();
        });
        while (!queue.isEmpty()) pane->newDocumentIndex(true);
        // The last name added is now the current index. With "Fruit" and "Names", "Names" is
        // current until a test chooses otherwise.
        settle();
    }
    // Drops the closing U+0003 of each stored name, so that tests can compare with plain words.
    QStringList indexNames() {
        QStringList out;
        for (const Ref<const TQIndex>& index : indexes()) out << index->name()->string().chopped(1);
        return out;
    }
    // An empty string means that no index is selected.
    QString current() {
        return pane->selectedDocumentIndex() ? pane->selectedDocumentIndex()->name()->string().chopped(1) : QString();
    }
    // Read from the button anew on each call, so texts and enabled states are those of the moment.
    QList<QAction*> options() { return pane->documentIndexOptionsButton()->menu()->actions(); }
    // The record's marks in every part of the document.
    std::uint64_t marksInDocumentFor(const QString& recordID) {
        const Ref<const AttributedString> text = model().textWrapper().text();
        std::uint64_t count = 0;
        // Hops from mark to mark instead of looking at each character. The search begins at the
        // zero range and ends when nothing more is found.
        Ref<const TQDocumentTextRange> from = TQDocumentTextRange::zeroRange();
        while (const Ref<const TQDocumentTextRange> found = findNextIndexMarkStartingAt(text, *from)) {
            // A found inline that is not an index mark casts to null and is not counted.
            const auto* mark = objectCast<const TQIndexMark>(inlineAtDocumentTextRange(text, *found).get());
            if (mark && mark->recordID() == recordID) ++count;
            // Continuing from the end of the found mark is what moves the loop on; from its start
            // the same mark would turn up again.
            from = found->endLocation();
        }
        return count;
    }
};

TEST_F(DocumentIndexOptions, TheMenuNamesTheCurrentIndexAndNeedsOneForItsCommands) {
    ASSERT_TRUE(pane->view());
    QStringList titles;
    // Turns each item into one string, with "-" for a separator and " (off)" after a disabled
    // item, so that a single comparison covers order, wording and state.
    for (QAction* a : options())
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(titles, (QStringList{"New Index...", "Rename \"index\" (off)", "Delete \"index\" (off)", "-",
                                   "Edit Index Attributes (off)", "Insert Index for \"index\" (off)"}));
    // With an index present its name replaces the general word "index" in the titles, and the
    // attribute and insert commands become available.
    addIndexes({QStringLiteral("Names")});
    EXPECT_EQ(options()[1]->text(), QStringLiteral("Rename \"Names\""));
    EXPECT_TRUE(options()[4]->isEnabled());
    EXPECT_TRUE(options()[5]->isEnabled());
    // No value stands for a cancelled name panel: the list must be the same as before the command.
    pane->setNameGetter([](const TQStringPanelRequest&) { return std::optional<QString>(); });
    pane->newDocumentIndex(true);
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Names")}) << "a cancelled name makes none";
    // Renaming proposes the present name, here without its closing character, where a new index is
    // proposed as "untitled index".
    pane->setNameGetter([](const TQStringPanelRequest& request) {
        EXPECT_EQ(request.initialString, QStringLiteral("Names"));
        return std::optional<QString>(QStringLiteral("People"));
    });
    options()[1]->trigger();
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("People")});
}

TEST_F(DocumentIndexOptions, DeletingAnIndexMakesItsNeighbourCurrent) {
    ASSERT_TRUE(pane->view());
    // The deletions run through three cases: Three goes from the end and Two takes over, One goes
    // from the front and Two moves up, then Two goes as the last one and nothing is selected.
    addIndexes({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    EXPECT_EQ(current(), QStringLiteral("Three"));
    pane->deleteDocumentIndex();
    settle();
    EXPECT_EQ(indexNames(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(current(), QStringLiteral("Two")) << "the last gone: the one before it";
    pane->setCurrentDocumentIndex(indexes()[0].get());
    pane->deleteDocumentIndex();
    settle();
    EXPECT_EQ(current(), QStringLiteral("Two")) << "the first gone: the new first";
    pane->deleteDocumentIndex();
    settle();
    EXPECT_TRUE(indexes().empty());
    EXPECT_FALSE(pane->selectedDocumentIndex());
    EXPECT_EQ(pane->browserBlockingCaption(), QStringLiteral("No Indexes"));
}

// Marks in the main text and in a note; one step of undo brings the index back whole.
TEST_F(DocumentIndexOptions, UndoBringsADeletedIndexBackWithItsRecordsMarksAndSettingsAndRedoDeletesItAgain) {
    ASSERT_TRUE(pane->view());
    addIndexes({QStringLiteral("Fruit"), QStringLiteral("Names")});
    // addIndexes left "Names" current, and new records go into the current index, so "Fruit" has
    // to be chosen before they are made.
    pane->setCurrentDocumentIndex(indexes()[0].get());
    const Ref<const TQIndexRecord> apples = pane->createRecordWithName(QStringLiteral("Apples"));
    const Ref<const TQIndexRecord> pears = pane->createRecordWithName(QStringLiteral("Pears"));
    ASSERT_TRUE(apples && pears);
    pane->addChildRecord(*pears);
    settle();
    pane->collapseIndexRecord();
    settle();
    ASSERT_EQ(pears->records().size(), 1u);
    // Kept as a key, not as an object: after undo the record is looked up again by this key in the
    // soup.
    const QString child = pears->records()[0]->soupKey();
    for (const std::uint64_t at : {0, 20}) {
        selectMain({at, 3});
        pane->insertMarkForRecord(*apples);
    }
    selectMain({40, 3});
    pane->insertMarkForRecord(*pears->records()[0]);
    // A caret, not a range: the note is inserted at this point in the main text, behind the three
    // marks already there.
    selectMain({60, 0});
    TQTextEditor* editor = model().editor().currentEventResponderEditor();
    ASSERT_TRUE(editor);
    editor->insertNoteFromStream(model().textModel().noteStreamContainer()->firstFootnoteStream(), nullptr);
    // The typed text lands in the new note, because the insertion has moved the caret there.
    type(window->document(), QStringLiteral("Kiwis"));
    // The part is taken from the current selection, so this must run while the caret is still in
    // the note. The range {0, 5} is the word "Kiwis" just typed.
    const Ref<const TQDocumentTextRange> inNote = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        model().currentDocumentTextRange()->documentPart(), TQTextLocationRangeMakeFromNSRange({0, 5}));
    ASSERT_TRUE(model().editor().selectDocumentTextRange(inNote.get(), kTQScrollNone));
    pane->insertMarkForRecord(*apples);
    const Ref<const TQIndex> fruit = indexes()[0];
    // The attributes are changed in a copy that is then set on the index as a whole, giving undo a
    // setting to bring back besides records and marks.
    auto attributes = makeRef<Dictionary>(*fruit->indexDisplayAttributes());
    attributes->setObjectForKey(String::with(QStringLiteral(" / ")), QStringLiteral("index-locator-separator"));
    fruit->setDisplayAttributes(attributes.get());
    settle();
    // Two marks in the main text at 0 and 20 and one in the note make three. The string taken
    // below is the main text with its marks in place.
    ASSERT_EQ(marksInDocumentFor(apples->soupKey()), 3u);
    ASSERT_EQ(marksInDocumentFor(child), 1u);
    const QString text = model().textWrapper().attributedString().string();
    // Compares records by key and in order, so a record restored in the wrong place or under a new
    // key is noticed.
    const auto keys = [](const TQIndexRecordContainer& container) {
        QStringList out;
        for (const Ref<const TQIndexRecord>& r : container.records()) out << r->soupKey();
        return out;
    };
    const QStringList records = keys(*fruit);
    // Each command its own step, closed by the beat after it as in the run loop.
    const auto step = [](const std::function<void()>& command) {
        // This first beat closes whatever the preparation left open. Without it the set-up edits
        // could fall into the same undo step as the command.
        TQIdleBeatManager::sharedManager()->idleBeat();
        command();
        settle();
        TQIdleBeatManager::sharedManager()->idleBeat();
    };
    // The same state is expected after deleting and after redoing, so both use this check: no
    // index, no marks in any part, and neither key known to the soup. The records' keys stay
    // readable because the test holds its own references.
    const auto expectDeleted = [&] {
        EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Names")});
        EXPECT_EQ(marksInDocumentFor(apples->soupKey()) + marksInDocumentFor(child), 0u);
        EXPECT_FALSE(model().textModel().soup()->modelObjectForKey(apples->soupKey()));
        EXPECT_FALSE(model().textModel().soup()->modelObjectForKey(child));
    };

    step([&] { pane->deleteDocumentIndex(); });
    expectDeleted();
    EXPECT_EQ(current(), QStringLiteral("Names"));

    step([&] { window->document().undo(); });
    ASSERT_EQ(indexNames(), (QStringList{QStringLiteral("Fruit"), QStringLiteral("Names")}));
    // Compared with the old index by key, since the restored object need not be the one held from
    // before.
    const Ref<const TQIndex> back = indexes()[0];
    EXPECT_EQ(back->soupKey(), fruit->soupKey());
    EXPECT_EQ(keys(*back), records);
    EXPECT_EQ(back->indexDisplayAttributes()->stringForKey(QStringLiteral("index-locator-separator")),
              QStringLiteral(" / "));
    // Goes through the soup and not through the old reference, to show that the record is
    // registered again and still has its sub-record.
    const auto pearsBack =
        refCast<const TQIndexRecord>(model().textModel().soup()->modelObjectForKey(pears->soupKey()));
    ASSERT_TRUE(pearsBack);
    EXPECT_EQ(keys(*pearsBack), QStringList{child});
    EXPECT_EQ(marksInDocumentFor(apples->soupKey()), 3u) << "the note's mark too";
    EXPECT_EQ(marksInDocumentFor(child), 1u);
    // The whole string is compared, so marks put back at wrong places or text lost on the way
    // would show.
    EXPECT_EQ(model().textWrapper().attributedString().string(), text);
    EXPECT_EQ(pane->browser().documentIndexes().size(), 2u) << "the pane lists it again";

    step([&] { window->document().redo(); });
    expectDeleted();
}

TEST_F(DocumentIndexOptions, EditIndexAttributesStoresWhatThePanelSaves) {
    ASSERT_TRUE(pane->view());
    addIndexes({QStringLiteral("Names")});
    const Ref<const TQIndex> index = indexes()[0];
    // The work is queued before the menu item is triggered, because the checks after trigger()
    // expect the panel to be finished by then. The timer runs while the panel is up, finds it
    // among the visible top-level widgets, edits it and ends it with Save or Cancel.
    const auto drive = [](bool save) {
        QTimer::singleShot(0, [save] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* panel = qobject_cast<TQIndexAttributesEditor*>(w); panel && panel->isVisible()) {
                    panel->setIndexDisplayAttributeForKey(String::with(QStringLiteral(" / ")),
                                                          QStringLiteral("index-locator-separator"));
                    // Moves the caret behind the name and drops a selection, so that the typed
                    // words are added: "Names" becomes "Names and more".
                    QTest::keyClick(panel->nameField(), Qt::Key_End);
                    QTest::keyClicks(panel->nameField(), QStringLiteral(" and more"));
                    (save ? panel->saveButton() : panel->cancelButton())->click();
                }
        });
    };
    // Cancel comes first, on an untouched index: both the typed name and the separator must be
    // dropped. The second run makes the same edits and saves them.
    drive(false);
    options()[4]->trigger();
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Names")});
    EXPECT_FALSE(index->indexDisplayAttributes()->containsKey(QStringLiteral("index-locator-separator")));
    drive(true);
    options()[4]->trigger();
    EXPECT_EQ(indexNames(), QStringList{QStringLiteral("Names and more")});
    EXPECT_EQ(index->indexDisplayAttributes()->stringForKey(QStringLiteral("index-locator-separator")),
              QStringLiteral(" / "));
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

// Edit Index Attributes as its keys reach it: Group records checked, the heading format's insert
// button's one element inserted, Save.
TEST_F(DocumentIndexOptions, GroupingAndAGroupLetterFromTheInsertButtonAreSaved) {
    ASSERT_TRUE(pane->view());
    addIndexes({QStringLiteral("Names")});
    const Ref<const TQIndex> index = indexes()[0];
    // Counts the group letters in the stored heading format. A missing format counts as 0, so this
    // can be called before the attribute was ever set.
    const auto letters = [&] {
        const auto* format = index->indexDisplayAttributes()->valueForKey<TQIndexGroupFormat>(
            QStringLiteral("index-group-heading-format"));
        return format ? std::count_if(format->elements().begin(), format->elements().end(),
                                      [](const auto& e) { return e->type() == TQIndexGroupFormatElement::GroupLetter; })
                      : 0;
    };
    // Taken before the panel opens, so the final check asks for one more letter and does not
    // depend on what the format holds at the start.
    const auto before = letters();
    QStringList items;
    QTimer::singleShot(0, [&items] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<TQIndexAttributesEditor*>(w);
            if (!panel || !panel->isVisible()) continue;
            QCheckBox* grouping = nullptr;
            // The ampersand marks the keyboard mnemonic and is part of the text a check box
            // returns, so it has to be in the comparison.
            for (QCheckBox* box : panel->findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral("&Group records")) grouping = box;
            ASSERT_TRUE(grouping);
            grouping->click();
            EXPECT_TRUE(grouping->isChecked());
            QToolButton* insert = nullptr;
            // Several buttons may carry this accessible name; the visible one is wanted. The
            // search comes after the grouping box is checked, so it sees the panel in its grouped
            // state.
            for (QToolButton* button : panel->findChildren<QToolButton*>())
                if (button->accessibleName() == QStringLiteral("Insert Element") && button->isVisible())
                    insert = button;
            ASSERT_TRUE(insert);
            EXPECT_TRUE(insert->isEnabled());
            // The titles are gathered here and compared once the panel has closed, where a
            // mismatch cannot keep it from being saved and closed.
            for (QAction* item : insert->menu()->actions()) items << item->text();
            if (!insert->menu()->actions().isEmpty()) insert->menu()->actions().front()->trigger();
            panel->saveButton()->click();
        }
    });
    options()[4]->trigger();
    EXPECT_EQ(items, QStringList{QStringLiteral("Group Letter")});
    // The value is null when the key is missing, which fails the check below instead of being
    // dereferenced.
    const auto* grouped = index->indexDisplayAttributes()->valueForKey<TQBool>(QStringLiteral("index-group-on"));
    EXPECT_TRUE(grouped && grouped->boolValue());
    EXPECT_EQ(letters(), before + 1);
}

TEST_F(DocumentIndexPane, TheSelectedRecordsMarkersAreDistinctAndAMarkerGoesToEveryOne) {
    for (const char* name : {"Apples", "Figs", "Pears"}) pane->createRecordWithName(QString::fromLatin1(name));
    settle();
    pane->collapseIndexRecord();
    settle();
    // A copy of the list that holds the records, so the positions below stay the same whatever the
    // browser does with its rows.
    const TQIndexRecordList records = indexes()[0]->records();
    ASSERT_EQ(records.size(), 3u);
    // Records 0 and 2 get the same marker and record 1 none. Selecting all three must then give a
    // single entry.
    records[0]->setMarker(TQMarkerType::markerTypeWithValue(2));
    records[2]->setMarker(TQMarkerType::markerTypeWithValue(2));
    settle();
    pane->browser().setSelectedRecordItems(pane->browser().recordItems());
    settle();
    // The entries are compared as pointers, so this relies on markerTypeWithValue giving the same
    // object for the same value.
    EXPECT_EQ(pane->selectedMarkings(), std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(2)})
        << "one of each, the unmarked left out";
    pane->applyMarker(TQMarkerType::markerTypeWithValue(3));
    for (const Ref<const TQIndexRecord>& record : records)
        EXPECT_EQ(record->marker(), TQMarkerType::markerTypeWithValue(3));
}

// Three records shown closed, the first selected; the point inside a row's name.
class DocumentIndexRenaming : public DocumentIndexPane {
protected:
    // The window has to be active, as these tests check keyboard focus. The pane must be visible
    // too, because clicks need laid-out rows to aim at.
    void SetUp() override {
        DocumentIndexPane::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The command toggles, so it is sent only when another pane is showing; otherwise it would
        // hide this one.
        if (window->auxHeader().selectedItemID() != QStringLiteral("index")) perform(TQCommandId::ToggleIndex);
        for (const char* name : {"Apples", "Figs", "Pears"}) pane->createRecordWithName(QString::fromLatin1(name));
        settle();
        pane->collapseIndexRecord();
        // A click renames a record that was selected already, so the first row is selected before
        // the tests click on it.
        pane->browser().setSelectedRecordItems({pane->browser().recordItems()[0]});
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table().isVisible(); }));
    }
    TQNewTableView& table() { return *pane->recordsTable(); }
    // Gives a point four pixels inside the left edge of the row's name, in table coordinates. The
    // title rectangle counts upwards from the bottom and the widget downwards from the top, so y
    // is turned over: in a view 20 high, a title centre at 12 becomes 8.
    QPoint namePoint(std::size_t row) {
        auto* view = qobject_cast<TQIndexRecordView*>(table().cellForRowIndex(row)->contentView());
        const QRectF title = view->titleRect();
        return view->mapTo(&table(), QPointF(title.left() + 4, view->height() - title.center().y()).toPoint());
    }
    // Null while no name is being edited in a row. It is fetched anew for each use, because the
    // editor goes away when Return or Escape ends the edit.
    TQHooterView* nameField() {
        auto* editor = pane->recordNameEditController();
        return editor ? qobject_cast<TQHooterView*>(editor->cellContentView()->editField().widget()) : nullptr;
    }
    Ref<const TQIndexRecord> apples() { return indexes()[0]->records()[0]; }
};

TEST_F(DocumentIndexRenaming, AClickOnTheSelectedRecordsNameRenamesItInItsRowAfterTheDelay) {
    QTest::mouseClick(&table(), Qt::LeftButton, {}, namePoint(0));
    EXPECT_FALSE(pane->recordNameEditController()) << "not before the delay";
    // The delay is kept in seconds and qWait takes milliseconds; the extra 200 leave the timer
    // room to fire.
    QTest::qWait(int(TQNewTableView::kSoftClickDelay * 1000) + 200);
    ASSERT_TRUE(nameField());
    EXPECT_FALSE(pane->recordEditor()) << "the record stays closed";
    EXPECT_TRUE(nameField()->hasFocus());
    QTest::keyClicks(nameField(), QStringLiteral("Quinces"));
    QTest::keyClick(nameField(), Qt::Key_Return);
    EXPECT_FALSE(pane->recordNameEditController());
    // The new name has replaced the old one completely, and the row has moved from first to last
    // in the sorted list.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Figs"), QStringLiteral("Pears"), QStringLiteral("Quinces")}));
    EXPECT_TRUE(table().hasFocus());

    // A click on another row only selects it.
    QTest::mouseClick(&table(), Qt::LeftButton, {}, namePoint(1));
    // Waits as long as in the renaming case, so a missing editor means that no rename was started,
    // not that it is still to come.
    QTest::qWait(int(TQNewTableView::kSoftClickDelay * 1000) + 200);
    EXPECT_FALSE(pane->recordNameEditController());
    EXPECT_EQ(table().selection(), TQIndexSet{1});
}

TEST_F(DocumentIndexRenaming, EscapeAndAnUnchangedNameWriteNothing) {
    // The cases share one record and run in order. The first two leave it as "Apples", which the
    // next one starts from; the case that really renames it must stay last.
    const struct {
        const char* typed;
        Qt::Key end;
        const char* name;
        bool written;
    } cases[] = {
        {"Quinces", Qt::Key_Escape, "Apples", false},
        {"", Qt::Key_Return, "Apples", false},
        {"Apricots", Qt::Key_Return, "Apricots", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Ref<const TQIndexRecord> record = apples();
        // The name object from before the edit is kept, so the last check can tell an untouched
        // name from one that was stored again.
        const Ref<const AttributedString> before = record->name();
        // Return on the one selected row, then the keys in the field.
        table().setSelection(TQIndexSet{0}, true);
        table().setFocus();
        QTest::keyClick(&table(), Qt::Key_Return);
        ASSERT_TRUE(nameField());
        if (*c.typed) QTest::keyClicks(nameField(), QString::fromLatin1(c.typed));
        QTest::keyClick(nameField(), c.end);
        settle();
        EXPECT_FALSE(pane->recordNameEditController());
        EXPECT_EQ(record->plainName(), QString::fromLatin1(c.name));
        EXPECT_EQ(record->name() != before, c.written);
    }
}

TEST_F(DocumentIndexRenaming, AltClickAndTheContextMenuStartRenamingTheirRow) {
    // Row 0 is the selected one, and row 2 is renamed at once: no wait for the soft-click delay
    // stands between the click and the check.
    QTest::mouseClick(&table(), Qt::LeftButton, Qt::AltModifier, namePoint(2));
    ASSERT_TRUE(nameField());
    EXPECT_EQ(table().selection(), TQIndexSet{2}) << "the clicked row alone is selected";
    EXPECT_EQ(nameField()->getText()->string(), QStringLiteral("Pears") + QChar(0x0003));
    // Ends the first edit without writing, so the field found after the menu command belongs to
    // the second one.
    QTest::keyClick(nameField(), Qt::Key_Escape);

    const std::unique_ptr<QMenu> menu = pane->contextMenuForRecord(*indexes()[0]->records()[1]);
    for (QAction* item : menu->actions())
        if (item->text() == QStringLiteral("Edit Record Name")) item->trigger();
    ASSERT_TRUE(nameField());
    EXPECT_EQ(nameField()->getText()->string(), QStringLiteral("Figs") + QChar(0x0003));
    EXPECT_FALSE(pane->recordEditor()) << "renamed in its row, not opened";
}

// The list takes the markers palette and its menu while it has the focus, and hands them back to
// the document when the focus moves on in the window.
TEST_F(DocumentIndexRenaming, TheFocusedListIsTheMarkersClient) {
    TQMarkingsPalette palette;
    // The hook is bound after the palette is constructed and so is released before it is
    // destroyed, which keeps the hook from pointing at a dead local.
    const ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    QMenu markers;
    palette.setMarkerMenu(&markers);
    TQDocumentMarkingsClient& document = window->document().commands().review().markingsClient();
    // The document is made the front client first. The switch to the list and back can then be
    // seen as a change.
    palette.registerFrontClient(&document);

    table().setFocus();
    // Rows 0 and 2 with a gap between them, so that row 1 can show that the marker reaches the
    // selected records alone.
    table().setSelection(TQIndexSet{0, 2}, true);
    EXPECT_EQ(palette.frontClient(), &pane->markingsClient());
    // The item is found by its shortcut, whose digit matches the marker value 4 checked below.
    for (QAction* item : markers.actions())
        if (item->shortcut() == QKeySequence(QStringLiteral("Ctrl+Alt+4"))) item->trigger();
    const TQIndexRecordList records = indexes()[0]->records();
    EXPECT_EQ(records[0]->marker(), TQMarkerType::markerTypeWithValue(4));
    EXPECT_NE(records[1]->marker(), TQMarkerType::markerTypeWithValue(4));
    EXPECT_EQ(records[2]->marker(), TQMarkerType::markerTypeWithValue(4));
    EXPECT_EQ(palette.frontClient()->selectedMarkings(),
              std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(4)});

    // The filter field belongs to the same pane, yet it is not the list: moving the focus there is
    // enough to give the palette back to the document.
    pane->recordFilterField()->setFocus();
    EXPECT_EQ(palette.frontClient(), &document);
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

// Drives drags without a mouse: records are packed as drag data, then passed through the pane's
// validate and accept steps. Results are read from the containers with namesOf, as the order there
// can differ from the rows.
class DocumentIndexDrag : public DocumentIndexPane {
protected:
    using Relative = TQNewTableViewDragPosition::Relative;
    Ref<const TQIndexRecord> top(const char* name) { return pane->createRecordWithName(QString::fromLatin1(name)); }
    // Adds a sub-record through the pane and then names it directly. The new record is picked up
    // as the parent's last one, so it must be read before another is added.
    Ref<const TQIndexRecord> child(const TQIndexRecord& parent, const char* name) {
        pane->addChildRecord(parent);
        settle();
        // Closed first: the record editor writes its name field when it closes.
        pane->collapseIndexRecord();
        settle();
        const Ref<const TQIndexRecord> made = parent.records().back();
        made->setName(AttributedString::make(QString::fromLatin1(name) + QChar(0x0003)));
        settle();
        return made;
    }
    // Looks a record up by key and gives its first row, should it be shown more than once. When it
    // is not shown the test is marked failed and 0 is returned, so the caller still has a usable
    // number.
    std::size_t rowOf(const TQIndexRecord& record) {
        const TQIndexRecordItemList& items = pane->browser().recordItems();
        for (std::size_t row = 0; row < items.size(); ++row)
            if (TQIndexRecordBrowserController::recordOfItem(*items[row])->soupKey() == record.soupKey()) return row;
        ADD_FAILURE() << "no row";
        return 0;
    }
    // Validated, then dropped when allowed.
    bool drop(const TQIndexRecordList& records, TQNewTableViewDragPosition position) {
        const std::unique_ptr<QMimeData> data = pane->dragDataForRecords(records);
        // The position that comes back is the one to drop at, and it may differ from the one asked
        // for. It is what acceptRecordDrop receives, as in a real drag. False from this helper can
        // mean a refusal here or in the accept step.
        const TQNewTableViewDragPosition allowed = pane->validateRecordDrop(position, *data);
        if (!allowed.isDrop()) return false;
        const bool done = pane->acceptRecordDrop(allowed, *data);
        settle();
        return done;
    }
    static QStringList namesOf(const TQIndexRecordContainer& container) {
        QStringList out;
        for (const Ref<const TQIndexRecord>& r : container.records()) out << r->plainName();
        return out;
    }
};

TEST_F(DocumentIndexDrag, RecordsMoveUnderOthersAndNeverIntoTheirOwnSubtree) {
    ASSERT_TRUE(pane->view());
    // Made in this order and joined by C under B and X under A, they give the trees A with X, B
    // with C, and D alone.
    const auto a = top("A"), b = top("B"), d = top("D");
    settle();
    const auto c = child(*b, "C");
    const auto x = child(*a, "X");
    pane->collapseIndexRecord();
    settle();
    const Ref<const TQIndex> index = indexes()[0];

    // A is at the top level already, so there is no parent to change and the drop is refused.
    EXPECT_FALSE(drop({a}, {rowOf(*b), Relative::above, 0})) << "top-level records between top-level rows";
    EXPECT_FALSE(drop({a}, {rowOf(*x), Relative::on, 1})) << "onto its own sub-record";
    EXPECT_FALSE(drop({a}, {rowOf(*a), Relative::on, 0})) << "onto itself";

    // Dropping between top-level rows takes C out of B and makes it a top-level record. It is
    // added at the end of the index, A, B, D, C, even though the drop was above A.
    ASSERT_TRUE(drop({c}, {rowOf(*a), Relative::above, 0}));
    EXPECT_EQ(namesOf(*index), (QStringList{"A", "B", "D", "C"}));
    EXPECT_TRUE(b->records().empty());

    // X is dragged along with its parent A. Both become direct children of D, side by side, so A
    // ends up without sub-records.
    ASSERT_TRUE(drop({a, x}, {rowOf(*d), Relative::on, 0})) << "a parent and its child onto a third record";
    EXPECT_EQ(namesOf(*d), (QStringList{"A", "X"}));
    EXPECT_TRUE(a->records().empty());
    EXPECT_EQ(namesOf(*index), (QStringList{"B", "D", "C"}));
}

TEST_F(DocumentIndexDrag, ARecordShownUnderItsDuplicateIsStillItsOwnAndOtherPanesDragsAreRefused) {
    ASSERT_TRUE(pane->view());
    const auto b = top("B");
    settle();
    const auto c = child(*b, "C");
    // The copy refers to the same sub-record and does not get one of its own, so one key can turn
    // up in several rows.
    pane->duplicateRecord(*b);
    settle();
    pane->collapseIndexRecord();
    settle();
    // C shows under "B" and under "B copy": both rows are B's own subtree.
    const TQIndexRecordItemList& items = pane->browser().recordItems();
    // The rows are all gathered before the first drop, so the numbers come from one state of the
    // list.
    std::vector<std::size_t> rowsOfC;
    for (std::size_t row = 0; row < items.size(); ++row)
        if (TQIndexRecordBrowserController::recordOfItem(*items[row])->soupKey() == c->soupKey())
            rowsOfC.push_back(row);
    ASSERT_FALSE(rowsOfC.empty());
    for (const std::size_t row : rowsOfC) EXPECT_FALSE(drop({b}, {row, Relative::on, 1})) << "row " << row;

    // A second pane packs the same record C, so a refusal can only come from where the drag
    // started, not from what it carries.
    TQIndexPaneViewController other;
    const std::unique_ptr<QMimeData> foreign = other.dragDataForRecords({c});
    EXPECT_FALSE(pane->validateRecordDrop({0, Relative::on, 0}, *foreign).isDrop());
    // Called without the validate step, to show that accepting refuses a foreign drag by itself.
    EXPECT_FALSE(pane->acceptRecordDrop({0, Relative::on, 0}, *foreign));
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

TEST_F(DocumentIndexPane, TheQuickIndexPanelShowsTheSelectionAndProposesItsRecord) {
    selectMain(Range{0, 5});
    TQDocumentQuickIndexClient& client = window->quickIndexClient();
    const QString selected = client.selectionStringForQuickIndexPanel();
    ASSERT_EQ(selected.size(), 5) << selected.toStdString();
    // The record is named with exactly the text the client reports for the selection, which lets
    // the panel propose it for the same five characters.
    const Ref<const TQIndexRecord> record = pane->createRecordWithName(selected);
    settle();
    pane->collapseIndexRecord();
    settle();
    // One panel is shared by the windows, so it is hidden again at the end of the test and does
    // not stay open for the next one.
    TQQuickIndexPanel& panel = TQQuickIndexPanel::sharedPanel();
    window->commands().action(TQCommandId::QuickIndex)->trigger();
    selectMain(Range{0, 5});
    settle();
    EXPECT_EQ(panel.frontClient(), &client);
    EXPECT_EQ(panel.selectedTextField()->text(), selected);
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord());
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), record->soupKey());
    panel.hide();
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

// The shared quick index panel outlives document windows: hidden, it must not hold a closed
// document's indexes, which any later index record change would reach.
TEST_F(DocumentIndexOptions, AHiddenQuickIndexPanelLetsGoOfAClosedDocumentsIndexes) {
    selectMain(Range{0, 5});
    pane->createRecordWithName(window->quickIndexClient().selectionStringForQuickIndexPanel());
    settle();
    pane->collapseIndexRecord();
    settle();
    TQQuickIndexPanel& panel = TQQuickIndexPanel::sharedPanel();
    perform(TQCommandId::QuickIndex);
    settle();
    // Makes sure that the panel really holds one of the document's indexes. Otherwise the empty
    // results after closing would prove nothing.
    ASSERT_TRUE(panel.recordPicker()->pickedDocumentIndex());
    // Hidden first and closed second: this order is the case being tested. From the reset until
    // the next window is open, pane and the helpers that go through window must not be used.
    panel.hide();
    window.reset();
    EXPECT_FALSE(panel.frontClient());
    EXPECT_FALSE(panel.recordPicker()->pickedDocumentIndex());
    EXPECT_TRUE(panel.recordPicker()->browser().documentIndexes().empty());

    // The attributes panel's preview makes index records of its own.
    window = openWindow(copyOfGenerated(QStringLiteral("Other.kavrit")));
    ASSERT_TRUE(window);
    window->show();
    // The old pointer went with the first window, and addIndexes and options() work through this
    // one.
    pane = &window->indexPaneController();
    addIndexes({QStringLiteral("Names")});
    // Queued ahead of the menu command for the same reason as in the attributes test: the panel
    // has to be saved while the command is still running.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TQIndexAttributesEditor*>(w); editor && editor->isVisible()) {
                editor->setIndexDisplayAttributeForKey(String::with(QStringLiteral(" / ")),
                                                       QStringLiteral("index-locator-separator"));
                editor->saveButton()->click();
            }
    });
    options()[4]->trigger();
    ASSERT_EQ(indexes().size(), 1u);
    EXPECT_EQ(indexes()[0]->indexDisplayAttributes()->stringForKey(QStringLiteral("index-locator-separator")),
              QStringLiteral(" / "));
}

}  // namespace
}  // namespace kavrit::documenttest

namespace kavrit::documenttest {
namespace {

// With the pane shown over a long index, typing reloads none of its rows; a mark, once.
TEST_F(DocumentIndexPane, OverFiveThousandRecordsTypedKeysReloadThePaneNeverAndAMarkOnce) {
    // Made through the pane so that the index comes into being; the remaining 4999 records are
    // built directly, which avoids opening and settling each one.
    const Ref<const TQIndexRecord> marked = pane->createRecordWithName(QStringLiteral("record 0"));
    ASSERT_TRUE(marked);
    settle();
    pane->collapseIndexRecord();
    const Ref<const TQIndex> index = indexes()[0];
    // A copy to which the new records are added. The index gets the finished list in one call,
    // with "record 0" still at its head.
    TQIndexRecordList records = index->records();
    const Ref<TQSoup>& soup = model().textModel().soup();
    for (int i = 1; i < 5000; ++i) {
        auto record = TQIndexRecord::indexRecordWithSoup(*soup);
        record->setName(AttributedString::make(QStringLiteral("record %1").arg(i) + QChar(0x0003)));
        records.push_back(record);
    }
    index->setRecords(records);
    pane->refresh();
    if (window->auxHeader().selectedItemID() != QStringLiteral("index")) perform(TQCommandId::ToggleIndex);
    settle();
    ASSERT_EQ(pane->browser().recordItems().size(), 5000u);

    selectMain({0, 0});
    // Read once the pane is settled and the caret is placed, so loading the rows and moving the
    // selection are not counted.
    const std::uint64_t before = pane->recordsTableReloads();
    for (int i = 0; i < 100; ++i) {
        // Settling after each key gives a reload the chance to happen there; a hundred keys
        // without it could be merged into one.
        type(window->document(), QStringLiteral("k"));
        settle();
    }
    EXPECT_EQ(pane->recordsTableReloads() - before, 0u);
    // Takes four of the characters just typed, so the mark has text to sit on.
    selectMain({0, 4});
    window->document().commands().review().insertIndexMarkForIndexRecord(*marked);
    settle();
    ASSERT_GT(marksFor(marked->soupKey()), 0u);
    // Measured from the same starting count. The typing is known to have added nothing, so the one
    // reload allowed here belongs to the mark.
    EXPECT_LE(pane->recordsTableReloads() - before, 1u) << "a mark reloads the rows once at most";
}

}  // namespace
}  // namespace kavrit::documenttest
