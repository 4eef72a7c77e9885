/*
 * Drives the find set window against real managers in a temporary directory, with a registered
 * test document where a run needs one. The tests act through the window's methods, its list items,
 * drag data or key events, then read the outcome from the managers, the lists and the document. A
 * run and the save question both go on after the call that starts them has returned, so those
 * tests process events or wait for a signal before they check. Rows of the set list count its
 * headers: All Actions is row 1 and the sets start at row 3.
 */
#include "app/findui/TQFindActionEditor.h"
#include "app/findui/TQFindSetWindow.h"
#include "app/findui/TQKavritRegexField.h"
#include "app/findui/TQLoadFindActionPanel.h"

#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

// Builds an action that replaces one literal text by another everywhere. No match options are
// given, so tests that look for changed options start from 0.
Ref<const TQFindAction> replacing(const QString& find, const QString& replace) {
    return makeRef<TQFindAction>(TQFindActionFields{
        .findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
        .replaceExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(replace)}),
        .matchLocation = kTQMatchLocationEverywhere});
}

// A document of plain text in a window of its own.
struct Client final : TQFindSetWindowClient {
    // Registering is all that makes the document known to the window; no test hands it over. The
    // destructor body unregisters before the members go, so the client is off the list while its
    // widget still exists.
    Client() : window(std::make_unique<QWidget>()) { TQFindSetClients::registerClient(this); }
    ~Client() override { TQFindSetClients::unregisterClient(this); }
    QString findSetClientName() const override { return QStringLiteral("Doc"); }
    void willRunFindSet() override { ++blocked; }
    // blocked returns to 0 only when each start is paired with an end, while ended counts the ends
    // alone, which tells a run that ended from one that was abandoned.
    void didRunFindSet() override { --blocked, ++ended; }
    TQFindSetRunInput findSetRunInput() override { return {.documentString = makeRef<AttributedString>(text)}; }
    TQFindActionStyleScope findSetStyleScope() override { return {}; }
    void applyFindSetResult(const TQFindSetRunResult& result) override {
        // The whole text is replaced by the result, so applied counts changes to the document, not
        // actions run.
        text = result.documentString->string();
        ++applied;
    }
    // Null once a test has reset the widget, which is how a closed document is simulated while the
    // client object itself lives on.
    QWidget* findSetClientWindow() override { return window.get(); }
    void openFindActionInFindStrip(const TQFindAction& action, const QString& actionID, const QString& setID) override {
        opened = makeRef<TQFindAction>(action.fields());
        openedID = actionID;
        openedSetID = setID;
    }

    std::unique_ptr<QWidget> window;
    // Holds one place for each of the three stored actions: a double space, a space before the
    // comma and a space before the full stop. A run of only some actions therefore shows in the
    // text which ones took part.
    QString text = QStringLiteral("שלום  سلام , abc .");
    int blocked = 0, ended = 0, applied = 0;
    Ref<const TQFindAction> opened;
    QString openedID, openedSetID;
};

// Answers the save question as told and counts the questions.
struct Questions final : TQFindSetWindowQuestions {
    // The counter belongs to the test, because the window takes ownership of this object. It must
    // be declared before the window so that it outlives it.
    explicit Questions(SaveAnswer answer, int* asked) : answer(answer), asked(asked) {}
    SaveAnswer askSaveChanges(const QString&, QWidget*) override { return ++*asked, answer; }
    // Delete confirmations are agreed to and go into the same counter as the save questions, so a
    // test that does both has to add them up.
    bool confirmDelete(const QString&, const QString&, QWidget*) override { return ++*asked, true; }
    void alert(const QString& message, const QString&, QWidget*) override { alerts.push_back(message); }
    std::vector<QString> alerts;
    SaveAnswer answer;
    int* asked;
};

class FindSetWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(actions.addFindAction(*replacing("  ", " "), "FA-1", "Double spaces"));
        ASSERT_TRUE(actions.addFindAction(*replacing(" ,", ","), "FA-2", "Space before comma"));
        ASSERT_TRUE(actions.addFindAction(*replacing(" .", "."), "FA-3", "Space before full stop"));
        // FA-4 is added and deleted again so that the manager still knows its last name. FA-9 in
        // the set "Broken" was never added, so that set holds one stored, one deleted and one
        // unknown action.
        ASSERT_TRUE(actions.addFindAction(*replacing("x", "y"), "FA-4", "Gone"));
        ASSERT_TRUE(actions.deleteFindActionWithID("FA-4"));
        ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-1", "FA-2", "FA-3"}), "FS-a", "Cleanup"));
        ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-2", "FA-4", "FA-9"}), "FS-b", "Broken"));
    }
    std::vector<QString> rows(const QListWidget& list) const {
        std::vector<QString> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text());
        return out;
    }
    void waitForRunEnd(const TQFindSetWindow& window) {
        QElapsedTimer timer;
        // The run advances through the event loop, so waiting has to process events; a plain sleep
        // would leave it standing. After ten seconds the loop gives up and the assertion reports
        // the run as still going.
        timer.start();
        while (window.running() && timer.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(window.running());
    }
    std::vector<TQFindSetWindow::LogType> logTypes(const TQFindSetWindow& window) const {
        std::vector<TQFindSetWindow::LogType> out;
        for (const auto& line : window.logLines()) out.push_back(line.type);
        return out;
    }
    // The order of these members matters: the managers use the support object, which uses the
    // directory's path. Destruction runs the other way, so the directory is removed last.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
    TQFindSetManager sets{support, actions, root.path() + "/factory"};
};

using Log = TQFindSetWindow::LogType;

TEST_F(FindSetWindowTest, ListsTheLibraryAndTheSetsWithTheirActionsAndHeaders) {
    TQFindSetWindow window(actions, sets);
    // Fixes the row numbers the other tests rely on: rows 0 and 2 are headers, row 1 is the
    // library, "Cleanup" is row 3 and "Broken" is row 4.
    EXPECT_EQ(rows(window.setList()),
              (std::vector<QString>{"ACTION LIBRARY", "All Actions", "Find Sets", "Cleanup", "Broken"}));
    EXPECT_EQ(window.currentFindSetID(), QStringLiteral("/all/"));
    // Three, not four, because the deleted FA-4 is not part of the library. Sets differ here: they
    // go on listing a deleted action.
    EXPECT_EQ(window.headerText(), QStringLiteral("3 items"));
    window.actionList().item(0)->setSelected(true);
    window.actionList().item(2)->setSelected(true);
    EXPECT_EQ(window.headerText(), QStringLiteral("2 of 3 selected"));
    window.selectSetRow(4);
    EXPECT_EQ(rows(window.actionList()), (std::vector<QString>{"Space before comma", "Gone", "<missing>"}))
        << "a deleted action by its last name, an unknown one as missing";
    EXPECT_EQ(window.actionList().item(1)->foreground().color(), QColor(Qt::gray));
    EXPECT_EQ(window.headerText(), QStringLiteral("3 items in \"Broken\""));
    // The new set becomes the current entry, which is why the header speaks of it without another
    // selection.
    window.addFindSet();
    EXPECT_EQ(window.headerText(), QStringLiteral("no items in \"untitled Find Set\""));
}

TEST_F(FindSetWindowTest, DeletingTheLastSetSelectsAllActionsAndKeepsTheActions) {
    TQFindSetWindow window(actions, sets);
    // "Broken" is the last row, so its deletion moves the selection up to "Cleanup". Deleting that
    // as well leaves no set, and the selection goes to the library.
    window.selectSetRow(4);
    window.deleteSelectedFindSet(false);
    EXPECT_EQ(window.currentFindSetID(), QStringLiteral("FS-a"));
    window.deleteSelectedFindSet(false);
    EXPECT_EQ(window.currentFindSetID(), QStringLiteral("/all/"));
    EXPECT_EQ(actions.allActions().size(), 3u);
}

TEST_F(FindSetWindowTest, TheFilterMatchesNameCommentAndExpressionsAndADeleteInASetTakesOnlyItsEntry) {
    // The comment and the find expression hold texts that the name "Quotes" does not, so a match
    // on either shows that this field is searched.
    TQFindActionFields commented{
        .findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(QString::fromUtf8("״"))}),
        .matchLocation = kTQMatchLocationEverywhere,
        .comment = QStringLiteral("Tidy the gershayim")};
    ASSERT_TRUE(actions.addFindAction(TQFindAction(commented), "FA-5", "Quotes"));
    TQFindSetWindow window(actions, sets);
    struct Case {
        const char* filter;
        std::vector<QString> rows;
    };
    // "BEFORE" also shows that case is ignored. "gone" finds nothing because the deleted FA-4 is
    // not listed under All Actions.
    for (const Case& c :
         {Case{"BEFORE", {"FA-2", "FA-3"}}, Case{"tidy", {"FA-5"}}, Case{"״", {"FA-5"}}, Case{"gone", {}}}) {
        window.setActionFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(window.actionListItems(), c.rows) << c.filter;
    }
    window.selectSetRow(3);
    EXPECT_TRUE(window.actionFilterField().text().isEmpty()) << "a new entry clears the filter";
    window.setActionFilter(QStringLiteral("full stop"));
    // The filter leaves one row, and the mapping gives its place in the set: visible row 0 is
    // entry 2. Deleting by the visible row alone would take out FA-1 instead of FA-3.
    EXPECT_EQ(window.actionListItemsMapping(), (std::vector<std::size_t>{2}));
    window.actionList().item(0)->setSelected(true);
    window.deleteSelectedActions();
    EXPECT_EQ(sets.findSetWithID("FS-a")->findActions(), (std::vector<QString>{"FA-1", "FA-2"}));
    EXPECT_TRUE(actions.hasFindActionWithID("FA-3")) << "the action stays in the library";
}

TEST_F(FindSetWindowTest, AddingAndDuplicatingActionsStoresThemAndAppendsThemToTheSet) {
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    // The new action's name does not contain "double", so it would be hidden at once if adding did
    // not clear the filter.
    window.setActionFilter(QStringLiteral("double"));
    window.addFindAction();
    EXPECT_TRUE(window.actionFilterField().text().isEmpty());
    const std::vector<QString> list = sets.findSetWithID("FS-a")->findActions();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(actions.findActionNameWithID(list[3]), QStringLiteral("untitled Find Action"));
    EXPECT_EQ(window.actionList().currentRow(), 3);
    window.actionList().clearSelection();
    // The first row is duplicated, yet the copy is expected at index 4, so copies go to the end of
    // the set and not next to their original.
    window.actionList().item(0)->setSelected(true);
    window.duplicateSelectedAction();
    const std::vector<QString> after = sets.findSetWithID("FS-a")->findActions();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(actions.findActionNameWithID(after[4]), QStringLiteral("Double spaces copy"));
    // Compared by content, since the copy is an action of its own under a new ID.
    EXPECT_TRUE(actions.findActionWithID(after[4])->findExpression()->isEqual(
        *actions.findActionWithID("FA-1")->findExpression()));
}

TEST_F(FindSetWindowTest, RenamingAnActionRowRenamesTheStoredActionAndKeepsItSelected) {
    TQFindSetWindow window(actions, sets);
    // Setting the item's text from code emits the same change signal as an edit in place. Events
    // are processed afterwards so that work the window queues in answer is done before the checks.
    window.actionList().item(0)->setText(QStringLiteral("Zero-width cleanup"));
    QApplication::processEvents();
    EXPECT_EQ(actions.findActionNameWithID("FA-1"), QStringLiteral("Zero-width cleanup"));
    // The current row is looked up, not taken to be 0, so the check holds wherever the renamed
    // action is listed.
    const int row = window.actionList().currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.actionListItems()[static_cast<std::size_t>(row)], QStringLiteral("FA-1"));
}

TEST_F(FindSetWindowTest, ActionsAndSetsStoredElsewhereShowAtOnce) {
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(4);  // "Broken": "Space before comma", the deleted "Gone", an unknown one
    ASSERT_EQ(window.actionList().item(1)->foreground().color(), QColor(Qt::gray));
    // Storing under the ID of a deleted action brings it back. The window is told nothing
    // directly; it has to follow the manager's change.
    ASSERT_TRUE(actions.setFindAction(*replacing("x", "y"), "FA-4"));
    EXPECT_NE(window.actionList().item(1)->foreground().color(), QColor(Qt::gray)) << "stored again";
    ASSERT_TRUE(sets.setFindSet(TQFindSet({"FA-1"}), "FS-b"));
    EXPECT_EQ(rows(window.actionList()), std::vector<QString>{"Double spaces"});
    // Another set's change leaves the list as it is.
    ASSERT_TRUE(sets.setFindSet(TQFindSet({"FA-3"}), "FS-a"));
    EXPECT_EQ(rows(window.actionList()), std::vector<QString>{"Double spaces"});
}

// ---- Drag and drop, with the data each list's drag writes

TEST_F(FindSetWindowTest, ASetDroppedBetweenSetsMovesAndForeignOrMisplacedDropsAreRefused) {
    ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-3"}), "FS-c", "Third"));
    TQFindSetWindow window(actions, sets);
    // The caller owns the returned data, hence the unique_ptr. A row that cannot be dragged gives
    // null.
    EXPECT_FALSE(std::unique_ptr<QMimeData>(window.mimeDataForSetRow(1))) << "the library row";
    // With "Third" added the list has rows 0 to 5. A drop between rows names the row it goes
    // before, so 3 is the first place among the sets and 6 would be the end.
    const std::unique_ptr<QMimeData> third(window.mimeDataForSetRow(5));
    ASSERT_TRUE(third);
    // Refused: above the sets, onto a row, past the end; another window's drag.
    for (const auto& [row, onto] : {std::pair{2, false}, {4, true}, {7, false}})
        EXPECT_EQ(window.setListDropAction(third.get(), row, onto), Qt::IgnoreAction) << row;
    // Both windows share the same managers and the dragged set is the same one, so the refusal can
    // only come from the drag having started in another window.
    TQFindSetWindow other(actions, sets);
    const std::unique_ptr<QMimeData> foreign(other.mimeDataForSetRow(5));
    EXPECT_EQ(window.setListDropAction(foreign.get(), 3, false), Qt::IgnoreAction);

    // Place 3 lies before "Cleanup", so the set that was last comes first, and it becomes the
    // current entry.
    ASSERT_EQ(window.setListDropAction(third.get(), 3, false), Qt::MoveAction);
    ASSERT_TRUE(window.dropOnSetList(third.get(), 3, false));
    EXPECT_EQ(sets.allFindSets(), (std::vector<QString>{"FS-c", "FS-a", "FS-b"}));
    EXPECT_EQ(window.currentFindSetID(), QStringLiteral("FS-c"));

    // Dragged out, the set is a packed file that imports again.
    ASSERT_EQ(third->urls().size(), 1);
    // The exported file is named after the set, so it also means something to a program that
    // receives the drag as a file.
    EXPECT_TRUE(third->urls().front().toLocalFile().endsWith(QStringLiteral("/Third.pfs")));
    EXPECT_EQ(window.importFindSetsFromFiles({third->urls().front().toLocalFile()}), 1);
}

TEST_F(FindSetWindowTest, ActionsDroppedInASetMoveBetweenSetsMakeANewOneOntoOneAreAdded) {
    ASSERT_TRUE(actions.addFindAction(*replacing("a", "b"), "FA-5", "Fifth"));
    ASSERT_TRUE(actions.addFindAction(*replacing("c", "d"), "FA-6", "Sixth"));
    ASSERT_TRUE(sets.setFindSet(TQFindSet({"FA-1", "FA-2", "FA-3", "FA-5", "FA-6"}), "FS-a"));
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    // The rows are given in reverse on purpose: the drop below puts FA-1 before FA-2, in list
    // order and not in the order given.
    const std::unique_ptr<QMimeData> two(window.mimeDataForActionRows({1, 0}));
    ASSERT_TRUE(two);
    EXPECT_EQ(window.actionListDropAction(two.get(), 4, true), Qt::IgnoreAction) << "onto a row";
    // Place 4 is counted before the move. Both dragged rows lie above it, so once they are taken
    // out the place becomes 2 and they land in rows 2 and 3, in front of FA-6.
    ASSERT_TRUE(window.dropOnActionList(two.get(), 4, false));
    EXPECT_EQ(sets.findSetWithID("FS-a")->findActions(),
              (std::vector<QString>{"FA-3", "FA-5", "FA-1", "FA-2", "FA-6"}));
    EXPECT_TRUE(window.actionList().item(2)->isSelected() && window.actionList().item(3)->isSelected());

    // Onto "Broken", which is not the current entry: appended there, the selection kept.
    ASSERT_EQ(window.setListDropAction(two.get(), 4, true), Qt::CopyAction);
    EXPECT_EQ(window.setListDropAction(two.get(), 3, true), Qt::IgnoreAction) << "the current entry";
    // The same drag data is used again after the move. Rows 0 and 1 now show other actions, yet
    // FA-1 and FA-2 are added, so the data must name the actions and not their rows.
    ASSERT_TRUE(window.dropOnSetList(two.get(), 4, true));
    // FA-2 now stands twice in the set: a set may list an action more than once, and adding does
    // not drop duplicates.
    EXPECT_EQ(sets.findSetWithID("FS-b")->findActions(),
              (std::vector<QString>{"FA-2", "FA-4", "FA-9", "FA-1", "FA-2"}));
    EXPECT_EQ(window.currentFindSetID(), QStringLiteral("FS-a"));

    // Between the sets: a new set of them there.
    ASSERT_TRUE(window.dropOnSetList(two.get(), 4, false));
    ASSERT_EQ(sets.allFindSets().size(), 3u);
    const QString made = sets.allFindSets()[1];
    EXPECT_EQ(sets.findSetNameForIdentifier(made), QStringLiteral("untitled Find Set"));
    EXPECT_EQ(sets.findSetWithID(made)->findActions(), (std::vector<QString>{"FA-1", "FA-2"}));

    // In the library, or under a filter, actions do not move.
    window.selectSetRow(1);
    EXPECT_EQ(window.actionListDropAction(two.get(), 0, false), Qt::IgnoreAction);
}

TEST_F(FindSetWindowTest, OfDroppedFilesOnlyPackedFindSetsImport) {
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    const QString packed = root.filePath("Shared.pfs");
    ASSERT_TRUE(window.exportCurrentFindSetToFile(packed));
    const QString text = root.filePath("notes.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("FA-1");
    }
    QMimeData files;
    // One packed set among the files is enough for the drop to be accepted; the text file, though
    // first, is passed over. Place 5 is the end of the list, which has rows 0 to 4.
    files.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(packed)});
    ASSERT_EQ(window.setListDropAction(&files, 5, false), Qt::CopyAction);
    ASSERT_TRUE(window.dropOnSetList(&files, 5, false));
    ASSERT_EQ(sets.allFindSets().size(), 3u);
    // The imported set takes its name from the file, not from "Cleanup", the set it was exported
    // from.
    EXPECT_EQ(sets.findSetNameForIdentifier(sets.allFindSets()[2]), QStringLiteral("Shared"));
    QMimeData textOnly;
    textOnly.setUrls({QUrl::fromLocalFile(text)});
    EXPECT_EQ(window.setListDropAction(&textOnly, 5, false), Qt::IgnoreAction);
}

TEST(FindSetWindowDividers, SnapWithinTenPointsAndKeepTheMinimums) {
    struct Case {
        int proposed, best, total, restMinimum, expected;
    };
    // A handle of 1.
    for (const Case& c :
         {Case{205, 200, 1000, 450, 200}, Case{189, 200, 1000, 450, 189}, Case{100, 120, 1000, 450, 150},
          Case{700, 200, 1000, 450, 549}, Case{400, 395, 800, 300, 395}}) {
        // 205 is 5 away from the best position and snaps to 200, while 189 is 11 away and stays.
        // 100 is raised to the minimum of 150. 700 is held at 1000 - 450 - 1 = 549, which leaves
        // the rest its minimum beside the handle.
        EXPECT_EQ(TQFindSetWindow::constrainSplitPosition(c.proposed, c.best, c.total, c.restMinimum, 1), c.expected)
            << c.proposed << " " << c.best;
    }
}

TEST_F(FindSetWindowTest, TheEditorShowsTheOneSelectedStoredActionElseItsPlaceholder) {
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(4);  // "Space before comma", the deleted "Gone", an unknown one
    struct Case {
        std::vector<int> rows;
        const char* placeholder;
        bool duplicate;
    };
    // An empty placeholder means that the editor itself is showing. The deleted action still has a
    // row and a name but nothing to edit or copy, so duplicating is off for it as it is for none
    // or several.
    for (const Case& c : {Case{{}, "No Action Selected", false}, Case{{0}, "", true},
                          Case{{1}, "Action Not Found", false}, Case{{0, 1}, "Multiple Selection", false}}) {
        // Without clearing, the rows selected for one case would carry over into the next.
        window.actionList().clearSelection();
        for (const int row : c.rows) window.actionList().item(row)->setSelected(true);
        EXPECT_EQ(window.editorPlaceholderText(), QString::fromUtf8(c.placeholder)) << c.rows.size();
        EXPECT_EQ(window.findChild<QToolButton*>("findActionDuplicateButton")->isEnabled(), c.duplicate);
    }
}

TEST_F(FindSetWindowTest, EditsEnableSaveWhichStoresThemAndALocationOfSeveralPartsIsKept) {
    TQFindActionFields fields = replacing("a", "b")->fields();
    fields.matchLocation = 3;
    // Storing again under FA-1 replaces the action but keeps its name, so it is still the first
    // row.
    ASSERT_TRUE(actions.setFindAction(TQFindAction(fields), "FA-1"));
    TQFindSetWindow window(actions, sets);
    window.actionList().item(0)->setSelected(true);  // "Double spaces"
    ASSERT_EQ(window.editorPlaceholderText(), QString());
    EXPECT_FALSE(window.saveActionButton().isEnabled());
    TQFindActionEditor& editor = window.actionEditor();
    // Two clicks bring the options back to 0, but both count as edits. Save and Revert follow the
    // count of edits and not a comparison with the stored action, so they are enabled.
    editor.ignoreCaseCheckbox().click();
    editor.ignoreCaseCheckbox().click();
    EXPECT_EQ(editor.matchOptions(), 0) << "on and off: as before";
    EXPECT_EQ(editor.modificationCount(), 2);
    EXPECT_TRUE(window.saveActionButton().isEnabled());
    EXPECT_TRUE(window.revertActionButton().isEnabled());
    editor.wholeWordsCheckbox().click();
    // Typed as a person would: key events carrying the Hebrew text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("מרווחים"));
    QApplication::sendEvent(&editor.commentField(), &typed);
    window.saveActionButton().click();
    const Ref<const TQFindAction> stored = actions.findActionWithID("FA-1");
    // Only whole words is set: the ignore case box, clicked on and off, leaves nothing behind in
    // what is stored.
    EXPECT_EQ(stored->matchOptions(), kTQMatchWholeWords);
    EXPECT_EQ(stored->matchLocation(), 3) << "kept, not saved as everywhere";
    EXPECT_EQ(stored->comment(), QString::fromUtf8("מרווחים"));
    // An action that had no character style must not gain one merely by being saved from the
    // editor.
    EXPECT_EQ(stored->findCharacterStyleName(), QString());
    EXPECT_EQ(editor.modificationCount(), 0);
    EXPECT_FALSE(window.saveActionButton().isEnabled());
}

TEST_F(FindSetWindowTest, TabInTheFindFieldSelectsAllOfTheReplaceField) {
    TQFindSetWindow window(actions, sets);
    window.show();
    window.activateWindow();
    // Keyboard focus is given only in an active window, so without this wait the focus check below
    // could fail for reasons outside the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.actionList().item(0)->setSelected(true);
    TQKavritRegexField& find = window.actionEditor().findField();
    find.setFocus();
    QTest::keyClick(&find, Qt::Key_Tab);
    TQKavritRegexField& replace = window.actionEditor().replaceField();
    EXPECT_TRUE(replace.hasFocus());
    EXPECT_EQ(replace.selection().lowerOffset(), 0u);
    // The field's length counts its end position as well, which a selection of all the text does
    // not include.
    EXPECT_EQ(replace.selection().length(), replace.length() - 1) << "all but the end";
    // Rules out an empty field, for which the check above would hold with nothing selected.
    EXPECT_GT(replace.selection().length(), 0u);
}

// Escape and Ctrl+W close the window from any control; Escape in a row's name editor only ends
// the edit.
TEST_F(FindSetWindowTest, EscapeAndTheCloseKeysCloseTheWindowAndAnEditedNameTakesItsEscape) {
    const struct {
        const char* name;
        QKeyCombination key;
    } cases[] = {{"Escape", QKeyCombination(Qt::Key_Escape)}, {"Ctrl+W", Qt::CTRL | Qt::Key_W}};
    for (const auto& c : cases) {
        // A fresh window for each key, since the one before has been closed by its own.
        TQFindSetWindow window(actions, sets);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.actionList().setFocus();
        // The key goes to the list and not to the window, which shows that closing works while a
        // control inside has the focus.
        QTest::keyClick(&window.actionList(), c.key.key(), c.key.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << c.name;
    }
    TQFindSetWindow window(actions, sets);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QListWidgetItem* row = window.actionList().item(0);
    window.actionList().setCurrentItem(row);
    // Opens the same line edit that a user gets when renaming a row. Events are processed so that
    // it is in place and focused before it is looked up.
    window.actionList().editItem(row);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "the name editor has the keys";
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << "Escape ended the edit only";
    EXPECT_EQ(row->text(), QStringLiteral("Double spaces"));
    // Once the edit has ended, the next Escape goes to whatever has the focus then, and this one
    // does close the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FindSetWindowTest, OpeningInTheDocumentSendsTheEditedActionAndLeavesTheStoredOne) {
    Client document;
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    window.actionList().item(1)->setSelected(true);  // "Space before comma"
    // The edit is left unsaved. The document must receive it with ignore case on, while the stored
    // action keeps its options of 0.
    window.actionEditor().ignoreCaseCheckbox().click();
    window.openActionButton().click();
    ASSERT_TRUE(document.opened);
    EXPECT_EQ(document.opened->matchOptions(), kTQMatchIgnoreCase);
    EXPECT_EQ(document.openedID, QStringLiteral("FA-2"));
    // The set ID goes along because the action was chosen inside a set.
    EXPECT_EQ(document.openedSetID, QStringLiteral("FS-a"));
    EXPECT_EQ(actions.findActionWithID("FA-2")->matchOptions(), 0);
}

TEST_F(FindSetWindowTest, MovingAwayFromEditsAsksFirstAndCancelKeepsSelectionAndEntry) {
    struct Case {
        TQFindSetWindowQuestions::SaveAnswer answer;
        bool moves;
        std::uint16_t stored;
    };
    using Answer = TQFindSetWindowQuestions::SaveAnswer;
    for (const Case& c : {Case{Answer::Cancel, false, 0}, Case{Answer::DontSave, true, 0},
                          Case{Answer::Save, true, kTQMatchIgnoreCase}}) {
        // Stores FA-1 afresh for each answer, so that options saved in one case do not count in
        // another.
        ASSERT_TRUE(actions.setFindAction(*replacing("  ", " "), "FA-1"));
        int asked = 0;
        TQFindSetWindow window(actions, sets);
        window.setQuestions(std::make_unique<Questions>(c.answer, &asked));
        window.actionList().item(0)->setSelected(true);
        window.actionEditor().ignoreCaseCheckbox().click();
        // The spy has to exist before the selection moves, or a signal sent early would be missed.
        QSignalSpy validated(&window, &TQFindSetWindow::selectionValidated);
        window.actionList().setCurrentRow(1);
        EXPECT_TRUE(window.actionList().item(0)->isSelected()) << "held until answered";
        // The question comes later, from the event loop and not from within setCurrentRow, so the
        // old row is still selected until this signal arrives.
        ASSERT_TRUE(validated.wait(2000));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(window.actionList().item(1)->isSelected(), c.moves);
        // Of the three answers only Save changes the stored action; Don't Save moves on and leaves
        // its options at 0.
        EXPECT_EQ(actions.findActionWithID("FA-1")->matchOptions(), c.stored);
        // The left column waits for the question the same way.
        if (!c.moves) {
            // After Cancel the edit is still pending, so leaving by the set list asks a second
            // time, and the current entry stays All Actions.
            window.selectSetRow(3);
            ASSERT_TRUE(validated.wait(2000));
            EXPECT_EQ(window.currentFindSetID(), QStringLiteral("/all/"));
            EXPECT_EQ(asked, 2);
        }
    }
}

TEST_F(FindSetWindowTest, OneSelectedActionRunsAsEditedAndTheStoredOneStays) {
    Client document;
    document.text = QStringLiteral("A  b");
    TQFindSetWindow window(actions, sets);
    window.actionList().item(0)->setSelected(true);  // "Double spaces": "  " to " "
    TQKavritRegexField& replace = window.actionEditor().replaceField();
    replace.selectAll();
    // Typing replaces the selected text, so the edited action turns a double space into "-" while
    // the stored one would give a single space. "A-b" in the document therefore proves that the
    // edited form ran.
    QTest::keyClicks(&replace, QStringLiteral("-"));
    ASSERT_GT(window.actionEditor().modificationCount(), 0);
    window.playCurrentSetOrActions();
    waitForRunEnd(window);
    EXPECT_EQ(document.text, QStringLiteral("A-b"));
    // Running does not save: the stored replacement is still the space.
    EXPECT_EQ(actions.findActionWithID("FA-1")->replaceExpression()->plainTextRepresentation(true),
              QStringLiteral(" "));
}

TEST_F(FindSetWindowTest, AnExportedSetImportsUnderAUniqueNameAndOnlyPackedFilesImport) {
    int asked = 0;
    auto owned = std::make_unique<Questions>(TQFindSetWindowQuestions::SaveAnswer::Cancel, &asked);
    // The reference is taken before the pointer is moved into the window. The object itself stays
    // where it is, so its alerts can be read for as long as the window keeps it.
    Questions& questions = *owned;
    TQFindSetWindow window(actions, sets);
    window.setQuestions(std::move(owned));
    window.selectSetRow(3);
    const QString exported = root.filePath("Cleanup.pfs");
    ASSERT_TRUE(window.exportCurrentFindSetToFile(exported));
    const QString other = root.filePath("notes.txt");
    {
        QFile text(other);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("FA-1");
    }
    // The capital extension takes this file past the check on names, so it is its cut-off contents
    // that must make the import fail.
    QFile::copy(exported, root.filePath("broken.PFS"));
    {
        QFile broken(root.filePath("broken.PFS"));
        ASSERT_TRUE(broken.open(QIODevice::ReadWrite | QIODevice::Truncate));
        broken.write("<archive");
    }
    // Two of the three files fail and the third is still imported, so one bad file does not end
    // the import. The 0 is the index among the sets where it is stored.
    EXPECT_EQ(window.importFindSetsFromFiles({other, root.filePath("broken.PFS"), exported}, 0), 1);
    EXPECT_EQ(window.currentFindSetID(), sets.allFindSets().front()) << "stored at the index, selected";
    // "Cleanup" is taken by the set that was exported, so the import gets a number added to its
    // name.
    EXPECT_EQ(sets.findSetNameForIdentifier(window.currentFindSetID()), QStringLiteral("Cleanup 2"));
    EXPECT_EQ(sets.findSetWithID(window.currentFindSetID())->findActions(),
              (std::vector<QString>{"FA-1", "FA-2", "FA-3"}))
        << "the same actions are listed as stored";
    // Actions equal to stored ones are matched to them, so importing adds a set but no copies of
    // its actions.
    EXPECT_EQ(actions.allActions().size(), 3u);

    window.addFindSet();
    EXPECT_FALSE(window.exportCurrentFindSetToFile(root.filePath("empty.pfs")));
    // The list holds this one alert, so neither the text file nor the broken one raised any during
    // the import above.
    EXPECT_EQ(questions.alerts, (std::vector<QString>{"Find Set empty"}));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("empty.pfs")));
    window.selectSetRow(4);
    // A path below a plain file cannot be created, whatever rights the user has, so the write is
    // certain to fail.
    EXPECT_FALSE(window.exportCurrentFindSetToFile(other + "/inside.pfs"));
    EXPECT_EQ(questions.alerts.size(), 2u) << "a failed write alerts";
}

TEST_F(FindSetWindowTest, WithoutADocumentNothingRuns) {
    TQFindSetWindow window(actions, sets);
    window.adjustControlView();
    EXPECT_EQ(window.progressDisplay().caption(), QStringLiteral("No Document to run Actions with"));
    EXPECT_FALSE(window.runAction().isEnabled());
    // Called directly, past the disabled action, to show that the method itself also refuses to
    // start.
    window.playCurrentSetOrActions();
    EXPECT_FALSE(window.running());
}

TEST_F(FindSetWindowTest, ASetRunsOnTheFrontDocumentAsOneChangeAndUnlocksIt) {
    Client document;
    // A second visible window, needed to show that the run blocks the others by being modal and
    // leaves their enabled state alone.
    QWidget other;
    other.show();
    TQFindSetWindow window(actions, sets);
    window.show();
    window.selectSetRow(3);
    EXPECT_EQ(window.progressDisplay().caption(), QStringLiteral("Run \"Cleanup\" with \"Doc\""));
    EXPECT_TRUE(window.runAction().isEnabled());
    window.playCurrentSetOrActions();
    // Still 1 here: the call returns while the run is going on, and the document stays locked
    // until the run ends.
    EXPECT_EQ(document.blocked, 1);
    // Other windows take no input during the run: the window is modal, the others blocked, not
    // disabled.
    EXPECT_EQ(QGuiApplication::modalWindow(), window.windowHandle());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_TRUE(window.isVisible());
    waitForRunEnd(window);
    // The three actions turn two spaces into one, " ," into "," and " ." into ".".
    EXPECT_EQ(document.text, QString::fromUtf8("שלום سلام, abc."));
    // Three actions ran but the document was written to once, so they reach it as a single change.
    EXPECT_EQ(document.applied, 1);
    EXPECT_EQ(document.blocked, 0);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_TRUE(window.isVisible());
    // One line for the start, one for each action and one for the end.
    EXPECT_EQ(logTypes(window), (std::vector<Log>{Log::Started, Log::Action, Log::Action, Log::Action, Log::Done}));
    EXPECT_EQ(window.progressDisplay().detail(), QStringLiteral("Done"));
}

TEST_F(FindSetWindowTest, MissingActionsAreLoggedAndTheRestRun) {
    Client document;
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(4);
    window.playCurrentSetOrActions();
    waitForRunEnd(window);
    // Both the deleted FA-4 and the unknown FA-9 count as missing in a run, although the list
    // shows the deleted one by its last name.
    EXPECT_EQ(logTypes(window), (std::vector<Log>{Log::Started, Log::Action, Log::Missing, Log::Missing, Log::Done}));
    EXPECT_EQ(window.logLines()[2].name, QStringLiteral("Missing Action"));
    // Only the space before the comma is gone. The double space and the space before the full stop
    // stay, as their actions are not in this set.
    EXPECT_EQ(document.text, QString::fromUtf8("שלום  سلام, abc ."));
}

TEST_F(FindSetWindowTest, ASecondPressStopsTheRunAndTheDocumentKeepsItsText) {
    Client document;
    const QString before = document.text;
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    window.playCurrentSetOrActions();
    // No events are processed between the two calls, so the second one meets the run before it can
    // finish and stops it.
    window.playCurrentSetOrActions();
    waitForRunEnd(window);
    EXPECT_EQ(window.logLines().back().type, Log::Stopped);
    EXPECT_EQ(window.progressDisplay().detail(), QStringLiteral("Stopped"));
    EXPECT_EQ(document.text, before);
    EXPECT_EQ(document.applied, 0);
    // A stopped run still ends for the document, once, so it does not stay locked.
    EXPECT_EQ(document.ended, 1);
}

TEST_F(FindSetWindowTest, ADocumentClosedDuringTheRunStopsItAndIsNotWrittenTo) {
    auto document = std::make_unique<Client>();
    TQFindSetWindow window(actions, sets);
    window.selectSetRow(3);
    window.playCurrentSetOrActions();
    // Takes away the document's widget but leaves the client registered, so the window has to
    // notice that the document is gone by asking for its widget.
    document->window.reset();
    waitForRunEnd(window);
    EXPECT_EQ(window.logLines().back().type, Log::Stopped);
    EXPECT_EQ(document->applied, 0);
    // The end is not announced to a closed document either, unlike after an ordinary stop, where
    // the count is 1.
    EXPECT_EQ(document->ended, 0);
}

}  // namespace
}  // namespace kavrit
