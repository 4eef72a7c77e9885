/*
 * Drives a style sets editor window through its real buttons, fields and tables, then checks the
 * session behind it, the manager and the stored files. The fixture stores Novel and Report, loads
 * them into a manager and registers a client that owns a third set, Letter. The window is built by
 * open(), not by the fixture's constructor, so a test can first store more sets and reload the
 * manager. Edits stay in the window's session until Save hands them to the manager. Modal
 * questions and editors are answered through replaced callbacks and zero-delay timers.
 */
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleEditors.h"
#include "app/styleui/TQStyleSetsEditorWindow.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// The window's controls driving its session over two global sets and a document's own set.
class StyleSetsEditorWindow : public testing::Test {
protected:
    // The shared services are copied before the two callbacks are replaced. The replacements
    // capture this fixture, so they must not stay installed after it is gone; the destructor puts
    // the copy back.
    StyleSetsEditorWindow() : saved(TQStyleUIServices::shared()) {
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.blockManagersAndPalettes = [this] { ++blocks; };
        services.unblockManagersAndPalettes = [this] { --blocks; };
        support.storeSet(QStringLiteral("Novel"), *validSet(QStringLiteral("Novel")));
        support.storeSet(QStringLiteral("Report"), *validSet(QStringLiteral("Report")));
        manager->loadStyleSets();
        own.set = validSet(QStringLiteral("Letter"));
        manager->registerDocument(&own);
    }
    ~StyleSetsEditorWindow() override {
        // The window goes first, because ending an unended session calls the unblock callback,
        // which must still be the counting one. The client is unregistered by hand since it is
        // destroyed before the manager, which is declared earlier.
        window.reset();
        manager->unregisterDocument(&own);
        TQStyleUIServices::shared() = saved;
    }
    // A null document opens the window for no document. The new window is built before an earlier
    // one is destroyed, so a test that opens several resets the old one first to keep the block
    // count at 1.
    void open(TQStyleSetManagerClient* document) {
        window = std::make_unique<TQStyleSetsEditorWindow>(*manager, document);
    }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < window->setList().count(); ++i) out << window->setList().item(i)->text();
        return out;
    }
    QStringList managerNames() const {
        QStringList out;
        for (const Ref<TQStyleSet>& set : manager->styleSets()) out << set->name();
        return out;
    }
    // setText does not emit editingFinished, which Qt sends on Return or when focus is lost, so
    // the signal is emitted by hand to make the window take the name.
    void rename(const QString& name) {
        window->nameField().setText(name);
        emit window->nameField().editingFinished();
    }

    // Declaration order matters here: the manager's options point into support, so support is
    // built before the manager and destroyed after it.
    TQStyleUIServices saved;
    Support support;
    std::unique_ptr<TQStyleSetManager> manager =
        std::make_unique<TQStyleSetManager>(TQStyleSetManagerOptions{.supportFolder = &support.manager});
    SetClient own;
    std::unique_ptr<TQStyleSetsEditorWindow> window;
    // Goes up on block and down on unblock: 1 while one window's session runs, 0 once the calls
    // are balanced.
    int blocks = 0;
};

TEST_F(StyleSetsEditorWindow, ListsTheSetsWithTheDocumentsOwnSetMarkedAndSelected) {
    open(&own);
    EXPECT_EQ(blocks, 1);
    // The own set comes after the global ones, and its row text is U+25C6, a space and the name.
    // The mark belongs to the list alone: the name field shows plain Letter.
    EXPECT_EQ(rows(), (QStringList{"Novel", "Report", QStringLiteral("%1 Letter").arg(QChar(0x25C6))}));
    EXPECT_EQ(window->setList().currentRow(), 2);
    EXPECT_EQ(window->nameField().text(), "Letter");
    EXPECT_TRUE(window->makeGlobalButton().isEnabled());
    EXPECT_FALSE(window->deleteButton().isEnabled()) << "a document's own set is never deleted";
    window->setList().setCurrentRow(0);
    EXPECT_EQ(window->session().current(), window->session().setAtRow(0));
    EXPECT_FALSE(window->makeGlobalButton().isEnabled());
    EXPECT_TRUE(window->deleteButton().isEnabled());
    window.reset();
    EXPECT_EQ(blocks, 0) << "a window closed without Save or Cancel leaves no block";
}

TEST_F(StyleSetsEditorWindow, DuplicateAndSaveStoresTheNewSet) {
    open(nullptr);
    window->setList().setCurrentRow(0);
    QTest::mouseClick(&window->duplicateButton(), Qt::LeftButton);
    // Just the first three rows are compared, because the registered client's own set is listed
    // after the global ones even when the window is opened for no document.
    EXPECT_EQ(rows().mid(0, 3), (QStringList{"Novel", "Report", "Novel copy"}));
    EXPECT_EQ(window->setList().currentRow(), 2);
    EXPECT_TRUE(manager->styleSets().size() == 2) << "nothing reaches the manager before Save";
    QTest::mouseClick(&window->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(window->session().inSession());
    EXPECT_EQ(managerNames(), (QStringList{"Novel", "Report", "Novel copy"}));
    EXPECT_TRUE(QFileInfo::exists(support.file(QStringLiteral("Novel copy"))));
    EXPECT_EQ(blocks, 0);
}

TEST_F(StyleSetsEditorWindow, CancelAndCloseDropTheChanges) {
    // byClose chooses between closing the window and clicking Cancel, confirm is the answer given
    // to the discard question, and closed is whether the window and its session should have ended.
    struct Case {
        const char* name;
        bool byClose;
        bool confirm;
        bool closed;
    };
    const Case cases[] = {
        {.name = "Cancel button", .byClose = false, .confirm = false, .closed = true},
        {.name = "close, discard", .byClose = true, .confirm = true, .closed = true},
        {.name = "close, kept open", .byClose = true, .confirm = false, .closed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(nullptr);
        int asked = 0;
        // The comma expression counts the question and then returns the case's answer. Both
        // captured variables live for one pass of the loop, so the window is reset before the pass
        // ends.
        window->confirmDiscardChanges = [&] { return ++asked, c.confirm; };
        window->show();
        // Adding a set gives the session a change, so closing has something to ask about. Cancel
        // drops it without asking, hence the expected count of 0.
        QTest::mouseClick(&window->addButton(), Qt::LeftButton);
        if (c.byClose)
            window->close();
        else
            QTest::mouseClick(&window->cancelButton(), Qt::LeftButton);
        EXPECT_EQ(asked, c.byClose ? 1 : 0);
        EXPECT_EQ(window->session().inSession(), !c.closed);
        EXPECT_EQ(window->isVisible(), !c.closed);
        // In the kept-open case the session is still running here; destroying the window ends it,
        // drops the added set and brings the block count back to 0.
        window.reset();
        EXPECT_EQ(managerNames(), (QStringList{"Novel", "Report"}));
        EXPECT_EQ(blocks, 0);
    }
}

TEST_F(StyleSetsEditorWindow, ARefusedNameShowsWhyAndSaveWaits) {
    open(nullptr);
    window->setList().setCurrentRow(1);
    // Row 1 is Report and row 0 already holds Novel, so the name is refused: a message appears and
    // the set keeps its old name.
    rename(QStringLiteral("Novel"));
    EXPECT_FALSE(window->messageField().text().isEmpty());
    EXPECT_EQ(window->session().current()->editableSet()->name(), "Report");
    // The refused text is still in the name field, so this click must leave the session running.
    QTest::mouseClick(&window->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(window->session().inSession()) << "Save waits for a usable name";
    rename(QStringLiteral("Essay"));
    EXPECT_TRUE(window->messageField().text().isEmpty());
    EXPECT_EQ(rows()[1], "Essay");
    QTest::mouseClick(&window->saveButton(), Qt::LeftButton);
    EXPECT_EQ(managerNames(), (QStringList{"Novel", "Essay"}));
}

TEST_F(StyleSetsEditorWindow, ALockedSetDisablesAddDuplicateDeleteAndSaysSo) {
    open(nullptr);
    window->setList().setCurrentRow(0);
    // The click goes through the check box as a user's would, and a second click unlocks the set
    // again, so a locked set can still be unlocked from the window.
    window->lockBox().click();
    EXPECT_TRUE(window->session().current()->isLocked());
    for (QPushButton* b : {&window->addButton(), &window->duplicateButton(), &window->deleteButton()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(window->messageField().text().contains("This style set is locked, you cannot modify a locked set"));
    window->lockBox().click();
    EXPECT_TRUE(window->duplicateButton().isEnabled());
    EXPECT_TRUE(window->messageField().text().isEmpty());
}

TEST_F(StyleSetsEditorWindow, AnEditorStepsThroughTheKindAskingFirstAboutItsChanges) {
    support.storeSet(QStringLiteral("Keys"), *validSet(QStringLiteral("Keys"), {"Plain"}, {"Body", "Heading"}));
    manager->loadStyleSets();
    open(nullptr);
    // The row is looked up by name, so the test does not depend on where the manager sorts Keys
    // among the other sets.
    for (int row = 0; row < window->setList().count(); ++row)
        if (window->setList().item(row)->text() == u"Keys") window->setList().setCurrentRow(row);
    window->showStyleKind(TQStyleKind::Paragraph);
    QTableWidget& table = window->styleTable(TQStyleKind::Paragraph);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("Heading"));
    table.selectRow(0);
    ASSERT_TRUE(window->editStyleButton().isEnabled());

    TQStyleEditorFrame* editor = nullptr;
    // The wrapper makes the usual editor but keeps a plain pointer to it; ownership goes to the
    // window, so the pointer serves only while that editor is open.
    window->editorFactory = [&](const TQStyleEditorRequest& request) {
        auto made = TQMakeStyleEditor(request);
        editor = made.get();
        return made;
    };
    // Answers are taken in order, one per question. A third question would read past the end, and
    // the count of 2 below confirms that both were used.
    std::vector<TQStyleSetsEditorWindow::SaveChangesAnswer> answers{
        TQStyleSetsEditorWindow::SaveChangesAnswer::cancel, TQStyleSetsEditorWindow::SaveChangesAnswer::dontSave};
    int asked = 0;
    window->askSaveChanges = [&](TQStyleEditorFrame&) { return answers[std::size_t(asked++)]; };
    // Queued before editStyle, because that call does not return until the editor is done. The
    // timer fires while it waits, and the final cancel() lets it return.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->previousButton()->isEnabled()) << "the first style";
        EXPECT_TRUE(editor->nextButton()->isEnabled());
        editor->nameField()->setText(QStringLiteral("Changed"));
        // setText does not emit the signals of a user's edit, so the editor's handler is called
        // directly to record the change.
        editor->styleNameEdited();
        ASSERT_TRUE(editor->didMakeChanges());
        editor->nextButton()->click();
        EXPECT_EQ(editor->originalStyle().styleName(), QStringLiteral("Body")) << "Cancel stays, changes kept";
        EXPECT_TRUE(editor->didMakeChanges());
        editor->nextButton()->click();
        EXPECT_EQ(editor->originalStyle().styleName(), QStringLiteral("Heading"));
        EXPECT_FALSE(editor->didMakeChanges()) << "Don't Save drops them";
        EXPECT_FALSE(editor->nextButton()->isEnabled()) << "the last style";
        editor->cancel();
    });
    window->editStyle(TQStyleKind::Paragraph);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(window->openEditorCount(), 0u);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("Body"));
    EXPECT_EQ(table.item(1, 0)->text(), QStringLiteral("Heading"));

    // A double click on a note style opens the note style editor.
    window->showStyleKind(TQStyleKind::Note);
    QTableWidget& notes = window->styleTable(TQStyleKind::Note);
    notes.selectRow(0);
    // Cleared so that a non-null pointer later proves the double click built a new editor rather
    // than showing the paragraph one again.
    editor = nullptr;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->window().windowTitle().startsWith(QStringLiteral("Note style: "))) << "the note editor";
        editor->cancel();
    });
    emit notes.cellDoubleClicked(0, 0);
    EXPECT_TRUE(editor);
}

TEST_F(StyleSetsEditorWindow, DragDataOfAnotherSessionOrOutsideTheTableIsRefused) {
    support.storeSet(QStringLiteral("Keys"), *validSet(QStringLiteral("Keys"), {"Plain", "Strong"}));
    manager->loadStyleSets();
    open(nullptr);
    int keys = -1;
    for (int row = 0; row < window->setList().count(); ++row)
        if (window->setList().item(row)->text() == u"Keys") keys = row;
    window->setList().setCurrentRow(keys);
    // Some row other than Keys: row 1 if Keys is row 0, otherwise row 0.
    const int novel = keys == 0 ? 1 : 0;
    const std::unique_ptr<QMimeData> strong(window->styleDragData(TQStyleKind::Character, 1));
    // The set has two character styles, rows 0 and 1, so row 7 names none and its data must be
    // refused on drop.
    const std::unique_ptr<QMimeData> outside(window->styleDragData(TQStyleKind::Character, 7));
    // A second window on the same manager runs a session of its own, so its data differs from the
    // first window's although both show the same sets.
    TQStyleSetsEditorWindow other(*manager, nullptr);
    const std::unique_ptr<QMimeData> foreign(other.styleDragData(TQStyleKind::Character, 1));
    EXPECT_TRUE(window->canDropOnSetRow(*strong, novel));
    EXPECT_FALSE(window->canDropOnSetRow(*strong, keys)) << "its own set";
    EXPECT_FALSE(window->canDropOnSetRow(*outside, novel));
    EXPECT_FALSE(window->canDropOnSetRow(*foreign, novel)) << "another session's";
    EXPECT_FALSE(window->canDropInStyleTable(TQStyleKind::Paragraph, *strong)) << "another kind's table";

    // Strong into the gap above Plain.
    ASSERT_TRUE(window->dropInStyleTable(TQStyleKind::Character, *strong, 0));
    QTableWidget& table = window->styleTable(TQStyleKind::Character);
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("Strong"));
    EXPECT_TRUE(table.item(0, 0)->isSelected());
    EXPECT_TRUE(window->hasChanges());
    other.cancelSession();
}

}  // namespace

}  // namespace kavrit::styleuitest
