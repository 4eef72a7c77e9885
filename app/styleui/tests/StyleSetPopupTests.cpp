/*
 * Checks two pieces of interface: a popup that offers a manager's valid style sets, and a sheet
 * whose radio row is remembered in user defaults. The popup tests replace the manager's list and
 * look at which set stays chosen. The sheet tests click buttons by object name and open a second
 * sheet on the same defaults to see what was kept.
 */
#include "app/styleui/TQMatchStylesSheet.h"
#include "app/styleui/TQStyleSetPopup.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

TEST(StyleSetPopup, KeepsItsSetAcrossAListChangeElseTheFirst) {
    Support support;
    TQStyleSetManager sets({.supportFolder = &support.manager});
    const Ref<TQStyleSet> book = validSet(QStringLiteral("Book")), letter = validSet(QStringLiteral("Letter"));
    const Ref<TQStyleSet> partial = makeRef<TQStyleSet>(QStringLiteral("Partial"));
    sets.setStyleSetArray({book, partial, letter});
    TQStyleSetPopup popup(sets);
    ASSERT_EQ(popup.count(), 2) << "a set with an empty kind is not offered";
    popup.setStyleSet(letter.get());
    EXPECT_EQ(popup.styleSet(), letter);

    // The popup follows the change without being told, and keeps its choice by the set itself.
    sets.setStyleSetArray({validSet(QStringLiteral("Added")), letter, book});
    EXPECT_EQ(popup.count(), 3);
    EXPECT_EQ(popup.styleSet(), letter);
    sets.setStyleSetArray({book});
    EXPECT_EQ(popup.styleSet(), book) << "the set gone: the first";
    // A set that is not on offer clears the selection instead of falling back to the first.
    popup.setStyleSet(letter.get());
    EXPECT_EQ(popup.currentIndex(), -1);
}

class MatchStylesSheet : public testing::Test {
protected:
    QTemporaryDir dir;
    // Built from a path inside dir, which therefore has to be declared first.
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults"))};

    // Looks for the rows method0 to method2 and returns -1 if none is checked.
    static int checkedRow(const TQMatchStylesSheet& sheet) {
        for (int row = 0; row < 3; ++row)
            if (sheet.findChild<QRadioButton*>(QStringLiteral("method%1").arg(row))->isChecked()) return row;
        return -1;
    }
    static void click(const TQMatchStylesSheet& sheet, const QString& name) {
        sheet.findChild<QAbstractButton*>(name)->click();
    }
};

TEST_F(MatchStylesSheet, AnOlderChoiceMapsToTheNewRows) {
    // Pairs of old value and expected row: 0 and 1 both become row 0, 2 becomes row 1, and 7,
    // which is out of range, becomes row 0.
    for (const auto& [old, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 1}, std::pair{7, 0}}) {
        // A separate file per value, so nothing stored for one case can affect the next.
        UserDefaults fresh(dir.filePath(QStringLiteral("old-%1").arg(old)));
        fresh.setIntegerForKey(old, kTQMatchStylesSheetOldDefaultChoiceKey);
        const TQMatchStylesSheet sheet(nullptr, &fresh);
        EXPECT_EQ(checkedRow(sheet), row) << old;
    }
}

TEST_F(MatchStylesSheet, OKStoresTheChoiceCancelNothing) {
    {
        TQMatchStylesSheet sheet(nullptr, &defaults);
        QSignalSpy finished(&sheet, &QDialog::finished);
        click(sheet, QStringLiteral("method2"));
        click(sheet, QStringLiteral("ok"));
        ASSERT_EQ(finished.count(), 1);
        // The signal carries the dialog code, 1 for accepted, while result() gives the chosen row,
        // here 2.
        EXPECT_EQ(finished.first().first().toInt(), 1);
        EXPECT_EQ(sheet.result(), 2);
        EXPECT_EQ(defaults.integerForKey(kTQMatchStylesSheetDefaultChoiceKey), 2);
    }
    TQMatchStylesSheet next(nullptr, &defaults);
    EXPECT_EQ(checkedRow(next), 2) << "the next sheet opens on the row chosen";
    QSignalSpy finished(&next, &QDialog::finished);
    // Picks another row before cancelling, so a sheet that stored on the click would be caught:
    // the value has to stay 2.
    click(next, QStringLiteral("method0"));
    click(next, QStringLiteral("cancel"));
    EXPECT_EQ(finished.first().first().toInt(), 0);
    EXPECT_EQ(defaults.integerForKey(kTQMatchStylesSheetDefaultChoiceKey), 2);

    // A stored value outside the rows leaves the first row.
    defaults.setIntegerForKey(7, kTQMatchStylesSheetDefaultChoiceKey);
    const TQMatchStylesSheet odd(nullptr, &defaults);
    EXPECT_EQ(checkedRow(odd), 0);
    EXPECT_EQ(odd.result(), 0);
}

}  // namespace

}  // namespace kavrit::styleuitest
