/*
 * Drives the row table with a counting data source and checks its layout, selection, clicks, keys,
 * drags, animated reloads, item model and accessibility. Most tests that need events or visible
 * cells use a fixture that puts the table in a shown scroll area; the pure geometry and model
 * tests use a bare table. Tests change the source's heights and then ask for a reload, since the
 * table works from the rows it last laid out. Timed behaviour is checked by waiting in the event
 * loop.
 */
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQNewTableViewDragIndicatorView.h"
#include "app/lists/TQNewTableViewModel.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestPointer.h"
#include "app/testing/TestWindows.h"

#include <QAccessible>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::newtableviewtest {
namespace {

using windowtest::clickAt;

// Rows of 21, 32, 140 and 451 points in turn; it counts what the table asks and tells.
class Rows final : public TQNewTableViewDataSource {
public:
    // Four rows make 21 + 32 + 140 + 451 = 644 points, the number most expected positions are
    // built from. Row 4 thus starts at 644 and row 3 at 193.
    explicit Rows(std::size_t count) {
        const double cycle[] = {21, 32, 140, 451};
        for (std::size_t r = 0; r < count; ++r) heights.push_back(cycle[r % 4]);
    }

    std::size_t rowCount(TQNewTableView&) override { return heights.size(); }
    double rowHeight(std::size_t row, TQNewTableView&) override { return heights[row]; }
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView&) override {
        // The count and the row list let tests check which rows the table asked for, and so
        // whether it reused a cell.
        ++cellsMade;
        cellRows.push_back(row);
        return new TQNewTableViewCellView;
    }
    // Levels repeat as 0, 1, 2: row 3 has level 0 and row 5 level 2.
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView&) override { return row % 3; }
    QString displayTextForRow(std::size_t row, TQNewTableView&) override { return QStringLiteral("row %1").arg(row); }
    // A picture for the first row only.
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override {
        if (row != 0) return {};
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return picture;
    }
    void selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) override { changes.push_back(to); }
    void doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView&) override {
        doubleClicks.push_back(row);
    }
    bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent&) override {
        softClicks.push_back(row);
        return true;
    }
    void deleteSelectedRows(TQNewTableView&) override { ++deletes; }
    bool canDragRows() const override { return true; }
    std::unique_ptr<QMimeData> dragDataForRows(TQNewTableView&, const TQIndexSet& rows) override {
        // Recorded before the null return, so a test sees that a drag was asked for even when no
        // data is given and no real drag can run.
        dragged.push_back(rows);
        if (!giveDragData) return nullptr;
        auto data = std::make_unique<QMimeData>();
        data->setText(QStringLiteral("%1 rows").arg(rows.size()));
        return data;
    }
    bool acceptsDrops() const override { return true; }
    bool wantsSpringLoadedOpenForRow(std::size_t) override { return true; }
    void springLoadOpenRow(TQNewTableView&, std::size_t row) override { springOpened.push_back(row); }

    std::vector<double> heights;
    int cellsMade = 0;
    std::vector<std::size_t> cellRows;
    std::vector<TQIndexSet> changes;
    std::vector<std::size_t> doubleClicks, softClicks, springOpened;
    std::vector<TQIndexSet> dragged;
    int deletes = 0;
    bool giveDragData = false;
};

// A table of the rows in a scroll area of 300 by 400, shown and focused.
struct Shown {
    // The data source must be set before the reload, which reads the rows from it. The scroll area
    // takes ownership of the table and, not being resizable, leaves it its own size.
    explicit Shown(std::size_t count, bool multiple = false) : rows(count) {
        area.resize(300, 400);
        area.setWidgetResizable(false);
        area.setWidget(table);
        table->setDataSource(&rows);
        table->setAllowMultipleSelection(multiple);
        table->reloadData();
        // Kept as a flag because a fatal gtest assertion can't be used in a constructor; each test
        // asserts it first.
        shown = windowtest::showAndFocus(table);
    }
    // The centre of a row in table coordinates.
    QPoint centre(std::size_t row) const { return table->rowRectForRowIndex(row).center().toPoint(); }

    // Declared before the scroll area so that it is destroyed after it: the area deletes the
    // table, which may still hold its data source until then.
    Rows rows;
    QScrollArea area;
    TQNewTableView* table = new TQNewTableView;
    bool shown = false;
};

TEST(NewTableView, GeometryFollowsTheHeightsAndTheSeparator) {
    Rows rows(1000);
    TQNewTableView table;
    table.setDataSource(&rows);
    table.reloadData();
    // Positions outside the rows are clamped to the first or last row instead of giving no row.
    EXPECT_EQ(table.rowIndexForPosition(-1), 0u);
    EXPECT_EQ(table.rowIndexForPosition(1e7), 999u);
    EXPECT_EQ(table.rowRectForRowIndex(4).top(), 644);
    // The rectangle spans from the first to the last index, so row 2 counts although it isn't in
    // the set.
    EXPECT_EQ(table.rectForRows({1, 3}), QRectF(0, 21, 0, 32 + 140 + 451));
    table.setSeparatorWidth(2);
    table.reloadData();
    // The separator belongs to each row: four rows above add 4 * 2 = 8. Row 999 is of the 451 kind
    // and becomes 453, and all 1000 rows add 2000 to 250 * 644.
    EXPECT_EQ(table.rowRectForRowIndex(4).top(), 644 + 8);
    EXPECT_EQ(table.rowRectForRowIndex(999).height(), 453);
    EXPECT_EQ(table.height(), 644 * 250 + 2000);

    Rows none(0);
    TQNewTableView empty;
    empty.setDataSource(&none);
    empty.reloadData();
    // An empty table also answers 0, so callers must check the row count before using the index.
    EXPECT_EQ(empty.rowIndexForPosition(50), 0u);
    EXPECT_EQ(empty.visibleRowRange(), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_TRUE(empty.visibleLayoutData().empty());
}

TEST(NewTableView, ViewsOnlyNearTheVisibleAreaAndScrollingAsksOnlyForNewRows) {
    Shown s(1000);
    ASSERT_TRUE(s.shown);
    // 400 visible, 200 above and below: rows 0..8 reach 1288 >= 600.
    const auto range = s.table->visibleRowRange();
    EXPECT_EQ(range.first, 0u);
    // The range is a first row and a count, not a first and a last row.
    EXPECT_EQ(s.table->visibleLayoutData().size(), range.second);
    EXPECT_LT(range.second, 12u);
    const TQNewTableViewCellView* row3 = s.table->cellForRowIndex(3);
    ASSERT_NE(row3, nullptr);
    // The indent is 10 plus 10 for each level: 10 for row 3 at level 0, 30 for row 2 at level 2.
    EXPECT_EQ(row3->indent(), 10 + 0 * 10);
    EXPECT_EQ(s.table->cellForRowIndex(2)->indent(), 10 + 2 * 10);
    EXPECT_EQ(row3->geometry(), QRect(0, 193, s.area.viewport()->width(), 451));
    // Cleared so that the list below holds only the rows asked for by the scroll.
    s.rows.cellRows.clear();
    s.area.verticalScrollBar()->setValue(400);
    // At offset 400 the kept area begins at about 200. Row 3 spans 193 to 644 and keeps its very
    // cell, while row 0 ends at 21 and loses it.
    EXPECT_EQ(s.table->cellForRowIndex(3), row3);
    for (std::size_t row : s.rows.cellRows) EXPECT_GE(row, range.first + range.second) << row;
    EXPECT_EQ(s.table->cellForRowIndex(0), nullptr);
}

TEST(NewTableView, SelectionIsTrimmedFilteredAndNotifiedOnlyOnChange) {
    Shown s(10, true);
    ASSERT_TRUE(s.shown);
    // Row 12 doesn't exist among ten rows and is dropped. Without the second argument the data
    // source isn't told.
    s.table->setSelection({1, 3, 12});
    EXPECT_EQ(s.table->selection(), (TQIndexSet{1, 3}));
    EXPECT_TRUE(s.rows.changes.empty());
    ASSERT_NE(s.table->cellForRowIndex(3), nullptr);
    EXPECT_TRUE(s.table->cellForRowIndex(3)->selected());
    // Asks for notification, but the selection is the same, so none comes.
    s.table->setSelection({1, 3}, true);
    EXPECT_TRUE(s.rows.changes.empty());
    s.table->setAllowMultipleSelection(false);
    // Only the lowest selected row survives, and this change is reported without being asked for.
    EXPECT_EQ(s.table->selection(), TQIndexSet{1});
    ASSERT_EQ(s.rows.changes.size(), 1u);
    EXPECT_FALSE(s.table->cellForRowIndex(3)->selected());
}

TEST(NewTableView, TheRowsAreAnItemModelThatFollowsTheReloads) {
    Rows rows(10);
    rows.giveDragData = true;
    TQNewTableView table;
    table.setDataSource(&rows);
    table.setAcceptedDropFormats({QStringLiteral("text/plain")});
    table.reloadData();
    const TQNewTableViewModel& model = table.model();
    ASSERT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.data(model.index(3)).toString(), QStringLiteral("row 3"));
    EXPECT_EQ(model.data(model.index(0), Qt::DecorationRole).value<QImage>().size(), QSize(4, 4));
    EXPECT_FALSE(model.data(model.index(1), Qt::DecorationRole).isValid());
    EXPECT_EQ(model.data(model.index(5), TQNewTableViewModel::IndentLevelRole).toULongLong(), 2u);
    // The index for row 10 is invalid in a ten-row model and yields no data.
    EXPECT_FALSE(model.data(model.index(10)).isValid());
    EXPECT_TRUE(model.flags(model.index(2)) & Qt::ItemIsDragEnabled);
    EXPECT_EQ(model.mimeTypes(), QStringList{QStringLiteral("text/plain")});

    // The drag data is the data source's for the rows.
    const std::unique_ptr<QMimeData> data(model.mimeData({model.index(1), model.index(4)}));
    // mimeData returns an object the caller owns, hence the unique_ptr.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("2 rows"));
    EXPECT_EQ(rows.dragged.back(), (TQIndexSet{1, 4}));

    // A reload resets it to the data source's new count; a reload of rows tells their change.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    rows.heights.resize(4);
    EXPECT_EQ(model.rowCount(), 10) << "the count stays the laid out one until the reload";
    table.reloadData();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(model.rowCount(), 4);
    table.reloadRows({1, 2});
    // Neighbouring rows come as a single dataChanged, with row 1 as its top and row 2 as its
    // bottom.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 2);
    table.setDataSource(nullptr);
    // Taking the data source away empties the model at once, without a reload.
    EXPECT_EQ(model.rowCount(), 0);
}

// The names of the list items under an accessible interface, depth first.
QStringList listItemNames(QAccessibleInterface* node) {
    QStringList names;
    // A missing child adds nothing, so the recursion needs no check before each call.
    if (!node) return names;
    if (node->role() == QAccessible::ListItem) names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) names << listItemNames(node->child(i));
    return names;
}

TEST(NewTableView, AssistiveToolsSeeAListOfTheRowsNamedAndSelectedAsTheTable) {
    Shown s(6, true);
    ASSERT_TRUE(s.shown);
    // Asking for the interface directly exercises what a screen reader would get, without one
    // running.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(s.table);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_TRUE(list->state().multiSelectable);
    // The rows, not the cell widgets.
    EXPECT_EQ(listItemNames(list), (QStringList{"row 0", "row 1", "row 2", "row 3", "row 4", "row 5"}));
    EXPECT_EQ(list->childCount(), 6);
    QAccessibleInterface* row2 = list->child(2);
    ASSERT_TRUE(row2);
    // Asking twice must give the same object, as the checks below compare interface pointers.
    EXPECT_EQ(list->child(2), row2);
    EXPECT_EQ(list->indexOfChild(row2), 2);
    EXPECT_EQ(row2->parent(), list);
    EXPECT_TRUE(row2->state().selectable);
    EXPECT_TRUE(row2->state().focusable);
    EXPECT_FALSE(row2->state().selected);
    const QRect rect = row2->rect();
    EXPECT_EQ(rect.size(), s.table->rowRectForRowIndex(2).toAlignedRect().size());
    // Accessible rectangles and childAt both use screen coordinates, so the row's centre can be
    // passed on unchanged.
    EXPECT_EQ(list->childAt(rect.center().x(), rect.center().y()), row2);

    s.table->setSelection({1, 2}, true);
    // The end of the last selection, row 2, is the one that gets the focus; row 1 is selected but
    // not focused.
    s.table->setLastSelection(1, 2);
    EXPECT_TRUE(row2->state().selected);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(3)->state().selected);
    EXPECT_EQ(list->focusChild(), row2);
    EXPECT_TRUE(row2->state().focused);
    EXPECT_FALSE(list->child(1)->state().focused);

    // A reload with fewer rows lets the old row items go.
    s.rows.heights.resize(2);
    s.table->reloadData();
    EXPECT_EQ(list->childCount(), 2);
    // Only the list is queried after the reload: row2 points to an item of a row that no longer
    // exists. Row 1 keeps its selection.
    EXPECT_EQ(list->child(2), nullptr);
    EXPECT_EQ(listItemNames(list), (QStringList{"row 0", "row 1"}));
    EXPECT_TRUE(list->child(1)->state().selected);
}

TEST(NewTableView, PlainClickSelectsAtRelease) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    QTest::mousePress(s.table, Qt::LeftButton, {}, s.centre(2));
    // The press alone changes nothing, which leaves the selection intact in case the press turns
    // into a drag.
    EXPECT_TRUE(s.table->selection().empty());
    QTest::mouseRelease(s.table, Qt::LeftButton, {}, s.centre(2));
    EXPECT_EQ(s.table->selection(), TQIndexSet{2});
    EXPECT_EQ(s.table->lastSelectionStart(), 2);
    EXPECT_EQ(s.table->lastSelectionEnd(), 2);
}

TEST(NewTableView, AClickOnARowsCellReachesTheTable) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    TQNewTableViewCellView* cell = s.table->cellForRowIndex(2);
    ASSERT_TRUE(cell);
    // As a pointer would: through the window, to the widget under it, the cell.
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    EXPECT_EQ(s.table->selection(), TQIndexSet{2});
    QTest::mouseDClick(cell, Qt::LeftButton, {}, cell->rect().center());
    // Exactly one entry: the double click is reported once, and the earlier single click not at
    // all.
    EXPECT_EQ(s.rows.doubleClicks, std::vector<std::size_t>{2});
}

TEST(NewTableView, SoftClickFollowsOnTheOnlySelectedRowUnlessClickedAgain) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    // Selected beforehand, as a soft click is expected only on a row that was already the sole
    // selection.
    s.table->setSelection({2});
    clickAt(s.table, s.centre(2));
    EXPECT_TRUE(s.rows.softClicks.empty());
    // The soft click is delayed, to leave time for a second click: nothing yet after 200 ms, then
    // exactly one within the next second.
    QTest::qWait(200);
    EXPECT_TRUE(s.rows.softClicks.empty());
    QTRY_COMPARE_WITH_TIMEOUT(s.rows.softClicks.size(), std::size_t{1}, 1000);
    EXPECT_EQ(s.rows.softClicks[0], 2u);

    // A second click within the delay cancels the first's soft click; a double click gives only
    // the double click.
    s.rows.softClicks.clear();
    clickAt(s.table, s.centre(2));
    QTest::qWait(100);
    QTest::mousePress(s.table, Qt::LeftButton, {}, s.centre(2));
    // The button is held longer than the delay, so a soft click that the second press hadn't
    // cancelled would show here.
    QTest::qWait(400);
    EXPECT_TRUE(s.rows.softClicks.empty());
    QTest::mouseRelease(s.table, Qt::LeftButton, {}, s.centre(2));
    s.rows.softClicks.clear();
    // The release may start a soft click of its own; waiting it out and clearing again keeps it
    // from the double click check.
    QTest::qWait(400);
    s.rows.softClicks.clear();
    clickAt(s.table, s.centre(2), {.doubleClick = true});
    QTest::qWait(500);
    EXPECT_EQ(s.rows.doubleClicks, std::vector<std::size_t>{2});
    EXPECT_TRUE(s.rows.softClicks.empty());
}

TEST(NewTableView, ModifiedClicksWithMultipleSelection) {
    Shown s(10, true);
    ASSERT_TRUE(s.shown);
    clickAt(s.table, s.centre(3), {.modifiers = Qt::ShiftModifier});
    // With nothing selected yet, the Shift click extends from row 0.
    EXPECT_EQ(s.table->selection(), (TQIndexSet{0, 1, 2, 3}));
    EXPECT_EQ(s.table->lastSelectionEnd(), 3);
    clickAt(s.table, s.centre(6), {.modifiers = Qt::ControlModifier});
    EXPECT_EQ(s.table->selection(), (TQIndexSet{0, 1, 2, 3, 6}));
    clickAt(s.table, s.centre(8), {.modifiers = Qt::ShiftModifier});
    // The Control click made row 6 the new anchor, so Shift adds 7 and 8 and leaves the earlier
    // rows selected.
    EXPECT_EQ(s.table->selection(), (TQIndexSet{0, 1, 2, 3, 6, 7, 8}));
    clickAt(s.table, s.centre(1), {.modifiers = Qt::ControlModifier});
    EXPECT_EQ(s.table->selection().count(1), 0u);
}

TEST(NewTableView, CommandClickOnTheSelectedRowWithoutMultipleSelectionSelectsNothing) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    s.table->setSelection({4});
    clickAt(s.table, s.centre(4), {.modifiers = Qt::ControlModifier});
    EXPECT_TRUE(s.table->selection().empty());
    clickAt(s.table, s.centre(5), {.modifiers = Qt::ShiftModifier});
    // Without multiple selection Shift has nothing to extend, and the click selects its row alone.
    EXPECT_EQ(s.table->selection(), TQIndexSet{5});
}

TEST(NewTableView, KeysMoveExtendAndAskToDelete) {
    Shown s(5, true);
    ASSERT_TRUE(s.shown);
    QTest::keyClick(s.table, Qt::Key_Down);
    // With no selection to move from, an arrow key does nothing.
    EXPECT_TRUE(s.table->selection().empty());
    clickAt(s.table, s.centre(1));
    QTest::keyClick(s.table, Qt::Key_Up);
    EXPECT_EQ(s.table->selection(), TQIndexSet{0});
    QTest::keyClick(s.table, Qt::Key_Up);
    // At the first row Up stays put and doesn't wrap round.
    EXPECT_EQ(s.table->selection(), TQIndexSet{0});
    QTest::keyClick(s.table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(s.table, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(s.table->selection(), (TQIndexSet{0, 1, 2}));
    QTest::keyClick(s.table, Qt::Key_Up, Qt::ShiftModifier);
    // The anchor stays at row 0 and only the moving end goes back, from 2 to 1, so the range
    // shrinks.
    EXPECT_EQ(s.table->selection(), (TQIndexSet{0, 1}));
    QTest::keyClick(s.table, Qt::Key_Backspace);
    // Backspace alone must not ask for deletion; it needs Control.
    EXPECT_EQ(s.rows.deletes, 0);
    QTest::keyClick(s.table, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(s.rows.deletes, 1);
}

TEST(NewTableView, ReloadRowsAnimatesAndAReloadMeanwhileRunsAfter) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    TQNewTableViewCellView* row1 = s.table->cellForRowIndex(1);
    s.rows.heights[0] = 100;
    bool completed = false;
    // The callback runs at the end of the animation and captures a local variable, so the test has
    // to wait for it before returning.
    s.table->reloadRows({0}, [&] { completed = true; });
    EXPECT_TRUE(s.table->inTransition());
    EXPECT_EQ(s.table->cellForRowIndex(1), row1);
    s.rows.heights.push_back(40);
    s.table->reloadData();
    // The reload asked for during the animation is put off, so the added row isn't counted until
    // the transition ends, when the count becomes 11.
    EXPECT_EQ(s.table->rowCount(), 10u);
    QTest::qWait(100);
    EXPECT_TRUE(s.table->inTransition());
    EXPECT_FALSE(completed);
    QTRY_VERIFY_WITH_TIMEOUT(completed, 1000);
    EXPECT_FALSE(s.table->inTransition());
    EXPECT_EQ(s.table->rowCount(), 11u);
    EXPECT_EQ(s.table->rowRectForRowIndex(1).top(), 100);
}

TEST(NewTableView, DropPositionBySixthsAndIndentLevel) {
    Rows rows(3);
    // Row 1 now spans 60 to 120 and a sixth is 10 points: above ends before 70, 115 is in the last
    // sixth, and the rest is on the row. The levels fit one step per 10 points of x: 5 gives 0, 25
    // gives 2 and 39 gives 3.
    rows.heights = {60, 60, 60};
    TQNewTableView table;
    table.setDataSource(&rows);
    table.reloadData();
    using R = TQNewTableViewDragPosition::Relative;
    struct Case {
        const char* name;
        QPointF point;
        TQNewTableViewDragPosition expected;
    } cases[] = {
        {"top sixth", {5, 69}, {1, R::above, 0}},
        {"exactly one sixth down", {5, 70}, {1, R::on, 0}},
        {"middle", {25, 90}, {1, R::on, 2}},
        {"bottom sixth", {39, 115}, {1, R::below, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(table.dragPositionForPoint(c.point), c.expected) << c.name;
}

TEST(NewTableView, DragStartsFromThreePointsWithTheRowAloneWhenUnselected) {
    Shown s(10, true);
    ASSERT_TRUE(s.shown);
    s.table->setSelection({0, 1});
    const QPoint at = s.centre(3);
    QTest::mousePress(s.table, Qt::LeftButton, {}, at);
    // Two points are below the drag threshold; the third starts the drag.
    QTest::mouseMove(s.table, at + QPoint(2, 0));
    EXPECT_TRUE(s.rows.dragged.empty());
    QTest::mouseMove(s.table, at + QPoint(3, 0));
    ASSERT_EQ(s.rows.dragged.size(), 1u);
    // Row 3 isn't part of the selection, so it is dragged alone and rows 0 and 1 stay out.
    EXPECT_EQ(s.rows.dragged[0], TQIndexSet{3});
    QTest::mouseRelease(s.table, Qt::LeftButton, {}, at + QPoint(3, 0));
    s.rows.dragged.clear();
    // Set again because the first gesture may have changed the selection.
    s.table->setSelection({0, 1});
    QTest::mousePress(s.table, Qt::LeftButton, {}, s.centre(1));
    QTest::mouseMove(s.table, s.centre(1) + QPoint(0, 4));
    ASSERT_EQ(s.rows.dragged.size(), 1u);
    EXPECT_EQ(s.rows.dragged[0], (TQIndexSet{0, 1}));
}

TEST(NewTableView, RestingOnARowOpensItAfterEightTenthsAndTheIndicatorShows) {
    Shown s(10);
    ASSERT_TRUE(s.shown);
    QMimeData data;
    // Calls the drag handling directly, so no system drag is needed.
    ASSERT_TRUE(s.table->processDrag(s.centre(2), data));
    TQNewTableViewDragIndicatorView* indicator = s.table->dragIndicatorView();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->relativePosition(), TQNewTableViewDragPosition::Relative::on);
    EXPECT_EQ(indicator->indent(), 10 + 2 * 10);
    EXPECT_EQ(indicator->geometry(), s.table->rowRectForRowIndex(2).toRect());
    // Moving within the same band and level does not restart the wait.
    QTest::qWait(400);
    s.table->processDrag(s.centre(2) + QPoint(1, 1), data);
    // After 400 + 300 = 700 ms in total the row must still be closed; it then opens at about 800,
    // which shows that the small move didn't restart the wait.
    QTest::qWait(300);
    EXPECT_TRUE(s.rows.springOpened.empty());
    QTRY_COMPARE_WITH_TIMEOUT(s.rows.springOpened, std::vector<std::size_t>{2}, 500);

    // Above a row: a strip of 20 centred on its top edge.
    s.table->processDrag(s.table->rowRectForRowIndex(3).topLeft() + QPointF(40, 1), data);
    indicator = s.table->dragIndicatorView();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->geometry(), QRect(0, 193 - 10, s.area.viewport()->width(), 20));
    // This data source takes no drop, so the result is false, yet the indicator must go away all
    // the same.
    EXPECT_TRUE(s.table->performDrop(data) == false);
    EXPECT_EQ(s.table->dragIndicatorView(), nullptr);
}

TEST(NewTableView, IndicatorDrawsTheCircleAndLineInItsColour) {
    TQNewTableViewDragIndicatorView indicator;
    indicator.resize(200, 20);
    // An indent of 30 puts the circle's left edge at 26 and leaves 30 inside it.
    indicator.setIndent(30);
    indicator.setRelativePosition(TQNewTableViewDragPosition::Relative::below);
    const QImage image = windowtest::grabRegion(indicator);
    const double ratio = image.devicePixelRatio();
    auto at = [&](double x, double y) { return image.pixelColor(QPointF(x * ratio, y * ratio).toPoint()); };
    // The circle's left edge at indent - 4, the line from its right edge on, at mid height.
    EXPECT_EQ(at(150, 10), QColor(68, 103, 209));
    EXPECT_EQ(at(26, 10), QColor(68, 103, 209));
    // The circle is only an outline, so its inside isn't in the indicator's colour. Likewise the
    // line is thin: three points below mid height its colour is gone.
    EXPECT_NE(at(30, 10), QColor(68, 103, 209));
    EXPECT_NE(at(150, 13), QColor(68, 103, 209));
}

}  // namespace
}  // namespace kavrit::newtableviewtest
