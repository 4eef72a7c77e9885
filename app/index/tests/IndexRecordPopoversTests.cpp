// The sort string, generic reference and manual locators popovers, offscreen.

#include "app/index/TQIndexRecordPopovers.h"

#include "app/controls/TQPopover.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQIndexEnums.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::indexpopoverstest {
namespace {

// The ASSERT macros of GoogleTest cannot be used in a constructor, so the outcome of showing the
// window is kept in a flag which each test asserts before going on.
struct Anchor {
    Anchor() {
        widget.resize(300, 200);
        shown = windowtest::showAndFocus(&widget);
    }
    QWidget widget;
    bool shown = false;
};

// Each of the three blocks uses a popover of its own and must add exactly one answer; the
// comparison at the end checks all of them and their order.
TEST(IndexRecordSortStringPopover, TheNameOrACustomStringStartingFromIt) {
    Anchor anchor;
    ASSERT_TRUE(anchor.shown);
    std::vector<std::optional<QString>> answers;
    {
        TQIndexRecordSortStringEditController popover;
        // No sort string so far, so the record name is preselected and the custom field is
        // disabled.
        popover.showForView(&anchor.widget, QStringLiteral("Smith"), std::nullopt,
                            [&](std::optional<QString> s) { answers.push_back(std::move(s)); });
        EXPECT_TRUE(popover.useRecordNameRadio()->isChecked());
        EXPECT_FALSE(popover.customNameField()->isEnabled());
        // Confirming the preselected choice answers with the name itself, "Smith", and not with an
        // empty optional.
        popover.setButton()->click();
    }
    {
        TQIndexRecordSortStringEditController popover;
        popover.showForView(&anchor.widget, QStringLiteral("Smith"), std::nullopt,
                            [&](std::optional<QString> s) { answers.push_back(std::move(s)); });
        popover.useCustomRadio()->click();
        // The custom field starts from the record name rather than empty.
        EXPECT_EQ(popover.customNameField()->text(), QStringLiteral("Smith"));
        // One Backspace empties the field, so its whole text was selected. An empty custom string
        // cannot be set, hence the disabled button.
        QTest::keyClick(popover.customNameField(), Qt::Key_Backspace);
        EXPECT_FALSE(popover.setButton()->isEnabled());
        QTest::keyClicks(popover.customNameField(), QStringLiteral("Smyth"));
        popover.setButton()->click();
        // Dismissed after the answer: nothing more.
        popover.popover()->dismiss();
    }
    {
        TQIndexRecordSortStringEditController popover;
        // Here a sort string exists already, yet dismissing does not hand it back.
        popover.showForView(&anchor.widget, QStringLiteral("Smith"), QStringLiteral("Smyth"),
                            [&](std::optional<QString> s) { answers.push_back(std::move(s)); });
        // Closing without Set answers with an empty optional, which the caller can tell apart from
        // the choice of the record name.
        popover.popover()->dismiss();
    }
    EXPECT_EQ(answers,
              (std::vector<std::optional<QString>>{QStringLiteral("Smith"), QStringLiteral("Smyth"), std::nullopt}));
}

TEST(GenericIndexRecordReferencePopover, SetNeedsMoreThanTheEndOfText) {
    Anchor anchor;
    ASSERT_TRUE(anchor.shown);
    TQGenericIndexRecordReferenceEditPopover popover;
    std::vector<bool> answers;
    QObject::connect(&popover, &TQGenericIndexRecordReferenceEditPopover::completed, &popover,
                     [&](bool set) { answers.push_back(set); });
    popover.showForView(&anchor.widget);
    EXPECT_FALSE(popover.setButton()->isEnabled());
    // A click on a disabled QPushButton does nothing, so no answer may arrive.
    popover.setButton()->click();
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(windowtest::showAndFocus(popover.textField()));
    QTest::keyClicks(popover.textField(), QStringLiteral("C"));
    EXPECT_TRUE(popover.setButton()->isEnabled());
    // Only "C" was typed; the end character is part of the text handed out.
    EXPECT_EQ(popover.genericText()->string(), QStringLiteral("C\u0003"));
    popover.setButton()->click();
    // Closing after Set must not add a second answer, which would be false.
    popover.popover()->dismiss();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

QStringList contents(const TQManualLocatorsPopover& popover) {
    QStringList out;
    for (const auto& l : popover.locators()) out << l->content();
    return out;
}

TEST(ManualLocatorsPopover, AnAddedLocatorIsRegularEmptyEditedAtOnceAndCommittedOnClose) {
    Anchor anchor;
    ASSERT_TRUE(anchor.shown);
    TQManualLocatorsPopover popover;
    int completions = 0;
    QObject::connect(&popover, &TQManualLocatorsPopover::completed, &popover, [&] { ++completions; });
    popover.showForView(&anchor.widget);
    popover.addLocator();
    ASSERT_EQ(popover.locators().size(), 1u);
    // Type value 0 is the regular one, given to a new locator without asking.
    EXPECT_EQ(popover.locators()[0]->type()->value(), 0);
    // Its text is being edited.
    auto* editor = popover.locatorsTable()->findChild<QLineEdit*>();
    // A line edit exists among the table's children only while a cell is being edited, so finding
    // a visible one shows that editing began without a click.
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("12-14"));
    // No Return is sent: closing must itself take the text from the open editor into the list
    // before it reports completion.
    popover.popover()->dismiss();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(contents(popover), QStringList{QStringLiteral("12-14")});
}

TEST(ManualLocatorsPopover, RowsMoveByDragWithinThePopoverOnly) {
    // Both popovers get the same list, so only the origin of the drag can tell them apart.
    TQManualLocatorsPopover popover, other;
    TQIndexManualLocatorList list;
    for (const char* c : {"a", "b", "c", "d"})
        list.push_back(makeRef<TQIndexManualLocator>(nullptr, QString::fromLatin1(c)));
    popover.setLocators(list);
    other.setLocators(list);
    // The first dropped below the third is third.
    const auto data = popover.dragDataForRow(0);
    // The row travels inside the drag data and is read back by the popover that made it.
    ASSERT_EQ(popover.draggedRow(*data), std::optional<std::size_t>(0));
    // The second number is a gap between rows, counted before the row is taken out. Row 0 goes
    // into gap 3, ahead of d, and so ends up at index 2.
    EXPECT_TRUE(popover.moveLocator(0, 3));
    EXPECT_EQ(contents(popover), (QStringList{"b", "c", "a", "d"}));
    // Just below itself, out of range: nothing.
    EXPECT_FALSE(popover.moveLocator(1, 2));
    // The list has four rows, so there is no row 9 to move.
    EXPECT_FALSE(popover.moveLocator(9, 0));
    EXPECT_EQ(contents(popover), (QStringList{"b", "c", "a", "d"}));
    // Another popover's drag, a plain text, a row beyond the list: refused.
    EXPECT_FALSE(other.draggedRow(*data));
    // The text "0" looks like a row number, but the drag is not taken from plain text.
    QMimeData text;
    text.setText(QStringLiteral("0"));
    EXPECT_FALSE(popover.draggedRow(text));
    // Data can be made for row 7, but reading it back checks the row against the list of four.
    EXPECT_FALSE(popover.draggedRow(*popover.dragDataForRow(7)));
}

}  // namespace
}  // namespace kavrit::indexpopoverstest
