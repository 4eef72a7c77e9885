/*
 * Exercises the table view additions through real mouse and key events: delayed renaming on a
 * second click, a key delegate, the split of a cell between image and text, and menus built from
 * contextual action items. The SoftEdit fixture swaps the table's timer for a queue, so a test
 * clicks, looks at what was scheduled, then calls runTimers to let the delay elapse. The remaining
 * tests need no fixture; the menu test records performed commands in a target object.
 */
#include "app/controls/TQTableViewAdditions.h"

#include "app/testing/TestWindows.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::tableadditionstest {
namespace {

class SoftEdit : public ::testing::Test {
public:
    void SetUp() override {
        for (int row = 0; row < 3; ++row)
            model.appendRow(
                {new QStandardItem(QStringLiteral("Style %1").arg(row)), new QStandardItem(QStringLiteral("x"))});
        table.setModel(&model);
        // Callbacks are parked here with their delays instead of being timed, so no test has to
        // wait and the state between click and rename can be inspected.
        table.setScheduler([this](double delay, std::function<void()> callback) {
            delays.push_back(delay);
            pending.push_back(std::move(callback));
        });
        table.resize(300, 150);
        table.horizontalHeader()->setStretchLastSection(true);
    }
    QPoint cell(int row, int column) const { return table.visualRect(model.index(row, column)).center(); }
    void runTimers() {
        // The queue is emptied before the callbacks run. One that schedules again then appends to
        // pending, not to the vector being iterated, and waits for the next runTimers call.
        auto callbacks = std::move(pending);
        pending.clear();
        for (auto& callback : callbacks) callback();
    }
    void click(int row, int column) { QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell(row, column)); }

    QStandardItemModel model;
    NSTableViewWithSoftEdit table;
    std::vector<double> delays;
    std::vector<std::function<void()>> pending;
};

TEST_F(SoftEdit, ASecondClickOnTheSelectedRowRenamesAfterTheDelay) {
    ASSERT_TRUE(windowtest::showAndFocus(&table));
    click(1, 0);
    EXPECT_TRUE(pending.empty());
    // The first click only selected row 1, hence the empty queue above. This one finds the row
    // already selected and schedules a single callback 0.2 later; editing starts when that
    // callback runs, not on the click itself.
    click(1, 0);
    ASSERT_EQ(delays, std::vector<double>{0.2});
    EXPECT_FALSE(table.isEditing());
    runTimers();
    EXPECT_TRUE(table.isEditing());
}

TEST_F(SoftEdit, OtherClicksNeverRename) {
    // Each case acts on row 1, which the loop has already selected in a focused table. A plain
    // click on its first column would therefore rename, and only the condition named by the case
    // prevents it.
    struct Case {
        const char* name;
        std::function<void(SoftEdit&)> clicks;
    };
    const Case cases[] = {
        {"second column", [](SoftEdit& t) { t.click(1, 1); }},
        {"double click", [](SoftEdit& t) { QTest::mouseDClick(t.table.viewport(), Qt::LeftButton, {}, t.cell(1, 0)); }},
        {"refused row",
         [](SoftEdit& t) {
             t.table.setCanEditRow([](QTableView&, int row) { return row != 1; });
             t.click(1, 0);
         }},
        {"focusing click",
         [](SoftEdit& t) {
             t.table.clearFocus();
             t.click(1, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(windowtest::showAndFocus(&table));
        table.selectRow(1);
        c.clicks(*this);
        runTimers();
        EXPECT_FALSE(table.isEditing());
        // Drops the predicate of the "refused row" case. Left in place it would also refuse row 1
        // in the "focusing click" case, which would then pass without testing focus.
        table.setCanEditRow(nullptr);
    }
}

TEST_F(SoftEdit, RightToLeftRenamesFromTheLastColumn) {
    // The interface's direction decides; the table keeps its own geometry.
    table.setLayoutDirection(Qt::LeftToRight);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(windowtest::showAndFocus(&table));
    click(2, 0);
    runTimers();
    EXPECT_FALSE(table.isEditing());
    // Selecting the row first makes the next click a second click, so the column is the only thing
    // left to decide: 0 was ignored, and 1, the last of the two, renames.
    table.selectRow(2);
    click(2, 1);
    runTimers();
    EXPECT_TRUE(table.isEditing());
    // The direction is application-wide state that outlives the fixture, so it is put back for the
    // tests that follow.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(KeyDownOverride, OnlyKeysWithCharactersReachTheDelegate) {
    TQNSTableViewWithKeyDownOverride table;
    QStringList offered;
    table.setKeyDownDelegate([&](QTableView&, const TQKeyEvent& event) {
        offered << event.characters;
        return true;
    });
    QTest::keyClick(&table, Qt::Key_Delete);
    QTest::keyClick(&table, Qt::Key_Shift);
    QTest::keyClick(&table, Qt::Key_A);
    // Three keys are pressed but two arrive: Delete and A carry characters, while Shift alone
    // carries none and is not offered.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(offered.back(), QStringLiteral("a"));
}

TEST(TextAndImageCell, TheImageKeepsItsColumnOutOfTheText) {
    const QImage image(16, 12, QImage::Format_ARGB32);
    // The image column is the image's width plus 4: 16 + 4 = 20, at the full cell height. The text
    // begins right after the image itself, at 10 + 16 = 26, and keeps 100 - 16 = 84. Without an
    // image the column shrinks to the 4 alone and the text gets the whole cell.
    EXPECT_EQ(TQTextAndImageCell::imageRectWithCellRect(QRect(10, 0, 100, 20), image), QRect(10, 0, 20, 20));
    EXPECT_EQ(TQTextAndImageCell::textRectWithCellRect(QRect(10, 0, 100, 20), image), QRect(26, 0, 84, 20));
    EXPECT_EQ(TQTextAndImageCell::imageRectWithCellRect(QRect(10, 0, 100, 20), QImage()), QRect(10, 0, 4, 20));
    EXPECT_EQ(TQTextAndImageCell::textRectWithCellRect(QRect(10, 0, 100, 20), QImage()), QRect(10, 0, 100, 20));
}

class Target final : public TQContextualActionTarget {
public:
    bool respondsToContextualAction(TQCommandId) const override { return true; }
    void performContextualAction(TQCommandId action, TQContextualActionItem&) override {
        performed << TQCommandSelector(action);
    }
    QStringList performed;
};

TEST(ContextualActionMenu, SeparatorsReadyItemsAndNestedSubmenus) {
    Target target;
    const auto leaf = TQContextualActionItem::contextualActionItem(QStringLiteral("Deep"), &target, TQCommandId::Paste);
    const auto middle = TQContextualActionItem::contextualActionItem(QStringLiteral("Middle"), {leaf});
    const auto top = TQContextualActionItem::contextualActionItem(QStringLiteral("Top"), {middle});
    QMenu menu;
    QAction ready(QStringLiteral("Ready"));
    TQMenuAddContextualActionItems(
        menu, {TQContextualActionItem::contextualActionItem(QStringLiteral("Cut"), &target, TQCommandId::Cut),
               TQContextualActionItem::seperatorItem(),
               TQContextualActionItem::contextualActionItem(QStringLiteral("Copy"), &target, TQCommandId::Copy), &ready,
               top});
    const QList<QAction*> actions = menu.actions();
    // Cut, separator, Copy, the ready-made action and Top. The ready action is added as the same
    // object, not as a copy.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[3], &ready);
    QMenu* first = actions[4]->menu();
    ASSERT_NE(first, nullptr);
    QMenu* second = first->actions().front()->menu();
    ASSERT_NE(second, nullptr);
    // Walks Top, Middle, Deep. Triggering the innermost item must still reach the target with its
    // own command, so "paste:" is recorded before "cut:".
    second->actions().front()->trigger();
    actions[0]->trigger();
    EXPECT_EQ(target.performed, (QStringList{QStringLiteral("paste:"), QStringLiteral("cut:")}));
}

}  // namespace
}  // namespace kavrit::tableadditionstest
