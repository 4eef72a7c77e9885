// The sort dialog driven through its controls: the unit brought into line with the selection, the
// custom delimiter and secondary prefix, the enabling rules, and Sort and Cancel.
#include "app/pagesetup/TQSortingDialog.h"

#include "base/TQValueTypes.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Hook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The counter is a function-local static shared by every test in the process, so a beep from one
// test would still be counted in the next if SetUp did not zero it.
int& beepCount() {
    static int count = 0;
    return count;
}

class SortingDialog : public ::testing::Test {
protected:
    void SetUp() override { beepCount() = 0; }
    template <class W>
    W* control(const char* name) {
        // The lookup goes by object name and widget class together, so a control that is renamed
        // or changes class fails here with its name printed. EXPECT is used because gtest's ASSERT
        // macros cannot return from a function that yields a value.
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Picks the popup's item of that title as a user does.
    void choose(const char* popup, const QString& title) {
        QComboBox* box = control<QComboBox>(popup);
        // findText answers -1 for a title the popup does not hold. The assertion then leaves this
        // helper only; the calling test runs on with its selection unchanged.
        const int index = box->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        box->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // helper emits it to reach whatever the dialog does on a real pick.
        emit box->activated(index);
    }

    TQSortingDialog dialog;
    // Counts beeps through the hook instead of sounding them. Being declared after the dialog, it
    // is constructed after it and destroyed before it.
    ScopedHook<TQSystemBeepFunction> beep_{TQSystemBeepHook(), [] { ++beepCount(); }};
};

TEST_F(SortingDialog, TheOrderButtonsShowTheChosenOrdersHighlightedPicture) {
    dialog.beginEditing(TQSortingOptions::defaultAscendingSortOptions(), false);
    // The chosen order's picture ends in H and the other's in N, so a single click has to change
    // both names.
    EXPECT_EQ(dialog.ascendingImageName(), QStringLiteral("sort_order_ascendingH"));
    EXPECT_EQ(dialog.descendingImageName(), QStringLiteral("sort_order_descendingN"));
    control<QToolButton>("sortOrder_descending")->click();
    // The options already show the click while the dialog is still open; pressing Sort is not
    // needed for that.
    EXPECT_FALSE(dialog.options().sortAscending);
    EXPECT_EQ(dialog.ascendingImageName(), QStringLiteral("sort_order_ascendingN"));
    EXPECT_EQ(dialog.descendingImageName(), QStringLiteral("sort_order_descendingH"));
    // The pictures are the program's own.
    EXPECT_FALSE(control<QToolButton>("sortOrder_descending")->icon().isNull());
}

TEST_F(SortingDialog, TheUnitIsBroughtIntoLineWithTheSelection) {
    struct Case {
        std::int32_t unit;
        bool forTable;
        std::int32_t expected;
    };
    // A table keeps 6 but turns 3 into 5. Without a table both 5 and 6 become 1, while 0 and 7
    // stay as they are.
    for (const Case& c : {Case{3, true, 5}, Case{6, true, 6}, Case{6, false, 1}, Case{5, false, 1}, Case{7, false, 7},
                          Case{0, false, 0}}) {
        TQSortingOptions options;
        options.sortItemDelimterType = c.unit;
        dialog.beginEditing(options, c.forTable);
        EXPECT_EQ(dialog.options().sortItemDelimterType, c.expected) << c.unit << " " << c.forTable;
        // The popup's item data carries the unit's value, which need not equal its row, so the
        // data is compared and not the index.
        EXPECT_EQ(control<QComboBox>("sortDelimiterPopup")->currentData().toInt(), c.expected);
    }
    // A table offers only its two units.
    EXPECT_EQ(control<QComboBox>("sortDelimiterPopup")->count(), 6 + 1);
    dialog.beginEditing({}, true);
    EXPECT_EQ(control<QComboBox>("sortDelimiterPopup")->count(), 2);
}

TEST_F(SortingDialog, CustomWithAnEmptyDelimiterSetsASpaceAndAnEmptiedFieldKeepsTheOld) {
    dialog.show();
    dialog.beginEditing({}, false);
    QLineEdit* field = control<QLineEdit>("sortDelimiterField");
    // isVisibleTo asks whether the field would show along with the dialog, so it tests the field's
    // own hidden state and not that of the window.
    EXPECT_FALSE(field->isVisibleTo(&dialog));
    choose("sortDelimiterPopup", QStringLiteral("Custom"));
    // The field must never present an empty custom delimiter, so picking Custom puts one space
    // into the options and then shows it selected, ready to be typed over.
    EXPECT_EQ(dialog.options().customSortItemDelimiter, QStringLiteral(" "));
    EXPECT_TRUE(field->isVisibleTo(&dialog));
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    EXPECT_EQ(field->selectedText(), QStringLiteral(" "));
    // Emptying the field alerts and shows the delimiter again.
    field->clear();
    // Clearing a QLineEdit from code does not emit editingFinished, which normally comes with
    // Return or loss of focus, so the test emits it.
    emit field->editingFinished();
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    // With the old space selected, the typed semicolon replaces it; otherwise the field would hold
    // two characters.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral(";"));
    emit field->editingFinished();
    EXPECT_EQ(dialog.options().customSortItemDelimiter, QStringLiteral(";"));
}

TEST_F(SortingDialog, SecondarySortingFollowsTheUnitAndTheStoredPrefix) {
    TQSortingOptions words;
    words.sortItemDelimterType = 0;
    words.secondarySortActive = true;
    dialog.beginEditing(words, false);
    // The stored flag is on, yet unit 0 leaves the checkbox and the prefix popup disabled: the
    // unit decides before the flag does.
    EXPECT_FALSE(control<QCheckBox>("secondarySortCheckbox")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("secondaryItemPrefixPopup")->isEnabled());
    EXPECT_EQ(control<QComboBox>("secondaryItemPrefixPopup")->currentText(), QStringLiteral("Tab"));

    TQSortingOptions paragraphs;
    paragraphs.secondarySortActive = true;
    paragraphs.secondarySortPrefix = QStringLiteral("~");
    dialog.beginEditing(paragraphs, false);
    EXPECT_TRUE(control<QCheckBox>("secondarySortCheckbox")->isChecked());
    // The popup has no item for "~", so it shows Custom and the prefix itself goes to the field.
    EXPECT_EQ(control<QComboBox>("secondaryItemPrefixPopup")->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(control<QLineEdit>("secondaryItemPrefixField")->text(), QStringLiteral("~"));
    // A popup item's prefix hides the field; Custom brings "~" back.
    choose("secondaryItemPrefixPopup", QStringLiteral("#"));
    EXPECT_EQ(dialog.options().secondarySortPrefix, QStringLiteral("#"));
    EXPECT_TRUE(control<QLineEdit>("secondaryItemPrefixField")->text().isEmpty());
    choose("secondaryItemPrefixPopup", QStringLiteral("Custom"));
    // By now the options hold "#" and the field is empty, so "~" can only come back from a copy
    // the dialog keeps apart from both.
    EXPECT_EQ(dialog.options().secondarySortPrefix, QStringLiteral("~"));
}

TEST_F(SortingDialog, NumericalSortingDisablesTheLanguagePopup) {
    dialog.beginEditing({}, false);
    QComboBox* languages = control<QComboBox>("sortLanguagePopup");
    EXPECT_TRUE(languages->isEnabled());
    control<QRadioButton>("numerical")->click();
    // Method 1 is numerical and 0 alphabetical; the language popup is enabled only for the latter.
    EXPECT_EQ(dialog.options().sortingMethod, 1);
    EXPECT_FALSE(languages->isEnabled());
    control<QRadioButton>("alphabetical")->click();
    EXPECT_EQ(dialog.options().sortingMethod, 0);
    EXPECT_TRUE(languages->isEnabled());
}

TEST_F(SortingDialog, TheIgnoreListIsEditedOnlyWhileActive) {
    dialog.beginEditing({}, false);
    EXPECT_FALSE(control<QPushButton>("sortIgnoringListAddButton")->isEnabled());
    control<QCheckBox>("sortIgnoringCheckbox")->click();
    EXPECT_TRUE(dialog.options().ignoreActive);
    // Delete without a selected row changes nothing.
    control<QPushButton>("sortIgnoringListDeleteButton")->click();
    EXPECT_EQ(dialog.options().ignoreList, TQSortingOptions::defaultIgnoreList());
    // QListWidget keeps the selected items and the current row as separate states, so both are set
    // to the first row before Delete.
    control<QListWidget>("sortIgnoringList")->item(0)->setSelected(true);
    control<QListWidget>("sortIgnoringList")->setCurrentRow(0);
    control<QPushButton>("sortIgnoringListDeleteButton")->click();
    // mid(1) is the default list without its first entry, which shows that exactly the chosen row
    // went and the order of the rest was kept.
    EXPECT_EQ(dialog.options().ignoreList, QStringList(TQSortingOptions::defaultIgnoreList().mid(1)));
    control<QCheckBox>("alsoIgnoreCheckbox")->click();
    // The enclosure is held by pointer, so it is asserted before the next line reads its value.
    ASSERT_NE(dialog.options().ignoreEnclosure, nullptr);
    EXPECT_EQ(dialog.options().ignoreEnclosure->value(), 0);
    EXPECT_TRUE(control<QCheckBox>("removeEnclosingCheckbox")->isEnabled());
}

TEST_F(SortingDialog, SortAnswersTheEditsAndCancelNone) {
    dialog.beginEditing({}, false);
    control<QToolButton>("sortOrder_descending")->click();
    EXPECT_FALSE(dialog.options().sortAscending);
    // exec blocks in its own event loop, so the click is queued beforehand and runs once that loop
    // turns. Without it the test would wait forever.
    QTimer::singleShot(0, [this] { control<QPushButton>("cancelButton")->click(); });
    dialog.exec();
    // The result is empty after Cancel even though the options had already taken the descending
    // order, so callers must read the result and not the options.
    EXPECT_FALSE(dialog.result());

    dialog.beginEditing({}, false);
    control<QToolButton>("sortOrder_descending")->click();
    QTimer::singleShot(0, [this] { control<QPushButton>("sortButton")->click(); });
    dialog.exec();
    // The result is dereferenced next, so an empty one has to stop the test here.
    ASSERT_TRUE(dialog.result());
    EXPECT_FALSE(dialog.result()->sortAscending);
}

}  // namespace
}  // namespace kavrit
