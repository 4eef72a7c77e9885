// The index record editor offscreen, over a soup whose changes are undoable.

#include "app/index/TQIndexRecordEditController.h"

#include "app/controls/TQPopover.h"
#include "app/testing/TestWindows.h"

#include "base/TQUndoManager.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexEnums.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleSet.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::indexeditortest {
namespace {

Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// The fixture is the controller's owner itself: it passes itself to the constructor and answers
// the callbacks from its own soup and index.
class IndexRecordEditor : public ::testing::Test, public TQIndexRecordEditControllerOwner {
protected:
    void SetUp() override {
        auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
        auto style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *styleSet);
        styleSet->addStyle(style);
        auto attributes = makeRef<Dictionary>();
        attributes->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
        index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText(QStringLiteral("Index")).get(),
                                                                 attributes.get());
        // The tests rely on this order: record 0, Smith, is the one being edited, while 1, Jones,
        // and 2, Brown, serve as targets for aliases and references.
        for (const char* name : {"Smith", "Jones", "Brown"}) {
            auto r = TQIndexRecord::indexRecordWithSoup(*soup);
            r->setName(modelText(QString::fromLatin1(name)));
            index->addRecord(*r);
            records.push_back(r);
        }
        // Attached only once the index is filled. undoSteps() undoes everything it finds, and
        // would otherwise take the records themselves away.
        soup->setUndoManager(&undo);
        editor = std::make_unique<TQIndexRecordEditController>(*this, records[0]);
        cell = editor->cellView();
        cell->resize(320, int(TQIndexRecordEditController::rowHeightForIndexRecord()));
    }
    void TearDown() override {
        // The controller goes first, while the soup and its undo manager are still in place.
        editor.reset();
        // Members are destroyed in reverse order, so the undo manager goes before the soup.
        // Detaching it here keeps the soup from pointing at a destroyed object.
        soup->setUndoManager(nullptr);
    }
    bool show() { return windowtest::showAndFocus(cell); }
    // The steps recorded since the last call.
    int undoSteps() {
        // Changes still gathered in an open group become a complete step first, so that the loop
        // can undo and count them.
        undo.closeAllOpenGroups();
        int steps = 0;
        while (undo.undoManager()->canUndo()) {
            undo.undoManager()->undo();
            ++steps;
        }
        return steps;
    }

    Ref<TQSoup> soupForRecordEditController(TQIndexRecordEditController&) override { return soup; }
    TQIndexList documentIndexesForRecordEditController(TQIndexRecordEditController&) override { return {index}; }
    Ref<const TQIndex> currentDocumentIndexForRecordEditController(TQIndexRecordEditController&) override {
        return index;
    }
    void recordEditCellControllerCollapse(TQIndexRecordEditController&) override { ++collapses; }

    Ref<TQSoup> soup = makeRef<TQSoup>();
    TQUndoManager undo{nullptr, false};
    Ref<const TQIndex> index;
    std::vector<Ref<const TQIndexRecord>> records;
    std::unique_ptr<TQIndexRecordEditController> editor;
    TQNewTableViewCellView* cell = nullptr;
    int collapses = 0;
};

TEST_F(IndexRecordEditor, TheSortStringEqualToTheNameIsCleared) {
    ASSERT_TRUE(show());
    // Without a sort string of its own the record is sorted by its name, and the button says so.
    EXPECT_EQ(editor->sortStringButton()->text(), QStringLiteral("use record name"));
    // Runs the whole dialogue once: open, switch to the custom string, enter it, confirm. The
    // popover is fetched anew after each click on the button.
    const auto choose = [&](const QString& text) {
        editor->sortStringButton()->click();
        TQIndexRecordSortStringEditController* popover = editor->sortStringPopover();
        ASSERT_TRUE(popover);
        popover->useCustomRadio()->click();
        popover->customNameField()->setText(text);
        // QLineEdit::setText does not emit textEdited as typing does, so the handler is called
        // directly with the same text.
        popover->customTextChanged(text);
        popover->setButton()->click();
    };
    choose(QStringLiteral("Smyth"));
    EXPECT_EQ(records[0]->sortString(), QStringLiteral("Smyth"));
    EXPECT_EQ(editor->sortStringButton()->text(), QStringLiteral("Smyth"));
    // A custom string equal to the name "Smith" adds nothing, so it is stored as empty and the
    // button returns to its first wording.
    choose(QStringLiteral("Smith"));
    EXPECT_TRUE(records[0]->sortString().isEmpty());
    EXPECT_EQ(editor->sortStringButton()->text(), QStringLiteral("use record name"));
}

TEST_F(IndexRecordEditor, TurningTheAliasOffClearsItsTargetAndAPickSetsIt) {
    ASSERT_TRUE(show());
    // Setting a target also checks the box and names the button; no click on the box is needed.
    editor->setAliasTarget(records[1].get());
    EXPECT_TRUE(editor->aliasCheckbox()->isChecked());
    EXPECT_EQ(editor->aliasNameButton()->text(), QStringLiteral("Jones"));
    editor->aliasCheckbox()->click();
    // Unchecking clears the target in the record itself, not only in the view.
    EXPECT_FALSE(records[0]->aliasTarget());
    EXPECT_FALSE(editor->aliasCheckbox()->isChecked());
    // On again: the picker opens; the edited record cannot be picked, another one can.
    editor->aliasCheckbox()->click();
    TQIndexRecordPickerPopover* picker = editor->pickerPopover();
    ASSERT_TRUE(picker);
    // Selecting the edited record leaves nothing to choose, so a record cannot become an alias of
    // itself.
    picker->picker()->selectRecordWithID(records[0]->soupKey());
    EXPECT_FALSE(picker->chooseButton()->isEnabled());
    picker->picker()->selectRecordWithID(records[2]->soupKey());
    // The target is written when the choice is confirmed, and the box stays checked from then on.
    picker->chooseButton()->click();
    ASSERT_TRUE(records[0]->aliasTarget());
    EXPECT_EQ(records[0]->aliasTarget()->plainName(), QStringLiteral("Brown"));
    EXPECT_TRUE(editor->aliasCheckbox()->isChecked());
}

// Both ways of entering text must end in one undo step, however many key presses or events the
// text took.
TEST_F(IndexRecordEditor, ANameTypedAndReturnIsOneUndoStep) {
    struct Case {
        const char* name;
        bool inputMethod;
        QString typed;
    };
    const Case cases[] = {{"keys", false, QStringLiteral(" Jr")},
                          {"input method", true, QString::fromUtf8(" ابن سينا")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(show());
        // Drops what is on the undo stack so far, so that the count below covers this edit only.
        undoSteps();
        editor->editName();
        TQHooterView& field = *editor->nameField();
        // The caret goes to the end, so the typed text follows the old name: "Smith" and " Jr"
        // give "Smith Jr".
        QTest::keyClick(&field, Qt::Key_End);
        if (c.inputMethod) {
            // An input method delivers its text as one committed string and not as key presses, so
            // this path is driven by an event sent to the field.
            QInputMethodEvent event;
            event.setCommitString(c.typed);
            QCoreApplication::sendEvent(&field, &event);
        } else {
            QTest::keyClicks(&field, c.typed);
        }
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(records[0]->plainName(), QStringLiteral("Smith") + c.typed);
        // The count undoes the edit as well, which is why the next line finds "Smith" again.
        EXPECT_EQ(undoSteps(), 1);
        EXPECT_EQ(records[0]->plainName(), QStringLiteral("Smith"));
        // The undo changed the record behind the editor's back. The editor is brought in line with
        // it before the next case starts from "Smith".
        editor->adjustToRecord();
    }
}

TEST_F(IndexRecordEditor, EscapeInTheNameKeepsTheOldName) {
    ASSERT_TRUE(show());
    undoSteps();
    editor->editName();
    TQHooterView& field = *editor->nameField();
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, QStringLiteral(" Jr"));
    QTest::keyClick(&field, Qt::Key_Escape);
    // Escape puts the field's text back, end character included, and does so before anything is
    // written to the record.
    EXPECT_EQ(field.getText()->string(), QStringLiteral("Smith\u0003"));
    // Return would write a changed name. After Escape the text equals the stored one, so no undo
    // step may appear.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(records[0]->plainName(), QStringLiteral("Smith"));
    EXPECT_EQ(undoSteps(), 0) << "the unchanged name is not written";
}

TEST_F(IndexRecordEditor, FlushingWithoutEditsRecordsNothing) {
    ASSERT_TRUE(show());
    undoSteps();
    // Flushing twice in a row covers both the first call and one that follows another flush;
    // neither may write when nothing was edited.
    editor->flushEditing();
    editor->flushEditing();
    EXPECT_EQ(undoSteps(), 0);
    editor->commentField()->setText(QStringLiteral("note"));
    editor->flushEditing();
    // The first flush has written the comment. The second must see that field and record agree, or
    // there would be two steps.
    editor->flushEditing();
    EXPECT_EQ(records[0]->comment()->content(), QStringLiteral("note"));
    EXPECT_EQ(undoSteps(), 1);
}

QStringList referenceNames(TQIndexRecordEditController& editor) {
    QStringList names;
    TQNewTableView& table = *editor.referencesTable();
    // Reads what the table shows, not what the record holds. Each entry joins the shown name with
    // the index its cell believes it has, such as "Jones@0". A row for which the table returns no
    // cell is left out.
    for (std::size_t row = 0; row < table.rowCount(); ++row)
        if (TQNewTableViewCellView* cell = table.cellForRowIndex(row)) {
            auto* content = qobject_cast<TQIndexRecordReferenceTableCell*>(cell->contentView());
            names << QStringLiteral("%1@%2").arg(content->nameField()->text()).arg(content->referenceIndex());
        }
    return names;
}

TEST_F(IndexRecordEditor, DeletingTheMiddleReferenceKeepsTheOthersInOrder) {
    ASSERT_TRUE(show());
    editor->addReference(TQIndexRecordCrossReference::directReferenceWithRecordID(records[1]->soupKey()));
    editor->addReference(TQIndexRecordCrossReference::genericReferenceWithText(modelText(QStringLiteral("cats"))));
    editor->addReference(TQIndexRecordCrossReference::directReferenceWithRecordID(records[2]->soupKey()));
    // A direct reference to a record that went shows no name.
    editor->addReference(TQIndexRecordCrossReference::directReferenceWithRecordID(QStringLiteral("gone")));
    // The event loop gets time to run before the table's cells are read.
    QTest::qWait(50);
    EXPECT_EQ(referenceNames(*editor), (QStringList{"Jones@0", "cats@1", "Brown@2", "@3"}));
    // Removing index 1 moves the later ones up: Brown goes from 2 to 1, and the nameless one from
    // 3 to 2. The cells must take over the new numbers, not just vanish or stay.
    editor->deleteReference(1);
    QTest::qWait(50);
    EXPECT_EQ(referenceNames(*editor), (QStringList{"Jones@0", "Brown@1", "@2"}));
    // Four additions and one deletion come back as a single step.
    EXPECT_EQ(undoSteps(), 1);  // all in one beat here
}

TEST_F(IndexRecordEditor, AGenericReferenceStartsEmptyAndIsAddedBySet) {
    ASSERT_TRUE(show());
    editor->addGenericReferenceAction();
    TQGenericIndexRecordReferenceEditPopover* popover = editor->genericPopover();
    ASSERT_TRUE(popover);
    // Only the end of text is there at first, which does not count as content, so there is nothing
    // to set yet.
    EXPECT_FALSE(popover->setButton()->isEnabled());
    ASSERT_TRUE(windowtest::showAndFocus(popover->textField()));
    QTest::keyClicks(popover->textField(), QStringLiteral("dogs"));
    popover->setButton()->click();
    const TQIndexRecordCrossReferenceList references = records[0]->references();
    ASSERT_EQ(references.size(), 1u);
    // Value 1 is the generic type. Its text is stored with the end character, although only "dogs"
    // was typed.
    EXPECT_EQ(references[0]->type()->value(), 1);
    EXPECT_EQ(references[0]->genericText()->string(), QStringLiteral("dogs\u0003"));
}

}  // namespace
}  // namespace kavrit::indexeditortest
